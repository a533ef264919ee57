#include "app/Startup.h"

#include "app/Glo.h"
#include "app/Journal.h"

#include <QFileInfo>
#include <QThread>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void PinLocalTimeZone() {
    const char* zoneFile = "/etc/localtime";
    if (qEnvironmentVariableIsSet("TZ") || !QFileInfo::exists(QString::fromLatin1(zoneFile)))
        return;
    qputenv("TZ", QByteArray(":") + zoneFile);
}

void KeepFreedMemory() {
#if defined(__GLIBC__)
    // A club's players are read again on every reload: a hundred thousand records,
    // freed and made anew. By default the allocator hands the freed heap back to the
    // system at once and takes it again page by page, and those page faults cost more
    // than the reading. Keep it for the next read instead; big buffers (report files)
    // stay on the heap too rather than being mapped and unmapped each time.
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
#endif
}

void StartCore(const QStringList& arguments) {
    PinLocalTimeZone();
    KeepFreedMemory();
    CreateJournal(arguments);
    QThread::msleep(10);
    TGlo::Create();
}

void EndCore() {
    TGlo::Free();
    FreeJournal();
}
