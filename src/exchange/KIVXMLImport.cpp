#include "exchange/KIVXMLImport.h"

#include "app/Glo.h"
#include "platform/PalvaneError.h"
#include "platform/XmlDocument.h"
#include "store/DataBaseDataModule.h"
#include "store/SqlText.h"

#include <QFile>

#include <optional>

namespace {

TXmlNode Skip(TXmlNode node, int siblings) {
    for (int i = 0; i < siblings && !node.IsNull(); ++i)
        node = node.NextSibling();
    return node;
}

// The id element is found by position, not by name: the fourth child of the player
// (information), and the fifth child of that.
std::optional<int> PlayerId(const TXmlNode& player) {
    const TXmlNode information = Skip(player.FirstChild(), 3);
    const TXmlNode id = Skip(information.FirstChild(), 4);
    if (id.IsNull())
        return std::nullopt;
    const int value = TSqlText::ToInteger(id.Text());
    if (value == -1) // the placeholder of an empty export
        return std::nullopt;
    return value;
}

} // namespace

void TKIVXMLImport::ReadPlayers(const QString& fileName, TPlayerList* players) {
    if (!QFile::exists(fileName))
        return;
    const TXmlDocument doc = TXmlDocument::LoadFile(fileName);
    const TXmlNode list = doc.SelectSingleNode(QStringLiteral("/document/players"));
    if (list.IsNull())
        return;
    for (TXmlNode node = list.FirstChild(); !node.IsNull(); node = node.NextSibling()) {
        const std::optional<int> id = PlayerId(node);
        if (!id || players == nullptr)
            continue;
        TDataBaseDataModule* store = Glo().DataStore();
        if (store == nullptr)
            throw EPalvaneError(QStringLiteral("No database is open"),
                                QStringLiteral("EDatabaseError"));
        if (!store->PlayerExists(*id))
            continue;
        auto player = std::make_unique<TPlayerInfo>();
        store->GetPlayer(*id, *player);
        players->push_back(std::move(player));
    }
}

int TKIVXMLImport::CountFilePlayers(const QString& fileName) {
    TPlayerList players;
    ReadPlayers(fileName, &players);
    return static_cast<int>(players.size());
}
