// Loading a contest log into the in-memory log, as opening a log does.
#include "LogGenerator.h"

#include "core/Defaults.h"
#include "core/LogGrid.h"
#include "logbook/LogStore.h"

#include <QFile>

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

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
BENCHMARK(BM_LoadLogIntoGrid)->Arg(1000)->Arg(20000)->Arg(100000)->Arg(500000)->Unit(benchmark::kMillisecond);

// Milliseconds a program takes to run over the file with its output thrown away.
double runMs(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    p.start(program, arguments);
    p.waitForFinished(-1);
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

// `qeb-logtool show` of a log to /dev/null, the whole load as a program, beside `cat` of the
// same file: the ratio says how far reading the log is from merely reading its bytes.
void BM_ShowLogAgainstCat(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.adi"));
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(qeb::bench::generateContestLog(static_cast<int>(state.range(0))));
    }
    double show = 0;
    double cat = 0;
    for (auto _ : state) {
        const double ms = runMs(QStringLiteral(QEB_LOGTOOL), {QStringLiteral("show"), path});
        state.SetIterationTime(ms / 1000.0);
        show += ms;
        cat += runMs(QStringLiteral("cat"), {path});
    }
    state.counters["cat_ms"] = cat / static_cast<double>(state.iterations());
    state.counters["ratio_to_cat"] = cat > 0 ? show / cat : 0;
}
BENCHMARK(BM_ShowLogAgainstCat)->Arg(1000)->Arg(20000)->Arg(100000)->Arg(500000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
