// The call info panel's wiring: what is typed goes to the country file, the call list and the
// multiplier hint; the log's growth goes to the rate and the score.
#include "shell/ui/MainWindow.h"

#include "contest/ContestTiming.h"
#include "contest/DupeCheck.h"
#include "contest/Multipliers.h"
#include "core/Ports.h"
#include "logbook/ui/EntryPanel.h"
#include "lookup/CallInfo.h"
#include "lookup/ui/CallInfoPanel.h"

namespace qeb {

void MainWindow::buildLookup()
{
    callInfo_ = std::make_unique<CallInfo>(sv_.clock);
    connect(entry_, &EntryPanel::callChanged, this, [this] { showCallInfo(); });
    connect(entry_, &EntryPanel::bandChosen, this, [this] { showCallInfo(); });
    connect(entry_, &EntryPanel::exchangeChosen, this, [this] { showCallInfo(); });
    connect(callInfoPanel_, &CallInfoPanel::callChosen, this, [this](const QString& call) {
        entry_->setCall(call);
        entry_->focusCall();
    });
    // The files are read at the start, once the settings name them (FormShow).
}

void MainWindow::loadReferenceFiles()
{
    const QString scp = st_.checkPartialFile.trimmed().isEmpty() ? defaultScpPath(sv_.stationDirectory) : st_.checkPartialFile;
    const QString cty = st_.countryFile.trimmed().isEmpty() ? defaultCtyPath(sv_.stationDirectory) : st_.countryFile;
    const QStringList problems = callInfo_->loadReferenceFiles(scp, cty);
    // Said once, in the debug window and under the panel; the panel works with what was read.
    for (const QString& problem : problems)
        sv_.trace.showdebugline(QStringLiteral("Error"), problem);
    callInfoPanel_->showProblem(problems.join(QLatin1Char('\n')));
    callInfo_->setOwnPosition(st_.Mygrid, st_.Mycall);
    refreshRate();
    showCallInfo();
}

void MainWindow::showCallInfo()
{
    callInfo_->follow(grid_);
    callInfo_->setOwnPosition(st_.Mygrid, st_.Mycall); // either may have changed in the settings
    const QString call = entry_->fields().call.trimmed().toUpper();
    callInfoPanel_->setColours({st_.Clcallfound, st_.ClworkedPX, st_.Clnewgridonband});
    if (call.isEmpty()) {
        callInfoPanel_->showCall(call, {}, {}, {}, {}, {});
        return;
    }
    const EntryFields entry = entry_->fields();
    const QString band = entry.band.trimmed();
    const DupeRules rules = DupeRules::of(st_);
    const DupeTimes times = dupeTimesNow(st_, *timing_, sv_.clock);
    const auto listed = [&](const std::vector<CallMatch>& matches) {
        std::vector<CallInfoPanel::Listed> out;
        out.reserve(matches.size());
        for (const CallMatch& m : matches) {
            const bool duplicate =
                m.inLog && checkforduplicateQSO(dupes_->index(), grid_, m.call, band, entry.mode, rules, times).duplicate;
            out.push_back({m, duplicate});
        }
        return out;
    };
    callInfoPanel_->showCall(call, callInfo_->countryOf(call),
                             multipliers_->hintFor(grid_, call, entry.exchangeReceived, band), band,
                             listed(callInfo_->partial(call)), listed(callInfo_->nPlusOne(call)));
}

void MainWindow::refreshRate()
{
    if (!callInfo_)
        return;
    callInfo_->follow(grid_);
    const int multipliers = static_cast<int>(multipliers_->SGMultipliers.columnTotal(MultiplierBandTable::ColMult));
    callInfoPanel_->showRate(callInfo_->rateText(), callInfo_->scoreText(multipliers, st_.pointsPerQso));
}

QString MainWindow::proposedScore()
{
    if (!callInfo_)
        return {};
    callInfo_->follow(grid_);
    const int multipliers = static_cast<int>(multipliers_->SGMultipliers.columnTotal(MultiplierBandTable::ColMult));
    return QString::number(callInfo_->claimedScore(multipliers, st_.pointsPerQso));
}

} // namespace qeb
