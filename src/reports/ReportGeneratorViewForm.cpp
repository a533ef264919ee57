/*
 * The Reports view: a tree of document templates, grouped by folder, next to a browser that shows
 * the generated HTML document, with an information panel naming the chosen document.
 * GenerateDocument runs TReportGenerator::Generate on a worker thread that shares a run control
 * and an outcome with the view. GenerationDone runs when that thread finishes, and it reports the
 * error or shows the result. When the view shows, when the database changes and before several
 * commands, KeepDocumentOf removes a document written for another database, and the browser is
 * blanked if it was showing that file. UpdateReportActions enables the actions from whether
 * templates exist, a database is open and the dialog hooks are set.
 */
#include "reports/ReportGeneratorViewForm.h"

#include "app/KIVRegistry.h"
#include "app/Paths.h"
#include "exchange/KIVXMLImport.h"
#include "platform/PalvaneError.h"
#include "platform/XmlRunControl.h"
#include "reports/BrowserView.h"
#include "reports/DocumentExport.h"
#include "reports/PrintPreviewForm.h"
#include "shell/CommonActionsDataModule.h"
#include "shell/DataModule1.h"
#include "shell/Dialogs.h"
#include "shell/FileDialogs.h"
#include "app/MainEventHandler.h"
#include "shell/MessageDialogs.h"
#include "store/DataStore.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QProgressDialog>
#include <QShortcut>
#include <QThread>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace {

// Holds the raw document pointer on document nodes only. Group nodes have no value here, so they
// read back as 0, which DocumentOf turns into null.
constexpr int DocumentRole = Qt::UserRole + 1;

QAction* NewAction(QWidget* owner, const QString& name, const QString& caption,
                   const QString& hint = {}) {
    // The action is parented to the owner and is deleted with the view.
    auto* action = new QAction(caption, owner);
    action->setObjectName(name);
    if (!hint.isEmpty())
        action->setToolTip(hint);
    owner->addAction(action); // shortcuts work while the view is shown
    return action;
}

// Empties the browser when it shows the file (a document that is gone).
void BlankIfShowing(TBrowserView* browser, const QString& fileName) {
    // Only the generated file's local URL is replaced; any other page stays.
    if (browser->Url() == QUrl::fromLocalFile(fileName))
        browser->Navigate(QUrl(QStringLiteral("about:blank")));
}

} // namespace

TReportGeneratorViewForm::TReportGeneratorViewForm(const TContext& context, QWidget* parent)
    : TBaseViewForm({ViewName, "Reports", "ICON_VIEW_REPORT_16X16.BMP"}, context, parent),
      m_context(context), m_generator(TPaths::DataRoot()),
      m_timeLimitMs(TReportGenerator::TimeLimitMs), m_outputLimit(TReportGenerator::OutputLimit) {
    setObjectName("TReportGeneratorViewForm");
    // Actions come first: BuildLayout connects the panel's close button to
    // RV_InformationVisibleAction, and BuildMenus and SetInformationVisible use actions and
    // widgets created before them.
    CreateActions();
    BuildLayout();
    BuildMenus();
    SetInformationVisible(m_context.registry.GetReportsInformationVisible());
    UpdateReportActions();
    RegisterView();
}

TReportGeneratorViewForm::~TReportGeneratorViewForm() {
    if (m_thread) { // the run stops at its next instruction
        // The cancel only flags the control. Waiting then keeps the running QThread from being
        // destroyed under its worker.
        m_control->Cancel();
        m_thread->wait();
    }
}

void TReportGeneratorViewForm::CreateActions() {
    RV_ChangeDataAction = NewAction(this, "RV_ChangeDataAction", tr("Change The Active Data..."),
                                    tr("Change The Active Data"));
    RV_ChangeDataAction->setIcon(TDataModule1::Icon("player16"));
    RV_CreateHTMLAction =
        NewAction(this, "RV_CreateHTMLAction", tr("Generate Document"), tr("Create Document"));
    RV_CreateHTMLAction->setIcon(TDataModule1::Icon("reports16"));
    RV_InformationVisibleAction =
        NewAction(this, "RV_InformationVisibleAction", tr("Information"));
    RV_InformationVisibleAction->setCheckable(true);
    // This is only a start value; the constructor then sets it from the registry through
    // SetInformationVisible.
    RV_InformationVisibleAction->setChecked(true);
    RV_UpdateAction = NewAction(this, "RV_UpdateAction", tr("Update"));
    RV_UpdateAction->setIcon(TDataModule1::Icon("update16"));
    RV_TextfileExportAction =
        NewAction(this, "RV_TextfileExportAction", tr("Export To Textfile..."));
    RV_PrintReportAction = NewAction(this, "RV_PrintReportAction", tr("Print"), tr("Print Report"));
    RV_PrintReportAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    RV_PrintReportAction->setIcon(QApplication::style()->standardIcon(QStyle::SP_FileIcon));
    RV_SaveAsPdfAction = NewAction(this, "RV_SaveAsPdfAction", tr("Save as PDF..."),
                                   tr("Save the document as a PDF file"));
    RV_DownloadTemplatesAction =
        NewAction(this, "RV_DownloadTemplatesAction", tr("Download Document Templates..."));
    RV_DownloadTemplatesAction->setIcon(TDataModule1::Icon("download16"));
    RV_OutlookbarAction = NewAction(this, "RV_OutlookbarAction", tr("Outlookbar"));
    RV_OutlookbarAction->setCheckable(true);
    RV_OutlookbarAction->setChecked(true);

    connect(RV_ChangeDataAction, &QAction::triggered, this,
            &TReportGeneratorViewForm::ChangeDataExecute);
    connect(RV_CreateHTMLAction, &QAction::triggered, this,
            &TReportGeneratorViewForm::GenerateDocument);
    connect(RV_InformationVisibleAction, &QAction::triggered, this, [this] {
        // The new state comes from the panel's real visibility, not from the action's check mark.
        // isVisibleTo(this) gives the right answer even while the view itself is hidden.
        const bool visible = !ReportGeneratorViewContainerPanel->isVisibleTo(this);
        SetInformationVisible(visible);
        m_context.registry.SetReportsInformationVisible(visible);
    });
    connect(RV_UpdateAction, &QAction::triggered, this, [this] {
        // Update rescans the templates folder, so templates added or removed on disk show up.
        BuildDocumentTree();
        UpdateReportActions();
    });
    connect(RV_TextfileExportAction, &QAction::triggered, this,
            &TReportGeneratorViewForm::TextfileExportExecute);
    connect(RV_PrintReportAction, &QAction::triggered, this,
            &TReportGeneratorViewForm::PrintReportExecute);
    connect(RV_SaveAsPdfAction, &QAction::triggered, this,
            &TReportGeneratorViewForm::SaveAsPdfExecute);
    connect(RV_DownloadTemplatesAction, &QAction::triggered, this,
            &TReportGeneratorViewForm::DownloadTemplatesExecute);
    // The mark follows the answering show/hide event, so all views' menus agree.
    connect(RV_OutlookbarAction, &QAction::triggered, this, [this](bool checked) {
        // Qt has already flipped the mark when it triggers. It is put back here, and Notify sets
        // it when the broadcast evShowShortcuts or evHideShortcuts arrives.
        RV_OutlookbarAction->setChecked(!checked);
        m_context.mainEvents.Broadcast(checked ? evShowShortcuts : evHideShortcuts);
    });
}

void TReportGeneratorViewForm::BuildLayout() {
    m_splitter = NewViewSplitter("ReportGeneratorViewSplitter");

    DocumentTreeList = new QTreeWidget(m_splitter);
    DocumentTreeList->setObjectName("DocumentTreeList");
    DocumentTreeList->setColumnCount(1);
    DocumentTreeList->setHeaderLabels({tr("Available documents")});
    DocumentTreeList->setMinimumWidth(160);
    // With this policy, the actions added in BuildMenus are the tree's context menu.
    DocumentTreeList->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Activated: a double-click, or Enter on the focused node.
    connect(DocumentTreeList, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        // Only document nodes generate; activating a group node does nothing here.
        if (DocumentOf(item))
            GenerateDocument();
    });
    auto* menuKey = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), DocumentTreeList);
    // The shortcut works only while the tree has focus.
    menuKey->setContext(Qt::WidgetShortcut);
    connect(menuKey, &QShortcut::activated, this, [this] {
        // Opened as the context-menu key opens it: at the focused node.
        const QRect node = DocumentTreeList->visualItemRect(DocumentTreeList->currentItem());
        // With no current item, the rect is invalid and the menu opens at the tree's top-left
        // corner.
        const QPoint at = node.isValid() ? node.center() : QPoint(0, 0);
        QContextMenuEvent event(QContextMenuEvent::Keyboard, at,
                                DocumentTreeList->viewport()->mapToGlobal(at));
        // A keyboard-reason context menu event goes through the tree's ActionsContextMenu policy,
        // so the same menu opens as with the mouse.
        QCoreApplication::sendEvent(DocumentTreeList, &event);
    });
    connect(DocumentTreeList, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { FocusedNodeChanged(item); });

    auto* right = new QWidget(m_splitter);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(4);
    Browser = new TBrowserView(right);
    Browser->setObjectName("ReportBrowser");
    Browser->setContextMenuPolicy(Qt::ActionsContextMenu);
    rightLayout->addWidget(Browser, 1);

    ReportGeneratorViewContainerPanel = new QFrame(right);
    ReportGeneratorViewContainerPanel->setObjectName("ReportGeneratorViewContainerPanel");
    static_cast<QFrame*>(ReportGeneratorViewContainerPanel)->setFrameShape(QFrame::StyledPanel);
    auto* pane = new QVBoxLayout(ReportGeneratorViewContainerPanel);
    pane->setContentsMargins(6, 2, 6, 6);
    auto* caption = new QHBoxLayout;
    auto* captionLabel = new QLabel(tr("Information"), ReportGeneratorViewContainerPanel);
    captionLabel->setStyleSheet("font-weight: bold;");
    ContainerPanelButton = new QToolButton(ReportGeneratorViewContainerPanel);
    ContainerPanelButton->setObjectName("ReportGeneratorViewContainerPanelBtn");
    ContainerPanelButton->setAutoRaise(true);
    ContainerPanelButton->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    ContainerPanelButton->setToolTip(tr("Hide the information"));
    // The close button triggers the same action as the menu, so the check mark and the registry
    // setting follow it.
    connect(ContainerPanelButton, &QToolButton::clicked, RV_InformationVisibleAction,
            &QAction::trigger);
    caption->addWidget(captionLabel);
    caption->addStretch(1);
    caption->addWidget(ContainerPanelButton);
    pane->addLayout(caption);
    auto* title = new QLabel(tr("Documentinformation"), ReportGeneratorViewContainerPanel);
    title->setStyleSheet("font-weight: bold;");
    pane->addWidget(title);
    auto* line = new QHBoxLayout;
    line->addWidget(new QLabel(tr("Document:"), ReportGeneratorViewContainerPanel));
    DocumentLabel = new QLabel(tr("no document selected"), ReportGeneratorViewContainerPanel);
    DocumentLabel->setObjectName("DocumentLabel");
    line->addWidget(DocumentLabel, 1);
    pane->addLayout(line);
    rightLayout->addWidget(ReportGeneratorViewContainerPanel);

    m_splitter->addWidget(DocumentTreeList);
    m_splitter->addWidget(right);
    // Extra width goes to the browser side; the tree starts at 220 pixels.
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({220, 620});
}

void TReportGeneratorViewForm::BuildMenus() {
    auto separator = [this] {
        // Each call makes a new separator, parented to the view, because one action added twice to
        // a widget appears only once.
        auto* s = new QAction(this);
        s->setSeparator(true);
        return s;
    };
    DocumentTreeList->addActions({RV_ChangeDataAction, separator(), RV_CreateHTMLAction,
                                  RV_DownloadTemplatesAction, separator(), RV_PrintReportAction,
                                  RV_SaveAsPdfAction, RV_TextfileExportAction, separator(),
                                  RV_InformationVisibleAction});
    Browser->addActions({RV_ChangeDataAction, RV_DownloadTemplatesAction, separator(),
                         RV_PrintReportAction, RV_SaveAsPdfAction, RV_TextfileExportAction,
                         separator(), RV_InformationVisibleAction});
    // The engine's own menu would win over the actions.
    Browser->View()->setContextMenuPolicy(Qt::NoContextMenu);

    BV_ToolBar->addAction(RV_ChangeDataAction);
    BV_ToolBar->addAction(RV_CreateHTMLAction);
    BV_ToolBar->addAction(RV_PrintReportAction);
    AddHelpToolButton();

    AddFileMenu(tr("Export"))->addAction(RV_TextfileExportAction);
    AddFileAction(RV_PrintReportAction);
    AddFileAction(RV_SaveAsPdfAction);
    BV_View_PopupMenu->addAction(RV_InformationVisibleAction);
    BV_View_PopupMenu->addAction(RV_UpdateAction);
    BV_View_PopupMenu->addSeparator();
    BV_View_PopupMenu->addAction(RV_OutlookbarAction);
    // Without the common actions, the view offers its own download command in the Tools menu
    // instead of listening to the common one.
    if (!Actions()) {
        BV_Tools_PopupMenu->addAction(RV_DownloadTemplatesAction);
        return;
    }
    // The common command runs its dialog first; new templates then show up here.
    connect(Actions()->CA_DownloadDocumentTemplatesAction, &QAction::triggered, this,
            [this] {
                // A hidden view is not rebuilt here, because ViewShowing rebuilds the tree anyway.
                if (isVisible()) {
                    BuildDocumentTree();
                    UpdateReportActions();
                }
            },
            Qt::QueuedConnection);
}

void TReportGeneratorViewForm::Notify(TEventCode code, TObject* object, const QString& text) {
    // The base class handles the event first; the cases below only add this view's handling.
    TBaseViewForm::Notify(code, object, text);
    switch (code) {
    case evHideShortcuts:
        RV_OutlookbarAction->setChecked(false);
        break;
    case evShowShortcuts:
        RV_OutlookbarAction->setChecked(true);
        break;
    case evUpdateAll:
    case evDatabaseOpened:
        // Both events refresh the action states and drop a document of another database. The
        // browser is blanked only if it is showing that file.
        UpdateReportActions();
        if (!m_generator.KeepDocumentOf(OpenDatabaseFile()))
            BlankIfShowing(Browser, m_generator.HtmlFile());
        break;
    default:
        break;
    }
}

QString TReportGeneratorViewForm::OpenDatabaseFile() const {
    // An empty name when no database is open. Generate then returns false, because HasPlayersOf
    // rejects an empty name.
    return m_context.store.IsOpen() ? m_context.store.DatabaseFile() : QString();
}

void TReportGeneratorViewForm::ViewShowing() {
    // The tree is built before the actions are updated, because UpdateReportActions reads the
    // document list the scan fills.
    BuildDocumentTree();
    UpdateReportActions();
    ShowLastDocument();
}

void TReportGeneratorViewForm::ShowLastDocument() {
    // The file is loaded only when it belongs to the open database; otherwise it has just been
    // removed.
    if (m_generator.KeepDocumentOf(OpenDatabaseFile()))
        Browser->NavigateToFile(m_generator.HtmlFile());
    else
        BlankIfShowing(Browser, m_generator.HtmlFile());
}

void TReportGeneratorViewForm::BuildDocumentTree() {
    try {
        // ScanTemplates empties the list before scanning, so after a failure the tree below is
        // built from whatever the scan left.
        m_generator.ScanTemplates();
    } catch (const std::exception& error) {
        TMessageDialogs::ShowMessage(
            tr("Error reading/finding documenttemplates in %1. Make sure they exist and then "
               "try again")
                    .arg(QDir::toNativeSeparators(TPaths::DataRoot())) +
                "\r\r(" + TMessageDialogs::MessageOf(error) + " | " +
                TMessageDialogs::ClassNameOf(error) + ")",
            this);
    }
    // The tree never keeps nodes of documents the scan has discarded.
    DocumentTreeList->clear();
    try {
        const QIcon groupIcon = style()->standardIcon(QStyle::SP_DirIcon);
        const QIcon documentIcon = style()->standardIcon(QStyle::SP_FileIcon);
        for (const TReportGenerator::TGroup& group : m_generator.Groups()) {
            auto* groupItem = new QTreeWidgetItem(DocumentTreeList, {group.name});
            groupItem->setIcon(0, groupIcon);
            for (const TKIVReportDocument* document : group.documents) {
                auto* item = new QTreeWidgetItem(groupItem, {document->DocumentName()});
                item->setIcon(0, documentIcon);
                // The pointer stays valid until the next ScanTemplates destroys the list. That is
                // why each scan is followed by clearing and rebuilding the tree.
                item->setData(0, DocumentRole, QVariant::fromValue<quintptr>(
                                                   reinterpret_cast<quintptr>(document)));
                item->setToolTip(0, QDir::toNativeSeparators(document->FileName));
            }
        }
        DocumentTreeList->expandAll();
    } catch (const std::exception& error) {
        TMessageDialogs::ShowError(tr("Error building tree. "), error, this);
    }
}

const TKIVReportDocument* TReportGeneratorViewForm::DocumentOf(const QTreeWidgetItem* item) const {
    // Null items and group nodes both give null, so callers treat them as "no document".
    if (!item)
        return nullptr;
    return reinterpret_cast<const TKIVReportDocument*>(item->data(0, DocumentRole).value<quintptr>());
}

void TReportGeneratorViewForm::FocusedNodeChanged(QTreeWidgetItem* item) {
    // Focusing a group node leaves the label showing the last document.
    if (const TKIVReportDocument* document = DocumentOf(item))
        DocumentLabel->setText(document->DocumentName());
}

void TReportGeneratorViewForm::UpdateReportActions() {
    const bool documents = !m_generator.Documents().empty();
    const TDialogs& dialogs = m_context.dialogs;
    const bool open = m_context.store.IsOpen();
    // Change Data needs templates, its dialog hook and an open database. Generate needs only
    // templates, because GenerateDocument checks the data file itself.
    RV_ChangeDataAction->setEnabled(documents && bool(dialogs.ShowChangeData) && open);
    RV_CreateHTMLAction->setEnabled(documents);
    RV_TextfileExportAction->setEnabled(bool(dialogs.ShowTextFileExport) && open);
    RV_PrintReportAction->setEnabled(bool(dialogs.ShowPrintPreview));
    RV_DownloadTemplatesAction->setEnabled(bool(dialogs.ShowDownloadTemplates));
}

void TReportGeneratorViewForm::SetInformationVisible(bool visible) {
    ReportGeneratorViewContainerPanel->setVisible(visible);
    RV_InformationVisibleAction->setChecked(visible);
}

namespace {

// libxslt recurses deeply for nested templates; a thread's default stack is not enough
// for the depth it allows.
constexpr uint GenerationStackSize = 64 * 1024 * 1024;

} // namespace

void TReportGeneratorViewForm::GenerateDocument() {
    const TKIVReportDocument* document = DocumentOf(DocumentTreeList->currentItem());
    // A request that comes while a run is active is ignored.
    if (!document || IsGenerating())
        return;
    DocumentLabel->setText(document->DocumentName());
    // Without a data file no thread is started, and the result false is signalled at once.
    if (!QFile::exists(m_generator.DataFile())) {
        ShowNoPlayersChosen();
        emit GenerationFinished(false);
        return;
    }
    // Each run gets a new control and outcome. The lambda captures them, the root, the template
    // file and the database name by value, so the worker never reads the view's members, and it
    // builds its own generator instead of using m_generator.
    m_control = std::make_shared<TXmlRunControl>(m_timeLimitMs, m_outputLimit);
    m_outcome = std::make_shared<TOutcome>();
    m_thread = QThread::create([control = m_control, outcome = m_outcome,
                                root = TPaths::DataRoot(), file = document->FileName,
                                database = OpenDatabaseFile()] {
        try {
            outcome->generated = TReportGenerator(root).Generate(file, database, control.get());
        } catch (...) {
            // Any exception is stored and rethrown on the GUI thread in GenerationDone.
            outcome->error = std::current_exception();
        }
    });
    // The stack size has to be set before start.
    m_thread->setStackSize(GenerationStackSize);
    // finished is emitted from the worker thread, so with the receiver on the GUI thread the
    // connection is queued and GenerationDone runs there.
    connect(m_thread, &QThread::finished, this, &TReportGeneratorViewForm::GenerationDone);

    m_progress = NewProgress(tr("Generating \"%1\"...").arg(document->DocumentName()),
                             "GenerationProgress");
    connect(m_progress, &QProgressDialog::canceled, this, [control = m_control] {
        // This only flags the control; the worker stops at its next check.
        control->Cancel();
    });
    // Generate stays disabled until GenerationDone calls UpdateReportActions.
    RV_CreateHTMLAction->setEnabled(false);
    m_thread->start();
}

void TReportGeneratorViewForm::SetGenerationLimits(qint64 timeLimitMs, qint64 outputLimit) {
    // The new limits take effect at the next GenerateDocument, which creates the control from
    // them.
    m_timeLimitMs = timeLimitMs;
    m_outputLimit = outputLimit;
}

void TReportGeneratorViewForm::GenerationDone() {
    // deleteLater is used because this runs from the thread's own finished signal.
    m_thread->deleteLater();
    m_thread = nullptr;
    m_progress->deleteLater();
    // Since the progress window has auto-close off, it has to be hidden explicitly.
    m_progress->hide();
    m_progress = nullptr;
    UpdateReportActions();
    // Moving the outcome and the control out leaves the members null for the next run.
    const std::shared_ptr<TOutcome> outcome = std::move(m_outcome);
    const std::shared_ptr<TXmlRunControl> control = std::move(m_control);
    if (outcome->error) {
        // The last good document stays; a cancel the user asked for needs no message.
        if (control->Stopped() != TXmlRunControl::TStop::Cancelled) {
            try {
                std::rethrow_exception(outcome->error);
            } catch (const std::exception& error) {
                TMessageDialogs::ShowException(error, this);
            }
        }
        emit GenerationFinished(false);
        return;
    }
    // generated is false when the data file is gone, was written from another database, or names
    // no real player.
    if (outcome->generated)
        ShowGeneratedDocument();
    else
        ShowNoPlayersChosen();
    emit GenerationFinished(outcome->generated);
}

// Generate Document's progress window: shown after half a second, kept until closed.
QProgressDialog* TReportGeneratorViewForm::NewProgress(const QString& text, const char* name) {
    // A range of 0 to 0 shows a busy indicator instead of a percentage. Without auto-reset and
    // auto-close, only the caller hides the window, and WindowModal blocks only the view's window.
    auto* progress = new QProgressDialog(text, tr("Cancel"), 0, 0, this);
    progress->setObjectName(name);
    progress->setWindowTitle(tr("Generate Document"));
    progress->setWindowModality(Qt::WindowModal);
    progress->setMinimumDuration(500);
    progress->setAutoReset(false);
    progress->setAutoClose(false);
    return progress;
}

// The browser takes a while with a long document (it shows it once it is laid out): a
// progress window after half a second, whose Cancel stops the load.
void TReportGeneratorViewForm::ShowGeneratedDocument() {
    QProgressDialog* progress =
        NewProgress(tr("Showing \"%1\"...").arg(DocumentLabel->text()), "ShowProgress");
    // Using the progress window as the context object ends both connections when it is deleted, so
    // a later load does not touch it.
    connect(Browser, &TBrowserView::LoadFinished, progress, [progress] {
        progress->hide();
        progress->deleteLater();
    });
    connect(progress, &QProgressDialog::canceled, Browser, [this, progress] {
        progress->hide();
        progress->deleteLater();
        Browser->Stop();
    });
    Browser->NavigateToFile(m_generator.HtmlFile());
}

// Nothing of this database to show: a blank page and how players are chosen.
void TReportGeneratorViewForm::ShowNoPlayersChosen() {
    // The browser is cleared so that no earlier document stays visible under the message.
    Browser->Navigate(QUrl(QStringLiteral("about:blank")));
    TMessageDialogs::ShowMessage(tr("No players are chosen for reports yet. Use \"Change "
                                    "The Active Data...\" to choose them."),
                                 this);
}

void TReportGeneratorViewForm::ChangeDataExecute() {
    const TDialogs& dialogs = m_context.dialogs;
    if (!dialogs.ShowChangeData)
        return;
    // A document left from another database goes before this one's data is written.
    m_generator.KeepDocumentOf(OpenDatabaseFile());
    int selected = 0;
    dialogs.ShowChangeData(selected, this);
}

void TReportGeneratorViewForm::TextfileExportExecute() {
    const TDialogs& dialogs = m_context.dialogs;
    // Without a data file the command does nothing and shows no message.
    if (!dialogs.ShowTextFileExport || !QFile::exists(m_generator.DataFile()))
        return;
    try {
        // Another database's selection is none of this one's players.
        if (!TKIVXMLImport::IsOfDatabase(m_generator.DataFile(), OpenDatabaseFile()))
            return;
        TPlayerList players;
        TKIVXMLImport().ReadPlayers(m_generator.DataFile(), &players);
        dialogs.ShowTextFileExport(&players, this);
    } catch (const std::exception& error) {
        TMessageDialogs::ShowException(error, this);
    }
}

void TReportGeneratorViewForm::PrintReportExecute() {
    // This runs before the hook check, so a foreign document is removed even when no preview
    // dialog exists.
    const bool own = m_generator.KeepDocumentOf(OpenDatabaseFile());
    const TDialogs& dialogs = m_context.dialogs;
    if (!dialogs.ShowPrintPreview)
        return;
    // The view has laid the document out already; a preview of its own would load and lay
    // out the whole file again.
    if (own && Browser->HasLoaded(QUrl::fromLocalFile(m_generator.HtmlFile())))
        ShowPrintPreviewOf(*Browser, m_generator.HtmlFile(), this);
    else
        dialogs.ShowPrintPreview(m_generator.HtmlFile(), this);
}

void TReportGeneratorViewForm::SaveAsPdfExecute() {
    // False covers both a missing document and one of another database, which has just been
    // removed.
    if (!m_generator.KeepDocumentOf(OpenDatabaseFile())) {
        TMessageDialogs::ShowMessage(tr("Generate a document first."), this);
        return;
    }
    TDocumentExport::SaveAsPdf(*Browser, TPaths::DataRoot() + QStringLiteral("Export"), this);
}

void TReportGeneratorViewForm::DownloadTemplatesExecute() {
    if (const TDialogs& dialogs = m_context.dialogs; dialogs.ShowDownloadTemplates)
        dialogs.ShowDownloadTemplates(this);
    // The tree is rebuilt even when there is no download hook.
    BuildDocumentTree();
    UpdateReportActions();
}
