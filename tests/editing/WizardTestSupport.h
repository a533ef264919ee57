#pragma once

#include "shell/Dialogs.h"
#include "store/DataBaseDataModule.h"
#include "support/GuiFixture.h"

#include <QComboBox>
#include <QStringList>

#include <memory>

// The wizards' tests: the fixture's database, and the context's dialogs wired with a
// contact editor that adds a contact of the queued type and content (or changes the
// content of an existing one) the way the real editor writes it.
class WizardTest : public GuiTest {
protected:
    struct TQueuedContact {
        int typeId;
        QString content;
    };

    // Wires the contact editor and, when asked, country and city management that run
    // the given actions.
    void WireDialogs(std::function<void()> countryManagement = {},
                     std::function<void()> cityManagement = {}) {
        TDialogs& dialogs = m_dialogs;
        dialogs = TDialogs();
        dialogs.ShowContactEditor = [this](int contactId, int ownerId, int ownerKind, QWidget*) {
            ++editorCalls;
            if (queued.empty())
                return 0;
            const TQueuedContact next = queued.front();
            queued.erase(queued.begin());
            TContact contact;
            contact.contacttype = QString::number(next.typeId);
            contact.location = "1";
            contact.content = next.content;
            if (contactId >= 0) {
                m_store.UpdateContact(contactId, contact);
            } else {
                const int id = m_store.AddContact(contact);
                m_store.LinkContact(ownerId, id, ownerKind);
            }
            return 1;
        };
        if (countryManagement)
            dialogs.ShowCountryManagement = [countryManagement](QWidget*) {
                countryManagement();
                return 1;
            };
        if (cityManagement)
            dialogs.ShowCityManagement = [cityManagement](QWidget*) {
                cityManagement();
                return 1;
            };
    }

    const TBuildClass& Builder() { return Context().builder; }

    int AddContactOf(int ownerId, int ownerKind, int typeId, const QString& content) {
        TContact contact;
        contact.contacttype = QString::number(typeId);
        contact.location = "1";
        contact.content = content;
        const int id = m_store.AddContact(contact);
        m_store.LinkContact(ownerId, id, ownerKind);
        return id;
    }

    static QStringList Items(const QComboBox* list) {
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items << list->itemText(i);
        return items;
    }

    // Contact type ids of the shipped reference data.
    static constexpr int Phone = 1;
    static constexpr int Cellular = 2;
    static constexpr int Email = 3;
    static constexpr int Fax = 4;
    static constexpr int Homepage = 6;

    std::vector<TQueuedContact> queued;
    int editorCalls = 0;
};
