#pragma once

#include <QString>

#include <sys/types.h>

// A desktop keyring of the test process's own: a session bus (dbus-daemon) with nothing
// to start on demand, and gnome-keyring-daemon's Secret Service on it, its login keyring
// made and unlocked with a test password in a temporary home. The process's session bus
// becomes this one, so no test reaches the user's own keyring. Both end with the process.
class PrivateKeyring {
public:
    // Started the first time a test asks for it.
    static PrivateKeyring& Shared();

    // The Secret Service comes and goes; the bus stays (a process's bus connection must
    // not break under it).
    void StartKeyring();
    void StopKeyring();
    bool KeyringRunning() const { return m_keyring > 0; }

    QString BusAddress() const { return m_address; }

    ~PrivateKeyring();

private:
    PrivateKeyring();
    void WaitForSecretService(bool present) const;

    QString m_folder;
    QString m_address;
    pid_t m_bus = 0;
    pid_t m_keyring = 0;
};
