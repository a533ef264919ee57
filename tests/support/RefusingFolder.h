#pragma once

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

// A folder the file system refuses to change: immutable (works for root too), else
// without write rights. Undone on destruction.
class TRefusingFolder {
public:
    explicit TRefusingFolder(const QString& path) : m_path(path) {
        m_immutable = SetImmutable(true);
        if (!m_immutable)
            QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner);
        const QString probe = path + "/.probe";
        QFile file(probe);
        m_works = !file.open(QIODevice::WriteOnly);
        if (!m_works)
            QFile::remove(probe);
    }
    ~TRefusingFolder() {
        if (m_immutable)
            SetImmutable(false);
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    bool Works() const { return m_works; }

private:
    bool SetImmutable(bool on) {
        const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return ok;
    }
    QString m_path;
    bool m_immutable = false;
    bool m_works = false;
};

