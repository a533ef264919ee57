/*
 * Ranks texts by collator order, building one sort key per distinct text and sorting only those
 * keys.
 */
#include "management/TextRank.h"

#include <QHash>

#include <algorithm>
#include <numeric>

std::vector<int> TTextRank::Ranks(const std::vector<QString>& texts, const QCollator& collator) {
    QHash<QString, int> distinctOf;
    std::vector<QCollatorSortKey> keys;
    std::vector<int> distinctOfText;
    distinctOfText.reserve(texts.size());
    for (const QString& text : texts) {
        // Repeated texts reuse the first one's key index, so each key is built once.
        auto found = distinctOf.constFind(text);
        if (found == distinctOf.constEnd()) {
            found = distinctOf.insert(text, int(keys.size()));
            keys.push_back(collator.sortKey(text));
        }
        distinctOfText.push_back(*found);
    }

    std::vector<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return keys[size_t(a)].compare(keys[size_t(b)]) < 0; });
    std::vector<int> rankOfDistinct(keys.size());
    int rank = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        // The rank rises only when a key is strictly greater than the one before it, so equal
        // texts share a rank. For example, "b","a","b" yields 1,0,1.
        if (i > 0 && keys[size_t(order[i - 1])].compare(keys[size_t(order[i])]) < 0)
            ++rank;
        rankOfDistinct[size_t(order[i])] = rank;
    }

    std::vector<int> ranks;
    ranks.reserve(texts.size());
    for (int text : distinctOfText)
        ranks.push_back(rankOfDistinct[size_t(text)]);
    return ranks;
}
