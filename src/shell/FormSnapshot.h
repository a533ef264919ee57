#pragma once

#include <QList>
#include <QString>

class QWidget;

// One field whose value the user had typed and the stored record has otherwise.
struct TFieldEdit {
    QString field; // the field's label, without its keyboard mark and colon
    QString yours;
    QString theirs;
};

// What a form's input fields show at one moment, by field: line edits, combo boxes, spin
// boxes, check boxes and text edits, each named by its label. Taken before a form
// reloads a record someone else changed and after, it lists the user's edits beside the
// stored values, so he can enter them again.
class TFormSnapshot {
public:
    explicit TFormSnapshot(const QWidget& form);

    // The fields that read differently in theirs (taken later on the same form), in the
    // form's order: yours from this snapshot, theirs from the other.
    QList<TFieldEdit> EditsAgainst(const TFormSnapshot& theirs) const;

private:
    struct TField {
        const QWidget* widget;
        QString label;
        QString value;
    };
    QList<TField> m_fields;
};
