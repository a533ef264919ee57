#include "ShellTestSupport.h"

#include "app/Glo.h"
#include "shell/MainEventHandler.h"
#include "shell/ManagmentViewEventHandler.h"
#include "shell/MessageDialogs.h"
#include "shell/SplashForm.h"
#include "shell/StatisticsViewEventHandler.h"
#include "shell/ViewManager.h"

#include <QAction>
#include <QMenu>

TTestView::TTestView(const QString& name, const QString& title, const QString& iconName,
                     bool switchToSelf, QWidget* parent)
    : TBaseViewForm({name, title, iconName}, nullptr, parent) {
    fileAction = new QAction(title + " file", this);
    editAction = new QAction(title + " edit", this);
    viewAction = new QAction(title + " view", this);
    toolsAction = new QAction(title + " tools", this);
    deepAction = new QAction(title + " deep", this);
    BV_File_PopupMenu->addAction(fileAction);
    BV_File_PopupMenu->addSeparator();
    QMenu* sub = BV_File_PopupMenu->addMenu(title + " sub");
    QMenu* deeper = sub->addMenu(title + " deeper");
    deeper->addAction(deepAction);
    BV_Edit_PopupMenu->addAction(editAction);
    BV_View_PopupMenu->addAction(viewAction);
    BV_Tools_PopupMenu->addAction(toolsAction);

    ViewManager().RegisterView(name, this, nullptr, vkMainView);
    if (switchToSelf)
        ViewManager().SwitchToView(name);
}

TTestView::~TTestView() = default;

void TTestView::Notify(TEventCode code, TObject* object, const QString& text) {
    TBaseViewForm::Notify(code, object, text);
    received.push_back(code);
}

void TTestView::DockToolBar(QWidget* panel) {
    ++dockCount;
    TBaseViewForm::DockToolBar(panel);
}

void TTestView::showEvent(QShowEvent* event) {
    TBaseViewForm::showEvent(event);
    ++showCount;
}

void ShellTest::SetUp() {
    TGlo::Create();
}

void ShellTest::TearDown() {
    TSplashForm::Free();
    ViewManager().Clear();
    MainEventHandler().Clear();
    ManagmentViewEventHandler().Clear();
    StatisticsViewEventHandler().Clear();
    TGlo::Free();
}

QStringList CodeNames(const std::vector<TEventCode>& codes) {
    QStringList names;
    for (TEventCode code : codes)
        names << EventCodeName(code);
    return names;
}
