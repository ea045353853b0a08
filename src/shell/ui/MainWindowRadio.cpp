// The main window's radios and CW: the function keys, where their messages go, and the keys of
// the keyboard that send them. The function keys (FunctionKeys) and their row
// (FunctionKeyPanel) do the work; this file only connects them to the rest of the window.
#include "shell/ui/MainWindow.h"

#include "core/SharedState.h"
#include "link/LinkController.h"
#include "logbook/ui/EntryPanel.h"
#include "radio/FunctionKeys.h"
#include "radio/ui/FunctionKeyPanel.h"

namespace qeb {

void MainWindow::buildRadio()
{
    fkeys_->context = [this] {
        const EntryFields e = entry_->fields();
        return MacroContext{st_.contest_abbr, e.call.trimmed(), st_.Mycall, e.serialSent,
                            e.reportSent,     e.exchangeSent,   st_.MyFirstName};
    };
    fkeys_->setOutlet(FunctionKeys::LinkProgram, {[this](const QString& text) { link_->sendCwText(text); },
                                                  [this] { link_->sendTxOff(); }, {}});
    connect(fkeys_.get(), &FunctionKeys::noExchange, this, [this] { entry_->focusField(EntryField::ExchangeSent); });
    fkPanel_->bindKeys(this);

    // The captions show what would be sent now.
    connect(entry_, &EntryPanel::callChanged, fkPanel_, &FunctionKeyPanel::SetFKCaptions);
    connect(entry_, &EntryPanel::entryCleared, fkPanel_, &FunctionKeyPanel::SetFKCaptions);
    connect(entry_, &EntryPanel::sentFieldsChanged, fkPanel_, &FunctionKeyPanel::SetFKCaptions);
    connect(link_.get(), &LinkController::callToEntryPanel, fkPanel_, &FunctionKeyPanel::SetFKCaptions);
}

void MainWindow::startRadio()
{
    fkPanel_->SetFKCaptions();
    fkPanel_->SyncSpeedbuttonRXNow();
}

} // namespace qeb
