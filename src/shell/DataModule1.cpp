/*
 * Supplies the program's icons from compiled-in SVG resources and the action that opens the
 * configured web address. The constructor loads the large icons from the caller's names and the
 * small ones from the fixed SmallIconNames list, so each list keeps its names' order. The action
 * stores its address in its own data: SetUrl writes it there and Url reads it back when the action
 * is triggered.
 */
#include "shell/DataModule1.h"

#include "shell/Desktop.h"

#include <QAction>
#include <QFile>

// The icons are compiled into this static library; naming them here keeps the linker
// from dropping them.
static void LoadIconResources() {
    // The function-local static runs Q_INIT_RESOURCE only once, however many icons are fetched.
    // Icon and HeaderIcon call it first, so they work before any instance exists.
    static const bool loaded = [] {
        Q_INIT_RESOURCE(icons);
        return true;
    }();
    Q_UNUSED(loaded);
}

TDataModule1::TDataModule1(const QStringList& largeIconNames, QObject* parent) : QObject(parent) {
    for (const QString& name : largeIconNames)
        m_largeIcons.append(Icon(name));
    for (const QString& name : SmallIconNames())
        m_smallIcons.append(Icon(name));

    OfficialWebsiteAction = new QAction(Icon("website16"), tr("Official &Website"), this);
    OfficialWebsiteAction->setObjectName("OfficialWebsiteAction");
    connect(OfficialWebsiteAction, &QAction::triggered, this, [this] { OpenWebAddress(Url()); });
}

TDataModule1::~TDataModule1() = default;

const QStringList& TDataModule1::SmallIconNames() {
    static const QStringList names = {
        "club16",        "team16",       "player16",
        "city16",        "country16",    "contactlocation16",
        "contacttype16", "management16", "reports16",
        "statistics16",  "database16",   "backup16",
        "restore16",     "help16",       "about16",
        "website16",     "new16",        "update16",
        "download16",    "exit16",
    };
    return names;
}

QIcon TDataModule1::Icon(const QString& name) {
    LoadIconResources();
    return QIcon(QStringLiteral(":/icons/%1.svg").arg(name));
}

QIcon TDataModule1::HeaderIcon(const QString& resourceName) {
    LoadIconResources();
    const QString path = ":/header/" + resourceName + ".svg";
    // The resource is checked for existence, so callers can test isNull() to tell that a view has
    // no header icon.
    if (resourceName.isEmpty() || !QFile::exists(path))
        return QIcon();
    return QIcon(path);
}

QUrl TDataModule1::Url() const {
    return OfficialWebsiteAction->data().toUrl();
}

void TDataModule1::SetUrl(const QUrl& url) {
    OfficialWebsiteAction->setData(url);
}

bool TDataModule1::OpenWebAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    // A scheme is compared in lower case, so "HTTPS" passes. An invalid address or any other
    // scheme returns false without a message; only a failure to open is reported to the user.
    if (!url.isValid() || (scheme != "http" && scheme != "https"))
        return false;
    return TDesktop::OpenUrlOrTell(url);
}
