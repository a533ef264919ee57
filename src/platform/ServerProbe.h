#pragma once

#include "platform/ServerAddress.h"

#include <QString>
#include <QStringList>

#include <atomic>

// Tries to log in to a club database on a server and tells, in words a club official
// understands, whether Palvane can use it and, if not, what is wrong. Each Run makes a
// connection of its own, so it may run on any thread. The password is handed to the
// server only; no message ever holds it.
class TServerProbe {
public:
    enum class TVerdict {
        PalvaneDatabase, // the program's tables are there
        EmptyDatabase,   // nothing in it yet: the program can set it up
        ForeignDatabase, // other tables: not the program's and not empty
        HostNotFound,
        Refused,       // no server listens at that host and port
        TimedOut,      // nothing answered in time
        WrongPassword, // or wrong user
        NoPassword,    // the server asks for one and none was given
        LoginRefused,  // the server does not let that user in to that database from here
        NoSuchDatabase,
        TooOld,                 // below PostgreSQL 15
        NoTls,                  // the server offers no encrypted connection
        CertificateNameMismatch, // verify-full: the certificate names another host
        CertificateNotTrusted,  // verify-full: the certificate is not from the CA file
        CaFileUnreadable,
        NoChannelBinding, // require: the server did not prove it knows the password
        Cancelled,
        Failed // anything else; the message carries the server's or library's words
    };

    struct TResult {
        TVerdict verdict = TVerdict::Failed;
        QString message;       // what the user reads
        QString serverVersion; // as the server names it ("15.4"), once connected
        // True when the program can work on the database (its own or an empty one).
        bool Usable() const {
            return verdict == TVerdict::PalvaneDatabase || verdict == TVerdict::EmptyDatabase;
        }
    };

    // The oldest server the program works with, as PQserverVersion counts.
    static constexpr int OldestServerVersion = 150000;

    // programTables: the names of the tables that make a database the program's own;
    // letter case is ignored. A server older than oldestVersion is refused.
    explicit TServerProbe(QStringList programTables, int timeoutSeconds = 10,
                          int oldestVersion = OldestServerVersion);

    // Connects, checks the server's version and looks at what the database holds. A set
    // cancel flag ends the attempt soon with Cancelled.
    TResult Run(const TServerAddress& address, const QString& password,
                const std::atomic_bool* cancel = nullptr) const;

private:
    QStringList m_programTables;
    int m_timeoutSeconds;
    int m_oldestVersion;
};
