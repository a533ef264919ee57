#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class TKIVRegistry;

// "About Palvane": the program's name, version and web site.
class TAboutForm : public QDialog {
    Q_OBJECT
public:
    // The web site's address comes from the settings store.
    explicit TAboutForm(const TKIVRegistry& registry, QWidget* parent = nullptr);

    // Shows the box modally, centred on the parent.
    static void ShowAbout(const TKIVRegistry& registry, QWidget* parent);

    QLabel* TitleLabel = nullptr;
    QLabel* VersionLabel = nullptr;
    QLabel* WebsiteLabel = nullptr;
    QLabel* LinkLabel = nullptr;
    QLabel* LegalLabel = nullptr;
    QPushButton* OKButton = nullptr;

    // Opens the web site in the default browser.
    void LinkLabelClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetLinkColour(const QString& colour);

    QString m_address;
};
