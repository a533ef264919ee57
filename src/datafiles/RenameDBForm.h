#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class TDatabaseCatalogue;

// The name dialog of New and Rename: one edit for the database name. OK is enabled only
// while the text is a usable name that differs from the one it was opened with; a short
// line says why a typed name cannot be used.
class TRenameDBForm : public QDialog {
    Q_OBJECT
public:
    // The catalogue says which names can be used.
    TRenameDBForm(const TDatabaseCatalogue& catalogue, const QString& caption,
                  const QString& name, QWidget* parent = nullptr);

    QString Name() const;

    QLabel* NewDBNameLabel = nullptr;
    QLineEdit* NewDBNameEdit = nullptr;
    QLabel* ProblemLabel = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

    void NewDBNameEditEnter();
    void NewDBNameEditExit();
    void NewDBNameEditKeyDown();
    void NewDBNameEditKeyPress();
    void NewDBNameEditKeyUp();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateOKButton();

    const TDatabaseCatalogue& m_catalogue;
    QString m_prefilled;
};

// Shows the name dialog modally. On OK name gets the edit's text, otherwise it becomes
// empty. Gives the modal result.
int ShowNameDialog(const TDatabaseCatalogue& catalogue, const QString& caption, QString& name,
                   QWidget* parent = nullptr);
// On the program's catalogue.
int ShowNameDialog(const QString& caption, QString& name, QWidget* parent = nullptr);
