#pragma once

// How many records use one reference entry. Countries and cities are used by the
// addresses of players and the club; contact types and locations by contacts, counted
// whole and by the kind of owner they are linked to (a contact that no owner links is in
// the whole only).
struct TReferenceUses {
    int players = 0;
    int clubs = 0;
    int contacts = 0;
    int playerContacts = 0;
    int teamContacts = 0;
    int clubContacts = 0;

    bool InUse() const { return players > 0 || clubs > 0 || contacts > 0; }
};
