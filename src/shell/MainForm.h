#pragma once

#include "shell/Context.h"
#include "app/Listener.h"
#include "shell/ViewRegistration.h"

#include <QMainWindow>

#include <vector>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class TBaseViewForm;
class TCommonActionsDataModule;
class TDataModule1;
class TOutlookBar;

// The program's one top-level window: hosts the current view with its tool bar and
// menus, a header with the view's title, the side bar and the status line. It builds the
// context's views (context.views, in side bar order) and the common actions; the rest of
// the context (store, settings, dispatchers, dialogs) is the program's.
class TMainForm : public QMainWindow, public IListener {
    Q_OBJECT
public:
    static constexpr const char* ListenerName = "Mainform - KIV";

    explicit TMainForm(const TContext& context, QWidget* parent = nullptr);
    ~TMainForm() override;

    QString GetName() const override { return QString::fromLatin1(ListenerName); }
    void Notify(TEventCode code, TObject* object, const QString& text) override;

    // Same table as TGlo::MonthName ("Novermber" for 11).
    static QString MonthName(int number);

    // The view built for that place in the list, or nullptr (left out).
    TBaseViewForm* View(int index) const;
    // The view registered under that name, or nullptr.
    TBaseViewForm* ViewNamed(const QString& name) const;
    TCommonActionsDataModule* Actions() const { return m_actions; }
    // The context the views are built with: the program's, with the common actions.
    const TContext& Context() const { return m_context; }
    bool Closing() const { return m_closing; }
    bool FirstShow() const { return m_firstShow; }
    // The resource name of the header icon now shown.
    const QString& HeaderIconName() const { return m_headerIconName; }
    // "Club 2027 — Palvane" for the open database Club 2027.kiv, "club2027 — Palvane" for
    // the database club2027 on a server; "Palvane" without one. A login that may only read
    // adds " (read only)".
    static QString TitleFor(const QString& databaseFile, bool readOnly = false);
    // The store's connection was lost or came back: the title and the commands that write
    // follow what may be written now.
    void StoreStateChanged();

    QWidget* MainToolBarPanel = nullptr;
    QFrame* MainHeaderPanel = nullptr;
    QLabel* MainHeaderIconImage = nullptr;
    QLabel* MainHeaderLabel = nullptr;
    QLabel* MainSubHeaderLabel = nullptr;
    QWidget* MainSpacerPanel = nullptr;
    QWidget* OutLookPanel = nullptr;
    TOutlookBar* MainOutlookBar = nullptr;
    QFrame* OutlookSeperatorPanel = nullptr;
    QWidget* MainEmbeddPanel = nullptr;
    QWidget* StatusSeperatorPanel = nullptr;
    QFrame* Panel1 = nullptr;
    QLabel* MainStatusTextLabel = nullptr;
    QMenu* FileMenu = nullptr;
    QMenu* EditMenu = nullptr;
    QMenu* ViewMenu = nullptr;
    QMenu* ToolsMenu = nullptr;
    QMenu* HelpMenu = nullptr;

public slots:
    void MainOutlookBarItemClick(int index);
    // Shows the window in front of the others, where the desktop allows it (a later
    // start on the same data folder asks for it).
    void BringForward();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildLayout();
    void FormCreate();
    void FormShow();
    void FormClose();
    void FormDestroy();
    const TViewList& Registrations() const;
    // Builds the views. A view whose building throws never ends the program: the error is
    // shown, the views built so far are dropped, the database is closed and the views are
    // built again without it; a view that fails even then is left out.
    void CreateViews();
    TBaseViewForm* CreateView(const TViewRegistration& registration);
    // Drops every view and whatever a view that failed half-way left registered.
    void DropViews();
    void UpdateTitle();
    void SetSideBarVisible(bool visible);

    TContext m_context;
    TDataModule1* m_images = nullptr;
    TCommonActionsDataModule* m_actions = nullptr;
    std::vector<TBaseViewForm*> m_views; // one per registration, nullptr when left out
    bool m_closing = false;
    bool m_firstShow = true;
    QString m_headerIconName;
};
