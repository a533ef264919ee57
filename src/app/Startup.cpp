#include "app/Startup.h"

#include "app/Glo.h"
#include "app/Journal.h"
#include "shell/MainEventHandler.h"
#include "shell/ManagmentViewEventHandler.h"
#include "shell/StatisticsViewEventHandler.h"

#include <QThread>

void StartCore(const QStringList& arguments) {
    CreateJournal(arguments);
    QThread::msleep(10);
    TGlo::Create();
    // The dispatchers are created on first use; touching them here fixes their lifetime
    // to start-up, before any window registers.
    MainEventHandler();
    ManagmentViewEventHandler();
    StatisticsViewEventHandler();
}

void EndCore() {
    MainEventHandler().Clear();
    ManagmentViewEventHandler().Clear();
    StatisticsViewEventHandler().Clear();
    TGlo::Free();
    FreeJournal();
}
