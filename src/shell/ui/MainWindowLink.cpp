// The main window's station link: the sockets, the status lamps, the DX cluster panel, and the
// messages that logging and shutting down send. The link itself (LinkController) and the panel
// (ClusterPanel) do the work; this file only connects them to the rest of the window.
#include "shell/ui/MainWindow.h"

#include "contest/DupeCheck.h"
#include "core/Ports.h"
#include "core/SharedState.h"
#include "core/TimeTexts.h"
#include "link/LinkController.h"
#include "link/LogIntake.h"
#include "logbook/ui/LogView.h"
#include "link/ui/ClusterPanel.h"
#include "logbook/Logbook.h"
#include "logbook/ui/EntryPanel.h"
#include "platform/DatagramSocket.h"
#include "core/ui/ColourConvert.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>

namespace qeb {

// Creates the link controller and the log intake and connects them to the cluster panel, the entry
// panel and the logbook. It expects cluster_, entry_, logbook_ and dupes_ to be built already,
// because it connects to them and sets the logbook's callback. Listening starts only later, in
// startLink.
void MainWindow::buildLink()
{
    DatagramSocket* receiver = sv_.linkReceiver;
    DatagramSocket* sender = sv_.linkSender;
    // When the services supply no socket, the window creates and owns a QuietDatagramSocket, so
    // the controller always gets a reference to a live socket for as long as the window exists.
    if (!receiver) {
        ownLinkReceiver_ = std::make_unique<QuietDatagramSocket>();
        receiver = ownLinkReceiver_.get();
    }
    if (!sender) {
        ownLinkSender_ = std::make_unique<QuietDatagramSocket>();
        sender = ownLinkSender_.get();
    }
    link_ = std::make_unique<LinkController>(st_, *receiver, *sender, sv_.trace, sv_.dialogs);
    connect(link_.get(), &LinkController::lampsChanged, this, &MainWindow::paintLamps);
    connect(link_.get(), &LinkController::terminateRequested, this, [this] { endapplication(); });
    connect(link_.get(), &LinkController::DXclustershowhide, this, &MainWindow::DXclustershowhide);
    // The radio panel stays visible while the cluster group, the cluster button or the radios are
    // shown. Hiding the cluster therefore does not take the radios away.
    connect(link_.get(), &LinkController::GroupBoxclusterSetVisible, this, [this](bool visible) {
        cluster_->setVisible(visible);
        Panel1dxradio->setVisible(visible || SpeedButtoncluster->isVisible() || radiosShown_);
    });
    connect(link_.get(), &LinkController::loadClusterTabs, cluster_, &ClusterPanel::showTabs);
    connect(link_.get(), &LinkController::clusterCallReceived, cluster_, &ClusterPanel::showCall);
    connect(link_.get(), &LinkController::callToEntryPanel, this, [this](const QString& call) { entry_->setCall(call); });
    connect(link_.get(), &LinkController::clusterSpotReceived, this, [this](const QString& call, double mhz) {
        // showSpot reports what the spot changed. A call that CheckifDXcallisinlog finds (index 0
        // or more) takes Clcallfound, and a negative result puts the window colour back.
        const ClusterSpotState::Change change = cluster_->showSpot(call, mhz);
        // A spot on the band being worked stands out; any other spot keeps the window colour.
        cluster_->setFrequencyColour(MISC_determineband(mhz) == entry_->band() ? st_.Clnewgridonband : clWindow);
        // The radios follow spots with rig control; the look-up runs once per new frequency.
        if (change.frequencyChanged && st_.flagCheckifDXcallisinlog)
            cluster_->setCallColour(dupes_->CheckifDXcallisinlog(cluster_->call()) >= 0 ? st_.Clcallfound : clWindow);
    });

    connect(cluster_, &ClusterPanel::filterTabChosen, link_.get(), &LinkController::ComboBox1Click);
    connect(cluster_, &ClusterPanel::carryOver, this, &MainWindow::carrySpotOver);
    connect(cluster_, &ClusterPanel::copyCallToEntry, this, [this](const QString& call) { entry_->copyCallIn(call); });
    connect(cluster_, &ClusterPanel::findCallInLog, this, &MainWindow::Searchlog);
    connect(cluster_, &ClusterPanel::copyFrequencyToEntry, this,
            [this](const QString& frequency) { entry_->setFrequency(frequency, false); });
    // The cluster button sends the entry panel's call with surrounding spaces removed, together
    // with the frequency exactly as typed.
    connect(SpeedButtoncluster, &QPushButton::clicked, this, [this] {
        const EntryFields entry = entry_->fields();
        link_->SpeedButtonclusterClick(entry.call.trimmed(), entry.frequency);
    });

    // Every record the logbook hands over for the logbook program goes out through the link
    // controller's sendLogRecord.
    logbook_->sendToLogbookProgram = [this](const QString& line) { link_->sendLogRecord(line); };
    connect(entry_, &EntryPanel::modeChosen, link_.get(), &LinkController::sendMode);
    connect(entry_, &EntryPanel::alertListRequested, link_.get(), &LinkController::CopycalltoQEBCluserAlertcalllist);
    connect(entry_, &EntryPanel::findInLogbookRequested, link_.get(), &LinkController::FindcallinQEBlog1Click);
    // The entry panel asks the link each time whether the alert-list entry is visible, rather than
    // keeping a copy of that state.
    entry_->alertListShown = [this] { return link_->alertListEntryVisible(); };

    // ADIF records from digital-mode programs go straight into the log.
    intake_ = new LogIntake(st_, *logbook_, grid_, sv_.dialogs, sv_.trace,
                            sv_.intakeReceiver ? sv_.intakeReceiver : new QuietDatagramSocket, this);
    // A QSO taken in by the intake leaves edit mode, clears the entry panel and refreshes the
    // count, the view at its last page and the rate. These are much the same steps as logging by
    // hand.
    connect(intake_, &LogIntake::qsoLogged, this, [this] {
        st_.sgeditmode = false;
        logView_->sycsg3editmode(false);
        entry_->Resetentrydata(false);
        showQsoCount();
        refreshLogView(true);
        refreshRate();
    });
    // The window becomes the event filter of these three lamps only; the cluster lamp and the own
    // lamp get none.
    for (QLabel* lamp : {Editqeblog, Editqeblink, Editqebradio})
        lamp->installEventFilter(this);
}

// Call after buildLink. Both sockets start listening, the alive announcement goes out only when
// FlagUDPOK is set, and the lamps are painted once so they show the state at once.
void MainWindow::startLink()
{
    link_->UDPSocket1startListening();
    intake_->UDPSocket3startListening();
    if (st_.FlagUDPOK)
        link_->announceAlive();
    paintLamps();
}

// Each of the five labels takes its colour and tooltip from the controller's LampLook for its
// lamp. All five are repainted on every lampsChanged.
void MainWindow::paintLamps()
{
    const std::pair<QLabel*, link::Lamp> lamps[] = {{Editqebcluster, link::Lamp::Cluster},
                                                    {Editqeblog, link::Lamp::Log},
                                                    {Editqeblink, link::Lamp::Link},
                                                    {Editqebradio, link::Lamp::Radio},
                                                    {EditZAROzuzovo, link::Lamp::Own}};
    for (const auto& [label, which] : lamps) {
        const link::LampLook look = link_->lamp(which);
        setBackground(label, look.colour);
        label->setToolTip(look.hint);
    }
}

// Keeps the cluster panel, its button and the DXClustershow1 menu tick in step. The radio panel
// still stays up while the radios are shown.
void MainWindow::DXclustershowhide(bool show)
{
    cluster_->setVisible(show);
    SpeedButtoncluster->setVisible(show);
    findChild<QAction*>(QStringLiteral("DXClustershow1"))->setChecked(show);
    Panel1dxradio->setVisible(show || radiosShown_);
}

// A non-contest QSO goes out through sendSpot with a single space as the third argument. Otherwise
// it takes the cluster button's path, and only that trace line carries the call and frequency.
void MainWindow::autoSpot(const QString& call, const QString& frequency, bool nonContest)
{
    if (nonContest) {
        link_->sendSpot(call, frequency, QStringLiteral(" "));
        sv_.trace.showdebugline(QStringLiteral("Logged"), QStringLiteral("UDP WS2 out Manual log auto alert"));
        return;
    }
    link_->SpeedButtonclusterClick(call, frequency);
    sv_.trace.showdebugline(QStringLiteral("UDP out"), QStringLiteral("UDP WS2 out Manual log auto alert") + call
                                                           + QLatin1Char(',') + frequency + QStringLiteral(", "));
}

// Takes the frequency first and the call second, unlike autoSpot. When the frequency field is
// hidden an error question appears instead, but the call is still set.
void MainWindow::carrySpotOver(const QString& frequency, const QString& call)
{
    // The active radio follows with rig control; the entry panel takes frequency and call.
    if (entry_->frequencyShown())
        entry_->setFrequency(frequency, true);
    else
        sv_.dialogs.AskQuestion(QStringLiteral("QEB Contest error"), QStringLiteral("Frequency not shown in Log panel"),
                                false, st_.clError);
    entry_->setCall(call);
}

} // namespace qeb
