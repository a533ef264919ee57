/*
 * Tests TTextOrder, which supplies the locale and the collator used to order texts. Sorted orders
 * a copy of a list with that collator through a stable sort. Each test first installs a locale
 * with ScopedLocale, so the order does not depend on the machine's settings.
 */
#include "model/TextOrder.h"

#include "support/ScopedLocale.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The list is taken by value, so the caller's list is untouched and the sorted copy is returned.
QStringList Sorted(QStringList texts, Qt::CaseSensitivity sensitivity = Qt::CaseSensitive) {
    const QCollator collator = TTextOrder::Collator(sensitivity);
    std::stable_sort(texts.begin(), texts.end(), [&](const QString& a, const QString& b) {
        return collator.compare(a, b) < 0;
    });
    return texts;
}

// With only the C locale, names with accents and Nordic letters sort among the others,
// not after Z as their code points would.
TEST(TextOrderTest, TheCLocaleSortsByTheLanguageNeutralCollationNotByCodePoint) {
    const ScopedLocale c(QLocale::c());
    // Even when the C locale is installed, TTextOrder::Locale gives a different one, which is why
    // Å, É, Í and Ö below fall among the letters they resemble.
    EXPECT_NE(TTextOrder::Locale().language(), QLocale::C);
    EXPECT_EQ(Sorted({"United States", "Österreich", "Ísland", "Éire", "Zambia", "Åland", "Belgium",
                      "Norge"}),
              QStringList({"Åland", "Belgium", "Éire", "Ísland", "Norge", "Österreich",
                           "United States", "Zambia"}));
}

TEST(TextOrderTest, LetterCaseCountsOnlyWhenAsked) {
    const ScopedLocale c(QLocale::c());
    const QCollator insensitive = TTextOrder::Collator(Qt::CaseInsensitive);
    EXPECT_EQ(insensitive.compare("anna", "Anna"), 0);
    EXPECT_LT(insensitive.compare("anna", "Bertil"), 0);
    // The default collator is case sensitive: the two spellings differ, but the first letter still
    // puts anna before Bertil.
    EXPECT_NE(TTextOrder::Collator().compare("anna", "Anna"), 0);
    EXPECT_LT(TTextOrder::Collator().compare("anna", "Bertil"), 0);
}

TEST(TextOrderTest, AnInstalledLocaleKeepsItsOwnOrder) {
    const ScopedLocale swedish(QLocale(QLocale::Swedish, QLocale::Sweden));
    EXPECT_EQ(TTextOrder::Locale().language(), QLocale::Swedish);
    // Swedish puts Å, Ä and Ö after Z.
    EXPECT_EQ(Sorted({"Östen", "Zack", "Åke", "Adam"}),
              QStringList({"Adam", "Zack", "Åke", "Östen"}));
}

TEST(TextOrderTest, SortKeepsTheOrderOfEqualTexts) {
    const ScopedLocale c(QLocale::c());
    struct Row {
        QString name;
        int id;
    };
    // Expected order: Åre (3) comes before Arvika (5) because e precedes v after the shared "Ar".
    // Öland (1) comes before the Oslos because l precedes s. The two Oslos keep their input order,
    // 2 then 4.
    std::vector<Row> rows = {{"Öland", 1}, {"Oslo", 2}, {"Åre", 3}, {"Oslo", 4}, {"Arvika", 5}};
    TTextOrder::Sort(rows, [](const Row& row) { return row.name; });
    std::vector<int> ids;
    for (const Row& row : rows)
        ids.push_back(row.id);
    EXPECT_EQ(ids, (std::vector<int>{3, 5, 1, 2, 4}));
}

} // namespace
