// The real radio: a Hamlib rig. Model 2 ("NET rigctl") talks to a rig server such as rigctld
// at "host:port"; any other model drives the radio itself on a device path.
//
// Short timeouts keep a silent radio from holding its worker for long: a server that accepts
// the connection and never answers costs about a second per attempt. Hamlib's own debug
// output is switched off.
//
// Hamlib's process-wide state is not safe for two threads at once, so the calls of all
// HamlibRigPorts take turns (one lock); model names are read once and then need no call.
#pragma once

#include "platform/RigPort.h"

#include <QString>
#include <QStringView>

struct s_rig;

namespace qeb {

// The program's mode name for a Hamlib mode text as rig_strrmode writes it: CW and CWR are
// "CW", USB "USB", LSB "LSB", PKTUSB and PKTLSB "DIG", AM "AM", FM "FM", anything else
// "Unknown".
QString modeNameFromHamlib(QStringView hamlibMode);

// The Hamlib library's version text ("Hamlib 4.5.4 ...").
QString hamlibVersion();

// The model name Hamlib knows for `model`, empty when Hamlib does not know the model.
QString hamlibModelName(int model);

class HamlibRigPort final : public RigPort {
public:
    struct Settings {
        int model = 2;
        QString address;      // "host:port" for model 2, a device path otherwise
        int serialSpeed = 0;  // 0: the model's default
        int timeoutMs = 500;  // how long one answer may take
    };

    explicit HamlibRigPort(Settings settings);
    ~HamlibRigPort() override;
    HamlibRigPort(const HamlibRigPort&) = delete;
    HamlibRigPort& operator=(const HamlibRigPort&) = delete;

    bool open(QString* error) override;
    void close() override;
    RigReading read() override;
    bool setFrequency(qint64 hz, QString* error) override;

private:
    void release();

    Settings settings_;
    QString modelName_;
    QString lastError_;
    s_rig* rig_ = nullptr;
    bool open_ = false;
};

} // namespace qeb
