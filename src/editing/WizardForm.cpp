/*
 * Builds a dialog that runs as a wizard or, after ReshapeIntoDialog, as a tabbed dialog. The
 * constructor lays out a white header, a page control with hidden tabs, an edits panel and the
 * button row. Subclasses add pages with AddPage, set the walking order with SetWizardOrder, and
 * then call ShowPage and FinishTabOrder. Next and Back move through m_order, and ShowPage
 * refreshes the header and buttons and sets the focus. Once m_dialog is set, these wizard steps
 * are skipped and Next simply accepts.
 */
#include "editing/WizardForm.h"

#include "shell/BuildClass.h"

#include <QFrame>
#include "shell/EditsPanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

TWizardForm::TWizardForm(const TBuildClass& builder, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_builder(builder) {
    HeaderPanel = new QFrame(this);
    HeaderPanel->setObjectName("HeaderPanel");
    HeaderPanel->setAutoFillBackground(true);
    QPalette white = HeaderPanel->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    HeaderPanel->setPalette(white);
    TitleLabel = new QLabel(HeaderPanel);
    TitleLabel->setObjectName("TitleLabel");
    QFont bold = TitleLabel->font();
    bold.setBold(true);
    TitleLabel->setFont(bold);
    SubTitleLabel = new QLabel(HeaderPanel);
    SubTitleLabel->setObjectName("SubTitleLabel");
    // The subtitle is indented so that it sits under the bold title.
    SubTitleLabel->setIndent(16);
    auto* header = new QVBoxLayout(HeaderPanel);
    header->setContentsMargins(12, 8, 12, 10);
    header->addWidget(TitleLabel);
    header->addWidget(SubTitleLabel);

    Bevel = new QFrame(this);
    Bevel->setObjectName("Bevel");
    Bevel->setFrameShape(QFrame::HLine);
    Bevel->setFrameShadow(QFrame::Sunken);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName("PageControl");
    // A wizard walks its pages with the buttons; only the dialog shows tabs.
    PageControl->tabBar()->hide();
    // Document mode drops the page frame while in wizard mode; ReshapeIntoDialog turns it off
    // again.
    PageControl->setDocumentMode(true);

    BackButton = new QPushButton(tr("< &Back"), this);
    BackButton->setObjectName("BackButton");
    // Only Next is the default button, so Enter moves forward. Turning off auto-default keeps Back
    // and Cancel from becoming the default when they take the focus.
    BackButton->setAutoDefault(false);
    NextButton = new QPushButton(tr("&Next >"), this);
    NextButton->setObjectName("NextButton");
    NextButton->setDefault(true);
    CancelButton = new QPushButton(tr("Cancel"), this);
    CancelButton->setObjectName("CancelButton");
    CancelButton->setAutoDefault(false);
    // The pages already use Alt+H, Alt+S, Alt+Y and the other letters of the word.
    HistoryButton = new QPushButton(tr("Hist&ory..."), this);
    HistoryButton->setObjectName("HistoryButton");
    HistoryButton->setAutoDefault(false);
    // The button stays hidden until OfferHistory shows it.
    HistoryButton->hide();
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(10, 6, 10, 10);
    buttons->addWidget(HistoryButton);
    buttons->addStretch();
    buttons->addWidget(BackButton);
    buttons->addWidget(NextButton);
    buttons->addSpacing(8);
    buttons->addWidget(CancelButton);

    auto* bottomBevel = new QFrame(this);
    bottomBevel->setFrameShape(QFrame::HLine);
    bottomBevel->setFrameShadow(QFrame::Sunken);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(HeaderPanel);
    layout->addWidget(Bevel);
    auto* pages = new QVBoxLayout;
    pages->setContentsMargins(10, 10, 10, 6);
    pages->addWidget(PageControl);
    layout->addLayout(pages, 1);
    // The edits panel sits between the pages and the buttons; this constructor does not set
    // whether it is visible.
    EditsPanel = new TEditsPanel(this);
    layout->addWidget(EditsPanel);
    layout->addWidget(bottomBevel);
    layout->addLayout(buttons);

    connect(NextButton, &QPushButton::clicked, this, &TWizardForm::NextButtonClick);
    connect(BackButton, &QPushButton::clicked, this, &TWizardForm::BackButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TWizardForm::AddPage(QWidget* page, const QString& caption, const QString& title,
                          const QString& subtitle) {
    PageControl->addTab(page, caption);
    // Header texts are keyed by the page pointer, so a page never added here gets empty texts from
    // value().
    m_headers.insert(page, {title, subtitle});
}

QWidget* TWizardForm::MakeWelcomePage(const QString& greeting, const QString& about) {
    // The page has no parent yet; addTab in AddPage places it in the page control.
    auto* page = new QWidget;
    auto* greetingLabel = new QLabel(greeting, page);
    greetingLabel->setObjectName("WelcomeLabel");
    QFont large = greetingLabel->font();
    large.setPointSizeF(large.pointSizeF() * 1.6);
    large.setBold(true);
    greetingLabel->setFont(large);
    greetingLabel->setWordWrap(true);
    auto* aboutLabel = new QLabel(about, page);
    aboutLabel->setWordWrap(true);
    auto* continueLabel = new QLabel(tr("To contine, click Next."), page);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(greetingLabel);
    layout->addSpacing(16);
    layout->addWidget(aboutLabel);
    layout->addStretch();
    layout->addWidget(continueLabel);
    return page;
}

void TWizardForm::SetWizardOrder(const QList<QWidget*>& order) {
    // A page missing from this order makes Next accept at once, and Back is disabled on it.
    m_order = order;
}

QWidget* TWizardForm::CurrentPage() const {
    return PageControl->currentWidget();
}

QString TWizardForm::PageTitle(QWidget* page) const {
    return m_headers.value(page).title;
}

QString TWizardForm::PageSubtitle(QWidget* page) const {
    return m_headers.value(page).subtitle;
}

void TWizardForm::ShowPage(QWidget* page) {
    PageControl->setCurrentWidget(page);
    UpdateButtonsAndHeader();
    // Walking on by keyboard lands in the new page's first field; a page without one
    // leaves the keyboard on the next button.
    if (QWidget* first = FirstControl(page))
        first->setFocus(Qt::TabFocusReason);
    else
        NextButton->setFocus(Qt::TabFocusReason);
}

QWidget* TWizardForm::FirstControl(QWidget* page) {
    // The walk follows the focus chain after the page and stops at the first widget outside it, or
    // when the chain comes back to the page.
    for (QWidget* w = page->nextInFocusChain(); w && w != page && page->isAncestorOf(w);
         w = w->nextInFocusChain()) {
        // Tab focus here also covers widgets with strong focus. Disabled widgets and widgets
        // hidden within the page are skipped.
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(page))
            return w;
    }
    return nullptr;
}

void TWizardForm::FinishTabOrder() {
    QWidget* last = nullptr;
    // The loop goes once round the dialog's whole focus chain, so the last tab stop inside the
    // page control wins.
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
        if (PageControl->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus))
            last = w;
    // If the pages have no tab stops, the tab order is left as it stands.
    if (!last)
        return;
    setTabOrder(last, HistoryButton);
    setTabOrder(HistoryButton, BackButton);
    setTabOrder(BackButton, NextButton);
    setTabOrder(NextButton, CancelButton);
}

void TWizardForm::OfferHistory(const std::function<void()>& show) {
    // Each call adds another connection, so two calls would run show twice per click.
    connect(HistoryButton, &QPushButton::clicked, this, show);
    HistoryButton->show();
}

void TWizardForm::NextButtonClick() {
    const qsizetype at = m_order.indexOf(CurrentPage());
    // Example: with the order [welcome, a, b] and b current, at is 2 and 3 ≥ 3, so the form
    // accepts. A page outside the order gives at = -1 and also accepts.
    if (m_dialog || at < 0 || at + 1 >= m_order.size()) {
        accept();
        return;
    }
    ShowPage(m_order[at + 1]);
}

void TWizardForm::BackButtonClick() {
    const qsizetype at = m_order.indexOf(CurrentPage());
    // On the first page, or on a page outside the order, Back does nothing.
    if (!m_dialog && at > 0)
        ShowPage(m_order[at - 1]);
}

void TWizardForm::UpdateButtonsAndHeader() {
    // In dialog mode the header and Back are hidden and Next reads OK, so there is nothing to
    // update.
    if (m_dialog)
        return;
    const qsizetype at = m_order.indexOf(CurrentPage());
    BackButton->setEnabled(at > 0);
    // Example: with three pages in the order and at = 2, the button reads "&Finish". A page
    // outside the order gives at = -1 and keeps "&Next >" unless the order is empty.
    NextButton->setText(at + 1 >= m_order.size() ? tr("&Finish") : tr("&Next >"));
    TitleLabel->setText(PageTitle(CurrentPage()));
    SubTitleLabel->setText(PageSubtitle(CurrentPage()));
}

void TWizardForm::ReshapeIntoDialog(const QString& caption, QWidget* welcomePage,
                                    QWidget* firstPage) {
    m_dialog = true;
    setWindowTitle(caption);
    // removeTab leaves the page widget alive, and hiding it keeps it out of view.
    const int welcome = PageControl->indexOf(welcomePage);
    if (welcome >= 0)
        PageControl->removeTab(welcome);
    welcomePage->hide();
    PageControl->setDocumentMode(false);
    PageControl->tabBar()->show();
    // The heights are measured before the header is hidden; hidden widgets would no longer count
    // in the layout.
    const int headerHeight = HeaderPanel->sizeHint().height() + Bevel->sizeHint().height();
    HeaderPanel->hide();
    Bevel->hide();
    BackButton->hide();
    NextButton->setText(tr("OK"));
    // UpdateButtonsAndHeader is not needed here: with m_dialog set it would return at once.
    PageControl->setCurrentWidget(firstPage);
    if (QWidget* first = FirstControl(firstPage))
        first->setFocus(Qt::TabFocusReason);
    // The header's room is given back.
    resize(width(), qMax(minimumSizeHint().height(), height() - headerHeight));
}

QLabel* TWizardForm::BuddyLabel(const QString& caption, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(caption, parent);
    // An Alt+letter mnemonic in the caption moves the focus to the buddy widget.
    label->setBuddy(buddy);
    return label;
}
