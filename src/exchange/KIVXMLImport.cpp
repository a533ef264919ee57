#include "exchange/KIVXMLImport.h"

#include "app/Glo.h"
#include "platform/PalvaneError.h"
#include "platform/XmlReader.h"
#include "store/DataBaseDataModule.h"
#include "store/SqlText.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <optional>

namespace {

// The id texts of the player blocks of "/document/players", in file order, read as the
// file streams past: a report of many thousand players never sits in memory whole. The
// id element is found by position, not by name: the fifth child of the fourth child
// (information) of the player. Blocks that do not reach it give nothing. The whole file
// is read, so a damaged end is noticed too.
QStringList ReadIdTexts(const QString& fileName) {
    TXmlReader reader(fileName);
    QStringList ids;
    while (reader.Read() && !reader.IsElement()) {
    }
    if (reader.PlainName() != QLatin1String("document"))
        return ids;
    bool playersSeen = false;
    reader.ForEachChild([&](int) {
        if (playersSeen || reader.PlainName() != QLatin1String("players"))
            return;
        playersSeen = true;
        reader.ForEachChild([&](int) {
            reader.ForEachChild([&](int group) {
                if (group != 3)
                    return;
                reader.ForEachChild([&](int item) {
                    if (item == 4)
                        ids << reader.Text();
                });
            });
        });
    });
    while (reader.Read()) {
    }
    return ids;
}

} // namespace

void TKIVXMLImport::ReadPlayers(const QString& fileName, TPlayerList* players) {
    if (!QFile::exists(fileName))
        return;
    const QStringList texts = ReadIdTexts(fileName);
    // The ids up to the first one that is not a number; that one stops the reading after
    // the players before it are appended.
    QList<int> ids;
    std::optional<EPalvaneError> stop;
    for (const QString& text : texts) {
        try {
            const int id = TSqlText::ToInteger(text);
            if (id != -1) // the placeholder of an empty export
                ids << id;
        } catch (const EPalvaneError& error) {
            stop = error;
            break;
        }
    }
    if (players != nullptr && !ids.isEmpty()) {
        TClubStore* store = m_store ? m_store : Glo().DataStore();
        if (store == nullptr)
            throw EPalvaneError(QStringLiteral("No database is open"),
                                QStringLiteral("EDatabaseError"));
        // One read for all of them: players deleted since the export are left out.
        store->GetPlayersById(ids, *players);
    }
    if (stop)
        throw *stop;
}

QString TKIVXMLImport::DatabaseOf(const QString& fileName) {
    if (!QFile::exists(fileName))
        return {};
    TXmlReader reader(fileName);
    QString section; // the child of document the reader is in
    while (reader.Read()) {
        if (!reader.IsElement())
            continue;
        const QString name = reader.PlainName();
        if (reader.Depth() == 0 && name != QLatin1String("document"))
            return {};
        if (reader.Depth() == 1) {
            if (name == QLatin1String("players"))
                return {}; // the document information comes first
            section = name;
        } else if (reader.Depth() == 2 && section == QLatin1String("documentinformation") &&
                   name == QLatin1String("database")) {
            return reader.Text();
        }
    }
    return {};
}

bool TKIVXMLImport::IsOfDatabase(const QString& fileName, const QString& databaseFile) {
    return !databaseFile.isEmpty() &&
           QDir::cleanPath(DatabaseOf(fileName)) == QDir::cleanPath(databaseFile);
}

int TKIVXMLImport::CountFilePlayers(const QString& fileName) {
    TPlayerList players;
    ReadPlayers(fileName, &players);
    return static_cast<int>(players.size());
}
