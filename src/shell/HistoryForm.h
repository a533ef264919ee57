#pragma once

#include "model/HistoryText.h"
#include "shell/Context.h"
#include "store/HistoryStore.h"

#include <QDialog>

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QListWidget;
class QPushButton;

// Who changed a player, a team or the club, and when: the changes newest first, one line
// per field, filtered by one field or none, and exported as a CSV file.
class THistoryForm : public QDialog {
    Q_OBJECT
public:
    // title names the subject ("Eva Berg").
    THistoryForm(const TContext& context, THistoryStore::TSubject subject, int id,
                 const QString& title, QWidget* parent = nullptr);

    QLabel* FieldLabel;
    QComboBox* FieldComboBox;
    QListWidget* HistoryListWidget;
    QPushButton* ExportButton;
    QDialogButtonBox* ButtonBox;

    // The lines shown, as the list has them.
    const QList<THistoryText::TLine>& Lines() const { return m_lines; }
    void ExportButtonClick();

private:
    void FillFields();
    void FillList();

    TContext m_context;
    THistoryStore::TSubject m_subject;
    int m_id;
    QString m_title;
    QList<THistoryText::TLine> m_lines;
};

int ShowHistory(const TContext& context, THistoryStore::TSubject subject, int id,
                const QString& title, QWidget* parent);
