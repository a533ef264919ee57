/*
 * Runs the modal dialog that adds one picture file for an owner given by kind and id. The
 * constructor builds a white header band, a read-only file field that only the Browse button
 * fills, a description line and a comment box. OK goes through the overridden accept, which checks
 * the file, creates the picture folder, picks free names for the two previews and hands the work
 * to TPictureHandler. The three ShowPictureImport overloads lead into one another, from the global
 * context down to a store, and the last one runs the form with exec.
 */
#include "editing/PictureForm.h"

#include "editing/PictureHandler.h"
#include "shell/DataModule1.h"
#include "shell/FileDialogs.h"
#include "shell/GlobalContext.h"
#include "shell/MessageDialogs.h"
#include "store/DataStore.h"

#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TPictureForm::TPictureForm(TContactStore& store, int ownerId, int ownerKind, QWidget* parent)
    : QDialog(parent), m_store(store), m_ownerId(ownerId), m_ownerKind(ownerKind) {
    setObjectName("PictureForm");
    setWindowTitle(tr("Add picture"));
    // Clears only the context-help hint from the title bar and keeps the other window flags.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    // The white header band.
    auto* header = new QWidget(this);
    header->setObjectName("HeaderPanel");
    // Without auto-fill the Window colour set below would not be painted, and the band would show
    // the dialog's own background.
    header->setAutoFillBackground(true);
    QPalette white = header->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    header->setPalette(white);
    HeaderLabel = new QLabel(tr("Add picture to database"), header);
    HeaderLabel->setObjectName("HeaderLabel");
    QFont bold = HeaderLabel->font();
    bold.setBold(true);
    HeaderLabel->setFont(bold);
    auto* icon = new QLabel(header);
    icon->setPixmap(TDataModule1::Icon("player16").pixmap(32, 32));
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->addWidget(HeaderLabel, 1);
    headerLayout->addWidget(icon);

    PictureFilenameDynamicEdit = new QLineEdit(this);
    PictureFilenameDynamicEdit->setObjectName("PictureFilenameDynamicEdit");
    // The name can only come from BrowseButtonClick, which has already seen a regular file; accept
    // still checks it again, because the file can change before OK.
    PictureFilenameDynamicEdit->setReadOnly(true);
    PictureFilenameDynamicEdit->setMinimumWidth(260);
    // Tooltip colours set the read-only field apart from the fields the user types into.
    QPalette tip = PictureFilenameDynamicEdit->palette();
    tip.setColor(QPalette::Base, tip.color(QPalette::ToolTipBase));
    tip.setColor(QPalette::Text, tip.color(QPalette::ToolTipText));
    PictureFilenameDynamicEdit->setPalette(tip);
    BrowseButton = new QPushButton(tr("Browse..."), this);
    BrowseButton->setObjectName("BrowseButton");
    DescriptionDynamicEdit = new QLineEdit(this);
    DescriptionDynamicEdit->setObjectName("DescriptionDynamicEdit");
    CommentMemo = new QPlainTextEdit(this);
    CommentMemo->setObjectName("CommentMemo");
    CommentMemo->setTabChangesFocus(true);
    CommentMemo->setFixedHeight(80);
    OKButton = new QPushButton(tr("OK"), this);
    OKButton->setObjectName("OKButton");
    OKButton->setDefault(true);
    CancelButton = new QPushButton(tr("Cancel"), this);
    CancelButton->setObjectName("CancelButton");

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(PictureFilenameDynamicEdit, 1);
    fileRow->addWidget(BrowseButton);
    auto* pictureLabel = new QLabel(tr("&Picture:"), this);
    // Alt+P goes to Browse, because the read-only field cannot be typed into.
    pictureLabel->setBuddy(BrowseButton);
    auto* descriptionLabel = new QLabel(tr("&Description:"), this);
    descriptionLabel->setBuddy(DescriptionDynamicEdit);
    auto* commentLabel = new QLabel(tr("&Comment:"), this);
    commentLabel->setBuddy(CommentMemo);
    auto* form = new QFormLayout;
    form->addRow(pictureLabel, fileRow);
    form->addRow(descriptionLabel, DescriptionDynamicEdit);
    form->addRow(commentLabel, CommentMemo);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    auto* body = new QVBoxLayout;
    body->addLayout(form);
    body->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(header);
    layout->addLayout(body);
    body->setContentsMargins(11, 6, 11, 11);
    // SetFixedSize keeps the dialog at its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(BrowseButton, DescriptionDynamicEdit);
    setTabOrder(DescriptionDynamicEdit, CommentMemo);
    setTabOrder(CommentMemo, OKButton);
    setTabOrder(OKButton, CancelButton);
    // Focus starts on Browse, since choosing a file is the first step.
    BrowseButton->setFocus();

    connect(BrowseButton, &QPushButton::clicked, this, &TPictureForm::BrowseButtonClick);
    // OK is wired to accept, which this class overrides, so the checks run before the dialog can
    // close.
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TPictureForm::BrowseButtonClick() {
    TFileDialogs::TRequest request;
    request.caption = tr("Add picture");
    request.filter = QStringLiteral("JPEG Image File (*.jpg *.jpeg *.JPG *.JPEG);;"
                                    "Bitmaps (*.bmp *.BMP)");
    const QString fileName = TFileDialogs::GetOpenFileName(request, this);
    // A cancelled file dialog gives an empty name, and a name that is not a regular file (a
    // folder, say) is ignored. In both cases the field keeps its previous text.
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return;
    PictureFilenameDynamicEdit->setText(fileName);
}

void TPictureForm::accept() {
    const QString source = PictureFilenameDynamicEdit->text();
    if (source.isEmpty()) {
        TMessageDialogs::ShowMessage(tr(NoFileMessage), this);
        return;
    }
    // Checked before anything is written: no folder, no file, no row for a bad file.
    if (TPictureHandler::Load(source).isNull()) {
        TMessageDialogs::ShowMessage(tr(NoPictureMessage), this);
        return;
    }
    const QString folder = TPictureHandler::PictureFolder();
    // mkpath also returns true when the folder already exists, so only a failure to create it
    // stops the import.
    if (!QDir().mkpath(folder)) {
        TMessageDialogs::ShowMessage(tr("Cannot create the folder \"%1\".").arg(folder), this);
        return;
    }
    // Example: a player (kind 2) with id 5 gives ".../Pictures/KIVThumbnail_P000000005_big.jpg".
    // If that file is taken, the name becomes "..._big_(1).jpg".
    const QString code = TPictureHandler::OwnerCode(m_ownerKind, m_ownerId);
    const QString base = folder + QStringLiteral("KIVThumbnail_") + code;
    const QString bigFile = TPictureHandler::UniqueName(base + QStringLiteral("_big.jpg"));
    // Each preview name is made free on its own, so the big and small names can carry different
    // "(n)" numbers.
    const QString smallFile = TPictureHandler::UniqueName(base + QStringLiteral("_small.jpg"));

    TPictureHandler handler(m_store);
    // Only players get a link step; for other kinds the row is stored without an owner link here.
    if (m_ownerKind == TPictureHandler::PlayerOwner)
        handler.SetLinkStep(
            [this](int pictureId) { m_store.AddPictureToPlayer(m_ownerId, pictureId); });
    try {
        // m_pictureId changes only when the import returns, so PictureId stays -1 after a failure
        // or a cancel.
        m_pictureId = handler.ImportPicture(
            source, bigFile, smallFile, DescriptionDynamicEdit->text(), CommentMemo->toPlainText());
    } catch (const std::exception& error) {
        // The dialog stays open after the error, so the user can choose another file or cancel.
        TMessageDialogs::ShowError(tr("The picture could not be stored."), error, this);
        return;
    }
    // This calls the base accept directly, because calling accept() here would run this override
    // again.
    QDialog::accept();
}

int ShowPictureImport(TContactStore& store, int ownerId, int ownerKind, QWidget* parent) {
    // The form lives on the stack only for the modal run, and the result is QDialog's Accepted or
    // Rejected.
    TPictureForm form(store, ownerId, ownerKind, parent);
    return form.exec();
}

int ShowPictureImport(const TContext& context, int ownerId, int ownerKind, QWidget* parent) {
    // Without an open database no dialog is shown, and the caller gets Rejected as if the user had
    // cancelled.
    if (!context.store.IsOpen())
        return QDialog::Rejected;
    return ShowPictureImport(context.store, ownerId, ownerKind, parent);
}

int ShowPictureImport(int ownerId, int ownerKind, QWidget* parent) {
    return ShowPictureImport(GlobalContext(), ownerId, ownerKind, parent);
}
