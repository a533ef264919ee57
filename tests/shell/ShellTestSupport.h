#pragma once

#include "shell/BaseViewForm.h"
#include "shell/EventHandler.h"
#include "shell/Listener.h"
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
    TTestView(const QString& name, const QString& title, const QString& iconName, bool switchToSelf,
              QWidget* parent = nullptr);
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

// Global context, dispatchers and view manager fresh for every test.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

// The event codes of a vector as names, for readable failures.
QStringList CodeNames(const std::vector<TEventCode>& codes);
