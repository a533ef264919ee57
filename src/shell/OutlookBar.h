#pragma once

#include <QWidget>

class QButtonGroup;
class QIcon;
class QToolButton;
class QVBoxLayout;

// The side bar: a column of large icon buttons, one per view; exactly one is selected.
class TOutlookBar : public QWidget {
    Q_OBJECT
public:
    explicit TOutlookBar(QWidget* parent = nullptr);

    int AddItem(const QIcon& icon, const QString& caption);
    int Count() const;
    QToolButton* Item(int index) const;

    // The selected item, -1 when none. Selecting does not emit ItemClick.
    int SelectedItem() const;
    void SetSelectedItem(int index);

signals:
    // The user clicked an item (it is selected already).
    void ItemClick(int index);

private:
    QButtonGroup* m_group;
    QVBoxLayout* m_layout;
};
