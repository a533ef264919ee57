#pragma once

#include <QString>

#include <functional>

// Runs part of a test in a child process (a fork of the test), for what must not touch
// the test process itself: a mount namespace, lowered rights, a file size limit, a memory
// measurement. The body gives "" when all went well, else what went wrong; a body that
// cannot set itself up gives SkipReason(...). The child never returns into the test.
namespace ChildProcess {

// The body's verdict, or a text saying how the child ended when it did not give one.
QString Run(const std::function<QString()>& body);

// Marks a verdict as "the child could not do its part here" rather than a failure.
QString SkipReason(const QString& why);
bool IsSkip(const QString& verdict);

// Inside a child: mounts a fresh tmpfs of the given size on a new empty folder, in a mount
// namespace of the child's own (a user namespace too when not root), and gives the folder;
// a SkipReason when the system does not allow it.
QString MountSmallFileSystem(qsizetype bytes, QString& folder);

// Runs body in a child with a fresh file system of the given size mounted on the folder
// it is handed (MountSmallFileSystem); a SkipReason when that cannot be had.
QString RunOnSmallDisk(qsizetype bytes, const std::function<QString(const QString& folder)>& body);

// Inside that folder: takes the rest of its free space with a file of its own, so the next
// write that needs a new block fails with "No space left on device".
void FillFileSystem(const QString& folder);

} // namespace ChildProcess

// In the test: a verdict of "" passes, a SkipReason skips the test, anything else fails.
#define EXPECT_CHILD_PASSED(verdict)                                                               \
    do {                                                                                           \
        const QString childVerdict = (verdict);                                                    \
        if (ChildProcess::IsSkip(childVerdict))                                                    \
            GTEST_SKIP() << childVerdict.toStdString();                                            \
        EXPECT_EQ(childVerdict.toStdString(), "");                                                 \
    } while (false)

// In a child body: gives a verdict when the condition does not hold.
#define CHILD_CHECK(condition, what)                                                               \
    do {                                                                                           \
        if (!(condition))                                                                          \
            return QStringLiteral("%1 (line %2)").arg(QString(what)).arg(__LINE__);                \
    } while (false)
