#include "PrivateKeyring.h"

#include "support/TestEnvironment.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <csignal>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const char* const SecretService = "org.freedesktop.secrets";

[[noreturn]] void Fail(const QString& what) { throw std::runtime_error(what.toStdString()); }

// Starts the program as a child that dies with the test process; its standard input and
// output are pipes, handed back as in and out (-1: none wanted).
pid_t Spawn(const QStringList& command, const QStringList& environment, int* in, int* out) {
    int input[2] = {-1, -1};
    int output[2] = {-1, -1};
    if ((in && ::pipe(input) != 0) || (out && ::pipe(output) != 0))
        Fail("pipe failed");
    std::vector<QByteArray> arguments;
    for (const QString& part : command)
        arguments.push_back(part.toLocal8Bit());
    std::vector<QByteArray> settings;
    for (const QString& setting : environment)
        settings.push_back(setting.toLocal8Bit());
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child < 0)
        Fail("fork failed");
    if (child == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(1);
        if (in) {
            ::dup2(input[0], 0);
            ::close(input[1]);
        }
        if (out) {
            ::dup2(output[1], 1);
            ::close(output[0]);
        }
        for (QByteArray& setting : settings)
            ::putenv(setting.data());
        std::vector<char*> argv;
        for (QByteArray& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    if (in) {
        ::close(input[0]);
        *in = input[1];
    }
    if (out) {
        ::close(output[1]);
        *out = output[0];
    }
    return child;
}

void End(pid_t& child) {
    if (child <= 0)
        return;
    ::kill(child, SIGTERM);
    ::waitpid(child, nullptr, 0);
    child = 0;
}

} // namespace

PrivateKeyring& PrivateKeyring::Shared() {
    static PrivateKeyring keyring;
    return keyring;
}

PrivateKeyring::PrivateKeyring() : m_folder(TestEnvironment::NewFolder("keyring")) {
    QDir().mkpath(m_folder + "/home");
    QDir().mkpath(m_folder + "/run");
    QFile::setPermissions(m_folder + "/run", QFile::ReadOwner | QFile::WriteOwner |
                                                 QFile::ExeOwner);
    QFile config(m_folder + "/bus.conf");
    if (!config.open(QIODevice::WriteOnly))
        Fail("cannot write the bus configuration");
    // No service folders: nothing is started on demand, so a stopped keyring stays away.
    config.write(QStringLiteral(
                     "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
                     "1.0//EN\" \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                     "<busconfig><type>session</type><listen>unix:dir=%1/run</listen>"
                     "<auth>EXTERNAL</auth><policy context=\"default\"><allow "
                     "send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                     "<allow own=\"*\"/></policy></busconfig>\n")
                     .arg(m_folder)
                     .toUtf8());
    config.close();

    int out = -1;
    m_bus = Spawn({"dbus-daemon", "--config-file=" + config.fileName(), "--nofork",
                   "--print-address=1"},
                  {}, nullptr, &out);
    QByteArray line;
    char c = 0;
    while (::read(out, &c, 1) == 1 && c != '\n')
        line += c;
    ::close(out);
    m_address = QString::fromLocal8Bit(line).trimmed();
    if (m_address.isEmpty())
        Fail("dbus-daemon gave no address");
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toLocal8Bit());
    StartKeyring();
}

PrivateKeyring::~PrivateKeyring() {
    End(m_keyring);
    End(m_bus);
}

void PrivateKeyring::StartKeyring() {
    if (m_keyring > 0)
        return;
    int in = -1;
    const QString home = m_folder + "/home";
    m_keyring = Spawn({"gnome-keyring-daemon", "--foreground", "--unlock",
                       "--components=secrets"},
                      {"HOME=" + home, "XDG_DATA_HOME=" + home + "/.local/share",
                       "XDG_RUNTIME_DIR=" + m_folder + "/run",
                       "DBUS_SESSION_BUS_ADDRESS=" + m_address},
                      &in, nullptr);
    // The login keyring's password, made and unlocked with it.
    const QByteArray password = "palvane test keyring";
    if (::write(in, password.constData(), size_t(password.size())) != password.size())
        Fail("cannot hand the keyring its password");
    ::close(in);
    WaitForSecretService(true);
}

void PrivateKeyring::StopKeyring() {
    End(m_keyring);
    WaitForSecretService(false);
}

void PrivateKeyring::WaitForSecretService(bool present) const {
    QDBusConnection bus = QDBusConnection::connectToBus(m_address, "private keyring check");
    const QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        if (bus.isConnected() && bus.interface()->isServiceRegistered(SecretService) == present)
            break;
        QThread::msleep(50);
    }
    QDBusConnection::disconnectFromBus("private keyring check");
    if (deadline.hasExpired())
        Fail(present ? "the keyring did not come up" : "the keyring did not go away");
}
