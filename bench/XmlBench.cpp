// Reading hostile or very big XML: a long run of entity references, the report data file
// of 200,000 players read back by the import (only the ids are taken), and the import of a
// 10,000-player report with the players read from their database.

#include "BenchMain.h"
#include "BenchSupport.h"

#include "app/Glo.h"
#include "store/DataBaseDataModule.h"

#include "exchange/BorderOptions.h"
#include "exchange/HeaderOptions.h"
#include "exchange/KIVXMLExport.h"
#include "exchange/KIVXMLImport.h"
#include "platform/XmlDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// 1.6 million references to a one-character entity (4.7 MB).
void BM_EntityRun(benchmark::State& state) {
    const QByteArray document = "<?xml version=\"1.0\"?>\n<!DOCTYPE a [<!ENTITY c \"x\">]>\n<a>" +
                                QByteArray("&c;").repeated(state.range(0)) + "</a>";
    for (auto _ : state) {
        const TXmlDocument doc = TXmlDocument::LoadBytes(document);
        if (doc.IsEmpty())
            state.SkipWithError("not loaded");
    }
}
BENCHMARK(BM_EntityRun)->Arg(1600000)->Unit(benchmark::kMillisecond);

// The export's own player block, repeated: the file the import meets after a big report.
QString ReportFile(int players) {
    const QString file =
        QDir::tempPath() + QStringLiteral("/palvane-bench-report-%1.xml").arg(players);
    if (QFile::exists(file))
        return file;
    TPlayerList one;
    one.push_back(std::make_unique<TPlayerInfo>());
    one.back()->playerid = 123456;
    one.back()->name_first = QStringLiteral("Firstname");
    one.back()->name_last = QStringLiteral("Lastname");
    const QString document = TKIVXMLExport::BuildDocument(&one, THeaderOptions(), TBorderOptions(),
                                                          QStringLiteral("now"));
    const qsizetype from = document.indexOf(QStringLiteral("<player>"));
    const qsizetype to = document.lastIndexOf(QStringLiteral("</player>")) + 9;
    const QByteArray block = document.mid(from, to - from).toLatin1();
    QFile out(file + QStringLiteral(".tmp"));
    if (!out.open(QIODevice::WriteOnly))
        return {};
    out.write(document.left(from).toLatin1());
    for (int i = 0; i < players; ++i)
        out.write(block);
    out.write(document.mid(to).toLatin1());
    out.close();
    QFile::rename(out.fileName(), file);
    return file;
}

void BM_ReportImport(benchmark::State& state) {
    const QString file = ReportFile(int(state.range(0)));
    for (auto _ : state)
        TKIVXMLImport().ReadPlayers(file, nullptr);
    state.counters["MB"] = double(QFileInfo(file).size()) / (1 << 20);
}
BENCHMARK(BM_ReportImport)->Arg(200000)->Unit(benchmark::kMillisecond);

// The report data file of players-<n>.kiv beside it (the report benchmark writes the same
// file), read back as the Reports view and the Change data dialog read it.
void BM_XmlImport(benchmark::State& state) {
    const int players = static_cast<int>(state.range(0));
    TDataBaseDataModule store;
    store.OpenDatabaseFile(BenchSupport::Database(players));
    Glo().SetDataStore(&store);
    const QString file = QFileInfo(BenchSupport::Database(players)).path() +
                         QStringLiteral("/report-%1.xml").arg(players);
    if (!QFile::exists(file)) {
        TPlayerList all;
        store.GetPlayers(all);
        TKIVXMLExport().Export(&all, THeaderOptions(), TBorderOptions(), file);
    }
    size_t read = 0;
    for (auto _ : state) {
        TPlayerList list;
        TKIVXMLImport().ReadPlayers(file, &list);
        read = list.size();
    }
    if (read != size_t(players))
        state.SkipWithError("the import missed players");
    Glo().SetDataStore(nullptr);
}
BENCHMARK(BM_XmlImport)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return RunBenchmarks<QCoreApplication>(argc, argv);
}
