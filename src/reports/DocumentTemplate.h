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
    // The file name without its ".xsl".
    QString DisplayName() const;
    // The first ten characters.
    QString DateText() const;
    // Invalid unless the line starts with four, two and two digits, dash-separated, that
    // form a real date, followed by a blank.
    QDate ListDate() const;
    // Relative to the templates folder: "Folder/File.xsl" or "File.xsl".
    QString RelativePath() const;
    // True when the name stays inside the templates folder and shows as what it is: at
    // most one folder, a ".xsl" file, and every part a plain name (see IsPlainName).
    bool IsSafe() const;

    // A name that can be shown and stored as it is: not empty, not hidden (no leading
    // dot), no blanks around it, no "..", no characters a path or a shell gives a meaning
    // to, no invisible characters, in composed form and of one script, with no marks that
    // the letter under them hides (as "i" with a dot above).
    static bool IsPlainName(const QString& name);
    // Equal for names that look alike ("Lists", "lists", "Lіsts" with a Cyrillic i).
    static QString LookalikeKey(const QString& name);

private:
    QString Names() const; // the part after the date and its blank
};
