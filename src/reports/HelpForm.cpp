/*
 * Builds the guide window around a TBrowserView that opens Help/index.html below the data root,
 * with a Close button and an Escape shortcut. ShowHelp keeps at most one such window alive and
 * brings it forward on each call.
 */
#include "reports/HelpForm.h"

#include "app/Paths.h"
#include "reports/BrowserView.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

THelpForm::THelpForm(QWidget* parent) : QDialog(parent), m_browser(new TBrowserView(this)) {
    setObjectName("HelpForm");
    setWindowTitle(tr("Palvane Help"));
    // Closing the window deletes it, together with its browser, so the next ShowHelp builds it
    // anew.
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(300, 400);
    resize(760, 640);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* close = buttons->addButton(tr("Close"), QDialogButtonBox::RejectRole);
    close->setObjectName("CloseButton");
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The page takes the keys while it has the focus; Escape still closes the window.
    auto* closeAction = new QAction(this);
    closeAction->setShortcut(QKeySequence(Qt::Key_Escape));
    closeAction->setShortcutContext(Qt::WindowShortcut);
    connect(closeAction, &QAction::triggered, this, &QDialog::reject);
    addAction(closeAction);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_browser, 1);
    layout->addWidget(buttons);
    m_browser->AllowFilesOfTheFolder(); // the guide's style sheet; shipped, not downloaded
    m_browser->NavigateToFile(GuideFile());
}

QString THelpForm::GuideFile() {
    return TPaths::DataRoot() + QStringLiteral("Help/index.html");
}

THelpForm* ShowHelp(QWidget* parent) {
    // Lives across calls and turns null once the window has deleted itself, which makes the next
    // call build a new one. While a window lives, the parent of later calls is ignored.
    static QPointer<THelpForm> window;
    if (!window)
        window = new THelpForm(parent);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}
