#pragma once

#include "platform/ServerAddress.h"

#include <QString>
#include <QTemporaryDir>

#include <sys/types.h>

// A PostgreSQL 15 server of the test process's own: initdb and postgres from Debian's
// package, data and socket in a fresh temporary folder, fsync off and small buffers so it
// starts in a moment. It listens on its Unix socket only; the TLS kind also listens on
// 127.0.0.1 with a certificate for "localhost" signed by a certificate authority made for
// it (openssl). When the tests run as root, the server runs as the unprivileged "postgres"
// user. The server is a child of the test process and ends with it, even when the test
// process dies (the child's parent-death signal is an immediate shutdown).
//
// Authentication is real: the superuser (named after the user running the tests) comes in
// through the socket by peer authentication, every other role by its password
// (scram-sha-256), on the socket and over TLS alike.
//
// Every call that fails throws std::runtime_error with the server's message (and, for a
// server that does not start, the end of its log), so a test that meets it fails.
class PostgresCluster {
public:
    enum class TListen { SocketOnly, SocketAndTls };

    // Makes the cluster and starts the server.
    explicit PostgresCluster(TListen listen = TListen::SocketOnly);
    // Stops the server at once and removes the folder.
    ~PostgresCluster();
    PostgresCluster(const PostgresCluster&) = delete;
    PostgresCluster& operator=(const PostgresCluster&) = delete;

    // The cluster of this test process, started the first time a test asks for it and
    // stopped when the process exits. Ask from the main thread: the server ends with the
    // thread that started it.
    static PostgresCluster& Shared();
    // As Shared, listening on 127.0.0.1 with TLS as well.
    static PostgresCluster& SharedTls();

    // Stops the server at once, as a crash would: every connection breaks.
    void Stop();
    // Starts it again on the same data, socket and port.
    void Start();
    bool IsRunning() const { return m_pid > 0; }

    // The folder of the Unix socket, and the port number its name carries (the TCP port
    // too, for the TLS kind).
    QString SocketFolder() const { return m_folder.path(); }
    int Port() const { return m_port; }
    QString Superuser() const { return m_superuser; }
    // The certificate authority that signed the server's certificate; empty for SocketOnly.
    QString CaFile() const;
    QString LogFile() const;

    // A fresh empty database (UTF-8) of its own for each call, owned by the superuser or by
    // the role given.
    QString NewDatabase(const QString& owner = {});
    // Drops a database, ending the connections to it first. A database takes some 8 MB:
    // tests that make many drop theirs when done.
    void DropDatabase(const QString& database);
    // A fresh login role with that password; more role attributes (e.g. "CREATEDB") may
    // follow. Gives its name.
    QString NewRole(const QString& password, const QString& attributes = {});

    // Runs SQL (one or more statements) as the superuser in the database.
    void Run(const QString& database, const QString& sql) const;
    // The first column of the first row of a SELECT run as the superuser; empty for none.
    QString Value(const QString& database, const QString& sql) const;

    // The database through the Unix socket, as the user (the superuser when none is given).
    TServerAddress Address(const QString& database, const QString& user = {}) const;
    // The database over TLS on 127.0.0.1, checked against the test certificate authority
    // (verify-full) under the host name given: "localhost" is the certificate's name.
    TServerAddress TlsAddress(const QString& database, const QString& user,
                              const QString& host = QStringLiteral("localhost")) const;

private:
    void InitializeData();
    // The data folder of a cluster as initdb leaves it, made the first time it is needed.
    QString FreshCluster() const;
    void MakeCertificates();
    QStringList AsServerUser(const QStringList& command) const;
    void RunTool(const QStringList& command) const;
    void WaitUntilReady();
    QString LogTail() const;

    TListen m_listen;
    QTemporaryDir m_folder;
    QString m_superuser;
    int m_port = 0;
    pid_t m_pid = 0;
    pid_t m_owner = 0;
    bool m_asRoot = false;
};
