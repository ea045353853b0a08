// The twelve function-key messages, the free text and the automatic calling mode.
//
// A message holds placeholders ("<dxcall>", "<number>" ...) that are filled in from the
// contact being worked at the moment it is sent. Where the text then goes depends on the CW
// method: the serial keyer, the link program, cwdaemon, or nowhere. Each way of sending is an
// outlet the owner plugs in, so this class knows nothing about serial lines or sockets and is
// tested with recording outlets.
//
// The automatic calling mode sends "DE " + own call, waits the delay, and sends again until it
// has sent "Max tries" calls (the mode ends one delay after the last call) or the operator
// sends anything else. It runs on the main window's one-second clock (tick()).
#pragma once

#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>

namespace qeb {

class Clock;
class DialogPort;
class TracePort;
struct SharedState;

// What the placeholders are filled in from: the entry panel and the station.
struct MacroContext {
    QString contestAbbr;
    QString dxCall;      // the call field, blanks trimmed
    QString myCall;
    int serialNumber = 0; // the own serial number to give
    QString report;      // the sent report
    QString exchange;    // the sent exchange
    QString myName;
};

// The number with at least three digits: 7 -> "007", 45 -> "045", 1234 -> "1234".
QString formatedinttostr(int n);
// The message with every placeholder filled in, placeholders matched without regard to case,
// in a fixed order (a filled-in text holding a later placeholder is filled in again).
QString replacevariables(const QString& message, const MacroContext& context);
// A button's caption: the first six characters of the filled-in message.
QString functionKeyCaption(const QString& message, const MacroContext& context);

// One way of sending CW.
struct CwOutlet {
    std::function<void(const QString&)> send;
    std::function<void()> txOff;
    // Something is still being sent. An outlet that cannot tell (the link program) leaves it
    // empty: the text then counts as being sent for as long as it takes at the CW speed.
    std::function<bool()> busy;
};

// How long a text takes at `wpm` words per minute, reckoning ten dot units per character.
int estimatedSendingMs(const QString& text, int wpm);

class FunctionKeys : public QObject {
    Q_OBJECT
public:
    enum Method { None = 0, SerialKeyer = 1, LinkProgram = 2, CwDaemon = 3 };

    FunctionKeys(SharedState& st, DialogPort& dialogs, TracePort& trace, const Clock& clock, QObject* parent = nullptr);

    // The outlet of a CW method (1 to 3). A method without an outlet sends nothing.
    void setOutlet(Method method, CwOutlet outlet);
    // Where the placeholders come from; asked at every send and caption refresh.
    std::function<MacroContext()> context;

    enum class SendResult { Sent, NotSent, NoExchange };
    // Checks, fills in and sends one message. With "<exchange>" (written exactly so) in the
    // message and no sent exchange, nothing is sent: the operator is told and noExchange()
    // asks for the focus in the sent-exchange field.
    SendResult SendCWtext(const QString& message);
    // Function key n (1 .. 12): stops the automatic calling, then sends message n.
    SendResult functionKey(int n);
    // The free text's double click: stops the automatic calling, then sends the text.
    SendResult sendFreeText(const QString& text);
    // "TX OFF": the outlet of the CW method drops what it still has to send.
    void SpeedButtonRXnowClick();
    // "TX OFF" is offered for the methods that can send.
    bool txOffShown() const;
    // Something is being sent by the outlet of the current method.
    bool sending() const;

    // The twelve captions and the context menu's entries ("F1 = " + the whole message).
    std::array<QString, 12> captions() const;
    QString menuEntry(int n) const;

    // --- automatic calling
    bool autoCallOn() const { return flag_DXpeditionZapp; }
    int secondsLeft() const { return Zapptimer; }
    int callsSent() const { return dxpeditioncalled; }
    // "Go for it" ticked: sends the first call at once.
    void startAutoCall(int delaySeconds);
    // Unticked by the operator, by a manual message or at the end.
    void inhibitdxpeditionzap();
    // One second of the mode; the delay and the limit are read at every tick, so a change
    // applies from the next period.
    void DXpeditionZapp(int delaySeconds, int maxTries);

signals:
    void noExchange();
    void autoCallChanged(); // on, off, a second counted down or a call sent
    void sendingChanged();  // a message went out or was stopped

private:
    void DXpeditioncall();

    SharedState& st_;
    DialogPort& dialogs_;
    TracePort& trace_;
    const Clock& clock_;
    std::array<CwOutlet, 4> outlets_;
    std::uint32_t estimatedEndTick_ = 0; // for an outlet that cannot tell when it is done

    bool flag_DXpeditionZapp = false;
    int Zapptimer = 0;
    int zappattempts = 0;
    int dxpeditioncalled = 0;
};

} // namespace qeb
