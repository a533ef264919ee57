/*
 * A modal dialog listing a subject's recorded changes, read from the store and turned into history
 * text lines. The constructor builds the widgets, fills the field filter from the full history and
 * shows the list. Only after that does it connect the combo box, so adding the first item does not
 * trigger a reload. Each filter change queries the store again for that field and replaces
 * m_lines, and the export writes m_lines as CSV.
 */
#include "shell/HistoryForm.h"

#include "exchange/CsvWriter.h"
#include "exchange/ExportFile.h"
#include "shell/FileDialogs.h"
#include "shell/MessageDialogs.h"
#include "store/DataStore.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMap>
#include <QPushButton>
#include <QVBoxLayout>

THistoryForm::THistoryForm(const TContext& context, THistoryStore::TSubject subject, int id,
                           const QString& title, QWidget* parent)
    : QDialog(parent), m_context(context), m_subject(subject), m_id(id), m_title(title) {
    setObjectName("HistoryForm");
    setWindowTitle(tr("History of %1").arg(title));

    // The label's buddy is the combo box, so Alt+F moves focus to the field filter.
    FieldLabel = new QLabel(tr("&Field:"), this);
    FieldComboBox = new QComboBox(this);
    FieldComboBox->setObjectName("FieldComboBox");
    FieldLabel->setBuddy(FieldComboBox);
    HistoryListWidget = new QListWidget(this);
    HistoryListWidget->setObjectName("HistoryListWidget");
    HistoryListWidget->setAlternatingRowColors(true);
    ExportButton = new QPushButton(tr("&Export..."), this);
    ExportButton->setObjectName("ExportButton");
    ButtonBox = new QDialogButtonBox(QDialogButtonBox::Close, this);
    ButtonBox->button(QDialogButtonBox::Close)->setText(tr("&Close"));

    auto* filter = new QHBoxLayout;
    filter->addWidget(FieldLabel);
    filter->addWidget(FieldComboBox, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ExportButton);
    buttons->addStretch();
    buttons->addWidget(ButtonBox);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filter);
    layout->addWidget(HistoryListWidget, 1);
    layout->addLayout(buttons);
    resize(640, 420);

    connect(ButtonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ExportButton, &QPushButton::clicked, this, &THistoryForm::ExportButtonClick);
    FillFields();
    FillList();
    connect(FieldComboBox, &QComboBox::currentIndexChanged, this, &THistoryForm::FillList);
}

// A map keyed by caption lists the captions sorted, and each item's data is the field key that the
// store filters by. Lines without a field are skipped because they give nothing to filter on.
// findData drops a field reached under a second caption, keeping the caption that sorts first. For
// example, captions "Name" and "Surname" that both map to field "name" give one item, "Name".
void THistoryForm::FillFields() {
    // The fields that ever changed, by the name the user knows.
    QMap<QString, QString> fields;
    for (const THistoryText::TLine& line :
         THistoryText::Lines(m_context.store.GetHistory(m_subject, m_id)))
        if (!line.field.isEmpty())
            fields.insert(line.caption, line.field);
    // This first item carries no data, so currentData().toString() gives FillList an empty field.
    FieldComboBox->addItem(tr("All fields"));
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        if (FieldComboBox->findData(it.value()) < 0)
            FieldComboBox->addItem(it.key(), it.value());
}

void THistoryForm::FillList() {
    // Reads the filter from the current item's data, not its visible caption.
    const QString field = FieldComboBox->currentData().toString();
    m_lines = THistoryText::Lines(m_context.store.GetHistory(m_subject, m_id, field));
    HistoryListWidget->clear();
    for (const THistoryText::TLine& line : m_lines)
        HistoryListWidget->addItem(line.Text());
    // The placeholder row is not added to m_lines, so Lines() and the export never see it. Export
    // is disabled while m_lines is empty.
    if (m_lines.isEmpty())
        HistoryListWidget->addItem(tr("No changes are recorded."));
    // Selects the first row, which is the placeholder when nothing is recorded.
    HistoryListWidget->setCurrentRow(0);
    ExportButton->setEnabled(!m_lines.isEmpty());
}

void THistoryForm::ExportButtonClick() {
    const QString fileName = TFileDialogs::GetSaveFileName(
        TFileDialogs::SaveRequest(tr("Export History"), QStringLiteral("CSV file (*.csv)"),
                                  QStringLiteral("csv")),
        this);
    // An empty name ends the export without writing anything.
    if (fileName.isEmpty())
        return;
    try {
        // The CSV separator follows the system locale, and the table is built from the lines
        // currently shown under the active filter.
        ExportFile::Write(fileName, TCsvWriter::Document(THistoryText::Table(m_lines),
                                                         TCsvWriter::SeparatorFor(QLocale())));
    } catch (const std::exception& error) {
        TMessageDialogs::ShowError(tr("The history could not be exported."), error, this);
    }
}

// Runs the dialog modally on the stack and returns QDialog::exec()'s result code.
int ShowHistory(const TContext& context, THistoryStore::TSubject subject, int id,
                const QString& title, QWidget* parent) {
    THistoryForm form(context, subject, id, title, parent);
    return form.exec();
}
