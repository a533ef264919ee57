/*
 * Runs a three-page wizard that imports players from a CSV file. The file page detects separator
 * and encoding from a sample, reads the first rows into m_firstRows and previews them; the columns
 * page maps each column to a player field, seeded from the choices remembered in the registry; the
 * check page runs TPlayerCsvImport::Check and shows what would happen, and Import then writes.
 * Each step rebuilds its settings from the controls through Options(), so changing a control and
 * checking again is enough. m_loading holds the change handlers off while code sets controls.
 */
#include "management/ImportPlayersForm.h"

#include "app/KIVRegistry.h"
#include "app/MainEventHandler.h"
#include "platform/PalvaneError.h"
#include "shell/FileDialogs.h"
#include "shell/MessageDialogs.h"
#include "store/DataStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using Fields = TCsvPlayerFields;

// Registry place and value name under which the column-to-field choices persist between imports.
const QString TImportPlayersForm::MemoryKey =
    QStringLiteral("\\Software\\Velmark\\Palvane\\Import");
const QString TImportPlayersForm::MemoryValue = QStringLiteral("csv_columns");

namespace {

// Page indexes in the stack, matching the order the constructor adds the pages; Back and Next step
// by one.
enum { FilePage, ColumnsPage, CheckPage };
// The combo boxes list these in the same order, so a combo index picks the separator or encoding
// and a detected value is found back by its position.
constexpr char kSeparators[] = {',', ';', '\t'};
constexpr TCsvEncoding kEncodings[] = {TCsvEncoding::Utf8, TCsvEncoding::Windows1252,
                                       TCsvEncoding::Latin1};

// The way dates with slashes are written where the user lives.
Fields::TDateOrder LocaleDateOrder() {
    // Example: a short format "M/d/yy" has M at 0 and d at 2, giving MonthFirst; "dd.MM.yyyy" has
    // d at 0 and M at 3, giving DayFirst; a format missing either letter also gives DayFirst.
    const QString format = QLocale().dateFormat(QLocale::ShortFormat);
    const qsizetype month = format.indexOf(QLatin1Char('M'));
    const qsizetype day = format.indexOf(QLatin1Char('d'));
    return month >= 0 && day >= 0 && month < day ? Fields::MonthFirst : Fields::DayFirst;
}

// A progress window with Cancel for the long readings; the work runs on this thread and
// lets events through at each step.
class TWorkProgress {
public:
    TWorkProgress(const QString& text, QWidget* parent)
        : m_dialog(text, QStringLiteral("Cancel"), 0, 100, parent) {
        m_dialog.setWindowTitle(QStringLiteral("Import Players"));
        m_dialog.setWindowModality(Qt::WindowModal);
        // The window appears only when the work lasts longer than 300 ms, so quick checks show
        // nothing.
        m_dialog.setMinimumDuration(300);
        m_dialog.setValue(0);
    }
    TPlayerCsvImport::TProgress Callback() {
        // Each step shows the percent, lets events through so Cancel can be clicked, and returns
        // false once it was, which asks the import to stop.
        return [this](int percent) {
            m_dialog.setValue(percent);
            QCoreApplication::processEvents();
            return !m_dialog.wasCanceled();
        };
    }

private:
    QProgressDialog m_dialog;
};

QString Lines(const QStringList& items, int most = 12) {
    // Example: 15 items with most 12 give the first 12 joined by commas, then "... and 3 more".
    QStringList shown = items.mid(0, most);
    if (items.size() > most)
        shown += QStringLiteral("... and %1 more").arg(items.size() - most);
    return shown.join(QStringLiteral(", "));
}

} // namespace

TImportPlayersForm::TImportPlayersForm(const TContext& context, QWidget* parent)
    : QDialog(parent), m_context(context) {
    setObjectName("ImportPlayersForm");
    setWindowTitle(QStringLiteral("Import Players"));
    resize(640, 480);
    // Added in FilePage, ColumnsPage, CheckPage order so the indexes above match.
    Pages = new QStackedWidget(this);
    Pages->addWidget(BuildFilePage());
    Pages->addWidget(BuildColumnsPage());
    Pages->addWidget(BuildCheckPage());

    BackButton = new QPushButton(QStringLiteral("< &Back"), this);
    NextButton = new QPushButton(QStringLiteral("&Next >"), this);
    ImportButton = new QPushButton(QStringLiteral("&Import"), this);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* button : {BackButton, NextButton, ImportButton, CancelButton})
        buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Pages, 1);
    layout->addLayout(buttons);

    connect(BackButton, &QPushButton::clicked, this, &TImportPlayersForm::BackButtonClick);
    connect(NextButton, &QPushButton::clicked, this, &TImportPlayersForm::NextButtonClick);
    connect(ImportButton, &QPushButton::clicked, this, &TImportPlayersForm::ImportButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Starts on the file page; with no rows read yet Next is disabled.
    ShowPage(FilePage);
}

QWidget* TImportPlayersForm::BuildFilePage() {
    auto* page = new QWidget(this);
    auto* header = new QLabel(QStringLiteral("Choose a CSV file with one player in each row. "
                                             "The preview shows the rows as Palvane reads "
                                             "them."),
                              page);
    header->setWordWrap(true);
    FileNameEdit = new QLineEdit(page);
    FileNameEdit->setObjectName("FileNameEdit");
    BrowseButton = new QPushButton(QStringLiteral("B&rowse..."), page);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(FileNameEdit, 1);
    fileRow->addWidget(BrowseButton);
    SeparatorComboBox = new QComboBox(page);
    for (const char separator : kSeparators)
        SeparatorComboBox->addItem(TCsvFormat::SeparatorName(separator));
    EncodingComboBox = new QComboBox(page);
    for (const TCsvEncoding encoding : kEncodings)
        EncodingComboBox->addItem(TCsvReader::EncodingName(encoding));
    CaptionsCheckBox = new QCheckBox(QStringLiteral("First row holds &captions"), page);
    PreviewTable = new QTableWidget(page);
    PreviewTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    PreviewTable->verticalHeader()->setDefaultSectionSize(
        PreviewTable->fontMetrics().height() + 6);

    auto* form = new QFormLayout;
    auto* fileLabel = new QLabel(QStringLiteral("&File:"), page);
    fileLabel->setBuddy(FileNameEdit);
    form->addRow(fileLabel, fileRow);
    auto* separatorLabel = new QLabel(QStringLiteral("&Separator:"), page);
    separatorLabel->setBuddy(SeparatorComboBox);
    form->addRow(separatorLabel, SeparatorComboBox);
    auto* encodingLabel = new QLabel(QStringLiteral("&Encoding:"), page);
    encodingLabel->setBuddy(EncodingComboBox);
    form->addRow(encodingLabel, EncodingComboBox);
    form->addRow(QString(), CaptionsCheckBox);
    auto* previewLabel = new QLabel(QStringLiteral("Pre&view:"), page);
    previewLabel->setBuddy(PreviewTable);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(header);
    layout->addLayout(form);
    layout->addWidget(previewLabel);
    layout->addWidget(PreviewTable, 1);

    connect(BrowseButton, &QPushButton::clicked, this, &TImportPlayersForm::BrowseButtonClick);
    connect(FileNameEdit, &QLineEdit::returnPressed, this, [this] {
        // Enter rereads only when the name differs from the file already open, so pressing it
        // again does not reset the choices.
        if (FileNameEdit->text() != m_fileName)
            OpenFile(FileNameEdit->text());
    });
    // A separator or encoding change rereads the rows through FormatChanged.
    connect(SeparatorComboBox, &QComboBox::currentIndexChanged, this,
            &TImportPlayersForm::FormatChanged);
    connect(EncodingComboBox, &QComboBox::currentIndexChanged, this,
            &TImportPlayersForm::FormatChanged);
    // Captions change which row is data and how columns are titled and keyed, so both the preview
    // and the field choices are rebuilt; skipped while OpenFile sets the box.
    connect(CaptionsCheckBox, &QCheckBox::toggled, this, [this] {
        if (!m_loading) {
            FillPreview();
            FillColumns();
        }
    });
    return page;
}

QWidget* TImportPlayersForm::BuildColumnsPage() {
    auto* page = new QWidget(this);
    auto* header = new QLabel(QStringLiteral("Choose the player field of each column, or "
                                             "\"ignore\". Palvane remembers the choices for "
                                             "the next import."),
                              page);
    header->setWordWrap(true);
    // FillColumns fills this container with one label and combo per column; the scroll area keeps
    // wide files usable.
    auto* columns = new QWidget;
    m_columnsLayout = new QFormLayout(columns);
    auto* scroll = new QScrollArea(page);
    scroll->setWidgetResizable(true);
    scroll->setWidget(columns);

    DefaultTeamComboBox = new QComboBox(page);
    DuplicatesComboBox = new QComboBox(page);
    // Index 1 means update; Options reads updateDuplicates from that index.
    DuplicatesComboBox->addItems({QStringLiteral("Skip the row"),
                                  QStringLiteral("Update the stored player")});
    auto* form = new QFormLayout;
    auto* teamLabel = new QLabel(QStringLiteral("&Team of rows without one:"), page);
    teamLabel->setBuddy(DefaultTeamComboBox);
    form->addRow(teamLabel, DefaultTeamComboBox);
    auto* duplicatesLabel =
        new QLabel(QStringLiteral("A player already &stored (same names and birth date):"), page);
    duplicatesLabel->setBuddy(DuplicatesComboBox);
    form->addRow(duplicatesLabel, DuplicatesComboBox);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(header);
    layout->addWidget(scroll, 1);
    layout->addLayout(form);
    return page;
}

QWidget* TImportPlayersForm::BuildCheckPage() {
    auto* page = new QWidget(this);
    CheckLabel = new QLabel(page);
    CheckLabel->setWordWrap(true);
    DateOrderComboBox = new QComboBox(page);
    // Index 0 is day first and index 1 month first; Options and NextButtonClick rely on this
    // order.
    DateOrderComboBox->addItems({QStringLiteral("day/month/year (31/12/2010)"),
                                 QStringLiteral("month/day/year (12/31/2010)")});
    auto* dateLabel = new QLabel(QStringLiteral("&Dates like 03/04/2010 are:"), page);
    dateLabel->setBuddy(DateOrderComboBox);
    TeamsLabel = new QLabel(page);
    TeamsLabel->setWordWrap(true);
    CreateTeamsCheckBox = new QCheckBox(QStringLiteral("C&reate these teams"), page);
    PlacesLabel = new QLabel(page);
    PlacesLabel->setWordWrap(true);
    SkippedTreeList = new QTreeWidget(page);
    SkippedTreeList->setRootIsDecorated(false);
    SkippedTreeList->setHeaderLabels({QStringLiteral("Row"), QStringLiteral("Reason")});
    auto* skippedLabel = new QLabel(QStringLiteral("Rows that will be s&kipped:"), page);
    skippedLabel->setBuddy(SkippedTreeList);

    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(dateLabel);
    dateRow->addWidget(DateOrderComboBox, 1);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(CheckLabel);
    layout->addLayout(dateRow);
    layout->addWidget(TeamsLabel);
    layout->addWidget(CreateTeamsCheckBox);
    layout->addWidget(PlacesLabel);
    layout->addWidget(skippedLabel);
    layout->addWidget(SkippedTreeList, 1);

    // Both change which rows can be taken: check again.
    connect(DateOrderComboBox, &QComboBox::currentIndexChanged, this, [this] {
        // Checks again only on the check page and not during code-driven changes; a failed or
        // cancelled check leaves the previous results shown.
        if (!m_loading && Page() == CheckPage && RunCheck())
            ShowCheck();
    });
    connect(CreateTeamsCheckBox, &QCheckBox::toggled, this, [this] {
        if (!m_loading && Page() == CheckPage && RunCheck())
            ShowCheck();
    });
    return page;
}

int TImportPlayersForm::Page() const {
    return Pages->currentIndex();
}

void TImportPlayersForm::ShowPage(int page) {
    Pages->setCurrentIndex(page);
    // Back is off on the first page, Next hidden on the last, and Import only appears on the check
    // page.
    BackButton->setEnabled(page > FilePage);
    NextButton->setVisible(page < CheckPage);
    // On the file page Next needs rows read; after a failed reread m_firstRows is empty and Next
    // stays off.
    NextButton->setEnabled(page != FilePage || !m_firstRows.isEmpty());
    ImportButton->setVisible(page == CheckPage);
    // Import is enabled only when the check found at least one player to add or update.
    ImportButton->setEnabled(page == CheckPage && m_check.toAdd + m_check.toUpdate > 0);
    (page == CheckPage ? ImportButton : NextButton)->setDefault(true);
    if (page == FilePage)
        FileNameEdit->setFocus();
    else if (page == ColumnsPage && !FieldComboBoxes.isEmpty())
        FieldComboBoxes.front()->setFocus();
    else if (page == CheckPage)
        ImportButton->setFocus();
}

void TImportPlayersForm::BrowseButtonClick() {
    TFileDialogs::TRequest request;
    request.caption = QStringLiteral("Import Players");
    request.filter = QStringLiteral("CSV file (*.csv *.txt);;All files (*)");
    const QString chosen = TFileDialogs::GetOpenFileName(request, this);
    // An empty name means the user cancelled the file dialog; nothing changes.
    if (!chosen.isEmpty())
        OpenFile(chosen);
}

bool TImportPlayersForm::OpenFile(const QString& fileName) {
    TCsvFormat format;
    QList<QStringList> rows;
    try {
        // One row more than PreviewRows is read so that PreviewRows data rows remain when the
        // first row turns out to be captions.
        format = TCsvFormat::Detect(TPlayerCsvImport::Sample(fileName));
        rows = TPlayerCsvImport::FirstRows(fileName, format, PreviewRows + 1);
    } catch (const EPalvaneError& error) {
        TMessageDialogs::ShowMessage(error.Message(), this);
        return false;
    }
    // A file without rows is refused before any state changes.
    if (rows.isEmpty()) {
        TMessageDialogs::ShowMessage(QStringLiteral("The file %1 holds no rows.").arg(fileName),
                                     this);
        return false;
    }
    // Keeps FormatChanged and the captions handler from rereading once per control while the
    // detected format is put into the combos.
    m_loading = true;
    m_fileName = fileName;
    FileNameEdit->setText(fileName);
    SeparatorComboBox->setCurrentIndex(int(std::find(std::begin(kSeparators),
                                                     std::end(kSeparators), format.separator) -
                                           std::begin(kSeparators)));
    EncodingComboBox->setCurrentIndex(int(std::find(std::begin(kEncodings), std::end(kEncodings),
                                                    format.encoding) -
                                          std::begin(kEncodings)));
    m_firstRows = rows;
    // A first row that names known fields is a caption row.
    const QHash<QString, Fields::TField> remembered = Fields::ParseMemory(
        m_context.registry.ReadText(MemoryKey, MemoryValue));
    bool captions = false;
    // A single matching cell is enough to treat the whole first row as captions.
    for (const QString& cell : rows.front())
        captions = captions || Fields::ForCaption(cell) != Fields::Ignore ||
                   remembered.contains(Fields::CaptionKey(cell));
    CaptionsCheckBox->setChecked(captions);
    m_loading = false;
    // Preview and columns are built once here, after m_loading is cleared.
    FillPreview();
    FillColumns();
    // Showing the file page again enables Next now that rows exist.
    ShowPage(FilePage);
    return true;
}

void TImportPlayersForm::FormatChanged() {
    // Nothing to reread before a file is open or while OpenFile sets the combos.
    if (m_loading || m_fileName.isEmpty())
        return;
    try {
        // Reads with the format chosen in the combos rather than the detected one.
        m_firstRows = TPlayerCsvImport::FirstRows(m_fileName, Options().format, PreviewRows + 1);
    } catch (const EPalvaneError& error) {
        TMessageDialogs::ShowMessage(error.Message(), this);
        // Clearing the rows empties the preview and disables Next until a readable format is
        // chosen.
        m_firstRows.clear();
    }
    FillPreview();
    FillColumns();
    ShowPage(FilePage);
}

QString TImportPlayersForm::ColumnTitle(int column) const {
    // Falls back to the 1-based number, so column index 2 is titled "Column 3" when captions are
    // off or the caption cell is empty.
    if (CaptionsCheckBox->isChecked() && !m_firstRows.isEmpty())
        if (const QString caption = Fields::PlainText(m_firstRows.front().value(column));
            !caption.isEmpty())
            return caption;
    return QStringLiteral("Column %1").arg(column + 1);
}

void TImportPlayersForm::FillPreview() {
    // first skips the caption row; the column count is the widest row so ragged rows fit; e.g. 11
    // rows read with captions give 10 preview rows.
    const int first = CaptionsCheckBox->isChecked() ? 1 : 0;
    qsizetype columns = 0;
    for (const QStringList& row : std::as_const(m_firstRows))
        columns = qMax(columns, row.size());
    PreviewTable->clear();
    PreviewTable->setColumnCount(int(columns));
    PreviewTable->setRowCount(int(qMax<qsizetype>(0, m_firstRows.size() - first)));
    QStringList titles;
    for (int column = 0; column < columns; ++column)
        titles += ColumnTitle(column);
    PreviewTable->setHorizontalHeaderLabels(titles);
    // Cells past the end of a short row stay empty.
    for (qsizetype row = first; row < m_firstRows.size(); ++row)
        for (qsizetype column = 0; column < m_firstRows[row].size(); ++column)
            PreviewTable->setItem(int(row - first), int(column),
                                  new QTableWidgetItem(Fields::PlainText(m_firstRows[row][column])));
}

QStringList TImportPlayersForm::ColumnKeys() const {
    // A file without captions is remembered by column number.
    QStringList keys;
    // The column count comes from the first row only; cells of wider later rows get no key and no
    // field combo.
    const qsizetype columns = m_firstRows.isEmpty() ? 0 : m_firstRows.front().size();
    for (qsizetype column = 0; column < columns; ++column)
        keys += CaptionsCheckBox->isChecked()
                    ? Fields::CaptionKey(m_firstRows.front()[column])
                    : QStringLiteral("@%1").arg(column + 1);
    return keys;
}

void TImportPlayersForm::FillColumns() {
    // removeRow deletes the labels and combos, so the stale pointers in FieldComboBoxes are
    // dropped right after.
    while (m_columnsLayout->rowCount() > 0)
        m_columnsLayout->removeRow(0);
    FieldComboBoxes.clear();
    const QStringList keys = ColumnKeys();
    const QHash<QString, Fields::TField> remembered = Fields::ParseMemory(
        m_context.registry.ReadText(MemoryKey, MemoryValue));
    // Map takes captions; keys are captions already boiled down, which it accepts too.
    const QList<Fields::TField> fields =
        Fields::Map(CaptionsCheckBox->isChecked() ? m_firstRows.value(0) : keys, remembered);
    const int sample = CaptionsCheckBox->isChecked() ? 1 : 0;
    for (int column = 0; column < keys.size(); ++column) {
        auto* combo = new QComboBox;
        combo->setObjectName(QStringLiteral("FieldComboBox%1").arg(column + 1));
        // Fields are added in order with the field as data, so a combo index equals the field
        // value and setCurrentIndex takes a field directly.
        for (int field = 0; field < Fields::FieldCount; ++field)
            combo->addItem(Fields::Name(Fields::TField(field)), field);
        combo->setCurrentIndex(fields.value(column));
        QString title = ColumnTitle(column);
        // The sample comes from the first data row, row 1 with captions and row 0 without, and at
        // most 30 characters of it join the title.
        if (const QString value = Fields::PlainText(m_firstRows.value(sample).value(column));
            !value.isEmpty())
            title += QStringLiteral(" (%1)").arg(value.left(30));
        // The first ten columns get a keyboard letter by number.
        auto* label = new QLabel(column < 9 ? QStringLiteral("&%1  %2").arg(column + 1).arg(title)
                                            : QStringLiteral("%1  %2").arg(column + 1).arg(title));
        label->setTextFormat(Qt::PlainText);
        label->setBuddy(combo);
        m_columnsLayout->addRow(label, combo);
        FieldComboBoxes.append(combo);
    }

    // Keeps the team chosen before the rebuild; -2 matches no entry, so on the first fill the
    // first team is picked.
    const int chosen = DefaultTeamComboBox->currentData().isValid()
                           ? DefaultTeamComboBox->currentData().toInt()
                           : -2;
    DefaultTeamComboBox->clear();
    TTeamList teams;
    // With no store open only the skip entry is offered.
    if (m_context.store.IsOpen())
        m_context.store.GetTeams(teams);
    for (const auto& team : teams)
        DefaultTeamComboBox->addItem(team->teamsubname.isEmpty()
                                         ? team->teamname
                                         : team->teamname + QLatin1Char('/') + team->teamsubname,
                                     team->teamid);
    // This entry carries -1, which reaches Options as defaultTeamId for rows without a team.
    DefaultTeamComboBox->addItem(QStringLiteral("(skip such rows)"), -1);
    const int index = DefaultTeamComboBox->findData(chosen);
    // When the earlier choice is gone, the first entry is taken: the first team, or the skip entry
    // when there are none.
    DefaultTeamComboBox->setCurrentIndex(index >= 0 ? index : 0);
}

TPlayerCsvImport::TOptions TImportPlayersForm::Options() const {
    TPlayerCsvImport::TOptions options;
    options.fileName = m_fileName;
    // qMax turns the -1 of an unset combo into the first separator or encoding.
    options.format.separator = kSeparators[qMax(0, SeparatorComboBox->currentIndex())];
    options.format.encoding = kEncodings[qMax(0, EncodingComboBox->currentIndex())];
    options.captions = CaptionsCheckBox->isChecked();
    // One field per combo, in column order, read from the combo's data.
    for (const QComboBox* combo : FieldComboBoxes)
        options.fields += Fields::TField(combo->currentData().toInt());
    options.dateOrder = DateOrderComboBox->currentIndex() == 1 ? Fields::MonthFirst
                                                               : Fields::DayFirst;
    options.createTeams = CreateTeamsCheckBox->isChecked();
    options.updateDuplicates = DuplicatesComboBox->currentIndex() == 1;
    options.defaultTeamId = DefaultTeamComboBox->currentData().toInt();
    return options;
}

bool TImportPlayersForm::RunCheck() {
    TPlayerCsvImport import(m_context.store, m_context.store, m_context.store);
    try {
        TWorkProgress progress(QStringLiteral("Checking the rows..."), this);
        // The results stay in m_check for ShowCheck and for enabling Import.
        m_check = import.Check(Options(), progress.Callback());
    } catch (const EPalvaneError& error) {
        TMessageDialogs::ShowMessage(error.Message(), this);
        return false;
    }
    // A cancelled check counts as failed, so callers stay on the page they are on.
    return !m_check.cancelled;
}

void TImportPlayersForm::ShowCheck() {
    const TPlayerCsvImport::TCheck& check = m_check;
    CheckLabel->setText(QStringLiteral("%1 rows read: %2 players will be added, %3 updated, "
                                       "%4 rows skipped. Nothing is written before you choose "
                                       "Import.")
                            .arg(check.rows)
                            .arg(check.toAdd)
                            .arg(check.toUpdate)
                            .arg(check.skipped.size()));
    // The date order matters only when dates with slashes were counted; with none the combo is
    // disabled.
    DateOrderComboBox->setEnabled(check.eitherOrder + check.dayFirstOnly + check.monthFirstOnly >
                                  0);
    const bool unknown = !check.unknownTeams.isEmpty();
    // The team line and the create box appear only when the file names teams the club lacks.
    TeamsLabel->setVisible(unknown);
    CreateTeamsCheckBox->setVisible(unknown);
    TeamsLabel->setText(QStringLiteral("Teams the club does not have: %1. Their rows are "
                                       "skipped unless the teams are created.")
                            .arg(Lines(check.unknownTeams)));
    QStringList places;
    if (!check.newCountries.isEmpty())
        places += QStringLiteral("New countries: %1.").arg(Lines(check.newCountries));
    if (!check.newCities.isEmpty())
        places += QStringLiteral("New cities: %1.").arg(Lines(check.newCities));
    PlacesLabel->setText(places.join(QLatin1Char(' ')));
    PlacesLabel->setVisible(!places.isEmpty());
    SkippedTreeList->clear();
    QList<QTreeWidgetItem*> items;
    // The list shows what a person reads; the saved file has them all.
    for (size_t i = 0; i < check.skipped.size() && i < 10000; ++i)
        items.append(new QTreeWidgetItem(
            {QString::number(check.skipped[i].row), check.skipped[i].reason}));
    SkippedTreeList->addTopLevelItems(items);
    SkippedTreeList->resizeColumnToContents(0);
    ShowPage(CheckPage);
}

void TImportPlayersForm::BackButtonClick() {
    // Back never goes before the first page.
    if (Page() > FilePage)
        ShowPage(Page() - 1);
}

void TImportPlayersForm::NextButtonClick() {
    if (Page() == FilePage) {
        // An edited but not yet opened name is opened first; a failed open stays on the file page.
        if (FileNameEdit->text() != m_fileName && !OpenFile(FileNameEdit->text()))
            return;
        if (m_firstRows.isEmpty())
            return;
        ShowPage(ColumnsPage);
    } else if (Page() == ColumnsPage) {
        const TPlayerCsvImport::TOptions options = Options();
        // The last name column is the only one required before checking.
        if (!options.fields.contains(Fields::LastName)) {
            TMessageDialogs::ShowMessage(
                QStringLiteral("Choose the column that holds the last name."), this);
            return;
        }
        // Dates with slashes are read as the user's locale writes them, unless the file
        // shows otherwise.
        m_loading = true;
        // m_loading keeps the two controls' handlers from running a check of their own while they
        // are reset.
        CreateTeamsCheckBox->setChecked(false);
        DateOrderComboBox->setCurrentIndex(LocaleDateOrder() == Fields::MonthFirst ? 1 : 0);
        m_loading = false;
        if (!RunCheck())
            return;
        // Example: monthFirstOnly 4 and dayFirstOnly 0 give 1; dayFirstOnly 2 and monthFirstOnly 0
        // give 0; both above zero, or both zero, give -1 and keep the locale order.
        const int order = m_check.monthFirstOnly > 0 && m_check.dayFirstOnly == 0   ? 1
                          : m_check.dayFirstOnly > 0 && m_check.monthFirstOnly == 0 ? 0
                                                                                    : -1;
        if (order >= 0 && order != DateOrderComboBox->currentIndex()) {
            m_loading = true;
            DateOrderComboBox->setCurrentIndex(order);
            m_loading = false;
            // A second check applies the order the file shows; if it fails or is cancelled the
            // wizard stays on the columns page.
            if (!RunCheck())
                return;
        }
        ShowCheck();
    }
}

void TImportPlayersForm::RememberColumns() const {
    QHash<QString, Fields::TField> remembered =
        Fields::ParseMemory(m_context.registry.ReadText(MemoryKey, MemoryValue));
    const QStringList keys = ColumnKeys();
    const TPlayerCsvImport::TOptions options = Options();
    // Keys and fields pair by column; a choice replaces a remembered one with the same key and
    // other keys stay, so the choices for other files survive.
    for (qsizetype column = 0; column < keys.size() && column < options.fields.size(); ++column)
        if (!keys[column].isEmpty())
            remembered.insert(keys[column], options.fields[column]);
    m_context.registry.WriteText(MemoryKey, MemoryValue, Fields::MemoryText(remembered));
}

void TImportPlayersForm::ImportButtonClick() {
    // Import runs only from the check page and with a store open.
    if (Page() != CheckPage || !m_context.store.IsOpen())
        return;
    const TPlayerCsvImport::TOptions options = Options();
    // The choices are remembered before importing, so they persist even when the import fails or
    // is cancelled.
    RememberColumns();
    TPlayerCsvImport import(m_context.store, m_context.store, m_context.store);
    try {
        TWorkProgress progress(QStringLiteral("Importing the players..."), this);
        m_summary = import.Import(options, progress.Callback());
    } catch (const std::exception& error) {
        TMessageDialogs::ShowError(QStringLiteral("The players could not be imported. Nothing "
                                                  "was written."),
                                   error, this);
        return;
    }
    if (m_summary.cancelled) {
        TMessageDialogs::ShowMessage(QStringLiteral("The import was cancelled. Nothing was "
                                                    "written."),
                                     this);
        return;
    }
    // Other views are told to refresh only when the store changed.
    if (m_summary.added + m_summary.updated > 0)
        m_context.mainEvents.Broadcast(evUpdateAll);
    const QString summary = QStringLiteral("%1 added, %2 updated, %3 skipped.")
                                .arg(m_summary.added)
                                .arg(m_summary.updated)
                                .arg(m_summary.skipped.size());
    // With no skipped rows the summary alone is shown; otherwise the user may save them with their
    // reasons.
    if (m_summary.skipped.empty()) {
        TMessageDialogs::ShowMessage(summary, this);
    } else if (TMessageDialogs::Ask(summary + QStringLiteral("\n\nSave the skipped rows as a CSV "
                                                             "file, with the reason for each?"),
                                    this)) {
        TFileDialogs::TRequest request;
        request.save = true;
        request.caption = QStringLiteral("Save Skipped Rows");
        request.filter = QStringLiteral("CSV file (*.csv)");
        request.defaultSuffix = QStringLiteral("csv");
        if (const QString target = TFileDialogs::GetSaveFileName(request, this);
            !target.isEmpty()) {
            try {
                // A failure here is only reported; the import is already done and the dialog still
                // closes.
                TPlayerCsvImport::SaveSkipped(options, m_summary.skipped, target);
            } catch (const std::exception& error) {
                TMessageDialogs::ShowError(QStringLiteral("The skipped rows could not be saved."),
                                           error, this);
            }
        }
    }
    // Reached after a finished import, whether or not skipped rows were saved.
    accept();
}

int ShowImportPlayers(const TContext& context, QWidget* parent) {
    // The dialog lives for the modal exec only; the result is QDialog::Accepted after an import
    // and QDialog::Rejected on Cancel.
    TImportPlayersForm form(context, parent);
    return form.exec();
}
