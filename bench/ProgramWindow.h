#pragma once

#include "program/Program.h"

#include <QApplication>
#include <QTimer>

#include <functional>

class TMainForm;
class TManagmentViewForm;

// The program's main window as main() builds it, on a copy of a generated database in the
// data folder (beside a second copy to switch to), shown offscreen.
class TProgramWindow {
public:
    static const QString FirstFile;
    static const QString SecondFile;

    explicit TProgramWindow(int players);
    ~TProgramWindow();

    TMainForm& Window() { return *m_window; }
    TProgram& Program() { return m_program; }
    TManagmentViewForm& Management();
    // The whole club in the grid, every player a row, as after a team is deleted.
    void ShowWholeClub();
    // Goes to the view as its Go To action does, and lets what waits run.
    void GoTo(const QString& viewName);

private:
    TProgram m_program;
    TMainForm* m_window = nullptr; // the program's
};

// The server database the window works on; empty: a file.
QString BenchServer();

// The main of a benchmark binary that drives the window: offscreen, the browser without
// its sandbox, unless the environment says otherwise.
int RunProgramBenchmarks(int argc, char** argv, const std::function<void()>& beforeEnd);

// Runs action on the next modal dialog of type T once it is up: exec() blocks the caller.
template <class T> void WhenModal(std::function<void(T*)> action) {
    auto* timer = new QTimer();
    timer->setInterval(1);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            action(dialog);
        }
    });
    timer->start();
}
