#include "platform/PasswordStore.h"

#include "platform/PalvaneError.h"
#include "platform/SafeFileWriter.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QStringList>
#include <QTimer>

#include <qt6keychain/keychain.h>

namespace {

// A password file line split into its fields, escapes removed; the line as it is kept
// when it is not the login's.
QStringList Fields(const QString& line) {
    QStringList fields;
    QString field;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == QLatin1Char('\\') && i + 1 < line.size()) {
            field += line.at(++i);
        } else if (c == QLatin1Char(':') && fields.size() < 4) {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    fields << field;
    return fields;
}

// True for a line holding a password of the login: same host, port and user, for any
// database (a password belongs to the user on the whole server).
bool IsLoginsLine(const QString& line, const TServerAddress& address) {
    if (line.trimmed().startsWith(QLatin1Char('#')))
        return false;
    const QStringList fields = Fields(line);
    return fields.size() == 5 && fields[0] == address.host &&
           fields[1] == QString::number(address.port) && fields[3] == address.user;
}

QStringList FileLines(const QString& path) {
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        throw EPalvaneError(QStringLiteral("The password file %1 cannot be read. %2")
                                .arg(path, file.errorString()),
                            QStringLiteral("EFOpenError"));
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    return lines;
}

// Writes the lines whole, readable by the owner only: libpq ignores a password file
// that others can read.
void WriteFileLines(const QString& path, const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + '\n';
    TSafeFileWriter writer(path);
    writer.OwnerOnly();
    writer.Write(bytes);
    writer.Commit();
}

// Drops the login's lines; true when there were any.
bool RemoveLoginsLines(QStringList& lines, const TServerAddress& address) {
    const qsizetype before = lines.size();
    lines.removeIf([&address](const QString& line) { return IsLoginsLine(line, address); });
    return lines.size() != before;
}

// Runs a keyring job to its end or the time-out; true when it finished without error.
// A job that outlives the time-out finishes on its own later and deletes itself.
bool RunJob(QKeychain::Job* job, int timeoutMs, QKeychain::Error* error = nullptr,
            QString* text = nullptr) {
    job->setAutoDelete(true);
    job->setInsecureFallback(false); // never a settings file in plain text
    QEventLoop loop;
    bool finished = false;
    QKeychain::Error result = QKeychain::OtherError;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job* done) {
        finished = true;
        result = done->error();
        if (text && result == QKeychain::NoError)
            if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(done))
                *text = read->textData();
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    job->start();
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (error)
        *error = finished ? result : QKeychain::OtherError;
    return finished && result == QKeychain::NoError;
}

} // namespace

const QString TPasswordStore::KeyringService = QStringLiteral("Palvane");

TPasswordStore::TPasswordStore(int keyringTimeoutMs) : m_timeoutMs(keyringTimeoutMs) {}

QString TPasswordStore::KeyringKey(const TServerAddress& address) {
    return QStringLiteral("%1@%2:%3").arg(address.user, address.host).arg(address.port);
}

QString TPasswordStore::PasswordFile() {
    const QString named = qEnvironmentVariable("PGPASSFILE");
    return named.isEmpty() ? QDir::homePath() + QStringLiteral("/.pgpass") : named;
}

QString TPasswordStore::PlaceText(TPlace place) {
    switch (place) {
    case TPlace::Keyring:
        return QStringLiteral("the desktop keyring");
    case TPlace::PasswordFile: {
        QString path = PasswordFile();
        const QString home = QDir::homePath() + QLatin1Char('/');
        if (path.startsWith(home))
            path = QStringLiteral("~/") + path.mid(home.size());
        return QStringLiteral("the password file ") + path;
    }
    case TPlace::None:
        break;
    }
    return QStringLiteral("nowhere");
}

QString TPasswordStore::EscapedField(const QString& field) {
    QString escaped;
    for (const QChar c : field) {
        if (c == QLatin1Char('\\') || c == QLatin1Char(':'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return escaped;
}

bool TPasswordStore::KeyringWrite(const QString& key, const QString& password) const {
    auto* job = new QKeychain::WritePasswordJob(KeyringService);
    job->setKey(key);
    job->setTextData(password);
    return RunJob(job, m_timeoutMs);
}

bool TPasswordStore::KeyringRead(const QString& key, QString& password) const {
    auto* job = new QKeychain::ReadPasswordJob(KeyringService);
    job->setKey(key);
    return RunJob(job, m_timeoutMs, nullptr, &password);
}

void TPasswordStore::KeyringDelete(const QString& key) const {
    auto* job = new QKeychain::DeletePasswordJob(KeyringService);
    job->setKey(key);
    RunJob(job, m_timeoutMs);
}

TPasswordStore::TPlace TPasswordStore::Save(const TServerAddress& address,
                                            const QString& password) const {
    const QString file = PasswordFile();
    if (KeyringWrite(KeyringKey(address), password)) {
        // One place only: an older line in the file would be read by libpq instead.
        QStringList lines = FileLines(file);
        if (RemoveLoginsLines(lines, address))
            WriteFileLines(file, lines);
        return TPlace::Keyring;
    }
    // libpq reads a line up to its end: a line break cannot be kept there.
    if (password.contains(QLatin1Char('\n')) || password.contains(QLatin1Char('\r')))
        throw EPalvaneError(QStringLiteral("No desktop keyring answered, and a password with a "
                                           "line break cannot be kept in the password file %1.")
                                .arg(file),
                            QStringLiteral("EFCreateError"));
    QStringList lines = FileLines(file);
    RemoveLoginsLines(lines, address);
    // libpq takes the first line that fits, so the login's own line comes first.
    lines.prepend(QStringList{EscapedField(address.host), QString::number(address.port),
                              QStringLiteral("*"), EscapedField(address.user),
                              EscapedField(password)}
                      .join(QLatin1Char(':')));
    WriteFileLines(file, lines);
    return TPlace::PasswordFile;
}

QString TPasswordStore::Read(const TServerAddress& address, TPlace* where) const {
    QString password;
    if (KeyringRead(KeyringKey(address), password)) {
        if (where)
            *where = TPlace::Keyring;
        return password;
    }
    for (const QString& line : FileLines(PasswordFile())) {
        if (!IsLoginsLine(line, address))
            continue;
        const QStringList fields = Fields(line);
        if (fields[2] != QLatin1String("*") && fields[2] != address.database)
            continue;
        if (where)
            *where = TPlace::PasswordFile;
        return fields[4];
    }
    if (where)
        *where = TPlace::None;
    return {};
}

void TPasswordStore::Forget(const TServerAddress& address) const {
    KeyringDelete(KeyringKey(address));
    const QString file = PasswordFile();
    QStringList lines = FileLines(file);
    if (RemoveLoginsLines(lines, address))
        WriteFileLines(file, lines);
}
