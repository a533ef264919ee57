/*
 * Tests TTextRank::Ranks, which gives each text a rank under a QCollator. Equal texts share a
 * rank, and ranks start at 0 and rise by one for each distinct text. The tests check the exact
 * ranks for small inputs, that a stable sort by rank gives the same order as a stable sort by the
 * collator, and that empty input gives no ranks.
 */
#include "management/TextRank.h"

#include "model/TextOrder.h"
#include "support/ScopedLocale.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace {

QCollator CaseInsensitive() {
    return TTextOrder::Collator(Qt::CaseInsensitive);
}

TEST(TextRankTest, RanksFollowTheComparisonAndEqualTextsShareOne) {
    const std::vector<QString> texts = {"bertil", "Anna", "anna", "Cecilia", "Bertil", "", "anna"};
    // Case-insensitive, so "Anna" and "anna" are equal. The empty text ranks 0, then anna 1,
    // bertil 2 and Cecilia 3, which gives {2, 1, 1, 3, 2, 0, 1}.
    EXPECT_EQ(TTextRank::Ranks(texts, CaseInsensitive()), (std::vector<int>{2, 1, 1, 3, 2, 0, 1}));
}

TEST(TextRankTest, AStableSortByRankEqualsAStableSortByTheComparison) {
    const QStringList names = {"Öberg", "oberg", "Åsa", "åsa", "Zoe", "zoe", "O'Neil", "Ola"};
    std::vector<QString> texts;
    // i * 7 mod 8 walks through all eight names, because 7 and 8 share no factor, giving 500 texts
    // full of duplicates.
    for (int i = 0; i < 500; ++i)
        texts.push_back(names[(i * 7) % names.size()]);
    const QCollator collator = CaseInsensitive();
    const std::vector<int> ranks = TTextRank::Ranks(texts, collator);
    std::vector<int> byRank(texts.size());
    std::iota(byRank.begin(), byRank.end(), 0);
    std::vector<int> byText = byRank;
    std::stable_sort(byRank.begin(), byRank.end(),
                     [&](int a, int b) { return ranks[a] < ranks[b]; });
    std::stable_sort(byText.begin(), byText.end(),
                     [&](int a, int b) { return collator.compare(texts[a], texts[b]) < 0; });
    // Equal orders hold only if the ranks order and tie texts exactly as the collator's compare
    // does.
    EXPECT_EQ(byRank, byText);
}

// Ranks come from sort keys; under the C locale Å and Ö rank with A and O, not after Z.
TEST(TextRankTest, RanksFollowTheCollationUnderTheCLocale) {
    // ScopedLocale sets the C locale for this test only. The expected ranks are Adam 0, Åsa 1,
    // Oberg 2, Öberg 3 and Zoe 4.
    const ScopedLocale c(QLocale::c());
    const std::vector<QString> texts = {"Zoe", "Öberg", "Åsa", "Oberg", "Adam"};
    EXPECT_EQ(TTextRank::Ranks(texts, TTextOrder::Collator()), (std::vector<int>{4, 3, 1, 2, 0}));
}

TEST(TextRankTest, NoTextsGiveNoRanks) {
    EXPECT_TRUE(TTextRank::Ranks({}, CaseInsensitive()).empty());
}

} // namespace
