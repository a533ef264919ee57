/*
 * Derives display names from a template's path: the base name cut at its first dot, and the name
 * of its folder.
 */
#include "reports/KIVReportDocument.h"

#include <QFileInfo>

QString TKIVReportDocument::DocumentName() const {
    const QString name = QFileInfo(FileName).fileName();
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

QString TKIVReportDocument::GroupName() const {
    return QFileInfo(QFileInfo(FileName).path()).fileName();
}
