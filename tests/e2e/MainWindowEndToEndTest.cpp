/*
 * Checks the main window on the demonstration database and with no database open. Every item of
 * the five main menus, including submenus and in each registered view, must have a keyboard letter
 * unique within its own menu. The File and Help menus must keep their captions. Without a
 * database, each view's notice label must stay about one text line high.
 */
#include "DemoMainWindow.h"
#include "program/Program.h"
#include "shell/BaseViewForm.h"
#include "shell/MainForm.h"
#include "shell/Mnemonics.h"
#include "shell/ViewManager.h"
#include "store/DataBaseDataModule.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Captions have their mnemonic marks removed; separators give empty strings, matching the ""
// entries of the expected lists.
QStringList PlainCaptions(const QMenu* menu) {
    QStringList captions;
    for (const QAction* item : menu->actions())
        captions << TMnemonics::Plain(item->text());
    return captions;
}

// Each item of the main menus, at every depth and in every view, has a keyboard letter no
// other item of its menu has; the texts read as they did.
TEST(MainWindowEndToEnd, EveryMenuItemHasALetterOfItsOwnInEveryView) {
    TEndToEndProgram program;
    TMainForm* mainForm = &ShowMainWindowOnDemo(program);
    EXPECT_EQ(mainForm->windowTitle(), QString::fromUtf8("Demo DB \u2014 Palvane"));

    // A std::function rather than auto, because the lambda calls itself for submenus; where builds
    // the path that failure messages show.
    std::function<void(const QMenu*, const QString&)> check = [&](const QMenu* menu,
                                                                  const QString& where) {
        QMap<QChar, QString> letters;
        for (const QAction* item : menu->actions()) {
            // Separators have neither text nor letter, so they would count as a missing letter.
            if (item->isSeparator())
                continue;
            const QString text = item->text();
            const QChar letter = TMnemonics::Letter(text);
            EXPECT_FALSE(letter.isNull()) << (where + " > " + text).toStdString();
            // letters maps each letter to the first caption that took it, so a failure names both
            // items.
            EXPECT_FALSE(letters.contains(letter))
                << (where + ": " + letters.value(letter) + " and " + text).toStdString();
            letters.insert(letter, text);
            if (item->menu())
                check(item->menu(), where + " > " + TMnemonics::Plain(text));
        }
    };
    for (const TViewRegistration& view : program.Views()) {
        ViewManager().SwitchToView(view.name);
        for (const QMenu* menu : {mainForm->FileMenu, mainForm->EditMenu, mainForm->ViewMenu,
                                  mainForm->ToolsMenu, mainForm->HelpMenu})
            check(menu, view.name + ": " + TMnemonics::Plain(menu->title()));
    }
    // Returns to the first view before the captions are compared.
    ViewManager().SwitchToView(program.Views().front().name);
    EXPECT_EQ(PlainCaptions(mainForm->FileMenu),
              (QStringList{"New", "", "Database Management", "", "Import Players...", "Print",
                           "Export", "", "Exit"}));
    EXPECT_EQ(PlainCaptions(mainForm->HelpMenu),
              (QStringList{"Help", "Official Website", "", "About Palvane"}));
}

// With no database open, each view says so in one line over its panes, not in a band
// that takes a quarter of the window.
TEST(MainWindowEndToEnd, TheNoDatabaseLineIsOneLineHigh) {
    TEndToEndProgram program;
    program.StartStore();
    // The store is started and then closed, so the window shows with no database and its title has
    // no database name.
    program.Store().CloseDatabase();
    TMainForm& mainForm = ShowMainWindow(program);
    EXPECT_EQ(mainForm.windowTitle(), "Palvane");
    for (const TViewRegistration& view : program.Views()) {
        ViewManager().SwitchToView(view.name);
        // Processing events lets the layout give the label its final height before it is measured.
        QCoreApplication::processEvents();
        const QLabel* line = ViewManager().Current()->Form()->BV_NoDatabaseLabel;
        ASSERT_TRUE(line->isVisible()) << view.name.toStdString();
        const int margins = line->contentsMargins().top() + line->contentsMargins().bottom();
        // The height may be at most one line spacing plus the top and bottom margins, with 2
        // pixels of slack.
        EXPECT_LE(line->height(), line->fontMetrics().lineSpacing() + margins + 2)
            << view.name.toStdString();
    }
}

} // namespace
