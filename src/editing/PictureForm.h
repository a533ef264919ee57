#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TContactStore;
struct TContext;

// "Add picture": the user picks a JPEG or bitmap file and gives it a description and a
// comment; OK makes the previews and stores the picture for its owner.
class TPictureForm : public QDialog {
    Q_OBJECT
public:
    TPictureForm(TContactStore& store, int ownerId, int ownerKind, QWidget* parent = nullptr);

    // Imports the chosen file; a missing or unreadable file is answered with a message
    // and the dialog stays open, with nothing written.
    void accept() override;
    void BrowseButtonClick();

    // The id of the stored picture after OK, else -1.
    int PictureId() const { return m_pictureId; }

    QLabel* HeaderLabel;
    QLineEdit* PictureFilenameDynamicEdit;
    QPushButton* BrowseButton;
    QLineEdit* DescriptionDynamicEdit;
    QPlainTextEdit* CommentMemo;
    QPushButton* OKButton;
    QPushButton* CancelButton;

    static constexpr const char* NoFileMessage = "Please choose a picture file first.";
    static constexpr const char* NoPictureMessage =
        "The chosen file cannot be read as a picture. Please choose a JPEG or bitmap file.";

private:
    TContactStore& m_store;
    int m_ownerId;
    int m_ownerKind;
    int m_pictureId = -1;
};

// Runs the import dialog; the modal result. Kind 2 links the picture to the player.
int ShowPictureImport(TContactStore& store, int ownerId, int ownerKind, QWidget* parent = nullptr);
// The same on the context's store; Rejected without an open database.
int ShowPictureImport(const TContext& context, int ownerId, int ownerKind,
                      QWidget* parent = nullptr);
// The same on the global context, for callers not handed one.
int ShowPictureImport(int ownerId, int ownerKind, QWidget* parent = nullptr);
