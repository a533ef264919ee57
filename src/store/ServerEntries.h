#pragma once

#include "platform/ServerAddress.h"

#include <QString>

#include <vector>

class TKIVRegistry;

// The club servers the user added, as kept in the settings store: a name the user reads
// and the address text, never a password. An entry names a database on a server; taking
// it off the list leaves that database alone.
class TServerEntries {
public:
    struct TEntry {
        QString name;    // the user's name for it; empty: the address's own
        QString address; // TServerAddress::Text()
        // The name, or "database on host:port".
        QString DisplayName() const;
    };

    explicit TServerEntries(const TKIVRegistry& registry);
    explicit TServerEntries(const TKIVRegistry&& registry) = delete;

    // Sorted by display name, letter case ignored. Texts that name no server address are
    // left out.
    std::vector<TEntry> List() const;
    // Adds the address, or keeps the entry already there for it; gives its address text.
    QString Add(const TServerAddress& address) const;
    // False when no entry has that address text.
    bool Rename(const QString& address, const QString& name) const;
    bool Remove(const QString& address) const;

    const TKIVRegistry& Registry() const { return m_registry; }

    static const QString Key;       // \Software\Velmark\Palvane\Servers
    static const QString ValueName; // Entries

private:
    void Write(const std::vector<TEntry>& entries) const;
    std::vector<TEntry> Read() const;

    const TKIVRegistry& m_registry;
};
