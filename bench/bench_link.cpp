// The station link's receive path: one datagram parsed and dispatched, and a burst of 10,000
// spot datagrams through real sockets on 127.0.0.1, reporting the longest time one pass of the
// event loop stayed busy with them and how many spots were handled.
#include "core/Ports.h"
#include "core/SharedState.h"
#include "link/LinkController.h"
#include "platform/DatagramSocket.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

struct QuietDialog final : qeb::DialogPort {
    bool AskQuestion(const QString&, const QString&, bool, qeb::Colour) override { return false; }
    void showconfirm(const QString&, int, int, qeb::Colour) override {}
    QString answer() const override { return {}; }
};

const QByteArray kSpot = "QEBCluster,ZAROzuzovo,1,C,DL1ABC,xx14025.5,CQ TEST\r\n";

void BM_ParseAndDispatchOneDatagram(benchmark::State& state)
{
    qeb::SharedState st;
    qeb::NullTrace trace;
    QuietDialog dialogs;
    qeb::UdpDatagramSocket receiver, sender;
    qeb::LinkController link(st, receiver, sender, trace, dialogs);
    int spots = 0;
    QObject::connect(&link, &qeb::LinkController::clusterSpotReceived, [&](const QString&, double) { ++spots; });
    for (auto _ : state)
        link.WSocket1DataAvailable(kSpot);
    benchmark::DoNotOptimize(spots);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ParseAndDispatchOneDatagram)->Unit(benchmark::kMicrosecond);

void BM_SpotBurstThroughSockets(benchmark::State& state)
{
    qeb::SharedState st;
    qeb::NullTrace trace;
    QuietDialog dialogs;
    qeb::UdpDatagramSocket probe, receiver, sender, peer;
    probe.bind(0);
    st.PortContest = QString::number(probe.boundPort());
    probe.unbind();
    qeb::LinkController link(st, receiver, sender, trace, dialogs);
    if (!link.UDPSocket1startListening()) {
        state.SkipWithError("no free port");
        return;
    }
    int spots = 0;
    QObject::connect(&link, &qeb::LinkController::clusterSpotReceived, [&](const QString&, double) { ++spots; });
    double longestMs = 0;
    double processed = 0;
    for (auto _ : state) {
        spots = 0;
        for (int i = 0; i < 10000; ++i)
            peer.sendTo(kSpot, receiver.boundPort());
        // Each pass of the event loop handles what is pending; the longest pass is the longest
        // time the user-interface thread is kept from anything else.
        QElapsedTimer idle;
        idle.start();
        while (spots < 10000 && idle.elapsed() < 200) {
            QElapsedTimer pass;
            pass.start();
            const int before = spots;
            QCoreApplication::processEvents();
            longestMs = std::max(longestMs, pass.nsecsElapsed() / 1e6);
            if (spots != before)
                idle.restart();
        }
        processed = spots;
    }
    state.counters["longest_event_ms"] = longestMs;
    state.counters["spots_handled"] = processed;
}
BENCHMARK(BM_SpotBurstThroughSockets)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
