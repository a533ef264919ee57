/*
 * Checks the model's record types in two ways. A compile-time check confirms that each derives
 * from TObject. A test then builds the records on deliberately dirtied memory and expects every
 * listed number at zero, every flag false, the first name empty and the creation time invalid.
 * OnDirtyMemory supplies that memory, so a field the constructor leaves alone keeps the fill bytes
 * and fails its expectation instead of passing by chance.
 */
#include "model/AmericanState.h"
#include "model/ArenaCourtInformation.h"
#include "model/CalenderEvent.h"
#include "model/CityInformation.h"
#include "model/ClubInfo.h"
#include "model/ColumnData.h"
#include "model/Contact.h"
#include "model/ContactLocation.h"
#include "model/ContactType.h"
#include "model/CountryInformation.h"
#include "model/Filter.h"
#include "model/GameEventTypeInformation.h"
#include "model/GameTypeInformation.h"
#include "model/PictureInformation.h"
#include "model/PlayerInfo.h"
#include "model/StringList.h"
#include "model/TeamInfo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

// Records travel as event objects, so listeners must be able to recognise them.
static_assert(std::is_base_of_v<TObject, TPlayerInfo> && std::is_base_of_v<TObject, TTeamInfo> &&
              std::is_base_of_v<TObject, TClubInfo> && std::is_base_of_v<TObject, TContact> &&
              std::is_base_of_v<TObject, TContactLocation> &&
              std::is_base_of_v<TObject, TContactType> &&
              std::is_base_of_v<TObject, TCalenderEvent> &&
              std::is_base_of_v<TObject, TPictureInformation> &&
              std::is_base_of_v<TObject, TCountryInformation> &&
              std::is_base_of_v<TObject, TCityInformation> &&
              std::is_base_of_v<TObject, TGameTypeInformation> &&
              std::is_base_of_v<TObject, TArenaCourtInformation> &&
              std::is_base_of_v<TObject, TGameEventTypeInformation> &&
              std::is_base_of_v<TObject, TAmericanState> &&
              std::is_base_of_v<TObject, TColumnData> && std::is_base_of_v<TObject, TFilter> &&
              std::is_base_of_v<TObject, TStringList>);

// A new record has every number 0 and every flag false. Values are built on a heap
// block filled with garbage first, so a forgotten initialiser shows.
template <class T> std::unique_ptr<T> OnDirtyMemory() {
    // Raw storage from the global allocation function, sized for exactly one T and not yet holding
    // an object.
    void* raw = ::operator new(sizeof(T));
    // Every byte becomes the same nonzero pattern, so an uninitialised int or bool cannot read as
    // 0 or false by luck.
    std::memset(raw, 0xA5, sizeof(T));
    // Placement new without parentheses default-initialises, so members without their own
    // initialiser keep the pattern. The default deleter later runs the destructor and releases the
    // block through the matching global operator delete.
    return std::unique_ptr<T>(new (raw) T);
}

TEST(RecordsTest, NewRecordsStartAtZero) {
    auto player = OnDirtyMemory<TPlayerInfo>();
    // Each value is copied into an int for the loop, so one EXPECT_EQ covers a whole group of
    // fields. A failure message shows only the value, not which field held it.
    for (int n : {player->playerid, player->age_year, player->age_month, player->age_day,
                  player->gender, player->player_position, player->player_number,
                  player->currentlyactive, player->default_teamid})
        EXPECT_EQ(n, 0);
    EXPECT_TRUE(player->name_first.isEmpty());
    // A default QDateTime is invalid, so this passes only if the creation time was never set to a
    // moment.
    EXPECT_FALSE(player->timecreated.isValid());

    auto team = OnDirtyMemory<TTeamInfo>();
    for (int n : {team->teamid, team->founded_year, team->founded_month, team->founded_day,
                  team->gender, team->currentlyactive})
        EXPECT_EQ(n, 0);
    auto club = OnDirtyMemory<TClubInfo>();
    for (int n : {club->clubid, club->founded_year, club->founded_month, club->founded_day})
        EXPECT_EQ(n, 0);
    // The temporary record is destroyed at the end of this statement; only its id is checked.
    EXPECT_EQ(OnDirtyMemory<TContact>()->contactid, 0);
    auto location = OnDirtyMemory<TContactLocation>();
    EXPECT_EQ(location->contactlocationid, 0);
    // Combining the two flags with || means either one left set fails the check, though the
    // message cannot say which.
    EXPECT_FALSE(location->visible || location->removable);
    auto type = OnDirtyMemory<TContactType>();
    EXPECT_EQ(type->contacttypeid, 0);
    EXPECT_FALSE(type->visible || type->removable);
    EXPECT_EQ(OnDirtyMemory<TPictureInformation>()->pictureid, 0);
    auto country = OnDirtyMemory<TCountryInformation>();
    EXPECT_EQ(country->countryid, 0);
    EXPECT_FALSE(country->visible);
    auto city = OnDirtyMemory<TCityInformation>();
    // The visibility value goes through the same int loop as the ids, so it must read as 0.
    for (int n : {city->cityid, city->visible, city->countryid})
        EXPECT_EQ(n, 0);
    auto gameType = OnDirtyMemory<TGameTypeInformation>();
    for (int n : {gameType->gametypeid, gameType->numberofperiods, gameType->periodtime,
                  gameType->points_win, gameType->points_draw, gameType->points_loss})
        EXPECT_EQ(n, 0);
    EXPECT_FALSE(gameType->visible || gameType->removable);
    auto court = OnDirtyMemory<TArenaCourtInformation>();
    for (int n : {court->courtid, court->width, court->length, court->rating})
        EXPECT_EQ(n, 0);
    auto eventType = OnDirtyMemory<TGameEventTypeInformation>();
    EXPECT_EQ(eventType->GameEventTypeid, 0);
    EXPECT_EQ(eventType->value, 0);
    EXPECT_FALSE(eventType->visible || eventType->removable);
    auto state = OnDirtyMemory<TAmericanState>();
    for (int n : {state->americanstatesid, state->statenumber, state->capitalcity})
        EXPECT_EQ(n, 0);
    EXPECT_FALSE(state->visible);
    auto column = OnDirtyMemory<TColumnData>();
    for (int n : {column->position, column->width, column->id})
        EXPECT_EQ(n, 0);
}
