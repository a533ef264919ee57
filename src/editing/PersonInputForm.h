#pragma once

#include "model/ClubInfo.h"
#include "model/PictureInformation.h"
#include "model/PlayerInfo.h"
#include "model/TeamInfo.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;
class TBuildClass;
class TContactsPage;
class TDataStore;
class TEditsPanel;
struct TContext;
struct TDialogs;

// The player form: creates a player (new mode) or changes one (modify mode). The fields
// of the player row are written with one update on OK; team memberships, contacts and
// pictures are written at once, each time the user acts on them. For that a new player
// gets a provisional row before the form shows, which Cancel removes again with all that
// was attached to it.
class TPersonInputForm : public QDialog {
    Q_OBJECT
public:
    // playerId -1 and a team id: new player in that team; a player id and -1: modify.
    // The address buttons open the dialogs' country and city managements.
    TPersonInputForm(TDataStore& store, const TBuildClass& builder, const TDialogs& dialogs,
                     int playerId, int teamId, QWidget* parent = nullptr);
    ~TPersonInputForm() override;

    int PlayerId() const { return m_playerId; }
    int MainTeamId() const { return m_mainTeamId; }
    bool IsNewMode() const { return m_newMode; }

    void accept() override;
    void reject() override;

    // Tabs and their handlers.
    void PageControlChange(int index);
    void AgeMonthComboBoxChange();
    void AddressCountryComboBoxChange();
    void AddressCityComboBoxEnter();
    void CountrymanagmentBitBtnClick();
    void CityManagmentBitBtnClick();
    void VSTChange();
    void JoinTeamButtonClick();
    void LeaveTeamButtonClick();
    void SetAsMainButtonClick();
    void MainTeamComboBoxChange();
    void AddPictureButtonClick();
    void RemovePictureButtonClick();
    void PictureTreeListClick();
    void PictureTreeListDblClick();
    void PictureImageClick();

    // The focused picture's record, or nullptr.
    const TPictureInformation* SelectedPicture() const;
    const TTeamList& Teams() const { return m_teams; }

    QTabWidget* PageControl;
    QWidget* GeneralTabSheet;
    TContactsPage* ContactsTabSheet;
    QWidget* AdvancedTabSheet;
    QWidget* PictureTabSheet;

    QLineEdit* FirstNameEdit;
    QLineEdit* MiddlenameEdit;
    QLineEdit* LastNameEdit;
    QLineEdit* NicknameEdit;
    QLineEdit* AddressStreetEdit;
    QLineEdit* AddressZipCodeEdit;
    QComboBox* AddressCountryComboBox;
    QPushButton* CountrymanagmentBitBtn;
    QComboBox* AddressCityComboBox;
    QPushButton* CityManagmentBitBtn;
    QSpinBox* YearSpinEdit;
    QComboBox* AgeMonthComboBox;
    QComboBox* AgeDayComboBox;

    // The contacts tab's parts, for the tests and the keyboard order.
    QTreeWidget* ContactTreeList;
    QPushButton* NewContactButton;
    QPushButton* ModifyContactButton;
    QPushButton* RemoveContactButton;
    QComboBox* PhoneNumberDefaultComboBox;
    QComboBox* CellularphoneDefaultComboBox;
    QComboBox* EmailDefaultComboBox;

    QComboBox* PositionComboBox;
    QSpinBox* NumberSpinEdit;
    QCheckBox* CurrentlyActiveCheckBox;
    QTreeView* VST;
    QPushButton* JoinTeamButton;
    QPushButton* LeaveTeamButton;
    QPushButton* SetAsMainButton;
    QLabel* TeamCountLabel;
    QComboBox* MainTeamComboBox;

    QTreeWidget* PictureTreeList;
    QPushButton* AddPictureButton;
    QPushButton* RemovePictureButton;
    QLabel* PictureImage;
    QComboBox* DefaultPictureComboBox;
    QLabel* FilenameLabel;
    QLabel* DescriptionLabel;
    QLabel* CommentLabel;

    // The user's edits a reload of the stored player replaced, after a save that found the
    // player changed by someone else.
    TEditsPanel* EditsPanel;
    QPushButton* OKButton;
    QPushButton* CancelButton;
    QPushButton* HistoryButton; // shown for a stored player when the program has the dialog

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* BuildGeneralTab();
    TContactsPage* BuildContactsTab();
    QWidget* BuildAdvancedTab();
    QWidget* BuildPictureTab();

    void CreateProvisionalPlayer(int teamId);
    void LoadModify();
    // Shows the player as stored now: after a save found him changed by someone else.
    void ReloadStored();
    // The visible countries; countryId selected, or added when hidden; none for the
    // reserved row or no match.
    void FillCountries(int countryId);
    // The visible cities of the country; cityId selected, or added when it is not listed
    // but exists (hidden, or of another country); no city selected when cityId is the
    // reserved row or gone. firstWhenMissing selects the first city instead.
    void FillCities(int countryId, int cityId, bool firstWhenMissing);
    int SelectedCountryId() const;
    int SelectedCityId() const;
    void YearChange();
    void AgeDayComboBoxChange();
    // Refills the day list for the month and year with the chosen day; on a month change
    // a day the month lacks gives "1", on a year change the month's last day.
    void FillDays(bool clampDay);

    void LoadTeams();
    void SetTeamButtons();
    const TTeamInfo* TeamOfNode(const QModelIndex& node) const;
    void ShowMainTeam();
    void LoadPictures();
    void ShowPictureInformation(const TPictureInformation* picture);
    TPlayerInfo CollectPlayer() const;
    // Removes the provisional row with what was attached to it, preview files included.
    void DiscardProvisionalPlayer();

    TDataStore& m_store;
    const TBuildClass& m_builder;
    const TDialogs& m_dialogs;
    int m_playerId = -1;
    int m_mainTeamId = 0;
    bool m_newMode = false;
    bool m_advancedLoaded = false;
    bool m_picturesLoaded = false;
    bool m_discarded = false;
    bool m_centred = false;
    int m_birthDay = 1; // the day last chosen, kept while a year change clamps the list
    TPlayerInfo m_stored; // gender, state and default picture as stored
    TClubInfo m_club;
    TTeamList m_teams;
    TPictureList m_pictures;
};

// Runs the form on the context's store, builder and dialogs; the modal result, Rejected
// without an open database.
int ShowPersonInput(const TContext& context, int playerId, int teamId, QWidget* parent = nullptr);
// The same on the global context, for callers not handed one.
int ShowPersonInput(int playerId, int teamId, QWidget* parent = nullptr);
