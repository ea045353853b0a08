// The station link at run time: it listens for the sibling programs' messages on PortContest,
// acts on them, sends this program's messages, and keeps the state of the status lamps.
//
// It owns no widgets. What a received message asks of the windows (show the cluster panel, a
// spot, the filter tabs, a call for the entry panel) leaves as a signal with the parsed
// arguments, so the main window only connects signals; the lamps are plain state that the window
// paints after lampsChanged.
//
// Sending uses one socket for the whole run and sends each message at once: no reconnect per
// message and no wait after it, so a send never runs the event loop and can safely happen from
// inside a receive. Nothing is sent while FlagUDPOK is off; a send error turns it off until the
// operator enables sending again.
//
// Threading: everything runs on the thread that owns the sockets (the user-interface thread).
#pragma once

#include "link/LinkProtocol.h"

#include <QObject>
#include <QString>

#include <array>

namespace qeb {

class DatagramSocket;
class DialogPort;
class TracePort;
struct SharedState;

class LinkController : public QObject {
    Q_OBJECT
public:
    // `receiver` and `sender` stay the caller's; `receiver` is connected at once.
    LinkController(SharedState& st, DatagramSocket& receiver, DatagramSocket& sender, TracePort& trace,
                   DialogPort& dialogs, QObject* parent = nullptr);

    // (Re)starts listening on PortContest, releasing any earlier port. On failure asks the
    // operator ("QEB Contest error" / "Initializing UDP WS1"); a confirmation emits
    // terminateRequested. True while listening.
    bool UDPSocket1startListening();

    // Sends "ZAROzuzovo," + message + CR LF to 127.0.0.1 at `port` while FlagUDPOK is on.
    // True when the datagram left.
    bool SendUDPMessage(const QString& port, const QString& message);

    // The five HELLOs: cluster, link, log, editor, radio, in that order.
    void announceAlive();
    // The "UDP Hello" menu entry: announceAlive while sending is on, else tells the operator.
    void UDPHello1Click();
    // A click on lamp L, K or R: that program's HELLO alone.
    void EditqeblogClick();
    void EditqeblinkClick();
    void EditqebradioClick();

    // Received text: one datagram as it came.
    void WSocket1DataAvailable(const QByteArray& datagram);
    // Acts on one message line. False when its processing failed (a spot whose frequency is not
    // a number); the receive path reports that.
    bool Processmessage(const QString& line);
    // Answers a HELLO from `sender`.
    void synclanlink(const QString& sender);
    // Records a sibling's status (0 to 4) and colours its lamp.
    void showlanlinkstatus(const QString& name, int value);

    // --- Messages the rest of the program sends
    // Shut-down: "QEBCluster,0,OFF" then "QEBLink,0,OFF".
    void sendShutdownMessages();
    // A logged contact for the logbook program, while NCLogloc is 0 (UDP) or 2 (both).
    void sendLogRecord(const QString& adifLine);
    // The entry panel's mode was chosen.
    void sendMode(const QString& mode);
    // CW text and TX off for the link terminal, while cwmethod is 2 (QEB Link).
    void sendCwText(const QString& text);
    void sendTxOff();
    // The "QEB Link terminal" menu entry.
    void QEBLinkminimize1Click();
    // "Spot DX" from the entry panel's call and frequency texts, with the contest comment.
    void SpeedButtonclusterClick(const QString& call, const QString& frequency);
    // A spot with an explicit comment (a contact logged outside the contest spots with " ").
    void sendSpot(const QString& call, const QString& frequency, const QString& comment);
    // The cluster panel's filter choice: remembers it and sends it. Position counts from 1, 0
    // when nothing is selected.
    void ComboBox1Click(int position);
    // Remembers the filter choice without sending (the panel's list was reloaded).
    void setClusterFilterTab(int position) { filterTab_ = position; }
    // The call menu's alert-list entry; an empty call is refused with a dialog.
    void CopycalltoQEBCluserAlertcalllist(const QString& call);
    // The call menu's find-in-logbook entry.
    void FindcallinQEBlog1Click(const QString& call);

    // --- Lamps
    link::LampLook lamp(link::Lamp which) const;
    // The alert-list entry of the call menu shows while lamp C is not red.
    bool alertListEntryVisible() const;
    // The "QEB Link terminal" menu entry shows while lamp K is lime.
    bool linkTerminalVisible() const;

    // The progress marker of the receive path, quoted in its error reports.
    const QString& strerr() const { return strerr_; }
    const QString& UDPMessageText() const { return udpMessageText_; }

signals:
    // Lamp colours or the sending switch changed; read lamp() again.
    void lampsChanged();
    // The cluster program's HELLO: show (true) the cluster panel and its companions in full.
    void DXclustershowhide(bool show);
    // The cluster program's ON (true) or OFF (false): only the group GroupBoxcluster.
    void GroupBoxclusterSetVisible(bool visible);
    // A DX spot for the cluster panel.
    void clusterSpotReceived(const QString& call, double frequencyMHz);
    // A spot whose frequency did not read: only its call is news for the panel.
    void clusterCallReceived(const QString& call);
    // The cluster program's filter tab list ("3,All,DX[1],Local,").
    void loadClusterTabs(const QString& tabList);
    // A call for the entry panel, to be handled as if typed and clicked.
    void callToEntryPanel(const QString& call);
    // The operator chose to end the program after the receiver failed to start.
    void terminateRequested();

private:
    void sendHello(const QString& program);

    SharedState& st_;
    DatagramSocket& receiver_;
    DatagramSocket& sender_;
    TracePort& trace_;
    DialogPort& dialogs_;
    QString strerr_;
    QString udpMessageText_;
    int filterTab_ = 0;
    std::array<Colour, 4> lampColours_; // cluster, log, link, radio
};

} // namespace qeb
