#pragma once

#include "support/GuiFixture.h"
#include "support/GuiTestHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

// The reference dialogs' tests: records that use reference entries, and clicks and keys
// on the dialogs' lists.
class RefdataTest : public GuiTest {
protected:
    int AddPlayerIn(int cityId, int countryId) {
        TPlayerInfo player;
        player.name_first = QStringLiteral("P");
        player.address_city = QString::number(cityId);
        player.address_country = QString::number(countryId);
        player.timecreated = QDateTime::currentDateTime().addSecs(++m_created);
        return m_store.AddPlayer(player);
    }
    int AddClubIn(int cityId, int countryId) {
        TClubInfo club;
        club.name_official = QStringLiteral("Club");
        club.address_city = QString::number(cityId);
        club.address_country = QString::number(countryId);
        return m_store.AddClub(club);
    }
    void AddContact(int typeId, int locationId, int ownerId, int ownerKind) {
        TContact contact;
        contact.contacttype = QString::number(typeId);
        contact.location = QString::number(locationId);
        contact.content = QStringLiteral("555");
        m_store.LinkContact(ownerId, m_store.AddContact(contact), ownerKind);
    }

    static void Show(QWidget* form) {
        form->show();
        QApplication::setActiveWindow(form);
        form->activateWindow();
    }
    static QTreeWidgetItem* ItemNamed(QTreeWidget* tree, int column, const QString& text) {
        const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive, column);
        return found.value(0);
    }
    static void Click(QTreeWidget* tree, QTreeWidgetItem* item, int column = -1) {
        tree->scrollToItem(item);
        QRect rect = tree->visualItemRect(item);
        if (column >= 0)
            rect = QRect(tree->header()->sectionViewportPosition(column) + 8, rect.top(), 1,
                         rect.height());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
    }
    static void DoubleClick(QTreeWidget* tree, const QPoint& at) {
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    }

    // What is shown in the message boxes so far.
    QStringList Messages() const { return m_messages->Texts(); }

    TCountryInformation Country(int id) {
        TCountryInformation country;
        m_store.GetCountry(country, id);
        return country;
    }
    bool CountryExists(int id) { return Country(id).countryid == id; }
};
