#pragma once

#include "platform/Object.h"
#include "model/ClubInfo.h"
#include "model/PlayerInfo.h"
#include "model/TeamInfo.h"
#include "shell/Context.h"
#include "app/Listener.h"

#include <QWidget>

class QAction;
class QLabel;
class QPushButton;
class QToolButton;
class TEventHandler;

// The information pane: the club, the last selected team and the last selected player,
// one section open at a time. It is filled only by the events of its view's dispatcher.
// The Management and Statistics views each hold one; the object name tells them apart.
// Closing it is told to every view's dispatcher.
class TInformationSubForm : public QWidget, public IListener, public TObject {
    Q_OBJECT
public:
    static constexpr int OpenHeight = 330;
    // The object name of the Management view's pane; the Statistics view's has another.
    static inline const QString ManagementPaneName = QStringLiteral("MV_InformationPane");
    // True when the object (as evPaneClosed carries it) is the Management view's pane.
    static bool IsManagementPane(const TObject* object);

    // dispatcher: where the pane answers evClubAdded / evReload with evClubModified. The
    // records come from the context's store; the closing goes to its views' dispatchers.
    TInformationSubForm(const TContext& context, TEventHandler& dispatcher,
                        QWidget* parent = nullptr);
    // For the old callers: GlobalContext().
    explicit TInformationSubForm(TEventHandler& dispatcher, QWidget* parent = nullptr);
    ~TInformationSubForm() override;

    QString GetName() const override;
    void Notify(TEventCode code, TObject* object, const QString& text) override;

    // A null record shows nothing in that section.
    void ShowClub(const TClubInfo* club);
    void ShowTeam(const TTeamInfo* team);
    void ShowPlayer(const TPlayerInfo* player);
    // Reloads the club from the data store, shows it and broadcasts evClubModified.
    void ReloadClub();
    // Counts the shown club's and team's players and teams again (after a deletion).
    void RefreshCounts();

    enum TSection { scClub, scTeam, scPlayer };
    void OpenSection(TSection section);
    TSection OpenedSection() const { return m_section; }

    // Street, zip code and city, country on three lines. With hideReserved, the reserved
    // city and country names come out empty.
    static QString AddressText(const QString& street, const QString& zipcode, const QString& city,
                               const QString& country, bool hideReserved);
    // The file the picture click previews: the big picture when it exists, else the
    // picture itself; empty when the shown player has no picture.
    QString PreviewFileName() const;

    const TClubInfo& Club() const { return m_club; }
    const TTeamInfo& Team() const { return m_team; }
    const TPlayerInfo& Player() const { return m_player; }

    // Handlers.
    void ClubPanelClick();
    void TeamPanelClick();
    void PlayerPanelClick();
    void ClosePaneSpeedButtonClick();
    void CopyAddressToClipboardActionExecute();
    void ClubAddressClipboardImageClick();
    void CopyAddressToClipboard1Click();
    void ClubContactHomepageLabelClick();
    void TeamContactHomepageLabelClick();
    void PlayerPictureImageClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildLayout();
    void HomepageHover(QLabel* label, const QString& homepage, bool entered);
    static void OpenHomepage(const QString& homepage);
    // The open store, or nullptr.
    TDataStore* OpenStore() const;

    TContext m_context;
    TEventHandler& m_dispatcher;
    TClubInfo m_club;
    TTeamInfo m_team;
    TPlayerInfo m_player;
    TSection m_section = scPlayer;

    QToolButton* ClosePaneSpeedButton = nullptr;
    QPushButton* ClubPanel = nullptr;
    QPushButton* TeamPanel = nullptr;
    QPushButton* PlayerPanel = nullptr;
    QWidget* ClubContent = nullptr;
    QWidget* TeamContent = nullptr;
    QWidget* PlayerContent = nullptr;

    QLabel* ClubNameLabel = nullptr;
    QLabel* ClubCountLabel = nullptr;
    QLabel* ClubFoundedLabel = nullptr;
    QLabel* ClubAddressLabel = nullptr;
    QToolButton* ClubAddressClipboardImage = nullptr;
    QAction* CopyAddressToClipboard1 = nullptr;
    QLabel* ClubContactPhoneLabel = nullptr;
    QLabel* ClubContactCellularLabel = nullptr;
    QLabel* ClubContactEmailLabel = nullptr;
    QLabel* ClubContactHomepageLabel = nullptr;

    QLabel* TeamNameLabel = nullptr;
    QLabel* TeamCountLabel = nullptr;
    QLabel* TeamFoundedLabel = nullptr;
    QLabel* TeamContactPhoneLabel = nullptr;
    QLabel* TeamContactCellularLabel = nullptr;
    QLabel* TeamContactEmailLabel = nullptr;
    QLabel* TeamContactHomepageLabel = nullptr;

    QLabel* PlayerNumberLabel = nullptr;
    QLabel* PlayerNameLabel = nullptr;
    QLabel* PlayerPictureImage = nullptr;
    QLabel* NoPhotoLabel = nullptr;
    QLabel* AvailableLabel = nullptr;
    QLabel* PlayerAgeLabel = nullptr;
    QLabel* PlayerBirthdateLabel = nullptr;
    QLabel* PlayerPositionLabel = nullptr;
    QLabel* PlayerAddressLabel = nullptr;
    QToolButton* PlayerAddressClipboardImage = nullptr;
    QAction* CopyAddressToClipboardAction = nullptr;
    QLabel* PlayerContactPhoneLabel = nullptr;
    QLabel* PlayerContactCellularLabel = nullptr;
    QLabel* PlayerContactEmailLabel = nullptr;
};
