#include "program/Program.h"

#include "app/Glo.h"
#include "app/Progress.h"
#include "editing/ImagePreviewForm.h"
#include "editing/NewClubWizardForm.h"
#include "editing/NewTeamWizardForm.h"
#include "exchange/Settings.h"
#include "exchange/TextFileExportForm.h"
#include "management/ManagmentViewForm.h"
#include "reports/PrintPreviewForm.h"
#include "shell/BuildClass.h"
#include "shell/ProgressForm.h"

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
    setup.management = [](QWidget* parent) { return new TManagmentViewForm(nullptr, parent); };

    TDialogs& d = setup.dialogs;
    d.ShowImagePreview = ShowImagePreview;
    d.ShowNewClubWizard = ShowNewClubWizard;
    d.ShowClubEditor = ShowClubEditor;
    d.ShowNewTeamWizard = ShowNewTeamWizard;
    d.ShowTeamEditor = ShowTeamEditor;
    d.ShowPrintPreview = ShowPrintPreview;
    d.ShowTextFileExport = ShowTextFileExport;
    return setup;
}
