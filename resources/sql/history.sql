-- The change history and the recently deleted players and teams of a Palvane database
-- file. Every change of a club's rows is written here by triggers the program installs
-- when it opens the file for writing, in the same transaction as the change.
-- tblHistory: one row per inserted, changed or deleted row (action insert, update,
-- delete; restore and erase are the program's own), when (ISO 8601 UTC), who, the row
-- (table and id; a link row's id is the other side's), the player, team or club it
-- belongs to (owner_kind, owner_id) and a label (a contact's type, a team's name).
-- tblHistoryField: the fields of that change with their old and new values as text.
-- tblHistorySession: who writes now (the local user) and whether the triggers record.
-- tblTrash, tblTrashRow: what a deleted player or team took with it, row by row as JSON,
-- and the picture files moved to the trash folder, until it is restored or expires.

CREATE TABLE IF NOT EXISTS tblHistory (
    historyid INTEGER PRIMARY KEY AUTOINCREMENT,
    changed_at TEXT NOT NULL DEFAULT '',
    changed_by TEXT NOT NULL DEFAULT '',
    action TEXT NOT NULL DEFAULT '',
    table_name TEXT NOT NULL DEFAULT '',
    record_id INTEGER,
    owner_kind TEXT NOT NULL DEFAULT '',
    owner_id INTEGER,
    label TEXT NOT NULL DEFAULT ''
);

CREATE TABLE IF NOT EXISTS tblHistoryField (
    historyid INTEGER NOT NULL,
    field TEXT NOT NULL,
    old_value TEXT,
    new_value TEXT
);

CREATE TABLE IF NOT EXISTS tblHistorySession (
    editor TEXT NOT NULL DEFAULT '',
    recording INTEGER NOT NULL DEFAULT 1
);

CREATE TABLE IF NOT EXISTS tblTrash (
    trashid INTEGER PRIMARY KEY AUTOINCREMENT,
    kind TEXT NOT NULL DEFAULT '',
    record_id INTEGER,
    name TEXT NOT NULL DEFAULT '',
    deleted_at TEXT NOT NULL DEFAULT '',
    deleted_by TEXT NOT NULL DEFAULT ''
);

CREATE TABLE IF NOT EXISTS tblTrashRow (
    trashid INTEGER NOT NULL,
    table_name TEXT NOT NULL,
    row_data TEXT NOT NULL
);

CREATE INDEX IF NOT EXISTS idxHistoryOwner ON tblHistory (owner_kind, owner_id, historyid);
CREATE INDEX IF NOT EXISTS idxHistoryRecord ON tblHistory (table_name, record_id);
CREATE INDEX IF NOT EXISTS idxHistoryChangedAt ON tblHistory (changed_at);
CREATE INDEX IF NOT EXISTS idxHistoryFieldHistory ON tblHistoryField (historyid, field);
CREATE INDEX IF NOT EXISTS idxTrashDeletedAt ON tblTrash (deleted_at);
CREATE INDEX IF NOT EXISTS idxTrashRowTrash ON tblTrashRow (trashid);

INSERT INTO tblHistorySession (editor, recording)
SELECT '', 1 WHERE NOT EXISTS (SELECT 1 FROM tblHistorySession);
