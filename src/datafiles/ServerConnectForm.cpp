/*
 * Collects a club server's address, password and encryption choice, checks them and either tests
 * the connection or stores the server. Problem checks the fields in a fixed order and returns the
 * first fault; Address, CheckFields and both buttons build on it, so a test or a save does not
 * start from a field it rejects. Test Connection runs a TServerProbe on its own QThread with
 * copies of the address and password, sharing only a cancel flag and a result slot, and
 * ProbeFinished takes the result back on the dialog's thread. OK saves the password before adding
 * the entry to the settings, then accepts.
 */
#include "datafiles/ServerConnectForm.h"

#include "platform/PalvaneError.h"
#include "shell/FileDialogs.h"
#include "shell/MessageDialogs.h"
#include "store/DatabaseCheck.h"
#include "store/ServerEntries.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

namespace {

// The caption carries an & mnemonic; pressing its shortcut gives the focus to the buddy.
QLabel* BuddyLabel(const QString& caption, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(caption, parent);
    label->setBuddy(buddy);
    return label;
}

// Gives the edit an object name so it can be looked up with findChild.
QLineEdit* NamedEdit(const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

} // namespace

TServerConnectForm::TServerConnectForm(const TKIVRegistry& registry,
                                       const TPasswordStore& passwords, QWidget* parent)
    : QDialog(parent), m_registry(registry), m_passwords(passwords) {
    setWindowTitle(QStringLiteral("Connect to a Club Server"));

    HostEdit = NamedEdit("HostEdit", this);
    HostEdit->setPlaceholderText(QStringLiteral("db.example.org"));
    PortEdit = NamedEdit("PortEdit", this);
    // Prefilled with the port that Problem's message calls usual; five digits cover the highest
    // valid port, 65535.
    PortEdit->setText(QStringLiteral("5432"));
    PortEdit->setMaxLength(5);
    DatabaseEdit = NamedEdit("DatabaseEdit", this);
    UserEdit = NamedEdit("UserEdit", this);
    PasswordEdit = NamedEdit("PasswordEdit", this);
    PasswordEdit->setEchoMode(QLineEdit::Password);
    TlsCombo = new QComboBox(this);
    TlsCombo->setObjectName(QStringLiteral("TlsCombo"));
    TlsCombo->addItem(QStringLiteral("Require encryption"));
    TlsCombo->addItem(QStringLiteral("Require encryption and check the server's certificate"));
    CaFileEdit = NamedEdit("CaFileEdit", this);
    BrowseButton = new QPushButton(QStringLiteral("&Browse..."), this);
    // Browse, Test and Cancel are not auto-default, so Enter in a field presses OK, the default
    // button.
    BrowseButton->setAutoDefault(false);
    TestButton = new QPushButton(QStringLiteral("Test &Connection"), this);
    TestButton->setAutoDefault(false);
    ResultLabel = new QLabel(this);
    ResultLabel->setObjectName(QStringLiteral("ResultLabel"));
    ResultLabel->setWordWrap(true);
    ResultLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    ResultLabel->setMinimumHeight(ResultLabel->fontMetrics().lineSpacing() * 4);
    ResultLabel->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setAutoDefault(false);

    auto* caRow = new QHBoxLayout;
    caRow->addWidget(CaFileEdit, 1);
    caRow->addWidget(BrowseButton);

    auto* fields = new QFormLayout;
    fields->addRow(BuddyLabel(QStringLiteral("&Host:"), HostEdit, this), HostEdit);
    fields->addRow(BuddyLabel(QStringLiteral("&Port:"), PortEdit, this), PortEdit);
    fields->addRow(BuddyLabel(QStringLiteral("&Database:"), DatabaseEdit, this), DatabaseEdit);
    fields->addRow(BuddyLabel(QStringLiteral("&User:"), UserEdit, this), UserEdit);
    fields->addRow(BuddyLabel(QStringLiteral("Pass&word:"), PasswordEdit, this), PasswordEdit);
    fields->addRow(BuddyLabel(QStringLiteral("&TLS:"), TlsCombo, this), TlsCombo);
    fields->addRow(BuddyLabel(QStringLiteral("C&A file:"), CaFileEdit, this), caRow);

    auto* testRow = new QHBoxLayout;
    testRow->addWidget(TestButton);
    testRow->addStretch();

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(OKButton);
    bottom->addWidget(CancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(testRow);
    layout->addWidget(ResultLabel, 1);
    layout->addLayout(bottom);

    connect(TlsCombo, &QComboBox::currentIndexChanged, this, &TServerConnectForm::TlsChanged);
    connect(BrowseButton, &QPushButton::clicked, this, &TServerConnectForm::BrowseButtonClick);
    connect(TestButton, &QPushButton::clicked, this, &TServerConnectForm::TestButtonClick);
    connect(OKButton, &QPushButton::clicked, this, &TServerConnectForm::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    // Called once by hand so the CA row matches the first combo entry, which does not check the
    // certificate and so disables it.
    TlsChanged();
    HostEdit->setFocus();
    resize(480, sizeHint().height());
}

TServerConnectForm::~TServerConnectForm() {
    // A test still running is told to stop; its result goes nowhere.
    if (m_probe) {
        // The flag is shared with the running probe, which was given it by pointer; the wait then
        // blocks until the thread ends.
        m_cancel->store(true);
        m_probe->wait();
        delete m_probe;
    }
}

void TServerConnectForm::TlsChanged() {
    // Index 1 is the entry that checks the certificate; only it needs a CA file.
    const bool verify = TlsCombo->currentIndex() == 1;
    CaFileEdit->setEnabled(verify);
    BrowseButton->setEnabled(verify);
}

QString TServerConnectForm::Problem() const {
    // Checks run in field order and stop at the first fault, so only one message is shown at a
    // time.
    if (HostEdit->text().trimmed().isEmpty())
        return QStringLiteral("Enter the server's host name or address.");
    if (HostEdit->text().trimmed().contains(QRegularExpression(QStringLiteral("[\\s/@?#]"))))
        return QStringLiteral("A host name cannot contain spaces or the characters / @ ? #.");
    bool number = false;
    // Example: " 5432 " is trimmed and passes; "0" and "70000" fail the range, and "54a" fails
    // because toInt sets number to false.
    const int port = PortEdit->text().trimmed().toInt(&number);
    if (!number || port < 1 || port > 65535)
        return QStringLiteral("The port must be a number from 1 to 65535 (usually 5432).");
    if (DatabaseEdit->text().trimmed().isEmpty())
        return QStringLiteral("Enter the name of the club's database on the server.");
    if (UserEdit->text().trimmed().isEmpty())
        return QStringLiteral("Enter your user name on the server.");
    if (TlsCombo->currentIndex() == 1) {
        const QString ca = CaFileEdit->text().trimmed();
        if (ca.isEmpty())
            return QStringLiteral("Checking the server's certificate needs the certificate "
                                  "authority's file (CA file). Choose it with Browse.");
        if (!QFileInfo(ca).isFile())
            return QStringLiteral("The CA file \"%1\" does not exist.").arg(ca);
    }
    return QString();
}

std::optional<TServerAddress> TServerConnectForm::Address() const {
    if (!Problem().isEmpty())
        return std::nullopt;
    TServerAddress address;
    address.host = HostEdit->text().trimmed();
    address.port = PortEdit->text().trimmed().toInt();
    address.database = DatabaseEdit->text().trimmed();
    address.user = UserEdit->text().trimmed();
    if (TlsCombo->currentIndex() == 1) {
        address.tls = TServerAddress::TTls::VerifyFull;
        // Only the certificate-checking choice sets tls and caFile, the file stored as an absolute
        // path.
        address.caFile = QFileInfo(CaFileEdit->text().trimmed()).absoluteFilePath();
    }
    return address;
}

bool TServerConnectForm::CheckFields() {
    const QString problem = Problem();
    if (problem.isEmpty())
        return true;
    ResultLabel->setText(problem);
    // The cursor goes where the fault is; nothing typed is lost.
    QWidget* at = CaFileEdit;
    // The field to focus is found from words in the problem text, tested in this order; a message
    // naming none of them, such as the two about the CA file, leaves the focus on the CA file
    // edit. Example: "Enter your user name on the server." matches only "user name" and focuses
    // UserEdit.
    if (problem.contains(QStringLiteral("host")))
        at = HostEdit;
    else if (problem.contains(QStringLiteral("port")))
        at = PortEdit;
    else if (problem.contains(QStringLiteral("database")))
        at = DatabaseEdit;
    else if (problem.contains(QStringLiteral("user name")))
        at = UserEdit;
    at->setFocus();
    return false;
}

void TServerConnectForm::BrowseButtonClick() {
    TFileDialogs::TRequest request;
    request.caption = QStringLiteral("Choose the Certificate Authority's File");
    request.folder = QFileInfo(CaFileEdit->text()).absolutePath();
    request.filter = QStringLiteral("Certificates (*.crt *.pem *.cer);;All files (*)");
    const QString chosen = TFileDialogs::GetOpenFileName(request, this);
    // A cancelled file dialog gives empty text, and the old CA path is kept.
    if (!chosen.isEmpty())
        CaFileEdit->setText(chosen);
}

void TServerConnectForm::TestButtonClick() {
    // Only one test runs at a time; a click during a test does nothing.
    if (m_probe || !CheckFields())
        return;
    const TServerAddress address = *Address();
    const QString password = PasswordEdit->text();
    const TServerProbe probe(TDatabaseCheck::ProgramTableNames());
    m_cancel = std::make_shared<std::atomic_bool>(false);
    m_pending = std::make_shared<TServerProbe::TResult>();
    // The thread gets copies of the probe, address and password and touches no widget; it shares
    // only the cancel flag and the result slot, both held by shared pointers.
    m_probe = QThread::create([probe, address, password, cancel = m_cancel,
                               pending = m_pending] {
        *pending = probe.Run(address, password, cancel.get());
    });
    // The QThread object belongs to the dialog's thread, so finished reaches ProbeFinished queued
    // on that thread, where widgets may be changed.
    connect(m_probe, &QThread::finished, this, &TServerConnectForm::ProbeFinished);
    ResultLabel->setText(QStringLiteral("Connecting to %1...").arg(address.DisplayName()));
    TestButton->setEnabled(false);
    setCursor(Qt::BusyCursor);
    m_probe->start();
}

void TServerConnectForm::ProbeFinished() {
    // Waits until the thread has fully ended before deleting it; the pending result is read only
    // after the thread has stopped writing it.
    m_probe->wait();
    delete m_probe;
    m_probe = nullptr;
    m_result = *m_pending;
    unsetCursor();
    TestButton->setEnabled(true);
    ResultLabel->setText(m_result.message);
    emit TestFinished();
}

void TServerConnectForm::OKButtonClick() {
    if (!CheckFields())
        return;
    const TServerAddress address = *Address();
    const QString password = PasswordEdit->text();
    try {
        // The password first: when it cannot be kept, nothing is added.
        m_place = password.isEmpty() ? TPasswordStore::TPlace::None
                                     : m_passwords.Save(address, password);
    } catch (const EPalvaneError& error) {
        // The dialog stays open with all fields as typed, so the user can try again or cancel.
        TMessageDialogs::ShowException(error, this);
        return;
    }
    // Add gives the address text that AddedAddress later reports.
    m_added = TServerEntries(m_registry).Add(address);
    // An empty password is not stored and no message is shown about it.
    if (m_place != TPasswordStore::TPlace::None)
        TMessageDialogs::ShowMessage(QStringLiteral("The password of %1 on %2 is kept in %3.")
                                         .arg(address.user, address.host,
                                              TPasswordStore::PlaceText(m_place)),
                                     this);
    accept();
}
