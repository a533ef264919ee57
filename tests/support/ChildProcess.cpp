/*
 * Runs a test body in a forked child and carries its verdict back over a pipe as UTF-8 text. The
 * parent reads to end of file, reaps the child, and turns a signal or a non-zero exit into a
 * verdict of its own. Skip verdicts are plain text under a fixed prefix. For disk-full tests the
 * child enters its own mount namespace, mounts a tmpfs of a given size on a new folder, and can
 * fill it to the last byte.
 */
#include "support/ChildProcess.h"

#include "support/TestEnvironment.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString SkipPrefix = QStringLiteral("SKIP: ");

// Keeps writing after partial writes and retries on EINTR; any other failure stops it, leaving the
// rest unsent.
void WriteAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (written <= 0 && errno != EINTR)
            return;
        if (written > 0)
            done += written;
    }
}

// Writes the text in a single call and reports success only if every byte went out in that call;
// the file is closed either way.
bool WriteProcFile(const char* path, const QByteArray& text) {
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, text.constData(), size_t(text.size())) == text.size();
    ::close(fd);
    return ok;
}

} // namespace

namespace ChildProcess {

QString Run(const std::function<QString()>& body) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return QStringLiteral("pipe failed: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    const pid_t child = ::fork();
    if (child < 0)
        return QStringLiteral("fork failed: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    // In the child, an exception becomes the verdict text. _exit skips atexit handlers and static
    // destructors, so the test process's exit work does not also run in the child.
    if (child == 0) {
        ::close(pipeEnds[0]);
        QString verdict;
        try {
            verdict = body();
        } catch (const std::exception& error) {
            verdict = QStringLiteral("exception: %1").arg(QString::fromUtf8(error.what()));
        } catch (...) {
            verdict = QStringLiteral("unknown exception");
        }
        WriteAll(pipeEnds[1], verdict.toUtf8());
        ::close(pipeEnds[1]);
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    // The parent has just closed its copy of the write end; without that, read would never see end
    // of file after the child closes its own.
    QByteArray received;
    char buffer[4096];
    for (;;) {
        // Zero means end of file; a failure other than EINTR also ends the loop, keeping what was
        // read so far.
        const ssize_t read = ::read(pipeEnds[0], buffer, sizeof buffer);
        if (read > 0)
            received.append(buffer, read);
        else if (read == 0 || errno != EINTR)
            break;
    }
    ::close(pipeEnds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // The body's verdict is returned only after a normal exit with status 0.
    if (WIFSIGNALED(status))
        return QStringLiteral("the child ended by signal %1").arg(WTERMSIG(status));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return QStringLiteral("the child exited with %1").arg(WEXITSTATUS(status));
    return QString::fromUtf8(received);
}

QString SkipReason(const QString& why) {
    return SkipPrefix + why;
}

bool IsSkip(const QString& verdict) {
    return verdict.startsWith(SkipPrefix);
}

QString MountSmallFileSystem(qsizetype bytes, QString& folder) {
    const uid_t uid = ::geteuid();
    if (uid != 0) {
        // Without root, a new user namespace gives the rights to create a mount namespace, and
        // mapping the real uid to 0 makes the child root inside it so it can mount.
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return SkipReason(QStringLiteral("no user and mount namespace: %1")
                                  .arg(QString::fromLocal8Bit(std::strerror(errno))));
        WriteProcFile("/proc/self/uid_map", "0 " + QByteArray::number(uid) + " 1");
    } else if (::unshare(CLONE_NEWNS) != 0) {
        return SkipReason(QStringLiteral("no mount namespace: %1")
                              .arg(QString::fromLocal8Bit(std::strerror(errno))));
    }
    // Nothing mounted here is seen outside the child.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return SkipReason(QStringLiteral("mounts cannot be made private: %1")
                              .arg(QString::fromLocal8Bit(std::strerror(errno))));
    folder = TestEnvironment::NewFolder(QStringLiteral("small-disk"));
    // The size is given in bytes. An empty return means the tmpfs is mounted on the folder.
    const QByteArray options = "size=" + QByteArray::number(bytes);
    if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) !=
        0)
        return SkipReason(QStringLiteral("tmpfs cannot be mounted: %1")
                              .arg(QString::fromLocal8Bit(std::strerror(errno))));
    return {};
}

QString RunOnSmallDisk(qsizetype bytes, const std::function<QString(const QString& folder)>& body) {
    return Run([&]() -> QString {
        QString folder;
        const QString skip = MountSmallFileSystem(bytes, folder);
        // A skip from mounting is passed back as the verdict instead of running body.
        return skip.isEmpty() ? body(folder) : skip;
    });
}

void FillFileSystem(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder + QStringLiteral("/filler")).constData(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    // Writes 4096-byte blocks until one fails, then single bytes until those fail too; if the open
    // fails, the disk is left as it is.
    const QByteArray block(4096, 'f');
    while (::write(fd, block.constData(), size_t(block.size())) > 0) {
    }
    // A last partial page may still be free: take it byte by byte.
    while (::write(fd, "f", 1) > 0) {
    }
    ::close(fd);
}

} // namespace ChildProcess
