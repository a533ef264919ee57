// bench_activate FILE: records FILE as the active database in the settings store that
// the environment (XDG_CONFIG_HOME) selects, as the program itself would.

#include "app/Glo.h"
#include "app/KIVRegistry.h"

#include <QCoreApplication>
#include <QFileInfo>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    TGlo::Create();
    Glo().Registry().WriteActiveDatabase(
        QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath());
    TGlo::Free();
    return 0;
}
