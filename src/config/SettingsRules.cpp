/*
 * Checks and converts the values edited in the settings, and maps each UDP port field to its
 * SharedState member. Most checks report in one of two ways: a std::optional with the refusal text
 * in an out-parameter, or a QString that is empty on acceptance and otherwise holds a message
 * starting with the field label. checkPort builds on portNumber, portFieldValue and udpPortFree.
 * readCwPort only parses, and applyCwPort stores the result. Apart from setPortFieldValue and
 * applyCwPort, nothing here changes the state.
 */
#include "config/SettingsRules.h"

#include "platform/HamlibRigPort.h"

#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QUdpSocket>

#include <algorithm>

namespace qeb {

// Plain concatenation: Mycall "AB1C" gives "AB1C's " followed by kVersionTitle; an empty Mycall
// gives a caption that starts with "'s ".
QString mainWindowCaption(const SharedState& st)
{
    return st.Mycall + QStringLiteral("'s ") + kVersionTitle;
}

// ---------------------------------------------------------------------------------------------
// UDP ports

QString portFieldLabel(PortField field)
{
    // Every enumerator returns inside the switch; the empty string after it covers a value outside
    // the enumeration.
    switch (field) {
    case PortField::Link: return QStringLiteral("QEB Link");
    case PortField::Cluster: return QStringLiteral("QEB Cluster");
    case PortField::Log: return QStringLiteral("QEB Log");
    case PortField::Editor: return QStringLiteral("QEB Edit");
    case PortField::Contest: return QStringLiteral("QEB Contest");
    case PortField::RemoteLog: return QStringLiteral("Remote Log");
    case PortField::CwDaemon: return QStringLiteral("cwdaemon");
    }
    return {};
}

namespace {

// Returns the text member that holds each port. cwdaemon's port is an int, so its entry has none;
// both callers handle CwDaemon before calling this.
QString* portText(SharedState& st, PortField field)
{
    switch (field) {
    case PortField::Link: return &st.portLink;
    case PortField::Cluster: return &st.PortCluster;
    case PortField::Log: return &st.portLog;
    case PortField::Editor: return &st.PortEditor;
    case PortField::Contest: return &st.PortContest;
    case PortField::RemoteLog: return &st.PortLog1;
    case PortField::CwDaemon: return nullptr;
    }
    return nullptr;
}

} // namespace

QString portFieldValue(const SharedState& st, PortField field)
{
    if (field == PortField::CwDaemon)
        return QString::number(st.cwdaemonport);
    // The cast only lets portText be shared; the member is only read here.
    return *portText(const_cast<SharedState&>(st), field);
}

void setPortFieldValue(SharedState& st, PortField field, int port)
{
    // cwdaemon's port is kept as a number, while the other ports are stored as decimal text.
    if (field == PortField::CwDaemon)
        st.cwdaemonport = port;
    else
        *portText(st, field) = QString::number(port);
}

// Only these two fields get the local availability probe in checkPort.
bool isListeningPort(PortField field)
{
    return field == PortField::Contest || field == PortField::RemoteLog;
}

// The pattern caps the length at five digits, so toInt cannot overflow. " 4532 " gives 4532; "0"
// and "70000" pass the pattern but fail the range check; "+80" and "80a" fail the pattern.
std::optional<int> portNumber(const QString& text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
    const QString t = text.trimmed();
    if (!digits.match(t).hasMatch())
        return std::nullopt;
    const int port = t.toInt();
    if (port < 1 || port > 65535)
        return std::nullopt;
    return port;
}

// Binds a UDP socket on the loopback address; the socket closes when probe goes out of scope, so
// the answer holds only for that moment.
bool udpPortFree(int port)
{
    if (port < 1 || port > 65535)
        return false;
    QUdpSocket probe;
    return probe.bind(QHostAddress::LocalHost, static_cast<quint16>(port));
}

// The checks run in this order: syntax, then a clash with any other field, then, for listening
// fields only, a bind probe. Stored values that do not parse never count as a clash.
std::optional<int> checkPort(const SharedState& st, PortField field, const QString& text, QString* refusal)
{
    const QString label = portFieldLabel(field);
    const auto refuse = [&](const QString& message) -> std::optional<int> {
        if (refusal)
            *refusal = message;
        return std::nullopt;
    };
    const std::optional<int> port = portNumber(text);
    if (!port)
        return refuse(QStringLiteral("%1 port: \"%2\" is not a port number (1 to 65535)").arg(label, text.trimmed()));
    for (PortField other : kPortFields) {
        if (other == field)
            continue;
        // portNumber of an unparsable stored value is nullopt, which never equals the engaged
        // port.
        if (portNumber(portFieldValue(st, other)) == port)
            return refuse(QStringLiteral("%1 port: %2 is already the port of %3").arg(label).arg(*port).arg(portFieldLabel(other)));
    }
    // The probe is skipped when the port equals the field's current value, so re-entering it is
    // accepted even while it is bound.
    if (isListeningPort(field) && portNumber(portFieldValue(st, field)) != port && !udpPortFree(*port))
        return refuse(QStringLiteral("%1 port: %2 is already in use on this computer").arg(label).arg(*port));
    return port;
}

// ---------------------------------------------------------------------------------------------
// CW

std::optional<CwPortChoice> readCwPort(const QString& text, QString* refusal)
{
    // A path starting with "/" is cleaned; "ttyUSB0" becomes "/dev/ttyUSB0". Both are opened at
    // once.
    const QString t = text.trimmed();
    CwPortChoice choice;
    if (t.startsWith(QLatin1Char('/')) || t.startsWith(QStringLiteral("tty"))) {
        choice.device = t.startsWith(QLatin1Char('/')) ? QDir::cleanPath(t) : QStringLiteral("/dev/") + t;
        choice.openNow = true;
        return choice;
    }
    QString number = t;
    // Every "COM" is removed regardless of case: "com 3" gives comport 3, opened now. "COM1" gives
    // 1, opened later. "COM 300" and "COMX" are refused.
    number.remove(QStringLiteral("COM"), Qt::CaseInsensitive);
    number = number.trimmed();
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,3}$"));
    if (!digits.match(number).hasMatch() || number.toInt() > 255) {
        if (refusal)
            *refusal = QStringLiteral("CW port: \"%1\" is neither a serial device nor COM 0 to COM 255").arg(t);
        return std::nullopt;
    }
    choice.comport = number.toInt();
    // 0 is "no port"; port 1 is stored but opened only at the next start.
    choice.openNow = choice.comport >= 2;
    return choice;
}

// Both fields are overwritten with the choice's values; cwPortText then prefers the device when it
// is not blank.
void applyCwPort(SharedState& st, const CwPortChoice& choice)
{
    st.cwkeycomport = choice.comport;
    st.cwkeydevice = choice.device;
}

// A device "/dev/ttyS0" is shown as is; otherwise the port is shown as "COM 3", which readCwPort
// parses back to the same number.
QString cwPortText(const SharedState& st)
{
    if (!st.cwkeydevice.trimmed().isEmpty())
        return st.cwkeydevice.trimmed();
    return QStringLiteral("COM ") + QString::number(st.cwkeycomport);
}

// Configured when either a device is named or the COM number is above 0.
bool cwPortConfigured(const SharedState& st)
{
    return !st.cwkeydevice.trimmed().isEmpty() || st.cwkeycomport > 0;
}

// Text that is not an integer, and 0, give 12 words per minute. "abc" gives 12; anything else is
// clamped, so a negative value becomes kMinCwSpeed.
int cwSpeedFromText(const QString& text)
{
    bool number = false;
    const int wpm = text.trimmed().toInt(&number);
    if (!number || wpm == 0)
        return 12;
    return std::clamp(wpm, kMinCwSpeed, kMaxCwSpeed);
}

// Values outside the limits are pulled to the nearer bound rather than refused.
int clampDupeDisplaySeconds(int seconds)
{
    return std::clamp(seconds, kMinDupeDisplaySeconds, kMaxDupeDisplaySeconds);
}

int clampRigPollMs(int ms)
{
    return std::clamp(ms, kMinRigPollMs, kMaxRigPollMs);
}

// ---------------------------------------------------------------------------------------------
// Directories and files

QString checkWritableDirectory(const QString& path, const QString& fieldLabel)
{
    // Checks run in order: empty, missing, not a directory, then a real write. The probe creates a
    // temporary file, which QTemporaryFile deletes when probe is destroyed.
    const QString p = path.trimmed();
    if (p.isEmpty())
        return QStringLiteral("%1: no directory given").arg(fieldLabel);
    const QFileInfo info(p);
    if (!info.exists())
        return QStringLiteral("%1: the directory \"%2\" does not exist").arg(fieldLabel, p);
    if (!info.isDir())
        return QStringLiteral("%1: \"%2\" is not a directory").arg(fieldLabel, p);
    QTemporaryFile probe(QDir(p).filePath(QStringLiteral(".qeb-write-test-XXXXXX")));
    if (!probe.open())
        return QStringLiteral("%1: the directory \"%2\" cannot be written").arg(fieldLabel, p);
    return {};
}

// A relative path is resolved against the current working directory. cleanPath drops any trailing
// slash and exactly one is added back: "logs/" run from "/home/x" gives "/home/x/logs/".
QString directoryWithSlash(const QString& path)
{
    QString p = QDir::fromNativeSeparators(QDir::cleanPath(QFileInfo(path.trimmed()).absoluteFilePath()));
    if (!p.endsWith(QLatin1Char('/')))
        p += QLatin1Char('/');
    return p;
}

// A relative or empty path is refused outright. An existing file must be a regular, writable file,
// and its directory is always probed for writing, even when the file already exists.
QString checkLogFile(const QString& path, const QString& fieldLabel)
{
    const QString p = path.trimmed();
    if (p.isEmpty() || !QFileInfo(p).isAbsolute())
        return QStringLiteral("%1: \"%2\" is not the full path of a file").arg(fieldLabel, p);
    const QFileInfo info(p);
    if (info.exists() && !info.isFile())
        return QStringLiteral("%1: \"%2\" is not a file").arg(fieldLabel, p);
    if (info.exists() && !info.isWritable())
        return QStringLiteral("%1: the file \"%2\" cannot be written").arg(fieldLabel, p);
    return checkWritableDirectory(info.absolutePath(), fieldLabel);
}

// An empty path is reported as a file that does not exist.
QString checkReadableFile(const QString& path, const QString& fieldLabel)
{
    const QString p = path.trimmed();
    const QFileInfo info(p);
    if (p.isEmpty() || !info.exists())
        return QStringLiteral("%1: the file \"%2\" does not exist").arg(fieldLabel, p);
    if (!info.isFile())
        return QStringLiteral("%1: \"%2\" is not a file").arg(fieldLabel, p);
    if (!info.isReadable())
        return QStringLiteral("%1: the file \"%2\" cannot be read").arg(fieldLabel, p);
    return {};
}

// ---------------------------------------------------------------------------------------------
// Rig control

QString checkRigModel(int model, int radio)
{
    // A model is accepted only when hamlibModelName returns a name for it.
    if (hamlibModelName(model).isEmpty())
        return QStringLiteral("Radio %1 model: Hamlib knows no model %2").arg(radio).arg(model);
    return {};
}

// For model 2 the address must be host:port; for any other model it must be empty or an absolute
// path.
QString checkRigAddress(int model, const QString& address, int radio)
{
    const QString a = address.trimmed();
    if (model != 2) {
        if (a.isEmpty() || QFileInfo(a).isAbsolute())
            return {};
        return QStringLiteral("Radio %1 address: \"%2\" is not a device path such as /dev/ttyUSB0").arg(radio).arg(a);
    }
    const qsizetype colon = a.lastIndexOf(QLatin1Char(':'));
    QString host = colon > 0 ? a.left(colon) : QString();
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        host = host.mid(1, host.size() - 2);
    const bool hostOk = !host.isEmpty() && !host.contains(QLatin1Char(' '))
                        && (!host.contains(QLatin1Char(':')) || !QHostAddress(host).isNull());
    if (!hostOk || !portNumber(a.mid(colon + 1)))
        return QStringLiteral("Radio %1 address: \"%2\" is not host:port (port 1 to 65535), e.g. 127.0.0.1:4532")
            .arg(radio)
            .arg(a);
    return {};
}

const QList<int>& rigSerialSpeeds()
{
    // Built once; each caller gets a reference to the same list, in ascending order with 0 first.
    static const QList<int> speeds{0, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
    return speeds;
}

} // namespace qeb
