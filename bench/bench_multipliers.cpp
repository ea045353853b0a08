// Rebuilding one band's multiplier list from a large contest log, as a band change or a newly
// logged QSO does.
#include "LogGenerator.h"

#include "contest/Multipliers.h"
#include "core/Defaults.h"
#include "core/LogGrid.h"
#include "core/Ports.h"
#include "core/SharedState.h"
#include "logbook/LogStore.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

// One log of each size, made once per run.
const qeb::LogGrid& bigLog(int qsos = 100000)
{
    static std::map<int, std::unique_ptr<qeb::LogGrid>> logs;
    std::unique_ptr<qeb::LogGrid>& grid = logs[qsos];
    if (!grid) {
        grid = std::make_unique<qeb::LogGrid>();
        QStringList modes = qeb::builtInModeSubmodePairs();
        qeb::loadLogBytes(qeb::bench::generateContestLog(qsos), *grid, modes, true);
    }
    return *grid;
}

// range(0): the multiplier scheme (1 prefix, 2 exchange, 4 countries).
void BM_DetermineMultipliersForBand(benchmark::State& state)
{
    const qeb::LogGrid& log = bigLog();
    if (log.qsoCount() != 100000)
        state.SkipWithError("log not loaded");
    qeb::SharedState st;
    st.contestMultiplier = static_cast<int>(state.range(0));
    qeb::NullTrace trace;
    qeb::Multipliers mults(st, trace);
    const QString band = QStringLiteral("20");
    for (auto _ : state) {
        mults.DetermineMultipliersForBand(log, band);
        benchmark::DoNotOptimize(mults.ListBoxmultipliers.count());
    }
    state.counters["multipliers"] = mults.ListBoxmultipliers.count();
    state.counters["qsos_scanned"] = log.qsoCount();
}
BENCHMARK(BM_DetermineMultipliersForBand)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

// One band's prefixes at each log size (range(0): the QSOs in the log).
void BM_RecountBandBySize(benchmark::State& state)
{
    const qeb::LogGrid& log = bigLog(static_cast<int>(state.range(0)));
    qeb::SharedState st;
    st.contestMultiplier = qeb::MultiplierPrefix;
    qeb::NullTrace trace;
    qeb::Multipliers mults(st, trace);
    for (auto _ : state) {
        mults.DetermineMultipliersForBand(log, QStringLiteral("20"));
        benchmark::DoNotOptimize(mults.ListBoxmultipliers.count());
    }
    state.counters["multipliers"] = mults.ListBoxmultipliers.count();
}
BENCHMARK(BM_RecountBandBySize)->Arg(1000)->Arg(20000)->Arg(100000)->Arg(500000)->Unit(benchmark::kMillisecond);

// A log load: every band's multipliers, then the QSO counts.
void BM_FillBandTable(benchmark::State& state)
{
    const qeb::LogGrid& log = bigLog();
    qeb::SharedState st;
    st.contestMultiplier = qeb::MultiplierPrefix;
    qeb::NullTrace trace;
    qeb::Multipliers mults(st, trace);
    const QStringList bands = {"70c", "2", "6", "10", "15", "20", "40", "80", "160"};
    for (auto _ : state) {
        mults.PutBandsinMultiplierMatrix(bands);
        mults.PutMultipliersinMultiplierMatrix(log, bands);
        mults.SetUpQSOcountforbandinSGmultipliers(log);
        benchmark::DoNotOptimize(mults.SGMultipliers.RowCount());
    }
}
BENCHMARK(BM_FillBandTable)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
