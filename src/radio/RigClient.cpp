/*
 * Keeps the program's view of its two radios and runs one RigWorker thread per radio.
 * CreateRigControl makes both ports through the factory before any thread starts. Each worker then
 * polls in its own thread and sends readings back by queued signal to takeReading, which updates
 * radios_ and raises the change events. Tuning goes the other way, as a queued call into the
 * worker. connected_ gates both directions, and stopWorkers clears it and cuts the worker signals
 * before asking the threads to end. A separate path builds the command line of a rig server for
 * radios of model 2, and starts it.
 */
#include "radio/RigClient.h"

#include "core/Ports.h"
#include "core/TimeTexts.h"
#include "platform/HamlibRigPort.h"
#include "radio/RigWorker.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <cmath>

namespace qeb {

namespace {

const QString kErrorCaption = QStringLiteral("QEB Contest error");
constexpr int kStopWaitMs = 1000; // the longest the program waits for its radio workers
// Used when an address gives no port, as in "localhost" or "[::1]".
constexpr int kDefaultServerPort = 4532;

// Maps a radio number to its array slot: 2 goes to slot 1, and every other value, including 0 or
// 3, goes to slot 0.
int index(int radio)
{
    return radio == 2 ? 1 : 0;
}

// The result of splitAddress; host and port are only meaningful when ok is true.
struct HostPort {
    QString host;
    int port = 0;
    bool ok = false;
};

// "host:port", "[v6 address]:port", "host" or ":port"; the host defaults to 127.0.0.1 and the
// port to the rig server's usual 4532.
HostPort splitAddress(const QString& address)
{
    HostPort hp;
    QString text = address.trimmed();
    QString portText;
    if (text.startsWith(QLatin1Char('['))) {
        const int close = text.indexOf(QLatin1Char(']'));
        // A bracket that is never closed is not an address: ok stays false.
        if (close < 0)
            return hp;
        hp.host = text.mid(1, close - 1);
        const QString rest = text.mid(close + 1);
        if (!rest.isEmpty()) {
            // Text after "]" must be ":port". Anything else, such as "[::1]x", is refused.
            if (!rest.startsWith(QLatin1Char(':')))
                return hp;
            portText = rest.mid(1);
        }
    } else {
        const int colon = text.lastIndexOf(QLatin1Char(':'));
        if (colon >= 0 && text.indexOf(QLatin1Char(':')) == colon) {
            hp.host = text.left(colon);
            portText = text.mid(colon + 1);
        } else {
            hp.host = text;
        }
    }
    if (hp.host.isEmpty())
        hp.host = QStringLiteral("127.0.0.1");
    hp.port = kDefaultServerPort;
    if (!portText.isEmpty()) {
        bool ok = false;
        hp.port = portText.toInt(&ok);
        // Ports that are not numbers or lie outside 1..65535 leave ok false. Example: "host:70000"
        // is refused.
        if (!ok || hp.port <= 0 || hp.port > 65535)
            return hp;
    }
    hp.ok = true;
    return hp;
}

// Quotes an argument for display only when needed, escaping inner quotes with a backslash. "my
// rig" becomes "\"my rig\"", and an empty argument becomes "\"\"" so it still shows as an
// argument.
QString quoted(const QString& argument)
{
    if (!argument.isEmpty() && !argument.contains(QLatin1Char(' ')) && !argument.contains(QLatin1Char('"')))
        return argument;
    QString a = argument;
    a.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + a + QLatin1Char('"');
}

struct ServerLaunch {
    QString program;
    QStringList arguments;
    // When error is set, program is left empty. Callers test program, not error.
    QString error; // why there is nothing to start
};

ServerLaunch serverLaunch(const SharedState& st, int radio)
{
    ServerLaunch launch;
    const SharedState::RigSettings& rig = st.rig[index(radio)];
    // Only model 2 talks to a separate rig server. Every other model is driven in-process by
    // Hamlib, so no command is built.
    if (rig.model != 2) {
        launch.error = QStringLiteral("Radio %1 is driven by Hamlib directly (model %2); it needs no rig control program")
                           .arg(radio)
                           .arg(rig.model);
        return launch;
    }
    const HostPort hp = splitAddress(rig.address);
    if (!hp.ok) {
        launch.error = QStringLiteral("The address of radio %1, \"%2\", is not host:port").arg(radio).arg(rig.address);
        return launch;
    }
    // An empty or blank URLOmniRig falls back to rigctld, found through PATH.
    launch.program = st.URLOmniRig.trimmed().isEmpty() ? QStringLiteral("rigctld") : st.URLOmniRig.trimmed();
    launch.arguments << QStringLiteral("-m") << QString::number(rig.serverModel);
    if (!rig.serverDevice.trimmed().isEmpty())
        launch.arguments << QStringLiteral("-r") << rig.serverDevice.trimmed();
    if (rig.serialSpeed > 0)
        launch.arguments << QStringLiteral("-s") << QString::number(rig.serialSpeed);
    launch.arguments << QStringLiteral("-T") << hp.host << QStringLiteral("-t") << QString::number(hp.port);
    return launch;
}

} // namespace

QString formatnumberstring(qint64 hz)
{
    // Example: 999999 stays "999999", 14025000 becomes "14" + "." + "025000". The remainder is
    // zero-padded to six digits so 7000500 reads "7.000500", not "7.500". Negative values take the
    // first branch.
    if (hz < 1000000)
        return QString::number(hz);
    return QString::number(hz / 1000000) + QLatin1Char('.') + QStringLiteral("%1").arg(hz % 1000000, 6, 10, QLatin1Char('0'));
}

std::unique_ptr<RigPort> makeHamlibRigPort(int, const SharedState::RigSettings& settings)
{
    // The radio number is not used. A model Hamlib has no name for yields an empty pointer, which
    // makes CreateRigControl fail.
    if (hamlibModelName(settings.model).isEmpty())
        return {};
    HamlibRigPort::Settings s;
    s.model = settings.model;
    s.address = settings.address.trimmed();
    s.serialSpeed = settings.serialSpeed;
    return std::make_unique<HamlibRigPort>(s);
}

RigClient::RigClient(SharedState& st, DialogPort& dialogs, TracePort& trace, RigPortFactory factory, QObject* parent)
    : QObject(parent), st_(st), dialogs_(dialogs), trace_(trace),
      factory_(factory ? std::move(factory) : RigPortFactory(&makeHamlibRigPort))
{
    // Both radios start with "Not connected" status, so the windows have something to show before
    // any connection.
    resetRadios();
}

RigClient::~RigClient()
{
    stopWorkers();
}

const RadioData& RigClient::radio(int n) const
{
    return radios_[index(n)];
}

void RigClient::resetRadios()
{
    for (RadioData& r : radios_) {
        r = RadioData();
        r.statusText = QStringLiteral("Not connected");
    }
}

bool RigClient::CreateRigControl()
{
    // A second call while running does not start a second pair of threads.
    if (connected_)
        return true;
    std::array<std::unique_ptr<RigPort>, 2> ports;
    for (int radio = 1; radio <= 2; ++radio) {
        // Both ports are made before any thread starts. If radio 2 fails, radio 1's port is
        // destroyed on return and nothing runs.
        ports[index(radio)] = factory_(radio, st_.rig[index(radio)]);
        if (!ports[index(radio)]) {
            trace_.showdebugline(QStringLiteral("Error"), QStringLiteral("Rig control: radio %1, Hamlib model %2 cannot be made")
                                                              .arg(radio)
                                                              .arg(st_.rig[index(radio)].model));
            dialogs_.AskQuestion(kErrorCaption, QStringLiteral("Rig control is not available, radio control inactive"), false,
                                 st_.clError);
            return false;
        }
    }

    resetRadios();
    for (RadioData& r : radios_)
        r.statusText = QStringLiteral("Connecting");
    // Polling faster than every 50 ms is not allowed. A setting of 0 or below also becomes 50.
    const int pollMs = std::max(50, st_.rigPollMs);
    for (int radio = 1; radio <= 2; ++radio) {
        Worker& w = workers_[index(radio)];
        w.thread = new QThread; // no parent: a thread that must be abandoned outlives this object
        w.thread->setObjectName(QStringLiteral("Radio %1").arg(radio));
        w.worker = new RigWorker(radio, std::move(ports[index(radio)]), pollMs, reconnectMs_);
        // The worker has no parent, so it can move to its thread. start, connected through
        // started, then runs in that thread.
        w.worker->moveToThread(w.thread);
        connect(w.thread, &QThread::started, w.worker, &RigWorker::start);
        // Both objects delete themselves once the thread's event loop ends. This is what frees a
        // thread that stopWorkers had to leave behind.
        connect(w.thread, &QThread::finished, w.worker, &QObject::deleteLater);
        connect(w.thread, &QThread::finished, w.thread, &QObject::deleteLater);
        // The worker lives in another thread, so the reading is queued to this object's thread and
        // handled there.
        connect(w.worker, &RigWorker::readingChanged, this, &RigClient::takeReading);
        connect(w.worker, &RigWorker::frequencyRefused, this, [this](int r, qint64 hz, const QString& error) {
            trace_.showdebugline(QStringLiteral("Error"),
                                 QStringLiteral("Radio %1 did not take %2 Hz: %3").arg(r).arg(hz).arg(error));
        });
        w.thread->start();
    }
    connected_ = true;
    trace_.showdebugline(QStringLiteral("Radio"), QStringLiteral("Rig control started"));
    // The windows take the radios' first state: both not online yet.
    for (int radio = 1; radio <= 2; ++radio)
        emit RigTypeChangeEvent(radio);
    for (int radio = 1; radio <= 2; ++radio)
        emit StatusChangeEvent(radio);
    for (int radio = 1; radio <= 2; ++radio)
        emit ParamsChangeEvent(radio);
    return true;
}

void RigClient::KillRigControl()
{
    if (!connected_)
        return;
    // stopWorkers clears connected_, so readings still queued are dropped before resetRadios puts
    // "Not connected" back.
    stopWorkers();
    resetRadios();
    trace_.showdebugline(QStringLiteral("Radio"), QStringLiteral("Rig control stopped"));
    for (int radio = 1; radio <= 2; ++radio) {
        emit RigTypeChangeEvent(radio);
        emit StatusChangeEvent(radio);
        emit ParamsChangeEvent(radio);
    }
}

void RigClient::stopWorkers()
{
    // Cleared first, so a takeReading already queued finds it false and changes nothing.
    connected_ = false;
    for (Worker& w : workers_) {
        if (!w.thread)
            continue;
        // Nothing a worker still says reaches this object any more.
        w.worker->disconnect(this);
        // requestInterruption makes the worker's stopping() checks true, so a poll in progress
        // publishes nothing more. quit ends the event loop once control returns to it.
        w.thread->requestInterruption();
        w.thread->quit();
    }
    // One deadline shared by both threads: all of the waiting together lasts at most about
    // kStopWaitMs, not that much per radio.
    const QDeadlineTimer deadline(kStopWaitMs);
    for (Worker& w : workers_) {
        if (!w.thread)
            continue;
        if (w.thread->wait(deadline)) {
            delete w.thread; // its worker was deleted as the thread finished
        } else {
            // Stuck in a call to a silent radio: the thread ends, and deletes its worker and
            // itself, once that call returns.
            trace_.showdebugline(QStringLiteral("Error"),
                                 QStringLiteral("Rig control: %1 did not stop in time").arg(w.thread->objectName()));
        }
        // Clears both pointers either way, so nothing here touches a thread that was left running.
        w = Worker();
    }
}

void RigClient::takeReading(int radio, const RigReading& reading)
{
    // Readings posted before a stop but handled after it are ignored.
    if (!connected_)
        return;
    RadioData& d = radios_[index(radio)];
    // A copy of the old state, so events fire only for fields that really changed.
    const RadioData before = d;
    d.rigType = reading.rigType;
    d.statusText = reading.statusText;
    d.online = reading.online;
    if (reading.online) {
        d.frequencyHz = reading.frequencyHz;
        d.frequencyText = formatnumberstring(reading.frequencyHz);
        d.mode = reading.mode;
        // Example: 7025000 Hz is passed as 7.025 MHz.
        d.band = MISC_determineband(static_cast<double>(reading.frequencyHz) / 1000000.0);
    } else {
        // An offline radio shows no frequency, mode or band. Going offline therefore also fires
        // ParamsChangeEvent.
        d.frequencyHz = 0;
        d.frequencyText.clear();
        d.mode.clear();
        d.band.clear();
    }
    if (d.rigType != before.rigType)
        emit RigTypeChangeEvent(radio);
    if (d.statusText != before.statusText || d.online != before.online)
        emit StatusChangeEvent(radio);
    if (d.online != before.online || d.frequencyHz != before.frequencyHz || d.mode != before.mode)
        emit ParamsChangeEvent(radio);
}

void RigClient::SetRadio1frequency(int radio, qint64 hz)
{
    // Numbers other than 1 and 2 are dropped without a trace line.
    if (radio != 1 && radio != 2)
        return;
    // The worker pointer is only used while connected, when both workers exist.
    if (!connected_ || !radios_[index(radio)].online || hz <= 0) {
        trace_.showdebugline(QStringLiteral("Radio"),
                             QStringLiteral("Radio %1 is not online: %2 Hz not set").arg(radio).arg(hz));
        return;
    }
    RigWorker* worker = workers_[index(radio)].worker;
    trace_.showdebugline(QStringLiteral("Radio"), QStringLiteral("Radio %1 to %2 Hz").arg(radio).arg(hz));
    // Queued with the worker as context, so setFrequency runs in the radio's thread and this
    // thread never waits on the radio.
    QMetaObject::invokeMethod(worker, [worker, hz] { worker->setFrequency(hz); }, Qt::QueuedConnection);
}

void RigClient::Setradiofreq(const QString& mhzText)
{
    const QString text = mhzText.trimmed();
    if (text.isEmpty()) {
        dialogs_.AskQuestion(kErrorCaption, QStringLiteral("No freqency"), false, st_.clError);
        return;
    }
    bool ok = false;
    // The C locale is tried first, so "14.025" works everywhere. The system locale is the
    // fallback, so "14,025" works where a comma is the decimal sign.
    double mhz = QLocale::c().toDouble(text, &ok);
    if (!ok)
        mhz = QLocale().toDouble(text, &ok);
    // Up to 300 GHz: anything above is a typing error, not a band.
    if (!ok || !std::isfinite(mhz) || mhz <= 0 || mhz > 300000.0) {
        const QString message = QStringLiteral("The frequency \"%1\" is not a number of MHz").arg(text);
        trace_.showdebugline(QStringLiteral("Error"), message);
        dialogs_.AskQuestion(kErrorCaption, message, false, st_.clError);
        return;
    }
    // Example: "14.025" gives 14025000 Hz after rounding. Any activeradio other than 2 tunes radio
    // 1.
    SetRadio1frequency(st_.activeradio == 2 ? 2 : 1, std::llround(mhz * 1000000.0));
}

QString RigClient::serverCommand(int radio) const
{
    const ServerLaunch launch = serverLaunch(st_, radio);
    // An empty string covers both "no server needed" and "bad address". runServer is the call that
    // gives the reason.
    if (launch.program.isEmpty())
        return {};
    QStringList parts{quoted(launch.program)};
    for (const QString& a : launch.arguments)
        parts << quoted(a);
    return parts.join(QLatin1Char(' '));
}

QString RigClient::runServer(int radio, qint64* pid) const
{
    const ServerLaunch launch = serverLaunch(st_, radio);
    if (launch.program.isEmpty())
        return launch.error;
    const QString failed = QStringLiteral("Rig control program %1 could not be started: %2");
    const bool hasPath = launch.program.contains(QLatin1Char('/'));
    // A program given with a slash must be an executable file at that path. A bare name is looked
    // up on PATH. Checking first gives a clear message instead of a failed start.
    if (hasPath ? !QFileInfo(launch.program).isExecutable() : QStandardPaths::findExecutable(launch.program).isEmpty())
        return failed.arg(launch.program, QStringLiteral("no such program"));
    QProcess process;
    process.setProgram(launch.program);
    process.setArguments(launch.arguments);
    // The server's output is thrown away; it is not read anywhere.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    qint64 started = 0;
    // Detached: the server keeps running after this QProcess object, and this program, are gone.
    if (!process.startDetached(&started))
        return failed.arg(launch.program, process.errorString());
    if (pid)
        *pid = started;
    trace_.showdebugline(QStringLiteral("Radio"), QStringLiteral("Started %1 (process %2)").arg(serverCommand(radio)).arg(started));
    return {};
}

} // namespace qeb
