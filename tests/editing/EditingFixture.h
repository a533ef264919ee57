#pragma once

#include "app/Glo.h"
#include "shell/BuildClass.h"
#include "support/GuiFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

// The GUI fixture with a club and raw looks at the database file, for what no query of
// the program shows (link rows of a deleted player, the picture bytes).
class EditingTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        m_connection = QUuid::createUuid().toString();
    }
    void TearDown() override {
        QSqlDatabase::removeDatabase(m_connection);
        GuiTest::TearDown();
    }

    const TBuildClass& Builder() { return Context().builder; }

    // The first column of the first row; -1 without a row.
    QVariant Value(const QString& sql, const QVariantList& values = {}) {
        QVariant result = -1;
        {
            QSqlDatabase db = QSqlDatabase::contains(m_connection)
                                  ? QSqlDatabase::database(m_connection)
                                  : QSqlDatabase::addDatabase("QSQLITE", m_connection);
            db.setDatabaseName(m_store.DatabaseFile());
            EXPECT_TRUE(db.open());
            QSqlQuery query(db);
            query.prepare(sql);
            for (const QVariant& value : values)
                query.addBindValue(value);
            EXPECT_TRUE(query.exec()) << sql.toStdString();
            if (query.next())
                result = query.value(0);
            db.close();
        }
        return result;
    }
    int Count(const QString& sql, const QVariantList& values = {}) {
        return Value(sql, values).toInt();
    }
    void Execute(const QString& sql, const QVariantList& values = {}) { Value(sql, values); }

    // A picture file of that size and colour.
    static QString PictureFile(const QString& name, const QSize& size, const char* format = "JPG") {
        const QString fileName = TestEnvironment::NewFolder("sources") + "/" + name;
        QDir().mkpath(QFileInfo(fileName).path());
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        EXPECT_TRUE(image.save(fileName, format));
        return fileName;
    }

    QString m_connection;
};
