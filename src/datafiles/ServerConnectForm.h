#pragma once

#include "platform/PasswordStore.h"
#include "platform/ServerAddress.h"
#include "platform/ServerProbe.h"

#include <QDialog>

#include <atomic>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QThread;
class TKIVRegistry;

// "Connect to a Club Server": where the club's database is (host, port, database, user),
// the password and how the connection is secured. Test Connection says in the dialog what
// the server answered; OK adds the server to the database list of the settings and keeps
// the password in the keyring or the password file, and says which.
class TServerConnectForm : public QDialog {
    Q_OBJECT
public:
    TServerConnectForm(const TKIVRegistry& registry, const TPasswordStore& passwords,
                       QWidget* parent = nullptr);
    ~TServerConnectForm() override;

    // The address the fields name; nothing while one is missing or wrong (Problem says
    // which).
    std::optional<TServerAddress> Address() const;
    // What is wrong with the fields, or the empty text.
    QString Problem() const;
    // After OK: the address text of the entry and where the password went.
    const QString& AddedAddress() const { return m_added; }
    TPasswordStore::TPlace PasswordPlace() const { return m_place; }
    // True while a test of the connection runs.
    bool Testing() const { return m_probe != nullptr; }
    // The last test's verdict (the result label shows its message).
    const TServerProbe::TResult& LastResult() const { return m_result; }

    QLineEdit* HostEdit = nullptr;
    QLineEdit* PortEdit = nullptr;
    QLineEdit* DatabaseEdit = nullptr;
    QLineEdit* UserEdit = nullptr;
    QLineEdit* PasswordEdit = nullptr;
    QComboBox* TlsCombo = nullptr;
    QLineEdit* CaFileEdit = nullptr;
    QPushButton* BrowseButton = nullptr;
    QPushButton* TestButton = nullptr;
    QLabel* ResultLabel = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

    void TestButtonClick();
    void BrowseButtonClick();
    void OKButtonClick();

signals:
    // A test of the connection ended; its verdict is LastResult().
    void TestFinished();

private:
    void TlsChanged();
    void ProbeFinished();
    // Shows the problem in the result label and puts the cursor where it is; false when
    // there is one.
    bool CheckFields();

    const TKIVRegistry& m_registry;
    const TPasswordStore& m_passwords;
    QThread* m_probe = nullptr;
    std::shared_ptr<std::atomic_bool> m_cancel;
    std::shared_ptr<TServerProbe::TResult> m_pending;
    TServerProbe::TResult m_result;
    QString m_added;
    TPasswordStore::TPlace m_place = TPasswordStore::TPlace::None;
};
