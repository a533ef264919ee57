#pragma once

#include "refdata/ReferenceManagementForm.h"

class QTreeWidgetItem;

struct TContext;

// "City managment": a tree of the visible countries with their cities (visible or not,
// their check boxes only show the flag) and, under the United States, the visible US
// states. A city's flag is changed in its entry dialog; OK and Cancel both just close.
class TCityManagmentForm : public TReferenceManagementForm {
    Q_OBJECT
public:
    static constexpr int UnitedStates = 3;
    // What a tree node stands for (the item's UserRole), its id in UserRole + 1.
    enum TNodeKind { CountryNode = 1, StateNode, CityNode };

    explicit TCityManagmentForm(TReferenceStore& store, QWidget* parent = nullptr);

    static int Execute(TReferenceStore& store, QWidget* parent,
                       TMainEventHandler* events = nullptr);

    void NewActionExecute() override;
    void ModifyActionExecute() override;
    void RemoveActionExecute() override;
    void GotocountrymanagmentMenuItemClick();

    // Reads countries, states and cities again; keeps the focused node where it can.
    void BuildTree();
    // The city id of the focused node, or -1 on any other node.
    int FocusedCityId() const;

    QAction* GotocountrymanagmentMenuItem;

private:
    void Reread() override { BuildTree(); }
    QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, TNodeKind kind, int id, const QString& text);
};

// The city management on the context's database; Rejected without one.
int ShowCityManagement(const TContext& context, QWidget* parent = nullptr);
// The same on the global context, for callers not handed one.
int ShowCityManagement(QWidget* parent = nullptr);
