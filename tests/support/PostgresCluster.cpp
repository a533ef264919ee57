/*
 * Runs a private PostgreSQL server for tests, with helpers to make databases and roles and to run
 * SQL on it. The constructor picks a superuser name and a free port. InitializeData then copies a
 * fresh cluster, made once, into the temporary folder, appends settings and rewrites pg_hba.conf;
 * for the TLS kind, MakeCertificates adds a certificate pair. Start spawns postgres as a child and
 * WaitUntilReady pings it until it answers. Every helper opens its own superuser connection over
 * the Unix socket for the one call and closes it on return. Any failure throws std::runtime_error
 * through fail.
 */
#include "support/PostgresCluster.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <libpq-fe.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

// The process environment, handed to posix_spawnp so the server inherits the test's variables.
extern char** environ;

namespace {

// initdb and postgres are taken from this folder, not looked up on PATH.
const QString BinFolder = QStringLiteral("/usr/lib/postgresql/15/bin/");
// The account the server runs as when the tests run as root; used by setpriv in AsServerUser and
// by chown in InitializeData and MakeCertificates.
const char* ServerUser = "postgres";

// Declared noreturn, so callers need no value or branch after calling it.
[[noreturn]] void fail(const QString& message) { throw std::runtime_error(message.toStdString()); }

// A port no one listens on now; the server takes it a moment later.
int freePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        fail(QStringLiteral("No socket for a free port"));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    // A bound port is never 0, so 0 here means bind or getsockname failed.
    if (port == 0)
        fail(QStringLiteral("No free port on 127.0.0.1"));
    return port;
}

// The superuser role is named after the effective user, which the peer line of pg_hba.conf matches
// against the socket peer.
QString userName(uid_t uid) {
    const passwd* entry = ::getpwuid(uid);
    if (!entry)
        fail(QStringLiteral("The user %1 has no name").arg(uid));
    return QString::fromLocal8Bit(entry->pw_name);
}

void appendToFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A short write or a failed flush throws too, not only a failed open.
    if (!file.open(QIODevice::Append) || file.write(bytes) != bytes.size() || !file.flush())
        fail(QStringLiteral("Cannot write %1").arg(path));
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // Truncates, so the file holds exactly these bytes.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size() || !file.flush())
        fail(QStringLiteral("Cannot write %1").arg(path));
}

// A superuser connection through the socket; closed when it goes out of scope.
using TConnection = std::unique_ptr<PGconn, decltype(&PQfinish)>;
using TResult = std::unique_ptr<PGresult, decltype(&PQclear)>;

// A host that is a folder path makes libpq use the Unix socket in it; connect_timeout is 10
// seconds. PQfinish runs when the handle goes, whether or not the connect succeeded.
TConnection connectAsSuperuser(const PostgresCluster& cluster, const QString& database) {
    const QByteArray host = cluster.SocketFolder().toUtf8();
    const QByteArray port = QByteArray::number(cluster.Port());
    const QByteArray name = database.toUtf8();
    const QByteArray user = cluster.Superuser().toUtf8();
    const char* keys[] = {"host", "port", "dbname", "user", "connect_timeout", nullptr};
    const char* values[] = {host.constData(), port.constData(), name.constData(),
                            user.constData(), "10", nullptr};
    TConnection connection(PQconnectdbParams(keys, values, 0), &PQfinish);
    if (PQstatus(connection.get()) != CONNECTION_OK)
        fail(QStringLiteral("Cannot connect to the test server: %1")
                 .arg(QString::fromUtf8(PQerrorMessage(connection.get()))));
    return connection;
}

// Command and row results are both accepted; any other status, such as an error, throws with the
// server's message and the SQL that caused it.
TResult run(PGconn* connection, const QString& sql) {
    TResult result(PQexec(connection, sql.toUtf8().constData()), &PQclear);
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        fail(QStringLiteral("%1\n(in: %2)")
                 .arg(QString::fromUtf8(PQerrorMessage(connection)).trimmed(), sql));
    return result;
}

// PQescapeIdentifier gives a double-quoted identifier and PQescapeLiteral a single-quoted literal.
// Both are allocated by libpq and freed with PQfreemem once copied. A null return throws.
QString quoted(PGconn* connection, const QString& text, bool identifier) {
    const QByteArray bytes = text.toUtf8();
    char* escaped = identifier ? PQescapeIdentifier(connection, bytes.constData(), bytes.size())
                               : PQescapeLiteral(connection, bytes.constData(), bytes.size());
    if (!escaped)
        fail(QString::fromUtf8(PQerrorMessage(connection)));
    const QString result = QString::fromUtf8(escaped);
    PQfreemem(escaped);
    return result;
}

// Shared by NewDatabase and NewRole across all clusters of the process, so names never repeat
// within it: a first NewDatabase gives palvane_test_1 and a following NewRole palvane_role_2.
std::atomic<int> g_nameCounter{0};

} // namespace

// QTemporaryDir replaces XXXXXX with a unique suffix and creates the folder. m_owner keeps this
// pid so the destructor can tell a forked child from the process that started the server.
PostgresCluster::PostgresCluster(TListen listen)
    : m_listen(listen), m_folder(QDir::tempPath() + QStringLiteral("/palvane-pg-XXXXXX")),
      m_owner(::getpid()), m_asRoot(::geteuid() == 0) {
    if (!m_folder.isValid())
        fail(QStringLiteral("No temporary folder for the test server: %1")
                 .arg(m_folder.errorString()));
    // Superuser and port are set before InitializeData, since the settings and pg_hba.conf it
    // writes use both.
    m_superuser = userName(::geteuid());
    m_port = freePort();
    InitializeData();
    Start();
}

// Stop runs in the body, before the QTemporaryDir member removes the folder that holds the data
// and the socket.
PostgresCluster::~PostgresCluster() {
    // A forked child of the test must not stop its parent's server.
    if (::getpid() == m_owner)
        Stop();
}

// A function-local static, made on the first call and destroyed at exit, which stops its server.
// It is separate from SharedTls, so a process that asks for both runs two servers.
PostgresCluster& PostgresCluster::Shared() {
    static std::unique_ptr<PostgresCluster> cluster;
    if (!cluster)
        cluster = std::make_unique<PostgresCluster>(TListen::SocketOnly);
    return *cluster;
}

PostgresCluster& PostgresCluster::SharedTls() {
    static std::unique_ptr<PostgresCluster> cluster;
    if (!cluster)
        cluster = std::make_unique<PostgresCluster>(TListen::SocketAndTls);
    return *cluster;
}

// Only the TLS kind has made tls/ca.crt; SocketOnly gives an empty string.
QString PostgresCluster::CaFile() const {
    return m_listen == TListen::SocketAndTls ? m_folder.filePath(QStringLiteral("tls/ca.crt"))
                                             : QString();
}

QString PostgresCluster::LogFile() const { return m_folder.filePath(QStringLiteral("server.log")); }

// Under root, setpriv runs the command with the server user's uid, gid and groups. Otherwise the
// command comes back unchanged, so an empty command gives an empty list, which Start relies on.
QStringList PostgresCluster::AsServerUser(const QStringList& command) const {
    if (!m_asRoot)
        return command;
    return QStringList{QStringLiteral("setpriv"), QStringLiteral("--reuid=%1").arg(ServerUser),
                       QStringLiteral("--regid=%1").arg(ServerUser), QStringLiteral("--init-groups"),
                       QStringLiteral("--")} +
           command;
}

// Runs in the temporary folder, with stderr merged into stdout so the thrown message carries all
// the tool's output. A run over 120 s, a crash or a nonzero exit code throws. command must not be
// empty, since first() is read.
void PostgresCluster::RunTool(const QStringList& command) const {
    QProcess process;
    process.setWorkingDirectory(m_folder.path());
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(command.first(), command.mid(1));
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        fail(QStringLiteral("%1 failed: %2\n%3")
                 .arg(command.join(QLatin1Char(' ')), process.errorString(),
                      QString::fromLocal8Bit(process.readAll())));
}

void PostgresCluster::InitializeData() {
    const QString folder = m_folder.path();
    // Under root the folder goes to the server user first, since initdb and the server run as that
    // user and write into it.
    if (m_asRoot) {
        const passwd* server = ::getpwnam(ServerUser);
        if (!server)
            fail(QStringLiteral("There is no \"%1\" user to run the test server as").arg(ServerUser));
        if (::chown(folder.toLocal8Bit().constData(), server->pw_uid, server->pw_gid) != 0)
            fail(QStringLiteral("Cannot hand %1 to the server user").arg(folder));
    }
    // cp -a keeps the template's modes and owner, so the copy stays usable by the server user.
    const QString data = m_folder.filePath(QStringLiteral("data"));
    // A copy of a fresh cluster, made once for every test process of this user, is much
    // quicker than initdb; the settings below are written into the copy.
    RunTool({QStringLiteral("cp"), QStringLiteral("-a"), FreshCluster(), data});

    const bool tls = m_listen == TListen::SocketAndTls;
    // %1 is the port, %2 the listen address and %3 the socket folder. For SocketOnly, %2 is empty,
    // so listen_addresses = '' and the server opens no TCP port.
    QByteArray settings = QStringLiteral("\n# The tests' private server\n"
                                         "port = %1\n"
                                         "listen_addresses = '%2'\n"
                                         "unix_socket_directories = '%3'\n"
                                         "fsync = off\n"
                                         "full_page_writes = off\n"
                                         "shared_buffers = 16MB\n"
                                         "max_connections = 60\n"
                                         "password_encryption = 'scram-sha-256'\n")
                              .arg(m_port)
                              .arg(tls ? QStringLiteral("127.0.0.1") : QString(), folder)
                              .toUtf8();
    // Runs after the copy, since MakeCertificates puts the pair into the data folder; the ssl file
    // names are read relative to that folder.
    if (tls) {
        MakeCertificates();
        settings += "ssl = on\nssl_cert_file = 'server.crt'\nssl_key_file = 'server.key'\n";
    }
    // Appending keeps initdb's lines; in postgresql.conf a later line for a setting overrides an
    // earlier one. pg_hba.conf below is replaced whole, and its lines match in order, so the
    // superuser's peer line comes first.
    appendToFile(data + QStringLiteral("/postgresql.conf"), settings);
    // The superuser by who runs the tests, everyone else by password; TCP only over TLS.
    writeFile(data + QStringLiteral("/pg_hba.conf"),
              QStringLiteral("local all %1 peer\n"
                             "local all all scram-sha-256\n"
                             "hostssl all all 127.0.0.1/32 scram-sha-256\n")
                  .arg(m_superuser)
                  .toUtf8());
}

QString PostgresCluster::FreshCluster() const {
    // Keyed by effective uid: for uid 1000 the path ends in palvane-pg-template-1000/data, so
    // different users never share one. PG_VERSION marks a complete cluster.
    const QString shared =
        QDir::tempPath() + QStringLiteral("/palvane-pg-template-%1/data").arg(::geteuid());
    if (QFile::exists(shared + QStringLiteral("/PG_VERSION")))
        return shared;
    // Made beside it and renamed into place, so a process running at the same time sees
    // the whole cluster or none; the one that comes second uses the first one's.
    const QString made = m_folder.filePath(QStringLiteral("template"));
    // initdb runs as the server user under root, and names the cluster's superuser after the test
    // user.
    RunTool(AsServerUser({BinFolder + QStringLiteral("initdb"), QStringLiteral("-D"),
                          made + QStringLiteral("/data"), QStringLiteral("-U"), m_superuser,
                          QStringLiteral("-E"), QStringLiteral("UTF8"),
                          QStringLiteral("--locale=C.UTF-8"), QStringLiteral("--auth-local=peer"),
                          QStringLiteral("--auth-host=scram-sha-256"), QStringLiteral("--no-sync"),
                          QStringLiteral("--no-instructions")}));
    // folder is the parent of shared. rename fails when another process already placed a non-empty
    // folder there; this copy is then removed and the other one is used.
    const QString folder = QFileInfo(shared).path();
    if (::rename(made.toLocal8Bit().constData(), folder.toLocal8Bit().constData()) != 0)
        QDir(made).removeRecursively();
    // This check covers both outcomes: this copy moved into place, or another process's copy is
    // already there; neither throws.
    if (!QFile::exists(shared + QStringLiteral("/PG_VERSION")))
        fail(QStringLiteral("No fresh cluster at %1").arg(shared));
    return shared;
}

// Makes a certificate authority and a server certificate signed by it, both with P-256 keys that
// have no passphrase (-nodes) and are valid for 3 days. The server's name and subjectAltName are
// localhost, the host TlsAddress checks under verify-full. -CAcreateserial writes a serial file
// beside the authority.
void PostgresCluster::MakeCertificates() {
    const QString tls = m_folder.filePath(QStringLiteral("tls"));
    QDir().mkpath(tls);
    const QString openssl = QStringLiteral("openssl");
    const auto file = [&](const char* name) { return tls + QLatin1Char('/') + QLatin1String(name); };
    const QStringList key = {QStringLiteral("-newkey"), QStringLiteral("ec"),
                             QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"),
                             QStringLiteral("-nodes")};
    RunTool(QStringList{openssl, QStringLiteral("req"), QStringLiteral("-x509")} + key +
            QStringList{QStringLiteral("-keyout"), file("ca.key"), QStringLiteral("-out"),
                        file("ca.crt"), QStringLiteral("-days"), QStringLiteral("3"),
                        QStringLiteral("-subj"), QStringLiteral("/CN=Palvane test authority"),
                        QStringLiteral("-addext"), QStringLiteral("basicConstraints=critical,CA:TRUE"),
                        QStringLiteral("-addext"),
                        QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")});
    RunTool(QStringList{openssl, QStringLiteral("req"), QStringLiteral("-new")} + key +
            QStringList{QStringLiteral("-keyout"), file("server.key"), QStringLiteral("-out"),
                        file("server.csr"), QStringLiteral("-subj"), QStringLiteral("/CN=localhost")});
    writeFile(file("server.ext"), "subjectAltName = DNS:localhost\n"
                                  "extendedKeyUsage = serverAuth\n");
    RunTool({openssl, QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
             file("server.csr"), QStringLiteral("-CA"), file("ca.crt"), QStringLiteral("-CAkey"),
             file("ca.key"), QStringLiteral("-CAcreateserial"), QStringLiteral("-out"),
             file("server.crt"), QStringLiteral("-days"), QStringLiteral("3"),
             QStringLiteral("-extfile"), file("server.ext")});

    // The server reads its pair from its data folder, the key readable by it alone.
    const QString data = m_folder.filePath(QStringLiteral("data"));
    // The key gets mode 0600 because PostgreSQL refuses a private key that group or others can
    // read. Under root, both files go to the server user so the server can read them.
    for (const char* name : {"server.crt", "server.key"}) {
        const QString target = data + QLatin1Char('/') + QLatin1String(name);
        if (!QFile::copy(file(name), target))
            fail(QStringLiteral("Cannot copy %1").arg(target));
        const QByteArray path = target.toLocal8Bit();
        ::chmod(path.constData(), 0600);
        if (m_asRoot) {
            const passwd* server = ::getpwnam(ServerUser);
            if (!server || ::chown(path.constData(), server->pw_uid, server->pw_gid) != 0)
                fail(QStringLiteral("Cannot hand %1 to the server user").arg(target));
        }
    }
}

void PostgresCluster::Start() {
    // m_pid > 0 means a server child is running, so a second call does nothing.
    if (m_pid > 0)
        return;
    // The server runs as a child of this process (no pg_ctl daemon), with an immediate
    // shutdown as its parent-death signal: a test process that dies takes it along.
    QStringList command = AsServerUser({});
    // Outside root, AsServerUser gives an empty list, so a bare setpriv -- is used only to set the
    // parent-death signal.
    if (command.isEmpty())
        command << QStringLiteral("setpriv") << QStringLiteral("--");
    // Inserted before the final "--". Under root this gives: setpriv --reuid=postgres
    // --regid=postgres --init-groups --pdeathsig=SIGQUIT -- <bin>/postgres -D <folder>/data.
    command.insert(command.size() - 1, QStringLiteral("--pdeathsig=SIGQUIT"));
    command << BinFolder + QStringLiteral("postgres") << QStringLiteral("-D")
            << m_folder.filePath(QStringLiteral("data"));

    // bytes keeps the encoded strings alive while arguments points into them; argv must end with a
    // null pointer.
    std::vector<QByteArray> bytes;
    for (const QString& part : command)
        bytes.push_back(part.toLocal8Bit());
    std::vector<char*> arguments;
    for (QByteArray& part : bytes)
        arguments.push_back(part.data());
    arguments.push_back(nullptr);

    // stdout and stderr both go to the log, opened for appending so a restart adds to it; stdin
    // reads /dev/null.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray log = LogFile().toLocal8Bit();
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.constData(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    // posix_spawnp looks setpriv up on PATH and returns an error number instead of setting errno,
    // hence strerror(error) below.
    const int error = ::posix_spawnp(&pid, arguments.front(), &actions, nullptr,
                                     arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        fail(QStringLiteral("Cannot start the test server: %1").arg(QString::fromLocal8Bit(strerror(error))));
    // Set before WaitUntilReady, which needs the pid to notice an early exit.
    m_pid = pid;
    WaitUntilReady();
}

void PostgresCluster::WaitUntilReady() {
    const QByteArray host = SocketFolder().toUtf8();
    const QByteArray port = QByteArray::number(m_port);
    const QByteArray user = m_superuser.toUtf8();
    const char* keys[] = {"host", "port", "dbname", "user", nullptr};
    const char* values[] = {host.constData(), port.constData(), "postgres", user.constData(),
                            nullptr};
    // 1200 pings 50 ms apart come to about a minute. PQPING_OK means the server accepts
    // connections.
    for (int attempt = 0; attempt < 1200; ++attempt) {
        if (PQpingParams(keys, values, 0) == PQPING_OK)
            return;
        int status = 0;
        // A nonblocking waitpid reaps a child that has exited; m_pid is cleared first so Stop
        // never signals a pid already reaped.
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = 0;
            fail(QStringLiteral("The test server stopped while starting:\n%1").arg(LogTail()));
        }
        QThread::msleep(50);
    }
    // The child is stopped before throwing, so a server that is slow to start is not left running.
    Stop();
    fail(QStringLiteral("The test server did not start within a minute:\n%1").arg(LogTail()));
}

void PostgresCluster::Stop() {
    // Does nothing when no child is running.
    if (m_pid <= 0)
        return;
    // SIGQUIT is the immediate shutdown (pg_ctl stop -m immediate): the server ends its
    // backends and leaves without a checkpoint.
    ::kill(m_pid, SIGQUIT);
    int status = 0;
    // Retried while a signal interrupts it, so the child is reaped before m_pid is cleared and
    // Start can run again.
    while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
    m_pid = 0;
}

QString PostgresCluster::LogTail() const {
    QFile file(LogFile());
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("(no log)");
    // At most the last 4000 bytes of the log: enough for a startup error without flooding the test
    // output.
    return QString::fromUtf8(file.readAll().right(4000));
}

QString PostgresCluster::NewDatabase(const QString& owner) {
    // The name needs no quoting, being a fixed prefix and a number.
    const QString name = QStringLiteral("palvane_test_%1").arg(++g_nameCounter);
    TConnection connection = connectAsSuperuser(*this, QStringLiteral("postgres"));
    // Copying the template's files is quicker than logging them, with fsync off.
    QString sql =
        QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 STRATEGY FILE_COPY").arg(name);
    // An empty owner leaves the database to the superuser; any other owner is quoted as an
    // identifier.
    if (!owner.isEmpty())
        sql += QStringLiteral(" OWNER ") + quoted(connection.get(), owner, true);
    run(connection.get(), sql);
    return name;
}

void PostgresCluster::DropDatabase(const QString& database) {
    // Connects to the postgres database, since a session cannot drop the database it is connected
    // to. IF EXISTS makes an unknown name do nothing, and FORCE ends the other sessions on it
    // first.
    TConnection connection = connectAsSuperuser(*this, QStringLiteral("postgres"));
    run(connection.get(), QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)")
                              .arg(quoted(connection.get(), database, true)));
}

QString PostgresCluster::NewRole(const QString& password, const QString& attributes) {
    const QString name = QStringLiteral("palvane_role_%1").arg(++g_nameCounter);
    TConnection connection = connectAsSuperuser(*this, QStringLiteral("postgres"));
    // The password goes in as a quoted literal, stored as scram-sha-256 per password_encryption.
    // attributes follows as written: "CREATEDB" gives CREATE ROLE palvane_role_3 LOGIN PASSWORD
    // '...' CREATEDB.
    run(connection.get(), QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD %2 %3")
                              .arg(name, quoted(connection.get(), password, false), attributes));
    return name;
}

void PostgresCluster::Run(const QString& database, const QString& sql) const {
    TConnection connection = connectAsSuperuser(*this, database);
    run(connection.get(), sql);
}

QString PostgresCluster::Value(const QString& database, const QString& sql) const {
    TConnection connection = connectAsSuperuser(*this, database);
    const TResult result = run(connection.get(), sql);
    // No rows or no columns gives an empty string. So does a SQL NULL, which PQgetvalue reports as
    // an empty string.
    if (PQntuples(result.get()) == 0 || PQnfields(result.get()) == 0)
        return {};
    return QString::fromUtf8(PQgetvalue(result.get(), 0, 0));
}

TServerAddress PostgresCluster::Address(const QString& database, const QString& user) const {
    // An empty user means the superuser, who gets in by peer authentication; any other role by its
    // password.
    return TServerAddress{SocketFolder(), m_port, database, user.isEmpty() ? m_superuser : user,
                          TServerAddress::TTls::Require, QString()};
}

TServerAddress PostgresCluster::TlsAddress(const QString& database, const QString& user,
                                           const QString& host) const {
    // Only the TLS kind listens on TCP, so the other kind throws.
    if (m_listen != TListen::SocketAndTls)
        fail(QStringLiteral("This test server does not listen with TLS"));
    // Under verify-full the host must be a name the certificate carries, localhost; any other name
    // fails the host check.
    return TServerAddress{host, m_port, database, user, TServerAddress::TTls::VerifyFull, CaFile()};
}
