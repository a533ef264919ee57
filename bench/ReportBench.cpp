// A report on 10,000 players: writing the report data file and transforming it with a
// shipped document template into the HTML file, as the Reports view does.

#include "BenchMain.h"
#include "BenchSupport.h"

#include "exchange/BorderOptions.h"
#include "exchange/HeaderOptions.h"
#include "exchange/KIVXMLExport.h"
#include "platform/XmlDocument.h"
#include "platform/XmlTransform.h"
#include "store/DataBaseDataModule.h"

#include <QFile>
#include <QFileInfo>

namespace {

QString Stylesheet() {
    const QString shipped = qEnvironmentVariable("PALVANE_BENCH_STYLESHEET");
    // The program's own contact sheet, the heaviest of the shipped documents.
    return shipped.isEmpty()
               ? QStringLiteral(PALVANE_BENCH_SOURCE_DIR
                                "/../resources/Export/Templates/Management/Addresslist advanced.xsl")
               : shipped;
}

void BM_Report(benchmark::State& state) {
    const int players = static_cast<int>(state.range(0));
    TPlayerList list;
    {
        TDataBaseDataModule store;
        store.OpenDatabaseFile(BenchSupport::Database(players));
        store.GetPlayers(list);
    }
    // Left in the data folder, so the comparison runs xsltproc on the very same file.
    const QString dataFile = QFileInfo(BenchSupport::Database(players)).path() +
                             QStringLiteral("/report-%1.xml").arg(players);
    const QString htmlFile = dataFile + QStringLiteral(".html");
    for (auto _ : state) {
        TKIVXMLExport().Export(&list, THeaderOptions(), TBorderOptions(), dataFile);
        const TXmlTransform transform(TXmlDocument::LoadFile(Stylesheet()));
        transform.ApplyToFile(TXmlDocument::LoadFile(dataFile), htmlFile);
    }
}
BENCHMARK(BM_Report)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return RunBenchmarks<QCoreApplication>(argc, argv);
}
