// The views of the main window on 100,000 players, driven as the user drives them: the
// first switch to Statistics and to Reports; a team-name group chosen in the club tree
// until the grid shows its players; ">>" and "<<" of every player in the Change data
// dialog; Generate Document with a shipped template on every player until the browser
// shows it; and that document's print preview until it is shown. Only the work after the
// click is timed. The browser lays out and paints in helper processes, so the document
// and preview lines count the CPU time of those processes too (manual time).

#include "BenchMain.h"
#include "BenchSupport.h"
#include "ProgramWindow.h"

#include "app/Paths.h"
#include "management/ClubTreeSubForm.h"
#include "management/ManagmentViewForm.h"
#include "management/PlayerGridSubForm.h"
#include "reports/BrowserView.h"
#include "reports/PrintPreviewForm.h"
#include "reports/ReportChangeDataForm.h"
#include "reports/ReportGeneratorViewForm.h"
#include "shell/MainForm.h"
#include "statistics/StatisticsViewForm.h"

#include <QAction>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QTimer>
#include <QTreeWidget>

#include <memory>

namespace {

// 100,000 unless PALVANE_BENCH_PLAYERS says otherwise (profiling on a smaller file).
int Players() {
    const int players = qEnvironmentVariableIntValue("PALVANE_BENCH_PLAYERS");
    return players > 0 ? players : 100000;
}

std::unique_ptr<TProgramWindow> g_window;

TProgramWindow& ProgramWindow() {
    if (!g_window)
        g_window = std::make_unique<TProgramWindow>(Players());
    return *g_window;
}

template <class T> T* ViewOf(TProgramWindow& program, const char* name) {
    return dynamic_cast<T*>(program.Window().ViewNamed(QString::fromLatin1(name)));
}

// Runs the event loop until done() holds, sleeping while nothing happens (a tick looks
// again now and then).
template <class Done> void WaitUntil(Done done) {
    QTimer tick;
    tick.start(20);
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Must run first: the window has shown the Management view only.
void BM_FirstViewSwitch(benchmark::State& state) {
    TProgramWindow& program = ProgramWindow();
    for (auto _ : state) {
        program.GoTo(TStatisticsViewForm::ViewName);
        program.GoTo(TReportGeneratorViewForm::ViewName);
        if (!ViewOf<TStatisticsViewForm>(program, TStatisticsViewForm::ViewName)->isHidden() ||
            ViewOf<TReportGeneratorViewForm>(program, TReportGeneratorViewForm::ViewName)
                ->isHidden()) {
            state.SkipWithError("the views were not shown");
            break;
        }
    }
}
BENCHMARK(BM_FirstViewSwitch)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_TreeGroup(benchmark::State& state) {
    TProgramWindow& program = ProgramWindow();
    program.GoTo(TManagmentViewForm::ViewName);
    TManagmentViewForm& view = program.Management();
    QTreeView* tree = view.ClubTree->VST;
    const QModelIndex club = tree->model()->index(0, 0);
    if (tree->model()->rowCount(club) < 2) {
        state.SkipWithError("the club has fewer than two team names");
        return;
    }
    int round = 0;
    for (auto _ : state) {
        const QModelIndex group = tree->model()->index(++round % 2, 0, club);
        tree->setCurrentIndex(group);
        QApplication::processEvents();
        if (view.PlayerGrid->DisplayedPlayers().empty()) {
            state.SkipWithError("the grid shows nobody");
            break;
        }
    }
}
BENCHMARK(BM_TreeGroup)->Unit(benchmark::kMillisecond);

// The dialog as Change The Active Data opens it, every player on the left.
std::unique_ptr<TReportChangeDataForm> OpenChangeData(TProgramWindow& program) {
    QFile::remove(TPaths::DataRoot() + QStringLiteral("Export/exportfromReportview.xml"));
    auto form = std::make_unique<TReportChangeDataForm>(
        program.Program().Store(),
        TPaths::DataRoot() + QStringLiteral("Export/exportfromReportview.xml"),
        &program.Window());
    form->Prepare();
    form->show();
    QApplication::processEvents();
    return form;
}

void BM_ChangeDataAllRight(benchmark::State& state) {
    auto form = OpenChangeData(ProgramWindow());
    for (auto _ : state) {
        form->MoveRightAllButton->click();
        QApplication::processEvents();
        state.PauseTiming();
        const bool moved = form->AvailablePlayers().empty();
        form->MoveLeftAllButton->click();
        QApplication::processEvents();
        state.ResumeTiming();
        if (!moved) {
            state.SkipWithError("the players were not moved");
            break;
        }
    }
}
BENCHMARK(BM_ChangeDataAllRight)->Unit(benchmark::kMillisecond);

void BM_ChangeDataAllLeft(benchmark::State& state) {
    auto form = OpenChangeData(ProgramWindow());
    for (auto _ : state) {
        state.PauseTiming();
        form->MoveRightAllButton->click();
        QApplication::processEvents();
        state.ResumeTiming();
        form->MoveLeftAllButton->click();
        QApplication::processEvents();
        if (!form->SelectedPlayers().empty()) {
            state.SkipWithError("the players were not moved");
            break;
        }
    }
}
BENCHMARK(BM_ChangeDataAllLeft)->Unit(benchmark::kMillisecond);

// Every player chosen for reports, the report data file left in the data folder as
// report-<players>.xml so the comparison transforms the very same file.
TReportGeneratorViewForm& ReportsWithEveryPlayer(TProgramWindow& program) {
    static bool written = false;
    if (!written) {
        auto form = OpenChangeData(program);
        form->MoveRightAllButton->click();
        form->WriteDataFile();
        const QString copy = QFileInfo(BenchSupport::Database(Players())).path() +
                             QStringLiteral("/report-%1.xml").arg(Players());
        QFile::remove(copy);
        QFile::copy(TPaths::DataRoot() + QStringLiteral("Export/exportfromReportview.xml"), copy);
        written = true;
    }
    program.GoTo(TReportGeneratorViewForm::ViewName);
    return *ViewOf<TReportGeneratorViewForm>(program, TReportGeneratorViewForm::ViewName);
}

QTreeWidgetItem* Document(TReportGeneratorViewForm& view, const QString& name) {
    return view.DocumentTreeList->findItems(name, Qt::MatchRecursive | Qt::MatchExactly).value(0);
}

QString DocumentName() {
    const QString name = qEnvironmentVariable("PALVANE_BENCH_DOCUMENT");
    return name.isEmpty() ? QStringLiteral("Phone list") : name;
}

void BM_ReportView(benchmark::State& state) {
    TProgramWindow& program = ProgramWindow();
    TReportGeneratorViewForm& view = ReportsWithEveryPlayer(program);
    QTreeWidgetItem* document = Document(view, DocumentName());
    if (!document) {
        state.SkipWithError("no such document");
        return;
    }
    view.SetGenerationLimits(0, 0);
    for (auto _ : state) {
        view.Browser->Navigate(QUrl(QStringLiteral("about:blank")));
        bool blank = false;
        auto blanked = QObject::connect(view.Browser, &TBrowserView::LoadFinished,
                                        [&blank] { blank = true; });
        WaitUntil([&] { return blank; });
        QObject::disconnect(blanked);
        bool generated = false, finished = false, shown = false;
        auto done = QObject::connect(&view, &TReportGeneratorViewForm::GenerationFinished,
                                     [&](bool ok) { generated = ok, finished = true; });
        auto loaded = QObject::connect(view.Browser, &TBrowserView::LoadFinished,
                                       [&](bool ok) { shown = ok; });
        view.DocumentTreeList->setCurrentItem(document);
        const QHash<int, long long> start = BenchSupport::ProcessTreeTicks();
        view.RV_CreateHTMLAction->trigger();
        WaitUntil([&] { return (finished && !generated) || shown; });
        state.SetIterationTime(BenchSupport::ProcessTreeCpuSecondsSince(start));
        QObject::disconnect(done);
        QObject::disconnect(loaded);
        if (!generated || !shown) {
            state.SkipWithError("the document was not generated and shown");
            break;
        }
    }
}
BENCHMARK(BM_ReportView)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_PrintPreview(benchmark::State& state) {
    TProgramWindow& program = ProgramWindow();
    TReportGeneratorViewForm& view = ReportsWithEveryPlayer(program);
    if (!QFile::exists(view.Generator().HtmlFile())) {
        // The document first, shown in the view: the preview is not to share the browser's
        // processes with that load.
        view.DocumentTreeList->setCurrentItem(Document(view, DocumentName()));
        view.SetGenerationLimits(0, 0);
        bool finished = false, shown = false;
        auto done = QObject::connect(&view, &TReportGeneratorViewForm::GenerationFinished,
                                     [&] { finished = true; });
        auto loaded = QObject::connect(view.Browser, &TBrowserView::LoadFinished,
                                       [&] { shown = true; });
        view.RV_CreateHTMLAction->trigger();
        WaitUntil([&] { return finished && shown; });
        QObject::disconnect(done);
        QObject::disconnect(loaded);
    }
    // Another page in its place, to see what the browser makes of it.
    if (const QString page = qEnvironmentVariable("PALVANE_BENCH_HTML"); !page.isEmpty()) {
        QFile::remove(view.Generator().HtmlFile());
        QFile::copy(page, view.Generator().HtmlFile());
        // The preview shows the view's page: the view shows the new one first.
        bool shown = false;
        auto loaded = QObject::connect(view.Browser, &TBrowserView::LoadFinished,
                                       [&] { shown = true; });
        view.Browser->NavigateToFile(view.Generator().HtmlFile());
        WaitUntil([&] { return shown; });
        QObject::disconnect(loaded);
    }
    for (auto _ : state) {
        bool shown = false;
        QHash<int, long long> start;
        double seconds = 0;
        // The preview opens once its page is loaded. Taken while it is up: its browser
        // processes go with it.
        WhenModal<TPrintPreviewForm>([&](TPrintPreviewForm* form) {
            seconds = BenchSupport::ProcessTreeCpuSecondsSince(start);
            shown = !form->Browser()->Url().isEmpty();
            form->reject();
        });
        start = BenchSupport::ProcessTreeTicks();
        view.RV_PrintReportAction->trigger();
        state.SetIterationTime(seconds);
        if (!shown) {
            state.SkipWithError("the preview was not shown");
            break;
        }
    }
}
BENCHMARK(BM_PrintPreview)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

int main(int argc, char** argv) {
    // The window goes before the global context and the application.
    return RunProgramBenchmarks(argc, argv, [] { g_window.reset(); });
}
