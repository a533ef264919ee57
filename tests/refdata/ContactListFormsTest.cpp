/*
 * Runs one parameterised suite over the contact type and contact location dialogs, whose list and
 * entry forms share TReferenceListForm and TReferenceEntryForm. Each TableCase row holds factories
 * for both forms, the texts each table must show, a fixed row, and a free row with its id. It also
 * holds a reader that returns a stored row as text, visible, removable and internal key, and a way
 * to put a row in use through a player's contact. Before each test the fixture adds a user-made
 * contact type. Open then builds the list form for the current parameter. Stored reads from the
 * store, while IdOf reads from the open form's Rows. INSTANTIATE_TEST_SUITE_P names each
 * instantiation after TableCase::name.
 */
#include "RefdataFixture.h"

#include "model/TextOrder.h"

#include "refdata/ContactLocationForm.h"
#include "refdata/ContactLocationNewModifyForm.h"
#include "refdata/ContactTypeForm.h"
#include "refdata/ContactTypeNewModifyForm.h"

#include <QAction>
#include <QLabel>

#include <functional>

namespace {

// The contact type and contact location dialogs are twins: one table of their
// differences drives the same tests over both.
struct TableCase {
    // Becomes the suffix of each instantiated test name.
    const char* name;
    // Returns a raw pointer that the fixture takes over in m_form.
    std::function<TReferenceListForm*(TDataBaseDataModule&)> management;
    std::function<TReferenceEntryForm*(TDataBaseDataModule&, int)> entry;
    QString caption;
    QString header;
    QString column;
    QString noSelection;
    QString fixedName; // removable 0
    QString refusal;
    QString freeName; // removable 1, unused at first
    // The id of freeName, used to read that row back from the store.
    int freeId;
    // The expected confirmation text; it names "Zeppelin", the row the removal test creates.
    QString question;
    // Put into the in-use refusal text between "the" and the quoted name.
    QString kind;
    QString newCaption;
    QString modifyCaption;
    QString editLabel;
    QString checkBox;
    // Reads the row of that id: text, visible, removable, internal key (types only).
    std::function<std::tuple<QString, bool, bool, QString>(TDataBaseDataModule&, int)> read;
    // A contact of that row, owned by a player.
    std::function<void(TDataBaseDataModule&, int)> use;
};

class ContactListFormsTest : public RefdataTest, public ::testing::WithParamInterface<TableCase> {
protected:
    void SetUp() override {
        // The base setup runs first so the store is open. With removable set, Skype serves as the
        // contact type table's free row.
        RefdataTest::SetUp();
        // A type of the user's own (the shipped types are all fixed): id 8.
        TContactType skype;
        skype.usertypetext = "Skype";
        skype.visible = true;
        skype.removable = true;
        m_store.AddContactType(skype);
    }
    void Open() {
        // reset deletes the previous form, so each Open shows rows re-read from the store.
        m_form.reset(GetParam().management(m_store));
        Show(m_form.get());
    }
    QTreeWidget* List() const { return m_form->TreeList; }
    QTreeWidgetItem* Row(const QString& name) const { return ItemNamed(List(), 0, name); }
    void Focus(const QString& name) { List()->setCurrentItem(Row(name)); }
    // The visible check box sits in column 1 and the name in column 0.
    bool Checked(const QString& name) const { return Row(name)->checkState(1) == Qt::Checked; }
    auto Stored(int id) { return GetParam().read(m_store, id); }
    // Finds the entry dialog's name edit as its first QLineEdit child.
    QLineEdit* EntryEdit(QWidget* entry) { return entry->findChild<QLineEdit*>(); }
    // Looks only at the open form's Rows, so Open must come first; gives -1 when the name is
    // absent.
    int IdOf(const QString& name) {
        for (const TReferenceRow& row : m_form->Rows())
            if (row.name == name)
                return row.id;
        return -1;
    }

    std::unique_ptr<TReferenceListForm> m_form;
};

// Answers the next entry dialog of either table.
void WhenEntry(std::function<void(TReferenceEntryForm*)> action) {
    // Registering for the base type catches the entry dialog of either table.
    GuiTestHelpers::WhenModal<TReferenceEntryForm>(std::move(action));
}

TEST_P(ContactListFormsTest, ListsAllRowsSortedWithTheTablesTexts) {
    const TableCase& c = GetParam();
    // Confirms that freeId really names freeName before the list is checked.
    EXPECT_EQ(std::get<0>(Stored(c.freeId)), c.freeName);
    Open();
    EXPECT_EQ(m_form->windowTitle(), c.caption);
    EXPECT_EQ(m_form->HeaderLabel->text(), c.header);
    EXPECT_EQ(List()->headerItem()->text(0), c.column);
    EXPECT_EQ(m_form->NewButton->text(), "&New...");
    QStringList names;
    for (int i = 0; i < List()->topLevelItemCount(); ++i)
        names << List()->topLevelItem(i)->text(0);
    // The rows must follow TTextOrder's collator order, not plain code-point order.
    const QCollator order = TTextOrder::Collator();
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end(),
              [&](const QString& a, const QString& b) { return order.compare(a, b) < 0; });
    EXPECT_EQ(names, sorted);
    EXPECT_TRUE(names.contains(c.fixedName));
}

TEST_P(ContactListFormsTest, RemoveRefusesFixedRowsAndRowsInUseAndAsksForTheRest) {
    const TableCase& c = GetParam();
    Open();
    Focus(c.fixedName);
    QTest::keyClick(List(), Qt::Key_Delete);
    EXPECT_EQ(Messages(), QStringList{c.refusal});
    // The fixed row is refused outright and must remain stored under its name.
    EXPECT_EQ(std::get<0>(Stored(IdOf(c.fixedName))), c.fixedName);

    // Two contacts make the count in the message "2 contacts of players".
    c.use(m_store, c.freeId);
    c.use(m_store, c.freeId);
    m_messages->shown.clear();
    Focus(c.freeName);
    m_form->RemoveButton->click();
    EXPECT_EQ(Messages(), QStringList{"Palvane cannot remove the " + c.kind + " '" + c.freeName +
                                      "'. It is used by 2 contacts of players."});
    EXPECT_EQ(std::get<0>(Stored(c.freeId)), c.freeName);

    // A row of its own, unused: the question, then the removal.
    WhenEntry([](TReferenceEntryForm* e) {
        e->findChild<QLineEdit*>()->setText("Zeppelin");
        e->OKButton->click();
    });
    // The answered dialog creates Zeppelin, and ASSERT_GT stops the test if the re-read rows lack
    // it.
    m_form->NewButton->click();
    const int id = IdOf("Zeppelin");
    ASSERT_GT(id, 0);
    m_messages->shown.clear();
    Focus("Zeppelin");
    m_messages->Answer(QMessageBox::Cancel);
    QTest::keyClick(List(), Qt::Key_Delete);
    EXPECT_EQ(Messages(), QStringList{c.question});
    EXPECT_NE(Row("Zeppelin"), nullptr);
    m_messages->Answer(QMessageBox::Ok);
    QTest::keyClick(List(), Qt::Key_Delete);
    EXPECT_EQ(Row("Zeppelin"), nullptr);
    // Reading a removed id gives empty text.
    EXPECT_EQ(std::get<0>(Stored(id)), "");

    m_messages->shown.clear();
    // With no current row, both Remove and Modify report noSelection, one box each.
    List()->setCurrentItem(nullptr);
    m_form->RemoveButton->click();
    m_form->ModifyButton->click();
    EXPECT_EQ(Messages(), QStringList({c.noSelection, c.noSelection}));
}

TEST_P(ContactListFormsTest, FlagsChangeInMemoryOkWritesCancelAndNewDrop) {
    const TableCase& c = GetParam();
    Open();
    Focus(c.freeName);
    // A click on the row that already has focus toggles its flag. Cancel then discards the change,
    // so the stored flag stays true.
    Click(List(), Row(c.freeName));
    EXPECT_FALSE(Checked(c.freeName));
    m_form->CancelButton->click();
    EXPECT_TRUE(std::get<1>(Stored(c.freeId)));

    Open();
    Focus(c.freeName);
    QTest::keyClick(List(), Qt::Key_Space);
    // Opening New re-reads the list even when the entry dialog is rejected. The pending Space
    // toggle is lost, and OK writes the flag unchanged.
    WhenEntry([](TReferenceEntryForm* e) { e->reject(); });
    QTest::keyClick(List(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(Checked(c.freeName));
    m_form->OKButton->click();
    EXPECT_TRUE(std::get<1>(Stored(c.freeId)));

    Open();
    Focus(c.freeName);
    QTest::keyClick(List(), Qt::Key_Space);
    QTest::keyClick(List(), Qt::Key_Return); // OK is the default button
    EXPECT_EQ(m_form->result(), QDialog::Accepted);
    // Only the flag was written; text and removable keep their stored values.
    const auto [text, visible, removable, internal] = Stored(c.freeId);
    EXPECT_FALSE(visible);
    EXPECT_EQ(text, c.freeName);
    EXPECT_TRUE(removable);
}

TEST_P(ContactListFormsTest, ARowInUseKeepsItsFlag) {
    const TableCase& c = GetParam();
    // With the row in use, a click, Space and a click on the check-box column must all leave it
    // checked and stored visible.
    c.use(m_store, c.freeId);
    Open();
    Focus(c.freeName);
    Click(List(), Row(c.freeName));
    QTest::keyClick(List(), Qt::Key_Space);
    Click(List(), Row(c.freeName), 1);
    EXPECT_TRUE(Checked(c.freeName));
    m_form->OKButton->click();
    EXPECT_TRUE(std::get<1>(Stored(c.freeId)));

    // Its entry dialog must also lock the check box in the checked state.
    std::unique_ptr<TReferenceEntryForm> entry(c.entry(m_store, c.freeId));
    EXPECT_FALSE(entry->VisibleCheckBox->isEnabled());
    EXPECT_TRUE(entry->VisibleCheckBox->isChecked());
}

TEST_P(ContactListFormsTest, EntryDialogStoresAsTypedAndKeepsRemovable) {
    const TableCase& c = GetParam();
    {
        std::unique_ptr<TReferenceEntryForm> entry(c.entry(m_store, -1));
        Show(entry.get());
        EXPECT_EQ(entry->windowTitle(), c.newCaption);
        EXPECT_EQ(entry->VisibleCheckBox->text(), c.checkBox);
        EXPECT_TRUE(entry->VisibleCheckBox->isChecked());
        // Both entry dialogs cap the name at 62 characters.
        EXPECT_EQ(EntryEdit(entry.get())->maxLength(), 62);
        EXPECT_EQ(entry->findChild<QLabel*>()->text(), c.editLabel);
        EntryEdit(entry.get())->setText(c.freeName); // duplicates are not checked here
        entry->VisibleCheckBox->setChecked(false);
        entry->OKButton->click();
    }
    Open();
    int newId = -1;
    // The new row shares freeName, so it is told apart from the original by an id other than
    // freeId.
    for (const TReferenceRow& row : m_form->Rows())
        if (row.name == c.freeName && row.id != c.freeId)
            newId = row.id;
    ASSERT_GT(newId, 0);
    auto [text, visible, removable, internal] = Stored(newId);
    EXPECT_FALSE(visible);
    EXPECT_TRUE(removable);
    // New rows get no internal key; the location reader always returns an empty one.
    EXPECT_EQ(internal, "");

    // A fixed row changed here stays fixed.
    const int fixedId = IdOf(c.fixedName);
    {
        std::unique_ptr<TReferenceEntryForm> entry(c.entry(m_store, fixedId));
        EXPECT_EQ(entry->windowTitle(), c.modifyCaption);
        EXPECT_EQ(EntryEdit(entry.get())->text(), c.fixedName);
        // An empty name is accepted and stored, while the row stays visible and not removable.
        EntryEdit(entry.get())->setText("");
        entry->OKButton->click();
    }
    std::tie(text, visible, removable, internal) = Stored(fixedId);
    EXPECT_EQ(text, "");
    EXPECT_TRUE(visible);
    EXPECT_FALSE(removable);
}

TEST_P(ContactListFormsTest, DoubleClickOpensTheRowOrANewEntryBelowTheRows) {
    const TableCase& c = GetParam();
    Open();
    QString caption;
    auto look = [&](TReferenceEntryForm* e) {
        caption = e->windowTitle();
        e->reject();
    };
    WhenEntry(look);
    // Double-clicking a row opens Modify, and F2 does too.
    DoubleClick(List(), List()->visualItemRect(Row(c.freeName)).center());
    EXPECT_EQ(caption, c.modifyCaption);
    WhenEntry(look);
    // The point 3 pixels above the viewport's bottom lies below the last row, where a double-click
    // opens New.
    DoubleClick(List(), QPoint(20, List()->viewport()->height() - 3));
    EXPECT_EQ(caption, c.newCaption);
    WhenEntry(look);
    QTest::keyClick(List(), Qt::Key_F2);
    EXPECT_EQ(caption, c.modifyCaption);
}

// Maps a contact type onto the shared tuple, including its internal key.
std::tuple<QString, bool, bool, QString> ReadType(TDataBaseDataModule& store, int id) {
    TContactType type;
    store.GetContactType(id, type);
    return {type.usertypetext, type.visible, type.removable, type.internaltypetext};
}

// Locations have no internal key, so the last field is an empty string.
std::tuple<QString, bool, bool, QString> ReadLocation(TDataBaseDataModule& store, int id) {
    TContactLocation location;
    store.GetContactLocation(id, location);
    return {location.location, location.visible, location.removable, QString()};
}

// A contact of the type and location that player 1 owns.
void AddPlayerContact(TDataBaseDataModule& store, int typeId, int locationId) {
    TContact contact;
    contact.contacttype = QString::number(typeId);
    contact.location = QString::number(locationId);
    contact.content = QStringLiteral("555");
    // AddContact returns the new contact's id, which is linked to player 1 as its owner.
    store.LinkContact(1, store.AddContact(contact), TDataBaseDataModule::PlayerOwner);
}

// Types use Phone as the fixed row and Skype (id 8) as the free one; locations use Home and School
// (id 4). Each use lambda fixes the other table's id at 1.
const TableCase Cases[] = {
    {"ContactTypes",
     [](TDataBaseDataModule& s) -> TReferenceListForm* { return new TContactTypeForm(s); },
     [](TDataBaseDataModule& s, int id) -> TReferenceEntryForm* {
         return new TContactTypeNewModifyForm(s, id);
     },
     "Contacttypes", "Administrate the contacttypes", "Types", "No contacttype selected.",
     "Phone", "You cannot delete 'Phone'.", "Skype", 8,
     "Do you want to delete contacttype 'Zeppelin' from database?", "contact type",
     "New contacttype", "Modify contacttype", "Contac&ttype:", "Make contacttype &visible",
     ReadType,
     [](TDataBaseDataModule& s, int id) { AddPlayerContact(s, id, 1); }},
    {"ContactLocations",
     [](TDataBaseDataModule& s) -> TReferenceListForm* { return new TContactLocationForm(s); },
     [](TDataBaseDataModule& s, int id) -> TReferenceEntryForm* {
         return new TContactLocationNewModifyForm(s, id);
     },
     "Contactlocation", "Administrate the contactlocations", "Location",
     "No contactlocation selected.", "Home", "You cannot delete 'Home'", "School", 4,
     "Do you want to delete contactlocation 'Zeppelin' from database?", "contact location",
     "New contactlocation", "Modify contactlocation", "Contact&location:",
     "Make contactlocation &visible", ReadLocation,
     [](TDataBaseDataModule& s, int id) { AddPlayerContact(s, 1, id); }},
};

// The name lambda gives the suffixes ContactTypes and ContactLocations.
INSTANTIATE_TEST_SUITE_P(Tables, ContactListFormsTest, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
