// The CW keyer: turns text into Morse code and keys a transmitter through the RTS or DTR line
// of a serial port.
//
// Text is queued by CW_Send and keyed one character at a time by a small state machine that
// advances on every tick of one timer. The keyer does not own the timer: it says whether the
// timer runs (timerEnabled) and after how many milliseconds the next tick is due (interval);
// CwKeyerTimer drives it with a QTimer in the program, tests call tick() themselves and add up
// the intervals. Whenever the interval is set, the count towards the next tick starts afresh.
//
// Timing. The unit T is 600 / speed milliseconds (50 ms at 12 wpm). Each element is one timer
// interval of silence, one interval with the element (key down for a dit or a dah, nothing for
// the space element) and one more interval of silence; a dit's interval is T, a dah's 3T and the
// space element's 5T. After the last element of a character one more T passes before the next
// character starts. So two dits inside a character are 2T apart, a dit and a dah 4T, two dahs
// 6T, two characters at least 3T, and a blank between two words that end and begin with a dit
// leaves 19T of silence. This is this keyer's rhythm, kept on purpose: operators have set their
// speeds to it.
//
// Everything runs on the user-interface thread. A message to the operator (too much text, a bad
// speed, a port that cannot be opened or stops answering) goes through the DialogPort.
#pragma once

#include "platform/ModemLines.h"

#include <QObject>
#include <QString>

class QTimer;

namespace qeb {

class DialogPort;
class TracePort;
struct SharedState;

// The device the keyer keys: the configured device path or, from settings of old, serial port
// number n (1 = the first) as /dev/ttyS(n-1). Empty when no port is configured.
QString cwKeyDevice(const SharedState& st);

class CwKeyer : public QObject {
    Q_OBJECT
public:
    enum CW_States { CW_dit = 0, CW_dash = 1, CW_Space = 2, CW_intercharacter = 3, CW_nil = 4, cw_wait = 5 };

    static constexpr int CCW_dittime = 600;      // unit length in ms = CCW_dittime / wpm
    static constexpr int kInitialInterval = 1000; // the timer's interval before the first character
    static constexpr int kQueueLimit = 250;       // new text + queue must stay below this length
    static constexpr int kMinSpeed = 1;
    static constexpr int kMaxSpeed = 60;
    static constexpr int kDefaultSpeed = 12;

    CwKeyer(SharedState& st, ModemLines& lines, DialogPort& dialogs, TracePort& trace, QObject* parent = nullptr);

    // The elements of one character: "." dit, "-" dah, "," space element. Letters in either
    // case; a character with no Morse code gives eight dits, the error signal.
    static QString morseElements(QChar c);

    // --- Operations
    // Queues `S` for keying and lists it; starts the timer. When S and the queue together
    // would reach 250 characters, S is listed but not queued and the operator is warned.
    void CW_Send(const QString& S);
    // Drops everything queued, abandons the character being sent and releases the key at once.
    void clearCWKeyboardbuffer();
    // Opens the configured port (cwKeyDevice) for keying and releases the key. When it cannot
    // be opened the operator is told why and the port setting is cleared.
    void OpenCWKeyboardport();
    // Marks the port as not open for keying (the lamp goes red); the device stays held.
    void closeCWKeyboardport();
    // Releases the key and the device: nothing is keyed any more until the port is opened again.
    void releaseCWKeyboardport();
    // Opens the port when one is configured.
    void initialiskeypoard();
    // Sets the keying line to `down` (inverted with the "Invert" tick). False when the device
    // refused, after which keying has been stopped and the operator told.
    bool keyupdown(bool down);
    // Loads morse_char and the unit length for the character `c`.
    void convertchartomorsecode(QChar c);
    // Starts the element at morse_char_count, or ends the character.
    void sendnextelement();

    // --- Timer
    // One tick of the keyer's timer.
    void tick();
    int interval() const { return interval_; }
    bool timerEnabled() const { return timerEnabled_; }

    // --- The "Invert" tick of the keyer window: the line is on while the key is up.
    void setInvert(bool invert);
    bool invert() const { return invert_; }

    // --- State, for the window and the tests
    const QString& CW_Buffer() const { return CW_Buffer_; }
    const QString& morse_char() const { return morse_char_; }
    int morse_char_count() const { return morse_char_count_; }
    CW_States CW_State() const { return CW_State_; }
    int CW_WPM_time() const { return CW_WPM_time_; }
    bool CWPortOpen() const { return CWPortOpen_; }
    // The level each line was last set to (the lamps).
    bool rtsOn() const { return rts_; }
    bool dtrOn() const { return dtr_; }
    bool keyDown() const { return keyDown_; }
    // The line named by CWKeyString.
    ModemLines::Line keyLine() const;

signals:
    // The RTS or DTR lamp changed.
    void linesChanged(bool rtsOn, bool dtrOn);
    // A text for the window's list of sent texts.
    void textListed(const QString& text);
    // CWPortOpen changed (the port lamp).
    void portOpenChanged(bool open);
    // The timer was enabled or its interval set: the count towards the next tick restarts.
    void timerChanged();

private:
    void setInterval(int ms);
    void setPortOpen(bool open);
    void setLamp(ModemLines::Line line, bool on);
    int speedForNextCharacter();
    void keyingFailed(const QString& error);

    SharedState& st_;
    ModemLines& lines_;
    DialogPort& dialogs_;
    TracePort& trace_;

    QString CW_Buffer_;
    QString morse_char_;
    int morse_char_count_ = 0;
    CW_States CW_State_ = cw_wait;
    int CW_WPM_time_ = 0;
    bool CWPortOpen_ = false;
    bool invert_ = false;
    bool keyDown_ = false;
    bool rts_ = false;
    bool dtr_ = false;
    bool timerEnabled_ = false;
    int interval_ = kInitialInterval;
    quint64 clears_ = 0; // counts clearCWKeyboardbuffer, to notice one during a question
};

// Drives a keyer from a QTimer on the event loop: a tick after each interval, the count
// restarted whenever the keyer sets its interval. A tick never starts while another runs (a
// question shown from inside a tick).
class CwKeyerTimer : public QObject {
    Q_OBJECT
public:
    explicit CwKeyerTimer(CwKeyer& keyer, QObject* parent = nullptr);

private:
    void restart();
    void fire();

    CwKeyer& keyer_;
    QTimer* timer_;
    bool inTick_ = false;
};

} // namespace qeb
