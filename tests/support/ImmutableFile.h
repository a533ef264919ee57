#pragma once

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

// Makes a file or folder immutable (root too cannot write it); undone on destruction.
class TImmutableFile {
public:
    explicit TImmutableFile(const QString& path) : m_path(path) { m_works = SetFlag(path, true); }
    ~TImmutableFile() {
        if (m_works)
            SetFlag(m_path, false);
    }
    TImmutableFile(const TImmutableFile&) = delete;
    TImmutableFile& operator=(const TImmutableFile&) = delete;
    bool Works() const { return m_works; }

    // Sets or clears the file system's immutable flag; false where it cannot.
    static bool SetFlag(const QString& path, bool on) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return ok;
    }

private:
    QString m_path;
    bool m_works = false;
};
