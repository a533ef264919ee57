#include "app/LeftoverFiles.h"

#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

void SetWritten(const QString& path, const QDateTime& moment) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly)) << path.toStdString();
    ASSERT_TRUE(file.setFileTime(moment, QFileDevice::FileModificationTime));
}

TEST(LeftoverFiles, OnlyTheProgramsOwnTemporaryNames) {
    struct Case {
        const char* name;
        bool leftover;
    };
    const Case cases[] = {
        // The safe file writer's temporary files.
        {".registry.json.tmp-k3j9x0aq", true},
        {".Club 2027.kiv.tmp-1", true},
        {".KIVThumbnail_P000000005_big.jpg.partial.tmp-zz09ab12", true},
        // Database copies of backup and restore, and SQLite's journal beside them.
        {".Club 2027.kiv.a1B2c3.part", true},
        {".Club 2027.kiv.a1B2c3.part-journal", true},
        // Picture previews before their row is written.
        {"KIVThumbnail_P000000005_big.jpg.partial", true},
        // What users and other programs name alike.
        {"registry.json", false},
        {"notes.tmp", false},
        {".notes.tmp", false},
        {".registry.json.tmp-", false},
        {".registry.json.tmp-TOOLONG99", false},
        {"backup.part", false},
        {".kiv.part", false},
        {".Club.kiv.abcdef.partial", false},
        {"holiday.jpg.partial", false},
        {"Club 2027.kiv", false},
        {"Club 2027.kiv-journal", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TLeftoverFiles::IsLeftoverName(c.name), c.leftover) << c.name;
}

// Five killed backups' worth of leftovers: the old ones go, at every depth; a young one
// may belong to a copy still running and stays, as do the user's files and whatever a
// symbolic link points at.
TEST(LeftoverFiles, OldLeftoversAreRemovedAndNothingElse) {
    const QString root = TestEnvironment::NewFolder("data") + "/";
    const QString outside = TestEnvironment::NewFolder("outside") + "/";
    const QDateTime old = QDateTime::currentDateTime().addSecs(-2 * 3600);
    auto make = [&](const QString& path, bool aged) {
        TestFiles::WriteFile(path, "x");
        if (aged)
            SetWritten(path, old);
        return path;
    };
    const QStringList gone = {
        make(root + ".Club.kiv.Ab12Cd.part", true),
        make(root + ".Club.kiv.Ab12Cd.part-journal", true),
        make(root + "Data/.KIVDB.kiv.x9y8z7.part", true),
        make(root + "Data/.Demo DB.kiv.tmp-0a1b2c3d", true),
        make(root + "Pictures/KIVThumbnail_P000000001_small.jpg.partial", true),
    };
    const QStringList kept = {
        make(root + "Data/.KIVDB.kiv.Qq11Ww.part", false),
        make(root + "Data/KIVDB.kiv", true),
        make(root + "Data/notes.tmp", true),
        make(root + "Export/report.part", true),
        make(outside + ".Linked.kiv.Ab12Cd.part", true),
    };
    ASSERT_TRUE(QFile::link(outside, root + "Linked"));
    ASSERT_TRUE(QFile::link(outside + ".Linked.kiv.Ab12Cd.part", root + ".Link.kiv.Zz99Yy.part"));

    const QDateTime hourAgo =
        QDateTime::currentDateTime().addSecs(-TLeftoverFiles::MinimumAgeSeconds);
    QStringList removed = TLeftoverFiles::Remove(root, hourAgo);
    removed.sort();
    QStringList expected = gone;
    expected.sort();
    EXPECT_EQ(removed, expected);
    for (const QString& path : gone)
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    for (const QString& path : kept)
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();

    // The settings folder: only its own files, not those below it.
    const QString config = TestEnvironment::NewFolder("config") + "/";
    const QString settingsLeftover = make(config + ".registry.json.tmp-abc123", true);
    const QString deeper = make(config + "sub/.registry.json.tmp-abc123", true);
    EXPECT_EQ(TLeftoverFiles::RemoveHere(config, hourAgo), QStringList{settingsLeftover});
    EXPECT_TRUE(QFileInfo::exists(deeper));
}

} // namespace
