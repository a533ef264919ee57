#pragma once

#include "platform/ServerAddress.h"

#include <QString>

// Keeps the password of a server login (user at host and port) out of the settings: in
// the desktop keyring when one answers, else in libpq's password file (PGPASSFILE, or
// ~/.pgpass), which only its owner can read and which libpq itself reads when it
// connects. A keyring that does not answer within the time-out counts as none, so
// nothing hangs. Failures are EPalvaneErrors whose message the user reads; no message
// holds the password.
class TPasswordStore {
public:
    enum class TPlace { None, Keyring, PasswordFile };

    explicit TPasswordStore(int keyringTimeoutMs = 5000);

    // Keeps the password and says where. A password file line of the same login is
    // replaced; when the keyring takes the password, such a line is removed.
    TPlace Save(const TServerAddress& address, const QString& password) const;
    // The kept password (keyring first, then the password file); empty when none is kept.
    QString Read(const TServerAddress& address, TPlace* where = nullptr) const;
    // Removes the login's password from the keyring and the password file.
    void Forget(const TServerAddress& address) const;

    // What the user reads: "the desktop keyring", "the password file ~/.pgpass".
    static QString PlaceText(TPlace place);
    // The password file libpq reads: PGPASSFILE, else ~/.pgpass.
    static QString PasswordFile();
    // A field of a password file line, with ':' and '\' escaped as libpq reads them.
    static QString EscapedField(const QString& field);

    // The keyring's name for the login's entry.
    static QString KeyringKey(const TServerAddress& address);
    static const QString KeyringService;

private:
    bool KeyringWrite(const QString& key, const QString& password) const;
    bool KeyringRead(const QString& key, QString& password) const;
    void KeyringDelete(const QString& key) const;

    int m_timeoutMs;
};
