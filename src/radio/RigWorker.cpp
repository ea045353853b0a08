#include "radio/RigWorker.h"

#include <QThread>
#include <QTimer>

namespace qeb {

RigWorker::RigWorker(int radio, std::unique_ptr<RigPort> port, int pollMs, int reconnectMs)
    : radio_(radio), port_(std::move(port)), pollMs_(pollMs), reconnectMs_(reconnectMs)
{
}

RigWorker::~RigWorker()
{
    if (port_ && open_)
        port_->close();
}

bool RigWorker::stopping() const
{
    return QThread::currentThread()->isInterruptionRequested();
}

void RigWorker::start()
{
    if (!timer_) {
        // Single shot, restarted after each poll: a slow radio never piles up polls.
        timer_ = new QTimer(this);
        timer_->setSingleShot(true);
        connect(timer_, &QTimer::timeout, this, &RigWorker::poll);
    }
    poll();
}

void RigWorker::poll()
{
    if (stopping())
        return;
    if (!open_) {
        QString error;
        open_ = port_->open(&error);
        if (stopping())
            return;
        if (!open_) {
            publish(port_->read()); // offline, with the reason
            timer_->start(reconnectMs_);
            return;
        }
    }
    const RigReading reading = port_->read();
    if (stopping())
        return;
    publish(reading);
    if (!reading.online) {
        // The connection is of no use any more (a rig server that went away keeps a dead
        // socket); the next attempt starts afresh.
        port_->close();
        open_ = false;
        timer_->start(reconnectMs_);
        return;
    }
    timer_->start(pollMs_);
}

void RigWorker::setFrequency(qint64 hz)
{
    if (stopping() || !timer_)
        return;
    if (!open_) {
        emit frequencyRefused(radio_, hz, QStringLiteral("The radio is not connected"));
        return;
    }
    QString error;
    if (!port_->setFrequency(hz, &error))
        emit frequencyRefused(radio_, hz, error);
    if (stopping())
        return;
    // Read back now and poll on from here.
    timer_->stop();
    poll();
}

void RigWorker::publish(const RigReading& reading)
{
    if (published_ && reading == last_)
        return;
    published_ = true;
    last_ = reading;
    emit readingChanged(radio_, reading);
}

} // namespace qeb
