#include "management/TextRank.h"

#include <QHash>

#include <algorithm>
#include <numeric>

std::vector<int> TTextRank::Ranks(const std::vector<QString>& texts, const TCompare& compare) {
    QHash<QString, int> distinctOf;
    std::vector<QString> distinct;
    std::vector<int> distinctOfText;
    distinctOfText.reserve(texts.size());
    for (const QString& text : texts) {
        auto found = distinctOf.constFind(text);
        if (found == distinctOf.constEnd()) {
            found = distinctOf.insert(text, int(distinct.size()));
            distinct.push_back(text);
        }
        distinctOfText.push_back(*found);
    }

    std::vector<int> order(distinct.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return compare(distinct[a], distinct[b]) < 0; });
    std::vector<int> rankOfDistinct(distinct.size());
    int rank = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        if (i > 0 && compare(distinct[order[i - 1]], distinct[order[i]]) < 0)
            ++rank;
        rankOfDistinct[order[i]] = rank;
    }

    std::vector<int> ranks;
    ranks.reserve(texts.size());
    for (int text : distinctOfText)
        ranks.push_back(rankOfDistinct[text]);
    return ranks;
}
