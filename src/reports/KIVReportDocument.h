#pragma once

#include <QString>

// One document template found by the template scan.
class TKIVReportDocument {
public:
    explicit TKIVReportDocument(QString fileName = {}) : FileName(std::move(fileName)) {}

    QString FileName; // the template's full path

    // The file name up to its first ".": "Player list.old.xsl" gives "Player list".
    QString DocumentName() const;
    // The name of the folder holding the template.
    QString GroupName() const;
};
