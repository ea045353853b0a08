// The worker of one radio: lives in that radio's thread and is the only user of its RigPort.
// See RigClient.h for the threading contract.
#pragma once

#include "platform/RigPort.h"

#include <QObject>

#include <memory>

class QTimer;

namespace qeb {

class RigWorker : public QObject {
    Q_OBJECT
public:
    RigWorker(int radio, std::unique_ptr<RigPort> port, int pollMs, int reconnectMs);
    ~RigWorker() override; // closes the port, in the worker's thread

    // First connection attempt; from then on the worker keeps itself going.
    void start();
    // Tunes the radio, then reads it back at once so the change shows without a poll's delay.
    void setFrequency(qint64 hz);

signals:
    // A reading that differs from the one posted before (the first one always).
    void readingChanged(int radio, const qeb::RigReading& reading);
    // The radio refused a new frequency or did not answer.
    void frequencyRefused(int radio, qint64 hz, const QString& error);

private:
    void poll();
    void publish(const RigReading& reading);
    bool stopping() const;

    int radio_;
    std::unique_ptr<RigPort> port_;
    int pollMs_;
    int reconnectMs_;
    QTimer* timer_ = nullptr;
    bool open_ = false;
    bool published_ = false;
    RigReading last_;
};

} // namespace qeb
