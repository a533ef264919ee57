#include "support/TestFiles.h"

#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

void Write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

void Copy(const QString& source, const QString& target) {
    ASSERT_TRUE(QFile::copy(source, target)) << source.toStdString();
    // Staged files may be read-only; the tests change their copies.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace

namespace TestFiles {

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString WriteFile(const QString& path, const QByteArray& bytes) {
    Write(path, bytes);
    return path;
}

QString CopyOfShipped(const QString& name, const QString& as) {
    const QString path = TestEnvironment::NewFolder("db") + "/" + as;
    Copy(TestEnvironment::ShareDir() + "Data/" + name, path);
    return path;
}

} // namespace TestFiles
