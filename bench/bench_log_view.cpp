// Opening a contest log into the log view (grid, table model and a shown table, offscreen),
// sorting it by call, and logging one QSO with its flush to the disk.
#include "LogGenerator.h"

#include "core/AdifWriter.h"
#include "core/Defaults.h"
#include "core/LogGrid.h"
#include "core/SharedState.h"
#include "logbook/LogSort.h"
#include "logbook/LogStore.h"
#include "logbook/ui/LogTableModel.h"

#include <QApplication>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Each pass builds a new grid, model and shown view. The load runs with the model already
// attached, so the time includes the model and view reacting to the new rows.
void BM_OpenLogIntoView(benchmark::State& state)
{
    const QByteArray log = qeb::bench::generateContestLog(static_cast<int>(state.range(0)));
    qeb::SharedState st;
    for (auto _ : state) {
        qeb::LogGrid grid;
        qeb::LogTableModel model(grid, st);
        QTableView view;
        view.setModel(&model);
        // A fixed size keeps the same number of rows laid out and painted in each pass.
        view.resize(900, 500);
        view.show();
        QStringList modes = qeb::builtInModeSubmodePairs();
        const qeb::LogLoadResult result = qeb::loadLogBytes(log, grid, modes, true);
        view.scrollToBottom();
        QApplication::processEvents(); // lay out and paint the last page
        if (result.loaded != state.range(0))
            state.SkipWithError("wrong QSO count");
        benchmark::DoNotOptimize(model.rowCount());
    }
    // Items are QSOs, so the reported rate reads as QSOs per second.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OpenLogIntoView)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SortLogByCall(benchmark::State& state)
{
    const QByteArray log = qeb::bench::generateContestLog(static_cast<int>(state.range(0)));
    qeb::LogGrid grid;
    QStringList modes = qeb::builtInModeSubmodePairs();
    qeb::loadLogBytes(log, grid, modes, true);
    int column = qeb::Colcall;
    for (auto _ : state) {
        qeb::SortStringGrid(grid, column); // alternate, so that every pass really reorders
        // Switches between the call and time columns for the next pass.
        column = column == qeb::Colcall ? qeb::Coltime : qeb::Colcall;
    }
}
BENCHMARK(BM_SortLogByCall)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_AppendQsoWithFsync(benchmark::State& state)
{
    QTemporaryDir dir(QDir::currentPath() + "/bench-XXXXXX"); // a real disk, not /tmp's tmpfs
    const QString path = dir.path() + "/log.adi";
    QString error;
    // Creates the file with its header once. The timed loop only appends to it, so the file grows
    // by one record per iteration.
    qeb::createLogFile(path, QStringLiteral("2024/05/18"), &error);
    qeb::AdifRecord r;
    r.ADIFCallsign = "DL1ABC";
    r.ADIFDate = "20240518";
    r.ADIFTime = "1407";
    r.ADIFband = "20";
    r.ADIFMode = "CW";
    r.ADIFRx = r.ADIFTx = "599";
    // The line is built once outside the loop, so each iteration times only the append and its
    // flush.
    const QString line = qeb::Misc_CreateADIFline(r);
    for (auto _ : state) {
        if (!qeb::appendLineToLog(path, line, QStringLiteral("2024/05/18"), &error))
            state.SkipWithError(qPrintable(error));
    }
}
BENCHMARK(BM_AppendQsoWithFsync)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Must be set before QApplication is constructed, which is when Qt picks its platform; widgets
    // then need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication rather than QCoreApplication, because QTableView is a widget.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
