#pragma once

#include "BenchSupport.h"

#include "app/Glo.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <functional>

// The main of a benchmark binary; App is QCoreApplication or QApplication. beforeEnd runs
// after the benchmarks, while the global context and the application still exist.
template <class App>
int RunBenchmarks(int argc, char** argv, const std::function<void()>& beforeEnd = {}) {
    App app(argc, argv);
    BenchSupport::Install();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (beforeEnd)
        beforeEnd();
    TGlo::Free();
    return 0;
}
