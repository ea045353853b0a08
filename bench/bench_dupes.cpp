// One keystroke's duplicate search on a big log: the decision alone, the search the main
// window runs (prior contacts, markers), and the first keystroke after a new QSO was logged.
#include "LogGenerator.h"

#include "contest/ContestTiming.h"
#include "contest/DupeCheck.h"
#include "core/Defaults.h"
#include "core/LogGrid.h"
#include "core/Ports.h"
#include "core/SharedState.h"
#include "logbook/LogStore.h"
#include "platform/Clock.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

// Answers no to every question and shows nothing, so no benchmark waits on a user.
struct QuietDialog final : qeb::DialogPort {
    bool AskQuestion(const QString&, const QString&, bool, qeb::Colour) override { return false; }
    void showconfirm(const QString&, int, int, qeb::Colour) override {}
    QString answer() const override { return {}; }
};

struct BigLog {
    qeb::LogGrid grid;
    // Calls sampled evenly from the log and reused round-robin as the typed text, so each search
    // is for a call the log holds.
    QStringList calls;

    explicit BigLog(int qsos)
    {
        QStringList modes = qeb::builtInModeSubmodePairs();
        qeb::loadLogBytes(qeb::bench::generateContestLog(qsos), grid, modes, true);
        // The step is a 97th of the log. For 100,000 QSOs it is 1030, giving rows 1, 1031, …
        // 99911, which is 98 calls. For 1000 QSOs it is 10, giving 100 calls.
        for (int r = 1; r <= grid.qsoCount(); r += grid.qsoCount() / 97)
            calls << grid.cell(qeb::Colcall, r);
    }
};

// One log of each size, made once per run.
BigLog& bigLog(int qsos = 100000)
{
    // Kept for the whole process and shared by every benchmark here. operator[] adds an empty
    // pointer the first time a size is asked for.
    static std::map<int, std::unique_ptr<BigLog>> logs;
    std::unique_ptr<BigLog>& log = logs[qsos];
    if (!log)
        log = std::make_unique<BigLog>(qsos);
    return *log;
}

void BM_DupeDecision(benchmark::State& state)
{
    BigLog& log = bigLog();
    qeb::CallIndex index(log.grid);
    // The first query builds the index, so the timed loop measures look-ups only.
    index.anyCallBeginsWith(QStringLiteral("X")); // built once, as after opening the log
    qeb::DupeRules rules;
    // A call counts as a dupe only on the same band and the same mode.
    rules.byBand = rules.byMode = true;
    qsizetype i = 0;
    for (auto _ : state) {
        const QString& call = log.calls[i++ % log.calls.size()];
        benchmark::DoNotOptimize(
            qeb::checkforduplicateQSO(index, log.grid, call, QStringLiteral("20"), QStringLiteral("CW"), rules, {}).duplicate);
    }
}
BENCHMARK(BM_DupeDecision)->Unit(benchmark::kMicrosecond);

// range(0): the QSOs in the log.
void BM_SearchlogKeystroke(benchmark::State& state)
{
    BigLog& log = bigLog(static_cast<int>(state.range(0)));
    qeb::SharedState st;
    st.DupebyBand = true;
    qeb::SystemClock clock;
    qeb::NullTrace trace;
    QuietDialog dialogs;
    qeb::ContestTiming timing(st, clock, trace, dialogs);
    qeb::LogGrid prior;
    qeb::DupeChecker checker(st, log.grid, prior, timing, clock, trace, dialogs);
    // A warm-up search keeps the checker's one-time setup out of the timed loop.
    checker.Searchlog(QStringLiteral("X"), QStringLiteral("20"), QStringLiteral("CW"));
    qsizetype i = 0;
    for (auto _ : state) {
        const QString& call = log.calls[i++ % log.calls.size()];
        benchmark::DoNotOptimize(checker.Searchlog(call, QStringLiteral("20"), QStringLiteral("CW")));
    }
}
// Sizes from 1000 to 500,000 show how the per-keystroke cost grows with the log.
BENCHMARK(BM_SearchlogKeystroke)->Arg(1000)->Arg(20000)->Arg(100000)->Arg(500000)->Unit(benchmark::kMicrosecond);

void BM_FirstKeystrokeAfterLogging(benchmark::State& state)
{
    BigLog& log = bigLog();
    qeb::CallIndex index(log.grid);
    index.anyCallBeginsWith(QStringLiteral("X"));
    qeb::DupeRules rules;
    rules.byBand = true;
    for (auto _ : state) {
        // Appending the row is untimed, so only the check is measured.
        state.PauseTiming();
        const int r = log.grid.RowCount() - 1; // a new QSO goes into the empty last row
        qeb::LogGrid::Row row;
        row[qeb::Colcall] = QStringLiteral("N0NEW");
        row[qeb::Colband] = QStringLiteral("20");
        log.grid.setRow(r, row);
        // Row r now holds the QSO and r+1 becomes the new empty last row, so each pass appends one
        // row further down.
        log.grid.setRowCount(r + 2);
        state.ResumeTiming();
        // The index was built before this row existed, so this times a check against a log that
        // changed after indexing.
        benchmark::DoNotOptimize(
            qeb::checkforduplicateQSO(index, log.grid, QStringLiteral("N0NEW"), QStringLiteral("20"), QStringLiteral("CW"), rules, {})
                .duplicate);
    }
}
// A fixed count bounds the growth: the shared 100,000-QSO log keeps these 2000 rows, and
// benchmarks run after this one see them.
BENCHMARK(BM_FirstKeystrokeAfterLogging)->Unit(benchmark::kMicrosecond)->Iterations(2000);

// The first keystroke after a log was opened reads every call once.
void BM_CallIndexBuild(benchmark::State& state)
{
    BigLog& log = bigLog();
    for (auto _ : state) {
        // A fresh index each pass, so the refresh reads every call again rather than reusing
        // earlier work.
        qeb::CallIndex index(log.grid);
        index.refresh();
        benchmark::DoNotOptimize(index.anyCallBeginsWith(QStringLiteral("X")));
    }
}
BENCHMARK(BM_CallIndexBuild)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
