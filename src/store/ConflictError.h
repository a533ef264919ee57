#pragma once

#include "platform/PalvaneError.h"

#include <QString>

// An update or delete that found its row changed (or deleted) by someone else since the
// form read it; nothing was written. It names the record, who changed it and when, and
// the version the row has now. Class name "EConflictError".
class EConflictError : public EPalvaneError {
public:
    // changedAt is the stored ISO 8601 UTC text.
    EConflictError(const QString& name, const QString& changedBy, const QString& changedAt,
                   int currentVersion);
    // The row is gone.
    static EConflictError Deleted(const QString& name);

    const QString& Name() const { return m_name; }
    const QString& ChangedBy() const { return m_changedBy; }
    const QString& ChangedAt() const { return m_changedAt; }
    int CurrentVersion() const { return m_currentVersion; }
    bool IsDeleted() const { return m_deleted; }

    // "<name> was changed by <user> at <time> after you opened it", the time in the
    // program's local format.
    static QString ChangedMessage(const QString& name, const QString& changedBy,
                                  const QString& changedAt);
    static QString DeletedMessage(const QString& name);
    // A stored ISO 8601 UTC time as the program shows times: the system's short date and
    // long time, in local time; "an unknown time" for a text that is no time.
    static QString LocalTimeText(const QString& changedAt);

private:
    EConflictError(const QString& message, const QString& name, const QString& changedBy,
                   const QString& changedAt, int currentVersion, bool deleted);

    QString m_name;
    QString m_changedBy;
    QString m_changedAt;
    int m_currentVersion = 0;
    bool m_deleted = false;
};
