// The main window with a big log open: one QSO logged from the entry panel (checks, grid,
// file with fsync, view, multipliers, call index) and one keystroke in the call field.
#include "LogGenerator.h"

#include "contest/Multipliers.h"
#include "core/LogGrid.h"
#include "core/Ports.h"
#include "core/SharedState.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "shell/ui/MainWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

// The process's resident memory in MiB ("VmRSS" of /proc/self/status).
double residentMiB()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kib = 0;
            status >> kib;
            return static_cast<double>(kib) / 1024.0;
        }
    }
    return 0;
}

struct QuietDialog final : qeb::DialogPort {
    bool AskQuestion(const QString&, const QString&, bool, qeb::Colour) override { return true; }
    void showconfirm(const QString&, int, int, qeb::Colour) override {}
    QString answer() const override { return {}; }
};

struct NoDesktop final : qeb::Desktop {
    bool openUrl(const QString&) override { return false; }
    bool openFile(const QString&) override { return false; }
    bool openDirectory(const QString&) override { return false; }
    bool editFile(const QString&) override { return false; }
};

struct Station {
    QTemporaryDir dir{QDir::currentPath() + "/bench-XXXXXX"}; // a real disk for the fsync
    qeb::SharedState st;
    qeb::SystemClock clock;
    QuietDialog dialogs;
    qeb::NullTrace trace;
    NoDesktop desktop;
    std::unique_ptr<qeb::MainWindow> window;

    explicit Station(int qsos)
    {
        const QString home = dir.path() + "/";
        QDir().mkpath(home + "Logs");
        QFile ini(home + "zarozuzovo.ini");
        ini.open(QIODevice::WriteOnly);
        ini.write("[Operator]\r\nCallsign=G4XYZ\r\n");
        ini.close();
        QFile log(home + "Logs/big.adi");
        log.open(QIODevice::WriteOnly);
        log.write(qeb::bench::generateContestLog(qsos));
        log.close();
        window = std::make_unique<qeb::MainWindow>(
            qeb::MainWindow::Services{st, clock, dialogs, trace, desktop, nullptr, nullptr, nullptr, home, {}});
        window->chooseFile = [home](const qeb::MainWindow::FileRequest&) { return home + "Logs/big.adi"; };
        window->show();
        window->FormShow();
        window->Openalogbook1Click();
        st.contestMultiplier = 1;
        st.DupebyBand = true;
        QApplication::processEvents();
    }
    // How many distinct call prefixes the generated log holds (what the multiplier list counts).
    int prefixes()
    {
        QSet<QString> seen;
        for (int r = 1; r <= window->grid().qsoCount(); ++r)
            seen.insert(qeb::callPrefix(window->grid().cell(qeb::Colcall, r)));
        return static_cast<int>(seen.size());
    }
    QComboBox* combo(const char* name) const { return window->centralWidget()->findChild<QComboBox*>(name); }
};

void BM_LogOneQsoInTheWindow(benchmark::State& state)
{
    Station s(static_cast<int>(state.range(0)));
    const int prefixes = s.prefixes(); // of the generated log, before the QSOs logged here
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        s.combo("ComboBoxQSO")->setEditText(QStringLiteral("N%1ZZ").arg(n++));
        state.ResumeTiming();
        s.window->SBlogitClick();
        QApplication::processEvents(); // the view repaints
    }
    state.counters["qsos_after"] = s.window->grid().qsoCount();
    state.counters["prefixes"] = prefixes;
}
// Logging must cost the same whatever the size of the log.
BENCHMARK(BM_LogOneQsoInTheWindow)->Arg(1000)->Arg(20000)->Arg(100000)->Arg(500000)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_OpenLogInTheWindow(benchmark::State& state)
{
    Station s(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        s.window->Openalogbook1Click(); // the whole open: read, view, band table, call index
        QApplication::processEvents();
    }
    // The whole process with the log open: the figure for one size is the program's own when
    // that size runs alone (--benchmark_filter=Open/100000); after larger sizes it includes
    // what the allocator kept from them.
    state.counters["rss_MiB"] = residentMiB();
}
BENCHMARK(BM_OpenLogInTheWindow)->Arg(1000)->Arg(20000)->Arg(100000)->Arg(500000)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_KeystrokeInTheCallField(benchmark::State& state)
{
    Station s(static_cast<int>(state.range(0)));
    QLineEdit* edit = s.combo("ComboBoxQSO")->lineEdit();
    for (auto _ : state) {
        state.PauseTiming();
        edit->clear();
        QTest::keyClicks(edit, QStringLiteral("DL1A"));
        state.ResumeTiming();
        QTest::keyClick(edit, Qt::Key_B); // the search, the colours, the prior contacts
        QApplication::processEvents();
    }
}
BENCHMARK(BM_KeystrokeInTheCallField)->Arg(1000)->Arg(20000)->Arg(100000)->Arg(500000)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
