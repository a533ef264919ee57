#include "app/Startup.h"

#include "app/Glo.h"
#include "app/Journal.h"
#include "shell/MainEventHandler.h"
#include "shell/ManagmentViewEventHandler.h"
#include "shell/StatisticsViewEventHandler.h"

#include <QFileInfo>
#include <QThread>

void PinLocalTimeZone() {
    const char* zoneFile = "/etc/localtime";
    if (qEnvironmentVariableIsSet("TZ") || !QFileInfo::exists(QString::fromLatin1(zoneFile)))
        return;
    qputenv("TZ", QByteArray(":") + zoneFile);
}

void StartCore(const QStringList& arguments) {
    PinLocalTimeZone();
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
