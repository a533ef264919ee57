/*
 * A dialog for choosing which new or updated templates to download from a server, and the
 * functions that run it. ShowDownloadTemplates builds the form, and ReadList fetches the list
 * through the downloader under a modal progress window. ListEntries shows the entries the
 * downloader leaves Selected, and each row keeps its entry's index. Toggling a row flips Selected
 * on the downloader's own entry, so after OK DownloadSelected fetches just the rows still marked.
 * Failures to read the list show as red status text, and download failures show afterwards in
 * message boxes.
 */
#include "reports/DownloadTemplatesForm.h"

#include "app/KIVRegistry.h"
#include "app/Paths.h"
#include "platform/PalvaneError.h"
#include "reports/TemplateDownloader.h"
#include "shell/GlobalContext.h"
#include "shell/MessageDialogs.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Stored in column 0. Only Selected entries get rows, so a row's position and its entry's index
// can differ.
constexpr int EntryRole = Qt::UserRole + 1; // the entry's index in the downloader

QString CheckText(bool checked) {
    // The text in column 0 is the row's only mark.
    return checked ? QStringLiteral("True") : QStringLiteral("False");
}

// Runs work while a modal progress window shows the downloader's steps; its Cancel stops
// the downloader. The window blocks the rest of the program meanwhile, so nothing else
// runs while the download waits for the network.
template <class Work>
auto WithProgress(TTemplateDownloader& downloader, QWidget* parent, const QString& title,
                  Work work) {
    QProgressDialog progress(parent);
    progress.setObjectName("DownloadProgress");
    progress.setWindowTitle(title);
    progress.setWindowModality(Qt::ApplicationModal);
    // With autoReset and autoClose off, reaching the maximum does not hide the window while work
    // still runs. It closes when it goes out of scope, whether work returns or throws.
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    progress.setMinimumDuration(0);
    progress.setMinimumWidth(360);
    // A 0..0 range shows a busy bar until the first report sets a real maximum.
    progress.setRange(0, 0);
    QObject::connect(&progress, &QProgressDialog::canceled, &progress,
                     [&downloader] { downloader.Cancel(); });
    // The callback holds a reference to this stack object. The scope guard below clears it on
    // every exit, throws included, so the downloader never calls a window that is gone.
    downloader.OnProgress = [&progress](const QString& status, int position, int maximum) {
        progress.setLabelText(status);
        progress.setMaximum(maximum);
        progress.setValue(position);
    };
    const auto detach = qScopeGuard([&downloader] { downloader.OnProgress = nullptr; });
    progress.show();
    return work();
}

QString NamesText(const QStringList& names) {
    // Seven names give "a, b, c, d, e and 2 more".
    const qsizetype shown = 5;
    QString text = names.mid(0, shown).join(QStringLiteral(", "));
    if (names.size() > shown)
        text += QStringLiteral(" and %1 more").arg(names.size() - shown);
    return text;
}

} // namespace

TDownloadTemplatesForm::TDownloadTemplatesForm(TKIVRegistry& registry,
                                               TTemplateDownloader& downloader, QWidget* parent)
    : QDialog(parent), m_registry(registry), m_downloader(downloader) {
    setObjectName("DownloadTemplatesForm");
    setWindowTitle(tr("Download Document Templates"));
    resize(560, 420);

    auto* serverLabel = new QLabel(tr("&Template server:"), this);
    ServerEdit = new QLineEdit(m_downloader.BaseAddress(), this);
    ServerEdit->setObjectName("ServerEdit");
    // Filtered so that Enter here connects; see eventFilter.
    ServerEdit->installEventFilter(this);
    serverLabel->setBuddy(ServerEdit);
    ConnectButton = new QPushButton(tr("C&onnect"), this);
    ConnectButton->setObjectName("ConnectButton");
    // Not auto-default, so it does not take over the Enter key when it has the focus.
    ConnectButton->setAutoDefault(false);
    ConnectButton->setToolTip(tr("Keep this address and read its list of templates"));
    connect(ConnectButton, &QPushButton::clicked, this, &TDownloadTemplatesForm::ConnectClicked);
    auto* serverRow = new QHBoxLayout;
    serverRow->addWidget(serverLabel);
    serverRow->addWidget(ServerEdit, 1);
    serverRow->addWidget(ConnectButton);

    auto* intro = new QLabel(
        tr("These document templates are new or updated on the server. Click a marked row "
           "again (or press Space) to leave it out."),
        this);
    intro->setWordWrap(true);

    DocTreeList = new QTreeWidget(this);
    DocTreeList->setObjectName("DocTreeList");
    DocTreeList->setRootIsDecorated(false);
    DocTreeList->setColumnCount(3);
    DocTreeList->setHeaderLabels({QString(), tr("Document Templates"), tr("Added ")});
    DocTreeList->header()->setStretchLastSection(false);
    DocTreeList->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    DocTreeList->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    DocTreeList->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    // Filtered so that Space toggles the current row.
    DocTreeList->installEventFilter(this);
    connect(DocTreeList, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { RowClicked(item); });

    StatusLabel = new QLabel(tr("0 Document Templates"), this);
    StatusLabel->setObjectName("StatusLabel");
    StatusLabel->setWordWrap(true);
    StatusLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* buttons = new QDialogButtonBox(this);
    DownloadButton = buttons->addButton(tr("Download"), QDialogButtonBox::AcceptRole);
    DownloadButton->setObjectName("DownloadButton");
    // Enabled by ListEntries only once the list has rows.
    DownloadButton->setEnabled(false);
    QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName("CancelButton");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(serverRow);
    layout->addWidget(intro);
    layout->addWidget(DocTreeList, 1);
    layout->addWidget(StatusLabel);
    layout->addWidget(buttons);
}

bool TDownloadTemplatesForm::ReadList() {
    // The old rows go before the read, and m_lastFocused with them, since it would point at a
    // deleted item.
    DocTreeList->clear();
    m_lastFocused = nullptr;
    DownloadButton->setEnabled(false);
    StatusLabel->setStyleSheet(QString());
    StatusLabel->setText(tr("Searching for Document Templates..."));
    try {
        // ReadList is called once before exec, while the form is hidden. The progress window then
        // hangs on the form's parent, so that it is placed over a visible window.
        WithProgress(m_downloader, isVisible() ? this : parentWidget(),
                     tr("Downloading Document Templates"), [this] { m_downloader.ReadList(); });
    } catch (const EPalvaneError& error) {
        // Emptied so that nothing of a partly read list stays behind in the downloader.
        m_downloader.Entries.clear();
        // The kind of error is told by its class name. A cancel gets a hint, a socket error gets
        // the message with the address, and any other error gets its own message.
        if (error.ClassName() == QLatin1String("EAbort"))
            ShowFailure(tr("Cancelled. Press Connect to read the list again."));
        else if (error.ClassName() == QLatin1String("ESocketError"))
            ShowFailure(QStringLiteral("(%1) Could not connect to Velmark at %2. Make sure you "
                                       "are connected to the Internet and that the server "
                                       "address is right, and then try again.")
                            .arg(error.Message(), m_downloader.BaseAddress()));
        else
            ShowFailure(error.Message());
        return false;
    }
    ListEntries();
    return true;
}

void TDownloadTemplatesForm::ShowFailure(const QString& text) {
    // The red colour marks a failure. ReadList and ListEntries clear it before their next text.
    StatusLabel->setStyleSheet(QStringLiteral("color: #b00000;"));
    StatusLabel->setText(text);
}

void TDownloadTemplatesForm::ConnectClicked() {
    const QString address = ServerEdit->text().trimmed();
    // Checked before anything is stored, so a malformed address never reaches the registry.
    if (!TTemplateDownloader::IsServerAddress(address)) {
        TMessageDialogs::ShowMessage(
            tr("\"%1\" is not a template server address. It starts with https:// (or "
               "http://) and names the server, for example https://templates.example.org/.")
                .arg(address),
            this);
        ServerEdit->setFocus();
        return;
    }
    // The address is kept even if the following read fails.
    m_registry.WriteTemplateServerAddress(address);
    m_downloader.SetBaseAddress(address);
    ReadList();
}

void TDownloadTemplatesForm::ListEntries() {
    DocTreeList->clear();
    m_lastFocused = nullptr;
    StatusLabel->setStyleSheet(QString());
    // Which entries are offered is left to the downloader: the loop below shows only those that
    // are Selected after this call.
    m_downloader.MarkOffered();
    for (size_t i = 0; i < m_downloader.Entries.size(); ++i) {
        const TDocumentTemplate& entry = m_downloader.Entries[i];
        if (!entry.Selected)
            continue;
        // The folder is joined with a backslash, as in the server's list.
        QString name = entry.Folder().isEmpty() ? entry.DisplayName()
                                                : entry.Folder() + '\\' + entry.DisplayName();
        if (m_downloader.IsUpdate(entry))
            name += tr(" (Updated)");
        auto* item = new QTreeWidgetItem(DocTreeList, {CheckText(true), name, entry.DateText() + ' '});
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        item->setData(0, EntryRole, static_cast<int>(i));
    }
    const int rows = DocTreeList->topLevelItemCount();
    StatusLabel->setText(rows == 0 ? tr("No Document Templates Available")
                                   : tr("%1 Document Templates Available").arg(rows));
    DownloadButton->setEnabled(rows > 0);
    if (rows > 0) {
        // The first row becomes current and focused, so Space works at once. m_lastFocused stays
        // null, so a first click on that row still only focuses it.
        DocTreeList->setCurrentItem(DocTreeList->topLevelItem(0));
        DocTreeList->setFocus();
    }
}

void TDownloadTemplatesForm::ToggleRow(QTreeWidgetItem* item) {
    // A null item (Space on an empty list) or a row without an index is ignored.
    if (!item || !item->data(0, EntryRole).isValid())
        return;
    // at() throws on an index outside the entries instead of writing elsewhere.
    TDocumentTemplate& entry = m_downloader.Entries.at(item->data(0, EntryRole).toInt());
    entry.Selected = !entry.Selected;
    item->setText(0, CheckText(entry.Selected));
}

void TDownloadTemplatesForm::RowClicked(QTreeWidgetItem* item) {
    // The first click on a row only focuses it; a further click toggles it.
    if (item && item == m_lastFocused)
        ToggleRow(item);
    m_lastFocused = item;
}

bool TDownloadTemplatesForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == DocTreeList && key == Qt::Key_Space) {
            // Recorded so that a following click on the same row toggles it at once.
            m_lastFocused = DocTreeList->currentItem();
            ToggleRow(m_lastFocused);
            return true;
        }
        // Enter in the address connects; it must not start the download.
        if (watched == ServerEdit && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            ConnectClicked();
            return true;
        }
    }
    // Every other key and event goes on as usual.
    return QDialog::eventFilter(watched, event);
}

int ShowDownloadTemplates(TKIVRegistry& registry, TTemplateDownloader& downloader,
                          QWidget* parent) {
    TDownloadTemplatesForm form(registry, downloader, parent);
    form.ReadList();
    // The form shows here already filled by ReadList, or showing its failure.
    const int result = form.exec();
    if (result != QDialog::Accepted)
        return result;
    // The form is closed by now, so the progress window hangs on the caller's window.
    const TTemplateDownloader::TResult done = WithProgress(
        downloader, parent, QStringLiteral("Downloading files"),
        [&downloader] { return downloader.DownloadSelected(); });
    // A cancelled download ends quietly but still returns Accepted.
    if (done.cancelled)
        return result;
    // Each failed file gets a message box of its own.
    for (const QString& name : done.failed)
        TMessageDialogs::ShowMessage(
            QStringLiteral("Could not download file ('%1'). Make sure that you are "
                           "connected to Internet and try again.")
                .arg(name),
            parent);
    for (const auto& [name, why] : done.unsaved)
        TMessageDialogs::ShowMessage(
            QStringLiteral("Could not save file ('%1'). %2").arg(name, why), parent);
    // Templates beyond the downloader's limit are named, at most five of them, with a count of the
    // rest.
    if (!done.notDownloaded.isEmpty())
        TMessageDialogs::ShowMessage(
            QStringLiteral("The download stopped at its limit of %1. %2 templates were not "
                           "downloaded: %3. Download them again later.")
                .arg(done.limit)
                .arg(done.notDownloaded.size())
                .arg(NamesText(done.notDownloaded)),
            parent);
    return result;
}

int ShowDownloadTemplates(TKIVRegistry& registry, QWidget* parent) {
    // The downloader lives for this call only. It starts from the address stored in the registry
    // and from the data root.
    TTemplateDownloader downloader(registry.ReadTemplateServerAddress(), TPaths::DataRoot());
    return ShowDownloadTemplates(registry, downloader, parent);
}

int ShowDownloadTemplates(QWidget* parent) {
    // Uses the registry of the program's global context.
    return ShowDownloadTemplates(GlobalContext().registry, parent);
}
