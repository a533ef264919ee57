#include "platform/SafeFileWriter.h"

#include "platform/PalvaneError.h"
#include "support/ChildProcess.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

using TestFiles::ReadFile;
using TestFiles::WriteFile;

namespace {

// Removes the failure hook whatever the test does.
class SafeFileWriterTest : public ::testing::Test {
protected:
    void TearDown() override { TSafeFileWriter::FailStep({}); }

    static QStringList FilesIn(const QString& folder) {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};

TEST_F(SafeFileWriterTest, ReplacesTheFileWholeAndKeepsItsPermissions) {
    const QString folder = TestEnvironment::NewFolder("safe");
    const QString file = WriteFile(folder + "/settings.json", "old contents");
    ASSERT_TRUE(
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    TSafeFileWriter writer(file);
    writer.Write("new ", 4);
    writer.Write(QByteArray("contents\0!", 10));
    EXPECT_EQ(ReadFile(file), "old contents"); // nothing visible before the commit
    EXPECT_TRUE(writer.Commit());
    EXPECT_EQ(ReadFile(file), QByteArray("new contents\0!", 14));
    struct stat info;
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(FilesIn(folder), QStringList{"settings.json"});

    TSafeFileWriter::WriteFile(folder + "/new.txt", "");
    EXPECT_TRUE(QFileInfo(folder + "/new.txt").isFile());
}

TEST_F(SafeFileWriterTest, AnUncommittedWriteLeavesNothingBehind) {
    const QString folder = TestEnvironment::NewFolder("safe");
    const QString file = WriteFile(folder + "/a.txt", "old");
    {
        TSafeFileWriter writer(file);
        writer.Write("half", 4);
    }
    EXPECT_EQ(ReadFile(file), "old");
    EXPECT_EQ(FilesIn(folder), QStringList{"a.txt"});
}

// Every step that can fail keeps the old file and leaves no temporary file.
TEST_F(SafeFileWriterTest, AFailedStepKeepsTheOldFile) {
    using TStep = TSafeFileWriter::TStep;
    const struct {
        const char* name;
        TStep step;
        int error;
        const char* text;
    } cases[] = {
        {"create", TStep::Create, EACCES, "Permission denied"},
        {"write", TStep::Write, ENOSPC, "No space left on device"},
        {"sync", TStep::Sync, EIO, "Input/output error"},
        {"close", TStep::Close, EDQUOT, "Disk quota exceeded"},
        {"rename", TStep::Rename, EXDEV, "Invalid cross-device link"},
    };
    for (const auto& c : cases) {
        const QString folder = TestEnvironment::NewFolder("failing");
        const QString file = WriteFile(folder + "/data.xml", "old data");
        TSafeFileWriter::FailStep([&](TStep step) { return step == c.step ? c.error : 0; });
        try {
            TSafeFileWriter::WriteFile(file, QByteArray(100000, 'x'));
            ADD_FAILURE() << c.name << ": no error";
        } catch (const EPalvaneError& error) {
            EXPECT_EQ(error.ClassName(), "EFCreateError") << c.name;
            EXPECT_EQ(error.Message(), QString("Cannot create file \"%1\". %2").arg(file, c.text))
                << c.name;
        }
        TSafeFileWriter::FailStep({});
        EXPECT_EQ(ReadFile(file), "old data") << c.name;
        EXPECT_EQ(FilesIn(folder), QStringList{"data.xml"}) << c.name;
    }
}

TEST_F(SafeFileWriterTest, AMissingFolderIsAnError) {
    const QString file = TestEnvironment::NewFolder("safe") + "/missing/a.txt";
    EXPECT_THROW(TSafeFileWriter::WriteFile(file, "x"), EPalvaneError);
    EXPECT_FALSE(QFileInfo::exists(file));
}

TEST_F(SafeFileWriterTest, ASymbolicLinkStaysALinkAndItsTargetIsReplaced) {
    const QString folder = TestEnvironment::NewFolder("links");
    const QString target = WriteFile(folder + "/real/settings.json", "old");
    const QString link = folder + "/settings.json";
    ASSERT_TRUE(QFile::link(target, link));
    TSafeFileWriter::WriteFile(link, "new");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadFile(target), "new");
}

TEST_F(SafeFileWriterTest, CopyReplacesOnlyWhenAsked) {
    const QString folder = TestEnvironment::NewFolder("copy");
    const QString from = WriteFile(folder + "/from.kiv", QByteArray(3 << 20, 'd'));
    const QString to = WriteFile(folder + "/to.kiv", "existing");
    EXPECT_FALSE(TSafeFileWriter::CopyFile(from, to, false));
    EXPECT_EQ(ReadFile(to), "existing");
    EXPECT_TRUE(TSafeFileWriter::CopyFile(from, to, true));
    EXPECT_EQ(ReadFile(to), ReadFile(from));
    EXPECT_TRUE(TSafeFileWriter::CopyFile(from, folder + "/new.kiv", false));
    EXPECT_EQ(ReadFile(folder + "/new.kiv"), ReadFile(from));
    try {
        TSafeFileWriter::CopyFile(folder + "/none.kiv", folder + "/x.kiv", true);
        ADD_FAILURE() << "no error";
    } catch (const EPalvaneError& error) {
        EXPECT_EQ(error.ClassName(), "EFOpenError");
        EXPECT_TRUE(error.Message().contains("none.kiv"));
    }
    EXPECT_FALSE(QFileInfo::exists(folder + "/x.kiv"));
    EXPECT_EQ(FilesIn(folder), (QStringList{"from.kiv", "new.kiv", "to.kiv"}));
}

// A real file system that runs full while the file is written.
TEST_F(SafeFileWriterTest, AFullDiskKeepsTheOldFile) {
    EXPECT_CHILD_PASSED(
        ChildProcess::RunOnSmallDisk(64 * 1024, [](const QString& folder) -> QString {
            const QString file = folder + "/registry.json";
            TSafeFileWriter::WriteFile(file, "{ \"old\": 1 }");
            ChildProcess::FillFileSystem(folder);
            try {
                TSafeFileWriter::WriteFile(file, QByteArray(20000, ' '));
                return "no error on a full disk";
            } catch (const EPalvaneError& error) {
                CHILD_CHECK(error.Message().contains("No space left on device"), error.Message());
            }
            CHILD_CHECK(ReadFile(file) == "{ \"old\": 1 }", "the old file changed");
            CHILD_CHECK(QDir(folder).entryList(QDir::Files | QDir::Hidden).size() == 2,
                        "a temporary file was left");
            return {};
        }));
}

// A write the kernel cuts short (the file size limit), as a full disk does in mid-file.
TEST_F(SafeFileWriterTest, AWriteCutShortIsAnError) {
    const QString folder = TestEnvironment::NewFolder("limit");
    const QString file = WriteFile(folder + "/export.txt", "old");
    const QString verdict = ChildProcess::Run([&]() -> QString {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{8192, 8192};
        CHILD_CHECK(::setrlimit(RLIMIT_FSIZE, &limit) == 0, "no file size limit");
        try {
            TSafeFileWriter::WriteFile(file, QByteArray(100000, 'x'));
            return "no error";
        } catch (const EPalvaneError& error) {
            CHILD_CHECK(error.Message().contains("File too large"), error.Message());
        }
        return {};
    });
    EXPECT_EQ(verdict.toStdString(), "");
    EXPECT_EQ(ReadFile(file), "old");
    EXPECT_EQ(FilesIn(folder), QStringList{"export.txt"});
}

} // namespace
