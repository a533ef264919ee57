#pragma once

#include <QByteArray>
#include <QString>

// Writing the program's export files: whole or not at all, failures as exceptions.
namespace ExportFile {

// Replaces the file with the bytes. Throws EPalvaneError ("EFCreateError") on failure.
void Write(const QString& fileName, const QByteArray& bytes);

// ISO-8859-1 bytes of an XML text; a character that ISO-8859-1 cannot hold becomes a
// numeric character reference, so nothing is lost or turned into '?'. Characters XML 1.0
// does not allow anywhere (controls other than tab, CR and LF, unpaired surrogates,
// U+FFFE and U+FFFF) are left out: one of them would make the whole file unreadable.
QByteArray ToLatin1Xml(const QString& text);

} // namespace ExportFile
