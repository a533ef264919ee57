#pragma once

#include "shell/FormSnapshot.h"

#include <QGroupBox>

class QTreeWidget;

// The user's edits that a reload replaced, listed beside the stored values ("field:
// yours / theirs") inside the form, so he can enter again what he still wants. Hidden
// until it has edits to show.
class TEditsPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit TEditsPanel(QWidget* parent = nullptr);

    // Lists the edits and shows the panel; hides it when there are none.
    void ShowEdits(const QList<TFieldEdit>& edits);

    QTreeWidget* EditList;
};
