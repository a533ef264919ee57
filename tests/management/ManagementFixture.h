#pragma once

#include "app/Glo.h"
#include "app/MainEventHandler.h"
#include "app/ManagmentViewEventHandler.h"
#include "shell/MessageDialogs.h"
#include "app/StatisticsViewEventHandler.h"
#include "shell/ViewManager.h"
#include "support/GuiFixture.h"
#include "support/TestFiles.h"

#include <QMenu>
#include <QVBoxLayout>
#include <QWidget>

using ManagementTest = GuiTest;

// The main window's part a view needs: menus, a tool bar panel and an embed panel, handed
// to the view manager. Clear the view manager once the view is gone.
struct TViewHost {
    TViewHost() {
        for (QMenu*& menu : menus)
            menu = new QMenu(&window);
        new QVBoxLayout(&window);
        toolBarPanel = new QWidget(&window);
        new QVBoxLayout(toolBarPanel);
        embed = new QWidget(&window);
        new QVBoxLayout(embed);
        window.layout()->addWidget(toolBarPanel);
        window.layout()->addWidget(embed);
        ViewManager().SetupHost(menus[0], menus[1], menus[2], menus[3], toolBarPanel, embed);
    }

    QWidget window;
    QMenu* menus[4] = {};
    QWidget* toolBarPanel = nullptr;
    QWidget* embed = nullptr;
};
