#pragma once

#include "model/ReferenceUses.h"

#include <QDialog>
#include <QString>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTreeWidget;
class TReferenceStore;

// What the reference-table management dialogs share: a white header band, the table's
// list, New, Modify and Remove as buttons and as the list's context menu (Ctrl+N, F2,
// Del), and OK (Enter) and Cancel (Escape) at the bottom. The dialogs work on the store
// they are given and are resizable, centred on their parent.
class TReferenceManagementForm : public QDialog {
    Q_OBJECT
public:
    struct TTexts {
        QString caption;
        QString header;
        QString subHeader; // a second header line; none when empty
        QString newCaption;
        QString iconName; // a shipped 16 x 16 image shown in the header band
    };

    TReferenceManagementForm(TReferenceStore& store, const TTexts& texts,
                             QWidget* parent = nullptr);
    ~TReferenceManagementForm() override;

    virtual void NewActionExecute() = 0;
    virtual void ModifyActionExecute() = 0;
    virtual void RemoveActionExecute() = 0;

    // The refusal of a removal while records still use the entry: "Palvane cannot remove
    // the <what> '<name>'. It is used by 3 players and the club."
    // "'name'", the form every message quotes a name in.
    static QString Quoted(const QString& name);
    static QString InUseText(const QString& what, const QString& name, const TReferenceUses& uses);

    QLabel* HeaderLabel;
    QLabel* SubHeaderLabel;
    QTreeWidget* TreeList;
    QMenu* PopupMenu;
    QAction* NewAction;
    QAction* ModifyAction;
    QAction* RemoveAction;
    QPushButton* NewButton;
    QPushButton* ModifyButton;
    QPushButton* RemoveButton;
    QPushButton* OKButton;
    QPushButton* CancelButton;

protected:
    // The list takes the command keys itself too: a view may claim F2 for editing.
    bool eventFilter(QObject* watched, QEvent* event) override;
    TReferenceStore& Store() const { return m_store; }
    // The removal question, a warning with OK and Cancel; true for OK.
    bool AskRemoval(const QString& question);

private:
    TReferenceStore& m_store;
};
