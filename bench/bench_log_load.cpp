// Loading a contest log into the in-memory log, as opening a log does.
#include "LogGenerator.h"

#include "core/Defaults.h"
#include "core/LogGrid.h"
#include "logbook/LogStore.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

long residentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kib = 0;
            status >> kib;
            return kib;
        }
    }
    return 0;
}

void BM_LoadLogIntoGrid(benchmark::State& state)
{
    const QByteArray log = qeb::bench::generateContestLog(static_cast<int>(state.range(0)));
    const long before = residentKiB();
    long grown = 0;
    for (auto _ : state) {
        qeb::LogGrid grid;
        QStringList modes = qeb::builtInModeSubmodePairs();
        const qeb::LogLoadResult result = qeb::loadLogBytes(log, grid, modes, true);
        if (result.loaded != state.range(0))
            state.SkipWithError("wrong QSO count");
        grown = std::max(grown, residentKiB() - before);
        benchmark::DoNotOptimize(grid.RowCount());
    }
    state.counters["grid_MiB"] = static_cast<double>(grown) / 1024.0;
    state.counters["file_MiB"] = static_cast<double>(log.size()) / (1024.0 * 1024.0);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadLogIntoGrid)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
