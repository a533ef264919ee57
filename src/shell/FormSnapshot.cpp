/*
 * Records each input widget of a form with a readable label and its displayed value, so that two
 * snapshots of one form can be compared field by field. The constructor walks every descendant
 * widget; ValueOf decides which widgets count as fields, and LabelOf names them. EditsAgainst
 * pairs fields by widget pointer, so both snapshots must come from the same live widgets, as in
 * the conflict resolver's before-and-after use around a reload.
 */
#include "shell/FormSnapshot.h"

#include "shell/Mnemonics.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// The field's value as the user reads it; false for a widget that is no input field
// (or is part of one, as a combo box's or spin box's own line edit).
bool ValueOf(const QWidget* widget, QString& value) {
    if (const auto* check = qobject_cast<const QCheckBox*>(widget)) {
        value = check->isChecked() ? QStringLiteral("Yes") : QStringLiteral("No");
        return true;
    }
    if (const auto* combo = qobject_cast<const QComboBox*>(widget)) {
        value = combo->currentText();
        return true;
    }
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(widget)) {
        value = spin->text();
        return true;
    }
    // A line edit owned by a combo box or spin box is skipped, because its owner has already
    // reported the same text.
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
        const QWidget* owner = edit->parentWidget();
        if (qobject_cast<const QComboBox*>(owner) || qobject_cast<const QAbstractSpinBox*>(owner))
            return false;
        value = edit->text();
        return true;
    }
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(widget)) {
        value = text->toPlainText();
        return true;
    }
    if (const auto* text = qobject_cast<const QTextEdit*>(widget)) {
        value = text->toPlainText();
        return true;
    }
    return false;
}

QString LabelOf(const QWidget& form, const QWidget* widget) {
    QString label;
    // The name comes from a label whose buddy is the widget; the first match in findChildren order
    // wins.
    for (const QLabel* candidate : form.findChildren<QLabel*>())
        if (candidate->buddy() == widget) {
            label = candidate->text();
            break;
        }
    if (label.isEmpty())
        if (const auto* check = qobject_cast<const QCheckBox*>(widget))
            label = check->text();
    if (label.isEmpty())
        label = widget->objectName();
    // After TMnemonics::Plain and trimming, one trailing colon is dropped, so a label ending in
    // "Name:" is listed as "Name".
    label = TMnemonics::Plain(label).trimmed();
    if (label.endsWith(QLatin1Char(':')))
        label.chop(1);
    return label;
}

} // namespace

TFormSnapshot::TFormSnapshot(const QWidget& form) {
    for (const QWidget* widget : form.findChildren<QWidget*>()) {
        QString value;
        if (ValueOf(widget, value))
            m_fields.append({widget, LabelOf(form, widget), value});
    }
}

QList<TFieldEdit> TFormSnapshot::EditsAgainst(const TFormSnapshot& theirs) const {
    QList<TFieldEdit> edits;
    for (const TField& mine : m_fields)
        for (const TField& other : theirs.m_fields)
            if (other.widget == mine.widget) {
                // A field present in only one snapshot is ignored, and break stops at the first
                // matching pointer.
                if (other.value != mine.value)
                    edits.append({mine.label, mine.value, other.value});
                break;
            }
    return edits;
}
