// The main window's logbook side: logging from the entry panel, opening and saving logs,
// the duplicate search and prior contacts, the multipliers and the contest being applied,
// and the log view's column choices. The layout, menus, clock and shut-down are in
// MainWindow.cpp.
#include "shell/ui/MainWindow.h"

#include "core/Defaults.h"
#include "core/LogGrid.h"
#include "core/ModeList.h"
#include "core/Ports.h"
#include "core/TextCodec.h"
#include "core/TimeTexts.h"
#include "platform/Clock.h"
#include "contest/ContestTiming.h"
#include "contest/DupeCheck.h"
#include "contest/ContestEditorRules.h"
#include "contest/Multipliers.h"
#include "contest/ui/ContestEditor.h"
#include "logbook/BackupRestore.h"
#include "logbook/LogTools.h"
#include "logbook/Logbook.h"
#include "logbook/ColumnChoice.h"
#include "logbook/ui/EntryPanel.h"
#include "logbook/ui/LogTableModel.h"
#include "logbook/ui/LogView.h"
#include "core/ui/ColourConvert.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QComboBox>
#include <QSet>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTableWidget>
#include <QTimer>

namespace qeb {

// ---------------------------------------------------------------------------------------------
// Columns of the log view

// The configuration stores each column item's tick inverted; the column pass clicks every
// item once, which turns the ticks back to what the file holds.
void MainWindow::setColumnTicksFromState()
{
    const ColumnMenuTicks& t = st_.window.columns;
    const std::pair<const char*, bool> ticks[] = {
        {"Band1", t.Band1},       {"Power1", t.Power1},     {"Grid1", t.Grid1},         {"IOTA1", t.IOTA1},
        {"Name1", t.Name1},       {"Comments1", t.Comments1}, {"Frequency1", t.Frequency1}, {"Mycall1", t.Mycall1},
        {"MyGrid1", t.MyGrid1},   {"Submode1", t.Submode1}, {"Satname1", t.Satname1},   {"Contest1", t.Contest1},
        {"State1", t.State1},     {"Sig1", t.Sig1},         {"Siginfo1", t.Siginfo1},   {"QSOendtime1", t.QSOendtime1},
        {"QTH1", t.QTH1},         {"Debug1", t.Debug1},     {"Points1", t.Points1},
    };
    for (const auto& [name, tick] : ticks)
        findChild<QAction*>(QString::fromLatin1(name))->setChecked(tick);
}

void MainWindow::storeColumnTicksInState()
{
    ColumnMenuTicks& t = st_.window.columns;
    const auto tick = [this](const char* name) { return findChild<QAction*>(QString::fromLatin1(name))->isChecked(); };
    t.Band1 = tick("Band1");
    t.Power1 = tick("Power1");
    t.Grid1 = tick("Grid1");
    t.IOTA1 = tick("IOTA1");
    t.Name1 = tick("Name1");
    t.Comments1 = tick("Comments1");
    t.Frequency1 = tick("Frequency1");
    t.Mycall1 = tick("Mycall1");
    t.MyGrid1 = tick("MyGrid1");
    t.Submode1 = tick("Submode1");
    t.Satname1 = tick("Satname1");
    t.Contest1 = tick("Contest1");
    t.State1 = tick("State1");
    t.Sig1 = tick("Sig1");
    t.Siginfo1 = tick("Siginfo1");
    t.QSOendtime1 = tick("QSOendtime1");
    t.QTH1 = tick("QTH1");
    t.Debug1 = tick("Debug1");
    t.Points1 = tick("Points1");
}

void MainWindow::SetColumns()
{
    // Each item's click toggles its tick and applies it.
    for (QAction* item : columnItems_) {
        item->setChecked(!item->isChecked());
        applyColumnItem(item->objectName());
    }
}

void MainWindow::applyColumnItem(const QString& objectName)
{
    QAction* action = findChild<QAction*>(objectName);
    for (const ColumnItem& item : columnItems(st_)) {
        if (item.objectName != objectName)
            continue;
        const bool checked = action->isChecked();
        for (const ColumnWidth& w : qeb::applyColumnItem(item, checked, st_)) {
            logView_->setColumnWidthOf(w.column, w.width);
            SGprior->setColumnHidden(w.column, w.width <= 0);
            if (w.width > 0)
                SGprior->setColumnWidth(w.column, scaledWidth(w.width, SGprior->fontMetrics()));
        }
        if (objectName == QLatin1String("Name1"))
            entry_->setNameShown(checked);
        else if (objectName == QLatin1String("Frequency1"))
            entry_->setFrequencyShown(checked);
    }
    storeColumnTicksInState();
}

void MainWindow::Resettodefaultcolumnwidths1Click()
{
    MISC_SetDefaultcolumnwidths(st_);
    logView_->GRIDinitialisecolumnumbers();
    for (int c = 0; c < kLogColumnCount; ++c) {
        const int width = LogGrid::defaultWidth(c, st_);
        SGprior->setColumnHidden(c, width <= 0);
        if (width > 0)
            SGprior->setColumnWidth(c, scaledWidth(width, SGprior->fontMetrics()));
    }
    for (QAction* item : columnItems_) // CheckDefaultColumns
        item->setChecked(defaultColumnTick(item->objectName()));
    SetColumns();
}

void MainWindow::Bold1Click()
{
    const bool bold = findChild<QAction*>(QStringLiteral("Bold1"))->isChecked();
    QFont f = font();
    f.setBold(bold);
    setFont(f);
    logView_->setBold(bold);
    SGprior->setFont(logView_->table()->font());
}

// ---------------------------------------------------------------------------------------------
// The log

void MainWindow::SBlogitClick()
{
    const EntryFields entry = entry_->fields();
    if (!st_.contestlog.isEmpty())
        entry_->rememberCall(entry.call.trimmed());
    const LogQsoResult result = logbook_->SBlogitClick(entry);
    if (result.outcome == LogOutcome::Refused) {
        entry_->focusField(result.focus);
        return;
    }
    if (result.outcome == LogOutcome::NoLogOpen)
        return;
    entry_->setSerialSent(entry_->serialSent() + 1);
    showQsoCount();
    const QString band = entry.band.trimmed();
    multipliers_->addLoggedQso(grid_, grid_.RowCount() - 2, band);
    showMultipliers();
    if (st_.flag_autodxSpot)
        autoSpot(entry.call.trimmed(), entry.frequency, false);
    // A QSO committed to the local log clears the panel for the next one.
    if (st_.NCLogloc == 1 || st_.NCLogloc == 2 || st_.FlagClearEntryAfterLogging)
        entry_->Resetentrydata(false);
    logView_->sycsg3editmode(false);
    entry_->focusCall();
    refreshLogView(true);
    refreshRate();
}

void MainWindow::SBlognoncontestQSOClick()
{
    const EntryFields entry = entry_->fields();
    if (st_.flag_autodxSpot)
        autoSpot(entry.call.trimmed(), entry.frequency, true);
    if (logbook_->SBlognoncontestQSOClick(entry) && (st_.NCLogloc == 1 || st_.NCLogloc == 2))
        entry_->Resetentrydata(false);
    entry_->focusCall();
}

void MainWindow::showQsoCount()
{
    entry_->setQsoCountText(QStringLiteral("QSOs logged: ") + QString::number(grid_.qsoCount()));
}

void MainWindow::afterLogOpened(const LogOpenResult& result)
{
    if (!result.loaded)
        return;
    logBox->setTitle(st_.contestlog);
    // Clearing the panel for the log emptied the exchange this station sends; the applied
    // contest still sends it.
    if (st_.FlagOKtoUpdate && (st_.xelement >= kAge && st_.xelement <= kOther))
        entry_->setExchangeSent(contest_.exchangeelement);
    QSet<QString> modes;
    QString previous; // runs of QSOs in one mode are the rule
    for (int r = 1; r <= grid_.qsoCount(); ++r) {
        const QStringView mode = grid_.cellView(ColMode, r);
        if (r == 1 || mode != previous) {
            previous = mode.toString();
            modes.insert(previous);
        }
    }
    entry_->addModes(QStringList(modes.begin(), modes.end()));
    entry_->setMode(result.lastMode);
    entry_->setPower(result.lastPower);
    showQsoCount();
    if (entry_->serialsShown())
        entry_->setSerialSent(nextSerialNumber(grid_));
    dupes_->index().refresh();
    entry_->setBand(result.lastBand);
    st_.previousband = entry_->band();
    recountMultipliers();
    refreshLogView(true);
    refreshRate();
    entry_->focusCall();
}

void MainWindow::recountMultipliers()
{
    // Counted afresh: the table starts again from the contest's bands.
    multipliers_->PutBandsinMultiplierMatrix(contestBandList(st_));
    multipliers_->PutMultipliersinMultiplierMatrix(grid_, contestBandList(st_));
    multipliers_->SetUpQSOcountforbandinSGmultipliers(grid_);
    multipliers_->DetermineMultipliersForBand(grid_, entry_->band());
    showMultipliers();
}

void MainWindow::logChangedInView()
{
    // Never down: a number already given on the air is not given again, even when its QSO
    // was the one deleted.
    entry_->setSerialSent(std::max(entry_->serialSent(), nextSerialNumber(grid_)));
    showQsoCount();
    recountMultipliers();
    refreshRate();
}

void MainWindow::openLog(const std::function<LogOpenResult()>& open)
{
    Timer1->stop();
    st_.Clusternotsuppressed = false;
    entry_->setQsoCountText(QString());
    entry_->Resetentrydata(true);
    const QString previous = st_.contestlog;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const LogOpenResult result = open();
    QApplication::restoreOverrideCursor();
    st_.Clusternotsuppressed = true;
    if (!result.loaded) {
        // Nothing was read: the log in the view is still the one QSOs go to.
        st_.contestlog = previous;
        showQsoCount();
    }
    afterLogOpened(result);
    if (!ended_)
        Timer1->start();
}

void MainWindow::CreateNewlogbook1Click()
{
    const QString chosen = chooseFile({true, QStringLiteral("Create new log ?"), st_.DirLogs, st_.Mycall + QStringLiteral(".adi"),
                                       QStringLiteral("Log ADIF files (*.adi)"), QString()});
    if (chosen.isEmpty())
        return;
    QFileInfo info(chosen);
    const QString path = info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".adi");
    openLog([&] { return logbook_->Createthelogbook(path); });
}

void MainWindow::Openalogbook1Click()
{
    const QString chosen = chooseFile({false, QStringLiteral("Logfile ?"), st_.DirLogs, QFileInfo(st_.contestlog).fileName(),
                                       QStringLiteral("Log ADIF files (*.adi);;All files (*)"), QString()});
    if (chosen.isEmpty())
        return;
    openLog([&] { return logbook_->openspecifiedlogbook(chosen); });
}

void MainWindow::Savelogbookas1Click()
{
    QString chosen = chooseFile({true, QStringLiteral("Save log as ?"), st_.DirLogs, QFileInfo(st_.contestlog).fileName(),
                                 QStringLiteral("Log ADIF files (*.adi)"), QString()});
    if (chosen.isEmpty())
        return;
    if (QFileInfo(chosen).suffix().isEmpty())
        chosen += QStringLiteral(".adi");
    logbook_->saveLogAs(chosen); // a failure is told; QSOs keep going to the log that is there
    logBox->setTitle(st_.contestlog);
    logView_->sycsg3editmode(false);
    refreshLogView();
}

void MainWindow::Backuplogbook1Click()
{
    Timer1->stop();
    qeb::Backuplogbook1Click(st_, sv_.dialogs, sv_.trace);
    if (!ended_)
        Timer1->start();
}

void MainWindow::Restorfrombackup1Click()
{
    Timer1->stop();
    const bool restored = qeb::Restorfrombackup1Click(st_, sv_.dialogs, sv_.trace);
    if (!ended_)
        Timer1->start();
    // The open log was replaced on disk: read it again, so that the view shows the restored
    // QSOs and the rewrite at shut-down cannot put the old ones back over them.
    const QString restoredFile = st_.DirLogs + QFileInfo(st_.contestlog).fileName();
    if (restored && !st_.contestlog.isEmpty() && QFileInfo(restoredFile) == QFileInfo(st_.contestlog)) {
        const QString path = st_.contestlog;
        openLog([&] { return logbook_->openspecifiedlogbook(path); });
    }
}

void MainWindow::Searchlog(const QString& call)
{
    const std::optional<Colour> colour = dupes_->Searchlog(call, entry_->band(), entry_->mode());
    if (colour)
        entry_->SetLogpanelColours(*colour);
    // The log view repaints the rows whose marks changed (it follows the log); repainting the
    // whole view on every keystroke would cost more than the search.
}

void MainWindow::FindQSOsonfrequency(const QString& frequency)
{
    const std::optional<Colour> colour = dupes_->FindQSOsonfrequency(frequency, entry_->band(), entry_->mode());
    if (colour)
        entry_->SetLogpanelColours(*colour);
    logView_->redraw();
}

void MainWindow::SGpriorSelectCell(int column, int gridRow)
{
    st_.SGPriorsr = gridRow;
    if (gridRow < 1 || gridRow > priorGrid_.qsoCount())
        return;
    const QString text = priorGrid_.cell(column, gridRow);
    if (column == Colband) {
        entry_->setBand(text);
    } else if (column == ColMode) {
        entry_->setMode(text);
    } else if (column == Colcall) {
        const QString time = priorGrid_.cell(Coltime, gridRow);
        entry_->setCall(text); // searches again, which refills this grid
        for (int r = 1; r <= grid_.qsoCount(); ++r) {
            if (grid_.cellView(Colcall, r) == text && grid_.cellView(Coltime, r) == time) {
                logView_->GridGotorecord(r);
                break;
            }
        }
    }
    if (auto* model = qobject_cast<LogTableModel*>(SGprior->model()))
        model->refresh();
}

void MainWindow::applyContest(bool serialNumbersShown, const QString& mode)
{
    // A contest read from its file has no age or licence years yet (saving works them out);
    // the operator sends them all the same.
    if ((st_.xelement == kAge || st_.xelement == kYearsLicensed) && contest_.exchangeelement.isEmpty())
        contest_.exchangeelement = exchangeElementFor(contest_, st_, sv_.clock, sv_.trace);
    entry_->SyncLogpanel(serialNumbersShown, mode);
    entry_->setExchangeSent(contest_.exchangeelement);
    st_.previousband = entry_->band();
    multipliers_->LoadListBoxMultipliers();
    multipliers_->PutBandsinMultiplierMatrix(contestBandList(st_));
    multipliers_->DetermineMultipliersForBand(grid_, entry_->band());
    Label1Contest->setText(st_.ContestName);
    showMultipliers();
    Setstatuspanelcolour();
}

void MainWindow::SyncColors()
{
    // The active radio's colours join with rig control.
    entry_->SetLogpanelColours(st_.cllogpanel);
    logView_->redraw();
    if (auto* model = qobject_cast<LogTableModel*>(SGprior->model()))
        model->refresh();
    showMultipliers();
}

void MainWindow::showMultipliers()
{
    const MultiplierBandTable& table = multipliers_->SGMultipliers;
    const int rows = table.RowCount() - 1; // without the header row
    SGMultipliers->setRowCount(rows);
    const QString bandField = entry_->band();
    for (int r = 1; r <= rows; ++r) {
        const QColor background = toQColor(table.rowColour(r, bandField, st_, clWindow));
        for (int c = 0; c < MultiplierBandTable::kColumnCount; ++c) {
            QTableWidgetItem* item = SGMultipliers->item(r - 1, c);
            if (!item) {
                item = new QTableWidgetItem;
                item->setTextAlignment(Qt::AlignCenter);
                SGMultipliers->setItem(r - 1, c, item);
            }
            item->setText(table.cell(c, r));
            item->setBackground(background);
            item->setForeground(background.lightness() < 110 ? Qt::white : Qt::black);
        }
    }
    auto* list = static_cast<QListWidget*>(ListBoxmultipliers);
    const MultiplierList& model = multipliers_->ListBoxmultipliers;
    // A logged QSO adds at most one entry: only that item is inserted, so the view does not
    // measure every item again. Anything else rebuilds the list.
    const int count = model.count();
    int same = 0;
    while (same < count && same < list->count() && list->item(same)->text() == model.at(same))
        ++same;
    const bool oneInserted = count == list->count() + 1 && [&] {
        for (int i = same + 1; i < count; ++i)
            if (list->item(i - 1)->text() != model.at(i))
                return false;
        return true;
    }();
    if (oneInserted) {
        list->insertItem(same, model.at(same));
    } else if (same != count || list->count() != count) {
        list->setUpdatesEnabled(false);
        list->clear();
        list->addItems(model.entries());
        list->setUpdatesEnabled(true);
    }
    const int selected = model.selectedIndex();
    if (selected >= 0)
        list->setCurrentRow(selected);
    else
        list->setCurrentRow(-1);
    Label8multipliers->setText(multipliers_->Label8multipliers);
    GroupBoxMultipliers->setVisible(st_.contestMultiplier == MultiplierPrefix || st_.contestMultiplier == MultiplierExchange);
}

void MainWindow::refreshLogView(bool lastPage)
{
    if (lastPage)
        logView_->Gridgotolastrecord();
    else
        logView_->redraw();
    logView_->updateSaveButton();
}

} // namespace qeb
