#pragma once

#include <QString>
#include <QStringList>

// Depth-first file search: the matching non-empty files of a folder, then those of each
// of its subfolders in turn.
class TRecursiveScan {
public:
    // Clears Files. patterns is ";"-separated ("*.xsl;"); without any ";" nothing is
    // scanned. Names match without regard to case.
    void Scan(const QString& folder, const QString& patterns);

    QStringList Files;

private:
    void ScanFolder(const QString& folder, const QString& pattern);
};
