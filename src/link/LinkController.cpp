/*
 * Runs the UDP link with the sibling programs. Received datagrams go through WSocket1DataAvailable
 * to Processmessage, which parses each line and then either answers over the sender socket or
 * emits a signal for the windows. Every outgoing message passes SendUDPMessage, which checks
 * FlagUDPOK, stores the text in udpMessageText_ and clears FlagUDPOK on any failure, so later
 * sends stop until it is set again. Lamp state lives in SharedState's lanlink fields and in
 * lampColours_, both written by showlanlinkstatus; lamp() and the visibility tests read
 * lampColours_.
 */
#include "link/LinkController.h"

#include "core/Ports.h"
#include "core/SharedState.h"
#include "platform/DatagramSocket.h"

namespace qeb {

using namespace link;

namespace {

const QString kError = QStringLiteral("Error");

// Gives the index into lampColours_. Lamp::Own has no stored colour and gives -1;
// showlanlinkstatus passes only the four sibling lamps, and lamp() reads Own's colour from
// FlagUDPOK instead.
int lampIndex(Lamp which)
{
    switch (which) {
    case Lamp::Cluster: return 0;
    case Lamp::Log: return 1;
    case Lamp::Link: return 2;
    case Lamp::Radio: return 3;
    case Lamp::Own: break;
    }
    return -1;
}

} // namespace

LinkController::LinkController(SharedState& st, DatagramSocket& receiver, DatagramSocket& sender, TracePort& trace,
                               DialogPort& dialogs, QObject* parent)
    : QObject(parent), st_(st), receiver_(receiver), sender_(sender), trace_(trace), dialogs_(dialogs)
{
    // All four lamps start at the status-0 colour, the colour alertListEntryVisible tests for.
    lampColours_.fill(statusColour(0));
    connect(&receiver_, &DatagramSocket::datagramReceived, this, &LinkController::WSocket1DataAvailable);
    connect(&receiver_, &DatagramSocket::receiveFailed, this,
            [this] { trace_.showdebugline(kError, QStringLiteral("UDP WS1 Receiving error")); });
}

bool LinkController::UDPSocket1startListening()
{
    // A port text that yields 0 is treated as a failure without trying to bind.
    const quint16 port = portNumber(st_.PortContest);
    if (port != 0 && receiver_.bind(port))
        return true;
    // The old port is given up either way: the receiver listens on the port set, or nowhere.
    receiver_.unbind();
    if (dialogs_.AskQuestion(QStringLiteral("QEB Contest error"), QStringLiteral("Initializing UDP WS1"), false,
                             st_.clError))
        emit terminateRequested();
    return false;
}

bool LinkController::SendUDPMessage(const QString& port, const QString& message)
{
    if (!st_.FlagUDPOK)
        return false;
    // Stored before any check, so UDPMessageText reports the last attempted message even when
    // sending failed.
    udpMessageText_ = withOwnName(message);
    const quint16 number = portNumber(port);
    if (number == 0) {
        // A port that is not a number cannot be sent to; like any send error it stops sending.
        trace_.showdebugline(kError, QStringLiteral("Queueing UDP WS2 message from ") + st_.PortCluster
                                         + QStringLiteral(" to Port ") + port + QLatin1Char(' ') + udpMessageText_);
        st_.FlagUDPOK = false;
        emit lampsChanged();
        return false;
    }
    // The text goes out as UTF-8 with CR LF appended; sendTo's return value alone decides success.
    if (!sender_.sendTo((udpMessageText_ + QLatin1String("\r\n")).toUtf8(), number)) {
        trace_.showdebugline(kError, QStringLiteral("UDP WS2 Excaption error in ") + port);
        // Off before the dialog, so a send attempted while the dialog is open asks nothing more.
        st_.FlagUDPOK = false;
        emit lampsChanged();
        dialogs_.AskQuestion(QStringLiteral("UDP WS2 sending error"), QStringLiteral(" from") + st_.PortCluster, false,
                             st_.clError);
        return false;
    }
    trace_.showdebugline(QStringLiteral("UDP out"), udpMessageText_);
    return true;
}

void LinkController::sendHello(const QString& program)
{
    SendUDPMessage(siblingPort(st_, program), helloMessage(program));
}

void LinkController::announceAlive()
{
    // Sent in this fixed order. After a failure FlagUDPOK is off, so the remaining HELLOs return
    // at once.
    for (const QString& program : {kCluster, kLink, kLog, kEditor, kRadio})
        sendHello(program);
}

void LinkController::UDPHello1Click()
{
    if (st_.FlagUDPOK)
        announceAlive();
    else
        dialogs_.AskQuestion(QStringLiteral("UDP sending not enabled"), QStringLiteral("Enable it via Settings, Ports tab"),
                             false, st_.clinformation);
}

void LinkController::EditqeblogClick() { sendHello(kLog); }
void LinkController::EditqeblinkClick() { sendHello(kLink); }
void LinkController::EditqebradioClick() { sendHello(kRadio); }

void LinkController::WSocket1DataAvailable(const QByteArray& datagram)
{
    // strerr_ advances through these markers so that an error report names the last stage reached.
    // For example, a failure in the second message reports "Second part ".
    strerr_ = QStringLiteral("WS1 Data available");
    // Longer datagrams are cut to what the receive buffer holds; the receiver goes on.
    const QString text = receiptText(datagram);
    strerr_ = QStringLiteral("WS1 Data in buffer");
    // An empty datagram stops here, with strerr_ left at "WS1 Data in buffer" and no report.
    if (datagram.isEmpty())
        return;
    strerr_ = QStringLiteral("WS1 Data transfered from buffer");
    const QStringList messages = splitReceipt(text);
    if (messages.isEmpty())
        return;
    bool ok = true;
    // With a CR in the text, at most the first two messages are handled, and the second only when
    // the first succeeded. Without a CR, only the first is handled.
    if (text.contains(QLatin1Char('\r'))) {
        strerr_ = QStringLiteral("First part ");
        ok = Processmessage(messages.first());
        if (ok && messages.size() > 1) {
            strerr_ = QStringLiteral("Second part ");
            ok = Processmessage(messages.at(1));
        }
        if (ok)
            strerr_ = QStringLiteral("WS1 Data buffer adjusted");
    } else {
        ok = Processmessage(messages.first());
    }
    if (!ok) {
        trace_.showdebugline(kError, QStringLiteral("UDP WS1 error ") + strerr_);
        trace_.showdebugline(kError, QStringLiteral("UDP WS1 message  ") + text);
    }
}

bool LinkController::Processmessage(const QString& line)
{
    const LinkMessage m = parseMessage(line);
    // A line without a comma is traced as an error but returns true, so the receive path reports
    // nothing more.
    if (m.kind == MessageKind::NoComma) {
        trace_.showdebugline(kError, QStringLiteral("No comma in ") + line);
        return true;
    }
    trace_.showdebugline(QStringLiteral("UDP Rx"), strerr_ + QLatin1Char(' ') + line);
    trace_.showdebugline(m.sender, QLatin1Char(' ') + line);

    switch (m.kind) {
    case MessageKind::Hello:
        synclanlink(m.sender);
        break;
    case MessageKind::Presence:
        // An ON from the cluster program requests the tab list again and resends filterTab_, so a
        // restarted cluster program gets the current choice. OFF and ON from other senders only
        // update their lamp below.
        if (m.sender == kCluster) {
            if (m.rest == QLatin1String("OFF")) {
                emit GroupBoxclusterSetVisible(false);
            } else if (m.rest == QLatin1String("ON")) {
                emit GroupBoxclusterSetVisible(true);
                // Ask for the filter tabs and tell the cluster program which one is chosen.
                SendUDPMessage(st_.PortCluster, clusterTabsRequest());
                SendUDPMessage(st_.PortCluster, clusterFilterTab(filterTab_));
            }
        }
        showlanlinkstatus(m.sender, m.status);
        break;
    case MessageKind::Spot:
        emit clusterSpotReceived(m.call, m.frequencyMHz);
        break;
    case MessageKind::BadSpot:
        // The call is shown all the same; the frequency stays as it was.
        if (!m.call.isEmpty())
            emit clusterCallReceived(m.call);
        // This is the only false result, and it makes WSocket1DataAvailable report the message.
        return false;
    case MessageKind::ClusterTabs:
        emit loadClusterTabs(m.text);
        break;
    case MessageKind::CallToEntry:
        emit callToEntryPanel(m.call);
        break;
    case MessageKind::NoComma:
    case MessageKind::NotForUs:
    case MessageKind::Ignored:
        break;
    }
    return true;
}

void LinkController::synclanlink(const QString& sender)
{
    // Unknown senders have a null port and get no reply. showlanlinkstatus then ignores them too,
    // so nothing changes.
    const QString port = siblingPort(st_, sender);
    if (!port.isNull()) {
        SendUDPMessage(port, onMessage(sender));
        if (sender == kCluster)
            emit DXclustershowhide(true);
    }
    showlanlinkstatus(sender, 2);
}

void LinkController::showlanlinkstatus(const QString& name, int value)
{
    Lamp lamp;
    int* state = nullptr;
    int highest = 2; // the log, link and radio lamps know no "connected" or "disconnected"
    if (name == kCluster) {
        lamp = Lamp::Cluster;
        state = &st_.lanlinkclusterstate;
        highest = 4;
    } else if (name == kLog) {
        lamp = Lamp::Log;
        state = &st_.lanlinklogstate;
    } else if (name == kLink) {
        lamp = Lamp::Link;
        state = &st_.lanlinklinkstate;
    } else if (name == kRadio) {
        lamp = Lamp::Radio;
        state = &st_.lanlinkradiostate;
    } else {
        return;
    }
    *state = value;
    // The state field takes any value, but the lamp changes colour only within 0..highest: the
    // cluster accepts 0 to 4, the others 0 to 2. So a log status of 3 is stored while its lamp
    // keeps its old colour; lampsChanged is emitted either way.
    if (value >= 0 && value <= highest)
        lampColours_[lampIndex(lamp)] = statusColour(value);
    emit lampsChanged();
}

void LinkController::sendShutdownMessages()
{
    SendUDPMessage(st_.PortCluster, offMessage(kCluster));
    SendUDPMessage(st_.portLink, offMessage(kLink));
}

void LinkController::sendLogRecord(const QString& adifLine)
{
    if (st_.NCLogloc == 0 || st_.NCLogloc == 2)
        SendUDPMessage(st_.portLog, logRecord(adifLine));
}

void LinkController::sendMode(const QString& mode)
{
    SendUDPMessage(st_.portLink, linkMode(mode));
}

void LinkController::sendCwText(const QString& text)
{
    if (st_.cwmethod == 2)
        SendUDPMessage(st_.portLink, linkCwText(text));
}

void LinkController::sendTxOff()
{
    if (st_.cwmethod == 2)
        SendUDPMessage(st_.portLink, linkTxOff());
}

void LinkController::QEBLinkminimize1Click()
{
    SendUDPMessage(st_.portLink, linkTerminal());
}

void LinkController::SpeedButtonclusterClick(const QString& call, const QString& frequency)
{
    sendSpot(call, frequency, spotComment(st_));
}

void LinkController::sendSpot(const QString& call, const QString& frequency, const QString& comment)
{
    SendUDPMessage(st_.PortCluster, clusterSpot(call, frequency, comment));
}

void LinkController::ComboBox1Click(int position)
{
    filterTab_ = position;
    SendUDPMessage(st_.PortCluster, clusterFilterTab(position));
}

void LinkController::CopycalltoQEBCluserAlertcalllist(const QString& call)
{
    if (call.trimmed().isEmpty()) {
        dialogs_.AskQuestion(QStringLiteral("QEB Contest error"), QStringLiteral("No call entered"), false, st_.clError);
        return;
    }
    SendUDPMessage(st_.PortCluster, clusterAlertCall(call));
}

void LinkController::FindcallinQEBlog1Click(const QString& call)
{
    SendUDPMessage(st_.portLog, logbookFindCall(call));
}

LampLook LinkController::lamp(Lamp which) const
{
    switch (which) {
    case Lamp::Cluster: return {QStringLiteral("C"), QStringLiteral("QEB Cluster active"), lampColours_[0]};
    case Lamp::Log: return {QStringLiteral("L"), QStringLiteral("QEB Log active"), lampColours_[1]};
    case Lamp::Link: return {QStringLiteral("K"), QStringLiteral("QEB link active"), lampColours_[2]};
    case Lamp::Radio: return {QStringLiteral("R"), QStringLiteral("QEB Radio active"), lampColours_[3]};
    case Lamp::Own: break;
    }
    // Lamp::Own shows this program's own sending switch: status 2 while FlagUDPOK is on, 1 while
    // it is off.
    return {QStringLiteral("T"), QStringLiteral("QEB Contest active"), statusColour(st_.FlagUDPOK ? 2 : 1)};
}

bool LinkController::alertListEntryVisible() const
{
    // Index 0 is the cluster lamp; any colour other than the starting status-0 one counts.
    return lampColours_[0] != statusColour(0);
}

bool LinkController::linkTerminalVisible() const
{
    // Index 2 is the link lamp. This is true only at exactly the status-2 colour, which
    // synclanlink sets on a link HELLO.
    return lampColours_[2] == statusColour(2);
}

} // namespace qeb
