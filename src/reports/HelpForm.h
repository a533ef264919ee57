#pragma once

#include <QDialog>

class TBrowserView;

// The user guide in the program's own browser window, so help works without a desktop
// browser. One window at a time; showing it again brings it to the front.
class THelpForm : public QDialog {
    Q_OBJECT
public:
    explicit THelpForm(QWidget* parent = nullptr);

    // Help/index.html below the data root.
    static QString GuideFile();

    TBrowserView* Browser() const { return m_browser; }

private:
    TBrowserView* m_browser;
};

// Shows the guide (not modal) and gives its window.
THelpForm* ShowHelp(QWidget* parent = nullptr);
