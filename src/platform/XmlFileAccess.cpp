/*
 * Decides which local files a stylesheet may read, and reads them. Allowed folders and files are
 * resolved with realpath when added, so each must exist then. Inside resolves the asked path the
 * same way and accepts an exact file match or a path below a folder, and Read checks the opened
 * descriptor again. The access in force is a thread-local pointer that TUse sets and restores.
 */
#include "platform/XmlFileAccess.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

thread_local const TXmlFileAccess* t_current = nullptr;

// Stylesheets are small; anything beyond this is no template.
constexpr qint64 ReadLimit = 64 * 1024 * 1024;

// The path with every link resolved, or nothing when it does not exist.
QString Canonical(const QString& path) {
    // With a null buffer, realpath allocates the result, hence std::free; a missing path or any
    // other failure gives an empty string.
    char* resolved = ::realpath(QFile::encodeName(path).constData(), nullptr);
    if (resolved == nullptr)
        return {};
    const QString result = QFile::decodeName(resolved);
    std::free(resolved);
    return result;
}

struct TFd {
    int fd;
    ~TFd() {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

TXmlFileAccess& TXmlFileAccess::AllowFolder(const QString& folder) {
    QString canonical = Canonical(folder);
    if (!canonical.isEmpty()) {
        if (canonical.endsWith(QLatin1Char('/')))
            canonical.chop(1); // the root folder: every path starts with "" + '/'
        m_folders << canonical;
    }
    return *this;
}

TXmlFileAccess& TXmlFileAccess::AllowFile(const QString& fileName) {
    const QString canonical = Canonical(fileName);
    if (!canonical.isEmpty())
        m_files << canonical;
    return *this;
}

TXmlFileAccess TXmlFileAccess::FolderOf(const QString& fileName) {
    TXmlFileAccess access;
    if (!fileName.isEmpty())
        access.AllowFolder(QFileInfo(fileName).absolutePath());
    return access;
}

std::optional<QByteArray> TXmlFileAccess::Inside(const QString& path) const {
    if (path.isEmpty())
        return std::nullopt;
    const QString canonical = Canonical(path);
    if (canonical.isEmpty())
        return std::nullopt;
    // The '/' added to each folder keeps a folder "/a/b" from admitting "/a/bc/x", while
    // "/a/b/c/x" is inside.
    bool inside = m_files.contains(canonical);
    for (const QString& folder : m_folders)
        inside = inside || canonical.startsWith(folder + QLatin1Char('/'));
    if (!inside)
        return std::nullopt;
    // The resolved name is returned, so Allows and Read act on the path that was checked, not the
    // one given.
    return QFile::encodeName(canonical);
}

bool TXmlFileAccess::Allows(const QString& path) const {
    const std::optional<QByteArray> canonical = Inside(path);
    struct stat info{};
    return canonical && ::stat(canonical->constData(), &info) == 0 && S_ISREG(info.st_mode);
}

std::optional<QByteArray> TXmlFileAccess::Read(const QString& path) const {
    const std::optional<QByteArray> canonical = Inside(path);
    if (!canonical)
        return std::nullopt;
    // Non-blocking, so a FIFO put in the file's place cannot hold the open up.
    const TFd file{::open(canonical->constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)};
    struct stat info{};
    if (file.fd < 0 || ::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_size > ReadLimit)
        return std::nullopt;
    QByteArray bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(file.fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        // The total is checked again because the file may grow after fstat; a file that passes 64
        // MiB while being read is refused whole.
        if (got < 0 || bytes.size() + got > ReadLimit)
            return std::nullopt;
        if (got == 0)
            return bytes;
        bytes.append(buffer, got);
    }
}

const TXmlFileAccess& TXmlFileAccess::Current() {
    // An access with no folders and no files, so every Inside check fails and nothing is read.
    static const TXmlFileAccess none;
    return t_current != nullptr ? *t_current : none;
}

// The access is kept by pointer and must outlive this TUse; uses nest, each restoring the one
// before it when destroyed.
TXmlFileAccess::TUse::TUse(const TXmlFileAccess& access) : m_previous(t_current) {
    t_current = &access;
}

TXmlFileAccess::TUse::~TUse() {
    t_current = m_previous;
}
