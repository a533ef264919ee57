#pragma once

#include "model/PlayerInfo.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// "Export To Textfile": asks for the file and the separator of a text export. The file
// name can only be chosen through the browse button's save dialog.
class TTextFileExportForm : public QDialog {
    Q_OBJECT

public:
    static constexpr int ModalResultOK = 1;
    static constexpr int ModalResultCancel = 2;

    explicit TTextFileExportForm(QWidget* parent = nullptr);

    QString FileName() const;
    // The separator of the chosen list item.
    QString Separator() const;

    void BrowseSpeedButtonClick();

    QLabel* HeaderLabel;
    QLabel* SubHeaderLabel;
    QLineEdit* FileNameEdit;
    QToolButton* BrowseSpeedButton;
    QComboBox* SeperatorComboBox;
    QPushButton* ExportButton;
    QPushButton* CancelButton;

private:
    void UpdateExportButton();
};

// Shows the dialog modally; on OK writes the players with the chosen separator to the
// chosen file, with a progress window ("ExportProgress") whose Cancel leaves the file as
// it was. Gives 1 for OK, 2 for Cancel (of either). The caller keeps the list.
int ShowTextFileExport(const TPlayerList* players, QWidget* parent = nullptr);
