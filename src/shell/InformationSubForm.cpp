/*
 * A side pane showing the selected club, team and player in three stacked sections, of which only
 * one section's content is visible at a time. Notify reacts to dispatcher events and stores copies
 * of the shown records in m_club, m_team and m_player. The labels are refilled from these copies
 * and from store counts, and a record that is null or has id 0 is treated as none. Counts are read
 * only while the context's store is open, and are zero otherwise. Clipboard buttons and context
 * menus copy the full address, homepage labels open the web address on a left click, and a click
 * on the photo asks the context's dialogs for a preview.
 */
#include "shell/InformationSubForm.h"

#include "shell/DataModule1.h"
#include "shell/Dialogs.h"
#include "shell/ElidedLabel.h"
#include "app/EventHandler.h"
#include "shell/GlobalContext.h"
#include "shell/ViewRegistration.h"
#include "store/DataStore.h"

#include <QAction>
#include <QClipboard>
#include <QEvent>
#include <QFile>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Text put in every contact row of a section that shows no record.
const QString NoneAvailable = QStringLiteral("None Available");
// Placeholder city and country values: AddressText leaves them out of the address shown in the
// pane but keeps them in the copied address.
const QString ReservedCity = QStringLiteral("RESERVED_CITY");
const QString ReservedCountry = QStringLiteral("RESERVED_COUNTRY");
// Address lines are joined with CR LF, and the clipboard receives that form too.
const QString CRLF = QStringLiteral("\r\n");
const QString CopyAddressHint = QStringLiteral("Copy Address To Clipboard");

// One-line texts end in "…" when the pane is narrow; the multi-line address does not.
QLabel* NewLabel(QWidget* parent, const QString& name, const QString& text = QString(),
                 bool bold = false) {
    auto* label = new TElidedLabel(text, parent);
    label->setObjectName(name);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

// Section headers are flat buttons styled as left-aligned bold bars with a top rule; clicking one
// opens its section.
QPushButton* NewSectionButton(QWidget* parent, const QString& name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setFlat(true);
    button->setStyleSheet("QPushButton { text-align: left; font-weight: bold; padding: 2px 6px;"
                          " background: palette(window); border-top: 1px solid palette(mid); }");
    return button;
}

QToolButton* NewClipboardButton(QWidget* parent, const QString& name) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setIcon(TDataModule1::Icon("clipboard16"));
    button->setToolTip(CopyAddressHint);
    return button;
}

// A small caption beside a row ("Phone:"), after the row's image when it has one.
void AddRow(QGridLayout* grid, int row, const QString& caption, QWidget* value,
            const QString& icon = QString()) {
    // An Ignored horizontal policy lets the value shrink below its text width, so a long value
    // cannot widen the pane.
    value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* captionLabel = new QLabel(caption, value->parentWidget());
    captionLabel->setStyleSheet("color: gray;");
    if (icon.isEmpty()) {
        grid->addWidget(captionLabel, row, 0);
    } else {
        auto* cell = new QHBoxLayout;
        cell->setContentsMargins(0, 0, 0, 0);
        cell->setSpacing(3);
        auto* image = new QLabel(value->parentWidget());
        // The image takes the value's object name plus "Image", e.g. ClubContactPhoneLabelImage,
        // so it can be found by name.
        image->setObjectName(value->objectName() + "Image");
        image->setPixmap(TDataModule1::Icon(icon).pixmap(16, 16));
        cell->addWidget(image);
        cell->addWidget(captionLabel);
        cell->addStretch();
        grid->addLayout(cell, row, 0);
    }
    // The value spans columns 1 and 2; on the address rows column 2 holds the clipboard button
    // instead.
    grid->addWidget(value, row, 1, 1, 2);
}

} // namespace

// For callers without a context. It takes GlobalContext(), which needs a data store set in Glo().
TInformationSubForm::TInformationSubForm(TEventHandler& dispatcher, QWidget* parent)
    : TInformationSubForm(GlobalContext(), dispatcher, parent) {}

TInformationSubForm::TInformationSubForm(const TContext& context, TEventHandler& dispatcher,
                                         QWidget* parent)
    : QWidget(parent), m_context(context), m_dispatcher(dispatcher) {
    setObjectName("TInformationSubForm");
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    // Docked at the bottom of the left side, the pane takes that side's width.
    setMinimumWidth(118);
    BuildLayout();
    // Each section starts with its placeholder texts and the player section open. These calls must
    // follow BuildLayout because they write to its labels.
    ShowClub(nullptr);
    ShowTeam(nullptr);
    ShowPlayer(nullptr);
    OpenSection(scPlayer);
}

TInformationSubForm::~TInformationSubForm() = default;

// Returns null while the store is closed. Every count and record read goes through this, so a
// closed store gives zeros and default records.
TDataStore* TInformationSubForm::OpenStore() const {
    return m_context.store.IsOpen() ? &m_context.store : nullptr;
}

QString TInformationSubForm::GetName() const {
    return QStringLiteral("SubForm - Information");
}

void TInformationSubForm::BuildLayout() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QWidget(this);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(6, 2, 2, 2);
    headerLayout->addWidget(NewLabel(header, "HeaderLabel", "Information", true));
    headerLayout->addStretch();
    ClosePaneSpeedButton = new QToolButton(header);
    ClosePaneSpeedButton->setObjectName("ClosePaneSpeedButton");
    ClosePaneSpeedButton->setAutoRaise(true);
    // A multiplication sign serves as the close glyph.
    ClosePaneSpeedButton->setText(QStringLiteral("\u00d7"));
    headerLayout->addWidget(ClosePaneSpeedButton);
    layout->addWidget(header);
    connect(ClosePaneSpeedButton, &QToolButton::clicked, this,
            &TInformationSubForm::ClosePaneSpeedButtonClick);

    // Club section.
    ClubPanel = NewSectionButton(this, "ClubPanel", "Club");
    ClubContent = new QWidget(this);
    auto* club = new QGridLayout(ClubContent);
    club->setContentsMargins(8, 4, 8, 4);
    ClubNameLabel = NewLabel(ClubContent, "ClubNameLabel", QString(), true);
    ClubCountLabel = NewLabel(ClubContent, "ClubCountLabel");
    ClubFoundedLabel = NewLabel(ClubContent, "ClubFoundedLabel");
    ClubAddressLabel = NewLabel(ClubContent, "ClubAddressLabel");
    ClubAddressClipboardImage = NewClipboardButton(ClubContent, "ClubAddressClipboardImage");
    // This action appears in the address label's context menu only after ShowClub switches the
    // label to ActionsContextMenu.
    CopyAddressToClipboard1 = new QAction(CopyAddressHint, this);
    CopyAddressToClipboard1->setObjectName("CopyAddressToClipboard1");
    ClubAddressLabel->addAction(CopyAddressToClipboard1);
    ClubContactPhoneLabel = NewLabel(ClubContent, "ClubContactPhoneLabel");
    ClubContactCellularLabel = NewLabel(ClubContent, "ClubContactCellularLabel");
    ClubContactEmailLabel = NewLabel(ClubContent, "ClubContactEmailLabel");
    ClubContactHomepageLabel = NewLabel(ClubContent, "ClubContactHomepageLabel");
    // Name and count span all three columns; the address below takes columns 0 and 1, with its
    // clipboard button top-right in column 2.
    club->addWidget(ClubNameLabel, 0, 0, 1, 3);
    club->addWidget(ClubCountLabel, 1, 0, 1, 3);
    AddRow(club, 2, "Founded:", ClubFoundedLabel);
    club->addWidget(ClubAddressLabel, 3, 0, 1, 2);
    club->addWidget(ClubAddressClipboardImage, 3, 2, Qt::AlignTop | Qt::AlignRight);
    AddRow(club, 4, "Phone:", ClubContactPhoneLabel, "phone16");
    AddRow(club, 5, "Cellular:", ClubContactCellularLabel, "cellular16");
    AddRow(club, 6, "E-mail:", ClubContactEmailLabel, "email16");
    AddRow(club, 7, "Homepage:", ClubContactHomepageLabel, "homepage16");
    // An empty stretching row after the last field keeps the rows packed at the top.
    club->setRowStretch(8, 1);
    club->setColumnStretch(1, 1);

    // Team section.
    TeamPanel = NewSectionButton(this, "TeamPanel", "Team");
    TeamContent = new QWidget(this);
    auto* team = new QGridLayout(TeamContent);
    team->setContentsMargins(8, 4, 8, 4);
    TeamNameLabel = NewLabel(TeamContent, "TeamNameLabel", QString(), true);
    TeamCountLabel = NewLabel(TeamContent, "TeamCountLabel");
    TeamFoundedLabel = NewLabel(TeamContent, "TeamFoundedLabel");
    TeamContactPhoneLabel = NewLabel(TeamContent, "TeamContactPhoneLabel");
    TeamContactCellularLabel = NewLabel(TeamContent, "TeamContactCellularLabel");
    TeamContactEmailLabel = NewLabel(TeamContent, "TeamContactEmailLabel");
    TeamContactHomepageLabel = NewLabel(TeamContent, "TeamContactHomepageLabel");
    team->addWidget(TeamNameLabel, 0, 0, 1, 3);
    team->addWidget(TeamCountLabel, 1, 0, 1, 3);
    AddRow(team, 2, "Founded:", TeamFoundedLabel);
    AddRow(team, 3, "Phone:", TeamContactPhoneLabel, "phone16");
    AddRow(team, 4, "Cellular:", TeamContactCellularLabel, "cellular16");
    AddRow(team, 5, "E-mail:", TeamContactEmailLabel, "email16");
    AddRow(team, 6, "Homepage:", TeamContactHomepageLabel, "homepage16");
    team->setRowStretch(7, 1);
    team->setColumnStretch(1, 1);

    // Player section.
    PlayerPanel = NewSectionButton(this, "PlayerPanel", "Player");
    PlayerContent = new QWidget(this);
    auto* player = new QGridLayout(PlayerContent);
    player->setContentsMargins(8, 4, 8, 4);
    PlayerNumberLabel = NewLabel(PlayerContent, "PlayerNumberLabel", QString(), true);
    PlayerNameLabel = NewLabel(PlayerContent, "PlayerNameLabel", QString(), true);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(PlayerNumberLabel);
    nameRow->addWidget(PlayerNameLabel, 1);
    player->addLayout(nameRow, 0, 0, 1, 3);

    auto* pictureFrame = new QWidget(PlayerContent);
    // The frame is fixed at 98×113 pixels. The picture label fills it, and the two no-photo texts
    // sit stacked at y 38 and 56 inside it.
    pictureFrame->setFixedSize(98, 113);
    pictureFrame->setStyleSheet("border: 1px solid gray;");
    PlayerPictureImage = NewLabel(pictureFrame, "PlayerPictureImage");
    PlayerPictureImage->setGeometry(0, 0, 98, 113);
    PlayerPictureImage->setAlignment(Qt::AlignCenter);
    // Clicks on the picture reach eventFilter, which opens the preview.
    PlayerPictureImage->installEventFilter(this);
    NoPhotoLabel = NewLabel(pictureFrame, "NoPhotoLabel", "No Photo");
    AvailableLabel = NewLabel(pictureFrame, "AvailableLabel", "Available");
    for (QLabel* text : {NoPhotoLabel, AvailableLabel}) {
        text->setStyleSheet("color: gray; border: none;");
        text->setAlignment(Qt::AlignCenter);
        // Mouse-transparent, so a click on the no-photo texts reaches the picture label beneath
        // them.
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    NoPhotoLabel->setGeometry(0, 38, 98, 18);
    AvailableLabel->setGeometry(0, 56, 98, 18);

    auto* facts = new QVBoxLayout;
    PlayerAgeLabel = NewLabel(PlayerContent, "PlayerAgeLabel", "n/a years");
    PlayerBirthdateLabel = NewLabel(PlayerContent, "PlayerBirthdateLabel", "(yyyy.mm.dd)");
    PlayerPositionLabel = NewLabel(PlayerContent, "PlayerPositionLabel");
    facts->addWidget(PlayerAgeLabel);
    facts->addWidget(PlayerBirthdateLabel);
    facts->addWidget(PlayerPositionLabel);
    facts->addStretch();
    player->addWidget(pictureFrame, 1, 0);
    player->addLayout(facts, 1, 1, 1, 2);

    PlayerAddressLabel = NewLabel(PlayerContent, "PlayerAddressLabel");
    PlayerAddressClipboardImage = NewClipboardButton(PlayerContent, "PlayerAddressClipboardImage");
    // Unlike the club's action, this one carries the clipboard icon.
    CopyAddressToClipboardAction =
        new QAction(TDataModule1::Icon("clipboard16"), CopyAddressHint, this);
    CopyAddressToClipboardAction->setObjectName("CopyAddressToClipboardAction");
    PlayerAddressLabel->addAction(CopyAddressToClipboardAction);
    // Long texts must not widen the pane: it takes the width of the left side.
    for (QLabel* label : {ClubNameLabel, ClubCountLabel, ClubAddressLabel, TeamNameLabel,
                          PlayerNameLabel, PlayerAddressLabel})
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    player->addWidget(PlayerAddressLabel, 2, 0, 1, 2);
    player->addWidget(PlayerAddressClipboardImage, 2, 2, Qt::AlignTop | Qt::AlignRight);
    PlayerContactPhoneLabel = NewLabel(PlayerContent, "PlayerContactPhoneLabel");
    PlayerContactCellularLabel = NewLabel(PlayerContent, "PlayerContactCellularLabel");
    PlayerContactEmailLabel = NewLabel(PlayerContent, "PlayerContactEmailLabel");
    AddRow(player, 3, "Phone:", PlayerContactPhoneLabel, "phone16");
    AddRow(player, 4, "Cellular:", PlayerContactCellularLabel, "cellular16");
    AddRow(player, 5, "E-mail:", PlayerContactEmailLabel, "email16");
    player->setRowStretch(6, 1);
    player->setColumnStretch(1, 1);

    // Only the open section's content is visible, so the headers above it sit at the top
    // and the ones below it at the bottom.
    for (QWidget* w :
         {static_cast<QWidget*>(ClubPanel), ClubContent, static_cast<QWidget*>(TeamPanel),
          TeamContent, static_cast<QWidget*>(PlayerPanel), PlayerContent})
        layout->addWidget(w, w == ClubContent || w == TeamContent || w == PlayerContent ? 1 : 0);

    connect(ClubPanel, &QPushButton::clicked, this, &TInformationSubForm::ClubPanelClick);
    connect(TeamPanel, &QPushButton::clicked, this, &TInformationSubForm::TeamPanelClick);
    connect(PlayerPanel, &QPushButton::clicked, this, &TInformationSubForm::PlayerPanelClick);
    connect(ClubAddressClipboardImage, &QToolButton::clicked, this,
            &TInformationSubForm::ClubAddressClipboardImageClick);
    connect(CopyAddressToClipboard1, &QAction::triggered, this,
            &TInformationSubForm::CopyAddressToClipboard1Click);
    // The player's button and menu action share one slot; the club's button instead goes through
    // ClubAddressClipboardImageClick.
    connect(PlayerAddressClipboardImage, &QToolButton::clicked, this,
            &TInformationSubForm::CopyAddressToClipboardActionExecute);
    connect(CopyAddressToClipboardAction, &QAction::triggered, this,
            &TInformationSubForm::CopyAddressToClipboardActionExecute);
    // Labels have no click signal, so the event filter gives these two their hover look and
    // left-click opening.
    for (QLabel* homepage : {ClubContactHomepageLabel, TeamContactHomepageLabel})
        homepage->installEventFilter(this);
}

// Each case checks the object's dynamic type, and a mismatch leaves the pane unchanged.
void TInformationSubForm::Notify(TEventCode code, TObject* object, const QString&) {
    switch (code) {
    case evPlayerSelected:
    case evTreePlayerSelected:
        if (auto* player = dynamic_cast<TPlayerInfo*>(object))
            ShowPlayer(player);
        break;
    case evPlayerModified:
        if (auto* player = dynamic_cast<TPlayerInfo*>(object)) {
            // Another official's change of someone else leaves the shown player in place.
            if (player->playerid == m_player.playerid)
                ShowPlayer(player);
            // A new default team changes the shown team's count.
            if (m_team.teamid != 0) {
                // Redisplaying from a copy of m_team reads the player count from the store again.
                const TTeamInfo team = m_team;
                ShowTeam(&team);
            }
        }
        break;
    case evShowTeam:
    case evTeamSelected:
        if (auto* team = dynamic_cast<TTeamInfo*>(object))
            ShowTeam(team);
        break;
    case evClubModified:
    case evClubLoaded:
        if (auto* club = dynamic_cast<TClubInfo*>(object))
            ShowClub(club);
        break;
    case evClubAdded:
        // Reads the club from the store and broadcasts it as evClubModified, so that listeners
        // show the stored club.
        ReloadClub();
        break;
    case evPlayerDeleted:
    case evTeamDeleted:
        RefreshCounts();
        break;
    case evReload:
        // Everything is cleared, then the club is read and broadcast again; team and player stay
        // empty until selected again.
        ShowPlayer(nullptr);
        ShowTeam(nullptr);
        ShowClub(nullptr);
        ReloadClub();
        break;
    default:
        break;
    }
}

// True only for a QObject whose object name equals ManagementPaneName; any other object gives
// false.
bool TInformationSubForm::IsManagementPane(const TObject* object) {
    const auto* pane = dynamic_cast<const QObject*>(object);
    return pane && pane->objectName() == ManagementPaneName;
}

// Runs after deletions. The club is redisplayed from a copy so that its player and team counts are
// read again.
void TInformationSubForm::RefreshCounts() {
    if (m_club.clubid != 0) {
        const TClubInfo club = m_club;
        ShowClub(&club);
    }
    if (m_team.teamid != 0) {
        // A deleted team is no longer shown.
        TTeamInfo stored;
        // The team stays shown only when the store returns a record with the same id; otherwise
        // the team section is emptied.
        if (TDataStore* store = OpenStore())
            store->GetTeam(m_team.teamid, stored);
        const TTeamInfo team = m_team;
        ShowTeam(stored.teamid == team.teamid ? &team : nullptr);
    }
}

void TInformationSubForm::ReloadClub() {
    // Without an open store, the default TClubInfo is what gets broadcast.
    TClubInfo club;
    if (TDataStore* store = OpenStore())
        store->GetClub(club);
    m_dispatcher.Broadcast(evClubModified, &club);
}

// Builds three CRLF-joined lines: street, then zip and city, then country. With hideReserved, the
// exact placeholder values become empty. For example, ("Main St 1", "1234", "RESERVED_CITY",
// "Norway", true) gives "Main St 1\r\n1234 \r\nNorway", and the zip keeps its trailing space.
QString TInformationSubForm::AddressText(const QString& street, const QString& zipcode,
                                         const QString& city, const QString& country,
                                         bool hideReserved) {
    const bool hideCity = hideReserved && city == ReservedCity;
    const bool hideCountry = hideReserved && country == ReservedCountry;
    return street + CRLF + zipcode + ' ' + (hideCity ? QString() : city) + CRLF +
           (hideCountry ? QString() : country);
}

void TInformationSubForm::ShowClub(const TClubInfo* club) {
    const bool shown = club && club->clubid != 0;
    // With no club, m_club is reset and only its name holds the placeholder, so later copies and
    // homepage clicks use empty fields.
    m_club = shown ? *club : TClubInfo();
    if (!shown)
        m_club.name_official = QStringLiteral("No Club Selected");
    ClubNameLabel->setText(m_club.name_official);
    ClubAddressClipboardImage->setVisible(shown);
    // The copy menu is offered only while a club is shown.
    ClubAddressLabel->setContextMenuPolicy(shown ? Qt::ActionsContextMenu : Qt::NoContextMenu);
    if (!shown) {
        ClubCountLabel->clear();
        ClubFoundedLabel->clear();
        ClubAddressLabel->clear();
        for (QLabel* row : {ClubContactPhoneLabel, ClubContactCellularLabel, ClubContactEmailLabel,
                            ClubContactHomepageLabel})
            row->setText(NoneAvailable);
        return;
    }
    // Counts cover the whole store, not just this club, and stay zero while the store is closed.
    int players = 0;
    int teams = 0;
    if (TDataStore* store = OpenStore()) {
        players = store->CountPlayers();
        teams = store->CountTeams();
    }
    ClubCountLabel->setText(QString::asprintf("%d players in %d  teams.", players, teams));
    ClubFoundedLabel->setText(m_club.DateText());
    ClubAddressLabel->setText(AddressText(m_club.address_street, m_club.address_zipcode,
                                          m_club.address_city, m_club.address_country, true));
    ClubContactPhoneLabel->setText(m_club.defaultphonenumber);
    ClubContactCellularLabel->setText(m_club.defaultcellularnumber);
    ClubContactEmailLabel->setText(m_club.defaultemailaddress);
    ClubContactHomepageLabel->setText(m_club.defaulthomepage);
}

void TInformationSubForm::ShowTeam(const TTeamInfo* team) {
    const bool shown = team && team->teamid != 0;
    // m_team is reset on every empty call, so RefreshCounts and Notify treat the team as gone.
    m_team = shown ? *team : TTeamInfo();
    if (!shown) {
        TeamNameLabel->setText(QStringLiteral("No Team Selected"));
        TeamCountLabel->clear();
        TeamFoundedLabel->clear();
        for (QLabel* row : {TeamContactPhoneLabel, TeamContactCellularLabel, TeamContactEmailLabel,
                            TeamContactHomepageLabel})
            row->setText(NoneAvailable);
        return;
    }
    int players = 0;
    // The count is per team, read by teamid.
    if (TDataStore* store = OpenStore())
        players = store->CountPlayersOfTeam(m_team.teamid);
    // Name and sub-name are joined by a comma and a space.
    TeamNameLabel->setText(m_team.teamname + ", " + m_team.teamsubname);
    TeamCountLabel->setText(QString::asprintf("%d players in team.", players));
    TeamFoundedLabel->setText(m_team.DateText());
    TeamContactPhoneLabel->setText(m_team.contact_default_phone);
    TeamContactCellularLabel->setText(m_team.contact_default_cellular);
    TeamContactEmailLabel->setText(m_team.contact_default_email);
    TeamContactHomepageLabel->setText(m_team.contact_default_homepage);
}

void TInformationSubForm::ShowPlayer(const TPlayerInfo* player) {
    const bool shown = player && player->playerid != 0;
    // The copied record is what the clipboard and preview read later, so they always follow the
    // player on screen.
    m_player = shown ? *player : TPlayerInfo();
    PlayerAddressClipboardImage->setVisible(shown);
    PlayerAddressLabel->setContextMenuPolicy(shown ? Qt::ActionsContextMenu : Qt::NoContextMenu);
    PlayerNumberLabel->setVisible(shown);
    // The picture is loaded from default_picture and scaled into the picture label, keeping its
    // aspect ratio. The no-photo texts are shown exactly when HasPicture() fails or no player is
    // shown.
    const bool hasPicture = shown && m_player.HasPicture();
    if (hasPicture) {
        const QPixmap picture(m_player.default_picture);
        PlayerPictureImage->setPixmap(picture.scaled(
            PlayerPictureImage->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    } else {
        PlayerPictureImage->clear();
    }
    NoPhotoLabel->setVisible(!hasPicture);
    AvailableLabel->setVisible(!hasPicture);
    if (!shown) {
        PlayerNumberLabel->clear();
        PlayerNameLabel->setText(QStringLiteral("No Player Selected"));
        for (QLabel* label :
             {PlayerAgeLabel, PlayerBirthdateLabel, PlayerPositionLabel, PlayerAddressLabel})
            label->clear();
        for (QLabel* row :
             {PlayerContactPhoneLabel, PlayerContactCellularLabel, PlayerContactEmailLabel})
            row->setText(NoneAvailable);
        return;
    }
    // The number label is hidden for no player, so it is filled only here.
    PlayerNumberLabel->setText("#" + QString::number(m_player.player_number));
    PlayerNameLabel->setText(m_player.FullName());
    // No birth date, or none a calendar has: no age and no date rather than "2026 years".
    if (m_player.HasBirthDate()) {
        PlayerAgeLabel->setText(QString::number(m_player.Age()) + " years");
        PlayerBirthdateLabel->setText("(" + m_player.DateText() + ")");
    } else {
        PlayerAgeLabel->clear();
        PlayerBirthdateLabel->clear();
    }
    PlayerPositionLabel->setText(m_player.PositionText());
    PlayerAddressLabel->setText(AddressText(m_player.address_street, m_player.address_zipcode,
                                            m_player.address_city, m_player.address_country, true));
    PlayerContactPhoneLabel->setText(m_player.default_phonenumber);
    PlayerContactCellularLabel->setText(m_player.default_cellularphone);
    PlayerContactEmailLabel->setText(m_player.default_emailaddress);
}

// Switching only toggles the three contents; the pane's height is fixed at OpenHeight whichever
// section is open.
void TInformationSubForm::OpenSection(TSection section) {
    m_section = section;
    ClubContent->setVisible(section == scClub);
    TeamContent->setVisible(section == scTeam);
    PlayerContent->setVisible(section == scPlayer);
    setFixedHeight(OpenHeight);
}

void TInformationSubForm::ClubPanelClick() {
    OpenSection(scClub);
}
void TInformationSubForm::TeamPanelClick() {
    OpenSection(scTeam);
}
void TInformationSubForm::PlayerPanelClick() {
    OpenSection(scPlayer);
}

void TInformationSubForm::ClosePaneSpeedButtonClick() {
    // Without registered views, the pane's own dispatcher carries the event. With views, each
    // view's dispatcher broadcasts the same event, and views without a dispatcher are skipped.
    if (!m_context.views) {
        m_dispatcher.Broadcast(evPaneClosed, this);
        return;
    }
    // A view's listeners tell their own pane by its name.
    for (const TViewRegistration& view : *m_context.views)
        if (view.dispatcher)
            view.dispatcher->Broadcast(evPaneClosed, this);
}

// Copies the player's address with the reserved city and country kept, unlike the text shown in
// the pane.
void TInformationSubForm::CopyAddressToClipboardActionExecute() {
    QGuiApplication::clipboard()->setText(
        AddressText(m_player.address_street, m_player.address_zipcode, m_player.address_city,
                    m_player.address_country, false));
}

void TInformationSubForm::ClubAddressClipboardImageClick() {
    // The club's button and its context-menu action share one copy routine.
    CopyAddressToClipboard1Click();
}

void TInformationSubForm::CopyAddressToClipboard1Click() {
    QGuiApplication::clipboard()->setText(AddressText(m_club.address_street, m_club.address_zipcode,
                                                      m_club.address_city, m_club.address_country,
                                                      false));
}

void TInformationSubForm::ClubContactHomepageLabelClick() {
    OpenHomepage(m_club.defaulthomepage);
}

void TInformationSubForm::TeamContactHomepageLabelClick() {
    OpenHomepage(m_team.contact_default_homepage);
}

void TInformationSubForm::OpenHomepage(const QString& homepage) {
    // The text comes from the database: only a web address is opened, never a local file
    // or another scheme that would start some program.
    if (homepage.trimmed().isEmpty())
        return;
    TDataModule1::OpenWebAddress(QUrl::fromUserInput(homepage.trimmed()));
}

QString TInformationSubForm::PreviewFileName() const {
    // No player or no picture gives an empty name, which the click ignores.
    if (m_player.playerid == 0 || !m_player.HasPicture())
        return QString();
    const QString big = m_player.BigPictureFile();
    // Prefers the big picture when its file exists on disk, and otherwise falls back to the
    // default picture.
    return !big.isEmpty() && QFile::exists(big) ? big : m_player.default_picture;
}

void TInformationSubForm::PlayerPictureImageClick() {
    const QString file = PreviewFileName();
    // When the context provides no ShowImagePreview, the click does nothing.
    if (!file.isEmpty() && m_context.dialogs.ShowImagePreview)
        m_context.dialogs.ShowImagePreview(file, this);
}

// Styles the label as a link on enter and resets it on leave; the tooltip names the homepage as it
// is at that moment.
void TInformationSubForm::HomepageHover(QLabel* label, const QString& homepage, bool entered) {
    if (entered) {
        label->setCursor(Qt::PointingHandCursor);
        label->setStyleSheet("color: blue;");
        label->setToolTip("Visit " + homepage);
    } else {
        label->unsetCursor();
        label->setStyleSheet("color: black;");
        label->setToolTip(QString());
    }
}

// Only the two homepage labels and the picture label are watched. The homepage is chosen by which
// label fired and read at event time, so it follows the record now shown. The event is always
// passed on to the base filter rather than consumed, so the labels keep their default handling.
bool TInformationSubForm::eventFilter(QObject* watched, QEvent* event) {
    const bool club = watched == ClubContactHomepageLabel;
    const bool team = watched == TeamContactHomepageLabel;
    if (club || team) {
        auto* label = static_cast<QLabel*>(watched);
        const QString& homepage = club ? m_club.defaulthomepage : m_team.contact_default_homepage;
        if (event->type() == QEvent::Enter)
            HomepageHover(label, homepage, true);
        else if (event->type() == QEvent::Leave)
            HomepageHover(label, homepage, false);
        else if (event->type() == QEvent::MouseButtonRelease &&
                 static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            OpenHomepage(homepage);
    } else if (watched == PlayerPictureImage && event->type() == QEvent::MouseButtonRelease &&
               static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        PlayerPictureImageClick();
    }
    return QWidget::eventFilter(watched, event);
}
