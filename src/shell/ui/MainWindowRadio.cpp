// The main window's radios and CW: the rig control client and its radios panel, the CW keyer
// and cwdaemon, the function keys and the keys of the keyboard that send them. The work is done
// by RigClient, CwKeyer, CwDaemonSender and FunctionKeys and shown by their panels and windows;
// this file only connects them to the rest of the window.
#include "shell/ui/MainWindow.h"

#include "core/Ports.h"
#include "core/SharedState.h"
#include "link/LinkController.h"
#include "link/ui/ClusterPanel.h"
#include "logbook/ui/EntryPanel.h"
#include "logbook/ui/LogView.h"
#include "platform/ModemLines.h"
#include "radio/CwDaemonSender.h"
#include "radio/CwKeyer.h"
#include "radio/FunctionKeys.h"
#include "radio/RigClient.h"
#include "radio/ui/CwKeyboardWindow.h"
#include "radio/ui/FunctionKeyPanel.h"
#include "radio/ui/RadioPanel.h"
#include "radio/ui/RigStatusWindow.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPushButton>

#include <cmath>

namespace qeb {

void MainWindow::buildRadio()
{
    // --- Rig control: the radios panel sits beside the cluster panel.
    rig_ = std::make_unique<RigClient>(st_, sv_.dialogs, sv_.trace);
    radioPanel_ = new RadioPanel(st_, Panel1dxradio);
    Panel1dxradio->layout()->addWidget(radioPanel_);
    radioPanel_->radiohowhide(false, false);
    connect(rig_.get(), &RigClient::ParamsChangeEvent, this, [this](int n) {
        const RadioData& radio = rig_->radio(n);
        radioPanel_->showRadio(n, radio);
        if (radio.online && n == st_.activeradio)
            ActiveRadioData(radio.frequencyText, radio.mode, radio.band);
        radioPanel_->radiohowhide(rig_->radio(1).online, rig_->radio(2).online);
    });
    connect(rig_.get(), &RigClient::RigTypeChangeEvent, this,
            [this](int n) { radioPanel_->showRadio(n, rig_->radio(n)); });
    connect(radioPanel_, &RadioPanel::radiosShown, this, [this](bool shown) {
        radiosShown_ = shown;
        Panel1dxradio->setVisible(shown || !cluster_->isHidden());
        findChild<QAction*>(QStringLiteral("Radioshow1"))->setChecked(!Panel1dxradio->isHidden());
    });
    connect(radioPanel_, &RadioPanel::activeRadioChosen, this, [this](int n) {
        // The power of the radio now in use goes into the entry panel (when one is set for it).
        const QString power = n == 2 ? st_.MyR2power : st_.MyR1power;
        if (!power.isEmpty())
            entry_->setPower(power);
        const RadioData& radio = rig_->radio(n);
        if (radio.online)
            ActiveRadioData(radio.frequencyText, radio.mode, radio.band);
    });
    connect(radioPanel_, &RadioPanel::copyFrequencyRequested, this, [this](int n) {
        if (!entry_->frequencyShown())
            return;
        entry_->setFrequency(radioPanel_->frequencyText(n), false);
        if (n == 1)
            entry_->setMode(radioPanel_->modeText(1));
    });

    // Tuning: the entry panel's frequency, the log view and the cluster's spots.
    const auto tune = [this](const QString& mhz) {
        if (rig_->connected())
            rig_->Setradiofreq(mhz);
    };
    connect(entry_, &EntryPanel::tuneRequested, this, tune);
    connect(logView_, &LogView::tuneRequested, this, tune);
    logView_->radioConnected = [this] { return rig_->connected(); };
    connect(link_.get(), &LinkController::clusterSpotReceived, this, [this](const QString&, double mhz) {
        // Each radio whose "Follow DX spots" box is ticked goes to every new spot.
        const qint64 hz = std::llround(mhz * 1000000.0);
        if (st_.window.CheckBoxR1)
            rig_->SetRadio1frequency(1, hz);
        if (st_.window.CheckBoxR2)
            rig_->SetRadio1frequency(2, hz);
    });
    connect(cluster_, &ClusterPanel::carryOver, this, [this, tune](const QString& frequency, const QString&) {
        // With the entry panel's frequency shown, its double-click handling tunes the radio.
        if (!entry_->frequencyShown())
            tune(frequency);
    });

    // --- CW: the serial keyer, cwdaemon and the link program.
    CwKeyboardWindow::Host keyerHost;
    ModemLines* lines = sv_.cwLines;
    if (!lines) {
        ownCwLines_ = std::make_unique<SerialModemLines>();
        lines = ownCwLines_.get();
    }
    keyer_ = std::make_unique<CwKeyer>(st_, *lines, sv_.dialogs, sv_.trace);
    new CwKeyerTimer(*keyer_, this);
    keyerWindow_ = new CwKeyboardWindow(st_, *keyer_, sv_.dialogs, sv_.trace, keyerHost, this);
    keyerWindow_->setWindowFlag(Qt::Window);
    cwDaemon_ = new CwDaemonSender(st_, this);

    fkeys_->context = [this] {
        const EntryFields e = entry_->fields();
        return MacroContext{st_.contest_abbr, e.call.trimmed(), st_.Mycall, e.serialSent,
                            e.reportSent,     e.exchangeSent,   st_.MyFirstName};
    };
    fkeys_->setOutlet(FunctionKeys::SerialKeyer,
                      {[this](const QString& text) { keyer_->CW_Send(text); },
                       [this] { keyer_->clearCWKeyboardbuffer(); },
                       [this] { return !keyer_->CW_Buffer().isEmpty() || keyer_->CW_State() != CwKeyer::cw_wait; }});
    fkeys_->setOutlet(FunctionKeys::LinkProgram, {[this](const QString& text) { link_->sendCwText(text); },
                                                  [this] { link_->sendTxOff(); }, {}});
    fkeys_->setOutlet(FunctionKeys::CwDaemon, {[this](const QString& text) {
                                                   QString error;
                                                   if (!cwDaemon_->setSpeed(st_.CWspeedstring.toInt(), &error)
                                                       || !cwDaemon_->send(text, &error))
                                                       sv_.dialogs.AskQuestion(QStringLiteral("QEB Contest error"),
                                                                               QStringLiteral("cwdaemon: ") + error,
                                                                               false, st_.clError);
                                               },
                                               [this] { cwDaemon_->abort(); },
                                               [this] { return cwDaemon_->busy(); }});
    connect(fkeys_.get(), &FunctionKeys::noExchange, this, [this] { entry_->focusField(EntryField::ExchangeSent); });
    fkPanel_->bindKeys(this);

    // The captions show what would be sent now.
    connect(entry_, &EntryPanel::callChanged, fkPanel_, &FunctionKeyPanel::SetFKCaptions);
    connect(entry_, &EntryPanel::entryCleared, fkPanel_, &FunctionKeyPanel::SetFKCaptions);
    connect(entry_, &EntryPanel::sentFieldsChanged, fkPanel_, &FunctionKeyPanel::SetFKCaptions);
    connect(link_.get(), &LinkController::callToEntryPanel, fkPanel_, &FunctionKeyPanel::SetFKCaptions);

    // --- Menus
    const auto command = [this](const char* name, auto handler) {
        QAction* action = findChild<QAction*>(QString::fromLatin1(name));
        action->setEnabled(true);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    command("ConnecttoOmniRig1", [this] { ConnecttoOmniRig1Click(true); });
    command("OmniRigshow1", [this] { ConnecttoOmniRig1Click(true); });
    command("Connectatstartup1", [this](bool on) { st_.OmniRigAutoInstal = on; });
    for (const char* name : {"RunOmniRig1", "RunOmniRig2"})
        command(name, [this] { RunOmniRig1Click(); });
    // Both radio groups follow the tick; the panel shows while a radio or the cluster does.
    command("Radioshow1", [this](bool on) { radioPanel_->radiohowhide(on, on); });
    command("CWkeyboardpanel1", [this] {
        keyerWindow_->show();
        keyerWindow_->raise();
    });
}

void MainWindow::startRadio()
{
    fkPanel_->SetFKCaptions();
    fkPanel_->SyncSpeedbuttonRXNow();
    radioPanel_->setActiveRadio(st_.activeradio == 2 ? 2 : 1);
    if (st_.OmniRigAutoInstal)
        ConnecttoOmniRig1Click(false);
    // The keyer window's "Invert" counts from the start, before the window is first shown.
    keyerWindow_->LoadcwkeyboardINIdata();
    if (st_.cwmethod == FunctionKeys::SerialKeyer && !cwKeyDevice(st_).isEmpty())
        keyer_->OpenCWKeyboardport();
}

void MainWindow::ConnecttoOmniRig1Click(bool showStatus)
{
    // The status window exists from the first connection on and follows the client.
    if (!rigStatus_) {
        rigStatus_ = new RigStatusWindow(*rig_, this);
        rigStatus_->setWindowFlag(Qt::Window);
        connect(rig_.get(), &RigClient::RigTypeChangeEvent, rigStatus_, &RigStatusWindow::showModel);
        connect(rig_.get(), &RigClient::StatusChangeEvent, rigStatus_, &RigStatusWindow::showStatus);
        connect(rig_.get(), &RigClient::ParamsChangeEvent, rigStatus_, &RigStatusWindow::showParams);
    }
    if (rig_->CreateRigControl() && showStatus) {
        rigStatus_->show();
        rigStatus_->raise();
    }
}

void MainWindow::RunOmniRig1Click()
{
    // Starts the rig server of each radio that needs one.
    QStringList started;
    QStringList problems;
    for (int n = 1; n <= 2; ++n) {
        if (rig_->serverCommand(n).isEmpty())
            continue;
        const QString error = rig_->runServer(n);
        if (error.isEmpty())
            started << rig_->serverCommand(n);
        else
            problems << error;
    }
    if (!problems.isEmpty() || started.isEmpty()) {
        const QString text = problems.isEmpty()
            ? QStringLiteral("No radio is set to use a rig server (model 2, NET rigctl); nothing was started")
            : problems.join(QLatin1Char('\n'));
        sv_.dialogs.AskQuestion(QStringLiteral("QEB Contest error"), text, false, st_.clError);
        return;
    }
    const QString text = QStringLiteral("Started ") + started.join(QStringLiteral("; "));
    sv_.trace.showdebugline(QStringLiteral("Info"), text);
    sv_.dialogs.showconfirm(text, 3, 10, st_.clinformation);
}

void MainWindow::ActiveRadioData(const QString& frequency, const QString& mode, const QString& band)
{
    // The active radio feeds the entry panel: frequency, band (with its band handling) and
    // mode (with its reports and the link program's mode message), each only when it changed.
    if (entry_->frequencyShown() && entry_->fields().frequency != frequency)
        entry_->setFrequency(frequency, false);
    if (!band.isEmpty() && entry_->band() != band)
        entry_->chooseBand(band);
    if (!mode.isEmpty() && mode != QLatin1String("Unknown") && entry_->mode() != mode)
        entry_->setMode(mode);
}

} // namespace qeb
