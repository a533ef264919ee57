/*
 * Checks the Reports view end to end on a copy of the demonstration database, driven through the
 * real main window, its actions and its modal forms. The first test runs on each backend that
 * GetParam supplies: it chooses all 40 players, generates every document under the three template
 * groups, checks the rendered page text and opens the print preview. The second test opens another
 * database and expects no report players and no generated page there. It then checks that the
 * selection of 40 returns once the demonstration database is open again.
 */
#include "DemoMainWindow.h"
#include "app/Glo.h"
#include "app/Paths.h"
#include "exchange/KIVXMLImport.h"
#include "program/Program.h"
#include "reports/BrowserView.h"
#include "reports/PrintPreviewForm.h"
#include "reports/ReportChangeDataForm.h"
#include "reports/ReportGeneratorViewForm.h"
#include "shell/CommonActionsDataModule.h"
#include "datafiles/DBOperationsForm.h"
#include "support/MessageRecorder.h"
#include "shell/MainForm.h"
#include "shell/ViewManager.h"
#include "store/DataBaseDataModule.h"
#include "support/GuiTestHelpers.h"
#include "support/PageText.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

using GuiTestHelpers::WhenModal;

using ReportsViewEndToEnd = EndToEndTest;

// The program on a copy of the demonstration database: Ctrl+2 to the Reports view, pick
// every player, generate each shipped document and print one.
TEST_P(ReportsViewEndToEnd, PicksThePlayersAndGeneratesEveryShippedDocument) {
    TEndToEndProgram program;
    TMainForm* mainForm = &ShowMainWindowOnDemo(program, GetParam());

    auto* view = dynamic_cast<TReportGeneratorViewForm*>(
        mainForm->ViewNamed(TReportGeneratorViewForm::ViewName));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(mainForm->Actions()->CA_GotoReportviewAction->isEnabled());
    // Ctrl+2 is the shortcut for the Reports view; QTRY_COMPARE polls because the switch of the
    // current view need not have happened when keyClick returns.
    QTest::keyClick(mainForm, Qt::Key_2, Qt::ControlModifier);
    QTRY_COMPARE(ViewManager().Current()->Form(), view);
    EXPECT_EQ(mainForm->MainHeaderLabel->text(), "Reports");
    EXPECT_TRUE(mainForm->Actions()->CA_DownloadDocumentTemplatesAction->isEnabled());

    // The first start put the shipped templates into the data root.
    QTreeWidget* tree = view->DocumentTreeList;
    QStringList groups;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        groups << tree->topLevelItem(i)->text(0);
    EXPECT_EQ(groups, QStringList({"Lists", "Management", "Team"}));

    ASSERT_TRUE(view->RV_ChangeDataAction->isEnabled());
    // The handler is registered before the action fires, because the form runs modally and the
    // trigger returns only after the handler has closed it. Moving every player right selects all
    // of them, so the exported data file counts 40.
    WhenModal<TReportChangeDataForm>([](TReportChangeDataForm* form) {
        form->MoveRightAllButton->click();
        form->accept();
    });
    view->RV_ChangeDataAction->trigger();
    const QString dataFile = TPaths::DataRoot() + "Export/exportfromReportview.xml";
    EXPECT_EQ(TKIVXMLImport().CountFilePlayers(dataFile), 40);

    // The wildcard with recursive matching lists items at every depth; items without a parent are
    // the group headings and are skipped, so only documents are generated.
    const QList<QTreeWidgetItem*> documents =
        tree->findItems("*", Qt::MatchWildcard | Qt::MatchRecursive);
    int generated = 0;
    for (QTreeWidgetItem* item : documents) {
        if (!item->parent())
            continue;
        SCOPED_TRACE(item->text(0).toStdString());
        tree->setCurrentItem(item);
        // The spy exists before the trigger, so a LoadFinished emitted during the trigger is still
        // caught.
        QSignalSpy loaded(view->Browser, &TBrowserView::LoadFinished);
        view->RV_CreateHTMLAction->trigger();
        ASSERT_TRUE(loaded.wait(15000));
        // A long list lays out its parts once shown: the text of every part comes then.
        const auto hasTheNames = [](const QString& t) {
            return t.contains(QString::fromUtf8("Åkerlund")) ||
                   t.contains(QString::fromUtf8("Söderström"));
        };
        const QString text = PageTextOnceItHas(view->Browser->View()->page(), hasTheNames);
        EXPECT_TRUE(hasTheNames(text));
        // The rendered text must hold the accented names as characters, with no character
        // references or escaped ampersands left in it.
        EXPECT_FALSE(text.contains("&#"));
        EXPECT_FALSE(text.contains("&amp;"));
        EXPECT_EQ(view->DocumentLabel->text(), item->text(0));
        ++generated;
        // Screenshots are saved only when PALVANE_SHOTS names a folder, one file per document,
        // named after its tree entry.
        if (const QString shots = qEnvironmentVariable("PALVANE_SHOTS"); !shots.isEmpty())
            mainForm->grab().save(shots + "/" + item->text(0) + ".png");
    }
    // 8 is the count of documents under the Lists, Management and Team groups.
    EXPECT_EQ(generated, 8);

    WhenModal<TPrintPreviewForm>([](TPrintPreviewForm* preview) {
        EXPECT_EQ(preview->FileName(), TPaths::DataRoot() + "Export/KIV_temp.html");
        preview->reject();
    });
    // Ctrl+P on the view opens the print preview of the last generated page, which is the
    // temporary export file.
    QTest::keyClick(view, Qt::Key_P, Qt::ControlModifier);
}

// Report data holds player ids, which mean other people in another club's database: while
// another database is open, neither the last document nor the selection shows; back in
// the first database the selection is there again.
TEST(ReportsViewOnFilesEndToEnd, AnotherDatabaseShowsNoneOfTheReportPlayers) {
    TEndToEndProgram program;
    TMainForm* mainForm = &ShowMainWindowOnDemo(program);
    TMessageRecorder messages;
    auto* view = dynamic_cast<TReportGeneratorViewForm*>(
        mainForm->ViewNamed(TReportGeneratorViewForm::ViewName));
    ASSERT_NE(view, nullptr);
    QTest::keyClick(mainForm, Qt::Key_2, Qt::ControlModifier);
    QTRY_COMPARE(ViewManager().Current()->Form(), view);

    WhenModal<TReportChangeDataForm>([](TReportChangeDataForm* form) {
        form->MoveRightAllButton->click();
        form->accept();
    });
    view->RV_ChangeDataAction->trigger();
    QTreeWidget* tree = view->DocumentTreeList;
    tree->setCurrentItem(tree->findItems("Phone list", Qt::MatchRecursive).value(0));
    QSignalSpy loaded(view->Browser, &TBrowserView::LoadFinished);
    view->RV_CreateHTMLAction->trigger();
    ASSERT_TRUE(loaded.wait(15000));
    const QString html = TPaths::DataRoot() + "Export/KIV_temp.html";
    ASSERT_TRUE(QFile::exists(html));

    // ASSERTs inside the lambda leave only the lambda, so each call is wrapped in
    // ASSERT_NO_FATAL_FAILURE to stop the test when opening fails.
    const auto open = [&](const QString& file) {
        WhenModal<TDBOperationsForm>([file](TDBOperationsForm* form) {
            ASSERT_TRUE(form->SelectFile(file));
            form->OpenButton->click();
        });
        mainForm->Actions()->CA_DBOperationsAction->trigger();
        ASSERT_EQ(program.Store().DatabaseFile(), TPaths::DataRoot() + "Data/" + file);
    };
    ASSERT_NO_FATAL_FAILURE(open("KIVDB.kiv"));
    // After the switch, the browser goes blank and the temporary page is deleted, so the last
    // document's players are no longer shown.
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->Browser->Url() == QUrl("about:blank"); }, 10000));
    EXPECT_FALSE(QFile::exists(html));

    int selected = -1;
    WhenModal<TReportChangeDataForm>([&](TReportChangeDataForm* form) {
        selected = static_cast<int>(form->SelectedPlayers().size());
        form->reject();
    });
    view->RV_ChangeDataAction->trigger();
    EXPECT_EQ(selected, 0);

    bool exportOpened = false;
    // Any modal dialog would set the flag. None may open, because no players are chosen in this
    // database. The pending wait is then cancelled so that it cannot catch a later dialog.
    WhenModal<QDialog>([&](QWidget* modal) {
        exportOpened = true;
        qobject_cast<QDialog*>(modal)->reject();
    });
    view->RV_TextfileExportAction->trigger();
    EXPECT_FALSE(exportOpened);
    GuiTestHelpers::CancelModalWaits();

    // Earlier messages are cleared so that only the one from this generation counts. The test
    // waits on GenerationFinished, because no page is loaded here.
    messages.shown.clear();
    QSignalSpy finished(view, &TReportGeneratorViewForm::GenerationFinished);
    view->RV_CreateHTMLAction->trigger();
    ASSERT_TRUE(finished.wait(15000));
    EXPECT_FALSE(QFile::exists(html));
    EXPECT_EQ(messages.Texts(), QStringList({"No players are chosen for reports yet. Use \"Change "
                                             "The Active Data...\" to choose them."}));

    // Back on the demonstration database, the stored selection of 40 players is shown again.
    ASSERT_NO_FATAL_FAILURE(open("Demo DB.kiv"));
    WhenModal<TReportChangeDataForm>([&](TReportChangeDataForm* form) {
        selected = static_cast<int>(form->SelectedPlayers().size());
        form->reject();
    });
    view->RV_ChangeDataAction->trigger();
    EXPECT_EQ(selected, 40);
}

INSTANTIATE_END_TO_END_ON_BOTH_BACKENDS(ReportsViewEndToEnd);
