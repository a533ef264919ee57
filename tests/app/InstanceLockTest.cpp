#include "app/InstanceLock.h"

#include "support/RefusingFolder.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

#include <future>

namespace {

void SetWritten(const QString& path, const QDateTime& moment) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly)) << path.toStdString();
    ASSERT_TRUE(file.setFileTime(moment, QFileDevice::FileModificationTime));
}

// One lock per folder: a second holder of the same folder is refused, however the path is
// written, while another folder locks on its own; the lock goes with its holder.
TEST(InstanceLock, OneHolderPerFolder) {
    const QString folder = TestEnvironment::NewFolder("locked") + "/";
    const QString other = TestEnvironment::NewFolder("other") + "/";
    {
        TInstanceLock first(folder);
        ASSERT_TRUE(first.TryLock());
        EXPECT_EQ(first.LockFileName(), folder + TInstanceLock::LockName);
        EXPECT_TRUE(QFileInfo::exists(first.LockFileName()));

        TInstanceLock second(folder);
        EXPECT_FALSE(second.TryLock());
        TInstanceLock samePlace(folder + "../" + QFileInfo(folder.chopped(1)).fileName());
        EXPECT_FALSE(samePlace.TryLock());
        TInstanceLock elsewhere(other);
        EXPECT_TRUE(elsewhere.TryLock());
    }
    TInstanceLock after(folder);
    EXPECT_TRUE(after.TryLock());
}

// A program killed with its lock held leaves the lock file: its process is gone, so the
// next start takes the lock over. A living holder keeps it however old its lock is.
TEST(InstanceLock, ALockOfAProcessThatIsGoneIsTakenOver) {
    const QString folder = TestEnvironment::NewFolder("stale") + "/";
    {
        QFile lock(folder + TInstanceLock::LockName);
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
        // QLockFile's layout: process id, program name, host name.
        lock.write("2147483000\npalvane\n\n");
    }
    SetWritten(folder + TInstanceLock::LockName, QDateTime::currentDateTime().addDays(-3));
    TInstanceLock next(folder);
    EXPECT_TRUE(next.TryLock());

    SetWritten(next.LockFileName(), QDateTime::currentDateTime().addDays(-3));
    TInstanceLock later(folder);
    EXPECT_FALSE(later.TryLock());
}

// A data folder that cannot hold the lock file is locked in the runtime folder: still one
// holder.
TEST(InstanceLock, AFolderThatCannotBeWrittenIsLockedElsewhere) {
    const QString folder = TestEnvironment::NewFolder("readonly") + "/";
    TRefusingFolder refusing(folder);
    ASSERT_TRUE(refusing.Works());
    TInstanceLock first(folder);
    ASSERT_TRUE(first.TryLock());
    EXPECT_FALSE(first.LockFileName().startsWith(folder));
    TInstanceLock second(folder);
    EXPECT_FALSE(second.TryLock());
}

// A later start reaches the holder, which hears the request; with no holder listening
// the request fails instead of waiting.
TEST(InstanceLock, ALaterStartAsksTheHolderToRaiseItsWindow) {
    const QString folder = TestEnvironment::NewFolder("raise") + "/";
    TInstanceLock holder(folder);
    ASSERT_TRUE(holder.TryLock());
    TInstanceLock later(folder);
    EXPECT_FALSE(later.AskToRaise(300)); // not listening yet

    holder.Listen();
    int raised = 0;
    QObject::connect(&holder, &TInstanceLock::RaiseRequested, [&] { ++raised; });
    for (int round = 1; round <= 2; ++round) {
        std::future<bool> asked = std::async(std::launch::async, [&] { return later.AskToRaise(); });
        ASSERT_TRUE(QTest::qWaitFor([&] { return raised == round; }, 5000)) << round;
        EXPECT_TRUE(asked.get());
    }
}

TEST(InstanceLock, TheServerNameFollowsTheFolderNotItsSpelling) {
    const QString folder = TestEnvironment::NewFolder("named");
    EXPECT_EQ(TInstanceLock::ServerName(folder), TInstanceLock::ServerName(folder + "/"));
    EXPECT_EQ(TInstanceLock::ServerName(folder), TInstanceLock::ServerName(folder + "/./"));
    EXPECT_NE(TInstanceLock::ServerName(folder),
              TInstanceLock::ServerName(TestEnvironment::NewFolder("named2")));
}

} // namespace
