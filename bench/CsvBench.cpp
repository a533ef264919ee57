// The player import from CSV: 100,000 players with birthdays, teams, mobile numbers,
// e-mail addresses and cities, into an empty database, in one transaction.

#include "BenchMain.h"

#include "exchange/CsvFormat.h"
#include "exchange/PlayerCsvImport.h"
#include "store/DataBaseDataModule.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// players-<n>.csv in $PALVANE_BENCH_DATA (or the temporary folder), made once.
QString CsvFile(int players) {
    // Uses the same cache folder as the databases, but falls back to the system temporary folder
    // itself, so the file outlives the run.
    QString folder = qEnvironmentVariable("PALVANE_BENCH_DATA");
    if (folder.isEmpty())
        folder = QDir::tempPath();
    QDir().mkpath(folder);
    const QString file = folder + QStringLiteral("/players-%1.csv").arg(players);
    if (QFile::exists(file))
        return file;
    // Row i takes each column from i by modulo: i = 13 gives "Lind 13", "Märta", birthday
    // 1963-02-14, "Team 13", zip 10013 and Gothenburg. The street is quoted because it holds a
    // comma.
    static const char* const first[] = {"Anna", "Bo", "Åsa", "Erik", "Li", "O'Neil", "Märta"};
    static const char* const last[] = {"Berg", "Lind", "Ek", "Öberg", "Smith", "Núñez"};
    static const char* const cities[] = {"Stockholm", "Gothenburg", "Malmö", "Uppsala"};
    QByteArray text = "Last name,First name,Birthday,Team,Mobile,E-mail,Street,Zip,City\r\n";
    for (int i = 0; i < players; ++i)
        text += QStringLiteral("%1 %2,%3,%4-%5-%6,Team %7,070-%8,p%8@example.org,\"Road %9, "
                               "flat 2\",%10,%11\r\n")
                    .arg(QString::fromUtf8(last[i % 6]))
                    .arg(i)
                    .arg(QString::fromUtf8(first[i % 7]))
                    .arg(1950 + i % 60)
                    .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                    .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                    .arg(i % 30)
                    .arg(i)
                    .arg(i % 200)
                    .arg(10000 + i % 9000)
                    .arg(QString::fromUtf8(cities[i % 4]))
                    .toUtf8();
    // Writes to a .tmp name and renames it, so an interrupted write never leaves a partial file
    // that the exists check above would accept; a failed write returns an empty name.
    QFile out(file + QStringLiteral(".tmp"));
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size())
        return {};
    out.close();
    QFile::rename(out.fileName(), file);
    return file;
}

void BM_CsvImport(benchmark::State& state) {
    const int players = int(state.range(0));
    TPlayerCsvImport::TOptions options;
    options.fileName = CsvFile(players);
    // The format is detected from a sample of the file, and the fields are mapped from its first
    // row, the header.
    options.format = TCsvFormat::Detect(TPlayerCsvImport::Sample(options.fileName));
    options.fields = TCsvPlayerFields::Map(
        TPlayerCsvImport::FirstRows(options.fileName, options.format, 1).value(0));
    options.createTeams = true;
    QTemporaryDir folder;
    for (auto _ : state) {
        // Each round starts from a fresh, writable copy of the shipped empty database, made while
        // timing is paused, so only Import is measured.
        state.PauseTiming();
        const QString database = folder.filePath(QStringLiteral("import.kiv"));
        QFile::remove(database);
        QFile::copy(QStringLiteral(PALVANE_BUILD_SHARE_DIR "/Data/KIVDB.dat"), database);
        QFile::setPermissions(database, QFile::permissions(database) | QFile::WriteOwner);
        auto store = std::make_unique<TDataBaseDataModule>();
        store->OpenDatabaseFile(database);
        state.ResumeTiming();
        const TPlayerCsvImport::TSummary summary =
            TPlayerCsvImport(*store, *store, *store).Import(options);
        // Every CSV row must become a new player; fewer marks the run as failed.
        if (summary.added != players)
            state.SkipWithError("not every player was added");
        // Closing the store is kept out of the timing too.
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
}
// One iteration, since each one imports all 100,000 rows.
BENCHMARK(BM_CsvImport)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    return RunBenchmarks<QCoreApplication>(argc, argv);
}
