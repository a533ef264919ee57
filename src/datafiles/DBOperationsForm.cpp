/*
 * The database operations dialog, together with the open, backup and restore commands. The dialog
 * shows the catalogue's local files followed by the registered servers in one tree. Each row
 * carries an index into m_entries or m_servers and a server flag. FillList rebuilds both vectors
 * and the rows together, so the selection lookups stay in step with them. Actions back the side
 * buttons, the shortcuts and the context menu; DBTreeListChangeNode and UpdateUploadAction keep
 * their enabled state. Backup and restore copy pages for local files, or rows through
 * TServerTransfer for servers, each with progress and Cancel.
 */
#include "datafiles/DBOperationsForm.h"

#include "app/Glo.h"
#include "app/Progress.h"
#include "platform/PalvaneError.h"
#include "shell/CommonActionsDataModule.h"
#include "shell/Context.h"
#include "shell/GlobalContext.h"
#include "app/MainEventHandler.h"
#include "shell/MessageDialogs.h"
#include "shell/WorkProgress.h"
#include "store/DataStore.h"
#include "store/DatabaseCatalogue.h"
#include "store/ServerTransfer.h"
#include "datafiles/RenameDBForm.h"
#include "datafiles/ServerConnectForm.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <climits>
#include <functional>

namespace {

// The row's index into m_entries, or into m_servers when ServerRole is set.
constexpr int EntryRole = Qt::UserRole;
// Set on the rows of servers, whose EntryRole counts in the server list.
constexpr int ServerRole = Qt::UserRole + 1;

// A push button that stands for an action: its caption, state and command.
QPushButton* ActionButton(QAction* action, QWidget* parent) {
    // The button starts with the action's state and follows it through QAction::changed
    // afterwards.
    auto* button = new QPushButton(action->text(), parent);
    button->setEnabled(action->isEnabled());
    // A click triggers the action, so the button, the shortcut and the menu entry all run the same
    // slot.
    QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
    QObject::connect(action, &QAction::changed, button,
                     [button, action] { button->setEnabled(action->isEnabled()); });
    return button;
}

QAction* NewFormAction(const QString& caption, const QKeySequence& shortcut, QWidget* form) {
    auto* action = new QAction(caption, form);
    action->setShortcut(shortcut);
    // The shortcut fires only while the focus is inside the form or one of its children.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    form->addAction(action);
    return action;
}

// What a copy between a file and a server tells the progress window after every batch;
// false once the user pressed Cancel.
TServerTransfer::TStep ProgressStep(TProgress& progress) {
    // Captures the TProgress by reference, so it must outlive every use of the returned step.
    return [&progress](const QString&, qint64 done, qint64 total) {
        // Counts beyond INT_MAX are clipped for the bar; the status text still shows the full
        // numbers.
        progress.SetMaximum(int(qMin<qint64>(total, INT_MAX)));
        progress.SetPosition(int(qMin<qint64>(done, INT_MAX)));
        progress.SetStatus(QStringLiteral("%1 of %2 rows copied").arg(done).arg(total));
        // False tells the copy to stop after this batch.
        return !progress.CancelRequested();
    };
}

// Runs a copy between a file and a server in the progress window, with Cancel. True when
// it went through; else the user was told why (or that it was cancelled).
bool RunTransfer(TProgress& progress, const QString& title, const QString& subTitle,
                 const QString& cancelled, const QString& failure,
                 const std::function<void(const TServerTransfer::TStep&)>& work,
                 QWidget* parent) {
    progress.SetTitle(title);
    progress.SetSubTitle(subTitle);
    progress.SetStatus(QStringLiteral("Connecting"));
    // A maximum of 0 makes SetPosition do nothing until the first step sets a total, while
    // "Connecting" is shown.
    progress.SetMaximum(0);
    // Showing Cancel clears any earlier press, so a press left from an earlier transfer does not
    // stop this one.
    progress.SetCancellable(true);
    try {
        work(ProgressStep(progress));
    } catch (const EPalvaneError& error) {
        // Hidden before any message, which also removes the Cancel button.
        progress.HideProgress();
        // A cancel is recognised by the error's class name. Any other error shows failure with the
        // message in %1, or the bare message when failure is empty.
        if (error.ClassName() == TDatabaseCopy::CancelledClass)
            TMessageDialogs::ShowMessage(cancelled, parent);
        else
            TMessageDialogs::Show({QMessageBox::Critical, QStringLiteral("Palvane"),
                                   failure.isEmpty() ? error.Message()
                                                     : failure.arg(error.Message()),
                                   QMessageBox::Ok},
                                  parent);
        return false;
    }
    progress.HideProgress();
    return true;
}

// A file copy's steps in the progress window: the bar runs over the source's pages.
TDatabaseFileCopy::TStep PageSteps(TWorkProgress& progress) {
    return [&progress](qint64 done, qint64 total) {
        // The total is set again at every step, so the bar follows the source's page count as the
        // copy reports it.
        progress.SetMaximum(total);
        // The copy receives Step's answer for this page count.
        return progress.Step(done);
    };
}

// The password kept for a server login (keyring or password file); empty: none is kept,
// and libpq's password file applies.
QString KeptPassword(const TServerAddress& address) {
    // Any EPalvaneError from the store yields an empty password, so a failed read does not stop
    // the login.
    try {
        return TPasswordStore().Read(address);
    } catch (const EPalvaneError&) {
        return QString();
    }
}

} // namespace

// Creates the actions first, because the buttons and the popup menu are built from them. It ends
// with FillList, so the rows and the enabled states are set before the form is shown.
TDBOperationsForm::TDBOperationsForm(TDatabaseCatalogue& catalogue,
                                     const TKIVRegistry& registry, QWidget* parent)
    : QDialog(parent), m_catalogue(catalogue), m_serverList(registry) {
    setWindowTitle(QStringLiteral("Database Operations"));

    NewAction = NewFormAction(QStringLiteral("&New..."), QKeySequence(Qt::CTRL | Qt::Key_N), this);
    NewAction->setObjectName(QStringLiteral("NewAction"));
    ConnectServerAction = NewFormAction(QStringLiteral("Connect to a Club &Server..."),
                                        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N), this);
    ConnectServerAction->setObjectName(QStringLiteral("ConnectServerAction"));
    UploadAction = NewFormAction(QStringLiteral("&Upload to Server..."),
                                 QKeySequence(Qt::CTRL | Qt::Key_U), this);
    UploadAction->setObjectName(QStringLiteral("UploadAction"));
    // Starts disabled; UpdateUploadAction enables it once a source file, a progress object and at
    // least one server exist.
    UploadAction->setEnabled(false);
    RenameAction = NewFormAction(QStringLiteral("Rename..."), QKeySequence(Qt::Key_F2), this);
    RenameAction->setObjectName(QStringLiteral("RenameAction"));
    DeleteAction = NewFormAction(QStringLiteral("Delete"), QKeySequence(Qt::Key_Delete), this);
    DeleteAction->setObjectName(QStringLiteral("DeleteAction"));
    connect(NewAction, &QAction::triggered, this, &TDBOperationsForm::NewActionExecute);
    connect(ConnectServerAction, &QAction::triggered, this,
            &TDBOperationsForm::ConnectServerActionExecute);
    connect(UploadAction, &QAction::triggered, this, &TDBOperationsForm::UploadActionExecute);
    connect(RenameAction, &QAction::triggered, this, &TDBOperationsForm::RenameActionExecute);
    connect(DeleteAction, &QAction::triggered, this, &TDBOperationsForm::DeleteActionExecute);

    DescriptionTextLabel = new QLabel(QString::fromLatin1(Description), this);
    DescriptionTextLabel->setWordWrap(true);

    DBTreeList = new QTreeWidget(this);
    DBTreeList->setObjectName(QStringLiteral("DBTreeList"));
    DBTreeList->setColumnCount(1);
    DBTreeList->setHeaderHidden(true);
    DBTreeList->setRootIsDecorated(false);
    DBTreeList->setItemsExpandable(false);
    // Rows cannot be edited in place; renaming goes through RenameAction and its name dialog.
    DBTreeList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBTreeList->setSelectionMode(QAbstractItemView::SingleSelection);
    DBTreeList->setMinimumSize(260, 200);
    DBTreeList->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu = new QMenu(this);
    PopupMenu->addAction(NewAction);
    PopupMenu->addAction(ConnectServerAction);
    PopupMenu->addAction(UploadAction);
    PopupMenu->addAction(RenameAction);
    PopupMenu->addAction(DeleteAction);
    // The click point is in viewport coordinates and is mapped to the screen for the popup.
    connect(DBTreeList, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        PopupMenu->popup(DBTreeList->viewport()->mapToGlobal(at));
    });
    connect(DBTreeList, &QTreeWidget::itemSelectionChanged, this,
            &TDBOperationsForm::DBTreeListChangeNode);
    connect(DBTreeList, &QTreeWidget::itemDoubleClicked, this,
            &TDBOperationsForm::DBTreeListDblClick);

    NewButton = ActionButton(NewAction, this);
    ConnectServerButton = ActionButton(ConnectServerAction, this);
    UploadButton = ActionButton(UploadAction, this);
    RenameButton = ActionButton(RenameAction, this);
    DeleteButton = ActionButton(DeleteAction, this);
    auto* side = new QVBoxLayout;
    side->addWidget(NewButton);
    side->addWidget(ConnectServerButton);
    side->addWidget(UploadButton);
    side->addWidget(RenameButton);
    side->addWidget(DeleteButton);
    side->addStretch();

    auto* middle = new QHBoxLayout;
    middle->addWidget(DBTreeList, 1);
    middle->addLayout(side);

    OpenButton = new QPushButton(QStringLiteral("Open"), this);
    // The default button, so Enter accepts; the caller reads the selection after exec returns.
    OpenButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    connect(OpenButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(OpenButton);
    bottom->addWidget(CancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DescriptionTextLabel);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);

    // The focus runs from the list through the side buttons to Open and Cancel.
    setTabOrder(DBTreeList, NewButton);
    setTabOrder(NewButton, ConnectServerButton);
    setTabOrder(ConnectServerButton, UploadButton);
    setTabOrder(UploadButton, RenameButton);
    setTabOrder(RenameButton, DeleteButton);
    setTabOrder(DeleteButton, OpenButton);
    setTabOrder(OpenButton, CancelButton);

    FillList();
    DBTreeList->setFocus();
    resize(520, 320);
    // Fixes the form at the size it was just given, so the user cannot resize it.
    setFixedSize(size());
}

TDBOperationsForm::~TDBOperationsForm() = default;

// Centres the form on its screen on the first show only; later shows keep wherever it was moved.
void TDBOperationsForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_centred)
        return;
    m_centred = true;
    if (const QScreen* where = screen()) {
        QRect frame = frameGeometry();
        // The frame geometry includes the title bar, so the whole window is centred in the
        // screen's available area.
        frame.moveCenter(where->availableGeometry().center());
        move(frame.topLeft());
    }
}

// Replaces m_entries and m_servers, so any pointer from SelectedEntry or SelectedServer is invalid
// afterwards. selectPath is matched against a file's full path or a server's address text. When it
// is empty or matches nothing, no row is made current.
void TDBOperationsForm::FillList(const QString& selectPath) {
    m_entries = m_catalogue.List();
    DBTreeList->clear();
    QTreeWidgetItem* selected = nullptr;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const TKIVDatabase& entry = *m_entries[i];
        QString text = entry.DisplayName();
        if (entry.Active())
            text += QStringLiteral(" (Active)");
        auto* item = new QTreeWidgetItem(DBTreeList, {text});
        // Stores the vector index rather than a pointer; SelectedEntry checks it against the
        // vector's size.
        item->setData(0, EntryRole, qulonglong(i));
        if (!selectPath.isEmpty() && entry.FullPath() == selectPath)
            selected = item;
    }
    // The servers come after the local files.
    m_servers = m_serverList.List();
    for (std::size_t i = 0; i < m_servers.size(); ++i) {
        const TServerEntries::TEntry& server = m_servers[i];
        QString text = server.DisplayName() + QStringLiteral(" (server)");
        // A server row is marked active by comparing its address text with the catalogue's active
        // database.
        if (m_catalogue.IsActive(server.address))
            text += QStringLiteral(" (Active)");
        auto* item = new QTreeWidgetItem(DBTreeList, {text});
        item->setData(0, EntryRole, qulonglong(i));
        item->setData(0, ServerRole, true);
        item->setToolTip(0, server.address);
        if (!selectPath.isEmpty() && server.address == selectPath)
            selected = item;
    }
    if (selected)
        DBTreeList->setCurrentItem(selected);
    // Runs in any case, so Open, Delete and Rename match the rebuilt rows even when no row is
    // selected.
    DBTreeListChangeNode();
    // The server count may have changed, and Upload needs at least one server.
    UpdateUploadAction();
}

void TDBOperationsForm::SetUploadSource(const QString& localDatabase, TProgress* progress) {
    // Only a local file can be an upload source; an open server database leaves the source empty.
    m_uploadSource = TServerAddress::IsServerText(localDatabase) ? QString() : localDatabase;
    m_progress = progress;
    UpdateUploadAction();
}

void TDBOperationsForm::UpdateUploadAction() {
    UploadAction->setEnabled(!m_uploadSource.isEmpty() && m_progress && !m_servers.empty());
}

// Returns the selected server row, or else asks the user to pick one from all the servers' names;
// gives nullopt when the user cancels.
std::optional<TServerEntries::TEntry> TDBOperationsForm::UploadTarget() {
    if (const TServerEntries::TEntry* server = SelectedServer())
        return *server;
    QStringList names;
    for (const TServerEntries::TEntry& server : m_servers)
        names << server.DisplayName();
    bool chosen = false;
    const QString name = QInputDialog::getItem(
        this, QStringLiteral("Upload to Server"),
        QStringLiteral("Upload the open database to the server database:"), names, 0, false,
        &chosen);
    // The chosen name is mapped back by indexOf, so when two servers share a display name the
    // first one is taken.
    const qsizetype index = names.indexOf(name);
    if (!chosen || index < 0)
        return std::nullopt;
    return m_servers[std::size_t(index)];
}

void TDBOperationsForm::UploadActionExecute() {
    // Returns at once while the action is disabled, which also ensures that m_progress is non-null
    // below.
    if (!UploadAction->isEnabled())
        return;
    const std::optional<TServerEntries::TEntry> target = UploadTarget();
    // A target whose address text does not parse ends here too, without any message.
    const std::optional<TServerAddress> address =
        target ? TServerAddress::FromText(target->address) : std::nullopt;
    if (!address)
        return;
    // Copied so the lambda reads a fixed source while the copy runs.
    const QString source = m_uploadSource;
    // Nothing here is used while the copy runs and the progress window lets events through.
    setEnabled(false);
    const bool uploaded = RunTransfer(
        *m_progress, QStringLiteral("Uploading Database"),
        QStringLiteral("Uploading - ") + target->DisplayName(),
        QStringLiteral("The upload was cancelled. Nothing was uploaded."), QString(),
        [&](const TServerTransfer::TStep& step) {
            TServerTransfer::Upload(source, *address, KeptPassword(*address), step);
        },
        this);
    // Re-enabled whether or not the copy went through.
    setEnabled(true);
    if (!uploaded)
        return;
    const QMessageBox::StandardButton answer = TMessageDialogs::Show(
        {QMessageBox::Question, QStringLiteral("Palvane"),
         QStringLiteral("The club was uploaded to %1.\nDo you want to make it the active "
                        "database now?")
             .arg(target->DisplayName()),
         QMessageBox::Yes | QMessageBox::No},
        this);
    // Relists with the target server selected, so the accept below makes the caller open that
    // server.
    FillList(target->address);
    if (answer == QMessageBox::Yes)
        accept(); // the caller opens the selected server, as Open does
}

// Returns nullptr when nothing is selected, when the row is a server, or when its index is out of
// range. The pointer is valid only until the next FillList.
const TKIVDatabase* TDBOperationsForm::SelectedEntry() const {
    const QList<QTreeWidgetItem*> items = DBTreeList->selectedItems();
    if (items.isEmpty() || items.first()->data(0, ServerRole).toBool())
        return nullptr;
    const std::size_t index = items.first()->data(0, EntryRole).toULongLong();
    return index < m_entries.size() ? m_entries[index].get() : nullptr;
}

// The mirror of SelectedEntry for server rows, with a pointer into m_servers.
const TServerEntries::TEntry* TDBOperationsForm::SelectedServer() const {
    const QList<QTreeWidgetItem*> items = DBTreeList->selectedItems();
    if (items.isEmpty() || !items.first()->data(0, ServerRole).toBool())
        return nullptr;
    const std::size_t index = items.first()->data(0, EntryRole).toULongLong();
    return index < m_servers.size() ? &m_servers[index] : nullptr;
}

// Matches Name() rather than the full path and skips server rows; the first match becomes current,
// and false means nothing matched.
bool TDBOperationsForm::SelectFile(const QString& fileName) {
    for (int row = 0; row < DBTreeList->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = DBTreeList->topLevelItem(row);
        const std::size_t index = item->data(0, EntryRole).toULongLong();
        if (!item->data(0, ServerRole).toBool() && index < m_entries.size() &&
            m_entries[index]->Name() == fileName) {
            DBTreeList->setCurrentItem(item);
            return true;
        }
    }
    return false;
}

// Open and Delete are allowed for a file that is not in use or a server that is not active; Rename
// is allowed for any selected row, even the active one.
void TDBOperationsForm::DBTreeListChangeNode() {
    const TKIVDatabase* entry = SelectedEntry();
    const TServerEntries::TEntry* server = SelectedServer();
    // The active database that failed to open can be tried again, or deleted.
    const bool openable = (entry && !m_catalogue.IsInUse(*entry)) ||
                          (server && !m_catalogue.IsActive(server->address));
    OpenButton->setEnabled(openable);
    DeleteAction->setEnabled(openable);
    RenameAction->setEnabled(entry != nullptr || server != nullptr);
}

void TDBOperationsForm::DBTreeListDblClick() {
    // As the Open button: the open database is not opened a second time.
    if ((!m_entries.empty() || !m_servers.empty()) && OpenButton->isEnabled())
        accept();
}

void TDBOperationsForm::NewActionExecute() {
    QString name;
    // The catalogue is passed to the name dialog, which fills in name when the user accepts.
    if (ShowNameDialog(m_catalogue, QStringLiteral("New"), name, this) != QDialog::Accepted)
        return;
    try {
        // Create returns the new database's path, which FillList selects.
        FillList(m_catalogue.Create(name));
    } catch (const EPalvaneError& error) {
        TMessageDialogs::ShowException(error, this);
        // After a failed create the list is read again with nothing selected, so it shows the
        // catalogue as it now is.
        FillList();
    }
}

void TDBOperationsForm::ConnectServerActionExecute() {
    // The form gets the registry and m_passwords; on accept the newly added address is selected.
    TServerConnectForm form(m_serverList.Registry(), m_passwords, this);
    if (form.exec() == QDialog::Accepted)
        FillList(form.AddedAddress());
}

void TDBOperationsForm::RenameServer(const TServerEntries::TEntry& entry) {
    const QString address = entry.address;
    QString name = entry.DisplayName();
    if (ShowNameDialog(m_catalogue, QStringLiteral("Rename"), name, this) != QDialog::Accepted)
        return;
    // Only the entry's name changes and the address stays the same, so the list reselects it by
    // address.
    m_serverList.Rename(address, name);
    FillList(address);
}

void TDBOperationsForm::DeleteServer(const TServerEntries::TEntry& entry) {
    // A copy, since entry refers into m_servers, which FillList replaces.
    const TServerEntries::TEntry selected = entry;
    const QMessageBox::StandardButton answer = TMessageDialogs::Show(
        {QMessageBox::Question, QStringLiteral("Confirm"),
         QStringLiteral("Do you really want to remove the server database '%1' from the list? "
                        "The database on the server is not deleted.")
             .arg(selected.DisplayName()),
         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel},
        this);
    if (answer != QMessageBox::Yes)
        return;
    m_serverList.Remove(selected.address);
    // The login's password goes too, unless another entry still logs in with it.
    const std::optional<TServerAddress> removed = TServerAddress::FromText(selected.address);
    // Logins are compared by keyring key; an entry whose address does not parse never matches.
    const auto sameLogin = [&removed](const TServerEntries::TEntry& other) {
        const std::optional<TServerAddress> address = TServerAddress::FromText(other.address);
        return address && TPasswordStore::KeyringKey(*address) ==
                              TPasswordStore::KeyringKey(*removed);
    };
    const std::vector<TServerEntries::TEntry> left = m_serverList.List();
    try {
        // An address that does not parse forgets nothing. A failure to forget is shown, and the
        // list is refreshed anyway.
        if (removed && std::none_of(left.begin(), left.end(), sameLogin))
            m_passwords.Forget(*removed);
    } catch (const EPalvaneError& error) {
        TMessageDialogs::ShowException(error, this);
    }
    FillList();
}

void TDBOperationsForm::RenameActionExecute() {
    if (const TServerEntries::TEntry* server = SelectedServer()) {
        RenameServer(*server);
        return;
    }
    const TKIVDatabase* entry = SelectedEntry();
    // Only an existing file can be renamed; a listed path that is not a file ends here silently.
    if (!entry || !QFileInfo(entry->FullPath()).isFile())
        return;
    // Copied because FillList replaces the entry it points to.
    const TKIVDatabase selected = *entry;
    // Read before the rename, while the old path still names the active database.
    const bool wasActive = m_catalogue.IsActive(selected.FullPath());
    QString name = selected.DisplayName();
    if (ShowNameDialog(m_catalogue, QStringLiteral("Rename"), name, this) != QDialog::Accepted)
        return;
    QString renamed;
    try {
        renamed = m_catalogue.Rename(selected, name);
    } catch (const EPalvaneError& error) {
        TMessageDialogs::ShowException(error, this);
    }
    // ActiveDatabaseChanged reports this to the caller; it is set only when Rename returned a new
    // path.
    if (wasActive && !renamed.isEmpty())
        m_activeChanged = true;
    // After a failed rename the old path is selected again.
    FillList(renamed.isEmpty() ? selected.FullPath() : renamed);
}

void TDBOperationsForm::DeleteActionExecute() {
    if (const TServerEntries::TEntry* server = SelectedServer()) {
        // Guarded by the enabled state, so the active server entry cannot be removed.
        if (DeleteAction->isEnabled())
            DeleteServer(*server);
        return;
    }
    const TKIVDatabase* entry = SelectedEntry();
    // A missing file, or one that is in use, ends here without a question.
    if (!entry || !QFileInfo(entry->FullPath()).isFile() || !DeleteAction->isEnabled())
        return;
    const TKIVDatabase selected = *entry;
    const QMessageBox::StandardButton answer = TMessageDialogs::Show(
        {QMessageBox::Question, QStringLiteral("Confirm"),
         QStringLiteral("Do you really want to delete the database '%1'?")
             .arg(selected.DisplayName()),
         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel},
        this);
    if (answer != QMessageBox::Yes)
        return;
    try {
        m_catalogue.Delete(selected);
    } catch (const EPalvaneError& error) {
        TMessageDialogs::ShowException(error, this);
    }
    // Refreshed whether or not the delete succeeded.
    FillList();
}

// Runs the dialog with the open store's file as the upload source. Returns true when an entry was
// opened, or when the active database was renamed; in that case the views get evUpdateAll even if
// nothing was opened.
bool ShowDatabaseOperations(const TContext& context, QWidget* parent) {
    TDBOperationsForm form(context.catalogue, context.registry, parent);
    form.SetUploadSource(context.store.IsOpen() ? context.store.DatabaseFile() : QString(),
                         &context.progress);
    const int result = form.exec();
    const TKIVDatabase* entry = form.SelectedEntry();
    const TServerEntries::TEntry* server = form.SelectedServer();
    // Cancelled, or accepted with no row selected.
    if (result != QDialog::Accepted || (!entry && !server)) {
        if (form.ActiveDatabaseChanged())
            context.mainEvents.Broadcast(evUpdateAll);
        return form.ActiveDatabaseChanged();
    }
    TProgress& progress = context.progress;
    progress.SetTitle(QStringLiteral("Opening Database"));
    progress.SetSubTitle(QStringLiteral("Opening - ") +
                         (entry ? entry->DisplayName() : server->DisplayName()));
    // Seven steps: position 1 before the open and 7 once the views are updated. 1 of 7 gives 100 /
    // 7 = 14 remainder 2, shown as "14%".
    progress.SetMaximum(7);
    progress.SetPosition(1);
    try {
        // A server is opened by its address text, as the settings keep it.
        context.catalogue.Open(entry ? entry->FullPath() : server->address);
    } catch (const EPalvaneError& error) {
        progress.HideProgress();
        TMessageDialogs::ShowException(error, parent);
        if (form.ActiveDatabaseChanged())
            context.mainEvents.Broadcast(evUpdateAll);
        return form.ActiveDatabaseChanged();
    }
    progress.SetStatus(QStringLiteral("Updating views"));
    // The views learn of the new database before the bar reaches its end.
    context.mainEvents.Broadcast(evDatabaseOpened);
    progress.SetPosition(7);
    progress.SetStatus(QStringLiteral("All Views Updated."));
    progress.HideProgress();
    return true;
}

// Needs an open store and the common actions. Returns false when the dialog is cancelled, when a
// replace is declined, or when the backup fails or is cancelled.
bool BackupDatabase(const TContext& context, QWidget* parent) {
    const TCommonActionsDataModule* actions = CommonActions();
    if (!context.store.IsOpen() || !actions)
        return false;
    const QString chosen = actions->DBSaveDialog(context.catalogue.Folder(), parent);
    if (chosen.isEmpty())
        return false;
    // Onto the open file itself: nothing to do (and replacing it would lose it).
    if (context.catalogue.IsActive(chosen))
        return false;
    // Recorded so the copy knows it may overwrite the file the user agreed to replace.
    const bool replace = QFileInfo::exists(chosen);
    if (replace && TMessageDialogs::Show({QMessageBox::Warning, QStringLiteral("Confirm Save As"),
                                          QStringLiteral("%1 already exists.\nDo you want to "
                                                         "replace it?")
                                              .arg(QFileInfo(chosen).fileName()),
                                          QMessageBox::Yes | QMessageBox::No},
                                         parent) != QMessageBox::Yes)
        return false;
    // The route depends on whether the open database's text parses as a server address.
    const std::optional<TServerAddress> server =
        TServerAddress::FromText(context.store.DatabaseFile());
    if (server) {
        // A server database: its rows, read in one snapshot, into a new local file.
        if (!RunTransfer(context.progress, QStringLiteral("Backing up Database"),
                         QStringLiteral("Backing up - ") + server->DisplayName(),
                         QStringLiteral("The backup was cancelled. No backup was written."),
                         QStringLiteral("Could not backup database. \n (%1)"),
                         [&](const TServerTransfer::TStep& step) {
                             TServerTransfer::Backup(*server, KeptPassword(*server), chosen,
                                                     replace, step);
                         },
                         parent))
            return false;
        TMessageDialogs::ShowMessage(QStringLiteral("Database backup completed successfully."),
                                     parent);
        return true;
    }
    try {
        // Pages copied of the file's pages; a Cancel leaves an existing backup as it was.
        TWorkProgress progress("BackupProgress", QStringLiteral("Backing up Database"),
                               QStringLiteral("Backing up - ") +
                                   QFileInfo(context.store.DatabaseFile()).fileName(),
                               0, parent);
        context.catalogue.Backup(context.store.DatabaseFile(), chosen, replace,
                                 PageSteps(progress));
    } catch (const EPalvaneError& error) {
        // A cancel arrives as an error whose class name is EAbort.
        if (error.ClassName() == QLatin1String("EAbort")) {
            TMessageDialogs::ShowMessage(
                QStringLiteral("The backup was cancelled. No backup was written."), parent);
            return false;
        }
        TMessageDialogs::Show({QMessageBox::Critical, QStringLiteral("Palvane"),
                               QStringLiteral("Could not backup database. \n (%1)")
                                   .arg(error.Message()),
                               QMessageBox::Ok},
                              parent);
        return false;
    }
    TMessageDialogs::ShowMessage(QStringLiteral("Database backup completed successfully."),
                                 parent);
    return true;
}

namespace {

// Replaces the rows of the open server database with the backup's, once the user agreed;
// refused while other officials are connected. The store lets go of the database for it
// (its own connection would count as another official) and opens it again afterwards.
bool RestoreIntoServer(const TContext& context, const QString& chosen, QWidget* parent) {
    // The open database's address text, kept so the same database can be reopened afterwards.
    const QString address = context.store.DatabaseFile();
    const std::optional<TServerAddress> server = TServerAddress::FromText(address);
    if (!server)
        return false;
    if (TMessageDialogs::Show({QMessageBox::Question, QStringLiteral("Confirm"),
                               QStringLiteral("Do you really want to replace everything in the "
                                              "server database '%1' with the backup '%2'?")
                                   .arg(server->DisplayName(), QFileInfo(chosen).fileName()),
                               QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel},
                              parent) != QMessageBox::Yes)
        return false;
    // Closed before the transfer and reopened below, whatever the transfer's result.
    context.store.CloseDatabase();
    const bool restored = RunTransfer(
        context.progress, QStringLiteral("Restoring Database"),
        QStringLiteral("Restoring - ") + server->DisplayName(),
        QStringLiteral("The restore was cancelled. Nothing was restored."), QString(),
        [&](const TServerTransfer::TStep& step) {
            TServerTransfer::Restore(chosen, *server, KeptPassword(*server), step);
        },
        parent);
    try {
        // A failure to reopen is shown, and the views are still told to read again.
        context.catalogue.Open(address);
    } catch (const EPalvaneError& error) {
        TMessageDialogs::ShowException(error, parent);
    }
    // The views read the database again, restored or not: it was closed meanwhile.
    context.mainEvents.Broadcast(evUpdateAll);
    if (restored)
        TMessageDialogs::ShowMessage(QStringLiteral("Database restored successfully."), parent);
    return restored;
}

} // namespace

// Refuses the active file. When a server database is open, the backup's rows go into that server.
// Otherwise the catalogue restores the file as a new copy, which is then opened.
bool RestoreDatabase(const TContext& context, QWidget* parent) {
    const TCommonActionsDataModule* actions = CommonActions();
    if (!actions)
        return false;
    const QString chosen = actions->DBOpenDialog(context.catalogue.Folder(), parent);
    if (chosen.isEmpty())
        return false;
    if (context.catalogue.IsActive(chosen)) {
        TMessageDialogs::ShowMessage(
            QStringLiteral("Trying to restore currently active database. Restore aborted. Select "
                           "another database and then try again."),
            parent);
        return false;
    }
    // The route depends on the open database, not on the chosen backup file.
    if (TServerAddress::IsServerText(context.store.DatabaseFile()))
        return RestoreIntoServer(context, chosen, parent);
    QString target;
    try {
        TWorkProgress progress("RestoreProgress", QStringLiteral("Restoring Database"),
                               QStringLiteral("Restoring - ") + QFileInfo(chosen).fileName(), 0,
                               parent);
        // The path of the restored copy, which is opened next.
        target = context.catalogue.Restore(chosen, PageSteps(progress));
    } catch (const EPalvaneError& error) {
        if (error.ClassName() == QLatin1String("EAbort")) {
            TMessageDialogs::ShowMessage(
                QStringLiteral("The restore was cancelled. Nothing was restored."), parent);
            return false;
        }
        // The file is not taken in; its message says why and that nothing was restored.
        TMessageDialogs::Show({QMessageBox::Critical, QStringLiteral("Palvane"), error.Message(),
                               QMessageBox::Ok},
                              parent);
        return false;
    }
    try {
        context.catalogue.Open(target);
    } catch (const EPalvaneError& error) {
        // A copy that cannot be opened is not left behind.
        QFile::remove(target);
        TMessageDialogs::ShowException(error, parent);
        return false;
    }
    // The views show the restored database before the user is told it is there.
    context.mainEvents.Broadcast(evUpdateAll);
    TMessageDialogs::ShowMessage(QStringLiteral("Database restored successfully."), parent);
    return true;
}

// Returns false without a data store, and the context overload is not called then.
bool ShowDatabaseOperations(QWidget* parent) {
    return Glo().DataStore() && ShowDatabaseOperations(GlobalContext(), parent);
}

bool BackupDatabase(QWidget* parent) {
    return Glo().DataStore() && BackupDatabase(GlobalContext(), parent);
}

bool RestoreDatabase(QWidget* parent) {
    return Glo().DataStore() && RestoreDatabase(GlobalContext(), parent);
}
