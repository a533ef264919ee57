#pragma once

#include "support/ImmutableFile.h"

#include <QFile>
#include <QString>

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
    bool SetImmutable(bool on) { return TImmutableFile::SetFlag(m_path, on); }
    QString m_path;
    bool m_immutable = false;
    bool m_works = false;
};

