/*
 * End-to-end test on the main window over the demonstration club. Through the Database Operations
 * dialog it creates a season database, then opens and renames it. It then backs the database up
 * while open, changes the club, deletes another file and restores the backup. WhenModal callbacks
 * are queued before the action that opens their dialog. InOperationsDialog wraps this for the
 * operations dialog and AnswerName for the name dialog that New and Rename show. Each step is
 * checked in the dialog's rows, the store's file, the registry and the view's club name label.
 */
#include "DemoMainWindow.h"
#include "app/Glo.h"
#include "app/KIVRegistry.h"
#include "app/Paths.h"
#include "management/ClubTreeSubForm.h"
#include "management/ManagmentViewForm.h"
#include "program/Program.h"
#include "shell/ClubTreeModel.h"
#include "shell/CommonActionsDataModule.h"
#include "shell/InformationSubForm.h"
#include "app/MainEventHandler.h"
#include "shell/MainForm.h"
#include "datafiles/DBOperationsForm.h"
#include "store/DataBaseDataModule.h"
#include "store/DatabaseFiles.h"
#include "datafiles/RenameDBForm.h"
#include "support/FileDialogAnswers.h"
#include "support/GuiTestHelpers.h"
#include "support/MessageRecorder.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using GuiTestHelpers::WhenModal;

// Reads only top-level items. Names show without ".kiv", and the open database carries "
// (Active)".
QStringList Rows(const TDBOperationsForm& form) {
    QStringList rows;
    for (int row = 0; row < form.DBTreeList->topLevelItemCount(); ++row)
        rows << form.DBTreeList->topLevelItem(row)->text(0);
    return rows;
}

void AnswerName(const QString& text) {
    // Must be queued before New or Rename is triggered, so that it answers the name dialog that
    // action opens.
    WhenModal<TRenameDBForm>([text](TRenameDBForm* form) {
        form->NewDBNameEdit->setText(text);
        form->OKButton->click();
    });
}

// Opens Database Operations from the menu, lets work do its part, and gives the rows it
// showed at the end.
QStringList InOperationsDialog(QAction* command, std::function<void(TDBOperationsForm*)> work) {
    QStringList rows;
    // Rows are read after the work so they show the list as the work left it. Cancel is clicked
    // only when the dialog is still open.
    WhenModal<TDBOperationsForm>([&](TDBOperationsForm* form) {
        work(form);
        rows = Rows(*form);
        if (form->isVisible())
            form->CancelButton->click();
    });
    // trigger blocks while the modal dialog runs, so rows are filled by the time it returns.
    command->trigger();
    return rows;
}

QString ClubShown(const TManagmentViewForm& view) {
    return view.InformationPane->findChild<QLabel*>("ClubNameLabel")->text();
}

} // namespace

// The real main window: a new season database, opened, renamed, backed up while open,
// another file deleted and the backup restored, each step seen in the dialog and view.
TEST(DatabaseFilesEndToEnd, NewOpenRenameBackupDeleteRestore) {
    TEndToEndProgram program;
    TMainForm* mainForm = &ShowMainWindowOnDemo(program);
    TMessageRecorder messages;
    TFileDialogAnswers files;
    TDataBaseDataModule& store = program.Store();
    TCommonActionsDataModule& actions = *mainForm->Actions();
    auto* view =
        dynamic_cast<TManagmentViewForm*>(mainForm->ViewNamed(TManagmentViewForm::ViewName));
    ASSERT_NE(view, nullptr);
    const QString data = TPaths::DataRoot() + "Data/";
    EXPECT_EQ(ClubShown(*view), "Mälarvik Hockeyklubb");

    // The commands are in the view's File menu and enabled.
    QAction* operations = actions.CA_DBOperationsAction;
    for (QAction* action : {operations, actions.CA_DBBackupAction, actions.CA_DBRestoreAction})
        EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();

    // New "Season 2027", then open it.
    QStringList rows = InOperationsDialog(operations, [](TDBOperationsForm* form) {
        AnswerName("Season 2027");
        // The typed name gets ".kiv" added, and the new entry is the selected one that Open then
        // uses.
        form->NewAction->trigger();
        EXPECT_EQ(form->SelectedEntry()->Name(), "Season 2027.kiv");
        form->OpenButton->click();
    });
    EXPECT_EQ(rows, QStringList({"Demo DB (Active)", "KIVDB", "Season 2027"}));
    EXPECT_EQ(store.DatabaseFile(), data + "Season 2027.kiv");
    EXPECT_EQ(program.Context().registry.ReadActiveDatabase(), data + "Season 2027.kiv");
    // The new database has no club, so the label reads "No Club Selected" and the tree has no
    // rows.
    EXPECT_EQ(ClubShown(*view), "No Club Selected");
    EXPECT_EQ(view->ClubTree->Model()->rowCount(), 0);
    TClubInfo club;
    club.name_official = "Season Club";
    const int clubId = store.AddClub(club);
    // The club is added straight to the store, and the evUpdateAll broadcast is what the test
    // relies on for the label to show it.
    program.Context().mainEvents.Broadcast(evUpdateAll);
    EXPECT_EQ(ClubShown(*view), "Season Club");

    // Rename the open database.
    rows = InOperationsDialog(operations, [](TDBOperationsForm* form) {
        EXPECT_EQ(Rows(*form), QStringList({"Demo DB", "KIVDB", "Season 2027 (Active)"}));
        form->SelectFile("Season 2027.kiv");
        AnswerName("Season 2027 Spring");
        // Renaming the active database moves the store to the new file name and keeps the Active
        // mark on it.
        form->RenameAction->trigger();
    });
    EXPECT_EQ(rows, QStringList({"Demo DB", "KIVDB", "Season 2027 Spring (Active)"}));
    EXPECT_EQ(store.DatabaseFile(), data + "Season 2027 Spring.kiv");
    EXPECT_EQ(ClubShown(*view), "Season Club");

    // Back it up while it is open, then change it.
    const QString backup = TestEnvironment::NewFolder("usb") + "/Season backup.kiv";
    files.Answer(backup);
    actions.CA_DBBackupAction->trigger();
    EXPECT_EQ(messages.Texts(), QStringList({"Database backup completed successfully."}));
    // The backup is written while the database is open and must still pass the database file
    // check.
    EXPECT_TRUE(TDatabaseFiles::IsPalvaneDatabase(backup));
    club.name_official = "Changed after the backup";
    club.address_city = QString::number(store.GetReservedCityId());
    club.address_country = QString::number(store.GetReservedCountryId());
    store.UpdateClub(clubId, club);
    program.Context().mainEvents.Broadcast(evUpdateAll);
    EXPECT_EQ(ClubShown(*view), "Changed after the backup");

    // Delete another file.
    rows = InOperationsDialog(operations, [&](TDBOperationsForm* form) {
        form->SelectFile("KIVDB.kiv");
        // Yes is queued for the confirmation before Delete is triggered.
        messages.Answer(QMessageBox::Yes);
        form->DeleteAction->trigger();
    });
    EXPECT_EQ(rows, QStringList({"Demo DB", "Season 2027 Spring (Active)"}));
    EXPECT_FALSE(QFileInfo::exists(data + "KIVDB.kiv"));

    // Restore the backup: it joins the list, opens, and the views show its club.
    messages.shown.clear();
    files.Answer(backup);
    actions.CA_DBRestoreAction->trigger();
    EXPECT_EQ(messages.Texts(), QStringList({"Database restored successfully."}));
    // The restored file takes the backup's name in the data folder and becomes the open database.
    // Its club is the one from before the backup, "Season Club".
    EXPECT_EQ(store.DatabaseFile(), data + "Season backup.kiv");
    EXPECT_EQ(ClubShown(*view), "Season Club");
    // Empty work only opens the dialog to read its rows.
    rows = InOperationsDialog(operations, [](TDBOperationsForm*) {});
    EXPECT_EQ(rows, QStringList({"Demo DB", "Season 2027 Spring", "Season backup (Active)"}));

}
