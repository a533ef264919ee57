#pragma once

#include <QDate>
#include <QString>

// One line of the template server's list: "yyyy-mm-dd Folder\File name.xsl".
class TDocumentTemplate {
public:
    explicit TDocumentTemplate(QString line = {}) : Line(std::move(line)) {}

    QString Line;          // as received, without its line break
    bool Selected = false; // to be downloaded

    // The group folder name (empty for a template without one).
    QString Folder() const;
    QString FileName() const;
    // The file name without ".xsl".
    QString DisplayName() const;
    // The first ten characters.
    QString DateText() const;
    // Invalid when the line has no date or the date is impossible.
    QDate ListDate() const;
    bool HasDate() const { return Line.size() > 10; }
    // Relative to the templates folder: "Folder/File.xsl" or "File.xsl".
    QString RelativePath() const;
    // True when the name stays inside the templates folder: at most one folder, no
    // "..", no absolute path or drive, no control characters, and a ".xsl" file.
    bool IsSafe() const;

private:
    QString Names() const; // the part after the date and its blank
};
