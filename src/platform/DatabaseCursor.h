#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariant>

// The rows of one SELECT, read forward only, one row after the other. Values are read by
// position in the SELECT list or by column/alias name; a name is looked up once per
// cursor. A null reads as 0, the empty text or an invalid date-time. A backend gives its
// cursors through TDatabaseEngine::OpenCursor; the store reads them through
// TDatabaseQuery.
class TDatabaseCursor {
public:
    TDatabaseCursor() = default;
    virtual ~TDatabaseCursor() = default;
    TDatabaseCursor(const TDatabaseCursor&) = delete;
    TDatabaseCursor& operator=(const TDatabaseCursor&) = delete;

    // Steps to the next row; false at the end.
    virtual bool Next() = 0;
    // Ends the cursor early; the engine calls it for cursors still open when it closes.
    virtual void Finish() = 0;

    virtual int Int(int position) const = 0;
    virtual QString Text(int position) const = 0;
    // As Text, for columns whose short texts repeat from row to row: equal texts share one
    // string.
    virtual QString SharedText(int position) const = 0;
    // A stamp column (see TDatabaseStamp) or an ISO date-time text.
    virtual QDateTime DateTime(int position) const = 0;
    // The cell as the database keeps it, for copying rows whole: an invalid QVariant for
    // NULL, else a qint64, a double, a QString or, for a blob, a QByteArray.
    virtual QVariant Variant(int position) const = 0;

    int Int(const QString& name) const { return Int(IndexOf(name)); }
    QString Text(const QString& name) const { return Text(IndexOf(name)); }
    QDateTime DateTime(const QString& name) const { return DateTime(IndexOf(name)); }

    // The position of a column in the SELECT list (names compared without letter case; a
    // qualified name "tblCity.name" also matches its bare column name).
    int IndexOf(const QString& name) const;

protected:
    virtual int ColumnCount() const = 0;
    virtual QString ColumnName(int position) const = 0;
    // Fails for a position outside the SELECT list.
    void RequireColumn(int position) const;

private:
    mutable QHash<QString, int> m_positions;
};
