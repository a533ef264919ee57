/*
 * A contact page for a player, team or club owner. It has a tree of the owner's contacts with New,
 * Modify and Remove buttons, and default-contact lists filled from contacts of the matching type.
 * LoadContacts reads the contacts from the store according to the owner kind, rebuilds the tree
 * and the default lists, and tries to reselect the earlier defaults. Each button handler ends by
 * calling LoadContacts again. Editing goes through the injected editor callback; removal goes
 * through TConflictResolver with the row version kept on each item. Defaults returns m_defaults
 * until the first load, then the lists' texts.
 */
#include "editing/ContactsPage.h"

#include "editing/BadgeIcons.h"
#include "shell/ConflictResolver.h"
#include "store/ContactStore.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Item data roles on column 0, numbered above Qt::UserRole so they do not clash with Qt's own
// roles.
enum TContactRole { ContactIdRole = Qt::UserRole + 1, InternalTypeRole, VersionRole };

// Keeps the remembered text selected if it is still listed, otherwise falls back to the first
// entry; an empty list stays at -1.
void Reselect(QComboBox* list, const QString& text) {
    list->setCurrentIndex(list->findText(text));
    if (list->currentIndex() < 0 && list->count() > 0)
        list->setCurrentIndex(0);
}

} // namespace

TContactsPage::TContactsPage(TContactStore& store, TEditor editor, int ownerKind, QWidget* parent)
    : QWidget(parent), m_store(store), m_editor(std::move(editor)), m_ownerKind(ownerKind) {
    // The player variant gets a framed list, no homepage row and a different New accelerator.
    // Teams and clubs get the wider column layout.
    const bool player = ownerKind == TContactStore::PlayerOwner;
    ContactTreeList = new QTreeWidget(this);
    ContactTreeList->setObjectName("ContactTreeList");
    ContactTreeList->setHeaderLabels({tr("Type"), tr("Location"), tr("Content")});
    ContactTreeList->setRootIsDecorated(false);
    ContactTreeList->setUniformRowHeights(true);
    ContactTreeList->setAllColumnsShowFocus(true);
    ContactTreeList->header()->setStretchLastSection(true);
    if (!player) { // the wizard pages are wider
        ContactTreeList->setColumnWidth(0, 130);
        ContactTreeList->setColumnWidth(1, 100);
    }
    ContactTreeList->setMinimumHeight(110);

    // On a wizard page N is the next button's.
    NewContactButton = new QPushButton(player ? tr("&New...") : tr("Ne&w..."), this);
    NewContactButton->setObjectName("NewContactButton");
    ModifyContactButton = new QPushButton(tr("&Modify..."), this);
    ModifyContactButton->setObjectName("ModifyContactButton");
    RemoveContactButton = new QPushButton(tr("Remove"), this);
    RemoveContactButton->setObjectName("RemoveContactButton");
    for (QPushButton* button : {NewContactButton, ModifyContactButton, RemoveContactButton})
        button->setAutoDefault(false);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(NewContactButton);
    buttons->addWidget(ModifyContactButton);
    buttons->addWidget(RemoveContactButton);
    buttons->addStretch();
    QBoxLayout* listRow = new QHBoxLayout;
    listRow->addWidget(ContactTreeList, 1);
    listRow->addLayout(buttons);
    if (player) {
        auto* frame = new QGroupBox(tr("Contacts "), this);
        frame->setLayout(listRow);
        listRow = new QVBoxLayout;
        listRow->addWidget(frame);
    }

    DefaultContactsGroupBox = new QGroupBox(tr("Default contacts "), this);
    DefaultContactsGroupBox->setObjectName("DefaultContactsGroupBox");
    auto makeList = [this](const char* name) {
        auto* list = new QComboBox(DefaultContactsGroupBox);
        list->setObjectName(name);
        list->setMinimumContentsLength(24);
        list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        return list;
    };
    PhoneDefaultComboBox = makeList("PhoneDefaultComboBox");
    CellularDefaultComboBox = makeList("CellularDefaultComboBox");
    EmailDefaultComboBox = makeList("EmailDefaultComboBox");
    HomepageDefaultComboBox = makeList("HomepageDefaultComboBox");
    auto* defaults = new QFormLayout(DefaultContactsGroupBox);
    auto addRow = [this, defaults](const QString& caption, QComboBox* list) {
        auto* label = new QLabel(caption, DefaultContactsGroupBox);
        label->setBuddy(list);
        defaults->addRow(label, list);
    };
    addRow(tr("&Phonenumber:"), PhoneDefaultComboBox);
    addRow(tr("&Cellularphone:"), CellularDefaultComboBox);
    addRow(tr("&E-mail address:"), EmailDefaultComboBox);
    // For players the homepage list is still created and filled by LoadContacts, only hidden and
    // given no row.
    if (player)
        HomepageDefaultComboBox->hide();
    else
        addRow(tr("&Homepage address:"), HomepageDefaultComboBox);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(listRow, 1);
    layout->addWidget(DefaultContactsGroupBox);

    connect(NewContactButton, &QPushButton::clicked, this, &TContactsPage::NewContactButtonClick);
    connect(ModifyContactButton, &QPushButton::clicked, this,
            &TContactsPage::ModifyContactButtonClick);
    connect(RemoveContactButton, &QPushButton::clicked, this,
            &TContactsPage::RemoveContactButtonClick);
    connect(ContactTreeList, &QTreeWidget::itemDoubleClicked, this,
            &TContactsPage::ContactTreeListDblClick);
    connect(ContactTreeList, &QTreeWidget::currentItemChanged, this,
            &TContactsPage::UpdateButtons);
    UpdateButtons();
}

TDefaultContacts TContactsPage::Defaults() const {
    // Before the first LoadContacts the lists are empty, so the values held in m_defaults are
    // returned instead of empty texts.
    if (!m_loaded)
        return m_defaults;
    return {PhoneDefaultComboBox->currentText(), CellularDefaultComboBox->currentText(),
            EmailDefaultComboBox->currentText(), HomepageDefaultComboBox->currentText()};
}

void TContactsPage::SelectDefaults(const TDefaultContacts& defaults) {
    const std::pair<QComboBox*, QString> pairs[] = {{PhoneDefaultComboBox, defaults.phone},
                                                    {CellularDefaultComboBox, defaults.cellular},
                                                    {EmailDefaultComboBox, defaults.email},
                                                    {HomepageDefaultComboBox, defaults.homepage}};
    for (const auto& [list, text] : pairs) {
        // A text that is not found leaves that list's current selection unchanged.
        const int index = list->findText(text);
        if (index >= 0)
            list->setCurrentIndex(index);
    }
}

QComboBox* TContactsPage::DefaultListOf(const QString& internalType) const {
    if (internalType == QLatin1String("phone"))
        return PhoneDefaultComboBox;
    if (internalType == QLatin1String("cellularphone"))
        return CellularDefaultComboBox;
    if (internalType == QLatin1String("e-mail"))
        return EmailDefaultComboBox;
    if (internalType == QLatin1String("homepage"))
        return HomepageDefaultComboBox;
    return nullptr;
}

void TContactsPage::LoadContacts() {
    // The current defaults are captured before the lists are cleared, so a reload keeps the user's
    // choices when their texts come back.
    const TDefaultContacts remembered = Defaults();
    for (QComboBox* list : {PhoneDefaultComboBox, CellularDefaultComboBox, EmailDefaultComboBox,
                            HomepageDefaultComboBox})
        list->clear();
    ContactTreeList->clear();

    TContactList contacts;
    const bool player = m_ownerKind == TContactStore::PlayerOwner;
    if (player)
        m_store.GetPlayerContacts(m_ownerId, contacts);
    else if (m_ownerKind == TContactStore::ClubOwner)
        m_store.GetClubContacts(m_ownerId, contacts);
    else
        m_store.GetTeamContacts(m_ownerId, contacts);
    for (const auto& contact : contacts) {
        // The team and club reads give the internal type text in contacttype and the
        // user's in contacttypetext; the player read has them the other way round.
        const QString& internalType = player ? contact->contacttypetext : contact->contacttype;
        const QString& userType = player ? contact->contacttype : contact->contacttypetext;
        auto* item =
            new QTreeWidgetItem(ContactTreeList, {userType, contact->location, contact->content});
        // The id, internal type and version are kept on the item so the handlers need no store
        // lookup.
        item->setData(0, ContactIdRole, contact->contactid);
        item->setData(0, InternalTypeRole, internalType);
        item->setData(0, VersionRole, contact->row_version);
        if (HasImage(internalType))
            item->setIcon(0, TBadgeIcons::Contact(internalType));
        // Contacts of the four default types also feed the matching list with their content; all
        // other types appear only in the tree.
        if (QComboBox* list = DefaultListOf(internalType))
            list->addItem(contact->content);
    }
    // The tree is sorted by the user type column once all items are added.
    ContactTreeList->sortItems(0, Qt::AscendingOrder);

    Reselect(PhoneDefaultComboBox, remembered.phone);
    Reselect(CellularDefaultComboBox, remembered.cellular);
    Reselect(EmailDefaultComboBox, remembered.email);
    Reselect(HomepageDefaultComboBox, remembered.homepage);
    // Set after the lists are refilled, so from now on Defaults reads the lists instead of
    // m_defaults.
    m_loaded = true;
    UpdateButtons();
}

int TContactsPage::SelectedContactId() const {
    const QTreeWidgetItem* item = ContactTreeList->currentItem();
    return item ? item->data(0, ContactIdRole).toInt() : -1;
}

void TContactsPage::NewContactButtonClick() {
    if (!m_editor)
        return;
    // The page's window is the editor's parent. The reload afterwards runs whatever the editor
    // returned, because the editor writes to the store itself.
    m_editor(-1, m_ownerId, m_ownerKind, window());
    LoadContacts();
}

void TContactsPage::ModifyContactButtonClick() {
    const int contactId = SelectedContactId();
    if (!m_editor || contactId < 0)
        return;
    m_editor(contactId, m_ownerId, m_ownerKind, window());
    LoadContacts();
}

void TContactsPage::RemoveContactButtonClick() {
    const int contactId = SelectedContactId();
    if (contactId < 0)
        return;
    // This is the version loaded with the list, so the delete is checked against the row the user
    // saw.
    const int version = ContactTreeList->currentItem()->data(0, VersionRole).toInt();
    // Only the contact as listed is removed: one someone else changed meanwhile is asked
    // about first.
    TConflictResolver::Write(
        *window(),
        [&](bool overwrite) {
            // An overwrite sends 0 instead of the listed version.
            const int checked = overwrite ? 0 : version;
            if (m_ownerKind == TContactStore::PlayerOwner)
                m_store.DeletePlayerContact(m_ownerId, contactId, checked);
            else if (m_ownerKind == TContactStore::ClubOwner)
                m_store.DeleteClubContact(m_ownerId, contactId, checked);
            else
                m_store.DeleteTeamContact(m_ownerId, contactId, checked);
        },
        [] {});
    LoadContacts();
}

void TContactsPage::ContactTreeListDblClick(QTreeWidgetItem* item) {
    if (!item)
        return;
    QComboBox* list = DefaultListOf(item->data(0, InternalTypeRole).toString());
    if (!list)
        return;
    // A double-click makes the item's content (column 2) the default of its type when that text is
    // in the matching list; other types are ignored.
    const int index = list->findText(item->text(2));
    if (index >= 0)
        list->setCurrentIndex(index);
}

void TContactsPage::UpdateButtons() {
    const bool editor = bool(m_editor);
    const bool selected = ContactTreeList->currentItem() != nullptr;
    NewContactButton->setEnabled(editor);
    ModifyContactButton->setEnabled(editor && selected);
    // Remove needs only a selection, while New and Modify also need an editor callback.
    RemoveContactButton->setEnabled(selected);
}

bool TContactsPage::HasImage(const QString& internalType) const {
    // A player's fax has a badge, a team's or the club's homepage.
    static const QStringList common = {"e-mail", "phone", "cellularphone", "ICQ"};
    // The match is on exact text, so a player's homepage and a team's or club's fax get no icon
    // here, although TBadgeIcons::Contact would draw both.
    return common.contains(internalType) ||
           internalType == (m_ownerKind == TContactStore::PlayerOwner ? QLatin1String("fax")
                                                                      : QLatin1String("homepage"));
}
