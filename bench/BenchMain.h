#pragma once

#include "BenchSupport.h"

#include "app/Glo.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

// The main of a benchmark binary; App is QCoreApplication or QApplication.
template <class App> int RunBenchmarks(int argc, char** argv) {
    App app(argc, argv);
    BenchSupport::Install();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    TGlo::Free();
    return 0;
}
