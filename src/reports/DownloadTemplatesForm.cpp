#include "reports/DownloadTemplatesForm.h"

#include "app/Glo.h"
#include "app/KIVRegistry.h"
#include "app/Paths.h"
#include "platform/PalvaneError.h"
#include "reports/TemplateDownloader.h"
#include "shell/MessageDialogs.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int EntryRole = Qt::UserRole + 1; // the entry's index in the downloader

QString CheckText(bool checked) {
    return checked ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

TDownloadTemplatesForm::TDownloadTemplatesForm(TTemplateDownloader& downloader, QWidget* parent)
    : QDialog(parent), m_downloader(downloader) {
    setObjectName("DownloadTemplatesForm");
    setWindowTitle(tr("Download Document Templates"));
    resize(520, 380);

    auto* intro = new QLabel(
        tr("These document templates are new or updated on the server. Click a marked row "
           "again (or press Space) to leave it out."),
        this);
    intro->setWordWrap(true);

    DocTreeList = new QTreeWidget(this);
    DocTreeList->setObjectName("DocTreeList");
    DocTreeList->setRootIsDecorated(false);
    DocTreeList->setColumnCount(3);
    DocTreeList->setHeaderLabels({QString(), tr("Document Templates"), tr("Added ")});
    DocTreeList->header()->setStretchLastSection(false);
    DocTreeList->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    DocTreeList->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    DocTreeList->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    DocTreeList->installEventFilter(this);
    connect(DocTreeList, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { RowClicked(item); });

    StatusLabel = new QLabel(tr("0 Document Templates"), this);
    StatusLabel->setObjectName("StatusLabel");

    auto* buttons = new QDialogButtonBox(this);
    DownloadButton = buttons->addButton(tr("Download"), QDialogButtonBox::AcceptRole);
    DownloadButton->setObjectName("DownloadButton");
    QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName("CancelButton");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(DocTreeList, 1);
    layout->addWidget(StatusLabel);
    layout->addWidget(buttons);
}

void TDownloadTemplatesForm::ListEntries() {
    DocTreeList->clear();
    m_lastFocused = nullptr;
    m_downloader.MarkOffered();
    for (size_t i = 0; i < m_downloader.Entries.size(); ++i) {
        const TDocumentTemplate& entry = m_downloader.Entries[i];
        if (!entry.Selected)
            continue;
        QString name = entry.Folder().isEmpty() ? entry.DisplayName()
                                                : entry.Folder() + '\\' + entry.DisplayName();
        if (m_downloader.IsUpdate(entry))
            name += tr(" (Updated)");
        auto* item = new QTreeWidgetItem(DocTreeList, {CheckText(true), name, entry.DateText() + ' '});
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        item->setData(0, EntryRole, static_cast<int>(i));
    }
    const int rows = DocTreeList->topLevelItemCount();
    StatusLabel->setText(rows == 0 ? tr("No Document Templates Available")
                                   : tr("%1 Document Templates Available").arg(rows));
    DownloadButton->setEnabled(rows > 0);
    if (rows > 0)
        DocTreeList->setCurrentItem(DocTreeList->topLevelItem(0));
}

void TDownloadTemplatesForm::ToggleRow(QTreeWidgetItem* item) {
    if (!item || !item->data(0, EntryRole).isValid())
        return;
    TDocumentTemplate& entry = m_downloader.Entries.at(item->data(0, EntryRole).toInt());
    entry.Selected = !entry.Selected;
    item->setText(0, CheckText(entry.Selected));
}

void TDownloadTemplatesForm::RowClicked(QTreeWidgetItem* item) {
    // The first click on a row only focuses it; a further click toggles it.
    if (item && item == m_lastFocused)
        ToggleRow(item);
    m_lastFocused = item;
}

bool TDownloadTemplatesForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == DocTreeList && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        m_lastFocused = DocTreeList->currentItem();
        ToggleRow(m_lastFocused);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

int ShowDownloadTemplates(TTemplateDownloader& downloader, QWidget* parent) {
    try {
        downloader.ReadList();
    } catch (const EPalvaneError& error) {
        if (error.ClassName() == QLatin1String("ESocketError"))
            TMessageDialogs::ShowMessage(
                QStringLiteral("(%1) Could not connect to Velmark. Make sure you are connected "
                               "to the Internet, and then try again.")
                    .arg(error.Message()),
                parent);
        else
            TMessageDialogs::ShowMessage(error.Message(), parent);
        return QDialog::Rejected;
    }
    TDownloadTemplatesForm form(downloader, parent);
    form.ListEntries();
    const int result = form.exec();
    if (result == QDialog::Accepted) {
        for (const QString& name : downloader.DownloadSelected())
            TMessageDialogs::ShowMessage(
                QStringLiteral("Could not download file ('%1'). Make sure that you are "
                               "connected to Internet and try again.")
                    .arg(name),
                parent);
    }
    return result;
}

int ShowDownloadTemplates(QWidget* parent) {
    TTemplateDownloader downloader(Glo().Registry().ReadTemplateServerAddress(),
                                   TPaths::DataRoot());
    return ShowDownloadTemplates(downloader, parent);
}
