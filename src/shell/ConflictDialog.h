#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// Asks what to do when a save or delete found its record changed by someone else since
// the form read it (nothing was written): reload their version, keep mine (write over
// theirs, knowingly) or cancel (back to the form, nothing lost). A record deleted by the
// other cannot be reloaded or kept: then the dialog only tells so.
class TConflictDialog : public QDialog {
    Q_OBJECT
public:
    enum TChoice { ReloadTheirs, KeepMine, Cancel };

    TConflictDialog(const QString& message, bool deleted, QWidget* parent = nullptr);

    TChoice Choice() const { return m_choice; }
    // Runs the dialog; Cancel when it is closed any other way.
    static TChoice Ask(const QString& message, bool deleted, QWidget* parent = nullptr);

    QLabel* MessageLabel;
    QPushButton* ReloadButton;
    QPushButton* KeepButton;
    QPushButton* CancelButton;

private:
    void Choose(TChoice choice);

    TChoice m_choice = Cancel;
};
