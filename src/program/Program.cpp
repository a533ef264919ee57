#include "program/Program.h"

#include "app/Glo.h"
#include "app/Progress.h"
#include "editing/ChooseTeamForm.h"
#include "editing/ContactForm.h"
#include "editing/ImagePreviewForm.h"
#include "editing/NewClubWizardForm.h"
#include "editing/NewTeamWizardForm.h"
#include "editing/PersonInputForm.h"
#include "editing/PictureForm.h"
#include "exchange/Settings.h"
#include "exchange/TextFileExportForm.h"
#include "management/ManagmentViewForm.h"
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
#include "shell/BuildClass.h"
#include "shell/GlobalContext.h"
#include "shell/ProgressForm.h"
#include "statistics/StatisticsViewForm.h"
#include "store/DBOperationsForm.h"

TProgram::TProgram()
    : m_builder(std::make_unique<TBuildClass>()), m_settings(std::make_unique<TSettings>()) {
    Glo().SetBuilder(m_builder.get());
    Glo().SetSettings(m_settings.get());
    Glo().Progress().SetWindow(std::make_unique<TProgressForm>());
}

TProgram::~TProgram() {
    if (!TGlo::Exists())
        return;
    Glo().SetBuilder(nullptr);
    Glo().SetSettings(nullptr);
}

TMainFormSetup TProgram::Setup() {
    TMainFormSetup setup;
    setup.management = [](QWidget* parent) {
        return new TManagmentViewForm(GlobalContext(), parent);
    };
    setup.reports = [](QWidget* parent) {
        return new TReportGeneratorViewForm(GlobalContext(), parent);
    };
    setup.statistics = [](QWidget* parent) {
        return new TStatisticsViewForm(GlobalContext(), parent);
    };

    TDialogs& d = setup.dialogs;
    // The editing forms' Show operations are overloaded (store given, or the context's).
    d.ShowPersonInput = [](int playerId, int teamId, QWidget* parent) {
        return ShowPersonInput(playerId, teamId, parent);
    };
    d.ShowChooseTeam = [](const QList<int>& leftOut, QWidget* parent) {
        return ShowChooseTeam(leftOut, parent);
    };
    d.ShowContactEditor = [](int contactId, int ownerId, int ownerKind, QWidget* parent) {
        return ShowContactEditor(contactId, ownerId, ownerKind, parent);
    };
    d.ShowPictureImport = [](int ownerId, int ownerKind, QWidget* parent) {
        return ShowPictureImport(ownerId, ownerKind, parent);
    };
    d.ShowImagePreview = ShowImagePreview;
    d.ShowNewClubWizard = ShowNewClubWizard;
    d.ShowClubEditor = ShowClubEditor;
    d.ShowNewTeamWizard = ShowNewTeamWizard;
    d.ShowTeamEditor = ShowTeamEditor;
    d.ShowPrintPreview = ShowPrintPreview;
    d.ShowHelp = [](QWidget* parent) { ShowHelp(parent); };
    d.ShowChangeData = [](int& selected, QWidget* parent) { return ShowChangeData(selected, parent); };
    d.ShowDownloadTemplates = [](QWidget* parent) { return ShowDownloadTemplates(parent); };
    d.ShowTextFileExport = ShowTextFileExport;
    d.ShowDatabaseOperations = [](QWidget* parent) { return ShowDatabaseOperations(parent); };
    d.BackupDatabase = BackupDatabase;
    d.RestoreDatabase = RestoreDatabase;
    d.ShowCountryManagement = ShowCountryManagement;
    d.ShowCountryEditor = ShowCountryEditor;
    d.ShowCityManagement = ShowCityManagement;
    d.ShowCityEditor = ShowCityEditor;
    d.ShowContactTypeManagement = ShowContactTypeManagement;
    d.ShowContactTypeEditor = ShowContactTypeEditor;
    d.ShowContactLocationManagement = ShowContactLocationManagement;
    d.ShowContactLocationEditor = ShowContactLocationEditor;
    return setup;
}
