/*
 * Builds the conflict error's message and fields. The public constructor makes a "changed" message
 * from the name, the changer and the time. Deleted makes a "deleted" one with no changer or time
 * and version 0. Both go through the private constructor, which hands the message and
 * ConflictClass to EPalvaneError.
 */
#include "store/ConflictError.h"

#include <QDateTime>
#include <QLocale>

namespace {
const QString ConflictClass = QStringLiteral("EConflictError");
} // namespace

EConflictError::EConflictError(const QString& name, const QString& changedBy,
                               const QString& changedAt, int currentVersion)
    : EConflictError(ChangedMessage(name, changedBy, changedAt), name, changedBy, changedAt,
                     currentVersion, false) {}

EConflictError::EConflictError(const QString& message, const QString& name,
                               const QString& changedBy, const QString& changedAt,
                               int currentVersion, bool deleted)
    : EPalvaneError(message, ConflictClass), m_name(name), m_changedBy(changedBy),
      m_changedAt(changedAt), m_currentVersion(currentVersion), m_deleted(deleted) {}

EConflictError EConflictError::Deleted(const QString& name) {
    // Version 0 and empty who and when: a deleted row has no current version or changer to report.
    return EConflictError(DeletedMessage(name), name, QString(), QString(), 0, true);
}

QString EConflictError::ChangedMessage(const QString& name, const QString& changedBy,
                                       const QString& changedAt) {
    // A row changed by a program that wrote no name still tells that it was changed.
    const QString who = changedBy.isEmpty() ? QStringLiteral("someone else") : changedBy;
    return QStringLiteral("%1 was changed by %2 at %3 after you opened it")
        .arg(name, who, LocalTimeText(changedAt));
}

QString EConflictError::DeletedMessage(const QString& name) {
    return QStringLiteral("%1 was deleted by someone else after you opened it").arg(name);
}

QString EConflictError::LocalTimeText(const QString& changedAt) {
    // An empty or malformed text gives an invalid moment, so the message still reads whole with
    // "an unknown time".
    const QDateTime moment = QDateTime::fromString(changedAt, Qt::ISODate);
    if (!moment.isValid())
        return QStringLiteral("an unknown time");
    const QDateTime local = moment.toLocalTime();
    const QLocale locale = QLocale::system();
    // Same short date and long time format as EnsureVersionTable writes into date_installed.
    return locale.toString(local.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(local.time(), QLocale::LongFormat);
}
