// One radio as the rig control client sees it: open it, ask what it is tuned to, tune it.
//
// Threading contract: every call may block for as long as the radio (or the rig server in
// front of it) takes to answer, so a RigPort is used from one worker thread only and never
// from the user-interface thread. Construction is cheap and blocks on nothing; the object may
// be made in one thread and then handed to the worker that uses it.
#pragma once

#include <QMetaType>
#include <QString>
#include <QtGlobal>

namespace qeb {

// What one poll of a radio found.
struct RigReading {
    bool online = false;   // the radio answered
    QString rigType;       // model name ("Dummy", "NET rigctl" ...), also while offline
    QString statusText;    // "Online", "Not responding", or why the radio cannot be reached
    qint64 frequencyHz = 0;
    QString mode;          // the program's mode name ("CW", "USB", "LSB", "DIG", "AM", "FM", "Unknown")

    bool operator==(const RigReading&) const = default;
};

class RigPort {
public:
    virtual ~RigPort() = default;
    // Opens the connection to the radio. False (with `error`) when it cannot be reached; a
    // later call tries again.
    virtual bool open(QString* error) = 0;
    // Drops the connection; harmless when not open.
    virtual void close() = 0;
    // Type, status text, frequency and mode. `online` is false when the radio does not answer,
    // and at once (with the type and the last error) when the port is not open.
    virtual RigReading read() = 0;
    // Tunes the radio (simplex, receive and transmit) to `hz`. False (with `error`) when the
    // radio refused or did not answer.
    virtual bool setFrequency(qint64 hz, QString* error) = 0;
};

} // namespace qeb

Q_DECLARE_METATYPE(qeb::RigReading)
