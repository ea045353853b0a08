/*
 * Switches RTS and DTR through a POSIX file descriptor. open runs three checks in turn (open, an
 * exclusive flock, a TIOCMGET probe) and keeps the descriptor only when all of them pass. setLine
 * sets or clears one line bit with an ioctl, and close releases the descriptor and its lock
 * together. serialDevicesPresent separately lists candidate device files. Every failure becomes
 * operator text through an optional error pointer.
 */
#include "platform/ModemLines.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <vector>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace qeb {

namespace {

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// The error pointer may be null when the caller does not want the text.
void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

} // namespace

SerialModemLines::~SerialModemLines()
{
    close();
}

bool SerialModemLines::open(const QString& device, QString* error)
{
    close();
    if (device.trimmed().isEmpty()) {
        setError(error, QStringLiteral("No serial device chosen"));
        return false;
    }
    const QByteArray path = QFile::encodeName(device);
    // O_NOCTTY: a serial port must never become this program's controlling terminal.
    // O_NONBLOCK: without it the open waits for a carrier the keying interface never raises.
    const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // errno is saved at once because building the message may change it.
        const int code = errno;
        if (code == ENOENT || code == ENODEV || code == ENXIO)
            setError(error, device + QStringLiteral(" not found"));
        else if (code == EACCES || code == EPERM)
            setError(error, device + QStringLiteral(": no permission to open it (") + systemError(code)
                                + QStringLiteral("); the user may need to be in the group that owns it"));
        else if (code == EBUSY)
            setError(error, device + QStringLiteral(" is in use by another program"));
        else
            setError(error, device + QStringLiteral(" cannot be opened: ") + systemError(code));
        return false;
    }
    // LOCK_NB makes a device that another program has locked fail at once with EWOULDBLOCK instead
    // of waiting.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int code = errno;
        ::close(fd);
        if (code == EWOULDBLOCK)
            setError(error, device + QStringLiteral(" is in use by another program"));
        else
            setError(error, device + QStringLiteral(" cannot be locked: ") + systemError(code));
        return false;
    }
    int status = 0;
    // Reading the modem status is only a probe: a device without modem-control lines refuses it,
    // and the status value is never used.
    if (::ioctl(fd, TIOCMGET, &status) != 0) {
        const int code = errno;
        ::close(fd);
        setError(error, device + QStringLiteral(" has no RTS/DTR lines to key with (") + systemError(code)
                            + QStringLiteral(")"));
        return false;
    }
    // fd_ and device_ are set only after every check has passed, so isOpen never reports a
    // half-opened device.
    fd_ = fd;
    device_ = device;
    return true;
}

void SerialModemLines::close()
{
    if (fd_ >= 0) {
        ::close(fd_); // also drops the lock
        fd_ = -1;
    }
    device_.clear();
}

bool SerialModemLines::setLine(Line line, bool on, QString* error)
{
    if (fd_ < 0) {
        setError(error, QStringLiteral("No serial device is open"));
        return false;
    }
    // TIOCMBIS sets and TIOCMBIC clears only the bits given, so the other line keeps its state.
    int bits = line == Line::Rts ? TIOCM_RTS : TIOCM_DTR;
    if (::ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &bits) != 0) {
        const int code = errno;
        setError(error, device_ + QStringLiteral(": the ") + (line == Line::Rts ? QStringLiteral("RTS") : QStringLiteral("DTR"))
                            + QStringLiteral(" line cannot be set (") + systemError(code) + QStringLiteral(")"));
        return false;
    }
    return true;
}

QStringList serialDevicesPresent(const QString& devDirectory)
{
    // The position in this list is the sort key: ttyUSB is 0, ttyACM 1, ttyS 2.
    static const QStringList kinds = {QStringLiteral("ttyUSB"), QStringLiteral("ttyACM"), QStringLiteral("ttyS")};
    static const QRegularExpression pattern(QStringLiteral("^(ttyUSB|ttyACM|ttyS)([0-9]+)$"));
    const QDir dir(devDirectory);
    struct Found {
        int kind;
        int number;
        QString path;
    };
    std::vector<Found> found;
    // The name filters are a coarse cut; the pattern drops names without a plain trailing number,
    // such as ttyS0a. QDir::System lets device nodes be listed.
    const QStringList names =
        dir.entryList({QStringLiteral("ttyUSB*"), QStringLiteral("ttyACM*"), QStringLiteral("ttyS*")},
                      QDir::System | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const QRegularExpressionMatch m = pattern.match(name);
        if (!m.hasMatch())
            continue;
        found.push_back({static_cast<int>(kinds.indexOf(m.captured(1))), m.captured(2).toInt(), dir.filePath(name)});
    }
    // Numbers compare as integers, so ttyS10, ttyUSB1 and ttyS2 sort to ttyUSB1, ttyS2, ttyS10.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return a.kind != b.kind ? a.kind < b.kind : a.number < b.number;
    });
    QStringList paths;
    for (const Found& f : found)
        paths << f.path;
    return paths;
}

} // namespace qeb
