// The rig control client on the user-interface thread's side: how soon a radio's new frequency
// shows, and that a radio nobody answers for never holds up the event loop.
//
// Needs Hamlib's rigctld (package libhamlib-utils); everything runs on 127.0.0.1.
#include "core/Ports.h"
#include "platform/HamlibRigPort.h"
#include "radio/RigClient.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>

using namespace qeb;

namespace {

class SilentDialogs final : public DialogPort {
public:
    bool AskQuestion(const QString&, const QString&, bool, Colour) override { return true; }
    void showconfirm(const QString&, int, int, Colour) override {}
    QString answer() const override { return {}; }
};

quint16 freeTcpPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

bool runUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    return done();
}

SharedState radiosAt(const QString& address1, const QString& address2, int pollMs)
{
    SharedState st;
    st.rig[0] = {2, address1, 0, 1, QString()};
    st.rig[1] = {2, address2, 0, 1, QString()};
    st.rigPollMs = pollMs;
    st.activeradio = 1;
    return st;
}

// From another program retuning the dummy radio behind rigctld to the client's
// ParamsChangeEvent with the new frequency, at the poll period given (on average half a period
// plus the round trip).
void BM_FrequencyChangeToParamsChangeEvent(benchmark::State& state)
{
    const quint16 port = freeTcpPort();
    QProcess server;
    server.setStandardOutputFile(QProcess::nullDevice());
    server.setStandardErrorFile(QProcess::nullDevice());
    server.start(QStringLiteral("rigctld"), {QStringLiteral("-m"), QStringLiteral("1"), QStringLiteral("-T"), QStringLiteral("127.0.0.1"),
                                             QStringLiteral("-t"), QString::number(port)});
    const QString address = QStringLiteral("127.0.0.1:%1").arg(port);
    HamlibRigPort other({2, address, 0, 500});
    if (!server.waitForStarted(5000) || !runUntil([&] { return other.open(nullptr); }, 5000)) {
        state.SkipWithError("rigctld did not start");
        return;
    }
    SharedState st = radiosAt(address, address, static_cast<int>(state.range(0)));
    SilentDialogs dialogs;
    NullTrace trace;
    RigClient client(st, dialogs, trace);
    client.CreateRigControl();
    if (!runUntil([&] { return client.radio(1).online; }, 5000)) {
        state.SkipWithError("radio 1 did not come online");
        return;
    }
    qint64 hz = 7000000;
    QRandomGenerator phase(1);
    for (auto _ : state) {
        hz += 100;
        // Somewhere within the poll period, as another program's change would come.
        runUntil([] { return false; }, phase.bounded(static_cast<int>(state.range(0))));
        QElapsedTimer t;
        t.start();
        other.setFrequency(hz, nullptr);
        const bool seen = runUntil([&] { return client.radio(1).frequencyHz == hz; }, 5000);
        state.SetIterationTime(static_cast<double>(t.nsecsElapsed()) / 1e9);
        if (!seen) {
            state.SkipWithError("the new frequency did not arrive");
            break;
        }
    }
    other.close();
    server.kill();
    server.waitForFinished(3000);
}
BENCHMARK(BM_FrequencyChangeToParamsChangeEvent)->Arg(50)->Arg(300)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// Both radios behind a server that accepts and never answers: the longest the event loop goes
// without running a 1 ms timer over three seconds, connecting included.
void BM_LongestEventLoopGapWhileRadiosAreSilent(benchmark::State& state)
{
    QTcpServer silent;
    silent.listen(QHostAddress::LocalHost, 0);
    const QString address = QStringLiteral("127.0.0.1:%1").arg(silent.serverPort());
    double longestMs = 0;
    double stopMs = 0;
    for (auto _ : state) {
        SharedState st = radiosAt(address, address, 300);
        SilentDialogs dialogs;
        NullTrace trace;
        auto client = std::make_unique<RigClient>(st, dialogs, trace);
        QElapsedTimer clock;
        qint64 last = 0;
        qint64 longestNs = 0;
        QTimer ticker;
        ticker.setInterval(1);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            longestNs = std::max(longestNs, now - last);
            last = now;
        });
        clock.start();
        ticker.start();
        client->CreateRigControl();
        runUntil([] { return false; }, 3000);
        longestMs = std::max(longestMs, static_cast<double>(longestNs) / 1e6);
        QElapsedTimer stop;
        stop.start();
        client.reset();
        stopMs = std::max(stopMs, static_cast<double>(stop.nsecsElapsed()) / 1e6);
    }
    state.counters["longest_gap_ms"] = longestMs;
    state.counters["client_stop_ms"] = stopMs;
}
BENCHMARK(BM_LongestEventLoopGapWhileRadiosAreSilent)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
