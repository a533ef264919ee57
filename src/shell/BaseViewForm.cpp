#include "shell/BaseViewForm.h"

#include "shell/CommonActionsDataModule.h"

#include <QLayout>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

TBaseViewForm::TBaseViewForm(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);

    BV_NewPopupMenu = new QMenu(this);
    BV_NewPopupMenu->setObjectName("BV_NewPopupMenu");
    BV_File_PopupMenu = new QMenu(this);
    BV_File_PopupMenu->setObjectName("BV_File_PopupMenu");
    BV_Edit_PopupMenu = new QMenu(this);
    BV_Edit_PopupMenu->setObjectName("BV_Edit_PopupMenu");
    BV_View_PopupMenu = new QMenu(this);
    BV_View_PopupMenu->setObjectName("BV_View_PopupMenu");
    BV_Tools_PopupMenu = new QMenu(this);
    BV_Tools_PopupMenu->setObjectName("BV_Tools_PopupMenu");

    BV_ToolBar = new QToolBar(this);
    BV_ToolBar->setObjectName("BV_ToolBar");
    BV_ToolBar->setIconSize(QSize(16, 16));
    BV_ToolBar->setMovable(false);
    BV_ToolBar->setFloatable(false);
    BV_ToolBar->setStyleSheet("QToolBar { border: 1px solid palette(mid); padding: 1px; }");
    BV_ToolBar->hide();

    BV_ToolButton = new QToolButton(BV_ToolBar);
    BV_ToolButton->setObjectName("BV_ToolButton");
    BV_ToolButton->setMenu(BV_NewPopupMenu);
    BV_ToolButton->setPopupMode(QToolButton::InstantPopup);
    BV_ToolButton->setToolTip(tr("New"));
    BV_ToolBar->addWidget(BV_ToolButton);

    BV_UpdateToolButton = new QToolButton(BV_ToolBar);
    BV_UpdateToolButton->setObjectName("BV_UpdateToolButton");
    BV_ToolBar->addWidget(BV_UpdateToolButton);

    if (TCommonActionsDataModule* actions = CommonActions()) {
        BV_ToolButton->setIcon(actions->CommonActionsImageList().value(6));
        BV_UpdateToolButton->setDefaultAction(actions->CA_UpdateAllAction);
        BV_NewPopupMenu->addAction(actions->CA_NewClubAction);
        BV_NewPopupMenu->addAction(actions->CA_NewTeamAction);
        BV_NewPopupMenu->addAction(actions->CA_NewPlayerAction);
        BV_NewPopupMenu->addSeparator();
        BV_NewPopupMenu->addAction(actions->CA_NewCityAction);
        BV_NewPopupMenu->addAction(actions->CA_NewCountryAction);
        BV_NewPopupMenu->addSeparator();
        BV_NewPopupMenu->addAction(actions->CA_NewContactLocationAction);
        BV_NewPopupMenu->addAction(actions->CA_NewContactTypeAction);
    }
}

TBaseViewForm::~TBaseViewForm() {
    // The tool bar may still sit in the main window's host panel.
    delete BV_ToolBar;
}

void TBaseViewForm::DockToolBar(QWidget* panel) {
    if (!panel)
        return;
    if (QLayout* layout = panel->layout())
        layout->addWidget(BV_ToolBar);
    else
        BV_ToolBar->setParent(panel);
    BV_ToolBar->show();
}

void TBaseViewForm::UndockToolBar() {
    if (QWidget* host = BV_ToolBar->parentWidget(); host && host != this && host->layout())
        host->layout()->removeWidget(BV_ToolBar);
    BV_ToolBar->setParent(this);
    BV_ToolBar->hide();
}
