/*
 * Writes a file through a hidden temporary file beside the target, then fsyncs, closes and renames
 * it over the target, so the target holds either the old file or the whole new one. Any failing
 * step goes through Fail, which removes the temporary file, marks the writer done and throws; the
 * destructor discards anything not committed. A process-wide test hook can make the Create, Write,
 * Sync, Close or Rename step fail with a chosen errno.
 */
#include "platform/SafeFileWriter.h"

#include "platform/PalvaneError.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TSafeFileWriter::TFailHook& Hook() {
    // One hook for the whole process, shared by every writer and set by FailStep.
    static TSafeFileWriter::TFailHook hook;
    return hook;
}

int Injected(TSafeFileWriter::TStep step) {
    return Hook() ? Hook()(step) : 0;
}

QByteArray Native(const QString& path) {
    return QFile::encodeName(path);
}

// Where the bytes really go: the target of a symbolic link rather than the link.
QString ResolvedTarget(const QString& fileName) {
    const QFileInfo info(fileName);
    // Renaming onto a link would replace the link with a plain file. Renaming onto its target
    // keeps the link and replaces the file it names.
    return info.isSymLink() ? info.symLinkTarget() : fileName;
}

// Puts from in place of to; with replace unset an existing to stays (EEXIST).
int RenameInto(const QByteArray& from, const QByteArray& to, bool replace) {
    if (replace)
        return ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    // EINVAL or ENOSYS mean the file system or kernel lacks RENAME_NOREPLACE. Any other errno,
    // EEXIST included, is the answer.
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without the no-replace rename: a hard link also refuses to replace.
    if (::link(from.constData(), to.constData()) != 0)
        return errno;
    ::unlink(from.constData());
    return 0;
}

// The rename itself is only durable once the folder is on disk too. The new file is in
// place whatever this gives, so a failure here is no failure of the write.
void SyncFolder(const QString& folder) {
    const int fd = ::open(Native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

TSafeFileWriter::TSafeFileWriter(const QString& fileName)
    : m_target(fileName), m_resolved(ResolvedTarget(fileName)) {
    const QFileInfo target(m_resolved);
    // For /home/u/club.db the temporary names are /home/u/.club.db.tmp- followed by eight base-36
    // characters. Staying in the same folder keeps the later rename within one file system.
    const QString prefix =
        target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".tmp-");
    int error = Injected(TStep::Create);
    // O_EXCL never opens an existing file, so a taken name only costs another attempt. Any other
    // errno, or an injected Create failure, ends the loop.
    for (int attempt = 0; error == 0 && m_fd < 0 && attempt < 100; ++attempt) {
        m_temporary =
            prefix + QString::number(QRandomGenerator::global()->generate64(), 36).right(8);
        m_fd =
            ::open(Native(m_temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd < 0 && errno != EEXIST)
            error = errno;
    }
    if (m_fd < 0)
        Fail(error != 0 ? error : EEXIST);
    // A replaced file keeps its permissions.
    struct stat old;
    // With no old file the mode stays 0666 as masked by the umask.
    if (::stat(Native(m_resolved).constData(), &old) == 0)
        ::fchmod(m_fd, old.st_mode & 07777);
}

TSafeFileWriter::~TSafeFileWriter() {
    if (!m_done)
        Discard();
}

void TSafeFileWriter::OwnerOnly() {
    if (m_fd < 0)
        Fail(EBADF);
    // This overrides the mode the constructor copied from the replaced file.
    if (::fchmod(m_fd, S_IRUSR | S_IWUSR) != 0)
        Fail(errno);
}

void TSafeFileWriter::Write(const char* data, qsizetype size) {
    if (m_fd < 0)
        Fail(EBADF);
    if (const int error = Injected(TStep::Write))
        Fail(error);
    while (size > 0) {
        // Each write is capped at 1 GiB. A short write just moves on by the count written, and
        // EINTR retries without failing.
        const ssize_t written = ::write(m_fd, data, size_t(qMin<qsizetype>(size, 1 << 30)));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            Fail(errno);
        }
        data += written;
        size -= written;
    }
}

bool TSafeFileWriter::Commit(bool replace) {
    if (m_fd < 0)
        Fail(EBADF);
    int error = Injected(TStep::Sync);
    // The data is on disk before the rename makes the target name point to it.
    if (error == 0 && ::fsync(m_fd) != 0)
        error = errno;
    if (error != 0)
        Fail(error);
    error = Injected(TStep::Close);
    const int fd = m_fd;
    m_fd = -1; // closed whatever close() gives
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0)
        Fail(error);
    error = Injected(TStep::Rename);
    if (error == 0)
        error = RenameInto(Native(m_temporary), Native(m_resolved), replace);
    // Only with replace unset: the temporary file is removed and false returned without an
    // exception, and m_done keeps the destructor from discarding again.
    if (error == EEXIST && !replace) {
        Discard();
        m_done = true;
        return false;
    }
    if (error != 0)
        Fail(error);
    m_done = true;
    SyncFolder(QFileInfo(m_resolved).absolutePath());
    return true;
}

void TSafeFileWriter::Discard() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.isEmpty())
        ::unlink(Native(m_temporary).constData());
    m_temporary.clear();
}

// Fail can run inside the constructor, where no destructor follows a throw, so Discard here is
// what removes the temporary file.
void TSafeFileWriter::Fail(int error) {
    Discard();
    m_done = true;
    throw EPalvaneError(
        QStringLiteral("Cannot create file \"%1\". %2").arg(m_target, qt_error_string(error)),
        QStringLiteral("EFCreateError"));
}

void TSafeFileWriter::WriteFile(const QString& fileName, const QByteArray& bytes) {
    TSafeFileWriter writer(fileName);
    writer.Write(bytes);
    writer.Commit();
}

bool TSafeFileWriter::CopyFile(const QString& from, const QString& to, bool replace) {
    if (!replace && QFileInfo::exists(to))
        return false;
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw EPalvaneError(
            QStringLiteral("Cannot open file \"%1\". %2").arg(from, source.errorString()),
            QStringLiteral("EFOpenError"));
    TSafeFileWriter writer(to);
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 read = source.read(buffer.data(), buffer.size());
        if (read < 0)
            throw EPalvaneError(
                QStringLiteral("Cannot read file \"%1\". %2").arg(from, source.errorString()),
                QStringLiteral("EReadError"));
        if (read == 0)
            break;
        writer.Write(buffer.constData(), read);
    }
    return writer.Commit(replace);
}

void TSafeFileWriter::FailStep(TFailHook hook) {
    Hook() = std::move(hook);
}
