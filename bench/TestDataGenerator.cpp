/*
 * Builds a club database for the benchmarks by copying a template SQLite file and filling it with
 * one club, a chosen number of teams and players with their contacts, and optionally history rows.
 * Generate copies the template to a ".tmp" file beside the target, runs TGeneration and AddHistory
 * inside one transaction, commits, and only then renames the file over the target; any exception
 * removes the temporary file. TGeneration.Run keeps a fixed order: reference rows and the next
 * contact id first, then the club, the teams and the players, since players draw from the teams.
 * Every value comes from one seeded TRandom in a fixed order of draws, so adding, removing or
 * reordering a draw changes every later value in the file.
 */
#include "TestDataGenerator.h"

#include "Random.h"
#include "TestDataNames.h"

#include "platform/PalvaneError.h"
#include "app/Paths.h"
#include "model/PlayerInfo.h"
#include "platform/SqliteEngine.h"
#include "store/HistorySchema.h"
#include "platform/DatabaseQuery.h"
#include "platform/DatabaseStamp.h"

#include <QDateTime>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

#include <vector>

namespace {

// Contact type and location ids of the shipped reference rows.
constexpr int TypePhone = 1;
constexpr int TypeCellular = 2;
constexpr int TypeEmail = 3;
constexpr int TypeHomepage = 6;
constexpr int LocationHome = 1;
constexpr int LocationWork = 2;
constexpr int LocationOther = 5;
// Owner kinds only choose which link table AddContact writes to; they are never stored themselves.
constexpr int OwnerPlayer = 0;
constexpr int OwnerTeam = 1;
constexpr int OwnerClub = 2;

// Dates are drawn relative to a fixed year, never today, so a seed gives one file.
constexpr int ReferenceYear = 2024;

// Each team name starts with this; a team's e-mail takes the last word of that name.
const QString ClubShortName = QStringLiteral("Nordvik IF");

// One city joined with its country. countryCode chooses the phone, zip code and street name
// formats, and dialCode starts non-Swedish phone numbers.
struct TCity {
    int cityid = 0;
    int countryid = 0;
    QString countryCode;
    QString dialCode;
};

// One age group of one section; teamid stays 0 until AddTeams inserts it.
struct TTeamPlan {
    QString teamname;
    QString teamsubname;
    int teamGender = 0;   // as the team form stores it: 1 = men
    int playerGender = 0; // as the player grid shows it: 0 = male, 1 = female
    // Birth years from bornFrom to bornTo, both included, as Between draws them; single-year
    // groups have equal bounds.
    int bornFrom = 0;
    int bornTo = 0;
    int teamid = 0;
};

// A prepared insert run once per row with bound values.
class TInsert {
public:
    // A statement that fails to prepare throws here, before any row is written.
    TInsert(const QSqlDatabase& db, const QString& sql) : m_query(db) {
        if (!m_query.prepare(sql))
            TSqliteEngine::ThrowError(m_query.lastError());
    }
    // Values bind by position in the order of the ? marks, so the list must match the statement;
    // each run overwrites the previous bindings.
    void Run(const QVariantList& values) {
        for (int i = 0; i < values.size(); ++i)
            m_query.bindValue(i, values[i]);
        if (!m_query.exec())
            TSqliteEngine::ThrowError(m_query.lastError());
    }

private:
    QSqlQuery m_query;
};

// The program writes empty texts as '', never NULL.
QVariant Text(const QString& text) {
    // Only a null QString is replaced; an empty but non-null one already binds as ''.
    return text.isNull() ? QVariant(QLatin1String("")) : text;
}

// Contact and team stamps use this dotted text, while club and player stamps go through
// TDatabaseStamp.
QString ContactMoment(const QDateTime& moment) {
    return moment.toString(QStringLiteral("yyyy.MM.dd hh.mm.ss"));
}

// Letters an e-mail address can hold.
QString AsciiFold(const QString& text) {
    QString result;
    // Form D splits an accented letter into its base letter and combining marks; the marks fail
    // every test below and are dropped, so "Björk-Öst" becomes "bjorkost".
    for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
        // Letters without a decomposition are mapped by hand below; spaces, hyphens and anything
        // else not listed are dropped.
        const char16_t u = c.toLower().unicode();
        if ((u >= 'a' && u <= 'z') || (u >= '0' && u <= '9'))
            result += QChar(u);
        else if (u == u'ß')
            result += QLatin1String("ss");
        else if (u == u'ø' || u == u'œ')
            result += QLatin1Char('o');
        else if (u == u'æ')
            result += QLatin1String("ae");
        else if (u == u'ł')
            result += QLatin1Char('l');
        else if (u == u'đ' || u == u'ð')
            result += QLatin1Char('d');
        else if (u == u'þ')
            result += QLatin1String("th");
        else if (u == u'ı')
            result += QLatin1Char('i');
    }
    return result;
}

class TGeneration {
public:
    // m_options is held by reference, so the options must outlive the generation; the four contact
    // statements are prepared once and reused for every contact.
    TGeneration(const TTestDataGenerator::TOptions& options, TSqliteEngine& engine)
        : m_options(options), m_engine(engine), m_random(options.seed),
          m_addContact(engine.Connection(),
                       QStringLiteral("INSERT INTO tblContact (contactid, contacttypeid, "
                                      "contactlocationid, content, comment, created ) VALUES "
                                      "(?, ?, ?, ?, ?, ? )")),
          m_linkPlayerContact(
              engine.Connection(),
              QStringLiteral(
                  "INSERT INTO tblPlayer_x_Contact (playerid, contactid) VALUES (?, ? )")),
          m_linkTeamContact(
              engine.Connection(),
              QStringLiteral("INSERT INTO tblTeam_x_Contact (teamid, contactid) VALUES (?, ? )")),
          m_linkClubContact(
              engine.Connection(),
              QStringLiteral("INSERT INTO tblClub_x_Contact (clubid, contactid) VALUES (?, ? )")) {}

    TTestDataGenerator::TSummary Run() {
        ReadReferenceRows();
        // Contact ids continue after the template's highest, one counter shared by club, team and
        // player contacts.
        m_nextContactId = MaxId(QStringLiteral("tblContact"), QStringLiteral("contactid")) + 1;
        AddClub();
        AddTeams();
        AddPlayers();
        return m_summary;
    }

private:
    // Every id this file allocates starts one past the value returned here.
    int MaxId(const QString& table, const QString& column) {
        // Table and column names are fixed names of this file.
        TDatabaseQuery query(m_engine, QStringLiteral("SELECT max(%1) FROM %2").arg(column, table));
        return query.Next() ? query.Int(0) : 0;
    }

    // The reserved city and country are the template's placeholder rows; they are left out of the
    // draw and given to players without an address, and stay -1 if the template lacks them.
    void ReadReferenceRows() {
        {
            TDatabaseQuery query(
                m_engine, QStringLiteral("SELECT cityid FROM tblCity WHERE name='RESERVED_CITY' "
                                         "AND localname='RESERVED_CITY' AND "
                                         "abbreviation='RESERVED_CITY'"));
            m_reservedCity = query.Next() ? query.Int(0) : -1;
        }
        {
            TDatabaseQuery query(m_engine,
                                 QStringLiteral("SELECT countryid FROM tblCountry WHERE "
                                                "country_international='RESERVED_COUNTRY' AND "
                                                "country_local='RESERVED_COUNTRY' AND "
                                                "abbreviation_international='RESERVED_COUNTRY' AND "
                                                "abbreviation_local='RESERVED_COUNTRY'"));
            m_reservedCountry = query.Next() ? query.Int(0) : -1;
        }
        // Ordered by cityid, so the city list, and with it every Pick from it, is the same on each
        // run.
        TDatabaseQuery query(
            m_engine,
            QStringLiteral(
                "SELECT tblCity.cityid, tblCountry.countryid, tblCountry.countrycode, "
                "tblCountry.international_direct_dialing_code FROM tblCity "
                "INNER JOIN tblCountry_x_City ON tblCity.cityid = tblCountry_x_City.cityid "
                "INNER JOIN tblCountry ON tblCountry.countryid = tblCountry_x_City.countryid "
                "WHERE tblCity.cityid <> ? AND tblCountry.countryid <> ? "
                "ORDER BY tblCity.cityid"),
            {m_reservedCity, m_reservedCountry});
        while (query.Next())
            m_cities.push_back({query.Int(0), query.Int(1), query.Text(2), query.Text(3)});
        // Without a city there is nothing to draw addresses from, so generation stops.
        if (m_cities.empty())
            throw EPalvaneError(QStringLiteral("The template holds no cities."),
                                QStringLiteral("EDatabaseError"));
        // The club's home town: the first Swedish city, else the first city.
        m_home = m_cities.front();
        for (const TCity& city : m_cities) {
            if (city.countryCode == QLatin1String("SE")) {
                m_home = city;
                break;
            }
        }
        // The home country's list includes the home town itself.
        for (const TCity& city : m_cities) {
            if (city.countryid == m_home.countryid)
                m_homeCountryCities.push_back(city);
        }
    }

    // Adds a contact row and its owner link; gives the content.
    QString AddContact(int ownerKind, int ownerId, int type, int location, const QString& content,
                       const QString& comment, const QDateTime& moment) {
        // Contact ids are handed out in call order.
        const int contactid = m_nextContactId++;
        m_addContact.Run(
            {contactid, type, location, Text(content), Text(comment), ContactMoment(moment)});
        // Any kind other than player or team links the contact to the club.
        TInsert& link = ownerKind == OwnerPlayer ? m_linkPlayerContact
                        : ownerKind == OwnerTeam ? m_linkTeamContact
                                                 : m_linkClubContact;
        link.Run({ownerId, contactid});
        ++m_summary.contacts;
        // The content is returned so a caller can keep the first contact of a kind as the owner's
        // default.
        return content;
    }

    // One draw per digit, kept as text so leading zeros stay.
    QString Digits(int count) {
        QString digits;
        for (int i = 0; i < count; ++i)
            digits += QChar(u'0' + m_random.Between(0, 9));
        return digits;
    }

    QString PhoneNumber(const TCity& city, bool cellular) {
        // Swedish numbers: a landline is "0" plus two digits, e.g. "012-34 56 78"; a cellular is
        // "07" plus one digit, e.g. "073-12 34 56".
        if (city.countryCode == QLatin1String("SE")) {
            const QString prefix =
                cellular ? QStringLiteral("07") + Digits(1) : QStringLiteral("0") + Digits(2);
            return prefix + QLatin1Char('-') + Digits(2) + QLatin1Char(' ') + Digits(2) +
                   QLatin1Char(' ') + Digits(2);
        }
        // Other countries: the template's dial code, then three digits for a cellular or two for a
        // landline, then groups of three and four.
        return city.dialCode + QLatin1Char(' ') + Digits(cellular ? 3 : 2) + QLatin1Char(' ') +
               Digits(3) + QLatin1Char(' ') + Digits(4);
    }

    QString ZipCode(const TCity& city) {
        // A Swedish zip is 100 to 984, a space and two digits, e.g. "412 57"; the listed countries
        // get five digits and the rest four.
        if (city.countryCode == QLatin1String("SE"))
            return QString::number(m_random.Between(100, 984)) + QLatin1Char(' ') + Digits(2);
        static const QStringList fiveDigits = {"FI", "US", "DE", "FR", "IT", "ES", "HR", "UA",
                                               "RU", "EE", "MX", "TR", "CZ", "SK", "GR"};
        return fiveDigits.contains(city.countryCode) ? Digits(5) : Digits(4);
    }

    // A street name of the city's country and a house number from 1 to 150; 8 in 100 get a letter
    // A to D with no space, e.g. "12B".
    QString Street(const TCity& city) {
        QString street = m_random.Pick(TestDataNames::StreetNames(city.countryCode)) +
                         QLatin1Char(' ') + QString::number(m_random.Between(1, 150));
        if (m_random.Chance(8))
            street += QChar(u'A' + m_random.Between(0, 3));
        return street;
    }

    QString EmailAddress(const QString& first, const QString& last) {
        static const std::vector<QString> domains = {
            QStringLiteral("example.com"), QStringLiteral("example.se"),
            QStringLiteral("example.org"), QStringLiteral("example.net")};
        // The local part is the folded first and last name joined by a dot; 40 in 100 get a number
        // from 1 to 99.
        QString local = AsciiFold(first) + QLatin1Char('.') + AsciiFold(last);
        if (m_random.Chance(40))
            local += QString::number(m_random.Between(1, 99));
        return local + QLatin1Char('@') + m_random.Pick(domains);
    }

    // Draw 1 to 70 gives the home town, 71 to 90 a city of the home country (which may again be
    // the home town), 91 to 100 any city.
    const TCity& PlayerCity() {
        const int draw = m_random.Between(1, 100);
        if (draw <= 70)
            return m_home;
        if (draw <= 90)
            return m_random.Pick(m_homeCountryCities);
        return m_random.Pick(m_cities);
    }

    void AddClub() {
        // The club id is one past the template's highest; its fixed creation moment keeps the file
        // free of today's date.
        const int clubid = MaxId(QStringLiteral("tblClub"), QStringLiteral("clubid")) + 1;
        const QDateTime created(QDate(2004, 8, 1), QTime(10, 0), Qt::UTC);
        TInsert insert(
            m_engine.Connection(),
            QStringLiteral("INSERT INTO tblClub (clubid, name_official, name_abbreviation, "
                           "name_fan, founded_year, founded_month, founded_day, address_street, "
                           "address_zipcode, address_city, address_country, address_state, "
                           "defaultphonenumber, defaultcellularnumber, defaultemailaddress, "
                           "defaulthomepage, clubtimestamp ) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
                           "?, ?, ?, ?, ?, ?, ?, ? )"));
        const QString phone = PhoneNumber(m_home, false);
        const QString cellular = PhoneNumber(m_home, true);
        const QString email = QStringLiteral("kansli@nordvikif.example.se");
        const QString homepage = QStringLiteral("www.nordvikif.example.se");
        // Braced initializer lists evaluate left to right, so the street and zip code draws always
        // follow the two phone draws.
        insert.Run({clubid, QStringLiteral("Nordvik Idrottsförening"), QStringLiteral("NIF"),
                    QStringLiteral("Vikingarna"), 1921, 3, 14, Street(m_home), ZipCode(m_home),
                    m_home.cityid, m_home.countryid, 0, phone, cellular, email, homepage,
                    TDatabaseStamp::FromDateTime(created)});
        // The four club contacts repeat the default fields just written.
        AddContact(OwnerClub, clubid, TypePhone, LocationWork, phone, QString(), created);
        AddContact(OwnerClub, clubid, TypeCellular, LocationWork, cellular, QString(), created);
        AddContact(OwnerClub, clubid, TypeEmail, LocationWork, email, QString(), created);
        AddContact(OwnerClub, clubid, TypeHomepage, LocationWork, homepage, QString(), created);
        m_summary.clubid = clubid;
    }

    // Every team a section can have, youngest groups last; a second round of the same
    // groups gets colour suffixes, as big clubs split an age group.
    std::vector<TTeamPlan> TeamCandidates(int wanted) {
        // Eight fixed groups plus a boys' and a girls' group for each of ten birth years make 28
        // groups per section and round.
        std::vector<TTeamPlan> groups = {
            {{}, QStringLiteral("A-team"), 1, 0, 1985, 2004, 0},
            {{}, QStringLiteral("B-team"), 1, 0, 1990, 2005, 0},
            {{}, QStringLiteral("Women"), 0, 1, 1985, 2004, 0},
            {{}, QStringLiteral("Veterans"), 1, 0, 1950, 1984, 0},
            {{}, QStringLiteral("J20"), 1, 0, ReferenceYear - 20, ReferenceYear - 18, 0},
            {{}, QStringLiteral("J18"), 1, 0, ReferenceYear - 18, ReferenceYear - 16, 0},
            {{}, QStringLiteral("Boys U16"), 1, 0, ReferenceYear - 16, ReferenceYear - 14, 0},
            {{}, QStringLiteral("Girls U16"), 0, 1, ReferenceYear - 16, ReferenceYear - 14, 0},
        };
        for (int year = ReferenceYear - 15; year <= ReferenceYear - 6; ++year) {
            groups.push_back({{}, QStringLiteral("Boys %1").arg(year), 1, 0, year, year, 0});
            groups.push_back({{}, QStringLiteral("Girls %1").arg(year), 0, 1, year, year, 0});
        }
        static const std::vector<QString> suffixes = {
            QString(), QStringLiteral(" Blue"), QStringLiteral(" White"), QStringLiteral(" Red"),
            QStringLiteral(" Green")};
        std::vector<TTeamPlan> candidates;
        const auto& sections = TestDataNames::Sections();
        // Whole rounds are added until the count reaches wanted: with one section and wanted 50,
        // round 0 gives 28 and round 1 brings it to 56.
        for (int round = 0; static_cast<int>(candidates.size()) < wanted; ++round) {
            // Rounds 0 to 4 use the listed suffixes, the first empty; round 5 onward uses its
            // number, " 6", " 7" and so on.
            const QString suffix = round < static_cast<int>(suffixes.size())
                                       ? suffixes[static_cast<std::size_t>(round)]
                                       : QStringLiteral(" %1").arg(round + 1);
            for (const QString& section : sections) {
                for (TTeamPlan plan : groups) {
                    plan.teamname = ClubShortName + QLatin1Char(' ') + section;
                    // The suffix goes on the group name, so "Boys U16" in round 1 becomes "Boys
                    // U16 Blue".
                    plan.teamsubname += suffix;
                    candidates.push_back(plan);
                }
            }
        }
        return candidates;
    }

    void AddTeams() {
        // A zero or negative team count still gives one team, since players need one to join.
        const int wanted = std::max(1, m_options.teams);
        std::vector<TTeamPlan> candidates = TeamCandidates(wanted);
        std::vector<int> order(candidates.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = static_cast<int>(i);
        // Shuffled indices pick wanted candidates at random; sorting the kept ones restores
        // candidate order, e.g. kept {40, 3, 17} are inserted as 3, 17, 40.
        m_random.Shuffle(order);
        order.resize(static_cast<std::size_t>(wanted));
        std::sort(order.begin(), order.end()); // sections stay together

        TInsert insert(
            m_engine.Connection(),
            QStringLiteral("INSERT INTO tblTeam (teamid, teamname, teamsubname, gender, "
                           "founded_year, founded_month, founded_day, currentlyactive, "
                           "color_shirtfront, color_shirtback, color_shortsfront, "
                           "color_shortsback, teamtimestamp, contact_default_phone, "
                           "contact_default_cellular, contact_default_email, "
                           "contact_default_homepage) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                           "?, ?, ?, ?, ?, ?)"));
        // Team ids continue after the template's highest.
        int teamid = MaxId(QStringLiteral("tblTeam"), QStringLiteral("teamid"));
        QDateTime moment(QDate(2004, 8, 1), QTime(11, 0), Qt::UTC);
        const auto& colours = TestDataNames::Colours();
        for (const int index : order) {
            TTeamPlan plan = candidates[static_cast<std::size_t>(index)];
            plan.teamid = ++teamid;
            // Each team is created one minute to three days after the one before, starting an hour
            // after the club.
            moment = moment.addSecs(m_random.Between(60, 3 * 86400));
            const QString shirt = m_random.Pick(colours);
            const QString shorts = m_random.Pick(colours);
            // E.g. subname "Boys 2012 Blue" of a section named in the last word gives
            // "boys2012blue." plus that word, folded, at the club's domain.
            QString email = AsciiFold(plan.teamsubname) + QLatin1Char('.') +
                            AsciiFold(plan.teamname.section(QLatin1Char(' '), -1)) +
                            QStringLiteral("@nordvikif.example.se");
            QString phone;
            if (m_random.Chance(40))
                phone = PhoneNumber(m_home, false);
            // Only a team whose subname is exactly "Veterans" is left inactive half the time;
            // every other team is active.
            const bool active =
                plan.teamsubname != QLatin1String("Veterans") || m_random.Chance(50);
            // The shirt colour fills front and back, the shorts colour likewise; founding days
            // stop at 28 so every month is valid.
            insert.Run({plan.teamid, plan.teamname, plan.teamsubname, plan.teamGender,
                        m_random.Between(1921, 2004), m_random.Between(1, 12),
                        m_random.Between(1, 28), active ? 1 : 0, shirt, shirt, shorts, shorts,
                        ContactMoment(moment), Text(phone), Text(QString()), email,
                        Text(QString())});
            // Every team gets its e-mail as a contact; the phone only when one was drawn.
            AddContact(OwnerTeam, plan.teamid, TypeEmail, LocationOther, email, QString(), moment);
            if (!phone.isEmpty())
                AddContact(OwnerTeam, plan.teamid, TypePhone, LocationOther, phone, QString(),
                           moment);
            m_teams.push_back(plan);
        }
        m_summary.teams = static_cast<int>(m_teams.size());
    }

    void AddPlayers() {
        TInsert insert(
            m_engine.Connection(),
            QStringLiteral("INSERT INTO tblPlayer(playerid, name_first, name_middle, name_last, "
                           "name_nick, age_year, age_month, age_day, address_street, "
                           "address_zipcode, address_state, address_city, address_country, "
                           "player_position, player_number, gender, currentlyactive, "
                           "default_teamid, default_phonenumber, default_emailaddress, "
                           "default_cellularphone, default_picture, timecreated) VALUES (?, ?, ?, "
                           "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        TInsert joinTeam(
            m_engine.Connection(),
            QStringLiteral("INSERT INTO tblPlayer_x_Team (teamid, playerid) VALUES (?, ?)"));

        const int count = std::max(0, m_options.players);
        int playerid = MaxId(QStringLiteral("tblPlayer"), QStringLiteral("playerid"));
        // Creation moments spread over fifteen years, strictly rising, so every stamp is
        // unique as the program requires.
        QDateTime moment(QDate(2008, 8, 1), QTime(9, 0), Qt::UTC);
        // Fifteen 365-day years are 473,040,000,000 ms; for 100,000 players meanStep is 4,730,400
        // ms, and steps drawn from 1 to twice that average out to cover the span.
        const qint64 spanMsecs = qint64(15) * 365 * 86400 * 1000;
        // The one-day cap applies from about 5,475 players down, and to zero players through
        // max(1, count); it also keeps 2 * meanStep within int.
        const int meanStep =
            static_cast<int>(std::min<qint64>(spanMsecs / std::max(1, count), 86400000));

        for (int i = 0; i < count; ++i) {
            ++playerid;
            moment = moment.addMSecs(m_random.Between(1, 2 * meanStep));
            // Gender and birth years follow the team, so a girls' group only gets female first
            // names.
            const TTeamPlan& team = m_random.Pick(m_teams);
            const bool female = team.playerGender == 1;
            const auto& firstNames =
                female ? TestDataNames::FemaleFirstNames() : TestDataNames::MaleFirstNames();
            const QString first = m_random.Pick(firstNames);
            const QString middle = m_random.Chance(25) ? m_random.Pick(firstNames) : QString();
            const QString last = m_random.Pick(TestDataNames::LastNames());
            const QString nick =
                m_random.Chance(15) ? m_random.Pick(TestDataNames::NickNames()) : QString();

            const int year = m_random.Between(team.bornFrom, team.bornTo);
            int month = m_random.Between(1, 12);
            // The day is drawn within the real month, so February of a leap year can have 29.
            int day = m_random.Between(1, QDate(year, month, 1).daysInMonth());
            // One player in 200 has no known birthday; the month and day draws happen anyway,
            // keeping later draws in step.
            if (m_random.Between(1, 200) == 1) {
                month = 0; // birthday not known
                day = 0;
            }

            QString street;
            QString zipcode;
            int cityid = m_reservedCity;
            int countryid = m_reservedCountry;
            TCity city = m_home;
            // One player in 100 has no address: empty street and zip code, the reserved ids, and
            // the home town's phone formats.
            if (!m_random.Chance(1)) {
                city = PlayerCity();
                street = Street(city);
                zipcode = ZipCode(city);
                cityid = city.cityid;
                countryid = city.countryid;
            }

            // Contacts are added on the form after the row exists; the defaults are the
            // first entry of each kind, as the default lists offer them.
            QString cellular;
            QString email;
            QString phone;
            // Each contact comes 5 to 40 seconds after the one before, starting at the player's
            // creation, with chances of 90 (cellular), 80 (e-mail, a quarter of them at work), 45
            // (phone) and 5 (an extra work e-mail).
            QDateTime contactMoment = moment;
            if (m_random.Chance(90)) {
                contactMoment = contactMoment.addSecs(m_random.Between(5, 40));
                cellular = AddContact(OwnerPlayer, playerid, TypeCellular, LocationHome,
                                      PhoneNumber(city, true), QString(), contactMoment);
            }
            if (m_random.Chance(80)) {
                contactMoment = contactMoment.addSecs(m_random.Between(5, 40));
                const bool work = m_random.Chance(25);
                email = AddContact(OwnerPlayer, playerid, TypeEmail,
                                   work ? LocationWork : LocationHome, EmailAddress(first, last),
                                   work ? QStringLiteral("work") : QString(), contactMoment);
            }
            if (m_random.Chance(45)) {
                contactMoment = contactMoment.addSecs(m_random.Between(5, 40));
                phone = AddContact(OwnerPlayer, playerid, TypePhone, LocationHome,
                                   PhoneNumber(city, false), QString(), contactMoment);
            }
            if (m_random.Chance(5)) {
                contactMoment = contactMoment.addSecs(m_random.Between(5, 40));
                AddContact(OwnerPlayer, playerid, TypeEmail, LocationWork,
                           EmailAddress(first, last), QStringLiteral("work"), contactMoment);
            }

            // The default phone, e-mail and cellular are the first contact of each kind; the extra
            // work e-mail never becomes a default.
            insert.Run({playerid,
                        Text(first),
                        Text(middle),
                        Text(last),
                        Text(nick),
                        year,
                        month,
                        day,
                        Text(street),
                        Text(zipcode),
                        Text(QString()),
                        cityid,
                        countryid,
                        m_random.Between(0, TPlayerInfo::PositionCount - 1),
                        m_random.Between(1, 99),
                        team.playerGender,
                        m_random.Chance(85) ? 1 : 0,
                        team.teamid,
                        Text(phone),
                        Text(email),
                        Text(cellular),
                        Text(QString()),
                        TDatabaseStamp::FromDateTime(moment)});
            // The default team is always the first membership.
            joinTeam.Run({team.teamid, playerid});
            ++m_summary.memberships;
            // 12 in 100 players also join a second team; the redraw loop needs at least two teams
            // with different ids, which the size check gives.
            if (m_teams.size() > 1 && m_random.Chance(12)) {
                const TTeamPlan* other = &team;
                while (other->teamid == team.teamid)
                    other = &m_random.Pick(m_teams);
                joinTeam.Run({other->teamid, playerid});
                ++m_summary.memberships;
            }
            ++m_summary.players;
        }
    }

    const TTestDataGenerator::TOptions& m_options;
    TSqliteEngine& m_engine;
    TRandom m_random;
    TInsert m_addContact;
    TInsert m_linkPlayerContact;
    TInsert m_linkTeamContact;
    TInsert m_linkClubContact;
    // Stay -1 when the template lacks the reserved rows, and players without an address then get
    // -1.
    int m_reservedCity = -1;
    int m_reservedCountry = -1;
    // Overwritten in Run from the template's highest contact id.
    int m_nextContactId = 1;
    std::vector<TCity> m_cities;
    std::vector<TCity> m_homeCountryCities;
    TCity m_home;
    std::vector<TTeamPlan> m_teams;
    TTestDataGenerator::TSummary m_summary;
};

// Each history row names a player and carries one changed field, as a saved street does.
int AddHistory(TSqliteEngine& engine, int rows, int players) {
    // One history row per number i from 0 to rows - 1, made by the recursive query in one
    // statement.
    THistorySchema::CreateTables(engine, false);
    // changed_at counts back from the start of today, so unlike the rest of the file it depends on
    // the run date: with 1,000 rows, i = 0 is 700 days back, i = 500 is 350 and i = 999 one day;
    // record_id and owner_id cycle through players 1 to players.
    engine.Execute(
        QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) "
            "INSERT INTO tblHistory (changed_at, changed_by, action, table_name, record_id, "
            "owner_kind, owner_id, label) SELECT strftime('%Y-%m-%dT%H:%M:%SZ', 'now', "
            "'start of day', '-' || (700 - i * 700 / ?) || ' days', '+' || (i % 86400) || "
            "' seconds'), 'bench', 'update', 'tblPlayer', 1 + i % ?, 'player', 1 + i % ?, '' "
            "FROM n"),
        {rows, rows, std::max(players, 1), std::max(players, 1)});
    // One field row per history row, a street changed from "Road n" to "Road n+1" with n its
    // history id.
    engine.Execute(QStringLiteral("INSERT INTO tblHistoryField (historyid, field, old_value, "
                                  "new_value) SELECT historyid, 'address_street', 'Road ' || "
                                  "historyid, 'Road ' || (historyid + 1) FROM tblHistory"));
    // The requested count is returned as the number of rows added.
    return rows;
}

// Used for file errors, coded as EInOutError.
[[noreturn]] void Fail(const QString& message) {
    throw EPalvaneError(message, QStringLiteral("EInOutError"));
}

} // namespace

QString TTestDataGenerator::DefaultTemplatePath() {
    return TPaths::ShareDir() + QStringLiteral("Data/KIVDB.dat");
}

TTestDataGenerator::TSummary TTestDataGenerator::Generate(const TOptions& options,
                                                          const QString& outPath) {
    // An empty template path means the shipped template.
    const QString source =
        options.templatePath.isEmpty() ? DefaultTemplatePath() : options.templatePath;
    if (!QFile::exists(source))
        Fail(QStringLiteral("Template database not found: %1").arg(source));
    // Written beside the target first, so a failed run never leaves half a database.
    const QString temporary = outPath + QStringLiteral(".tmp");
    // QFile::copy does not overwrite, so a temporary left by an earlier run is removed first.
    QFile::remove(temporary);
    if (!QFile::copy(source, temporary))
        Fail(QStringLiteral("Cannot write %1").arg(temporary));
    // The copy keeps the template's permissions, which may be read-only, so owner write is added
    // before SQLite opens it.
    QFile::setPermissions(temporary, QFile::permissions(temporary) | QFile::WriteOwner);

    TSummary summary;
    try {
        TSqliteEngine engine;
        engine.Open(temporary);
        // The file is thrown away on failure, so losing it in a crash costs nothing.
        engine.Execute(QStringLiteral("PRAGMA synchronous=OFF"));
        // All inserts, history included, go into one transaction committed only when everything
        // succeeded.
        engine.BeginTransaction();
        {
            // The generation, with its prepared statements, is destroyed before Commit and Close
            // run.
            TGeneration generation(options, engine);
            summary = generation.Run();
        }
        if (options.historyRows > 0)
            summary.historyRows = AddHistory(engine, options.historyRows, summary.players);
        engine.Commit();
        engine.Close();
    } catch (...) {
        // Removing the temporary file leaves the target as it was before the call.
        QFile::remove(temporary);
        throw;
    }
    // QFile::rename does not replace an existing file, so the old target is removed first; if the
    // rename then fails, neither file is left.
    QFile::remove(outPath);
    if (!QFile::rename(temporary, outPath)) {
        QFile::remove(temporary);
        Fail(QStringLiteral("Cannot write %1").arg(outPath));
    }
    return summary;
}
