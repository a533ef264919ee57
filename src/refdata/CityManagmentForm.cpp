/*
 * Builds a tree of the visible countries, with the visible US states under country id 3 and every
 * city of each country beneath it. The tree is rebuilt after each add, modify, remove and trip to
 * country management, and by Reread when change notifications arrive. Each item carries its node
 * kind and id in data roles; city items also carry the row version read at build time, which
 * removal hands to the store through TConflictResolver::Write. ShowCityManagement returns Rejected
 * without opening anything when the store is not open.
 */
#include "refdata/CityManagmentForm.h"

#include "refdata/CityNewModifyForm.h"
#include "refdata/CountryForm.h"
#include "shell/ConflictResolver.h"
#include "shell/DataModule1.h"
#include "shell/GlobalContext.h"
#include "shell/MessageDialogs.h"
#include "store/DataStore.h"

#include <QAction>
#include <QMenu>
#include <QTreeWidget>

namespace {
// All three roles live on column 0, so one item holds everything BuildTree and FocusedCityId read
// back.
constexpr int KindRole = Qt::UserRole;
constexpr int IdRole = Qt::UserRole + 1;
// Read only by RemoveActionExecute; it is the version as of the last BuildTree, not a fresh read.
constexpr int VersionRole = Qt::UserRole + 2; // a city's row version as read
} // namespace

TCityManagmentForm::TCityManagmentForm(TReferenceStore& store, QWidget* parent)
    : TReferenceManagementForm(store,
                               {tr("City managment"), tr("The citymanagmentsection"),
                                tr("Add, modify and delete cities to the database."), tr("New..."),
                                QStringLiteral("city16")},
                               parent) {
    setObjectName("CityManagmentForm");
    // A single header-less column holds the text, icon and, for cities, the check box.
    TreeList->setHeaderHidden(true);
    TreeList->setColumnCount(1);
    // A double click only opens or closes a node (the tree's own behaviour).
    GotocountrymanagmentMenuItem = new QAction(tr("Countrymanagment..."), this);
    GotocountrymanagmentMenuItem->setObjectName("GotocountrymanagmentMenuItem");
    // The separator sets the country management entry apart from the entries PopupMenu already
    // has.
    PopupMenu->addSeparator();
    PopupMenu->addAction(GotocountrymanagmentMenuItem);
    connect(GotocountrymanagmentMenuItem, &QAction::triggered, this,
            &TCityManagmentForm::GotocountrymanagmentMenuItemClick);
    // Filled at once, so the dialog opens with content; with no current item yet, the first
    // country ends up selected.
    BuildTree();
}

QTreeWidgetItem* TCityManagmentForm::AddNode(QTreeWidgetItem* parent, TNodeKind kind, int id,
                                             const QString& text) {
    // A null parent makes a top-level (country) item.
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(TreeList);
    item->setText(0, text);
    item->setData(0, KindRole, int(kind));
    item->setData(0, IdRole, id);
    // Never user-checkable: a city's check box only shows its flag.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    // Function-local statics load each icon on the first call only and share it between all forms.
    static const QIcon countryIcon = TDataModule1::Icon(QStringLiteral("country16"));
    static const QIcon cityIcon = TDataModule1::Icon(QStringLiteral("city16"));
    item->setIcon(0, kind == CityNode ? cityIcon : countryIcon);
    return item;
}

void TCityManagmentForm::BuildTree() {
    // Focus is remembered by kind and id rather than by pointer, because clear() below deletes
    // every item.
    QTreeWidgetItem* focused = TreeList->currentItem();
    // With no focus, kind 0 matches no TNodeKind, so keep never fires and the first country gets
    // selected.
    const int focusedKind = focused ? focused->data(0, KindRole).toInt() : 0;
    const int focusedId = focused ? focused->data(0, IdRole).toInt() : -1;
    // Expansion is remembered only for top-level country nodes, by country id.
    QSet<int> expanded;
    for (int i = 0; i < TreeList->topLevelItemCount(); ++i)
        if (TreeList->topLevelItem(i)->isExpanded())
            expanded.insert(TreeList->topLevelItem(i)->data(0, IdRole).toInt());

    TCountryList countries;
    TAmericanStateList states;
    TCityList cities;
    Store().GetCountries(countries);
    Store().GetAmericanStates(states);
    Store().GetCities(cities);

    TreeList->clear();
    QTreeWidgetItem* current = nullptr;
    // Marks the rebuilt item whose kind and id match the remembered focus. Example: focus on city
    // 12 before the rebuild makes the new CityNode item with id 12 current afterwards.
    auto keep = [&](QTreeWidgetItem* item, int kind, int id) {
        if (kind == focusedKind && id == focusedId)
            current = item;
    };
    for (const auto& country : countries) {
        // A hidden country is skipped together with all of its cities, whatever their own flags.
        if (!country->visible)
            continue;
        const int countryId = country->countryid;
        QTreeWidgetItem* node =
            AddNode(nullptr, CountryNode, countryId,
                    country->country_local + QStringLiteral(", ") + country->abbreviation_local);
        keep(node, CountryNode, countryId);
        // Only this country gets the state nodes, which come before its cities; states are not
        // linked to cities here.
        if (countryId == UnitedStates) {
            for (const auto& state : states)
                if (state->visible)
                    keep(AddNode(node, StateNode, state->americanstatesid,
                                 state->americanstatename_long + QStringLiteral(", ") +
                                     state->americanstatename_short),
                         StateNode, state->americanstatesid);
        }
        // The full city list is scanned once per shown country; cities of every visibility appear.
        for (const auto& city : cities) {
            if (city->countryid != countryId)
                continue;
            QTreeWidgetItem* item = AddNode(node, CityNode, city->cityid, city->name);
            // Only a stored value of exactly 1 shows as checked.
            item->setCheckState(0, city->visible == 1 ? Qt::Checked : Qt::Unchecked);
            item->setData(0, VersionRole, city->row_version);
            keep(item, CityNode, city->cityid);
        }
        // New countries start collapsed; previously open ones reopen.
        node->setExpanded(expanded.contains(countryId));
    }
    // Ancestors are opened so the refocused node is visible. If the focused node is gone (for
    // example a deleted city), focus falls back to the first country.
    if (current) {
        for (QTreeWidgetItem* up = current->parent(); up; up = up->parent())
            up->setExpanded(true);
        TreeList->setCurrentItem(current);
    } else if (TreeList->topLevelItemCount() > 0) {
        TreeList->setCurrentItem(TreeList->topLevelItem(0));
    }
}

int TCityManagmentForm::FocusedCityId() const {
    const QTreeWidgetItem* item = TreeList->currentItem();
    // Country and state nodes, and an empty tree, give -1.
    return item && item->data(0, KindRole).toInt() == CityNode ? item->data(0, IdRole).toInt()
                                                               : -1;
}

void TCityManagmentForm::NewActionExecute() {
    // The tree is rebuilt only on Accepted; Cancel leaves it untouched.
    if (TCityNewModifyForm::Execute(Store(), -1, this) == QDialog::Accepted)
        BuildTree();
}

void TCityManagmentForm::ModifyActionExecute() {
    const int cityId = FocusedCityId();
    if (cityId < 0)
        return;
    if (TCityNewModifyForm::Execute(Store(), cityId, this) == QDialog::Accepted)
        BuildTree();
}

void TCityManagmentForm::RemoveActionExecute() {
    const int cityId = FocusedCityId();
    if (cityId < 0) {
        TMessageDialogs::ShowMessage(tr("No city selected."), this);
        return;
    }
    const QString name = TreeList->currentItem()->text(0);
    // Players and the club are read through joins on their city: refuse while any has it.
    const TReferenceUses uses = Store().CountCityUses(cityId);
    // Uses are checked before the question, so a city still referenced is never offered for
    // deletion.
    if (uses.InUse()) {
        TMessageDialogs::ShowMessage(InUseText(tr("city"), name, uses), this);
        return;
    }
    if (!AskRemoval(tr("Do you want to delete the city ") + Quoted(name) + tr(" from database?")))
        return;
    // When the resolver calls back with overwrite true, 0 goes to DeleteCity instead of this
    // version.
    const int version = TreeList->currentItem()->data(0, VersionRole).toInt();
    TConflictResolver::Write(
        *this, [&](bool overwrite) { Store().DeleteCity(cityId, overwrite ? 0 : version); },
        [] {});
    // Rebuilt whatever the outcome, so the tree shows the store's current state.
    BuildTree();
}

void TCityManagmentForm::GotocountrymanagmentMenuItemClick() {
    TCountryForm::Execute(Store(), this);
    // Rebuilt because country names or visibility may have changed there.
    BuildTree();
}

int TCityManagmentForm::Execute(TReferenceStore& store, QWidget* parent,
                                TMainEventHandler* events) {
    TCityManagmentForm form(store, parent);
    // Hooks the change notifications that end in Reread, and so in BuildTree.
    form.FollowChanges(events);
    return form.exec();
}

int ShowCityManagement(const TContext& context, QWidget* parent) {
    // Returns Rejected without building the form when the store is not open.
    return context.store.IsOpen() ? TCityManagmentForm::Execute(context.store, parent, &context.mainEvents)
                                  : int(QDialog::Rejected);
}

int ShowCityManagement(QWidget* parent) {
    return ShowCityManagement(GlobalContext(), parent);
}
