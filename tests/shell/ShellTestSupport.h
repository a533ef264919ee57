#pragma once

#include "shell/BaseViewForm.h"
#include "app/EventHandler.h"
#include "app/Listener.h"
#include "shell/ViewRegistration.h"
#include "support/GuiFixture.h"
#include "support/MessageRecorder.h"

#include <QList>
#include <QMessageBox>
#include <QString>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

class QAction;

// A small main view like the real ones: it registers itself, fills its popup menus with
// actions (one nested two levels deep) and announces itself on the main dispatcher when
// shown (the base view does that).
class TTestView : public TBaseViewForm {
public:
    // title: "Management", "Reports" or "Statistics".
    TTestView(const TContext& context, const QString& name, const QString& title,
              const QString& iconName, bool switchToSelf, QWidget* parent = nullptr);
    ~TTestView() override;

    void Notify(TEventCode code, TObject* object, const QString& text) override;
    void DockToolBar(QWidget* panel) override;

    QAction* fileAction = nullptr;
    QAction* editAction = nullptr;
    QAction* viewAction = nullptr;
    QAction* toolsAction = nullptr;
    QAction* deepAction = nullptr; // File > Sub > Deeper > deepAction
    int dockCount = 0;
    int showCount = 0;
    std::vector<TEventCode> received;

protected:
    void showEvent(QShowEvent* event) override;
};

// Records every event of a dispatcher.
class TProbeListener : public IListener {
public:
    explicit TProbeListener(QString name = "Probe") : m_name(std::move(name)) {}
    QString GetName() const override { return m_name; }
    void Notify(TEventCode code, TObject*, const QString& text) override {
        codes.push_back(code);
        texts.push_back(text);
    }
    std::vector<TEventCode> codes;
    QList<QString> texts;

private:
    QString m_name;
};

// A context of its own for every test (the GUI fixture's, on an open copy of the empty
// database), a fresh global context and view manager.
class ShellTest : public GuiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A registration of the test's three views like the program's, whose factory builds a
    // TTestView and keeps it in *made (only the first switches to itself).
    TViewRegistration TestViewRegistration(int place, TTestView** made);
};

// The event codes of a vector as names, for readable failures.
QStringList CodeNames(const std::vector<TEventCode>& codes);
