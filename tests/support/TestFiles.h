#pragma once

#include <QByteArray>
#include <QString>

// File helpers shared by the tests. A write or copy that fails is a fatal failure of the
// running test; callers that must stop there wrap the call in ASSERT_NO_FATAL_FAILURE.
namespace TestFiles {

// The file's bytes; empty when it cannot be read.
QByteArray ReadFile(const QString& path);

// Writes the bytes to path, making its folder first, and returns path.
QString WriteFile(const QString& path, const QByteArray& bytes);

// A writable copy of the shipped share/palvane/Data/<name>, saved as <as> in a fresh folder.
QString CopyOfShipped(const QString& name, const QString& as = "Test.kiv");

} // namespace TestFiles
