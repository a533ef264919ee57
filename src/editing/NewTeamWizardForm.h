#pragma once

#include "editing/WizardForm.h"
#include "model/ClubInfo.h"
#include "model/TeamInfo.h"

#include <array>

class QComboBox;
class QLineEdit;
class QModelIndex;
class QRadioButton;
class QSpinBox;
class QTreeView;
class TContactsPage;
class TDayComboBox;
class TFoundingDateFields;

// Creates a team of the club as a wizard (welcome, team name, contacts, founding and
// gender) and, reshaped into the "Teamname" dialog, edits one. A new team's row is
// inserted before the wizard shows, so contacts can be attached at once; Cancel deletes
// it again. The team's own fields are written once, on Finish or OK; what the pages do
// not show (activity, colours, time stamp) is carried from loading to saving.
class TNewTeamWizardForm : public TWizardForm {
    Q_OBJECT
public:
    static constexpr int DefaultYear = 2003;
    static constexpr const char* NoTeamNameMessage = "Please enter a name for the team.";

    // Reads the club and all teams for the team tree, and prepares the pages.
    // The contact page opens the dialogs' contact editor.
    TNewTeamWizardForm(TDataStore& store, const TBuildClass& builder, const TDialogs& dialogs,
                       QWidget* parent = nullptr);
    ~TNewTeamWizardForm() override;

    // Wizard mode: inserts the provisional team and shows the welcome page.
    void StartNewTeam();
    // Dialog mode on the stored team.
    void OpenTeam(int teamId);

    int TeamId() const { return m_teamId; }
    bool IsNewTeam() const { return m_newTeam; }
    const TTeamInfo& Team() const { return m_team; }

    // Writes the team (UpdateTeam) and closes with OK; without a team name it says so
    // and shows the name page instead.
    void accept() override;
    // Closes with Cancel; a new team's provisional row is deleted with its links.
    void reject() override;

    void VSTChange(const QModelIndex& node);
    void DayComboBoxDropDown();

    // Pages in the order of the page control; the wizard walks welcome, team name,
    // contacts, founding.
    QWidget* WelcomePage;
    QWidget* TeamNamePage;
    QWidget* GeneralPage;
    TContactsPage* ContactPage;

    QLineEdit* TeamNameEdit;
    QLineEdit* SubnameEdit;
    QTreeView* VST;
    QSpinBox* YearSpinEdit;
    QComboBox* MonthComboBox;
    TDayComboBox* DayComboBox;
    QRadioButton* MaleRadioButton;
    QRadioButton* FemaleRadioButton;

private:
    // A colour column as stored, and what it reads as.
    struct TTeamColor {
        QString stored;
        bool readable = true;
        quint32 color = 0xFFFFFF;
    };

    QWidget* MakeTeamNamePage();
    QWidget* MakeGeneralPage();
    void BuildTeamTree();
    void SetTeamNameLocked(bool locked);
    void LoadColors();
    void FillRecord();
    // Shows the stored team: when it is opened, and after a save found it changed by
    // someone else.
    void LoadStoredTeam();

    TDataStore& m_store;
    std::function<int(int, int, const QString&, QWidget*)> m_showHistory;
    TFoundingDateFields* m_date;
    TClubInfo m_club;
    TTeamList m_teams;
    TTeamInfo m_team;
    std::array<TTeamColor, 4> m_colors; // shirt front, shirt back, shorts front, back
    int m_teamId = 0;
    bool m_newTeam = false;
};

// Runs the wizard for a new team on the context's database; QDialog::Accepted when
// finished, Rejected without an open database.
int ShowNewTeamWizard(const TContext& context, QWidget* parent = nullptr);
// Opens the team dialog on the team; QDialog::Accepted for OK.
int ShowTeamEditor(const TContext& context, int teamId, QWidget* parent = nullptr);
// The same two on the global context, for callers not handed one.
int ShowNewTeamWizard(QWidget* parent = nullptr);
int ShowTeamEditor(int teamId, QWidget* parent = nullptr);
