// The two output lines of a serial port, RTS and DTR, as the CW keyer uses them: a transmitter's
// key is wired to one of them through a transistor or an opto-coupler. No data is ever written
// to or read from the port; only the modem-control lines are switched.
//
// Opening checks up front that the device really has modem-control lines, so a wrong choice
// (a pseudo-terminal, a console) is reported to the operator when the port is chosen, not found
// out in the middle of a contest when the key never closes. A device another program holds
// (an exclusive lock) is an error too: two programs keying one transmitter would garble both.
#pragma once

#include <QString>
#include <QStringList>

namespace qeb {

class ModemLines {
public:
    enum class Line { Rts, Dtr };

    virtual ~ModemLines() = default;

    // Opens `device` (a path such as /dev/ttyUSB0), closing an earlier one first. False, with a
    // text for the operator in `error`, when the device is missing, busy, not accessible or has
    // no modem-control lines; the lines are then closed.
    virtual bool open(const QString& device, QString* error) = 0;
    // Releases the device. Harmless when nothing is open.
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // The device opened last, empty while closed.
    virtual QString device() const = 0;
    // Switches one line on (asserted) or off. False, with the reason in `error`, when nothing is
    // open or the device refused (unplugged, say); the device stays open until close().
    virtual bool setLine(Line line, bool on, QString* error) = 0;
};

// The real lines: POSIX open() of the device and the TIOCMBIS/TIOCMBIC requests.
class SerialModemLines final : public ModemLines {
public:
    SerialModemLines() = default;
    ~SerialModemLines() override;
    SerialModemLines(const SerialModemLines&) = delete;
    SerialModemLines& operator=(const SerialModemLines&) = delete;

    bool open(const QString& device, QString* error) override;
    void close() override;
    bool isOpen() const override { return fd_ >= 0; }
    QString device() const override { return device_; }
    bool setLine(Line line, bool on, QString* error) override;

private:
    int fd_ = -1;
    QString device_;
};

// The serial devices present under `devDirectory`: ttyUSB*, ttyACM* and ttyS*, as full paths,
// sorted by kind (USB adapters first, as a keying interface usually is one) and then by number.
QStringList serialDevicesPresent(const QString& devDirectory = QStringLiteral("/dev"));

} // namespace qeb
