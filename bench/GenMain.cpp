// palvane-gen: writes a database file full of test data.
//   palvane-gen --players 100000 --teams 300 --seed 7 [--template FILE] [--history-rows N] OUT.kiv

#include "TestDataGenerator.h"

#include "platform/PalvaneError.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

namespace {
// Parses the option as a whole number and accepts it only from low to high inclusive; otherwise it
// prints the allowed range and returns false.
bool ReadNumber(const QCommandLineParser& parser, const QString& name, qint64 low, qint64 high,
                qint64& value) {
    bool ok = false;
    value = parser.value(name).toLongLong(&ok);
    if (ok && value >= low && value <= high)
        return true;
    QTextStream(stderr) << "palvane-gen: --" << name << " needs a number from " << low << " to "
                        << high << "\n";
    return false;
}
} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("palvane-gen"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes a Palvane database of test data."));
    parser.addHelpOption();
    // The last string of each option is its default when the option is not given: 1000 players, 10
    // teams, seed 1 and no history rows.
    parser.addOption({QStringLiteral("players"), QStringLiteral("Number of players."),
                      QStringLiteral("n"), QStringLiteral("1000")});
    parser.addOption({QStringLiteral("teams"), QStringLiteral("Number of teams."),
                      QStringLiteral("n"), QStringLiteral("10")});
    parser.addOption({QStringLiteral("seed"), QStringLiteral("Seed of the random source."),
                      QStringLiteral("n"), QStringLiteral("1")});
    parser.addOption({QStringLiteral("template"),
                      QStringLiteral("Empty database to start from (default: the shipped one)."),
                      QStringLiteral("file")});
    parser.addOption({QStringLiteral("history-rows"),
                      QStringLiteral("Change history rows about the players (default 0)."),
                      QStringLiteral("n"), QStringLiteral("0")});
    parser.addPositionalArgument(QStringLiteral("OUT"), QStringLiteral("Database file to write."));
    // Handles --help itself, printing the usage and ending the process.
    parser.process(app);

    const QStringList files = parser.positionalArguments();
    // Exactly one output file is required; usage errors end with status 2, a generator error with
    // 1.
    if (files.size() != 1) {
        QTextStream(stderr) << "palvane-gen: name one output file\n";
        return 2;
    }
    qint64 players = 0;
    qint64 teams = 0;
    qint64 seed = 0;
    qint64 historyRows = 0;
    // The bounds keep every value within its target type: a seed up to 0xFFFFFFFF fits
    // std::uint32_t and the others fit int, so the casts below lose nothing. The chain stops at
    // the first bad option, so only that one is reported.
    if (!ReadNumber(parser, QStringLiteral("players"), 0, 10000000, players) ||
        !ReadNumber(parser, QStringLiteral("teams"), 1, 100000, teams) ||
        !ReadNumber(parser, QStringLiteral("seed"), 0, 0xFFFFFFFFll, seed) ||
        !ReadNumber(parser, QStringLiteral("history-rows"), 0, 100000000, historyRows))
        return 2;

    TTestDataGenerator::TOptions options;
    options.players = static_cast<int>(players);
    options.teams = static_cast<int>(teams);
    options.seed = static_cast<std::uint32_t>(seed);
    options.templatePath = parser.value(QStringLiteral("template"));
    options.historyRows = static_cast<int>(historyRows);
    try {
        // Times only the generation, which is printed with the counts the generator returns.
        QElapsedTimer timer;
        timer.start();
        const auto summary = TTestDataGenerator::Generate(options, files.first());
        QTextStream(stdout) << files.first() << ": " << summary.players << " players, "
                            << summary.teams << " teams, " << summary.memberships
                            << " memberships, " << summary.contacts << " contacts, " << summary.historyRows << " history rows in "
                            << timer.elapsed() << " ms\n";
    } catch (const EPalvaneError& error) {
        // Only EPalvaneError is caught here, and its message goes to standard error.
        QTextStream(stderr) << "palvane-gen: " << error.Message() << "\n";
        return 1;
    }
    return 0;
}
