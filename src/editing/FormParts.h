#pragma once

#include <QString>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// Small pieces the editing forms build their rows from.
class TFormParts {
public:
    // A label whose Alt+letter puts the focus into the buddy.
    static QLabel* BuddyLabel(const QString& text, QWidget* buddy, QWidget* parent);
    // Two rows of a list with its reference-data button beside it, the buttons of one
    // width so the lists line up.
    static void ListRows(QWidget* firstList, QPushButton* firstButton, QWidget* secondList,
                         QPushButton* secondButton, QBoxLayout*& firstRow, QBoxLayout*& secondRow);
    // Shows a stored text whole: an edit's length limit is for typing, it never cuts
    // what was read.
    static void ShowStoredText(QLineEdit* edit, const QString& text);
    // What an edit saves: the stored text while it is unchanged, so an untouched save
    // writes back exactly what was read; else the entry without surrounding blanks.
    static QString EnteredText(const QLineEdit* edit, const QString& stored);
};
