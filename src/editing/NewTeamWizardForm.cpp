/*
 * Builds the add-team wizard and the team dialog, both working on one TTeamInfo record. The
 * constructor reads the club and all teams once for the name page's tree and builds four pages.
 * StartNewTeam or OpenTeam must be called next to choose the mode and set m_teamId, which the
 * contact page, accept and reject all rely on. Picking a tree node prefills or locks the team
 * name, and the founding date runs through TFoundingDateFields. On Finish or OK, FillRecord copies
 * the widgets and the carried colour texts into m_team and TConflictResolver writes it, refilling
 * from the store through LoadStoredTeam when asked; Cancel in wizard mode deletes the provisional
 * row.
 */
#include "editing/NewTeamWizardForm.h"

#include "editing/ContactsPage.h"
#include "editing/DayComboBox.h"
#include "editing/FormParts.h"
#include "editing/FoundingDateFields.h"
#include "exchange/ColorText.h"
#include "shell/BuildClass.h"
#include "shell/ClubTreeModel.h"
#include "shell/ConflictResolver.h"
#include "shell/Dialogs.h"
#include "shell/GlobalContext.h"
#include "shell/MessageDialogs.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateTime>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// The colour a team colour takes when its text is empty, and the colour shown when its text is not
// a colour.
constexpr quint32 White = 0xFFFFFF;

} // namespace

TNewTeamWizardForm::TNewTeamWizardForm(TDataStore& store, const TBuildClass& builder,
                                       const TDialogs& dialogs, QWidget* parent)
    : TWizardForm(builder, parent), m_store(store), m_showHistory(dialogs.ShowHistory) {
    setObjectName("NewTeamWizardForm");
    // FormCreate: the club and every team, for the team tree.
    m_store.GetClub(m_club);
    m_store.GetTeams(m_teams);

    WelcomePage = MakeWelcomePage(tr("Welcome to the Add Team Wizard "),
                                  tr("This wizard will help you to add a team to the club."));
    TeamNamePage = MakeTeamNamePage();
    GeneralPage = MakeGeneralPage();
    ContactPage = new TContactsPage(store, dialogs.ShowContactEditor, TContactStore::TeamOwner);
    ContactPage->setObjectName("ContactPage");
    AddPage(WelcomePage, tr("Welcomepage"), tr("Welcome to the Add Team Wizard"),
            tr("This wizard will help you to add a team to the club."));
    AddPage(TeamNamePage, tr("Teamname"), tr("Teamname"), tr("Select a name for the team."));
    AddPage(GeneralPage, tr("General"), tr("Date of creation"),
            tr("Enter general information about the team."));
    AddPage(ContactPage, tr("Contacts"), tr("Teamcontacts"),
            tr("Add, modify and remove teamcontact. Also set defaultcontacts."));
    // In the wizard's walk, contacts come before the founding page, though GeneralPage was added
    // before ContactPage.
    SetWizardOrder({WelcomePage, TeamNamePage, ContactPage, GeneralPage});
    // Needs the three date widgets that MakeGeneralPage has just created, so it cannot move above
    // the page building.
    m_date = new TFoundingDateFields(YearSpinEdit, MonthComboBox, DayComboBox, this);

    // Preparing the pages.
    BuildTeamTree();
    // Starts the date on DefaultYear; OpenTeam later replaces it with the stored date through
    // LoadStoredTeam.
    m_date->Reset(DefaultYear);
    connect(DayComboBox, &TDayComboBox::DropDown, this, &TNewTeamWizardForm::DayComboBoxDropDown);
    FinishTabOrder();
    ShowPage(WelcomePage);
    resize(560, 500);
}

TNewTeamWizardForm::~TNewTeamWizardForm() = default;

QWidget* TNewTeamWizardForm::MakeTeamNamePage() {
    auto* page = new QWidget;
    TeamNameEdit = new QLineEdit(page);
    TeamNameEdit->setObjectName("TeamNameEdit");
    SubnameEdit = new QLineEdit(page);
    SubnameEdit->setObjectName("SubnameEdit");
    VST = new QTreeView(page);
    VST->setObjectName("VST");
    VST->setHeaderHidden(true);
    // The tree only offers names to pick; its labels are not edited here.
    VST->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* form = new QFormLayout;
    form->addRow(BuddyLabel(tr("&Teamname:"), TeamNameEdit, page), TeamNameEdit);
    form->addRow(BuddyLabel(tr("&Subname:"), SubnameEdit, page), SubnameEdit);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(form);
    layout->addWidget(BuddyLabel(tr("&Insert into:"), VST, page));
    layout->addWidget(VST, 1);
    return page;
}

QWidget* TNewTeamWizardForm::MakeGeneralPage() {
    auto* page = new QWidget;
    auto* founded = new QGroupBox(tr("Founded "), page);
    YearSpinEdit = new QSpinBox(founded);
    YearSpinEdit->setObjectName("YearSpinEdit");
    // The spin box keeps founding years between 1600 and 2300.
    YearSpinEdit->setRange(1600, 2300);
    YearSpinEdit->setValue(DefaultYear);
    MonthComboBox = new QComboBox(founded);
    MonthComboBox->setObjectName("MonthComboBox");
    DayComboBox = new TDayComboBox(founded);
    DayComboBox->setObjectName("DayComboBox");
    DayComboBox->setMinimumContentsLength(2);
    auto* dateForm = new QFormLayout(founded);
    dateForm->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    MonthComboBox->setMinimumContentsLength(10);
    dateForm->addRow(BuddyLabel(tr("&Year:"), YearSpinEdit, founded), YearSpinEdit);
    dateForm->addRow(BuddyLabel(tr("&Month:"), MonthComboBox, founded), MonthComboBox);
    dateForm->addRow(BuddyLabel(tr("&Day:"), DayComboBox, founded), DayComboBox);

    auto* gender = new QGroupBox(tr("Gender:"), page);
    MaleRadioButton = new QRadioButton(tr("M&ale"), gender);
    MaleRadioButton->setObjectName("MaleRadioButton");
    // A new team starts as male; FillRecord stores 1 when male is checked and 0 otherwise.
    MaleRadioButton->setChecked(true);
    FemaleRadioButton = new QRadioButton(tr("F&emale"), gender);
    FemaleRadioButton->setObjectName("FemaleRadioButton");
    auto* genderLayout = new QVBoxLayout(gender);
    genderLayout->addWidget(MaleRadioButton);
    genderLayout->addWidget(FemaleRadioButton);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(founded);
    layout->addWidget(gender);
    layout->addStretch();
    return page;
}

void TNewTeamWizardForm::BuildTeamTree() {
    // Built from the club and team lists read in the constructor, so a team added elsewhere during
    // this session does not show.
    Builder().BuildClubTree(VST, m_club, 2, nullptr, m_teams);
    // Built once, when the form is created. Only a node the user selects fills the names:
    // the tree getting the focus makes its first row current without selecting it.
    if (VST->selectionModel())
        connect(VST->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                [this](const QItemSelection& selected) {
                    // A deselection carries an empty set and leaves both names as they are.
                    if (!selected.isEmpty())
                        VSTChange(selected.indexes().constFirst());
                });
}

void TNewTeamWizardForm::VSTChange(const QModelIndex& node) {
    // Without a tree model, or for a node without data, the names stay unchanged.
    const TClubTreeModel* model = TBuildClass::TreeModel(VST);
    const TNodeData* data = model ? model->NodeData(node) : nullptr;
    if (!data)
        return;
    switch (data->kind) {
    case nkTeamGroup:
        // The new team joins that team name and only gets a sub-name of its own.
        TeamNameEdit->setText(data->key);
        SubnameEdit->clear();
        // Locked so the group's name cannot be altered; only the sub-name stays editable.
        SetTeamNameLocked(true);
        break;
    case nkTeam:
        // data->index is used as a position in m_teams, and the team's own name comes from its
        // parent group's key: picking "A" with sub-name "Reserves" fills "A" and "Reserves" and
        // leaves the name editable.
        SubnameEdit->setText(m_teams[size_t(data->index)]->teamsubname);
        TeamNameEdit->setText(model->NodeData(node.parent())->key);
        SetTeamNameLocked(false);
        break;
    default:
        // The club node and any other kind clear both names.
        TeamNameEdit->clear();
        SubnameEdit->clear();
        SetTeamNameLocked(false);
        break;
    }
}

// While locked, the disabled text box takes the tooltip colours, so the name reads as set rather
// than greyed; unlocking gives the disabled base the active base colour.
void TNewTeamWizardForm::SetTeamNameLocked(bool locked) {
    TeamNameEdit->setEnabled(!locked);
    QPalette palette = TeamNameEdit->palette();
    palette.setColor(QPalette::Disabled, QPalette::Base,
                     locked ? palette.color(QPalette::ToolTipBase)
                            : palette.color(QPalette::Active, QPalette::Base));
    palette.setColor(QPalette::Disabled, QPalette::Text,
                     locked ? palette.color(QPalette::ToolTipText)
                            : palette.color(QPalette::Disabled, QPalette::Text));
    TeamNameEdit->setPalette(palette);
}

// The date fields refill the day list each time it drops down, after the year or month may have
// changed.
void TNewTeamWizardForm::DayComboBoxDropDown() {
    m_date->RefillDays();
}

void TNewTeamWizardForm::StartNewTeam() {
    m_newTeam = true;
    m_team = TTeamInfo();
    // A time stamp that no page shows; FillRecord leaves it alone, so it reaches UpdateTeam
    // unchanged.
    m_team.teamtimestamp = QDateTime::currentDateTime().toString("yyyy.MM.dd hh.mm.ss");
    // The row exists from here on; reject deletes it again if the wizard is cancelled.
    m_teamId = m_store.AddTeam(m_team);
    m_team.row_version = 1; // as every new row starts
    // The owner is set before loading, so contacts added on that page attach to the new row.
    ContactPage->SetOwner(m_teamId);
    ContactPage->LoadContacts();
    // A fresh TTeamInfo has empty colour texts, so all four read as white.
    LoadColors();
    setWindowTitle(tr("Add Team wizard"));
}

void TNewTeamWizardForm::OpenTeam(int teamId) {
    m_newTeam = false;
    m_teamId = teamId;
    ContactPage->SetOwner(teamId);
    ContactPage->LoadContacts();
    ReshapeIntoDialog(tr("Teamname"), WelcomePage, TeamNamePage);
    LoadStoredTeam();
    if (m_showHistory)
        OfferHistory([this] {
            // The title is "name, subname", or the name alone without a sub-name; the texts are
            // read when the history is asked for, so unsaved edits show in it.
            const QString subname = SubnameEdit->text().trimmed();
            m_showHistory(int(THistoryStore::TSubject::Team), m_teamId,
                          subname.isEmpty() ? TeamNameEdit->text()
                                            : TeamNameEdit->text() + QStringLiteral(", ") + subname,
                          this);
        });
}

void TNewTeamWizardForm::LoadStoredTeam() {
    // Cleared first, so nothing of the previous m_team survives beyond what GetTeam fills in.
    m_team = TTeamInfo();
    m_store.GetTeam(m_teamId, m_team);
    TeamNameEdit->setText(m_team.teamname);
    SubnameEdit->setText(m_team.teamsubname);
    m_date->SetDate(m_team.founded_year, m_team.founded_month, m_team.founded_day);
    // Only 1 means male; any other value leaves both buttons unchecked, and saving then stores 0
    // unless the user picks male.
    if (m_team.gender == 1) {
        MaleRadioButton->setChecked(true);
    } else {
        // Neither: the stored value says only "not male".
        MaleRadioButton->setAutoExclusive(false);
        MaleRadioButton->setChecked(false);
        MaleRadioButton->setAutoExclusive(true);
    }
    // Chooses the stored default phone, cellular, email and homepage among the loaded contacts.
    ContactPage->SelectDefaults({m_team.contact_default_phone, m_team.contact_default_cellular,
                                 m_team.contact_default_email, m_team.contact_default_homepage});
    LoadColors();
}

void TNewTeamWizardForm::LoadColors() {
    const QString* stored[] = {&m_team.color_shirtfront, &m_team.color_shirtback,
                               &m_team.color_shortsfront, &m_team.color_shortsback};
    // Position i pairs m_colors[i] with stored[i]: shirt front, shirt back, shorts front, shorts
    // back.
    for (size_t i = 0; i < m_colors.size(); ++i) {
        TTeamColor& color = m_colors[i];
        color.stored = *stored[i];
        // Set before parsing, so an empty text, which skips ToColor, reads as white.
        color.color = White;
        // An empty text means white; a text that is no colour shows as white but is
        // written back as it was, so nothing is lost.
        color.readable =
            color.stored.trimmed().isEmpty() || ColorText::ToColor(color.stored, color.color);
    }
}

void TNewTeamWizardForm::FillRecord() {
    m_team.teamname = TFormParts::EnteredText(TeamNameEdit, m_team.teamname);
    m_team.teamsubname = TFormParts::EnteredText(SubnameEdit, m_team.teamsubname);
    m_team.founded_year = m_date->Year();
    m_team.founded_month = m_date->Month();
    m_team.founded_day = m_date->Day();
    m_team.gender = MaleRadioButton->isChecked() ? 1 : 0;
    // Only a new team is made active; an edited team keeps the activity it was loaded with.
    if (m_newTeam)
        m_team.currentlyactive = 1;
    QString* stored[] = {&m_team.color_shirtfront, &m_team.color_shirtback,
                         &m_team.color_shortsfront, &m_team.color_shortsback};
    // A readable colour is written in ColorText's form, so an empty text comes back as the text
    // for white; an unreadable one goes back exactly as stored.
    for (size_t i = 0; i < m_colors.size(); ++i)
        *stored[i] = m_colors[i].readable ? ColorText::FromColor(m_colors[i].color)
                                          : m_colors[i].stored;
    // The default contacts as chosen on the contact page.
    const TDefaultContacts defaults = ContactPage->Defaults();
    m_team.contact_default_phone = defaults.phone;
    m_team.contact_default_cellular = defaults.cellular;
    m_team.contact_default_email = defaults.email;
    m_team.contact_default_homepage = defaults.homepage;
}

void TNewTeamWizardForm::accept() {
    // A name of blanks only counts as none; the record is left untouched and the wizard stays on
    // the name page.
    if (TeamNameEdit->text().trimmed().isEmpty()) {
        TMessageDialogs::ShowMessage(tr(NoTeamNameMessage), this);
        ShowPage(TeamNamePage);
        TeamNameEdit->setFocus(Qt::OtherFocusReason);
        return;
    }
    FillRecord();
    // The version read at load; UpdateTeam gets it, or 0 when the user chose to keep his edits.
    const int version = m_team.row_version;
    const bool written = TConflictResolver::Write(
        *this,
        [&](bool overwrite) {
            m_team.row_version = overwrite ? 0 : version;
            m_store.UpdateTeam(m_teamId, m_team);
        },
        [this] { LoadStoredTeam(); }, EditsPanel);
    // The form stays open while nothing was written.
    if (written)
        TWizardForm::accept();
}

void TNewTeamWizardForm::reject() {
    // Only a provisional row is deleted; m_teamId goes to 0, so a second reject deletes nothing.
    if (m_newTeam && m_teamId != 0) {
        m_store.DeleteTeam(m_teamId);
        m_teamId = 0;
    }
    TWizardForm::reject();
}

int ShowNewTeamWizard(const TContext& context, QWidget* parent) {
    return TWizardForm::Run<TNewTeamWizardForm>(
        context, parent, [](TNewTeamWizardForm& form) { form.StartNewTeam(); });
}

int ShowTeamEditor(const TContext& context, int teamId, QWidget* parent) {
    return TWizardForm::Run<TNewTeamWizardForm>(
        context, parent, [teamId](TNewTeamWizardForm& form) { form.OpenTeam(teamId); });
}

// These two overloads pass the global context on to the overloads above.
int ShowNewTeamWizard(QWidget* parent) {
    return ShowNewTeamWizard(GlobalContext(), parent);
}

int ShowTeamEditor(int teamId, QWidget* parent) {
    return ShowTeamEditor(GlobalContext(), teamId, parent);
}
