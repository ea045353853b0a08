// The rules behind the settings dialog, free of widgets: what a typed port, CW port, speed,
// directory, log file or rig address may be, and how a value the operator gives is taken into
// the shared state.
//
// The dialog edits the shared state directly, one variable per control, so every check here
// answers either "take it" or a message for the operator that names the field. A refused
// value leaves the state at its last good value; the configuration file, written from the
// state at shut-down, therefore never receives a value the program cannot read back.
#pragma once

#include "core/SharedState.h"

#include <QString>

#include <optional>

namespace qeb {

// --- Captions

// The main window's caption for the station: Mycall + "'s " + the version title.
QString mainWindowCaption(const SharedState& st);

// --- UDP ports

// The port fields of the dialog. The first six are decimal texts in the state, the last the
// cwdaemon port (an int).
enum class PortField { Link, Cluster, Log, Editor, Contest, RemoteLog, CwDaemon };
inline constexpr PortField kPortFields[] = {PortField::Link,    PortField::Cluster,   PortField::Log,
                                            PortField::Editor,  PortField::Contest,   PortField::RemoteLog,
                                            PortField::CwDaemon};

// The field's label as the dialog shows it ("QEB Link", "QEB Contest", "Remote Log" ...).
QString portFieldLabel(PortField field);
// The field's value in the state, as text.
QString portFieldValue(const SharedState& st, PortField field);
void setPortFieldValue(SharedState& st, PortField field, int port);
// True for the ports this program itself listens on (QEB Contest, Remote Log).
bool isListeningPort(PortField field);

// A port number: decimal digits only (blanks around are ignored), 1 to 65535.
std::optional<int> portNumber(const QString& text);

// True when a UDP socket can be bound to 127.0.0.1 at `port` right now.
bool udpPortFree(int port);

// Checks `text` for `field`: a port number; not the port of another field (two programs, or
// this program twice, cannot share a port); and, for a port this program listens on and that
// differs from the current one, free on this computer. The port, or the refusal's message
// (which names the field) in `refusal`.
std::optional<int> checkPort(const SharedState& st, PortField field, const QString& text, QString* refusal);

// --- CW

// How a CW port text reads: "COM n" (any blanks, "COM" in any case, "COM5" too) is the old
// serial port number n, 0 for no port; a text starting with "/" is a device path, "ttyUSB0" is
// "/dev/ttyUSB0". Numbers run from 0 to 255.
struct CwPortChoice {
    int comport = 0;  // cwkeycomport
    QString device;   // cwkeydevice (empty for "COM n")
    bool openNow = false; // the keyer's port is opened at once: a device, or a number of 2 and above
};
std::optional<CwPortChoice> readCwPort(const QString& text, QString* refusal);
// Stores the choice: cwKeyDevice(st) then names the device the keyer keys.
void applyCwPort(SharedState& st, const CwPortChoice& choice);
// The text the port box shows for the state: the device path, else "COM " + cwkeycomport.
QString cwPortText(const SharedState& st);
// True when a keying port is configured (a device path, or a port number above 0).
bool cwPortConfigured(const SharedState& st);

// The CW speed in words per minute that a speed text stands for, as the keyer reads it: an
// empty text, 0 or no number is 12; the rest is clamped to 1..60.
int cwSpeedFromText(const QString& text);
inline constexpr int kMinCwSpeed = 1;
inline constexpr int kMaxCwSpeed = 60;

// --- Delays

// How long the possible-duplicate warning stays shown, in seconds.
inline constexpr int kMinDupeDisplaySeconds = 1;
inline constexpr int kMaxDupeDisplaySeconds = 60;
int clampDupeDisplaySeconds(int seconds);

// How often each radio is asked for frequency and mode, in milliseconds.
inline constexpr int kMinRigPollMs = 50;
inline constexpr int kMaxRigPollMs = 10000;
int clampRigPollMs(int ms);

// --- Directories and files

// A directory the program is to write into: it must exist, be a directory and take a new file
// (tried with a temporary file, which works for every user, root included). Empty when fine,
// else the message, naming `fieldLabel`.
QString checkWritableDirectory(const QString& path, const QString& fieldLabel);
// A directory path as the state keeps it: absolute, with "/" as separator and a trailing "/".
QString directoryWithSlash(const QString& path);

// A log file the program appends to: an absolute path of a file (or a name still free) in a
// writable directory. Empty when fine, else the message, naming `fieldLabel`.
QString checkLogFile(const QString& path, const QString& fieldLabel);

// A file the program only reads (the check-partial call list, the country file): an existing
// regular file that can be read. Empty when fine, else the message, naming `fieldLabel`.
QString checkReadableFile(const QString& path, const QString& fieldLabel);

// --- Rig control

// Hamlib's model for the radio: one Hamlib knows. Empty when fine, else the message.
QString checkRigModel(int model, int radio);
// The address of a radio: "host:port" for model 2 (a rig server), a device path or nothing
// (Hamlib's default) for a radio driven directly. Empty when fine, else the message.
QString checkRigAddress(int model, const QString& address, int radio);
// The serial speeds offered for a directly connected radio; 0 is "the model's default".
const QList<int>& rigSerialSpeeds();

} // namespace qeb
