/*
 * Builds the program's object graph. The constructor wires the context to the member objects,
 * installs the progress window, fills the view list and binds each dialog slot to a free function
 * given the context. StartStore opens the database once and turns start-up problems into pending
 * notices. CreateMainWindow calls it before building the main window and links the change watch to
 * that window. The destructor drops the main window first, so the views go while the objects they
 * reference still exist.
 */
#include "program/Program.h"

#include "app/Paths.h"
#include "app/PendingNotices.h"
#include "editing/ChooseTeamForm.h"
#include "editing/ContactForm.h"
#include "editing/ImagePreviewForm.h"
#include "editing/NewClubWizardForm.h"
#include "editing/NewTeamWizardForm.h"
#include "editing/PersonInputForm.h"
#include "editing/PictureForm.h"
#include "datafiles/TextFileExportForm.h"
#include "management/ManagmentViewForm.h"
#include "platform/ServerAddress.h"
#include "refdata/CityManagmentForm.h"
#include "refdata/CityNewModifyForm.h"
#include "refdata/ContactLocationForm.h"
#include "refdata/ContactLocationNewModifyForm.h"
#include "refdata/ContactTypeForm.h"
#include "refdata/ContactTypeNewModifyForm.h"
#include "refdata/CountryForm.h"
#include "refdata/CountryNewModifyForm.h"
#include "reports/DownloadTemplatesForm.h"
#include "reports/HelpForm.h"
#include "reports/PrintPreviewForm.h"
#include "reports/ReportChangeDataForm.h"
#include "reports/ReportGeneratorViewForm.h"
#include "shell/HistoryForm.h"
#include "shell/MainForm.h"
#include "shell/MessageDialogs.h"
#include "store/HistoryRetention.h"
#include "shell/ProgressForm.h"
#include "shell/SplashForm.h"
#include "statistics/StatisticsViewForm.h"
#include "datafiles/DBOperationsForm.h"

#include <QDir>
#include <QFileInfo>

// m_context is declared after every member it refers to, so those are already constructed here. It
// gets &m_views, so filling the list in the body below still reaches the context.
TProgram::TProgram()
    : m_context{m_registry,         m_store,           m_catalogue,
                m_builder,          m_progress,        m_settings,
                m_mainEvents,       m_managementEvents, m_statisticsEvents,
                m_dialogs,          nullptr,           &m_views} {
    m_progress.SetWindow(std::make_unique<TProgressForm>());
    // The views in side bar order; Ctrl+1, Ctrl+2 ... follow it.
    m_views = {
        {TManagmentViewForm::ViewName, "Management", "ICON_TWOPERSONS_16X16", "Managment",
         "management32", "CA_GotoManagementviewAction", "Managementview", "management16",
         &m_managementEvents, TKIVRegistry::ManagementKey,
         [](const TContext& context, QWidget* parent) {
             // Each factory makes a new view per call; the list itself creates nothing.
             return new TManagmentViewForm(context, parent);
         }},
        {TReportGeneratorViewForm::ViewName, "Reports", "ICON_VIEW_REPORT_16X16.BMP", "Reports",
         "reports32", "CA_GotoReportviewAction", "Reportview", "reports16", nullptr,
         TKIVRegistry::ReportsKey,
         [](const TContext& context, QWidget* parent) {
             return new TReportGeneratorViewForm(context, parent);
         }},
        {TStatisticsViewForm::ViewName, "Statistics", "ICON_STATISTICSONEPIE_16X16",
         "Statistics", "statistics32", "CA_GotoStatisticsviewAction", "Statisticsview",
         "statistics16", &m_statisticsEvents, TKIVRegistry::StatisticsKey,
         [](const TContext& context, QWidget* parent) {
             return new TStatisticsViewForm(context, parent);
         }},
    };
    SetUpDialogs();
}

TProgram::~TProgram() {
    // The window and its views go while everything they use is still there.
    m_mainWindow.reset();
}

void TProgram::SetUpDialogs() {
    TDialogs& d = m_dialogs;
    // Every lambda captures c, a reference to the member m_context, so the dialogs stay usable
    // only while this TProgram lives.
    const TContext& c = m_context;
    d.ShowPersonInput = [&c](int playerId, int teamId, QWidget* parent) {
        return ShowPersonInput(c, playerId, teamId, parent);
    };
    d.ShowChooseTeam = [&c](const QList<int>& leftOut, QWidget* parent) {
        return ShowChooseTeam(c, leftOut, parent);
    };
    d.ShowContactEditor = [&c](int contactId, int ownerId, int ownerKind, QWidget* parent) {
        return ShowContactEditor(c, contactId, ownerId, ownerKind, parent);
    };
    d.ShowPictureImport = [&c](int ownerId, int ownerKind, QWidget* parent) {
        return ShowPictureImport(c, ownerId, ownerKind, parent);
    };
    // Functions that need no context are stored as they are.
    d.ShowImagePreview = ShowImagePreview;
    d.ShowHistory = [&c](int subject, int id, const QString& title, QWidget* parent) {
        return ShowHistory(c, THistoryStore::TSubject(subject), id, title, parent);
    };
    d.ShowNewClubWizard = [&c](QWidget* parent) { return ShowNewClubWizard(c, parent); };
    d.ShowClubEditor = [&c](int id, QWidget* parent) { return ShowClubEditor(c, id, parent); };
    d.ShowNewTeamWizard = [&c](QWidget* parent) { return ShowNewTeamWizard(c, parent); };
    d.ShowTeamEditor = [&c](int id, QWidget* parent) { return ShowTeamEditor(c, id, parent); };
    d.ShowPrintPreview = ShowPrintPreview;
    d.ShowHelp = [](QWidget* parent) { ShowHelp(parent); };
    // selected is forwarded by reference, so whatever ShowChangeData does to it reaches the
    // caller.
    d.ShowChangeData = [&c](int& selected, QWidget* parent) {
        return ShowChangeData(c.store, selected, parent);
    };
    d.ShowDownloadTemplates = [&c](QWidget* parent) {
        return ShowDownloadTemplates(c.registry, parent);
    };
    d.ShowTextFileExport = ShowTextFileExport;
    d.ShowDatabaseOperations = [&c](QWidget* parent) { return ShowDatabaseOperations(c, parent); };
    d.BackupDatabase = [&c](QWidget* parent) { return BackupDatabase(c, parent); };
    d.RestoreDatabase = [&c](QWidget* parent) { return RestoreDatabase(c, parent); };
    d.ShowCountryManagement = [&c](QWidget* parent) { return ShowCountryManagement(c, parent); };
    d.ShowCountryEditor = [&c](int id, QWidget* parent) { return ShowCountryEditor(c, id, parent); };
    d.ShowCityManagement = [&c](QWidget* parent) { return ShowCityManagement(c, parent); };
    d.ShowCityEditor = [&c](int id, QWidget* parent) { return ShowCityEditor(c, id, parent); };
    d.ShowContactTypeManagement = [&c](QWidget* parent) {
        return ShowContactTypeManagement(c, parent);
    };
    d.ShowContactTypeEditor = [&c](int id, QWidget* parent) {
        return ShowContactTypeEditor(c, id, parent);
    };
    d.ShowContactLocationManagement = [&c](QWidget* parent) {
        return ShowContactLocationManagement(c, parent);
    };
    d.ShowContactLocationEditor = [&c](int id, QWidget* parent) {
        return ShowContactLocationEditor(c, id, parent);
    };
}

void TProgram::StartStore() {
    // The flag is set before any work, so even a start that throws is not tried again.
    if (m_storeStarted)
        return;
    m_storeStarted = true;
    // Read before DataModuleCreate, so the notice at the end names what the settings asked for
    // even when another database is opened instead.
    const QString wanted = m_registry.ReadActiveDatabase();
    // A server database is never "not found" as a file is.
    const bool wantedMissing = !wanted.isEmpty() && !TServerAddress::IsServerText(wanted) &&
                               !QFileInfo(wanted).isFile();
    const QString root = TPaths::DataRoot();
    const QString writeProblem = TPaths::WriteProblem(root);
    // Notices gathered before the start are set aside. If the folder cannot be written, the
    // notices the store's start-up adds can be dropped, and these are then put back.
    const QStringList earlier = TPendingNotices::Take();
    try {
        m_store.DataModuleCreate();
        // Old history goes in the background; the start-up does not wait for it.
        m_store.StartHistoryRetention(m_registry.ReadHistoryDays(THistoryRetention::DefaultDays));
    } catch (const std::exception& error) {
        // No database could be opened: say why and start without one. In a folder that
        // cannot be written that follows from the folder, which is said once below.
        if (writeProblem.isEmpty())
            TMessageDialogs::ShowException(error);
    }
    // Every file the start-up could not make there would be one more message.
    if (!writeProblem.isEmpty())
        TPendingNotices::Take();
    // The earlier notices are added back first, ahead of the write problem and the
    // missing-database notice.
    for (const QString& notice : earlier)
        TPendingNotices::Add(notice);
    if (!writeProblem.isEmpty())
        TPendingNotices::Add(
            QStringLiteral("Palvane cannot write to its data folder %1 (%2). Its files cannot "
                           "be set up there, and nothing can be saved until the folder can be "
                           "written.")
                .arg(QDir::toNativeSeparators(root), writeProblem));
    // Only when some other database did open; if none opened, the failure was already shown or is
    // explained by the write problem.
    if (wantedMissing && m_store.IsOpen())
        TPendingNotices::Add(QStringLiteral("The database %1 was not found. Palvane opened %2 "
                                            "instead.")
                                 .arg(QDir::toNativeSeparators(wanted),
                                      QDir::toNativeSeparators(m_store.DatabaseFile())));
}

TMainForm& TProgram::CreateMainWindow() {
    if (!m_mainWindow) {
        TSplashForm::ShowStatus("setting up program");
        // The store starts before the window is built, so the window is made against an opened
        // database or a start that has already failed.
        StartStore();
        m_mainWindow = std::make_unique<TMainForm>(m_context);
        // A lost or restored server connection changes what may be written.
        QObject::connect(&m_changes, &TChangeWatch::StateChanged, m_mainWindow.get(),
                         &TMainForm::StoreStateChanged);
    }
    return *m_mainWindow;
}
