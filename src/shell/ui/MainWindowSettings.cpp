// The main window's settings dialog: what a change in the dialog does to the window at once.
// The dialog (SettingsDialog) edits the shared state and checks every value; this file only
// connects its callbacks to the parts of the window that follow a setting.
#include "shell/ui/MainWindow.h"

#include "config/MainConfig.h"
#include "config/ui/SettingsDialog.h"
#include "core/Ports.h"
#include "core/SharedState.h"
#include "core/ui/ColourConvert.h"
#include "link/LinkController.h"
#include "link/LogIntake.h"
#include "logbook/Logbook.h"
#include "logbook/ui/EntryPanel.h"
#include "platform/Desktop.h"
#include "platform/ui/ScreenFit.h"
#include "radio/CwKeyer.h"
#include "radio/RigClient.h"
#include "radio/ui/FunctionKeyPanel.h"
#include "shell/ui/MainWindowCommands.h"

#include <QAction>
#include <QMenu>

namespace qeb {

void MainWindow::buildSettings()
{
    SettingsDialog::Host host;
    host.captionChanged = [this] { updateCaption(); };
    host.entryCheckChanged = [this](bool on) { SetLabel7colour(on); };
    host.debugModeChanged = [this](bool) { commands_->applyConfiguration(); };
    host.logOptionsChanged = [this](int field, bool on) { entry_->setlogoptiondisplay(field, on); };
    host.portContestChanged = [this] { link_->UDPSocket1startListening(); };
    host.remoteLogChanged = [this] {
        if (st_.flagLogAcceptRemoteLogEntries)
            intake_->UDPSocket3startListening();
        else
            intake_->stopListening();
    };
    host.cwMethodChanged = [this] { fkPanel_->SyncSpeedbuttonRXNow(); };
    host.initialiseKeyer = [this] { keyer_->initialiskeypoard(); };
    host.openKeyerPort = [this] { keyer_->OpenCWKeyboardport(); };
    host.closeKeyerPort = [this] { keyer_->closeCWKeyboardport(); };
    host.keyerPortOpen = [this] { return keyer_->CWPortOpen(); };
    host.syncColors = [this] { SyncColors(); };
    host.configurationLoaded = [this] {
        // "Load" read the file again: the window takes its bounds, captions and columns.
        placeOnScreen(this, QRect(st_.window.left, st_.window.top, st_.window.width, st_.window.height));
        updateCaption();
        commands_->applyConfiguration(); // the Test menu, the web links' captions, "Connect at startup"
        setBackground(ListBoxmultipliers, st_.window.multiplierListColour);
        setColumnTicksFromState();
        SetColumns();
        SyncColors();
        fkPanel_->SetFKCaptions();
        fkPanel_->SyncSpeedbuttonRXNow();
    };
    host.saveConfiguration = [this] {
        storeColumnTicksInState();
        QString error;
        if (!WriteINIData(st_, mainConfigPath(st_), &error))
            sv_.dialogs.AskQuestion(QStringLiteral("QEB Contest error"), error, false, st_.clError);
    };
    host.functionKeysChanged = [this] {
        // Called as the dialog closes: the buttons and the menu ticks show what it set.
        fkPanel_->SetFKCaptions();
        commands_->applyConfiguration();
    };
    host.rigSettingsChanged = [this] {
        // A connected rig control starts again on the new settings.
        if (rig_->connected()) {
            rig_->KillRigControl();
            rig_->CreateRigControl();
        }
    };
    host.openContestLog = [this](const QString& path) { openLog([&] { return logbook_->openspecifiedlogbook(path); }); };
    host.editFile = [this](const QString& path) { return sv_.desktop.editFile(path); };
    host.help = [this] { commands_->openHelp(QStringLiteral("settings")); };
    host.referenceFilesChanged = [this] { loadReferenceFiles(); };
    settings_ = new SettingsDialog(st_, sv_.dialogs, sv_.trace, std::move(host), this);
    settings_->setWindowFlag(Qt::Window);
    connect(keyer_.get(), &CwKeyer::portOpenChanged, settings_, &SettingsDialog::refreshPortLamp);

    commands_->setShowSettings([this] { settings_->showSettings(); });
}

} // namespace qeb
