-- Every change of a club's rows is announced on the channel palvane_changes, so that the
-- other officials' programs show it at once. One notification per statement, with a
-- JSON payload: the table, the operation (INSERT, UPDATE or DELETE), the ids of the rows
-- (the first column's values for a link table; null when the statement changed more than
-- 100 rows, which means "read the table again") and the session user who made it. Run
-- again, it replaces what it made before.

CREATE OR REPLACE FUNCTION palvane_announce() RETURNS trigger LANGUAGE plpgsql AS $announce$
DECLARE
    key text := TG_ARGV[0];
    counted bigint;
    ids jsonb;
BEGIN
    IF TG_OP = 'DELETE' THEN
        SELECT count(*), jsonb_agg(to_jsonb(changed) -> key) INTO counted, ids
        FROM (SELECT * FROM palvane_old_rows LIMIT 101) AS changed;
    ELSE
        SELECT count(*), jsonb_agg(to_jsonb(changed) -> key) INTO counted, ids
        FROM (SELECT * FROM palvane_new_rows LIMIT 101) AS changed;
    END IF;
    IF counted = 0 THEN
        RETURN NULL;
    END IF;
    IF counted > 100 THEN
        ids := NULL;
    END IF;
    PERFORM pg_notify('palvane_changes',
                      json_build_object('table', TG_TABLE_NAME, 'operation', TG_OP,
                                        'ids', ids, 'user', session_user)::text);
    RETURN NULL;
END
$announce$;

DO $install$
DECLARE
    announced record;
BEGIN
    FOR announced IN
        SELECT * FROM (VALUES
            ('tblplayer', 'playerid'), ('tblteam', 'teamid'), ('tblclub', 'clubid'),
            ('tblcontact', 'contactid'), ('tblpictures', 'pictureid'),
            ('tblcontacttype', 'contacttypeid'), ('tblcontactlocation', 'contactlocationid'),
            ('tblcountry', 'countryid'), ('tblcity', 'cityid'),
            ('tblgametype', 'gametypeid'), ('tblarenacourt', 'courtid'),
            ('tblgameeventtype', 'gameeventtypeid'), ('tblamericanstate', 'americanstatesid'),
            ('tblcalenderevent', 'calendereventid'),
            ('tblplayer_x_team', 'playerid'), ('tblplayer_x_contact', 'playerid'),
            ('tblteam_x_contact', 'teamid'), ('tblclub_x_contact', 'clubid'),
            ('tblcountry_x_city', 'cityid'), ('tblplayer_x_picture', 'playerid'))
            AS announced_tables(name, key)
    LOOP
        EXECUTE format('DROP TRIGGER IF EXISTS palvane_announce_insert ON %I', announced.name);
        EXECUTE format('DROP TRIGGER IF EXISTS palvane_announce_update ON %I', announced.name);
        EXECUTE format('DROP TRIGGER IF EXISTS palvane_announce_delete ON %I', announced.name);
        EXECUTE format('CREATE TRIGGER palvane_announce_insert AFTER INSERT ON %I '
                       'REFERENCING NEW TABLE AS palvane_new_rows FOR EACH STATEMENT '
                       'EXECUTE FUNCTION palvane_announce(%L)', announced.name, announced.key);
        EXECUTE format('CREATE TRIGGER palvane_announce_update AFTER UPDATE ON %I '
                       'REFERENCING NEW TABLE AS palvane_new_rows FOR EACH STATEMENT '
                       'EXECUTE FUNCTION palvane_announce(%L)', announced.name, announced.key);
        EXECUTE format('CREATE TRIGGER palvane_announce_delete AFTER DELETE ON %I '
                       'REFERENCING OLD TABLE AS palvane_old_rows FOR EACH STATEMENT '
                       'EXECUTE FUNCTION palvane_announce(%L)', announced.name, announced.key);
    END LOOP;
END
$install$;
