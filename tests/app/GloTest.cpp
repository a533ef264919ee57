/*
 * Checks the process-wide parts of the application core. These are the layout of the version text,
 * the month names, the global context with the registry and progress it owns, starting and ending
 * the core with its journal, and the folders derived from environment variables. Tests that create
 * the context free it again before they end, so later tests start without one.
 */
#include "app/Glo.h"
#include "app/Journal.h"
#include "app/KIVRegistry.h"
#include "app/Paths.h"
#include "app/Progress.h"
#include "app/Startup.h"

#include <Version.h>

#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

TEST(VersionText, MajorMinorReleaseTwoBlanksAndBuild) {
    const QString text = VersionText();
    // Two blanks separate the release from the parenthesized build, and each number must equal the
    // one from the generated version header.
    const QRegularExpressionMatch match =
        QRegularExpression(R"(^(\d+)\.(\d+)\.(\d+)  \(Build (\d+)\)$)").match(text);
    ASSERT_TRUE(match.hasMatch()) << text.toStdString();
    EXPECT_EQ(match.captured(1).toInt(), PalvaneVersion::Major);
    EXPECT_EQ(match.captured(2).toInt(), PalvaneVersion::Minor);
    EXPECT_EQ(match.captured(3).toInt(), PalvaneVersion::Release);
    EXPECT_EQ(match.captured(4).toInt(), PalvaneVersion::Build);
    // The exact text is compared only for this build; any other build is checked by the pattern
    // alone.
    if (PalvaneVersion::Build == 351) {
        EXPECT_EQ(text, "1.1.1  (Build 351)");
    }
}

TEST(MonthNames, NamesAndNumbersBothWays) {
    const QStringList names = {"January",   "February", "March",     "April",
                               "May",       "June",     "July",      "August",
                               "September", "October",  "Novermber", "December"};
    for (int month = 1; month <= 12; ++month) {
        EXPECT_EQ(TGlo::MonthName(month), names[month - 1]);
        // MonthNumber inverts MonthName for each of the twelve names in the list.
        EXPECT_EQ(TGlo::MonthNumber(names[month - 1]), month);
    }
    // Numbers outside 1 to 12 give an empty name rather than failing.
    for (int number : {0, 13, -1, 100})
        EXPECT_EQ(TGlo::MonthName(number), "") << number;
    // Matching is exact: a different spelling, different case, a leading blank, an abbreviation or
    // empty text each give 0.
    for (const char* name : {"November", "january", "JANUARY", " January", "Jan", ""})
        EXPECT_EQ(TGlo::MonthNumber(name), 0) << name;
}

TEST(Glo, ProcessWideContextOwnsRegistryAndProgress) {
    // Starts from no context, since an earlier test may have left one behind.
    TGlo::Free();
    EXPECT_FALSE(TGlo::Exists());
    TGlo::Create();
    ASSERT_TRUE(TGlo::Exists());
    TGlo& glo = Glo();
    EXPECT_EQ(&Glo(), &glo);
    // A new context holds no data store, no open store and no builder.
    EXPECT_EQ(glo.DataStore(), nullptr);
    EXPECT_EQ(glo.OpenStore(), nullptr);
    EXPECT_EQ(glo.Builder(), nullptr);

    glo.Registry().SetFolderVisible(false);
    EXPECT_FALSE(glo.Registry().GetFolderVisible());
    glo.Progress().SetStatus("working");
    // Setting a status shows the progress window.
    EXPECT_TRUE(glo.Progress().Window().IsShown());

    TGlo::Free();
    EXPECT_FALSE(TGlo::Exists());
    // First use without start-up creates a fresh context.
    EXPECT_FALSE(Glo().Progress().Window().IsShown());
    // Frees the context that first use of Glo() just made.
    TGlo::Free();
}

// While a program lives, the old entry points reach its registry and progress; after,
// the context's own again.
TEST(Glo, PointsAtTheProgramsRegistryAndProgressWhileItLives) {
    TGlo::Create();
    TKIVRegistry& own = Glo().Registry();
    TProgress& ownProgress = Glo().Progress();
    {
        TKIVRegistry registry;
        TProgress progress;
        // The context keeps pointers to objects it does not own; they are set back to nullptr
        // before these locals are destroyed.
        Glo().SetRegistry(&registry);
        Glo().SetProgress(&progress);
        EXPECT_EQ(&Glo().Registry(), &registry);
        Glo().Progress().SetStatus("working");
        EXPECT_TRUE(progress.Window().IsShown());
        // While the context points elsewhere, its own progress receives no status.
        EXPECT_FALSE(ownProgress.Window().IsShown());
        Glo().SetRegistry(nullptr);
        Glo().SetProgress(nullptr);
    }
    EXPECT_EQ(&Glo().Registry(), &own);
    EXPECT_EQ(&Glo().Progress(), &ownProgress);
    TGlo::Free();
}

TEST(Startup, StartCoreAndEndCore) {
    // The journal switch makes StartCore open a journal; without it, as in the second start,
    // Journal() stays null.
    StartCore({"-KIVLOGG"});
    EXPECT_TRUE(TGlo::Exists());
    ASSERT_NE(Journal(), nullptr);
    EXPECT_TRUE(Journal()->IsOpen());

    EndCore();
    EXPECT_FALSE(TGlo::Exists());
    EXPECT_EQ(Journal(), nullptr);

    StartCore({});
    EXPECT_EQ(Journal(), nullptr);
    EndCore();
}

TEST(Paths, FoldersFollowTheEnvironment) {
    const QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // Config and journal folders are the XDG base with Velmark/Palvane appended; the expected text
    // is built from the variables as this run has set them.
    EXPECT_EQ(TPaths::ConfigFile(), base + "/Velmark/Palvane/registry.json");
    EXPECT_EQ(TPaths::JournalFolder(),
              qEnvironmentVariable("XDG_STATE_HOME") + "/Velmark/Palvane/");
    EXPECT_EQ(TPaths::DataRoot(), qEnvironmentVariable("PALVANE_ROOT"));
    EXPECT_TRUE(TPaths::DataRoot().endsWith('/'));

    // The original values are saved and put back at the end, because later tests share the
    // environment.
    const QByteArray root = qgetenv("PALVANE_ROOT");
    const QByteArray data = qgetenv("XDG_DATA_HOME");
    qputenv("PALVANE_ROOT", "/portable/palvane");
    EXPECT_EQ(TPaths::DataRoot(), "/portable/palvane/");
    qunsetenv("PALVANE_ROOT");
    // Without PALVANE_ROOT the data root falls back to XDG_DATA_HOME, and without that to
    // ~/.local/share, each time with Velmark/Palvane and a trailing slash.
    EXPECT_EQ(TPaths::DataRoot(), QString::fromUtf8(data) + "/Velmark/Palvane/");
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(TPaths::DataRoot(), QDir::homePath() + "/.local/share/Velmark/Palvane/");
    qputenv("XDG_DATA_HOME", data);
    qputenv("PALVANE_ROOT", root);
}

TEST(Paths, ShareDirIsTheStagedResourceFolder) {
    const QString share = TPaths::ShareDir();
    EXPECT_TRUE(share.endsWith('/'));
    EXPECT_TRUE(QDir(share).exists()) << share.toStdString();
    // Both sides are compared as canonical paths, so the same folder matches even when it is
    // spelled differently.
    EXPECT_EQ(QDir(share).canonicalPath(),
              QDir(QStringLiteral(PALVANE_BUILD_SHARE_DIR)).canonicalPath());
}

} // namespace
