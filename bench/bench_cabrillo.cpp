// The Cabrillo entry of a large log: its bytes, the file written to the disk and, for the
// ratio, the same log written back as ADIF the way "Save changes" does. Also the
// pre-submission check over the same log.
#include "LogGenerator.h"

#include "cabrillo/CabrilloCheck.h"
#include "cabrillo/CabrilloWriter.h"
#include "core/Defaults.h"
#include "core/LogGrid.h"
#include "core/Ports.h"
#include "core/SharedState.h"
#include "logbook/LogStore.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

struct Entry {
    qeb::SharedState st;
    qeb::CabrilloHeader header;
    qeb::LogGrid grid;
    QStringList modes = qeb::builtInModeSubmodePairs();

    explicit Entry(int qsos)
    {
        qeb::MISC_SetCabrilloDefaults(st); // every column written
        st.Mycall = QStringLiteral("VK2ABC");
        st.Mygrid = QStringLiteral("QF56");
        st.ContestName = QStringLiteral("SPRINT");
        st.DupebyBand = true;
        header.soapbox = QStringList{QStringLiteral("Good conditions")};
        qeb::loadLogBytes(qeb::bench::generateContestLog(qsos), grid, modes, true);
    }
};

void BM_CabrilloBytes(benchmark::State& state)
{
    const Entry e(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const QByteArray bytes = qeb::cabrilloFileBytes(e.st, e.header, e.grid);
        benchmark::DoNotOptimize(bytes.data());
        state.counters["file_MiB"] = static_cast<double>(bytes.size()) / (1024.0 * 1024.0);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CabrilloBytes)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_CabrilloFileToDisk(benchmark::State& state)
{
    const Entry e(static_cast<int>(state.range(0)));
    QTemporaryDir dir(QDir::currentPath() + "/bench-XXXXXX"); // a real disk, not /tmp's tmpfs
    const QString path = dir.path() + "/VK2ABC.log";
    QString error;
    for (auto _ : state)
        if (!qeb::writeCabrilloFile(path, e.st, e.header, e.grid, nullptr, &error))
            state.SkipWithError(qPrintable(error));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CabrilloFileToDisk)->Arg(100000)->Unit(benchmark::kMillisecond);

// The ratio's other side: the whole log rewritten as ADIF, atomically, as "Save changes" does.
void BM_AdifRewriteToDisk(benchmark::State& state)
{
    const Entry e(static_cast<int>(state.range(0)));
    QTemporaryDir dir(QDir::currentPath() + "/bench-XXXXXX");
    const QString path = dir.path() + "/log.adi";
    qeb::NullTrace trace;
    QString error;
    for (auto _ : state)
        if (!qeb::writeGridToLog(path, e.grid, e.modes, false, QStringLiteral("2024/05/18"), trace, &error))
            state.SkipWithError(qPrintable(error));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AdifRewriteToDisk)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_CabrilloCheck(benchmark::State& state)
{
    const Entry e(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const QStringList findings = qeb::checkCabrilloEntry(e.st, e.header, e.grid);
        benchmark::DoNotOptimize(findings.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CabrilloCheck)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
