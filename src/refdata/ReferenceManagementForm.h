#pragma once

#include "app/Listener.h"
#include "model/ReferenceUses.h"

#include <QDialog>
#include <QString>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTreeWidget;
class TMainEventHandler;
class TReferenceStore;

// What the reference-table management dialogs share: a white header band, the table's
// list, New, Modify and Remove as buttons and as the list's context menu (Ctrl+N, F2,
// Del), and OK (Enter) and Cancel (Escape) at the bottom. The dialogs work on the store
// they are given and are resizable, centred on their parent. Given the program's main
// events, the dialog reads its list again when they say everything changed, as when
// another official changes the table on a server.
class TReferenceManagementForm : public QDialog, public IListener {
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

    // Reads the list again on evUpdateAll until the dialog closes.
    void FollowChanges(TMainEventHandler* events);
    QString GetName() const override;
    void Notify(TEventCode code, TObject* object, const QString& text) override;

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
    // Reads the list again from the store, keeping what the user has not saved yet.
    virtual void Reread() = 0;

private:
    TReferenceStore& m_store;
    TMainEventHandler* m_events = nullptr;
};
