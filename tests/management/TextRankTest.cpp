#include "management/TextRank.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace {

int CaseInsensitive(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive);
}

TEST(TextRankTest, RanksFollowTheComparisonAndEqualTextsShareOne) {
    const std::vector<QString> texts = {"bertil", "Anna", "anna", "Cecilia", "Bertil", "", "anna"};
    EXPECT_EQ(TTextRank::Ranks(texts, CaseInsensitive), (std::vector<int>{2, 1, 1, 3, 2, 0, 1}));
}

TEST(TextRankTest, AStableSortByRankEqualsAStableSortByTheComparison) {
    const QStringList names = {"Öberg", "oberg", "Åsa", "åsa", "Zoe", "zoe", "O'Neil", "Ola"};
    std::vector<QString> texts;
    for (int i = 0; i < 500; ++i)
        texts.push_back(names[(i * 7) % names.size()]);
    const std::vector<int> ranks = TTextRank::Ranks(texts, CaseInsensitive);
    std::vector<int> byRank(texts.size());
    std::iota(byRank.begin(), byRank.end(), 0);
    std::vector<int> byText = byRank;
    std::stable_sort(byRank.begin(), byRank.end(),
                     [&](int a, int b) { return ranks[a] < ranks[b]; });
    std::stable_sort(byText.begin(), byText.end(),
                     [&](int a, int b) { return CaseInsensitive(texts[a], texts[b]) < 0; });
    EXPECT_EQ(byRank, byText);
}

TEST(TextRankTest, NoTextsGiveNoRanks) {
    EXPECT_TRUE(TTextRank::Ranks({}, CaseInsensitive).empty());
}

} // namespace
