/*
 * Keeps the user's list of server entries as one compact JSON array of name and address objects,
 * stored in a single registry text value. Each public call reads the whole list through Read,
 * changes its own copy and, when something changed, writes the whole list back through Write, so
 * nothing is cached between calls. Read drops objects whose address text does not parse as a
 * server address and keeps only the first object for each address text. Add, Rename and Remove
 * match entries by exact address text.
 */
#include "store/ServerEntries.h"

#include "app/KIVRegistry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

const QString NameField = QStringLiteral("name");
const QString AddressField = QStringLiteral("address");

} // namespace

const QString TServerEntries::Key = QStringLiteral("\\Software\\Velmark\\Palvane\\Servers");
const QString TServerEntries::ValueName = QStringLiteral("Entries");

QString TServerEntries::TEntry::DisplayName() const {
    if (!name.isEmpty())
        return name;
    // With no name of the user's, the parsed address gives the display name; a stored text that
    // does not parse is shown as it stands.
    const std::optional<TServerAddress> server = TServerAddress::FromText(address);
    return server ? server->DisplayName() : address;
}

TServerEntries::TServerEntries(const TKIVRegistry& registry) : m_registry(registry) {}

std::vector<TServerEntries::TEntry> TServerEntries::Read() const {
    std::vector<TEntry> entries;
    // A missing value, text that is not JSON, or JSON that is not an array all give an empty array
    // here, so Read returns an empty list.
    const QJsonArray list =
        QJsonDocument::fromJson(m_registry.ReadText(Key, ValueName).toUtf8()).array();
    for (const QJsonValue& value : list) {
        const QJsonObject object = value.toObject();
        const QString address = object.value(AddressField).toString();
        // Only a whole address without a password is taken in.
        if (!TServerAddress::FromText(address))
            continue;
        // The first object for an address wins: with two objects for one address named "A" and
        // then "B", only "A" is kept, and the next Write drops "B" from the store.
        const bool known = std::any_of(entries.begin(), entries.end(),
                                       [&](const TEntry& e) { return e.address == address; });
        if (!known)
            entries.push_back({object.value(NameField).toString(), address});
    }
    return entries;
}

void TServerEntries::Write(const std::vector<TEntry>& entries) const {
    QJsonArray list;
    for (const TEntry& entry : entries)
        list.append(QJsonObject{{NameField, entry.name}, {AddressField, entry.address}});
    m_registry.WriteText(Key, ValueName,
                         QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact)));
}

std::vector<TServerEntries::TEntry> TServerEntries::List() const {
    std::vector<TEntry> entries = Read();
    // Stable, so entries whose display names differ only in letter case, such as "club" and
    // "Club", keep the order they were stored in.
    std::stable_sort(entries.begin(), entries.end(), [](const TEntry& a, const TEntry& b) {
        return a.DisplayName().compare(b.DisplayName(), Qt::CaseInsensitive) < 0;
    });
    return entries;
}

QString TServerEntries::Add(const TServerAddress& address) const {
    const QString text = address.Text();
    std::vector<TEntry> entries = Read();
    if (std::none_of(entries.begin(), entries.end(),
                     [&](const TEntry& e) { return e.address == text; })) {
        // A new entry has an empty name, so its display name comes from the address.
        entries.push_back({QString(), text});
        Write(entries);
    }
    // The text is returned whether the entry was new or already there.
    return text;
}

bool TServerEntries::Rename(const QString& address, const QString& name) const {
    std::vector<TEntry> entries = Read();
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&](const TEntry& e) { return e.address == address; });
    if (found == entries.end())
        return false;
    // A name of blanks only becomes empty, and the display name then falls back to the address.
    found->name = name.trimmed();
    Write(entries);
    return true;
}

bool TServerEntries::Remove(const QString& address) const {
    std::vector<TEntry> entries = Read();
    const auto kept = std::remove_if(entries.begin(), entries.end(),
                                     [&](const TEntry& e) { return e.address == address; });
    // Nothing matched: the stored list is left unwritten.
    if (kept == entries.end())
        return false;
    entries.erase(kept, entries.end());
    Write(entries);
    return true;
}
