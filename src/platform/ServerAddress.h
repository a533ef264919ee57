#pragma once

#include <QString>

#include <optional>

// Where a club database on a PostgreSQL server lives, and how the connection is secured.
// Its text form names the database in the settings (the active database) and in the
// database list: "postgresql://user@host:port/database?sslmode=require", with
// "&sslrootcert=<file>" for verify-full. It never holds a password: that stays in the
// keyring or the password file. A server on this machine can be reached through its Unix
// socket: the host is then the socket's folder, carried as libpq does it, in the query
// ("postgresql://user@:port/database?host=%2Frun%2Fpostgresql&sslmode=require").
struct TServerAddress {
    enum class TTls { Require, VerifyFull };

    QString host; // a name or address; an absolute path names the folder of a Unix socket
    int port = 5432;
    QString database;
    QString user;
    TTls tls = TTls::Require;
    QString caFile; // verify-full only: the certificate authority the server's must come from

    // The text form; every part is percent-encoded, so no part can add another.
    QString Text() const;
    // The address a text form names; nothing for any other text, a text with a password,
    // an unknown TLS mode or verify-full without a CA file.
    static std::optional<TServerAddress> FromText(const QString& text);
    // True for a text that names a server database rather than a file.
    static bool IsServerText(const QString& text);
    // What the user reads: "database on host:port".
    QString DisplayName() const;
    // libpq's name of the TLS mode.
    QString SslMode() const;
    // True when the host is a Unix socket's folder.
    bool IsSocket() const;

    bool operator==(const TServerAddress& other) const = default;
};
