// Look-ups while typing a call: the check-partial and n+1 lists per keystroke against the
// package's MASTER.SCP and the calls of a 100,000-QSO log, the country of a call, and reading the
// call list and the country file.
#include "LogGenerator.h"

#include "core/Defaults.h"
#include "core/LogGrid.h"
#include "logbook/LogStore.h"
#include "lookup/CheckPartial.h"
#include "lookup/CtyDatabase.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>

#include <string>
#include <vector>

namespace {

const QString kScpPath = QStringLiteral("/usr/share/hamradio-files/MASTER.SCP");
const QString kCtyPath = QStringLiteral("/usr/share/hamradio-files/cty.dat");

struct Known {
    bool ok = false;
    qeb::LogGrid grid;
    qeb::ScpList scp;
    qeb::CheckPartial calls;
    QStringList keystrokes;   // every text from 2 characters on while typing sample calls
    QStringList twoCharacters; // the first of those for each call: the most matches
    QStringList sampleCalls;

    Known()
    {
        if (!QFileInfo(kScpPath).isFile())
            return;
        ok = scp.load(kScpPath);
        QStringList modes = qeb::builtInModeSubmodePairs();
        qeb::loadLogBytes(qeb::bench::generateContestLog(100000), grid, modes, true);
        calls.setScp(scp);
        calls.setLogCalls(grid);
        // Half of the calls typed are from the log, half from the call list.
        for (int i = 0; i < 100; ++i) {
            sampleCalls << grid.cell(qeb::Colcall, 1 + i * (grid.qsoCount() / 100));
            const std::string_view c = scp.call(i * (scp.count() / 100));
            sampleCalls << QString::fromLatin1(c.data(), static_cast<qsizetype>(c.size()));
        }
        for (const QString& c : sampleCalls) {
            for (qsizetype n = 2; n <= c.size(); ++n)
                keystrokes << c.left(n);
            twoCharacters << c.left(2);
        }
    }
};

Known& known()
{
    static Known k;
    return k;
}

void BM_CheckPartialKeystroke(benchmark::State& state)
{
    Known& k = known();
    if (!k.ok) {
        state.SkipWithError("no MASTER.SCP");
        return;
    }
    qsizetype i = 0;
    size_t found = 0;
    for (auto _ : state) {
        const QString& typed = k.keystrokes[i++ % k.keystrokes.size()];
        const auto partial = k.calls.partial(typed);
        const auto n1 = k.calls.nPlusOne(typed);
        found += partial.size() + n1.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["calls"] = k.calls.callCount();
    state.counters["logCalls"] = k.calls.logCallCount();
}
BENCHMARK(BM_CheckPartialKeystroke)->Unit(benchmark::kMicrosecond);

// The first keystroke the lists answer: two characters, the most matches to rank.
void BM_CheckPartialTwoCharacters(benchmark::State& state)
{
    Known& k = known();
    if (!k.ok) {
        state.SkipWithError("no MASTER.SCP");
        return;
    }
    qsizetype i = 0;
    for (auto _ : state) {
        const QString& typed = k.twoCharacters[i++ % k.twoCharacters.size()];
        benchmark::DoNotOptimize(k.calls.partial(typed).size() + k.calls.nPlusOne(typed).size());
    }
}
BENCHMARK(BM_CheckPartialTwoCharacters)->Unit(benchmark::kMicrosecond);

// For comparison: the plain way, every known call searched for the text, without ranking.
void BM_PlainScanKeystroke(benchmark::State& state)
{
    Known& k = known();
    if (!k.ok) {
        state.SkipWithError("no MASTER.SCP");
        return;
    }
    std::vector<std::string> all;
    for (int i = 0; i < k.scp.count(); ++i)
        all.emplace_back(k.scp.call(i));
    for (int r = 1; r <= k.grid.qsoCount(); ++r)
        all.push_back(k.grid.cell(qeb::Colcall, r).toStdString());
    qsizetype i = 0;
    for (auto _ : state) {
        const std::string typed = k.keystrokes[i++ % k.keystrokes.size()].toStdString();
        size_t hits = 0;
        for (const std::string& c : all)
            hits += c.find(typed) != std::string::npos;
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_PlainScanKeystroke)->Unit(benchmark::kMicrosecond);

void BM_AddLogCall(benchmark::State& state)
{
    Known& k = known();
    if (!k.ok) {
        state.SkipWithError("no MASTER.SCP");
        return;
    }
    static int n = 0; // new calls in every run (BM_SetLogCalls puts the log's back)
    for (auto _ : state)
        benchmark::DoNotOptimize(k.calls.addLogCall(QStringLiteral("ZZ%1ZZ").arg(n++)));
}
BENCHMARK(BM_AddLogCall)->Unit(benchmark::kMicrosecond);

// Opening a log: its 100,000 calls into the known calls.
void BM_SetLogCalls(benchmark::State& state)
{
    Known& k = known();
    if (!k.ok) {
        state.SkipWithError("no MASTER.SCP");
        return;
    }
    for (auto _ : state)
        k.calls.setLogCalls(k.grid);
}
BENCHMARK(BM_SetLogCalls)->Unit(benchmark::kMillisecond);

void BM_CountryOfACall(benchmark::State& state)
{
    Known& k = known();
    qeb::CtyDatabase cty;
    if (!k.ok || !cty.load(kCtyPath)) {
        state.SkipWithError("no MASTER.SCP or cty.dat");
        return;
    }
    QStringList calls = k.sampleCalls;
    for (const char* c : {"W1AW/4", "KH6/W1AW", "3D2AG/P", "W1AW/MM", "VP2E/W1AW", "RI1ANA", "DL/G4ABC/P"})
        calls << QString::fromLatin1(c);
    qsizetype i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(cty.lookup(calls[i++ % calls.size()]).cqZone);
}
BENCHMARK(BM_CountryOfACall)->Unit(benchmark::kMicrosecond);

void BM_LoadScp(benchmark::State& state)
{
    if (!QFileInfo(kScpPath).isFile()) {
        state.SkipWithError("no MASTER.SCP");
        return;
    }
    for (auto _ : state) {
        qeb::ScpList scp;
        scp.load(kScpPath);
        qeb::CheckPartial calls;
        calls.setScp(scp);
        benchmark::DoNotOptimize(calls.callCount());
    }
}
BENCHMARK(BM_LoadScp)->Unit(benchmark::kMillisecond);

void BM_LoadCty(benchmark::State& state)
{
    if (!QFileInfo(kCtyPath).isFile()) {
        state.SkipWithError("no cty.dat");
        return;
    }
    for (auto _ : state) {
        qeb::CtyDatabase cty;
        cty.load(kCtyPath);
        benchmark::DoNotOptimize(cty.entityCount());
    }
}
BENCHMARK(BM_LoadCty)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
