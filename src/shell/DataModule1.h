#pragma once

#include <QIcon>
#include <QList>
#include <QObject>
#include <QUrl>

class QAction;

// The program's shared images and the web-site action.
class TDataModule1 : public QObject {
    Q_OBJECT
public:
    // largeIconNames: the side bar's images, one per view ("management32" ...).
    explicit TDataModule1(const QStringList& largeIconNames = {}, QObject* parent = nullptr);
    ~TDataModule1() override;

    // Side bar images, 32 x 32, in the order of the names given.
    const QList<QIcon>& LargeIconImageList() const { return m_largeIcons; }
    // 16 x 16 images for dialogs, in the order of SmallIconNames().
    const QList<QIcon>& SmallIconImageList() const { return m_smallIcons; }
    static const QStringList& SmallIconNames();

    // A shipped image by its base name ("club16", "team16", "player16", "city16" ...).
    static QIcon Icon(const QString& name);
    // The header icon of a view by the resource name it broadcasts
    // ("ICON_TWOPERSONS_16X16"); a null icon when there is no such resource.
    static QIcon HeaderIcon(const QString& resourceName);

    // "Official &Website": opens the address set with SetUrl in the default browser.
    QAction* OfficialWebsiteAction = nullptr;
    QUrl Url() const;
    void SetUrl(const QUrl& url);

    // Opens a web address, but only http and https: the address comes from the settings
    // file, and any other scheme would hand a local file to whatever program opens it.
    // Tells the user when no program can open it.
    static bool OpenWebAddress(const QUrl& url);

private:
    QList<QIcon> m_largeIcons;
    QList<QIcon> m_smallIcons;
};
