-- Tables of a Palvane database. Keys the program assigns itself (the highest id plus
-- one) are plain INTEGER PRIMARY KEYs; keys the program's inserts leave out are
-- generated here with AUTOINCREMENT. No foreign keys: the program's deletes remove
-- link rows themselves, table by table.
-- The rows officials edit carry row_version (raised by every update, so a form can tell
-- that someone else changed its row since it read it), changed_by and changed_at (ISO
-- 8601 UTC).

CREATE TABLE tblPlayer (
    playerid INTEGER PRIMARY KEY,
    name_first TEXT,
    name_middle TEXT,
    name_last TEXT,
    name_nick TEXT,
    age_year INTEGER,
    age_month INTEGER,
    age_day INTEGER,
    address_street TEXT,
    address_zipcode TEXT,
    address_state TEXT,
    address_city INTEGER,
    address_country INTEGER,
    player_position INTEGER,
    player_number INTEGER,
    gender INTEGER,
    currentlyactive INTEGER,
    default_teamid INTEGER,
    default_phonenumber TEXT,
    default_emailaddress TEXT,
    default_cellularphone TEXT,
    default_picture TEXT,
    timecreated TEXT,
    row_version INTEGER NOT NULL DEFAULT 1,
    changed_by TEXT NOT NULL DEFAULT '',
    changed_at TEXT NOT NULL DEFAULT ''
);

CREATE TABLE tblTeam (
    teamid INTEGER PRIMARY KEY,
    teamname TEXT,
    teamsubname TEXT,
    gender INTEGER,
    founded_year INTEGER,
    founded_month INTEGER,
    founded_day INTEGER,
    currentlyactive INTEGER,
    color_shirtfront TEXT,
    color_shirtback TEXT,
    color_shortsfront TEXT,
    color_shortsback TEXT,
    teamtimestamp TEXT,
    contact_default_phone TEXT,
    contact_default_cellular TEXT,
    contact_default_email TEXT,
    contact_default_homepage TEXT,
    row_version INTEGER NOT NULL DEFAULT 1,
    changed_by TEXT NOT NULL DEFAULT '',
    changed_at TEXT NOT NULL DEFAULT ''
);

CREATE TABLE tblClub (
    clubid INTEGER PRIMARY KEY,
    name_official TEXT,
    name_abbreviation TEXT,
    name_fan TEXT,
    founded_year INTEGER,
    founded_month INTEGER,
    founded_day INTEGER,
    address_street TEXT,
    address_zipcode TEXT,
    address_city INTEGER,
    address_country INTEGER,
    address_state INTEGER,
    defaultphonenumber TEXT,
    defaultcellularnumber TEXT,
    defaultemailaddress TEXT,
    defaulthomepage TEXT,
    clubtimestamp TEXT,
    row_version INTEGER NOT NULL DEFAULT 1,
    changed_by TEXT NOT NULL DEFAULT '',
    changed_at TEXT NOT NULL DEFAULT ''
);

CREATE TABLE tblContact (
    contactid INTEGER PRIMARY KEY,
    contacttypeid INTEGER,
    contactlocationid INTEGER,
    content TEXT,
    comment TEXT,
    created TEXT,
    row_version INTEGER NOT NULL DEFAULT 1,
    changed_by TEXT NOT NULL DEFAULT '',
    changed_at TEXT NOT NULL DEFAULT ''
);

CREATE TABLE tblContactType (
    contacttypeid INTEGER PRIMARY KEY AUTOINCREMENT,
    internaltypetext TEXT,
    usertypetext TEXT,
    visible INTEGER,
    removable INTEGER,
    row_version INTEGER NOT NULL DEFAULT 1,
    changed_by TEXT NOT NULL DEFAULT '',
    changed_at TEXT NOT NULL DEFAULT ''
);

CREATE TABLE tblContactLocation (
    contactlocationid INTEGER PRIMARY KEY,
    location TEXT,
    visible INTEGER,
    removable INTEGER,
    row_version INTEGER NOT NULL DEFAULT 1,
    changed_by TEXT NOT NULL DEFAULT '',
    changed_at TEXT NOT NULL DEFAULT ''
);

CREATE TABLE tblCountry (
    countryid INTEGER PRIMARY KEY,
    country_international TEXT,
    country_local TEXT,
    abbreviation_international TEXT,
    abbreviation_local TEXT,
    visible INTEGER,
    international_direct_dialing_code TEXT,
    countrycode TEXT,
    row_version INTEGER NOT NULL DEFAULT 1,
    changed_by TEXT NOT NULL DEFAULT '',
    changed_at TEXT NOT NULL DEFAULT ''
);

CREATE TABLE tblCity (
    cityid INTEGER PRIMARY KEY,
    name TEXT,
    localname TEXT,
    abbreviation TEXT,
    visible INTEGER,
    created TEXT,
    row_version INTEGER NOT NULL DEFAULT 1,
    changed_by TEXT NOT NULL DEFAULT '',
    changed_at TEXT NOT NULL DEFAULT ''
);

CREATE TABLE tblGameType (
    gametypeid INTEGER PRIMARY KEY AUTOINCREMENT,
    gametype TEXT,
    numberofperiods INTEGER,
    periodtime INTEGER,
    removable INTEGER,
    visible INTEGER,
    color TEXT,
    points_win INTEGER,
    points_draw INTEGER,
    points_loss INTEGER,
    row_version INTEGER NOT NULL DEFAULT 1,
    changed_by TEXT NOT NULL DEFAULT '',
    changed_at TEXT NOT NULL DEFAULT ''
);

CREATE TABLE tblArenaCourt (
    courtid INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT,
    width INTEGER,
    length INTEGER,
    comment TEXT,
    rating INTEGER,
    row_version INTEGER NOT NULL DEFAULT 1,
    changed_by TEXT NOT NULL DEFAULT '',
    changed_at TEXT NOT NULL DEFAULT ''
);

CREATE TABLE tblGameEventType (
    GameEventTypeid INTEGER PRIMARY KEY,
    name TEXT,
    gameeventtypecode TEXT,
    value INTEGER,
    removable INTEGER,
    visible INTEGER,
    color TEXT,
    row_version INTEGER NOT NULL DEFAULT 1,
    changed_by TEXT NOT NULL DEFAULT '',
    changed_at TEXT NOT NULL DEFAULT ''
);

CREATE TABLE tblAmericanState (
    americanstatesid INTEGER PRIMARY KEY,
    americanstatename_long TEXT,
    americanstatename_short TEXT,
    statenumber INTEGER,
    visible INTEGER,
    capitalcity INTEGER,
    row_version INTEGER NOT NULL DEFAULT 1,
    changed_by TEXT NOT NULL DEFAULT '',
    changed_at TEXT NOT NULL DEFAULT ''
);

CREATE TABLE tblCalenderEvent (
    calendereventid INTEGER PRIMARY KEY AUTOINCREMENT,
    title TEXT,
    comment TEXT,
    startdate TEXT,
    row_version INTEGER NOT NULL DEFAULT 1,
    changed_by TEXT NOT NULL DEFAULT '',
    changed_at TEXT NOT NULL DEFAULT ''
);

CREATE TABLE tblPictures (
    pictureid INTEGER PRIMARY KEY,
    originallocation TEXT,
    description TEXT,
    comment TEXT,
    timestamp TEXT,
    bigpreviewfilename TEXT,
    smallpreviewfilename TEXT,
    picture BLOB,
    row_version INTEGER NOT NULL DEFAULT 1,
    changed_by TEXT NOT NULL DEFAULT '',
    changed_at TEXT NOT NULL DEFAULT ''
);

CREATE TABLE tblPlayer_x_Team (teamid INTEGER, playerid INTEGER);
CREATE TABLE tblPlayer_x_Contact (playerid INTEGER, contactid INTEGER);
CREATE TABLE tblTeam_x_Contact (teamid INTEGER, contactid INTEGER);
CREATE TABLE tblClub_x_Contact (clubid INTEGER, contactid INTEGER);
CREATE TABLE tblCountry_x_City (cityid INTEGER, countryid INTEGER);
CREATE TABLE tblPlayer_x_Picture (playerid INTEGER, pictureid INTEGER);

-- Every column a statement looks rows up by.
CREATE INDEX idxPlayerTimecreated ON tblPlayer (timecreated);
CREATE INDEX idxPlayerAgeMonth ON tblPlayer (age_month, age_day);
CREATE INDEX idxPlayerDefaultTeam ON tblPlayer (default_teamid);
CREATE INDEX idxPlayerCity ON tblPlayer (address_city);
CREATE INDEX idxPlayerCountry ON tblPlayer (address_country);
CREATE INDEX idxTeamTimestamp ON tblTeam (teamtimestamp);
CREATE INDEX idxClubTimestamp ON tblClub (clubtimestamp);
CREATE INDEX idxClubCity ON tblClub (address_city);
CREATE INDEX idxClubCountry ON tblClub (address_country);
CREATE INDEX idxContactLookup ON tblContact (contacttypeid, contactlocationid, content);
CREATE INDEX idxContactLocation ON tblContact (contactlocationid);
CREATE INDEX idxPlayerTeamTeam ON tblPlayer_x_Team (teamid, playerid);
CREATE INDEX idxPlayerTeamPlayer ON tblPlayer_x_Team (playerid);
CREATE INDEX idxPlayerContactPlayer ON tblPlayer_x_Contact (playerid, contactid);
CREATE INDEX idxPlayerContactContact ON tblPlayer_x_Contact (contactid);
CREATE INDEX idxTeamContactTeam ON tblTeam_x_Contact (teamid, contactid);
CREATE INDEX idxTeamContactContact ON tblTeam_x_Contact (contactid);
CREATE INDEX idxClubContactClub ON tblClub_x_Contact (clubid, contactid);
CREATE INDEX idxClubContactContact ON tblClub_x_Contact (contactid);
CREATE INDEX idxCountryCityCity ON tblCountry_x_City (cityid, countryid);
CREATE INDEX idxCountryCityCountry ON tblCountry_x_City (countryid);
CREATE INDEX idxPlayerPicturePlayer ON tblPlayer_x_Picture (playerid, pictureid);
CREATE INDEX idxPlayerPicturePicture ON tblPlayer_x_Picture (pictureid);
