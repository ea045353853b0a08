// The rig control client: what the program knows about its two radios, kept up to date by one
// worker thread per radio.
//
// Threading contract. RigClient lives in the user-interface thread and never waits on a radio.
// Each radio has a worker thread that owns its RigPort: it opens the port (again every few
// seconds while that fails, so a rig server that comes back is picked up), polls it every
// `rigPollMs`, and posts a reading to the user-interface thread only when something changed.
// Tuning a radio is queued to its worker. RigClient then raises the three events of a radio,
// in this order when several apply: RigTypeChangeEvent (its model name changed),
// StatusChangeEvent (online state or status text), ParamsChangeEvent (frequency, mode or
// online state).
//
// Connecting fails only when a radio cannot even be made (Hamlib does not know its model);
// the operator is told so and nothing runs. A radio that does not answer is simply offline
// until it does.
#pragma once

#include "core/SharedState.h"
#include "platform/RigPort.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <memory>

class QThread;

namespace qeb {

class DialogPort;
class TracePort;
class RigWorker;

// How long the worker waits before it tries to reach a radio again.
inline constexpr int kRigReconnectMs = 2000;

// The radio as the windows show it.
struct RadioData {
    QString rigType;
    QString statusText;
    bool online = false;
    qint64 frequencyHz = 0;
    QString frequencyText; // formatnumberstring
    QString mode;
    QString band;          // MISC_determineband of the frequency in MHz

    bool operator==(const RadioData&) const = default;
};

// The program's frequency text of a frequency in Hz: up to six digits as they are (Hz), more
// digits as MHz with six decimals ("7.025000", "14.025000", "1296.200000").
QString formatnumberstring(qint64 hz);

// Makes the port of radio `radio` (1 or 2); an empty pointer when no such rig can be made.
using RigPortFactory = std::function<std::unique_ptr<RigPort>(int radio, const SharedState::RigSettings&)>;

// The real ports: a Hamlib rig per radio, none when Hamlib does not know the model.
std::unique_ptr<RigPort> makeHamlibRigPort(int radio, const SharedState::RigSettings& settings);

class RigClient : public QObject {
    Q_OBJECT
public:
    explicit RigClient(SharedState& st, DialogPort& dialogs, TracePort& trace, RigPortFactory factory = {},
                       QObject* parent = nullptr);
    // Stops both workers. A worker stuck on a silent radio is left to finish on its own, so the
    // program's exit never waits on a radio for more than about a second.
    ~RigClient() override;

    // Starts both radios' workers. False, after telling the operator, when a radio cannot be
    // made; nothing runs then. While connected a second call does nothing and answers true.
    bool CreateRigControl();
    // Stops both workers; the radios go back to "not connected".
    void KillRigControl();
    bool connected() const { return connected_; }
    // Radio `n` (1 or 2; anything else reads as radio 1).
    const RadioData& radio(int n) const;

    // Tunes radio `radio` to `hz`: queued to its worker; ignored unless connected and that
    // radio is online.
    void SetRadio1frequency(int radio, qint64 hz);
    // Tunes the active radio (st.activeradio) to a frequency typed in MHz.
    void Setradiofreq(const QString& mhzText);

    // The command line of the rig server for radio `radio` ("Run rig control"): the program
    // st.URLOmniRig with -m, -r, -s, -T and -t from the radio's settings. Empty when the radio
    // needs no server (its model is not 2) or its address has no port.
    QString serverCommand(int radio) const;
    // Starts that server, detached from this program (its process id in `pid`). Empty on
    // success, else what went wrong, also when the radio needs no server.
    QString runServer(int radio, qint64* pid = nullptr) const;

    // How often a radio that cannot be reached is tried again (tests shorten it).
    void setReconnectDelayMs(int ms) { reconnectMs_ = ms; }

signals:
    void RigTypeChangeEvent(int rig);
    void StatusChangeEvent(int rig);
    void ParamsChangeEvent(int rig);

private:
    struct Worker {
        QThread* thread = nullptr;
        RigWorker* worker = nullptr;
    };

    void takeReading(int radio, const RigReading& reading);
    void stopWorkers();
    void resetRadios();

    SharedState& st_;
    DialogPort& dialogs_;
    TracePort& trace_;
    RigPortFactory factory_;
    std::array<RadioData, 2> radios_;
    std::array<Worker, 2> workers_;
    bool connected_ = false;
    int reconnectMs_ = kRigReconnectMs;
};

} // namespace qeb
