/*
 * Fills the placeholders of function-key and free-text messages from a MacroContext and hands the
 * result to the outlet of the CW method in st_.cwmethod. outlets_ is indexed by Method, and slot 0
 * (None) is never used. For an outlet without busy, the class keeps an estimated end time on the
 * Clock's 32-bit millisecond tick and compares it with wrap-safe signed differences. Automatic
 * calling is a countdown advanced once per second by DXpeditionZapp. It stops when any other
 * message is sent or when the call limit is reached.
 */
#include "radio/FunctionKeys.h"

#include "core/Ports.h"
#include "core/SharedState.h"
#include "platform/Clock.h"

#include <algorithm>

namespace qeb {

QString formatedinttostr(int n)
{
    // Negatives are not padded: -5 gives "-5".
    if (n >= 0 && n < 10)
        return QStringLiteral("00") + QString::number(n);
    if (n >= 0 && n < 100)
        return QStringLiteral("0") + QString::number(n);
    return QString::number(n);
}

QString replacevariables(const QString& message, const MacroContext& c)
{
    // The order matters: a call or an exchange may itself contain a later placeholder.
    const std::pair<QLatin1String, QString> steps[] = {
        {QLatin1String("<contest_abbr>"), c.contestAbbr},
        {QLatin1String("<dxcall>"), c.dxCall.trimmed()},
        {QLatin1String("<mycall>"), c.myCall},
        {QLatin1String("<number>"), formatedinttostr(c.serialNumber)},
        {QLatin1String("<report>"), c.report},
        {QLatin1String("<exchange>"), c.exchange},
        {QLatin1String("<myname>"), c.myName},
    };
    QString text = message;
    // Each placeholder is replaced throughout the text before the next one. Example: with serial
    // number 7, "<NUMBER>" and "<number>" both become "007".
    for (const auto& [placeholder, value] : steps)
        text.replace(placeholder, value, Qt::CaseInsensitive);
    return text;
}

QString functionKeyCaption(const QString& message, const MacroContext& context)
{
    // Example: "CQ TEST <mycall>" gives the caption "CQ TES".
    return replacevariables(message, context).left(6);
}

int estimatedSendingMs(const QString& text, int wpm)
{
    wpm = std::clamp(wpm, 1, 60);
    // Example: 5 characters at 20 wpm give 5 * 10 * 1200 / 20 = 3000 ms. A speed that does not
    // parse arrives as 0 and is clamped to 1 wpm.
    return static_cast<int>(text.size()) * 10 * 1200 / wpm;
}

FunctionKeys::FunctionKeys(SharedState& st, DialogPort& dialogs, TracePort& trace, const Clock& clock,
                           QObject* parent)
    : QObject(parent), st_(st), dialogs_(dialogs), trace_(trace), clock_(clock)
{
}

void FunctionKeys::setOutlet(Method method, CwOutlet outlet)
{
    // None and values outside 1..3 are ignored, so slot 0 stays empty.
    if (method > None && method <= CwDaemon)
        outlets_[static_cast<size_t>(method)] = std::move(outlet);
}

FunctionKeys::SendResult FunctionKeys::SendCWtext(const QString& message)
{
    // Without a context callback, every field is empty and the number is filled in as "000".
    const MacroContext c = context ? context() : MacroContext{};
    // Only the exact spelling is checked; the filling-in ignores case.
    if (c.exchange.isEmpty() && message.contains(QLatin1String("<exchange>"))) {
        dialogs_.AskQuestion(QStringLiteral("QEB Contest error"), QStringLiteral("No tx exchange entered"), false,
                             st_.clError);
        emit noExchange();
        return SendResult::NoExchange;
    }
    const QString text = replacevariables(message, c);
    trace_.showdebugline(QStringLiteral("CWSend"), text);
    // The range check guards the index into outlets_. Without a method, the text is traced but not
    // sent.
    if (st_.cwmethod <= None || st_.cwmethod > CwDaemon)
        return SendResult::NotSent;
    const CwOutlet& outlet = outlets_[static_cast<size_t>(st_.cwmethod)];
    if (!outlet.send)
        return SendResult::NotSent;
    outlet.send(text);
    if (!outlet.busy) {
        const std::uint32_t now = clock_.tickMs();
        // The signed difference stays correct across wraparound of the tick counter. Example: now
        // 10000 with end 12000 and a new text of 3000 ms gives a new end of 15000. An end already
        // passed starts the estimate from now.
        const bool stillSending = static_cast<std::int32_t>(estimatedEndTick_ - now) > 0;
        estimatedEndTick_ = (stillSending ? estimatedEndTick_ : now)
            + static_cast<std::uint32_t>(estimatedSendingMs(text, st_.CWspeedstring.toInt()));
    }
    emit sendingChanged();
    return SendResult::Sent;
}

FunctionKeys::SendResult FunctionKeys::functionKey(int n)
{
    // An out-of-range key neither sends nor stops automatic calling.
    if (n < 1 || n > 12)
        return SendResult::NotSent;
    inhibitdxpeditionzap();
    return SendCWtext(st_.STRingFK[static_cast<size_t>(n - 1)]);
}

FunctionKeys::SendResult FunctionKeys::sendFreeText(const QString& text)
{
    inhibitdxpeditionzap();
    return SendCWtext(text);
}

void FunctionKeys::SpeedButtonRXnowClick()
{
    if (st_.cwmethod <= None || st_.cwmethod > CwDaemon)
        return;
    const CwOutlet& outlet = outlets_[static_cast<size_t>(st_.cwmethod)];
    if (outlet.txOff)
        outlet.txOff();
    // Setting the end to now makes sending() false at once for an outlet without busy. Automatic
    // calling is not stopped here.
    estimatedEndTick_ = clock_.tickMs();
    emit sendingChanged();
}

bool FunctionKeys::txOffShown() const
{
    return st_.cwmethod > None && st_.cwmethod <= CwDaemon;
}

bool FunctionKeys::sending() const
{
    if (!txOffShown())
        return false;
    const CwOutlet& outlet = outlets_[static_cast<size_t>(st_.cwmethod)];
    if (outlet.busy)
        return outlet.busy();
    return static_cast<std::int32_t>(estimatedEndTick_ - clock_.tickMs()) > 0;
}

std::array<QString, 12> FunctionKeys::captions() const
{
    const MacroContext c = context ? context() : MacroContext{};
    std::array<QString, 12> result;
    for (size_t i = 0; i < result.size(); ++i)
        result[i] = functionKeyCaption(st_.STRingFK[i], c);
    return result;
}

QString FunctionKeys::menuEntry(int n) const
{
    const MacroContext c = context ? context() : MacroContext{};
    // n must be 1 to 12, because it indexes STRingFK without a check.
    return QStringLiteral("F%1 = ").arg(n) + replacevariables(st_.STRingFK[static_cast<size_t>(n - 1)], c);
}

void FunctionKeys::startAutoCall(int delaySeconds)
{
    flag_DXpeditionZapp = true;
    zappattempts = 0;
    dxpeditioncalled = 0;
    // The first call goes out at once, and the countdown to the next one starts at the full delay.
    Zapptimer = delaySeconds;
    DXpeditioncall();
}

void FunctionKeys::DXpeditioncall()
{
    // This goes through SendCWtext directly rather than functionKey, so the mode's own calls do
    // not stop it.
    SendCWtext(QStringLiteral("DE ") + st_.Mycall);
    ++dxpeditioncalled;
    emit autoCallChanged();
}

void FunctionKeys::inhibitdxpeditionzap()
{
    if (!flag_DXpeditionZapp)
        return;
    flag_DXpeditionZapp = false;
    emit autoCallChanged();
}

void FunctionKeys::DXpeditionZapp(int delaySeconds, int maxTries)
{
    if (!flag_DXpeditionZapp)
        return;
    --Zapptimer;
    if (Zapptimer > 0) {
        emit autoCallChanged();
        return;
    }
    // Example: delay 3 and maxTries 2. The start sends call 1. The third tick reaches 0, counts
    // attempt 1 and sends call 2. Three ticks later attempt 2 equals the limit, and the mode ends
    // after two calls.
    ++zappattempts;
    // An equality on purpose: lowering the limit below the periods already run keeps the mode
    // going until the operator stops it.
    if (zappattempts == maxTries) {
        flag_DXpeditionZapp = false;
        emit autoCallChanged();
        return;
    }
    Zapptimer = delaySeconds;
    DXpeditioncall();
}

} // namespace qeb
