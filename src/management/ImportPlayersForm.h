#pragma once

#include "exchange/PlayerCsvImport.h"
#include "shell/Context.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QTreeWidget;

// "Import Players": brings the players of a CSV file into the open database in three
// steps. The file: separator, encoding and caption row as found (and changeable), with a
// preview of the first rows as they will be read. The columns: the player field of each
// column (known captions and the choices of the last import are filled in), the team of
// rows without one, and what a duplicate does. The check: what the import will do, the
// rows it cannot take with the reason, unknown teams (created only when ticked), new
// cities and countries, and how dates with slashes are read. Import writes everything in
// one transaction with a progress window and Cancel, and ends with one summary.
class TImportPlayersForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int PreviewRows = 20;
    // Where the column choices are remembered.
    static const QString MemoryKey;
    static const QString MemoryValue;

    explicit TImportPlayersForm(const TContext& context, QWidget* parent = nullptr);

    // Reads the file's start: format, caption row, preview and mapping. False (with a
    // message) when it cannot be read.
    bool OpenFile(const QString& fileName);
    void BrowseButtonClick();
    void BackButtonClick();
    void NextButtonClick();
    void ImportButtonClick();

    // The options the pages describe now.
    TPlayerCsvImport::TOptions Options() const;
    const TPlayerCsvImport::TCheck& LastCheck() const { return m_check; }
    const TPlayerCsvImport::TSummary& Summary() const { return m_summary; }
    int Page() const;

    QStackedWidget* Pages;
    QLineEdit* FileNameEdit;
    QPushButton* BrowseButton;
    QComboBox* SeparatorComboBox;
    QComboBox* EncodingComboBox;
    QCheckBox* CaptionsCheckBox;
    QTableWidget* PreviewTable;
    QList<QComboBox*> FieldComboBoxes;
    QComboBox* DefaultTeamComboBox;
    QComboBox* DuplicatesComboBox;
    QLabel* CheckLabel;
    QComboBox* DateOrderComboBox;
    QLabel* TeamsLabel;
    QCheckBox* CreateTeamsCheckBox;
    QLabel* PlacesLabel;
    QTreeWidget* SkippedTreeList;
    QPushButton* BackButton;
    QPushButton* NextButton;
    QPushButton* ImportButton;
    QPushButton* CancelButton;

private:
    QWidget* BuildFilePage();
    QWidget* BuildColumnsPage();
    QWidget* BuildCheckPage();
    void ShowPage(int page);
    void FormatChanged();
    void FillPreview();
    void FillColumns();
    bool RunCheck();
    void ShowCheck();
    void RememberColumns() const;
    QStringList ColumnKeys() const;
    QString ColumnTitle(int column) const;

    TContext m_context;
    QString m_fileName;
    QList<QStringList> m_firstRows;
    QFormLayout* m_columnsLayout = nullptr;
    TPlayerCsvImport::TCheck m_check;
    TPlayerCsvImport::TSummary m_summary;
    bool m_loading = false;
};

// Shows the dialog modally; Accepted when players were written.
int ShowImportPlayers(const TContext& context, QWidget* parent = nullptr);
