#include "shell/Mnemonics.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

QStringList Texts(const QMenu& menu) {
    QStringList texts;
    for (const QAction* item : menu.actions())
        texts << (item->isSeparator() ? QString("-") : item->text());
    return texts;
}

TEST(Mnemonics, LetterAndPlainReadTheMarks) {
    struct Case {
        const char* caption;
        char letter;
        const char* plain;
    };
    const Case cases[] = {
        {"&File", 'f', "File"},           {"E&xit", 'x', "Exit"},
        {"Official &Website", 'w', "Official Website"},
        {"Save && Close", 0, "Save & Close"}, {"Save && &Close", 'c', "Save & Close"},
        {"Plain", 0, "Plain"},            {"Trailing&", 0, "Trailing&"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TMnemonics::Letter(c.caption), c.letter ? QChar(c.letter) : QChar()) << c.caption;
        EXPECT_EQ(TMnemonics::Plain(c.caption), c.plain) << c.caption;
    }
}

// Initials first, then any free letter; letters already there are kept and not given
// twice; separators are skipped and sub-menus done on their own.
TEST(Mnemonics, EveryItemGetsALetterOfItsOwn) {
    QMenu menu;
    QMenu* newMenu = menu.addMenu("New");
    for (const char* caption : {"New Club...", "New Team...", "New Player...", "New City...",
                                "New Country..."})
        newMenu->addAction(caption);
    menu.addSeparator();
    menu.addAction("Database Management");
    menu.addAction("&Print");
    menu.addAction("Export");
    menu.addAction("Exit");
    menu.addAction("Save && Close");
    menu.addAction("...");

    TMnemonics::Assign(&menu);
    EXPECT_EQ(Texts(menu), (QStringList{"&New", "-", "&Database Management", "&Print", "&Export",
                                        "E&xit", "&Save && Close", "..."}));
    EXPECT_EQ(Texts(*newMenu), (QStringList{"&New Club...", "New &Team...", "New &Player...",
                                            "New &City...", "N&ew Country..."}));

    // Done again, nothing changes.
    TMnemonics::Assign(&menu);
    EXPECT_EQ(Texts(menu)[5], "E&xit");
}

// A letter an item brings is kept even when it comes after an item without one.
TEST(Mnemonics, GivenLettersAreReservedFirst) {
    QMenu menu;
    menu.addAction("Export");
    menu.addAction("&Edit");
    TMnemonics::Assign(&menu);
    EXPECT_EQ(Texts(menu), (QStringList{"E&xport", "&Edit"}));
}

} // namespace
