#pragma once

#include "shell/Context.h"
#include "store/DataStore.h"

#include <QDialog>
#include <QHash>
#include <QList>

#include <functional>

class QFrame;
class QLabel;
class QPushButton;
class QTabWidget;
class TBuildClass;
class TEditsPanel;

// A wizard that can be reshaped into a tabbed dialog. As a wizard it shows a white
// header band with the current page's title and subtitle and walks its pages in its own
// order with "< &Back" and "&Next >"; on the last page the next button reads "&Finish"
// and ends with OK. As a dialog the header and "< &Back" are hidden, the pages (the
// welcome page left out) become tabs and the next button reads "OK". Escape cancels;
// the window has no title-bar buttons.
class TWizardForm : public QDialog {
    Q_OBJECT
public:
    void NextButtonClick();
    void BackButtonClick();

    bool IsDialog() const { return m_dialog; }
    QWidget* CurrentPage() const;
    // The page's title and subtitle as the header shows them.
    QString PageTitle(QWidget* page) const;
    QString PageSubtitle(QWidget* page) const;

    QFrame* HeaderPanel;
    QLabel* TitleLabel;
    QLabel* SubTitleLabel;
    QFrame* Bevel;
    QTabWidget* PageControl;
    QPushButton* BackButton;
    QPushButton* NextButton;
    QPushButton* CancelButton;
    // "Hist&ory...", at the left; shown only for a stored record (OfferHistory).
    QPushButton* HistoryButton;
    // The user's edits a reload of the stored record replaced, after a save that found it
    // changed by someone else.
    TEditsPanel* EditsPanel;

    // Creates the form on the context's database, lets open prepare it and runs it
    // modally; QDialog::Rejected at once without an open database.
    template <class TForm, class TOpen>
    static int Run(const TContext& context, QWidget* parent, TOpen open) {
        if (!context.store.IsOpen())
            return QDialog::Rejected;
        TForm form(context.store, context.builder, context.dialogs, parent);
        open(form);
        return form.exec();
    }

protected:
    explicit TWizardForm(const TBuildClass& builder, QWidget* parent = nullptr);

    // A caption whose mnemonic moves to the buddy.
    static QLabel* BuddyLabel(const QString& caption, QWidget* buddy, QWidget* parent);
    const TBuildClass& Builder() const { return m_builder; }

    // Adds a page at the end of the page control, with its tab caption and header texts.
    void AddPage(QWidget* page, const QString& caption, const QString& title,
                 const QString& subtitle);
    // A welcome page: a large greeting, a line about the wizard and how to go on.
    QWidget* MakeWelcomePage(const QString& greeting, const QString& about);
    // The order in which the wizard walks its pages.
    void SetWizardOrder(const QList<QWidget*>& order);
    void ShowPage(QWidget* page);
    // Turns the wizard into a dialog: caption, the welcome page dropped, tabs shown,
    // header and back button hidden, the next button reading "OK"; shows firstPage.
    void ReshapeIntoDialog(const QString& caption, QWidget* welcomePage, QWidget* firstPage);
    // Shows the History button, which runs show: the dialog of a stored record has one.
    void OfferHistory(const std::function<void()>& show);
    // Back and next buttons and the header for the current page.
    void UpdateButtonsAndHeader();
    // Tab order: the pages' controls first, then history, back, next and cancel. Called
    // once the pages are added.
    void FinishTabOrder();

private:
    // The first control of the page that takes the focus by tab, or nullptr.
    static QWidget* FirstControl(QWidget* page);

    struct THeader {
        QString title;
        QString subtitle;
    };
    const TBuildClass& m_builder;
    QHash<QWidget*, THeader> m_headers;
    QList<QWidget*> m_order;
    bool m_dialog = false;
};
