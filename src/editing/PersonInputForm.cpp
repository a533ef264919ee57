/*
 * Edits one player in a four-tab dialog: names, address and birth date; contacts; position,
 * number, activity and team memberships; pictures. Given -1 as the player id, it first inserts a
 * provisional player linked to the given team, so the other tabs can attach rows to it at once,
 * and Cancel deletes that player again together with its preview files. Only the general tab is
 * filled on opening; the other tabs load on their first show through PageControlChange. Team and
 * picture changes are written to the store as they are made, while OK gathers every field through
 * CollectPlayer into one update, checked against the row version this form read.
 */
#include "editing/PersonInputForm.h"

#include "app/Glo.h"
#include "editing/BadgeIcons.h"
#include "editing/ChooseTeamForm.h"
#include "editing/ContactForm.h"
#include "editing/ContactsPage.h"
#include "editing/DayList.h"
#include "editing/FormParts.h"
#include "editing/ImagePreviewForm.h"
#include "editing/PictureForm.h"
#include "editing/PictureHandler.h"
#include "model/CityInformation.h"
#include "model/CountryInformation.h"
#include "platform/PalvaneError.h"
#include "shell/BuildClass.h"
#include "shell/ClubTreeModel.h"
#include "shell/ConflictResolver.h"
#include "shell/EditsPanel.h"
#include "shell/Dialogs.h"
#include "shell/GlobalContext.h"
#include "shell/MessageDialogs.h"
#include "store/DataStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Longest text the name and address edits accept.
constexpr int NameLength = 64;
const QString NoneAvailable = QStringLiteral("None Available");
const QString NoPicture = QStringLiteral("no picture");
// Item data role holding a picture's position in m_pictures.
constexpr int PictureIndexRole = Qt::UserRole;

// Tab indices, in the order the constructor adds the tabs.
enum TTab { tabGeneral = 0, tabContacts = 1, tabAdvanced = 2, tabPictures = 3 };

// Without leading and trailing blanks and control characters.
QString Trimmed(const QString& text) {
    // Every code unit up to 0x20 counts as blank, so tabs and line breaks are cut as well: a
    // leading space and a trailing tab around Ann leave Ann, and an all-blank text becomes empty.
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text.at(from).unicode() <= 0x20)
        ++from;
    while (to > from && text.at(to - 1).unicode() <= 0x20)
        --to;
    return text.mid(from, to - from);
}

// As stored while unchanged, so an untouched save writes back what was read.
QString Entered(const QLineEdit* edit, const QString& stored) {
    // Stored " Bo" left untouched is written back as " Bo"; any edit is trimmed, so typing " Bo "
    // gives "Bo".
    return edit->text() == stored ? stored : Trimmed(edit->text());
}

QLabel* BuddyLabel(const QString& text, QWidget* buddy, QWidget* parent) {
    return TFormParts::BuddyLabel(text, buddy, parent);
}

QLineEdit* NameEdit(const char* name, int length, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(length);
    return edit;
}

QComboBox* DropDownList(const char* name, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    // Not editable, so only listed entries can be chosen.
    combo->setEditable(false);
    return combo;
}

QPushButton* Button(const QString& text, const char* name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    return button;
}

// The path shortened from the left at its separators until it fits the width.
QString ShortenedPath(const QString& path, const QFontMetrics& metrics, int width) {
    // A path that fits, or a width of 0 or less, is returned unchanged.
    if (width <= 0 || metrics.horizontalAdvance(path) <= width)
        return path;
    // Splits at '/' only, and each pass drops the leftmost part: "/home/a/pics/x.jpg" first tries
    // ".../home/a/pics/x.jpg", then ".../a/pics/x.jpg", and so on.
    QStringList parts = path.split(QLatin1Char('/'));
    while (parts.size() > 1) {
        parts.removeFirst();
        const QString shortened = QStringLiteral(".../") + parts.join(QLatin1Char('/'));
        if (metrics.horizontalAdvance(shortened) <= width)
            return shortened;
    }
    // Down to the last part alone, which is returned without the prefix even when it is still too
    // wide.
    return parts.value(0);
}

} // namespace

TPersonInputForm::TPersonInputForm(TDataStore& store, const TBuildClass& builder,
                                   const TDialogs& dialogs, int playerId, int teamId,
                                   QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_store(store),
      m_builder(builder), m_dialogs(dialogs), m_playerId(playerId), m_newMode(playerId == -1) {
    setObjectName("PersonInputForm");
    setMinimumSize(418, 434);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName("PageControl");
    GeneralTabSheet = BuildGeneralTab();
    ContactsTabSheet = BuildContactsTab();
    AdvancedTabSheet = BuildAdvancedTab();
    PictureTabSheet = BuildPictureTab();
    PageControl->addTab(GeneralTabSheet, tr("General information"));
    PageControl->addTab(ContactsTabSheet, tr("Contacts"));
    PageControl->addTab(AdvancedTabSheet, tr("Advanced"));
    PageControl->addTab(PictureTabSheet, tr("Pictures"));

    OKButton = Button(tr("OK"), "OKButton", this);
    OKButton->setDefault(true);
    CancelButton = Button(tr("Cancel"), "CancelButton", this);
    HistoryButton = Button(tr("&History..."), "HistoryButton", this);
    // Not auto-default, so Enter still goes to OK.
    HistoryButton->setAutoDefault(false);
    // A new player has no history yet.
    HistoryButton->setVisible(!m_newMode && bool(m_dialogs.ShowHistory));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(HistoryButton);
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    EditsPanel = new TEditsPanel(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl);
    layout->addWidget(EditsPanel);
    layout->addLayout(buttons);

    connect(PageControl, &QTabWidget::currentChanged, this, &TPersonInputForm::PageControlChange);
    // Ctrl+Tab and Ctrl+Shift+Tab walk the tabs from any field; lists and trees would
    // otherwise keep the keys to themselves.
    for (const auto& [keys, step] : {std::pair{QKeySequence::NextChild, 1},
                                     std::pair{QKeySequence::PreviousChild, -1}})
        connect(new QShortcut(keys, this), &QShortcut::activated, this, [this, step = step] {
            const int count = PageControl->count();
            // The index wraps around both ends: with four tabs, Ctrl+Shift+Tab on the first gives
            // (0 - 1 + 4) % 4 = 3, the last tab.
            PageControl->setCurrentIndex((PageControl->currentIndex() + step + count) % count);
        });
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(HistoryButton, &QPushButton::clicked, this, [this] {
        // The title is the first and last names, trimmed so that one missing name leaves no stray
        // blank.
        if (m_dialogs.ShowHistory)
            m_dialogs.ShowHistory(0, m_playerId,
                                  (FirstNameEdit->text() + ' ' + LastNameEdit->text()).trimmed(),
                                  this);
    });

    // Filled before loading, because LoadModify finds the stored month by its name here; each
    // item's data is the month number.
    for (int month = 1; month <= 12; ++month)
        AgeMonthComboBox->addItem(TGlo::MonthName(month), month);
    // Either path sets m_playerId, which the contacts tab needs as its owner on the next line.
    if (m_newMode)
        CreateProvisionalPlayer(teamId);
    else
        LoadModify();
    ContactsTabSheet->SetOwner(m_playerId);

    // The change handlers are connected only after loading, so filling the fields does not run
    // them.
    connect(AgeMonthComboBox, &QComboBox::currentIndexChanged, this,
            &TPersonInputForm::AgeMonthComboBoxChange);
    connect(YearSpinEdit, &QSpinBox::valueChanged, this, &TPersonInputForm::YearChange);
    connect(AgeDayComboBox, &QComboBox::currentIndexChanged, this,
            &TPersonInputForm::AgeDayComboBoxChange);
    connect(AddressCountryComboBox, &QComboBox::currentIndexChanged, this,
            &TPersonInputForm::AddressCountryComboBoxChange);
    PageControl->setCurrentIndex(tabGeneral);
    FirstNameEdit->setFocus();
}

TPersonInputForm::~TPersonInputForm() = default;

// ---------------------------------------------------------------- building the tabs

QWidget* TPersonInputForm::BuildGeneralTab() {
    auto* tab = new QWidget;
    tab->setObjectName("GeneralTabSheet");

    FirstNameEdit = NameEdit("FirstNameEdit", NameLength, tab);
    MiddlenameEdit = NameEdit("MiddlenameEdit", NameLength, tab);
    LastNameEdit = NameEdit("LastNameEdit", NameLength, tab);
    NicknameEdit = NameEdit("NicknameEdit", NameLength, tab);
    auto* nameBox = new QGroupBox(tr("Name "), tab);
    auto* names = new QFormLayout(nameBox);
    names->addRow(BuddyLabel(tr("&Firstname:"), FirstNameEdit, nameBox), FirstNameEdit);
    names->addRow(BuddyLabel(tr("&Middlename:"), MiddlenameEdit, nameBox), MiddlenameEdit);
    names->addRow(BuddyLabel(tr("&Lastname:"), LastNameEdit, nameBox), LastNameEdit);
    names->addRow(BuddyLabel(tr("&Nickname:"), NicknameEdit, nameBox), NicknameEdit);

    AddressStreetEdit = NameEdit("AddressStreetEdit", NameLength, tab);
    AddressZipCodeEdit = NameEdit("AddressZipCodeEdit", NameLength, tab);
    AddressCountryComboBox = DropDownList("AddressCountryComboBox", tab);
    AddressCountryComboBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    AddressCityComboBox = DropDownList("AddressCityComboBox", tab);
    AddressCityComboBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Its focus-in event refills the city list through eventFilter.
    AddressCityComboBox->installEventFilter(this);
    CountrymanagmentBitBtn = Button(tr("Countrymanagement..."), "CountrymanagmentBitBtn", tab);
    CityManagmentBitBtn = Button(tr("Citymanagment..."), "CityManagmentBitBtn", tab);
    // The reference dialogs come from another part of the program.
    CountrymanagmentBitBtn->setEnabled(bool(m_dialogs.ShowCountryManagement));
    // Without the callback the button stays disabled, and its click handler returns at once
    // anyway.
    CityManagmentBitBtn->setEnabled(bool(m_dialogs.ShowCityManagement));
    QBoxLayout* countryRow = nullptr;
    QBoxLayout* cityRow = nullptr;
    // Puts each list and its management button in one row; the rows come back through countryRow
    // and cityRow.
    TFormParts::ListRows(AddressCountryComboBox, CountrymanagmentBitBtn, AddressCityComboBox,
                         CityManagmentBitBtn, countryRow, cityRow);
    auto* addressBox = new QGroupBox(tr("Address "), tab);
    auto* address = new QFormLayout(addressBox);
    address->addRow(BuddyLabel(tr("St&reet:"), AddressStreetEdit, addressBox), AddressStreetEdit);
    address->addRow(BuddyLabel(tr("&Zipcode:"), AddressZipCodeEdit, addressBox),
                    AddressZipCodeEdit);
    address->addRow(BuddyLabel(tr("Co&untry."), AddressCountryComboBox, addressBox), countryRow);
    address->addRow(BuddyLabel(tr("Cit&y:"), AddressCityComboBox, addressBox), cityRow);

    YearSpinEdit = new QSpinBox(tab);
    YearSpinEdit->setObjectName("YearSpinEdit");
    YearSpinEdit->setRange(1000, 3000);
    YearSpinEdit->setValue(1980);
    AgeMonthComboBox = DropDownList("AgeMonthComboBox", tab);
    AgeDayComboBox = DropDownList("AgeDayComboBox", tab);
    AgeDayComboBox->setMinimumContentsLength(2);
    auto* ageBox = new QGroupBox(tr("Age "), tab);
    auto* ageRow = new QHBoxLayout;
    ageRow->addWidget(YearSpinEdit);
    ageRow->addWidget(AgeMonthComboBox, 1);
    ageRow->addWidget(AgeDayComboBox);
    auto* age = new QFormLayout(ageBox);
    age->addRow(BuddyLabel(tr("Day of &birth:"), YearSpinEdit, ageBox), ageRow);

    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(nameBox);
    layout->addWidget(addressBox);
    layout->addWidget(ageBox);
    layout->addStretch();

    // Each list before its management button, as the rows read.
    const QList<QWidget*> order = {
        FirstNameEdit,       MiddlenameEdit,      LastNameEdit,           NicknameEdit,
        AddressStreetEdit,   AddressZipCodeEdit,  AddressCountryComboBox, CountrymanagmentBitBtn,
        AddressCityComboBox, CityManagmentBitBtn, YearSpinEdit,           AgeMonthComboBox,
        AgeDayComboBox};
    // Chains each widget to the next one, giving the tab order listed above.
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

    connect(CountrymanagmentBitBtn, &QPushButton::clicked, this,
            &TPersonInputForm::CountrymanagmentBitBtnClick);
    connect(CityManagmentBitBtn, &QPushButton::clicked, this,
            &TPersonInputForm::CityManagmentBitBtnClick);
    return tab;
}

TContactsPage* TPersonInputForm::BuildContactsTab() {
    // The contact editor is this folder's own: always there.
    auto* page = new TContactsPage(
        m_store,
        [this](int contactId, int ownerId, int ownerKind, QWidget* parent) {
            return ShowContactEditor(m_store, m_dialogs, contactId, ownerId, ownerKind, parent);
        },
        TContactStore::PlayerOwner);
    page->setObjectName("ContactsTabSheet");
    // The page's own widgets are also kept under this form's field names.
    ContactTreeList = page->ContactTreeList;
    NewContactButton = page->NewContactButton;
    ModifyContactButton = page->ModifyContactButton;
    RemoveContactButton = page->RemoveContactButton;
    PhoneNumberDefaultComboBox = page->PhoneDefaultComboBox;
    PhoneNumberDefaultComboBox->setObjectName("PhoneNumberDefaultComboBox");
    CellularphoneDefaultComboBox = page->CellularDefaultComboBox;
    CellularphoneDefaultComboBox->setObjectName("CellularphoneDefaultComboBox");
    EmailDefaultComboBox = page->EmailDefaultComboBox;
    return page;
}

QWidget* TPersonInputForm::BuildAdvancedTab() {
    auto* tab = new QWidget;
    tab->setObjectName("AdvancedTabSheet");

    PositionComboBox = DropDownList("PositionComboBox", tab);
    // Item data is the position code that CollectPlayer stores; codes run from 0 to PositionCount
    // - 1.
    for (int code = 0; code < TPlayerInfo::PositionCount; ++code)
        PositionComboBox->addItem(TPlayerInfo::PositionText(code), code);
    PositionComboBox->setCurrentIndex(3); // Center
    NumberSpinEdit = new QSpinBox(tab);
    NumberSpinEdit->setObjectName("NumberSpinEdit");
    // Shirt numbers from 0 to 1000; a new player starts with 1.
    NumberSpinEdit->setRange(0, 1000);
    NumberSpinEdit->setValue(1);
    CurrentlyActiveCheckBox = new QCheckBox(tr("Player is currently &active"), tab);
    CurrentlyActiveCheckBox->setObjectName("CurrentlyActiveCheckBox");
    auto* playerBox = new QGroupBox(tr("Player information "), tab);
    auto* player = new QFormLayout(playerBox);
    player->addRow(BuddyLabel(tr("&Position:"), PositionComboBox, playerBox), PositionComboBox);
    player->addRow(BuddyLabel(tr("&Number:"), NumberSpinEdit, playerBox), NumberSpinEdit);
    player->addRow(CurrentlyActiveCheckBox);

    VST = new QTreeView(tab);
    VST->setObjectName("VST");
    VST->setHeaderHidden(true);
    VST->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The model is set before the selection model is connected below, because a view has no
    // selection model until it has a model.
    VST->setModel(new TClubTreeModel(VST));
    JoinTeamButton = Button(tr("Join Team..."), "JoinTeamButton", tab);
    LeaveTeamButton = Button(tr("Leave Team"), "LeaveTeamButton", tab);
    SetAsMainButton = Button(tr("Set As Main"), "SetAsMainButton", tab);
    // SetTeamButtons enables these once a team node is current.
    LeaveTeamButton->setEnabled(false);
    SetAsMainButton->setEnabled(false);
    auto* totalLabel = new QLabel(tr("Total:"), tab);
    TeamCountLabel = new QLabel(tr("No Teams"), tab);
    TeamCountLabel->setObjectName("TeamCountLabel");
    auto* teamButtons = new QVBoxLayout;
    teamButtons->addWidget(JoinTeamButton);
    teamButtons->addWidget(LeaveTeamButton);
    teamButtons->addWidget(SetAsMainButton);
    teamButtons->addStretch();
    teamButtons->addWidget(totalLabel);
    teamButtons->addWidget(TeamCountLabel);
    MainTeamComboBox = DropDownList("MainTeamComboBox", tab);
    auto* teamsBox = new QGroupBox(tr("Teams "), tab);
    auto* teams = new QGridLayout(teamsBox);
    teams->addWidget(VST, 0, 0, 1, 2);
    teams->addLayout(teamButtons, 0, 2);
    teams->addWidget(BuddyLabel(tr("&Main team:"), MainTeamComboBox, teamsBox), 1, 0);
    teams->addWidget(MainTeamComboBox, 1, 1, 1, 2);
    teams->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(playerBox);
    layout->addWidget(teamsBox, 1);

    connect(VST->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TPersonInputForm::VSTChange);
    // Double-clicking a team makes it the main team.
    connect(VST, &QTreeView::doubleClicked, this, &TPersonInputForm::SetAsMainButtonClick);
    connect(JoinTeamButton, &QPushButton::clicked, this, &TPersonInputForm::JoinTeamButtonClick);
    connect(LeaveTeamButton, &QPushButton::clicked, this, &TPersonInputForm::LeaveTeamButtonClick);
    connect(SetAsMainButton, &QPushButton::clicked, this, &TPersonInputForm::SetAsMainButtonClick);
    connect(MainTeamComboBox, &QComboBox::currentIndexChanged, this,
            &TPersonInputForm::MainTeamComboBoxChange);
    return tab;
}

QWidget* TPersonInputForm::BuildPictureTab() {
    auto* tab = new QWidget;
    tab->setObjectName("PictureTabSheet");

    PictureTreeList = new QTreeWidget(tab);
    PictureTreeList->setObjectName("PictureTreeList");
    PictureTreeList->setColumnCount(1);
    PictureTreeList->setHeaderHidden(true);
    PictureTreeList->setRootIsDecorated(false);
    PictureTreeList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    AddPictureButton = Button(tr("&Add..."), "AddPictureButton", tab);
    RemovePictureButton = Button(tr("Remove"), "RemovePictureButton", tab);
    PictureImage = new QLabel(NoPicture, tab);
    PictureImage->setObjectName("PictureImage");
    PictureImage->setAlignment(Qt::AlignCenter);
    PictureImage->setFrameShape(QFrame::Box);
    // A fixed square for the big preview.
    PictureImage->setFixedSize(165, 165);
    PictureImage->setCursor(Qt::PointingHandCursor);
    // A click on the image opens the original file, through eventFilter.
    PictureImage->installEventFilter(this);
    DefaultPictureComboBox = DropDownList("DefaultPictureComboBox", tab);

    auto* pictureButtons = new QHBoxLayout;
    pictureButtons->addWidget(AddPictureButton);
    pictureButtons->addWidget(RemovePictureButton);
    pictureButtons->addStretch();
    auto* listColumn = new QVBoxLayout;
    listColumn->addWidget(PictureTreeList, 1);
    listColumn->addLayout(pictureButtons);
    auto* top = new QHBoxLayout;
    top->addLayout(listColumn, 1);
    top->addWidget(PictureImage, 0, Qt::AlignTop);
    auto* defaultRow = new QHBoxLayout;
    defaultRow->addWidget(BuddyLabel(tr("Default &picture:"), DefaultPictureComboBox, tab));
    defaultRow->addWidget(DefaultPictureComboBox, 1);

    FilenameLabel = new QLabel(NoneAvailable, tab);
    FilenameLabel->setObjectName("FilenameLabel");
    FilenameLabel->setMinimumWidth(100);
    // The ignored width keeps a long path from widening the dialog; ShowPictureInformation
    // shortens the text to the label's width instead.
    FilenameLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    DescriptionLabel = new QLabel(NoneAvailable, tab);
    DescriptionLabel->setObjectName("DescriptionLabel");
    CommentLabel = new QLabel(NoneAvailable, tab);
    CommentLabel->setObjectName("CommentLabel");
    CommentLabel->setWordWrap(true);
    auto* informationBox = new QGroupBox(tr("Information "), tab);
    auto* information = new QFormLayout(informationBox);
    information->addRow(tr("Filename:"), FilenameLabel);
    information->addRow(tr("Description:"), DescriptionLabel);
    information->addRow(tr("Comment:"), CommentLabel);

    auto* layout = new QVBoxLayout(tab);
    layout->addLayout(top, 1);
    layout->addLayout(defaultRow);
    layout->addWidget(informationBox);

    connect(AddPictureButton, &QPushButton::clicked, this,
            &TPersonInputForm::AddPictureButtonClick);
    connect(RemovePictureButton, &QPushButton::clicked, this,
            &TPersonInputForm::RemovePictureButtonClick);
    // Both keyboard moves and clicks on the current item show its information.
    connect(PictureTreeList, &QTreeWidget::currentItemChanged, this,
            &TPersonInputForm::PictureTreeListClick);
    connect(PictureTreeList, &QTreeWidget::itemClicked, this,
            &TPersonInputForm::PictureTreeListClick);
    connect(PictureTreeList, &QTreeWidget::itemDoubleClicked, this,
            &TPersonInputForm::PictureTreeListDblClick);
    return tab;
}

// ---------------------------------------------------------------- opening

void TPersonInputForm::CreateProvisionalPlayer(int teamId) {
    m_store.GetClub(m_club);
    TPlayerInfo player;
    player.timecreated = QDateTime::currentDateTime();
    player.default_teamid = teamId;
    // The row and its team link come together, so contacts, pictures and further teams
    // can be attached at once.
    m_store.RunInTransaction([&] {
        // AddPlayer returns the new id, used at once for the team link.
        m_playerId = m_store.AddPlayer(player);
        m_store.AddPlayerToTeam(teamId, m_playerId);
    });
    // The team the player is added to is also his main team.
    m_mainTeamId = teamId;
    m_stored = player;
    m_stored.row_version = 1; // as every new row starts

    {
        // Sets January without running the month handler, then fills the days for January of the
        // spin box's year.
        const QSignalBlocker blockMonth(AgeMonthComboBox);
        AgeMonthComboBox->setCurrentIndex(0);
    }
    TDayList::Fill(AgeDayComboBox, 1, YearSpinEdit->value());
    // A new player starts active.
    CurrentlyActiveCheckBox->setChecked(true);
    setWindowTitle(tr("Add player"));

    // A new player starts at the club's own address.
    TClubInfo club;
    m_store.GetClub(club);
    int cityId = -1;
    int countryId = -1;
    // Both ids start at -1; any id left at -1 shows as no selection in the lists below.
    m_store.GetClubAddressIds(club.clubid, cityId, countryId);
    FillCountries(countryId);
    // With false, a city the list does not hold is looked up rather than replaced by the first
    // city.
    FillCities(SelectedCountryId(), cityId, false);
}

void TPersonInputForm::LoadModify() {
    // m_stored keeps the row as read: CollectPlayer takes unshown fields from it, and accept
    // checks its row_version.
    m_store.GetPlayer(m_playerId, m_stored);
    const TPlayerInfo& player = m_stored;
    m_mainTeamId = player.default_teamid;
    TFormParts::ShowStoredText(FirstNameEdit, player.name_first);
    TFormParts::ShowStoredText(MiddlenameEdit, player.name_middle);
    TFormParts::ShowStoredText(LastNameEdit, player.name_last);
    TFormParts::ShowStoredText(NicknameEdit, player.name_nick);
    TFormParts::ShowStoredText(AddressStreetEdit, player.address_street);
    TFormParts::ShowStoredText(AddressZipCodeEdit, player.address_zipcode);

    int cityId = -1;
    int countryId = -1;
    m_store.GetPlayerAddressIds(m_playerId, cityId, countryId);
    FillCountries(countryId);
    FillCities(SelectedCountryId(), cityId, false);

    {
        // Signals are blocked because ReloadStored runs this method while the change handlers are
        // connected.
        const QSignalBlocker blockYear(YearSpinEdit);
        YearSpinEdit->setValue(player.age_year);
    }
    {
        const QSignalBlocker blockMonth(AgeMonthComboBox);
        AgeMonthComboBox->setCurrentIndex(
            AgeMonthComboBox->findText(TGlo::MonthName(player.age_month)));
    }
    // Fills the days for the stored month and year with the stored day chosen; that day becomes
    // the remembered m_birthDay.
    TDayList::Fill(AgeDayComboBox, AgeMonthComboBox->currentData().toInt(), YearSpinEdit->value(),
                   player.age_day);
    m_birthDay = TDayList::SelectedDay(AgeDayComboBox);

    // Kept as stored until the contacts tab is opened.
    ContactsTabSheet->SetDefaults({player.default_phonenumber, player.default_cellularphone,
                                   player.default_emailaddress, QString()});
    NumberSpinEdit->setValue(player.player_number);
    CurrentlyActiveCheckBox->setChecked(player.currentlyactive == 1);
    // An out-of-range code keeps the position already shown.
    if (player.player_position >= 0 && player.player_position < TPlayerInfo::PositionCount)
        PositionComboBox->setCurrentIndex(player.player_position);
    setWindowTitle(QStringLiteral("%1 %2").arg(player.name_first, player.name_last));
}

void TPersonInputForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centred on the primary screen's free area on the first show only; later shows keep the place
    // the user moved the dialog to.
    if (m_centred)
        return;
    m_centred = true;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

bool TPersonInputForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == AddressCityComboBox && event->type() == QEvent::FocusIn)
        AddressCityComboBoxEnter();
    else if (watched == PictureImage && event->type() == QEvent::MouseButtonRelease)
        PictureImageClick();
    // The event is always passed on, so the combo still takes focus and the label still gets its
    // release.
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------- address and date

void TPersonInputForm::FillCountries(int countryId) {
    // Blocked so that neither clearing nor choosing runs AddressCountryComboBoxChange, which would
    // reset the city to the first one.
    const QSignalBlocker block(AddressCountryComboBox);
    AddressCountryComboBox->clear();
    // Lists the countries the builder supplies; each entry's data is read back through
    // TBuildClass::CountryOf.
    m_builder.FillCountryCombo(AddressCountryComboBox, true);
    for (int i = 0; i < AddressCountryComboBox->count(); ++i)
        if (TBuildClass::CountryOf(AddressCountryComboBox, i).countryid == countryId) {
            AddressCountryComboBox->setCurrentIndex(i);
            return;
        }
    // A hidden country is listed as well, so an untouched save keeps it; the reserved
    // row (never in GetCountries) and a missing one show as no selection.
    TCountryList all;
    m_store.GetCountries(all);
    for (const auto& country : all)
        if (country->countryid == countryId) {
            AddressCountryComboBox->addItem(country->country_local, QVariant::fromValue(*country));
            AddressCountryComboBox->setCurrentIndex(AddressCountryComboBox->count() - 1);
            return;
        }
    AddressCountryComboBox->setCurrentIndex(-1);
}

void TPersonInputForm::FillCities(int countryId, int cityId, bool firstWhenMissing) {
    // Blocked for the same reason as the country list: clearing and choosing must not count as a
    // user change.
    const QSignalBlocker block(AddressCityComboBox);
    AddressCityComboBox->clear();
    m_builder.FillCityCombo(countryId, AddressCityComboBox, true);
    for (int i = 0; i < AddressCityComboBox->count(); ++i)
        if (TBuildClass::CityOf(AddressCityComboBox, i).cityid == cityId) {
            AddressCityComboBox->setCurrentIndex(i);
            return;
        }
    if (firstWhenMissing)
        return; // FillCityCombo selected the first city
    // Ids of 0 or below and the reserved city are never fetched; they show as no selection.
    if (cityId > 0 && cityId != m_store.GetReservedCityId()) {
        TCityInformation city;
        // Set to -1 before the lookup, so a city that GetCity does not find fails the match below.
        city.cityid = -1;
        m_store.GetCity(city, cityId);
        if (city.cityid == cityId) {
            AddressCityComboBox->addItem(city.name, QVariant::fromValue(city));
            AddressCityComboBox->setCurrentIndex(AddressCityComboBox->count() - 1);
            return;
        }
    }
    AddressCityComboBox->setCurrentIndex(-1);
}

int TPersonInputForm::SelectedCountryId() const {
    const int index = AddressCountryComboBox->currentIndex();
    return index < 0 ? -1 : TBuildClass::CountryOf(AddressCountryComboBox, index).countryid;
}

int TPersonInputForm::SelectedCityId() const {
    const int index = AddressCityComboBox->currentIndex();
    return index < 0 ? -1 : TBuildClass::CityOf(AddressCityComboBox, index).cityid;
}

void TPersonInputForm::AddressCountryComboBoxChange() {
    // A newly chosen country starts on its first city.
    FillCities(SelectedCountryId(), -1, true);
}

void TPersonInputForm::AddressCityComboBoxEnter() {
    // Refilled on every focus, so cities added elsewhere appear, while the current choice is kept.
    FillCities(SelectedCountryId(), SelectedCityId(), false);
}

void TPersonInputForm::CountrymanagmentBitBtnClick() {
    if (!m_dialogs.ShowCountryManagement)
        return;
    // The ids are taken before the dialog runs, since refilling the lists afterwards clears them.
    const int country = SelectedCountryId();
    const int city = SelectedCityId();
    m_dialogs.ShowCountryManagement(this);
    FillCountries(country);
    // The city is looked up under whatever country is selected after the refill.
    FillCities(SelectedCountryId(), city, false);
}

void TPersonInputForm::CityManagmentBitBtnClick() {
    if (!m_dialogs.ShowCityManagement)
        return;
    const int country = SelectedCountryId();
    const int city = SelectedCityId();
    m_dialogs.ShowCityManagement(this);
    // The country list is unchanged here; only the cities are refilled.
    FillCities(country, city, false);
}

void TPersonInputForm::AgeMonthComboBoxChange() {
    FillDays(false);
}

void TPersonInputForm::YearChange() {
    // February follows the year: 29 February shows as the 28th in a common year and
    // comes back when the year is a leap year again.
    FillDays(true);
}

void TPersonInputForm::AgeDayComboBoxChange() {
    // A list with nothing chosen leaves the remembered day as it was.
    if (AgeDayComboBox->currentIndex() >= 0)
        m_birthDay = TDayList::SelectedDay(AgeDayComboBox);
}

void TPersonInputForm::FillDays(bool clampDay) {
    const int month = AgeMonthComboBox->currentData().toInt();
    const int year = YearSpinEdit->value();
    // The number of days the month has in that year, from TDayList.
    const int last = TDayList::DaysIn(month, year);
    // Filling must not run AgeDayComboBoxChange, which would overwrite m_birthDay with a clamped
    // day.
    const QSignalBlocker block(AgeDayComboBox);
    // For example, with birth day 29 in February: year 2001 gives last 28, so the list shows 28
    // while m_birthDay stays 29; year 2004 gives last 29 and the 29th returns. A month change
    // (clampDay false) takes the day the refilled list shows as the new remembered day.
    if (m_birthDay <= last || !clampDay) {
        TDayList::Fill(AgeDayComboBox, month, year, m_birthDay);
        m_birthDay = TDayList::SelectedDay(AgeDayComboBox);
    } else {
        TDayList::Fill(AgeDayComboBox, month, year, last);
    }
}

// ---------------------------------------------------------------- tabs

void TPersonInputForm::PageControlChange(int index) {
    // Each tab loads on its first show; contacts and pictures load once, while the team buttons
    // are refreshed on every visit.
    switch (index) {
    case tabContacts:
        if (!ContactsTabSheet->Loaded())
            ContactsTabSheet->LoadContacts();
        break;
    case tabAdvanced:
        if (!m_advancedLoaded)
            LoadTeams();
        SetTeamButtons();
        break;
    case tabPictures:
        if (!m_picturesLoaded)
            LoadPictures();
        PictureTreeList->setFocus();
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- contacts

// ---------------------------------------------------------------- teams

void TPersonInputForm::LoadTeams() {
    // Set first; the method also serves as the reload after each team change and in accept.
    m_advancedLoaded = true;
    m_club = TClubInfo();
    m_store.GetClub(m_club);
    m_teams.clear();
    // Only the teams this player is in.
    m_store.GetTeamsOfPlayer(m_playerId, m_teams);
    m_builder.BuildClubTree(VST, m_club, 2, nullptr, m_teams);
    VST->expandAll();

    {
        // Blocked because the first addItem makes the first team current, and
        // MainTeamComboBoxChange would take it as the main team.
        const QSignalBlocker block(MainTeamComboBox);
        MainTeamComboBox->clear();
        for (const auto& team : m_teams)
            MainTeamComboBox->addItem(
                QStringLiteral("%1, %2").arg(team->teamname, team->teamsubname), team->teamid);
        // The index is -1 when m_mainTeamId is not one of his teams.
        MainTeamComboBox->setCurrentIndex(MainTeamComboBox->findData(m_mainTeamId));
        // A main team the player is no longer in gives way to his first team; without
        // any team the stored main team stays.
        if (MainTeamComboBox->currentIndex() < 0 && MainTeamComboBox->count() > 0) {
            MainTeamComboBox->setCurrentIndex(0);
            m_mainTeamId = MainTeamComboBox->itemData(0).toInt();
        }
    }
    SetTeamButtons();
    const int count = int(m_teams.size());
    // For example, 0 teams gives "No Teams", 1 gives "1 Team" and 3 gives "3 teams".
    TeamCountLabel->setText(count == 0   ? tr("No Teams")
                            : count == 1 ? tr("1 Team")
                                         : tr("%1 teams").arg(count));
}

const TTeamInfo* TPersonInputForm::TeamOfNode(const QModelIndex& node) const {
    const TClubTreeModel* model = TBuildClass::TreeModel(VST);
    const TNodeData* data = model ? model->NodeData(node) : nullptr;
    // Only team nodes whose index lies inside m_teams count; the club, groups and any other node
    // give nullptr.
    if (!data || data->kind != nkTeam || data->index < 0 || data->index >= int(m_teams.size()))
        return nullptr;
    return m_teams[size_t(data->index)].get();
}

void TPersonInputForm::SetTeamButtons() {
    const bool onTeam = TeamOfNode(VST->currentIndex()) != nullptr;
    SetAsMainButton->setEnabled(onTeam);
    // Leaving needs a second team, which LeaveTeamButtonClick checks as well.
    LeaveTeamButton->setEnabled(onTeam && m_teams.size() > 1);
    JoinTeamButton->setEnabled(true);
}

void TPersonInputForm::VSTChange() {
    SetTeamButtons();
}

void TPersonInputForm::ShowMainTeam() {
    const QSignalBlocker block(MainTeamComboBox);
    // An id that the list does not hold leaves no choice shown; blocking keeps the handler from
    // running again.
    MainTeamComboBox->setCurrentIndex(MainTeamComboBox->findData(m_mainTeamId));
}

void TPersonInputForm::JoinTeamButtonClick() {
    QList<int> current;
    for (const auto& team : m_teams)
        current << team->teamid;
    // The current memberships go to the chooser; -1 means none was chosen, and the tree is
    // reloaded either way.
    const int teamId = ShowChooseTeam(m_store, m_builder, current, this);
    if (teamId != -1)
        m_store.AddPlayerToTeam(teamId, m_playerId);
    LoadTeams();
}

void TPersonInputForm::LeaveTeamButtonClick() {
    const TTeamInfo* team = TeamOfNode(VST->currentIndex());
    // Never the last team.
    if (team && m_teams.size() > 1)
        m_store.RemovePlayerFromTeam(team->teamid, m_playerId);
    // Reloaded even when nothing was removed; leaving the main team makes LoadTeams fall back to
    // the first team.
    LoadTeams();
}

void TPersonInputForm::SetAsMainButtonClick() {
    const TTeamInfo* team = TeamOfNode(VST->currentIndex());
    if (!team)
        return;
    // Only the form's main team changes here; it is stored on OK.
    m_mainTeamId = team->teamid;
    ShowMainTeam();
    SetTeamButtons();
}

void TPersonInputForm::MainTeamComboBoxChange() {
    // Index -1 from an emptied list leaves the main team as it was.
    if (MainTeamComboBox->currentIndex() >= 0)
        m_mainTeamId = MainTeamComboBox->currentData().toInt();
}

// ---------------------------------------------------------------- pictures

void TPersonInputForm::LoadPictures() {
    // The default to keep: the stored one on the first load, the one chosen in the list on later
    // reloads.
    const QString remembered = m_picturesLoaded ? DefaultPictureComboBox->currentData().toString()
                                                : m_stored.default_picture;
    m_picturesLoaded = true;
    ShowPictureInformation(nullptr);
    {
        // Blocked so clearing does not run PictureTreeListClick against entries about to be
        // replaced.
        const QSignalBlocker blockList(PictureTreeList);
        PictureTreeList->clear();
    }
    DefaultPictureComboBox->clear();
    m_store.GetPlayerPictures(m_playerId, m_pictures);
    // Built once and shared by every item.
    static const QIcon pictureIcon = TBadgeIcons::Picture();
    for (int i = 0; i < int(m_pictures.size()); ++i) {
        const TPictureInformation& picture = *m_pictures[size_t(i)];
        // A picture without a description goes by its file name.
        const QString name = picture.description.isEmpty()
                                 ? QFileInfo(picture.originallocation).fileName()
                                 : picture.description;
        auto* item = new QTreeWidgetItem({name});
        item->setIcon(0, pictureIcon);
        // The position in m_pictures, read back by SelectedPicture.
        item->setData(0, PictureIndexRole, i);
        {
            const QSignalBlocker blockList(PictureTreeList);
            PictureTreeList->addTopLevelItem(item);
        }
        // The default list's data is the small preview file name, the same text that
        // default_picture holds.
        DefaultPictureComboBox->addItem(name, picture.smallpreviewfilename);
    }
    const int index = DefaultPictureComboBox->findData(remembered);
    // Chooses the remembered default, else the first picture, else none.
    DefaultPictureComboBox->setCurrentIndex(index >= 0                            ? index
                                            : DefaultPictureComboBox->count() > 0 ? 0
                                                                                  : -1);
    // Shows the current item's information; with no current item, the labels stay at "None
    // Available" from the reset above.
    PictureTreeListClick();
}

const TPictureInformation* TPersonInputForm::SelectedPicture() const {
    const QTreeWidgetItem* item = PictureTreeList->currentItem();
    if (!item)
        return nullptr;
    const int index = item->data(0, PictureIndexRole).toInt();
    // An index outside m_pictures gives nullptr.
    return index >= 0 && index < int(m_pictures.size()) ? m_pictures[size_t(index)].get() : nullptr;
}

void TPersonInputForm::ShowPictureInformation(const TPictureInformation* picture) {
    // Cleared first, so a picture whose preview is missing or unreadable shows the no-picture
    // text.
    PictureImage->setPixmap(QPixmap());
    PictureImage->setText(NoPicture);
    if (!picture) {
        FilenameLabel->setText(NoneAvailable);
        FilenameLabel->setToolTip(QString());
        DescriptionLabel->setText(NoneAvailable);
        CommentLabel->setText(NoneAvailable);
        return;
    }
    FilenameLabel->setText(ShortenedPath(picture->originallocation, FilenameLabel->fontMetrics(),
                                         FilenameLabel->width()));
    // The tooltip holds the full path that the label may shorten.
    FilenameLabel->setToolTip(picture->originallocation);
    DescriptionLabel->setText(picture->description);
    CommentLabel->setText(picture->comment);
    if (!picture->bigpreviewfilename.isEmpty()) {
        // Only the big preview is shown here; the original opens through PictureImageClick.
        const QImage preview = TPictureHandler::Load(picture->bigpreviewfilename);
        if (!preview.isNull())
            PictureImage->setPixmap(QPixmap::fromImage(preview));
    }
}

void TPersonInputForm::PictureTreeListClick() {
    if (const TPictureInformation* picture = SelectedPicture())
        ShowPictureInformation(picture);
}

void TPersonInputForm::PictureTreeListDblClick() {
    if (const TPictureInformation* picture = SelectedPicture()) {
        // Makes the double-clicked picture the default, matched by its small preview file name.
        const int index = DefaultPictureComboBox->findData(picture->smallpreviewfilename);
        if (index >= 0)
            DefaultPictureComboBox->setCurrentIndex(index);
    }
}

void TPersonInputForm::PictureImageClick() {
    const TPictureInformation* picture = SelectedPicture();
    // Opens the original only while its file still exists.
    if (picture && QFileInfo(picture->originallocation).isFile())
        ShowImagePreview(picture->originallocation, this);
}

void TPersonInputForm::AddPictureButtonClick() {
    // The list reloads only when the import dialog was accepted.
    if (ShowPictureImport(m_store, m_playerId, TPictureHandler::PlayerOwner, this) ==
        QDialog::Accepted)
        LoadPictures();
    PictureTreeList->setFocus();
}

void TPersonInputForm::RemovePictureButtonClick() {
    if (const TPictureInformation* picture = SelectedPicture()) {
        // Copied out of the list entry before the write; LoadPictures at the end replaces that
        // entry.
        const QString big = picture->bigpreviewfilename;
        const QString small = picture->smallpreviewfilename;
        const int pictureId = picture->pictureid;
        const int version = picture->row_version;
        const bool removed = TConflictResolver::Write(
            *this,
            [&](bool overwrite) {
                // Uses the version read with the list, or 0 when the user chose to delete over
                // another change.
                m_store.DeletePlayerPicture(m_playerId, pictureId, overwrite ? 0 : version);
            },
            [] {});
        // The previews are the program's own; the user's source file stays.
        if (removed)
            for (const QString& file : {big, small})
                if (!file.isEmpty() && QFileInfo(file).isFile())
                    QFile::remove(file);
    }
    // Reloaded whether or not anything was removed, so the list and the default match the store.
    LoadPictures();
}

// ---------------------------------------------------------------- closing

TPlayerInfo TPersonInputForm::CollectPlayer() const {
    // A fresh record: only the fields set here reach UpdatePlayer, and accept adds the row
    // version.
    TPlayerInfo player;
    player.name_first = Entered(FirstNameEdit, m_stored.name_first);
    player.name_middle = Entered(MiddlenameEdit, m_stored.name_middle);
    player.name_last = Entered(LastNameEdit, m_stored.name_last);
    player.name_nick = Entered(NicknameEdit, m_stored.name_nick);
    player.age_year = YearSpinEdit->value();
    // With no month chosen, 0 is stored.
    player.age_month =
        AgeMonthComboBox->currentIndex() < 0 ? 0 : AgeMonthComboBox->currentData().toInt();
    player.age_day = TDayList::SelectedDay(AgeDayComboBox);
    player.address_street = Entered(AddressStreetEdit, m_stored.address_street);
    player.address_zipcode = Entered(AddressZipCodeEdit, m_stored.address_zipcode);
    const int country = SelectedCountryId();
    const int city = SelectedCityId();
    // Without a choice, the reserved country or city id is stored; ids are written as decimal
    // text.
    player.address_country =
        QString::number(country >= 0 ? country : m_store.GetReservedCountryId());
    player.address_city = QString::number(city >= 0 ? city : m_store.GetReservedCityId());
    player.player_position = PositionComboBox->currentData().toInt();
    player.player_number = NumberSpinEdit->value();
    player.currentlyactive = CurrentlyActiveCheckBox->isChecked() ? 1 : 0;
    player.default_teamid = m_mainTeamId;
    const TDefaultContacts defaults = ContactsTabSheet->Defaults();
    player.default_phonenumber = defaults.phone;
    player.default_cellularphone = defaults.cellular;
    player.default_emailaddress = defaults.email;
    // Without pictures the default is empty; accept loads the pictures first, so this case means
    // the player has none.
    player.default_picture =
        m_pictures.empty() ? QString() : DefaultPictureComboBox->currentData().toString();
    // Gender and state have no field on the form, so the stored values go back unchanged.
    player.gender = m_stored.gender;
    player.address_state = m_stored.address_state;
    return player;
}

void TPersonInputForm::accept() {
    bool written = false;
    try {
        // Teams are reloaded first, so the main team written is one the player is still in.
        LoadTeams();
        // Loading the pictures here puts the stored default in the list; otherwise CollectPlayer
        // would find m_pictures empty and write no default.
        if (!m_picturesLoaded)
            LoadPictures();
        TPlayerInfo player = CollectPlayer();
        // Written only over the version this form read, unless the user keeps his edits
        // over another's change.
        written = TConflictResolver::Write(
            *this,
            [&](bool overwrite) {
                // 0 is passed when overwriting; otherwise the version read is passed.
                player.row_version = overwrite ? 0 : m_stored.row_version;
                m_store.UpdatePlayer(m_playerId, player);
            },
            [this] { ReloadStored(); }, EditsPanel);
    } catch (const EPalvaneError& error) {
        // A server out of reach, or one that refuses the login's write: the form stays
        // open with what was typed, to be saved again.
        TMessageDialogs::ShowException(error, this);
        return;
    }
    if (written)
        QDialog::accept();
}

// Re-reads m_stored, and with it the version the next save is checked against, then refreshes each
// tab already loaded.
void TPersonInputForm::ReloadStored() {
    LoadModify();
    LoadTeams();
    if (ContactsTabSheet->Loaded()) {
        ContactsTabSheet->LoadContacts();
        // The contacts were reloaded, so the stored defaults are chosen again among them.
        ContactsTabSheet->SelectDefaults({m_stored.default_phonenumber,
                                          m_stored.default_cellularphone,
                                          m_stored.default_emailaddress, QString()});
    }
    if (m_picturesLoaded)
        LoadPictures();
}

void TPersonInputForm::reject() {
    // Only a new player's provisional row is discarded; an edited player keeps the team and
    // picture changes already written.
    if (m_newMode)
        DiscardProvisionalPlayer();
    QDialog::reject();
}

void TPersonInputForm::DiscardProvisionalPlayer() {
    // Runs once; -1 means no row was ever inserted.
    if (m_discarded || m_playerId == -1)
        return;
    TPictureList pictures;
    // Read before the player is deleted, to know which preview files to remove afterwards.
    m_store.GetPlayerPictures(m_playerId, pictures);
    m_store.DeleteProvisionalPlayer(m_playerId);
    m_discarded = true;
    // Only the previews are removed; the user's original files stay.
    for (const auto& picture : pictures)
        for (const QString& file : {picture->bigpreviewfilename, picture->smallpreviewfilename})
            if (!file.isEmpty() && QFileInfo(file).isFile())
                QFile::remove(file);
}

int ShowPersonInput(const TContext& context, int playerId, int teamId, QWidget* parent) {
    // Without an open store no dialog is shown.
    if (!context.store.IsOpen())
        return QDialog::Rejected;
    TPersonInputForm form(context.store, context.builder, context.dialogs, playerId, teamId,
                          parent);
    // Modal; returns Accepted after a written OK and Rejected after Cancel.
    return form.exec();
}

int ShowPersonInput(int playerId, int teamId, QWidget* parent) {
    // Same as above on the global context.
    return ShowPersonInput(GlobalContext(), playerId, teamId, parent);
}
