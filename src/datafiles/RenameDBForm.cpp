/*
 * Asks for a database name in a small modal dialog and keeps OK enabled only while the typed text
 * is usable. Every way the edit can change ends in UpdateOKButton: focus in and out and key down,
 * press and up through the event filter, and textChanged for pastes. UpdateOKButton asks the
 * catalogue's NameProblem for a reason and shows it in the red line. ShowNameDialog builds the
 * form, runs it and hands back the accepted text through its name argument.
 */
#include "datafiles/RenameDBForm.h"

#include "shell/GlobalContext.h"
#include "store/DatabaseCatalogue.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TRenameDBForm::TRenameDBForm(const TDatabaseCatalogue& catalogue, const QString& caption,
                             const QString& name, QWidget* parent)
    : QDialog(parent), m_catalogue(catalogue), m_prefilled(name) {
    setWindowTitle(caption);

    NewDBNameLabel = new QLabel(QStringLiteral("New databasename:"), this);
    NewDBNameEdit = new QLineEdit(name, this);
    NewDBNameEdit->setObjectName(QStringLiteral("NewDBNameEdit"));
    NewDBNameEdit->setMinimumWidth(320);
    NewDBNameLabel->setBuddy(NewDBNameEdit);
    ProblemLabel = new QLabel(this);
    ProblemLabel->setObjectName(QStringLiteral("ProblemLabel"));
    // The line keeps its height, so the dialog does not jump while the user types.
    ProblemLabel->setMinimumHeight(ProblemLabel->fontMetrics().height());
    QPalette warning = ProblemLabel->palette();
    warning.setColor(QPalette::WindowText, QColor(0xB0, 0x00, 0x20));
    ProblemLabel->setPalette(warning);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setDefault(true);
    // Starts disabled because the edit holds the name the dialog was opened with, which
    // UpdateOKButton never accepts.
    OKButton->setEnabled(false);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(NewDBNameLabel);
    layout->addWidget(NewDBNameEdit);
    layout->addWidget(ProblemLabel);
    layout->addSpacing(4);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    NewDBNameEdit->installEventFilter(this);
    // Pasting with the mouse or the context menu changes the text without a key.
    connect(NewDBNameEdit, &QLineEdit::textChanged, this, &TRenameDBForm::UpdateOKButton);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Selecting the prefilled name lets the first typed key replace it.
    NewDBNameEdit->selectAll();
    NewDBNameEdit->setFocus();
}

QString TRenameDBForm::Name() const {
    return NewDBNameEdit->text();
}

bool TRenameDBForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == NewDBNameEdit) {
        switch (event->type()) {
        case QEvent::FocusIn:
            NewDBNameEditEnter();
            break;
        case QEvent::FocusOut:
            NewDBNameEditExit();
            break;
        case QEvent::KeyPress:
            NewDBNameEditKeyDown();
            // Only keys that produce text count as a key press; arrows and modifiers give empty
            // text and run only the key-down step.
            if (!static_cast<QKeyEvent*>(event)->text().isEmpty())
                NewDBNameEditKeyPress();
            break;
        case QEvent::KeyRelease:
            NewDBNameEditKeyUp();
            break;
        default:
            break;
        }
    }
    // The event is only watched here; whether the edit still receives it is left to the base
    // class.
    return QDialog::eventFilter(watched, event);
}

void TRenameDBForm::NewDBNameEditEnter() {
    UpdateOKButton();
}

void TRenameDBForm::NewDBNameEditExit() {
    UpdateOKButton();
}

void TRenameDBForm::NewDBNameEditKeyDown() {
    UpdateOKButton();
}

void TRenameDBForm::NewDBNameEditKeyPress() {
    UpdateOKButton();
}

void TRenameDBForm::NewDBNameEditKeyUp() {
    UpdateOKButton();
}

void TRenameDBForm::UpdateOKButton() {
    const QString text = NewDBNameEdit->text();
    // An empty field asks the catalogue nothing and shows no reason, though OK stays disabled.
    // Example: opened with "Club", typing "Club2" enables OK if the catalogue finds no problem,
    // while retyping "Club" disables it again with an empty reason line.
    const QString problem = text.isEmpty() ? QString() : m_catalogue.NameProblem(text);
    ProblemLabel->setText(problem);
    OKButton->setEnabled(!text.isEmpty() && text != m_prefilled && problem.isEmpty());
}

int ShowNameDialog(const TDatabaseCatalogue& catalogue, const QString& caption, QString& name,
                   QWidget* parent) {
    TRenameDBForm form(catalogue, caption, name, parent);
    const int result = form.exec();
    // A cancelled dialog clears name, so callers can test it for emptiness as well as the result.
    name = result == QDialog::Accepted ? form.Name() : QString();
    return result;
}

int ShowNameDialog(const QString& caption, QString& name, QWidget* parent) {
    return ShowNameDialog(GlobalContext().catalogue, caption, name, parent);
}
