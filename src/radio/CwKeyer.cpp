/*
 * Keys Morse on a serial line. CW_Send appends text to CW_Buffer_. Each tick() advances the state
 * machine: in cw_wait it takes one character, and convertchartomorsecode sets the unit and the
 * elements. sendnextelement then picks the interval and state for each element, and keyupdown
 * drives the line through ModemLines and updates the lamps. Any refusal by the device goes to
 * keyingFailed, which closes the device and empties the queue. CwKeyerTimer fires a single-shot
 * QTimer after interval() and starts it again after each tick and on timerChanged.
 */
#include "radio/CwKeyer.h"

#include "core/Ports.h"
#include "core/SharedState.h"

#include <QTimer>

namespace qeb {

namespace {

const QString kErrorCaption = QStringLiteral("Error");
const QString kTooMuchText = QStringLiteral("Warning, Maximum number of characters exceeded");
// Eight dits, the element string for any character missing from kCodes.
const QString kErrorSignal = QStringLiteral("........");

struct Code {
    char c;
    const char* elements;
};

// The keyer's alphabet. "-" is five elements (not the six of the usual hyphen) and "!" ends
// with a space element; both are how this keyer has always sent them.
constexpr Code kCodes[] = {
    {'A', ".-"},     {'B', "-..."},   {'C', "-.-."},   {'D', "-.."},    {'E', "."},      {'F', "..-."},
    {'G', "--."},    {'H', "...."},   {'I', ".."},     {'J', ".---"},   {'K', "-.-"},    {'L', ".-.."},
    {'M', "--"},     {'N', "-."},     {'O', "---"},    {'P', ".--."},   {'Q', "--.-"},   {'R', ".-."},
    {'S', "..."},    {'T', "-"},      {'U', "..-"},    {'V', "...-"},   {'W', ".--"},    {'X', "-..-"},
    {'Y', "-.--"},   {'Z', "--.."},   {'0', "-----"},  {'1', ".----"},  {'2', "..---"},  {'3', "...--"},
    {'4', "....-"},  {'5', "....."},  {'6', "-...."},  {'7', "--..."},  {'8', "---.."},  {'9', "----."},
    {'?', "..--.."}, {'/', "-..-."},  {'=', "-...-"},  {' ', ","},      {',', "--..--"}, {'.', ".-.-.-"},
    {'+', ".-.-."},  {'(', "-.--."},  {'-', "-.-.-"},  {'!', "...-.,"}, {'#', "...-.-"},
};

} // namespace

QString cwKeyDevice(const SharedState& st)
{
    // A device path wins over the old port number. Example: cwkeycomport 2 with no path gives
    // "/dev/ttyS1".
    const QString device = st.cwkeydevice.trimmed();
    if (!device.isEmpty())
        return device;
    if (st.cwkeycomport > 0)
        return QStringLiteral("/dev/ttyS") + QString::number(st.cwkeycomport - 1);
    return {};
}

CwKeyer::CwKeyer(SharedState& st, ModemLines& lines, DialogPort& dialogs, TracePort& trace, QObject* parent)
    : QObject(parent), st_(st), lines_(lines), dialogs_(dialogs), trace_(trace)
{
}

QString CwKeyer::morseElements(QChar c)
{
    char16_t u = c.unicode();
    // Only ASCII letters are folded to capitals. The lookup is a linear scan of kCodes, so an
    // accented letter gives the error signal.
    if (u >= u'a' && u <= u'z')
        u = static_cast<char16_t>(u - u'a' + u'A');
    for (const Code& code : kCodes) {
        if (static_cast<char16_t>(code.c) == u)
            return QString::fromLatin1(code.elements);
    }
    return kErrorSignal;
}

ModemLines::Line CwKeyer::keyLine() const
{
    // Only "DTR" (in any case, blanks ignored) selects DTR. Any other value, empty included, keys
    // RTS.
    return st_.CWKeyString.trimmed().compare(QLatin1String("DTR"), Qt::CaseInsensitive) == 0 ? ModemLines::Line::Dtr
                                                                                              : ModemLines::Line::Rts;
}

// ---------------------------------------------------------------------------------------------
// Queueing

void CwKeyer::CW_Send(const QString& S)
{
    // The timer is enabled on the first send, even one that is refused below. Until a character
    // has set an interval, the first tick comes after kInitialInterval.
    if (!timerEnabled_) {
        timerEnabled_ = true;
        emit timerChanged();
    }
    // Example: with 240 characters queued, a 10-character S makes 250 and is refused, while a
    // 9-character S is queued.
    if (S.size() + CW_Buffer_.size() >= kQueueLimit) {
        dialogs_.AskQuestion(kProgramTitle, kTooMuchText, false, clBtnFace);
        emit textListed(S);
        return;
    }
    CW_Buffer_ += S;
    emit textListed(S);
}

void CwKeyer::clearCWKeyboardbuffer()
{
    // Bumping clears_ lets a tick that is waiting on a speed question find out, after the
    // question, that the queue was dropped.
    ++clears_;
    CW_Buffer_.clear();
    CW_State_ = cw_wait;
    keyupdown(false);
}

// ---------------------------------------------------------------------------------------------
// The port

void CwKeyer::closeCWKeyboardport()
{
    // Only the flag changes. lines_ stays open, so keyupdown still switches the line.
    setPortOpen(false);
}

void CwKeyer::releaseCWKeyboardport()
{
    // The key is released while the device is still open, before it is closed.
    keyupdown(false);
    closeCWKeyboardport();
    lines_.close();
}

void CwKeyer::OpenCWKeyboardport()
{
    closeCWKeyboardport();
    const QString device = cwKeyDevice(st_);
    if (device.isEmpty())
        return;
    QString error;
    const bool open = lines_.open(device, &error);
    setPortOpen(open);
    // Without a device this only sets the lamps; with one, a refusal has been reported already.
    if (!keyupdown(false))
        return;
    // The key-up above succeeded, so keying starts afresh from cw_wait.
    CW_State_ = cw_wait;
    if (!open) {
        // Clearing both settings makes cwKeyDevice empty, so initialiskeypoard will not try this
        // device again.
        st_.cwkeycomport = 0;
        st_.cwkeydevice.clear();
        trace_.showdebugline(kErrorCaption, error);
        dialogs_.AskQuestion(kErrorCaption, error, false, st_.clError);
    }
}

void CwKeyer::initialiskeypoard()
{
    if (!cwKeyDevice(st_).isEmpty())
        OpenCWKeyboardport();
}

void CwKeyer::setPortOpen(bool open)
{
    const bool changed = CWPortOpen_ != open;
    CWPortOpen_ = open;
    if (changed)
        emit portOpenChanged(open);
}

// ---------------------------------------------------------------------------------------------
// Keying

void CwKeyer::setInvert(bool invert)
{
    if (invert_ == invert)
        return;
    invert_ = invert;
    // The line follows the new sense at once, the key staying where it is.
    keyupdown(keyDown_);
}

bool CwKeyer::keyupdown(bool down)
{
    const ModemLines::Line line = keyLine();
    // The line level is down XOR invert. With invert on, a key that is up drives the line on.
    const bool level = down != invert_;
    // Without an open device, only keyDown_ and the lamp change, and the call succeeds.
    if (lines_.isOpen()) {
        QString error;
        if (!lines_.setLine(line, level, &error)) {
            keyingFailed(error);
            return false;
        }
    }
    keyDown_ = down;
    setLamp(line, level);
    return true;
}

void CwKeyer::setLamp(ModemLines::Line line, bool on)
{
    // Only the lamp of the current key line changes. The other lamp keeps its last level.
    bool& lamp = line == ModemLines::Line::Rts ? rts_ : dtr_;
    if (lamp == on)
        return;
    lamp = on;
    emit linesChanged(rts_, dtr_);
}

void CwKeyer::keyingFailed(const QString& error)
{
    // The device went away (unplugged, say). Keying stops for good, the queue goes, and the
    // operator hears about it once: the port is closed, so later ticks switch nothing.
    ++clears_;
    // Every piece of keying state is reset, so the next tick sits in cw_wait with an empty queue.
    // Both lamps are forced off and signalled even if they were already off.
    CW_Buffer_.clear();
    morse_char_.clear();
    morse_char_count_ = 0;
    CW_State_ = cw_wait;
    lines_.close();
    setPortOpen(false);
    keyDown_ = false;
    rts_ = dtr_ = false;
    emit linesChanged(rts_, dtr_);
    trace_.showdebugline(kErrorCaption, error);
    dialogs_.AskQuestion(kErrorCaption, error, false, st_.clError);
}

int CwKeyer::speedForNextCharacter()
{
    bool number = false;
    const int wpm = st_.CWspeedstring.trimmed().toInt(&number);
    if (number && wpm >= kMinSpeed && wpm <= kMaxSpeed)
        return wpm;
    // 0 and anything that is not a speed fall back to the default; the rest is clamped, so the
    // unit never becomes 0 ms or negative.
    const int corrected = !number || wpm == 0 ? kDefaultSpeed : wpm < kMinSpeed ? kMinSpeed : kMaxSpeed;
    const QString shown = st_.CWspeedstring;
    st_.CWspeedstring = QString::number(corrected);
    dialogs_.AskQuestion(QStringLiteral("CW speed is ") + shown, QStringLiteral("Setting it to ") + st_.CWspeedstring,
                         false, st_.clError);
    return corrected;
}

void CwKeyer::convertchartomorsecode(QChar c)
{
    // Integer division: 12 wpm gives 50 ms, 7 wpm gives 85 ms and 60 wpm gives 10 ms.
    CW_WPM_time_ = CCW_dittime / speedForNextCharacter();
    morse_char_ = morseElements(c);
}

void CwKeyer::setInterval(int ms)
{
    interval_ = ms;
    emit timerChanged();
}

void CwKeyer::sendnextelement()
{
    const int T = CW_WPM_time_;
    // morse_char_count_ counts from 1. For "A" (".-"), count 1 is the dit, count 2 the dah, and
    // count 3 ends the character. morseElements never returns an empty string, so count 1 is
    // always a real element.
    if (morse_char_count_ > morse_char_.size()) {
        setInterval(T);
        CW_State_ = cw_wait;
        keyupdown(false);
        return;
    }
    const QChar element = morse_char_[morse_char_count_ - 1];
    if (element == QLatin1Char('-')) {
        setInterval(3 * T);
        CW_State_ = CW_dash;
    } else if (element == QLatin1Char('.')) {
        setInterval(T);
        CW_State_ = CW_dit;
    } else {
        // Any element other than "." or "-", in practice the "," space element.
        setInterval(5 * T);
        CW_State_ = CW_Space;
    }
}

void CwKeyer::tick()
{
    // Each state lasts the interval that sendnextelement set. Only CW_nil moves on to the next
    // element. When keyupdown fails, the state is not overwritten, so the cw_wait set by
    // keyingFailed stands.
    switch (CW_State_) {
    case CW_dit:
    case CW_dash:
        if (keyupdown(true))
            CW_State_ = CW_intercharacter;
        break;
    case CW_Space:
        if (keyupdown(false))
            CW_State_ = CW_intercharacter;
        break;
    case CW_intercharacter:
        if (keyupdown(false))
            CW_State_ = CW_nil;
        break;
    case CW_nil:
        if (keyupdown(false)) {
            ++morse_char_count_;
            sendnextelement();
        }
        break;
    case cw_wait: {
        // Even an idle tick drives the key up. With an empty queue the interval is left as it is,
        // so the keyer keeps polling at the last interval.
        if (!keyupdown(false) || CW_Buffer_.isEmpty())
            break;
        const QChar c = CW_Buffer_.front();
        CW_Buffer_.remove(0, 1);
        // convertchartomorsecode may show a speed question, and a clear can happen while that
        // question is open. The snapshot detects it.
        const quint64 clears = clears_;
        convertchartomorsecode(c);
        if (clears != clears_)
            break; // "TX OFF" while the operator was being asked about the speed
        // Count 1 selects the first element of the new character.
        morse_char_count_ = 1;
        sendnextelement();
        break;
    }
    }
}

// ---------------------------------------------------------------------------------------------
// The timer that drives the keyer in the program

CwKeyerTimer::CwKeyerTimer(CwKeyer& keyer, QObject* parent) : QObject(parent), keyer_(keyer), timer_(new QTimer(this))
{
    // Single-shot, so every count starts from the interval current when it is started.
    timer_->setSingleShot(true);
    timer_->setTimerType(Qt::PreciseTimer);
    connect(timer_, &QTimer::timeout, this, &CwKeyerTimer::fire);
    // A timerChanged emitted inside a tick is ignored by restart, and fire's own restart then uses
    // the latest interval.
    connect(&keyer_, &CwKeyer::timerChanged, this, &CwKeyerTimer::restart);
    restart();
}

void CwKeyerTimer::restart()
{
    if (inTick_)
        return; // the tick's end starts the next count
    if (keyer_.timerEnabled())
        timer_->start(keyer_.interval());
    else
        timer_->stop();
}

void CwKeyerTimer::fire()
{
    // The single-shot timer has already fired and stays stopped until restart runs after the tick.
    // A question's event loop inside tick() therefore cannot fire another tick.
    inTick_ = true;
    keyer_.tick();
    inTick_ = false;
    restart();
}

} // namespace qeb
