/*
 * Builds a modal export dialog and a free function that runs it and then writes the player list to
 * the chosen file. The file name can only come from a save dialog. The constructor lays out a
 * read-only name field with a browse button, a separator list and Export/Cancel buttons.
 * UpdateExportButton keeps Export disabled until a name exists. After acceptance,
 * ShowTextFileExport reads FileName and Separator and drives a TKIVTXTExport through a
 * TWorkProgress callback. An export cancelled from the progress window is turned into the cancel
 * result.
 */
#include "datafiles/TextFileExportForm.h"

#include "exchange/KIVTXTExport.h"
#include "shell/FileDialogs.h"
#include "shell/WorkProgress.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TTextFileExportForm::TTextFileExportForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Export To Textfile"));

    HeaderLabel = new QLabel(QStringLiteral("Export to textfile"), this);
    QFont headerFont = HeaderLabel->font();
    headerFont.setBold(true);
    HeaderLabel->setFont(headerFont);
    SubHeaderLabel =
        new QLabel(QStringLiteral("Select location and options for the data that should be "
                                  "exported."),
                   this);

    FileNameEdit = new QLineEdit(this);
    FileNameEdit->setReadOnly(true);
    FileNameEdit->setMinimumWidth(280);
    // The base colour is replaced with the window colour so the read-only field looks unlike an
    // editable one, since the browse button is the only way to fill it.
    QPalette grey = FileNameEdit->palette();
    grey.setColor(QPalette::Base, grey.color(QPalette::Window));
    FileNameEdit->setPalette(grey);
    BrowseSpeedButton = new QToolButton(this);
    BrowseSpeedButton->setText(QStringLiteral("..."));
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(FileNameEdit);
    fileRow->addWidget(BrowseSpeedButton);

    // Index 0 is the default. Separator passes the displayed text, not the index, to the exporter,
    // so these texts must be ones SeparatorFor understands.
    SeperatorComboBox = new QComboBox(this);
    SeperatorComboBox->addItems(
        {QStringLiteral("<TAB>"), QStringLiteral(";"), QString(QChar(0xA4))});
    SeperatorComboBox->setCurrentIndex(0);

    auto* form = new QFormLayout;
    form->addRow(new QLabel(QStringLiteral("Export to Textfile:"), this), fileRow);
    form->addRow(new QLabel(QStringLiteral("Seperator:"), this), SeperatorComboBox);

    ExportButton = new QPushButton(QStringLiteral("Export"), this);
    ExportButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ExportButton);
    buttons->addWidget(CancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(HeaderLabel);
    layout->addWidget(SubHeaderLabel);
    layout->addSpacing(8);
    layout->addLayout(form);
    layout->addStretch();
    layout->addLayout(buttons);

    connect(BrowseSpeedButton, &QToolButton::clicked, this,
            &TTextFileExportForm::BrowseSpeedButtonClick);
    connect(ExportButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Called once here so Export starts disabled, because the name field starts empty.
    UpdateExportButton();
}

QString TTextFileExportForm::FileName() const {
    return FileNameEdit->text();
}

QString TTextFileExportForm::Separator() const {
    return TKIVTXTExport::SeparatorFor(SeperatorComboBox->currentText());
}

void TTextFileExportForm::BrowseSpeedButtonClick() {
    TFileDialogs::TRequest request;
    request.filter = QStringLiteral("Textfile (*.txt)");
    request.defaultSuffix = QStringLiteral("txt");
    const QString chosen = TFileDialogs::GetSaveFileName(request, this);
    // A cancelled save dialog returns an empty name, which keeps any earlier choice instead of
    // clearing it.
    if (!chosen.isEmpty())
        FileNameEdit->setText(chosen);
    UpdateExportButton();
}

void TTextFileExportForm::UpdateExportButton() {
    ExportButton->setEnabled(!FileNameEdit->text().isEmpty());
}

int ShowTextFileExport(const TPlayerList* players, QWidget* parent) {
    TTextFileExportForm form(parent);
    if (form.exec() != QDialog::Accepted)
        return TTextFileExportForm::ModalResultCancel;
    TKIVTXTExport exporter;
    // The progress total is the number of players, or 0 when no list is given.
    TWorkProgress progress("ExportProgress", form.windowTitle(), QStringLiteral("Writing the players..."),
                           players ? qint64(players->size()) : 0, parent);
    exporter.Progress = progress.Callback();
    try {
        exporter.ExportText(players, form.Separator(), form.FileName());
    } catch (const std::exception&) {
        // Only an exception thrown while the progress window reports a cancel becomes the cancel
        // result; any other failure propagates to the caller.
        if (progress.Cancelled())
            return TTextFileExportForm::ModalResultCancel; // the old file stays
        throw;
    }
    return TTextFileExportForm::ModalResultOK;
}
