/*
 * Turns a bulk row's cells into the QVariantList that Execute takes.
 */
#include "platform/DatabaseRow.h"

QVariantList TDatabaseRow::Values() const {
    QVariantList values;
    values.reserve(m_cells.size());
    for (const TCell& cell : m_cells)
        values << (cell.text ? QVariant(*cell.text) : QVariant(cell.number));
    return values;
}
