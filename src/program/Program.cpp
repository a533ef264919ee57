#include "program/Program.h"

#include "app/Glo.h"
#include "app/Progress.h"
#include "editing/ChooseTeamForm.h"
#include "editing/ContactForm.h"
#include "editing/ImagePreviewForm.h"
#include "editing/PersonInputForm.h"
#include "editing/PictureForm.h"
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
    d.ShowPrintPreview = ShowPrintPreview;
    d.ShowTextFileExport = ShowTextFileExport;
    return setup;
}
