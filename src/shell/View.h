#pragma once

#include "shell/BaseViewForm.h"

#include <QPointer>
#include <QString>
#include <QtGlobal>

class QWidget;
class TViewManager;

enum TViewKind : quint8 {
    vkMainView = 6,  // docked into the main window with its tool bar and menus
    vkPanelView = 7, // docked into a panel of its own choosing
};

// One registered view: where its form is docked and whether it is shown now.
class TView {
public:
    TView(TViewManager* manager, QWidget* hostPanel, const QString& name, TViewKind kind,
          TBaseViewForm* form);

    // Docks the form into its host panel (and, for a main view, its tool bar and menus
    // into the main window). Does nothing when the view is shown already.
    void ShowView();
    // Detaches the form and takes its tool bar back. Does nothing when not shown.
    void HideView();

    TViewManager* Manager() const { return m_manager; }
    QWidget* HostPanel() const { return m_hostPanel; }
    bool Shown() const { return m_shown; }
    const QString& Name() const { return m_name; }
    TViewKind Kind() const { return m_kind; }
    TBaseViewForm* Form() const { return m_form; }

private:
    TViewManager* m_manager;
    QPointer<QWidget> m_hostPanel;
    bool m_shown = false;
    QString m_name;
    TViewKind m_kind;
    QPointer<TBaseViewForm> m_form; // not owned
};
