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

// Adds count players ("First<n> Last<n>", born on a day of the year by n, in Stockholm,
// Sverige, of the team teamId) to a database file, in one transaction on a connection of
// its own: a large club made in a moment. A store that has the file open reads them after
// its next reload.
void AddManyPlayers(const QString& database, int count, int teamId);

// Database files that open but are no good, each a changed copy of the shipped empty
// template (with one club, "Before") saved as <as> in a fresh folder:
// - damaged: the club table's page is overwritten, so reading the club fails with
//   "database disk image is malformed" (the file still opens and lists its tables);
QString DamagedDatabase(const QString& as = "Damaged.kiv");
// - renamed column: tblClub.name_official is called official_name, so reading the club
//   fails with "no such column: tblClub.name_official";
QString DatabaseWithRenamedColumn(const QString& as = "Renamed.kiv");
// - hot journal: left as a crash leaves it in the middle of a change (the club renamed
//   "After", pictures added): the file is intact, but its journal must be rolled back
//   first, which a read-only open cannot do ("attempt to write a readonly database").
//   Rolled back, it holds the club "Before" and no pictures.
QString DatabaseWithHotJournal(const QString& as = "Crashed.kiv");

// Runs SQL on a database file past the program; false (and a test failure) on an error.
bool RunSql(const QString& path, const char* sql);

} // namespace TestFiles
