/*
 * Base management dialog: a white header band, the list, New, Modify and Remove, and OK and
 * Cancel. The three commands are actions shared by buttons, the context menu and shortcuts.
 * Subclasses supply the list and the three commands. This class routes the actions to them and
 * handles the tree's key presses, so the shortcuts fire while the list has the focus.
 * FollowChanges registers the dialog with the main event handler, and an update-all event rereads
 * the list through Reread. InUseText and Quoted build the refusal and question texts for removal.
 */
#include "refdata/ReferenceManagementForm.h"

#include "app/MainEventHandler.h"
#include "platform/PalvaneError.h"
#include "shell/DataModule1.h"
#include "shell/MessageDialogs.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QPushButton* ButtonFor(QAction* action, QWidget* parent) {
    auto* button = new QPushButton(action->text(), parent);
    // Not auto-default, so Enter keeps going to OK.
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
    // The button follows the action's enabled state, so disabling RemoveAction greys the button
    // too.
    QObject::connect(action, &QAction::changed, button,
                     [button, action] { button->setEnabled(action->isEnabled()); });
    return button;
}

// "3 players", "1 player".
QString Counted(int count, const QString& one, const QString& many) {
    // Example: 1 gives "1 player", while 0 and 3 give the plural.
    return QString::number(count) + QLatin1Char(' ') + (count == 1 ? one : many);
}

// "a, b and c".
QString Joined(const QStringList& parts) {
    // No parts give an empty string, and a single part comes back unchanged.
    if (parts.size() < 2)
        return parts.value(0);
    return QStringList(parts.mid(0, parts.size() - 1)).join(QStringLiteral(", ")) +
           QStringLiteral(" and ") + parts.last();
}

} // namespace

TReferenceManagementForm::TReferenceManagementForm(TReferenceStore& store, const TTexts& texts,
                                                   QWidget* parent)
    : QDialog(parent), m_store(store) {
    setWindowTitle(texts.caption);
    setMinimumSize(450, 400);

    auto* band = new QFrame(this);
    band->setObjectName("HeaderPanel");
    band->setAutoFillBackground(true);
    QPalette white = band->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    band->setPalette(white);
    band->setFrameShape(QFrame::StyledPanel);
    HeaderLabel = new QLabel(texts.header, band);
    QFont bold = HeaderLabel->font();
    bold.setBold(true);
    HeaderLabel->setFont(bold);
    SubHeaderLabel = new QLabel(texts.subHeader, band);
    // Hidden when empty, so no blank line is left under the header.
    SubHeaderLabel->setVisible(!texts.subHeader.isEmpty());
    auto* headerTexts = new QVBoxLayout;
    headerTexts->addWidget(HeaderLabel);
    headerTexts->addWidget(SubHeaderLabel);
    auto* headerRow = new QHBoxLayout(band);
    headerRow->addLayout(headerTexts, 1);
    if (!texts.iconName.isEmpty()) {
        auto* icon = new QLabel(band);
        icon->setPixmap(TDataModule1::Icon(texts.iconName).pixmap(32, 32));
        headerRow->addWidget(icon);
    }

    TreeList = new QTreeWidget(this);
    TreeList->setObjectName("TreeList");
    // One row at a time and no in-place editing; changes go through the entry dialogs.
    TreeList->setSelectionMode(QAbstractItemView::SingleSelection);
    TreeList->setSelectionBehavior(QAbstractItemView::SelectRows);
    TreeList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeList->setContextMenuPolicy(Qt::CustomContextMenu);
    // Key presses on the tree pass through eventFilter first.
    TreeList->installEventFilter(this);

    auto newAction = [this](const QString& name, const QString& caption,
                            const QKeySequence& shortcut) {
        auto* action = new QAction(caption, this);
        action->setObjectName(name);
        action->setShortcut(shortcut);
        // The shortcuts act only while the focus is inside this dialog, on which addAction
        // registers them.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
        return action;
    };
    NewAction = newAction("NewAction", texts.newCaption, QKeySequence(Qt::CTRL | Qt::Key_N));
    ModifyAction = newAction("ModifyAction", tr("Modify..."), QKeySequence(Qt::Key_F2));
    RemoveAction = newAction("RemoveAction", tr("Remove"), QKeySequence(Qt::Key_Delete));
    connect(NewAction, &QAction::triggered, this, [this] { NewActionExecute(); });
    connect(ModifyAction, &QAction::triggered, this, [this] { ModifyActionExecute(); });
    connect(RemoveAction, &QAction::triggered, this, [this] { RemoveActionExecute(); });

    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName("PopupMenu");
    PopupMenu->addActions({NewAction, ModifyAction, RemoveAction});
    // The position comes in viewport coordinates, hence the viewport's mapToGlobal.
    connect(TreeList, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        PopupMenu->popup(TreeList->viewport()->mapToGlobal(at));
    });

    NewButton = ButtonFor(NewAction, this);
    ModifyButton = ButtonFor(ModifyAction, this);
    RemoveButton = ButtonFor(RemoveAction, this);
    auto* commands = new QHBoxLayout;
    commands->addWidget(NewButton);
    commands->addWidget(ModifyButton);
    commands->addWidget(RemoveButton);
    commands->addStretch();

    OKButton = new QPushButton(tr("OK"), this);
    OKButton->setDefault(true);
    CancelButton = new QPushButton(tr("Cancel"), this);
    CancelButton->setAutoDefault(false);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    auto* closing = new QHBoxLayout;
    closing->addStretch();
    closing->addWidget(OKButton);
    closing->addWidget(CancelButton);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(band);
    layout->addWidget(TreeList, 1);
    layout->addLayout(commands);
    layout->addWidget(line);
    layout->addLayout(closing);
    resize(480, 440);

    // The list starts with the focus, and the tab order runs from the list through the commands to
    // OK and Cancel.
    setTabOrder(TreeList, NewButton);
    setTabOrder(NewButton, ModifyButton);
    setTabOrder(ModifyButton, RemoveButton);
    setTabOrder(RemoveButton, OKButton);
    setTabOrder(OKButton, CancelButton);
    TreeList->setFocus();
}

TReferenceManagementForm::~TReferenceManagementForm() {
    // Removal goes by name, so it relies on GetName giving the same name it gave while registered.
    if (m_events)
        m_events->RemoveListener(GetName());
}

void TReferenceManagementForm::FollowChanges(TMainEventHandler* events) {
    // Any earlier registration is dropped first, so calling this again does not register twice;
    // nullptr only unregisters.
    if (m_events)
        m_events->RemoveListener(GetName());
    m_events = events;
    if (m_events)
        m_events->AddListener(this);
}

QString TReferenceManagementForm::GetName() const {
    // The address makes the name distinct for every open dialog.
    return QStringLiteral("ReferenceManagement %1").arg(quintptr(this));
}

void TReferenceManagementForm::Notify(TEventCode code, TObject*, const QString&) {
    if (code != evUpdateAll)
        return;
    // A list that cannot be read now (the connection is lost) stays as it was.
    try {
        Reread();
    } catch (const EPalvaneError&) {
    }
}

bool TReferenceManagementForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == TreeList && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Built from key and modifiers, so Ctrl+N compares equal to NewAction's shortcut.
        const QKeySequence pressed(key->keyCombination());
        for (QAction* action : {NewAction, ModifyAction, RemoveAction}) {
            if (action->shortcut() == pressed) {
                if (action->isEnabled())
                    action->trigger();
                // A matching key is consumed even when its action is disabled, so the tree never
                // handles Delete or F2 itself.
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool TReferenceManagementForm::AskRemoval(const QString& question) {
    // Anything but OK gives false.
    return TMessageDialogs::Show({QMessageBox::Warning, QStringLiteral("Palvane"), question,
                                  QMessageBox::Ok | QMessageBox::Cancel},
                                 this) == QMessageBox::Ok;
}

QString TReferenceManagementForm::InUseText(const QString& what, const QString& name,
                                            const TReferenceUses& uses) {
    QStringList users;
    if (uses.players > 0)
        users << Counted(uses.players, QStringLiteral("player"), QStringLiteral("players"));
    // A single club reads "the club"; more are counted.
    if (uses.clubs == 1)
        users << QStringLiteral("the club");
    else if (uses.clubs > 1)
        users << Counted(uses.clubs, QStringLiteral("club"), QStringLiteral("clubs"));
    if (uses.contacts > 0) {
        // Contacts not attributed to a player, a team or the club.
        const int other =
            uses.contacts - uses.playerContacts - uses.teamContacts - uses.clubContacts;
        if (uses.playerContacts > 0)
            users << Counted(uses.playerContacts, QStringLiteral("contact of a player"),
                             QStringLiteral("contacts of players"));
        if (uses.teamContacts > 0)
            users << Counted(uses.teamContacts, QStringLiteral("contact of a team"),
                             QStringLiteral("contacts of teams"));
        if (uses.clubContacts > 0)
            users << Counted(uses.clubContacts, QStringLiteral("contact of the club"),
                             QStringLiteral("contacts of the club"));
        if (other > 0)
            users << Counted(other, users.isEmpty() ? QStringLiteral("contact")
                                                    : QStringLiteral("other contact"),
                             users.isEmpty() ? QStringLiteral("contacts")
                                             : QStringLiteral("other contacts"));
    }
    // Example: 3 players, 1 club and 4 contacts, of which 2 belong to players and 1 to the club,
    // give "It is used by 3 players, the club, 2 contacts of players, 1 contact of the club and 1
    // other contact."
    return QStringLiteral("Palvane cannot remove the %1 '%2'. It is used by %3.")
        .arg(what, name, Joined(users));
}

QString TReferenceManagementForm::Quoted(const QString& name) {
    // Wraps the name in single quotes for the removal question.
    return QLatin1Char('\'') + name + QLatin1Char('\'');
}
