#pragma once

#include <QString>
#include <QVarLengthArray>
#include <QVariant>

// The values of one statement's places, in order, for bulk writes: numbers and texts
// without a QVariant each, which would cost more than the row itself. Texts are
// referenced, not copied, so a row lives no longer than the strings it names.
class TDatabaseRow {
public:
    struct TCell {
        qint64 number = 0;
        const QString* text = nullptr; // a text when set, else the number
    };

    TDatabaseRow& operator<<(int number) { return Add(number); }
    TDatabaseRow& operator<<(qint64 number) { return Add(number); }
    TDatabaseRow& operator<<(const QString& text) {
        m_cells.append({0, &text});
        return *this;
    }
    TDatabaseRow& operator<<(QString&&) = delete; // would outlive the text

    qsizetype Size() const { return m_cells.size(); }
    const TCell& At(qsizetype place) const { return m_cells[place]; }
    // The same values as a list, for an engine without a faster way.
    QVariantList Values() const;

private:
    TDatabaseRow& Add(qint64 number) {
        m_cells.append({number, nullptr});
        return *this;
    }

    QVarLengthArray<TCell, 32> m_cells;
};
