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
    // The editing and reference forms' Show operations are overloaded (context given, or
    // the global one).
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
    d.ShowNewClubWizard = [](QWidget* parent) { return ShowNewClubWizard(parent); };
    d.ShowClubEditor = [](int id, QWidget* parent) { return ShowClubEditor(id, parent); };
    d.ShowNewTeamWizard = [](QWidget* parent) { return ShowNewTeamWizard(parent); };
    d.ShowTeamEditor = [](int id, QWidget* parent) { return ShowTeamEditor(id, parent); };
    d.ShowPrintPreview = ShowPrintPreview;
    d.ShowHelp = [](QWidget* parent) { ShowHelp(parent); };
    d.ShowChangeData = [](int& selected, QWidget* parent) { return ShowChangeData(selected, parent); };
    d.ShowDownloadTemplates = [](QWidget* parent) { return ShowDownloadTemplates(parent); };
    d.ShowTextFileExport = ShowTextFileExport;
    d.ShowDatabaseOperations = [](QWidget* parent) { return ShowDatabaseOperations(parent); };
    d.BackupDatabase = [](QWidget* parent) { return BackupDatabase(parent); };
    d.RestoreDatabase = [](QWidget* parent) { return RestoreDatabase(parent); };
    d.ShowCountryManagement = [](QWidget* parent) { return ShowCountryManagement(parent); };
    d.ShowCountryEditor = [](int id, QWidget* parent) { return ShowCountryEditor(id, parent); };
    d.ShowCityManagement = [](QWidget* parent) { return ShowCityManagement(parent); };
    d.ShowCityEditor = [](int id, QWidget* parent) { return ShowCityEditor(id, parent); };
    d.ShowContactTypeManagement = [](QWidget* parent) { return ShowContactTypeManagement(parent); };
    d.ShowContactTypeEditor = [](int id, QWidget* parent) {
        return ShowContactTypeEditor(id, parent);
    };
    d.ShowContactLocationManagement = [](QWidget* parent) {
        return ShowContactLocationManagement(parent);
    };
    d.ShowContactLocationEditor = [](int id, QWidget* parent) {
        return ShowContactLocationEditor(id, parent);
    };
    return setup;
}
