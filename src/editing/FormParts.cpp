/*
 * Stateless helpers the editing forms share: buddy labels, paired list-and-button rows, and
 * showing stored texts in line edits and reading them back.
 */
#include "editing/FormParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

QLabel* TFormParts::BuddyLabel(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

void TFormParts::ListRows(QWidget* firstList, QPushButton* firstButton, QWidget* secondList,
                          QPushButton* secondButton, QBoxLayout*& firstRow,
                          QBoxLayout*& secondRow) {
    // Both buttons take the wider size hint, so the lists, which stretch with factor 1, end at the
    // same place in both rows.
    const int width = qMax(firstButton->sizeHint().width(), secondButton->sizeHint().width());
    firstButton->setMinimumWidth(width);
    secondButton->setMinimumWidth(width);
    firstRow = new QHBoxLayout;
    firstRow->addWidget(firstList, 1);
    firstRow->addWidget(firstButton);
    secondRow = new QHBoxLayout;
    secondRow->addWidget(secondList, 1);
    secondRow->addWidget(secondButton);
}

void TFormParts::ShowStoredText(QLineEdit* edit, const QString& text) {
    // The limit is only ever raised: for example, a 70-character stored text in an edit limited to
    // 63 raises the limit to 70, so setText does not cut it.
    if (text.size() > edit->maxLength())
        edit->setMaxLength(int(text.size()));
    edit->setText(text);
}

QString TFormParts::EnteredText(const QLineEdit* edit, const QString& stored) {
    // The comparison happens before trimming, so an untouched text with surrounding blanks is
    // written back exactly as it was read.
    return edit->text() == stored ? stored : edit->text().trimmed();
}
