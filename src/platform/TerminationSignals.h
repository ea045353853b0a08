// Turns SIGTERM, SIGINT and SIGHUP into a Qt signal on the event loop, so that the program
// can shut down in order (configuration written, log saved) when the system or the desktop
// ends it. A signal handler may do almost nothing; it writes one byte to a socket pair whose
// other end the event loop watches.
#pragma once

#include <QObject>

class QSocketNotifier;

namespace qeb {

class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    bool isActive() const { return notifier_ != nullptr; }

signals:
    void terminationRequested(int signalNumber);

private:
    void readSignal();
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace qeb
