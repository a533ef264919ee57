#include "platform/DatabaseQuery.h"

#include "platform/DatabaseEngine.h"
#include "platform/DatabaseStamp.h"

#include <QSqlError>

#include <cmath>

TDatabaseQuery::TDatabaseQuery(TDatabaseEngine& engine, const QString& sql,
                               const QVariantList& values)
    : m_query(engine.Connection()) {
    m_query.setForwardOnly(true);
    if (!m_query.prepare(sql))
        TDatabaseEngine::ThrowError(m_query.lastError());
    for (const QVariant& value : values)
        m_query.addBindValue(TDatabaseEngine::BindValue(value));
    if (!m_query.exec())
        TDatabaseEngine::ThrowError(m_query.lastError());
    m_record = m_query.record();
}

TDatabaseQuery::~TDatabaseQuery() {
    m_query.finish();
}

bool TDatabaseQuery::Next() {
    if (m_query.next())
        return true;
    if (m_query.lastError().isValid())
        TDatabaseEngine::ThrowError(m_query.lastError());
    return false;
}

QVariant TDatabaseQuery::Value(int position) const {
    if (position < 0 || position >= m_record.count())
        TDatabaseEngine::ThrowError(QStringLiteral("Column %1 not found").arg(position));
    return m_query.value(position);
}

int TDatabaseQuery::IndexOf(const QString& name) const {
    auto found = m_positions.constFind(name);
    if (found != m_positions.constEnd())
        return *found;
    const int position = m_record.indexOf(name);
    if (position < 0)
        TDatabaseEngine::ThrowError(QStringLiteral("Column %1 not found").arg(name));
    m_positions.insert(name, position);
    return position;
}

int TDatabaseQuery::Int(int position) const {
    const QVariant value = Value(position);
    if (value.isNull())
        return 0;
    bool ok = false;
    const int number = value.toInt(&ok);
    if (ok)
        return number;
    // Numbers are taken from whatever the column holds, "3.0" included.
    const double real = value.toString().trimmed().toDouble(&ok);
    return ok && std::isfinite(real) ? static_cast<int>(real) : 0;
}

int TDatabaseQuery::Int(const QString& name) const {
    return Int(IndexOf(name));
}

QString TDatabaseQuery::Text(int position) const {
    const QVariant value = Value(position);
    return value.isNull() ? QString() : value.toString();
}

QString TDatabaseQuery::Text(const QString& name) const {
    return Text(IndexOf(name));
}

QDateTime TDatabaseQuery::DateTime(int position) const {
    return TDatabaseStamp::ToDateTime(Text(position));
}

QDateTime TDatabaseQuery::DateTime(const QString& name) const {
    return DateTime(IndexOf(name));
}
