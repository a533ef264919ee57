#pragma once

#include <QChar>
#include <QString>

class QMenu;

// Keyboard letters (Alt+letter) of menu items. The captions are the program's texts; a
// letter is marked by putting '&' before it, and "&&" stands for a plain '&'.
class TMnemonics {
public:
    // Gives every item of the menu without a letter one that no other item of the menu
    // uses: the first free initial of its words, else its first free letter or digit.
    // Items that have a letter keep it. Sub-menus, at every depth, are done the same way.
    // The items' actions are changed, so the letters show wherever the actions do.
    static void Assign(QMenu* menu);

    // The marked letter in lower case; a null QChar when the caption has none.
    static QChar Letter(const QString& caption);
    // The caption with its letter chosen: '&' put before the position given.
    static QString Marked(const QString& caption, qsizetype position);
    // The caption as it reads, without the marks.
    static QString Plain(const QString& caption);
};
