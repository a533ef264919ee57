#pragma once

#include "model/ColumnData.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;
class TSettings;

// "Select Columns": edits a copy of the user's column layout (which columns are shown,
// their captions, widths and alignments) and writes it back on OK. Cancel leaves the
// file and the grid untouched.
class TCustomizePlayerGridForm : public QDialog {
    Q_OBJECT
public:
    // Columns are never narrower than this.
    static constexpr int MinimumWidth = 20;

    explicit TCustomizePlayerGridForm(TSettings& settings, QWidget* parent = nullptr);
    ~TCustomizePlayerGridForm() override;

    const TColumnList& Layout() const { return m_layout; }
    QTreeWidget* CustomizeTreeList() const { return m_list; }
    QLabel* CountLabel() const { return m_countLabel; }
    QLineEdit* TextEdit() const { return m_textEdit; }
    QSpinBox* WidthSpinEdit() const { return m_widthSpin; }
    QComboBox* AlignmentComboBox() const { return m_alignmentCombo; }

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillRows();
    void ShowRow(QTreeWidgetItem* item, const TColumnData& entry);
    void UpdateCountLabel();
    void ShowProperties();
    TColumnData* FocusedEntry() const;
    void ToggleFocused();
    void SetAllVisible(const QString& visible);
    void TextChanged(const QString& text);
    void WidthChanged(int width);
    void AlignmentChanged(int index);

    TSettings& m_settings;
    TColumnList m_layout;
    bool m_showing = false; // filling the property controls, not editing

    QTreeWidget* m_list;
    QLabel* m_countLabel;
    QLineEdit* m_textEdit;
    QSpinBox* m_widthSpin;
    QComboBox* m_alignmentCombo;
};

// Opens the dialog modally on the user's layout and gives its result; on OK the layout
// file has been written and callers rebuild their grid from it.
int ShowCustomizePlayerGrid(TSettings& settings, QWidget* parent = nullptr);
// The same through the global context's settings, for old callers.
int ShowCustomizePlayerGrid(QWidget* parent = nullptr);
