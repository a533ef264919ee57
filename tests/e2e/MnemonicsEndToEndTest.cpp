/*
 * Opens the program's windows on the demonstration database and audits their Alt letters. For each
 * window state, TMnemonicAudit collects the mnemonic key of every shown button, buddied label,
 * group box title and visible tab, and records each key that more than one caption answers to.
 * Dialog registers a WhenModal handler before calling open, so the modal dialog is walked and
 * rejected from within its own event loop. Walk steps through wizard pages in order, or through
 * every tab of a visible tab widget. The test answers message boxes, file dialogs and one web
 * request, checks the main window's views and then the dialogs, and finally requires no repeated
 * letters and no message boxes.
 */
#include "DemoMainWindow.h"
#include "app/Glo.h"
#include "app/KIVRegistry.h"
#include "app/Paths.h"
#include "editing/ChooseTeamForm.h"
#include "editing/ContactForm.h"
#include "editing/ImagePreviewForm.h"
#include "editing/NewClubWizardForm.h"
#include "editing/NewTeamWizardForm.h"
#include "editing/PersonInputForm.h"
#include "editing/PictureForm.h"
#include "editing/WizardForm.h"
#include "datafiles/TextFileExportForm.h"
#include "management/CustomizePlayerGridForm.h"
#include "program/Program.h"
#include "refdata/CityManagmentForm.h"
#include "refdata/CityNewModifyForm.h"
#include "refdata/ContactLocationForm.h"
#include "refdata/ContactLocationNewModifyForm.h"
#include "refdata/ContactTypeForm.h"
#include "refdata/ContactTypeNewModifyForm.h"
#include "refdata/CountryForm.h"
#include "refdata/CountryNewModifyForm.h"
#include "reports/DownloadTemplatesForm.h"
#include "reports/LocalHttpServer.h"
#include "reports/PrintPreviewForm.h"
#include "reports/ReportChangeDataForm.h"
#include "shell/AboutForm.h"
#include "shell/CommonActionsDataModule.h"
#include "shell/Dialogs.h"
#include "shell/EraseMemberForm.h"
#include "shell/HistoryForm.h"
#include "shell/RecentlyDeletedForm.h"
#include "shell/MainForm.h"
#include "datafiles/DBOperationsForm.h"
#include "store/DataBaseDataModule.h"
#include "datafiles/RenameDBForm.h"
#include "support/FileDialogAnswers.h"
#include "support/GuiTestHelpers.h"
#include "support/MessageRecorder.h"
#include "support/TestEnvironment.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Walks windows and collects every Alt letter that more than one shown control of the
// same window state answers to. Qt then only cycles the focus between them, so the
// user's Alt+letter no longer does what the caption promises.
class TMnemonicAudit {
public:
    // Opens a modal dialog of type T with open, walks its pages and tabs, and cancels it.
    template <class T> void Dialog(const QString& what, const std::function<void()>& open) {
        // opened separates a dialog that never appeared from one that simply had no repeated
        // letters.
        bool opened = false;
        // The handler must be in place before open() runs, since open blocks in the dialog's modal
        // loop until the handler's reject ends it.
        GuiTestHelpers::WhenModal<T>([&](T* dialog) {
            opened = true;
            Walk(dialog);
            dialog->reject();
        });
        open();
        // Called after open returns, whether or not the handler ran.
        GuiTestHelpers::CancelModalWaits();
        EXPECT_TRUE(opened) << what.toStdString() << " did not open";
    }

    // Every page of a wizard in its own order, every tab of a tabbed window, or the
    // window as it stands.
    void Walk(QWidget* window) {
        auto* wizard = qobject_cast<TWizardForm*>(window);
        // A wizard not shown as a dialog is walked page by page; any other window goes on to the
        // tab handling below.
        if (wizard && !wizard->IsDialog()) {
            QSet<QWidget*> seen;
            const int pages = wizard->PageControl->count();
            // Runs once per page, clicking Next between pages. seen then proves each step reached
            // a different page: 4 pages need 4 distinct CurrentPage values.
            for (int step = 0; step < pages; ++step) {
                QWidget* page = wizard->CurrentPage();
                seen.insert(page);
                Check(window, wizard->PageControl->tabText(wizard->PageControl->indexOf(page)));
                if (step + 1 < pages)
                    wizard->NextButtonClick(); // the last page's button would finish
            }
            EXPECT_EQ(seen.size(), pages) << Title(window).toStdString();
            return;
        }
        bool tabbed = false;
        // Only tab widgets whose widget and tab bar are both visible to the window are stepped
        // through.
        for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
            if (!tabs->isVisibleTo(window) || !tabs->tabBar()->isVisibleTo(window))
                continue;
            tabbed = true;
            const int current = tabs->currentIndex();
            for (int i = 0; i < tabs->count(); ++i) {
                tabs->setCurrentIndex(i);
                Check(window, tabs->tabText(i));
            }
            // Restores the original tab, so the window is left as it was found.
            tabs->setCurrentIndex(current);
        }
        // A window without visible tabs is checked once, with an empty page name.
        if (!tabbed)
            Check(window, QString());
    }

    // The shown controls' Alt letters in the window's present state.
    void Check(QWidget* window, const QString& page) {
        // Each key maps to the quoted captions that answer to it; a key with two or more captions
        // is a repeat.
        QMap<QKeySequence, QStringList> captions;
        auto add = [&captions](const QString& caption) {
            // mnemonic gives the Alt key for an "&"-marked caption and an empty sequence
            // otherwise, so captions without a letter are skipped.
            const QKeySequence key = QKeySequence::mnemonic(caption);
            if (!key.isEmpty())
                captions[key] << '"' + caption + '"';
        };
        for (QWidget* w : window->findChildren<QWidget*>()) {
            // Skips widgets belonging to another top-level window and those hidden in the present
            // state.
            if (w->window() != window || !w->isVisibleTo(window))
                continue;
            if (auto* button = qobject_cast<QAbstractButton*>(w))
                add(button->text());
            else if (auto* label = qobject_cast<QLabel*>(w); label && label->buddy())
                add(label->text());
            else if (auto* group = qobject_cast<QGroupBox*>(w))
                add(group->title());
            else if (auto* bar = qobject_cast<QTabBar*>(w))
                for (int i = 0; i < bar->count(); ++i)
                    if (bar->isTabVisible(i))
                        add(bar->tabText(i));
        }
        // A tab or page is named after the title, as in "Player / Address", so each repeat can be
        // traced to where it occurs.
        const QString where = page.isEmpty() ? Title(window) : Title(window) + " / " + page;
        for (auto it = captions.cbegin(); it != captions.cend(); ++it)
            if (it.value().size() > 1)
                repeated << QString("%1: %2 on %3")
                                .arg(where, it.key().toString(), it.value().join(", "));
    }

    static QString Title(QWidget* window) { return window->windowTitle(); }

    // Collects repeats across every Check call; the test requires it to be empty at the end.
    QStringList repeated;
};

} // namespace

// Every window of the program, as its own entry operation opens it on the demonstration
// database: no two shown controls of a page or tab share an Alt letter.
TEST(MnemonicsEndToEnd, NoPageOfAnyWindowRepeatsAnAltLetter) {
    // Message boxes, file dialogs and the template download are all answered locally, so no dialog
    // waits on the user or the network.
    TMessageRecorder messages;
    TFileDialogAnswers files;
    TLocalHttpServer server;
    server.Serve("/download/templates/documents/template_list.txt",
                 "2024-05-01 Fetched\\Phone list.xsl\n");
    TEndToEndProgram program;
    // The template server address is written to the registry before the main window is shown,
    // pointing at the local server.
    program.Context().registry.WriteTemplateServerAddress(server.BaseAddress() + "/");
    TMainForm* mainForm = &ShowMainWindowOnDemo(program);
    QWidget* parent = mainForm;
    TDataBaseDataModule& store = program.Store();
    const TDialogs& d = Dialogs();
    TMnemonicAudit audit;

    // The main window with each of its views.
    for (QAction* view :
         mainForm->Actions()->GotoActions()) {
        // Each view is reached through its goto action, and the main window is checked with the
        // header text as the page name.
        view->trigger();
        audit.Check(parent, mainForm->MainHeaderLabel->text());
    }

    TClubInfo club;
    store.GetClub(club);
    TTeamList teams;
    store.GetTeams(teams);
    TPlayerList players;
    store.GetPlayers(players);
    ASSERT_FALSE(teams.empty());
    ASSERT_FALSE(players.empty());
    // The first stored team and player serve as targets for the editors below.
    const int teamId = teams.front()->teamid;
    const int playerId = players.front()->playerid;

    // Editing.
    audit.Dialog<TPersonInputForm>("new player", [&] { d.ShowPersonInput(-1, teamId, parent); });
    audit.Dialog<TPersonInputForm>("player", [&] { d.ShowPersonInput(playerId, -1, parent); });
    audit.Dialog<TChooseTeamForm>("choose team", [&] { d.ShowChooseTeam({}, parent); });
    audit.Dialog<TNewClubWizardForm>("club wizard", [&] { d.ShowNewClubWizard(parent); });
    audit.Dialog<TNewClubWizardForm>("club", [&] { d.ShowClubEditor(club.clubid, parent); });
    audit.Dialog<TNewTeamWizardForm>("team wizard", [&] { d.ShowNewTeamWizard(parent); });
    audit.Dialog<TNewTeamWizardForm>("team", [&] { d.ShowTeamEditor(teamId, parent); });
    // Owner kinds 0, 1 and 2 map to the player, team and club ids, and each is passed with its id
    // to a new-contact editor.
    for (int owner : {0, 1, 2}) {
        const int ownerId = owner == 0 ? playerId : owner == 1 ? teamId : club.clubid;
        audit.Dialog<TContactForm>("contact",
                                   [&] { d.ShowContactEditor(-1, ownerId, owner, parent); });
    }
    TContactList contacts;
    store.GetPlayerContacts(playerId, contacts);
    // An existing contact is opened only if the player has one.
    if (!contacts.empty())
        audit.Dialog<TContactForm>("contact", [&] {
            d.ShowContactEditor(contacts.front()->contactid, playerId, 0, parent);
        });
    audit.Dialog<TPictureForm>("picture", [&] { d.ShowPictureImport(playerId, 0, parent); });
    // A real 64x48 image is saved to disk, so the preview has a file to open.
    const QString picture = TestEnvironment::NewFolder("pictures") + "/picture.jpg";
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    ASSERT_TRUE(image.save(picture));
    audit.Dialog<TImagePreviewForm>("picture preview",
                                    [&] { d.ShowImagePreview(picture, parent); });

    // Reference data: the lists, and their entry dialogs new and on a stored entry.
    TCountryList countries;
    store.GetCountries(countries);
    TCityList cities;
    store.GetCities(cities);
    TContactTypeList types;
    store.GetContactTypes(types);
    TContactLocationList locations;
    store.GetContactLocations(locations);
    ASSERT_FALSE(countries.empty() || cities.empty() || types.empty() || locations.empty());
    audit.Dialog<TCountryForm>("countries", [&] { d.ShowCountryManagement(parent); });
    audit.Dialog<TCityManagmentForm>("cities", [&] { d.ShowCityManagement(parent); });
    audit.Dialog<TContactTypeForm>("contact types", [&] { d.ShowContactTypeManagement(parent); });
    audit.Dialog<TContactLocationForm>("contact locations",
                                       [&] { d.ShowContactLocationManagement(parent); });
    // -1 opens each editor for a new entry; the first stored id opens it on an existing one.
    for (int id : {-1, countries.front()->countryid})
        audit.Dialog<TCountryNewModifyForm>("country", [&] { d.ShowCountryEditor(id, parent); });
    for (int id : {-1, cities.front()->cityid})
        audit.Dialog<TCityNewModifyForm>("city", [&] { d.ShowCityEditor(id, parent); });
    for (int id : {-1, types.front()->contacttypeid})
        audit.Dialog<TContactTypeNewModifyForm>("contact type",
                                                [&] { d.ShowContactTypeEditor(id, parent); });
    for (int id : {-1, locations.front()->contactlocationid})
        audit.Dialog<TContactLocationNewModifyForm>(
            "contact location", [&] { d.ShowContactLocationEditor(id, parent); });

    // Reports.
    audit.Dialog<TReportChangeDataForm>("change data", [&] {
        // ShowChangeData takes selected as a modifiable argument, so it needs a variable of its
        // own.
        int selected = 0;
        d.ShowChangeData(selected, parent);
    });
    audit.Dialog<TDownloadTemplatesForm>("download", [&] { d.ShowDownloadTemplates(parent); });
    // A small HTML page on disk gives the print preview something to show.
    const QString page = TestEnvironment::NewFolder("preview") + "/page.html";
    QFile html(page);
    ASSERT_TRUE(html.open(QIODevice::WriteOnly));
    html.write("<html><body><p>Palvane</p></body></html>");
    html.close();
    audit.Dialog<TPrintPreviewForm>("print preview", [&] { d.ShowPrintPreview(page, parent); });
    audit.Dialog<TTextFileExportForm>("text export",
                                      [&] { d.ShowTextFileExport(&players, parent); });

    // Database files, the grid's columns and the about box.
    audit.Dialog<TDBOperationsForm>("database operations",
                                    [&] { d.ShowDatabaseOperations(parent); });
    // The name dialog is opened once with each caption, and TRenameDBForm is audited for both.
    for (const char* caption : {"New", "Rename"})
        audit.Dialog<TRenameDBForm>(caption, [&] {
            QString name = "Demo DB";
            ShowNameDialog(caption, name, parent);
        });
    audit.Dialog<TCustomizePlayerGridForm>("select columns",
                                           [&] { ShowCustomizePlayerGrid(parent); });
    audit.Dialog<TAboutForm>("about", [&] { mainForm->Actions()->CA_AboutKIVAction->trigger(); });

    // The change history, the recently deleted and a member's erasure.
    audit.Dialog<THistoryForm>("history", [&] { d.ShowHistory(0, playerId, "player", parent); });
    audit.Dialog<TRecentlyDeletedForm>(
        "recently deleted", [&] { mainForm->Actions()->CA_RecentlyDeletedAction->trigger(); });
    audit.Dialog<TEraseMemberForm>("erase member",
                                   [&] { ShowEraseMember(program.Context(), playerId, parent); });

    // Every repeat is listed in the failure message, one per line.
    EXPECT_TRUE(audit.repeated.isEmpty()) << audit.repeated.join("\n").toStdString();
    // No message box should appear during the whole walk; the texts of any that did are printed.
    EXPECT_TRUE(messages.shown.empty()) << messages.Texts().join("\n").toStdString();
    mainForm->close();
}
