#pragma once

#include <QHash>
#include <QString>

// What every benchmark binary shares: its own temporary program folders (so no run
// touches the user's settings or data) and the test databases, made once by the
// generator and kept in a cache folder for later runs.
namespace BenchSupport {

// Points PALVANE_ROOT and the XDG folders into a temporary folder of this process and
// creates the global context. Call once from main before the benchmarks run.
void Install();

// A generated database with the given number of players (300 teams, seed 7). Taken from
// $PALVANE_BENCH_DATA when that folder holds it, else generated there (or in a temporary
// folder when the variable is unset). With PALVANE_BENCH_HISTORY set to N, the same
// players with N change history rows (players-<n>-history-<N>.kiv).
QString Database(int players);

// The larger number of players some benchmarks also run on, from PALVANE_BENCH_LARGE
// (bench/compare's scaling lines: 1,000,000); 0 when unset.
int LargePlayers();

// A private copy of Database(players) that a benchmark may change.
QString ScratchCopy(int players);

// CPU ticks (user and system) of this process (with its reaped children) and of every
// living process below it (the browser's helper processes), by process id, from /proc.
QHash<int, long long> ProcessTreeTicks();
// The CPU seconds the process tree spent since start: what each process living now spent
// since then (all of it for one started since). A process that ended in between counts
// nothing, so the figure never goes below zero.
double ProcessTreeCpuSecondsSince(const QHash<int, long long>& start);

} // namespace BenchSupport
