/*
 * Checks TDatabaseQueryText, which turns UTF-8 bytes from a query cell into a QString. Convert
 * must match QString::fromUtf8 exactly. Shared hands out one stored string for a repeated short
 * text, so rows with the same value share a buffer. The last test runs the same checks through
 * TDatabaseQuery::SharedText on a real SQLite file.
 */
#include "platform/DatabaseQueryText.h"
#include "platform/PalvaneError.h"
#include "platform/SqliteEngine.h"
#include "platform/DatabaseQuery.h"
#include "support/TestEnvironment.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

QString Convert(const QByteArray& bytes) {
    return TDatabaseQueryText::Convert(bytes.constData(), bytes.size());
}

// Texts of every kind the decoder can meet, with the non-ASCII letter before, at and after
// an eight-byte boundary.
const QByteArray Texts[] = {
    "",
    "A",
    "Berlin",
    "Stockholm",
    "anna.lindqvist@example.org",
    "O'Brien-Smythe",
    QByteArray("Åsa"),
    QByteArray("Zoë"),
    QByteArray("Ferreira Conceição"),
    QByteArray("1234567Ł"),
    QByteArray("12345678Ł"),
    QByteArray("Łukasz Øberg"),
    QByteArray("日本語のテキスト"),
    QByteArray("\xef\xbb\xbf"
               "bom"),
    QByteArray("bad \xff bytes \xc3"),
    QByteArray("nul\0inside", 10),
};

// Besides equal contents, nullness and size must agree, so an empty input, a byte-order mark,
// invalid bytes and an embedded zero are all handled as fromUtf8 handles them.
TEST(DatabaseQueryTextTest, ConvertsEveryTextAsFromUtf8Does) {
    for (const QByteArray& bytes : Texts) {
        const QString expected = QString::fromUtf8(bytes);
        const QString converted = Convert(bytes);
        EXPECT_EQ(converted, expected) << bytes.toHex().constData();
        EXPECT_EQ(converted.isNull(), expected.isNull()) << bytes.toHex().constData();
        EXPECT_EQ(converted.size(), expected.size()) << bytes.toHex().constData();
    }
}

TEST(DatabaseQueryTextTest, RepeatedShortTextsShareOneStringLongOnesDoNot) {
    TDatabaseQueryText texts;
    const QByteArray city("Malmö");
    const QString first = texts.Shared(city.constData(), city.size());
    const QString second = texts.Shared(city.constData(), city.size());
    EXPECT_EQ(first, QString::fromUtf8(city));
    // Equal data pointers show that both calls return the same shared buffer, not two copies of
    // equal text.
    EXPECT_EQ(first.constData(), second.constData());

    const QByteArray other("Malmo");
    // A text differing only in its last letter still gets its own value, not the stored Malmö.
    EXPECT_EQ(texts.Shared(other.constData(), other.size()), QStringLiteral("Malmo"));

    const QByteArray empty("");
    // An empty text gives an empty string that is not null.
    EXPECT_FALSE(texts.Shared(empty.constData(), 0).isNull());

    // One byte past MaxSharedLength is too long to share, so each call builds a new buffer and the
    // pointers differ.
    const QByteArray longText(TDatabaseQueryText::MaxSharedLength + 1, 'x');
    const QString longOne = texts.Shared(longText.constData(), longText.size());
    EXPECT_EQ(longOne, QString::fromLatin1(longText));
    EXPECT_NE(longOne.constData(), texts.Shared(longText.constData(), longText.size()).constData());
}

TEST(DatabaseQueryTextTest, PastTheLimitNewTextsAreStillRead) {
    TDatabaseQueryText texts;
    // MaxSharedTexts + 11 distinct numbers overfill the store, and every one must still convert
    // correctly.
    for (std::size_t i = 0; i <= TDatabaseQueryText::MaxSharedTexts + 10; ++i) {
        const QByteArray text = QByteArray::number(qulonglong(i));
        ASSERT_EQ(texts.Shared(text.constData(), text.size()), QString::fromLatin1(text));
    }
    // "7" was met early, before the store filled, and two reads of it still share one buffer.
    const QByteArray kept("7");
    EXPECT_EQ(texts.Shared(kept.constData(), 1).constData(),
              texts.Shared(kept.constData(), 1).constData());
}

// Cells of every storage class through a real query: shared texts read as plain ones.
TEST(DatabaseQueryTextTest, SharedTextReadsCellsAsTextDoes) {
    const QString path = TestEnvironment::NewFolder("querytext") + "/cells.kiv";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    TSqliteEngine engine;
    engine.Open(path);
    engine.Execute("CREATE TABLE tblCell (id INTEGER PRIMARY KEY, value)");
    // The values cover the same text twice, NULL, an integer, a real, an empty text and a blob.
    for (const QVariant& value :
         {QVariant(QStringLiteral("Göteborg")), QVariant(QStringLiteral("Göteborg")), QVariant(),
          QVariant(42), QVariant(2.5), QVariant(QString()), QVariant(QByteArray("blob"))})
        engine.Execute("INSERT INTO tblCell (value) VALUES (?)", {value});

    TDatabaseQuery query(engine, "SELECT value FROM tblCell ORDER BY id");
    QStringList shared;
    QString previous;
    while (query.Next()) {
        const QString text = query.SharedText(0);
        EXPECT_EQ(text, query.Text(0));
        EXPECT_EQ(text.isNull(), query.Text(0).isNull());
        shared << text;
        // Only a non-empty text equal to the row before it is checked by pointer; here that is the
        // second Göteborg.
        if (text == previous && !text.isEmpty()) {
            EXPECT_EQ(text.constData(), previous.constData());
        }
        previous = text;
    }
    // NULL reads as a null string while the empty text reads as "", and the numbers come back in
    // SQLite's text form.
    EXPECT_EQ(shared, QStringList({"Göteborg", "Göteborg", QString(), "42", "2.5", "", "blob"}));
    // The query has only column 0, so asking for index 1 throws.
    EXPECT_THROW(query.SharedText(1), EPalvaneError);
}

} // namespace
