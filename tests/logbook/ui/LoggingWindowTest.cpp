// The logbook as the operator meets it in the main window: creating and opening logs, typing
// and logging QSOs from the keyboard, the log view's paging, sorting, editing and deleting.
#include "core/LogGrid.h"
#include "core/SharedState.h"
#include "fakes/FakeClock.h"
#include "fakes/RecordingDesktop.h"
#include "fakes/RecordingPorts.h"
#include "fakes/TestHelpers.h"
#include "contest/ui/ContestEditor.h"
#include "logbook/ui/EntryPanel.h"
#include "logbook/ui/LogView.h"
#include "core/ui/ColourConvert.h"
#include "shell/ui/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QListWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace qeb;
using namespace qeb::test;

namespace {

const QString kHeader = "Export from QEB Contest v  0.21.03\r\nCreated on 2024/05/18\r\n<EOH>\r\n";

// A running main window for the call G4XYZ on a fresh station directory, its file choosers
// answering with `chosenFile`.
struct Station {
    // Declared first, so it is destroyed last: the window and the other members are gone before
    // the temporary directory and its files are removed.
    QTemporaryDir dir;
    SharedState st;
    // The clock stands still, so every QSO logged here carries the same time; its hour and minute
    // give the time_on of 1407 expected in the file line of the first test.
    FakeClock clock{QDateTime(QDate(2024, 5, 18), QTime(14, 7, 9), Qt::UTC)};
    // Records each question put to the operator as a caption and a text, read back through
    // questions.last(); replies queued in answers decide how a question is answered.
    RecordingDialog dialogs;
    RecordingTrace trace;
    RecordingDesktop desktop;
    std::unique_ptr<MainWindow> window;
    // What every file chooser of the window returns; set it before any action that asks for a
    // file.
    QString chosenFile;

    Station()
    {
        // The temporary directory starts empty, so the station directory is made before the
        // configuration file is written into it.
        QDir().mkpath(home());
        // Written before the window is built, giving the operator call G4XYZ that appears as
        // station_callsign in logged QSOs.
        writeAll(home() + "zarozuzovo.ini", "[Operator]\r\nCallsign=G4XYZ\r\n");
        MainWindow::Services services{st, clock, dialogs, trace, desktop, nullptr, nullptr, nullptr, home(), {}};
        window = std::make_unique<MainWindow>(services);
        // Replaces the real file dialog: any request, whatever it asks for, is answered with
        // chosenFile.
        window->chooseFile = [this](const MainWindow::FileRequest&) { return chosenFile; };
        window->show();
        window->FormShow();
        // QTest key events go to the focus widget, which only works while the window is active; a
        // failed wait is reported from the constructor.
        QApplication::setActiveWindow(window.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // Ends with a slash so file names can be appended directly.
    QString home() const { return dir.path() + "/station/"; }
    QString logPath() const { return home() + "Logs/test.adi"; }

    void createLog()
    {
        // Set before the click, because creating a log asks the chooser for its path.
        chosenFile = logPath();
        window->CreateNewlogbook1Click();
    }
    void openLog(const QString& path)
    {
        chosenFile = path;
        window->Openalogbook1Click();
    }

    // The main window's own widgets first: the contest editor has fields of the same names.
    template <typename T> T* find(const char* name) const
    {
        // The central widget is searched first so a field of the contest editor with the same name
        // is not found instead; actions and status labels outside it are found by the second
        // search.
        T* w = window->centralWidget()->findChild<T*>(name);
        if (!w)
            w = window->findChild<T*>(name);
        // A failed lookup is reported with the name that was asked for, and null is returned.
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QComboBox* combo(const char* name) const { return find<QComboBox>(name); }
    // The line edit inside an editable combo box, where typed keys and focus land.
    QLineEdit* edit(const char* name) const { return combo(name)->lineEdit(); }
    QAction* action(const char* name) const { return find<QAction>(name); }
    QPushButton* button(const char* name) const { return find<QPushButton>(name); }
    EntryPanel* panel() const { return window->findChild<EntryPanel*>(); }
    LogView* view() const { return window->logView(); }
    LogGrid& grid() const { return window->grid(); }
    // The status bar text, e.g. "QSOs logged: 1".
    QString counter() const { return find<QLabel>("LabelSBQSO")->text(); }

    // The named entry field that has the keyboard focus (a combo box's line edit counts as
    // the combo box).
    QString focused() const
    {
        QWidget* w = QApplication::focusWidget();
        // A spin box's inner line edit carries Qt's name "qt_spinbox_lineedit" and a combo box's
        // line edit has no name, so both fall through to their parent: after Space in the call
        // field this returns "ComboBoxRx", not an empty string.
        if (w && !w->objectName().isEmpty() && w->objectName() != "qt_spinbox_lineedit")
            return w->objectName();
        return w && w->parentWidget() ? w->parentWidget()->objectName() : QString();
    }

    void chooseBand(const QString& band)
    {
        QComboBox* box = combo("CB_band");
        // findText gives -1 for a band not in the list, which leaves no band chosen.
        box->setCurrentIndex(box->findText(band));
        // setCurrentIndex does not emit activated, so it is emitted by hand to run the window's
        // band handler as a mouse choice would.
        emit box->activated(box->currentIndex());
    }

    // Types a call and logs it with Ctrl+Enter, as an operator at the keyboard would.
    void logCall(const QString& call)
    {
        // Focus first, so the window's key handling for the call field sees the keys.
        edit("ComboBoxQSO")->setFocus();
        QTest::keyClicks(edit("ComboBoxQSO"), call);
        QTest::keyClick(edit("ComboBoxQSO"), Qt::Key_Return, Qt::ControlModifier);
    }
};

QStringList fileLines(const QString& path)
{
    // The trailing CRLF and any empty lines are dropped, so a log holding only kHeader gives three
    // lines and its first QSO is at index 3.
    return QString::fromUtf8(readAll(path)).split("\r\n", Qt::SkipEmptyParts);
}

// A log of `qsos` QSOs; with `serials` each sent its number ("001 14").
QString writeLogWith(const QString& path, int qsos, bool serials = false)
{
    QString text = kHeader;
    // For i = 25: TIME_ON 1225, CALL DL5ABC (calls repeat every ten QSOs) and, with serials, STX
    // "025 14", six characters as the tag says.
    for (int i = 1; i <= qsos; ++i)
        text += QString("<QSO_DATE:8>20240518<TIME_ON:4>12%1<CALL:6>DL%2ABC<BAND:3>20m<RST_RCVD:2>59<RST_SENT:2>59"
                        "<MODE:3>SSB<TX_PWR:3>100%3<EOR>\r\n")
                    .arg(i % 60, 2, 10, QChar('0'))
                    .arg(i % 10)
                    .arg(serials ? QString("<STX:6>%1 14").arg(i, 3, 10, QChar('0')) : QString());
    writeAll(path, text.toUtf8());
    return path;
}

} // namespace

TEST(LoggingWindow, AQsoLoggedFromTheKeyboardGoesToTheViewTheCounterAndTheFile)
{
    Station s;
    s.createLog();
    // A new log holds the header and nothing else.
    EXPECT_EQ(QString::fromUtf8(readAll(s.logPath())), kHeader);
    EXPECT_EQ(s.find<QGroupBox>("GroupBoxlog")->title(), s.logPath());

    // A band is chosen first; without one the entry is refused.
    s.chooseBand("20");
    QTest::keyClicks(s.edit("ComboBoxQSO"), "dl1abc");
    EXPECT_EQ(s.combo("ComboBoxQSO")->currentText(), "DL1ABC"); // capitals while typing
    EXPECT_EQ(s.st.DXCall, "DL1ABC");
    // Space jumps to the report; the operator types the report received.
    QTest::keyClick(s.edit("ComboBoxQSO"), Qt::Key_Space);
    EXPECT_EQ(s.focused(), "ComboBoxRx");
    // Selecting first makes the typed report replace the one already there instead of being
    // appended to it.
    s.edit("ComboBoxRx")->selectAll();
    QTest::keyClicks(s.edit("ComboBoxRx"), "57");
    // Logging is started from the call field, as an operator would after filling the report.
    s.edit("ComboBoxQSO")->setFocus();
    QTest::keyClick(s.edit("ComboBoxQSO"), Qt::Key_Return, Qt::ControlModifier);

    // Grid rows of QSOs are counted from 1.
    ASSERT_EQ(s.grid().qsoCount(), 1);
    EXPECT_EQ(s.grid().cell(Colcall, 1), "DL1ABC");
    EXPECT_EQ(s.grid().cell(Colrx, 1), "57");
    EXPECT_EQ(s.grid().cell(Colband, 1), "20");
    EXPECT_EQ(s.counter(), "QSOs logged: 1");
    // The first QSO took serial 1, so the next one offered is 2.
    EXPECT_EQ(s.find<QSpinBox>("SpinEdit_myQSOnumber")->value(), 2);
    const QStringList lines = fileLines(s.logPath());
    ASSERT_EQ(lines.size(), 4);
    // Band 20 is written as 20M and the typed 57 as rst_rcvd, while rst_sent keeps the 59 the
    // panel already had.
    EXPECT_EQ(lines[3], " <call:6>DL1ABC <qso_date:8>20240518 <time_on:4>1407 <mode:3>SSB <band:3>20M <rst_sent:2>59 "
                        "<rst_rcvd:2>57 <tx_pwr:3>0.5 <station_callsign:5>G4XYZ <my_gridsquare:4>GRID <EOR>");
    // Ready for the next one: the call is empty and has the focus; it went into the list.
    EXPECT_EQ(s.combo("ComboBoxQSO")->currentText(), "");
    EXPECT_EQ(s.focused(), "ComboBoxQSO");
    EXPECT_GE(s.combo("ComboBoxQSO")->findText("DL1ABC"), 0);
    // The view shows it on its last page, the empty row selected.
    EXPECT_EQ(s.view()->table()->model()->rowCount(), 2);
    EXPECT_EQ(s.st.SGTestsr, 2);
}

TEST(LoggingWindow, IncompleteEntriesAreRefusedWithTheirTextAndFocus)
{
    struct Case {
        const char* clear;    // the field emptied before logging
        const char* text;     // what the operator is told
        const char* focus;    // where the cursor goes
    };
    // The order of the fields does not matter: each case refills all of them and empties only its
    // own.
    const Case cases[] = {
        {"ComboBoxQSO", "Enter DXcall", "ComboBoxQSO"},
        {"ComboBoxRx", "Enter report", "ComboBoxRx"},
        {"ComboBoxtx", "Enter Exchange sent", "ComboBoxtx"},
        {"CB_band", "Enter Band", "CB_band"},
        {"ComboBoxMode", "Enter Mode", "ComboBoxMode"},
        {"cb_power", "Enter Power", "cb_power"},
    };
    Station s;
    s.createLog();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clear);
        s.chooseBand("40");
        s.combo("ComboBoxMode")->setEditText("CW");
        s.combo("cb_power")->setEditText("100");
        s.combo("ComboBoxRx")->setEditText("599");
        s.combo("ComboBoxtx")->setEditText("599");
        s.combo("ComboBoxQSO")->setEditText("OK1AB");
        // The band is a choice from the list, so it is emptied by dropping the selection; the
        // other fields get blanks, showing that whitespace alone counts as empty.
        if (QString(c.clear) == "CB_band")
            s.combo("CB_band")->setCurrentIndex(-1);
        else
            s.combo(c.clear)->setEditText("  ");
        // The focus is put on the call field so that, for every field but the call, the focus
        // check proves the window moved it.
        s.edit("ComboBoxQSO")->setFocus();
        s.button("SBlogit")->click();
        ASSERT_FALSE(s.dialogs.questions.isEmpty());
        EXPECT_EQ(s.dialogs.questions.last().caption, "Entry incomplete");
        EXPECT_EQ(s.dialogs.questions.last().text, c.text);
        EXPECT_EQ(s.focused(), c.focus);
        // No refused entry reaches the grid.
        EXPECT_EQ(s.grid().qsoCount(), 0);
    }
    // With checking switched off (Panel7) the same thin entry is logged.
    s.st.FLagcheckentrydata = false;
    // The power field still holds the blanks of the last case and the report is emptied too, yet
    // with checking off the QSO is logged.
    s.combo("ComboBoxQSO")->setEditText("OK1AB");
    s.combo("ComboBoxRx")->setEditText("");
    s.button("SBlogit")->click();
    EXPECT_EQ(s.grid().qsoCount(), 1);
}

TEST(LoggingWindow, SerialsAndExchangeFieldsAreCheckedWhenTheContestShowsThem)
{
    Station s;
    s.createLog();
    // Chosen before SyncLogpanel so the panel is built with the exchange fields shown.
    s.st.xelement = 4; // CQ zone
    s.panel()->SyncLogpanel(true, "CW");
    s.chooseBand("20");
    s.combo("cb_power")->setEditText("100");
    s.combo("ComboBoxQSO")->setEditText("JA1XYZ");
    // The sent exchange is filled so the first refusal is the received number, then the received
    // exchange; the sent exchange is emptied later to reach its own check.
    s.combo("ComboBoxtxdata")->setEditText("14");
    // Resetentrydata put the received number to 0.
    s.button("SBlogit")->click();
    EXPECT_EQ(s.dialogs.questions.last().text, "Enter number received");
    EXPECT_EQ(s.focused(), "Spinedit_incomingqsonumber");
    s.find<QSpinBox>("Spinedit_incomingqsonumber")->setValue(12);
    s.button("SBlogit")->click();
    EXPECT_EQ(s.dialogs.questions.last().text, "Enter Exchange receivedt");
    EXPECT_EQ(s.focused(), "ComboBoxreportdata");
    s.combo("ComboBoxtxdata")->setEditText("");
    s.combo("ComboBoxreportdata")->setEditText("25");
    s.button("SBlogit")->click();
    EXPECT_EQ(s.dialogs.questions.last().text, "Enter Exchange sent");
    EXPECT_EQ(s.focused(), "ComboBoxtxdata");
    s.combo("ComboBoxtxdata")->setEditText("14");
    s.button("SBlogit")->click();
    ASSERT_EQ(s.grid().qsoCount(), 1);
    // The received serial is padded to three digits and joined with the received exchange: 12 and
    // "25" give "012 25".
    EXPECT_EQ(s.grid().cell(colSrx, 1), "012 25"); // received serial and exchange
    EXPECT_EQ(s.grid().cell(ColMode, 1), "CW");
    EXPECT_EQ(s.find<QSpinBox>("Spinedit_incomingqsonumber")->value(), 0); // the panel was cleared
    // The logged QSO used serial 1, so the next offered is 2.
    EXPECT_EQ(s.find<QSpinBox>("SpinEdit_myQSOnumber")->value(), 2);
}

TEST(LoggingWindow, ModeSetsTheReportsAndTheSameBandAgainKeepsThePanel)
{
    Station s;
    // Select all and Return make the typed mode replace the old one and be applied, as from the
    // keyboard.
    const auto typeMode = [&](const QString& mode) {
        s.edit("ComboBoxMode")->setFocus();
        s.edit("ComboBoxMode")->selectAll();
        QTest::keyClicks(s.edit("ComboBoxMode"), mode);
        QTest::keyClick(s.edit("ComboBoxMode"), Qt::Key_Return);
    };
    typeMode("CW");
    // CW gives 599 both ways; FM and SSB-like modes give 59, and a mode the window does not know
    // falls back to 599, as the PSK31 case shows.
    EXPECT_EQ(s.combo("ComboBoxRx")->currentText(), "599");
    EXPECT_EQ(s.combo("ComboBoxtx")->currentText(), "599");
    // After a mode is applied the cursor goes back to the call.
    EXPECT_EQ(s.focused(), "ComboBoxQSO");
    typeMode("FM");
    EXPECT_EQ(s.combo("ComboBoxRx")->currentText(), "59");
    EXPECT_EQ(s.combo("ComboBoxtx")->currentText(), "59");
    typeMode("PSK31"); // a new mode joins the list
    EXPECT_GE(s.combo("ComboBoxMode")->findText("PSK31"), 0);
    EXPECT_EQ(s.combo("ComboBoxRx")->currentText(), "599");

    s.chooseBand("15");
    s.combo("ComboBoxQSO")->setEditText("W1AW");
    s.combo("ComboBoxName")->setEditText("Hiram");
    // Choosing the band that is already set keeps whatever was typed; only a different band clears
    // the panel.
    s.chooseBand("15");
    EXPECT_EQ(s.combo("ComboBoxQSO")->currentText(), "W1AW");
    EXPECT_EQ(s.combo("ComboBoxName")->currentText(), "Hiram");
    s.chooseBand("10"); // another band starts afresh
    EXPECT_EQ(s.combo("ComboBoxQSO")->currentText(), "");
    EXPECT_EQ(s.combo("ComboBoxName")->currentText(), "");
}

TEST(LoggingWindow, OpeningALogShowsItsCountSerialModeAndBand)
{
    Station s;
    // Serial fields are switched on before opening so the opened log sets the next serial.
    s.panel()->SyncLogpanel(true, "SSB");
    s.openLog(writeLogWith(s.home() + "Logs/old.adi", 25, true));
    EXPECT_EQ(s.counter(), "QSOs logged: 25");
    // The highest serial sent in the file is "025 14", so 26 comes next.
    EXPECT_EQ(s.find<QSpinBox>("SpinEdit_myQSOnumber")->value(), 26);
    // Band and power are taken from the last QSO in the file: "20m" shows as 20.
    EXPECT_EQ(s.combo("CB_band")->currentText(), "20");
    EXPECT_EQ(s.combo("cb_power")->currentText(), "100");
    // 25 QSOs plus the empty row.
    EXPECT_EQ(s.view()->table()->model()->rowCount(), 26);
    EXPECT_EQ(s.st.SGTestsr, 26); // last page, the empty row
    // Modes met in a log join the mode list.
    EXPECT_LT(s.combo("ComboBoxMode")->findText("MFSK"), 0);
    writeAll(s.home() + "Logs/digi.adi", (kHeader + "<CALL:4>K1AB<MODE:4>MFSK<BAND:3>20m<EOR>\r\n"
                                                     "<CALL:4>K2AB<MODE:2>CW<BAND:3>20m<EOR>\r\n").toUtf8());
    s.openLog(s.home() + "Logs/digi.adi");
    EXPECT_GE(s.combo("ComboBoxMode")->findText("MFSK"), 0);
    EXPECT_EQ(s.combo("ComboBoxMode")->currentText(), "CW"); // the last QSO's
    // The known log is reopened so the failed open below can be compared with it.
    s.openLog(s.home() + "Logs/old.adi");

    // A missing file is said so, and the log in the view stays as it was.
    s.openLog(s.home() + "Logs/gone.adi");
    EXPECT_EQ(s.dialogs.questions.last().text, "gone.adi not found");
    // The failed open leaves the contest log path and the count as they were.
    EXPECT_EQ(s.st.contestlog, s.home() + "Logs/old.adi");
    EXPECT_EQ(s.counter(), "QSOs logged: 25");
}

TEST(LoggingWindow, NonContestQsoLeavesTheContestLogAlone)
{
    Station s;
    s.createLog();
    s.chooseBand("40");
    s.combo("ComboBoxQSO")->setEditText("VK3ABC");
    // Logs to the non-contest log named in the shared state, which got its own header since its
    // QSO is the fourth line.
    s.button("SBlognoncontestQSO")->click();
    EXPECT_EQ(s.grid().qsoCount(), 0);
    EXPECT_EQ(QString::fromUtf8(readAll(s.logPath())), kHeader);
    const QStringList lines = fileLines(s.st.noncontestlog);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[3].contains("<call:6>VK3ABC")) << lines[3].toStdString();
    // The call is cleared after a non-contest QSO as after a contest one.
    EXPECT_EQ(s.combo("ComboBoxQSO")->currentText(), "");
}

TEST(LoggingWindow, SortingKeepsNewQsosFromOverwritingEarlierOnes)
{
    Station s;
    s.createLog();
    s.chooseBand("20");
    // A header click on an empty log still turns on edit mode and enables the save button
    // SpeedButton2.
    s.view()->SGtestFixedCellClick(Colcall); // an empty log: nothing to sort, edit mode all the same
    EXPECT_TRUE(s.st.sgeditmode);
    EXPECT_TRUE(s.button("SpeedButton2")->isEnabled());
    for (const char* call : {"OH2BH", "DL1ABC", "K1ABC"})
        s.logCall(call);
    // A click on the "Call" header.
    QHeaderView* header = s.view()->table()->horizontalHeader();
    // Five pixels into the Call section, halfway down the header, so the click lands on that
    // section and not on a border.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(Colcall) + 5, header->height() / 2));
    EXPECT_EQ(s.st.sortedby, Colcall);
    // A sort changes the order of the log, so it is marked as needing a save.
    EXPECT_TRUE(s.st.flagneedtosave);
    QStringList order;
    for (int r = 1; r <= 3; ++r)
        order << s.grid().cell(Colcall, r);
    EXPECT_EQ(order, QStringList({"DL1ABC", "K1ABC", "OH2BH"}));
    // The new QSO must land in row 4 after the three sorted ones, not on a row whose content
    // moved, and row 5 stays the empty row.
    s.logCall("AA1A");
    ASSERT_EQ(s.grid().qsoCount(), 4);
    EXPECT_EQ(s.grid().cell(Colcall, 4), "AA1A");
    EXPECT_EQ(s.grid().cell(Colcall, 3), "OH2BH");
    EXPECT_EQ(s.grid().cell(Colcall, 5), "");
}

TEST(LoggingWindow, DeletingAndSavingChanges)
{
    Station s;
    s.createLog();
    s.chooseBand("20");
    // Save is only enabled after something changes the log.
    EXPECT_FALSE(s.button("SpeedButton2")->isEnabled()); // no edit mode, nothing unsaved
    s.logCall("G3ABC");
    EXPECT_EQ(s.find<QSpinBox>("SpinEdit_myQSOnumber")->value(), 2);

    // The empty row is selected: nothing to delete, nobody asked.
    const auto asked = s.dialogs.questions.size();
    s.button("SpeedButtondeleterecord")->click();
    EXPECT_EQ(s.dialogs.questions.size(), asked);

    s.button("SpeedButtonhome")->click();
    EXPECT_EQ(s.st.SGTestsr, 1);
    // The first delete question is declined: G3ABC stays; the second click, with no queued reply,
    // deletes it.
    s.dialogs.answers = {false};
    s.button("SpeedButtondeleterecord")->click();
    EXPECT_EQ(s.dialogs.questions.last().caption, "Delete G3ABC");
    EXPECT_EQ(s.grid().qsoCount(), 1);
    s.button("SpeedButtondeleterecord")->click();
    // Row 1 is now empty and no QSO row remains.
    EXPECT_EQ(s.grid().RowCount(), 2);
    EXPECT_EQ(s.grid().cell(Colcall, 1), "");
    EXPECT_EQ(s.counter(), "QSOs logged: 0");
    // Serial 1 was given, so the next stays 2 even with the QSO gone.
    EXPECT_EQ(s.find<QSpinBox>("SpinEdit_myQSOnumber")->value(), 2); // 1 was given: never again
    EXPECT_TRUE(s.st.sgeditmode);
    EXPECT_TRUE(s.button("SpeedButton2")->isEnabled());
    // Deleting changes the view only: the file keeps its QSO until a save.
    EXPECT_EQ(fileLines(s.logPath()).size(), 4); // still in the file until saved
    const auto before = s.dialogs.questions.size();
    s.button("SpeedButtondeleterecord")->click(); // the empty row again: nothing happens
    EXPECT_EQ(s.dialogs.questions.size(), before);

    s.button("SpeedButton2")->click();
    EXPECT_EQ(s.dialogs.questions.last().text, "Are you sure ?");
    // After the save the file holds only the header's three lines.
    EXPECT_EQ(fileLines(s.logPath()).size(), 3);
    EXPECT_FALSE(s.st.sgeditmode);
    EXPECT_FALSE(s.st.flagneedtosave);
    EXPECT_FALSE(s.button("SpeedButton2")->isEnabled());
}

TEST(LoggingWindow, AMarkerDTypedInEditModeDropsTheQsoAtTheNextSave)
{
    Station s;
    s.createLog();
    s.chooseBand("20");
    s.logCall("G3ABC");
    s.logCall("G4DEF");
    // Debug1 shows the marker column, hidden otherwise.
    s.action("Debug1")->trigger(); // show the marker column
    EXPECT_FALSE(s.view()->table()->isColumnHidden(Coldebug));
    // Cells are read-only until edit mode is on.
    QTableView* table = s.view()->table();
    // View row 0 is grid row 1, the first QSO, G3ABC.
    const QModelIndex marker = table->model()->index(0, Coldebug);
    EXPECT_FALSE(table->model()->flags(marker) & Qt::ItemIsEditable);
    s.button("SpeedButton3")->click();
    EXPECT_TRUE(s.st.sgeditmode);
    table->setFocus();
    table->setCurrentIndex(marker);
    // Typing on a cell of an editable item opens an editor that takes the key, so the focus leaves
    // the table.
    QTest::keyClicks(table, "D");
    ASSERT_NE(QApplication::focusWidget(), table) << "no cell editor opened";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents(); // the editor hands its text over after the key
    EXPECT_EQ(s.grid().cell(Coldebug, 1), "D");
    EXPECT_TRUE(s.st.flagneedtosave);
    // The save drops the row marked D, leaving the three header lines and G4DEF.
    s.button("SpeedButton2")->click();
    const QStringList lines = fileLines(s.logPath());
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[3].contains("G4DEF"));
    EXPECT_EQ(s.grid().qsoCount(), 2); // the view keeps it until the log is read again
}

TEST(LoggingWindow, ColumnMenuAndDefault)
{
    Station s;
    QTableView* table = s.view()->table();
    s.action("Name1")->trigger();
    // The menu tick, the column, the flag in the shared state and the name group box always agree.
    EXPECT_EQ(s.action("Name1")->isChecked(), !table->isColumnHidden(ColName));
    EXPECT_EQ(s.st.widthname, s.action("Name1")->isChecked());
    EXPECT_EQ(s.find<QWidget>("GroupBoxName")->isVisible(), s.action("Name1")->isChecked());

    s.action("Resettodefaultcolumnwidths1")->trigger();
    EXPECT_FALSE(table->isColumnHidden(Colcomments));
    EXPECT_FALSE(table->isColumnHidden(colfreq));
    for (int c : {Colgrid, coliota, ColName, ColPower, colqth, Colband, Coldebug, coldateoff, colSrx})
        EXPECT_TRUE(table->isColumnHidden(c)) << c;
    for (int c : {Coldate, Coltime, Colcall, Colrx, Coltx, ColMode})
        EXPECT_FALSE(table->isColumnHidden(c)) << c;
    // The default width is given in characters and scaled by the table's font.
    EXPECT_EQ(table->columnWidth(Colcomments), scaledWidth(s.st.DFcolcomments, table->fontMetrics()));
    EXPECT_FALSE(s.find<QWidget>("GroupBoxName")->isVisible());
    EXPECT_TRUE(s.find<QWidget>("GroupBoxFreq")->isVisible());
}

TEST(LoggingWindow, SelectingACallCellPutsItIntoTheEntryPanel)
{
    Station s;
    s.createLog();
    s.chooseBand("20");
    s.logCall("OZ1XYZ");
    QTableView* table = s.view()->table();
    const QRect cell = table->visualRect(table->model()->index(0, Colcall));
    // The middle of the call cell of view row 0, which is grid row 1.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(s.st.SGTestsr, 1);
    EXPECT_EQ(s.combo("ComboBoxQSO")->currentText(), "OZ1XYZ");
    EXPECT_EQ(s.st.selectedcall1, "OZ1XYZ");
}

TEST(LoggingWindow, BackupThenRestoreBringsTheBackedUpQsosBackIntoTheView)
{
    Station s;
    // Set before logging so the backup has a folder to go to.
    s.st.DirBackuplogs = s.home() + "Backup/";
    QDir().mkpath(s.st.DirBackuplogs);
    s.createLog();
    s.chooseBand("20");
    s.logCall("G3ABC");
    s.action("Backuplogbook1")->trigger();
    EXPECT_EQ(s.dialogs.questions.last().caption, "Back up");
    // The backup is a byte-for-byte copy of the log at that moment, with G3ABC only.
    EXPECT_EQ(readAll(s.st.DirBackuplogs + "test.adi"), readAll(s.logPath()));

    // Logged after the backup, so the restore must drop it.
    s.logCall("G4DEF");
    s.action("Restorfrombackup1")->trigger();
    EXPECT_EQ(s.dialogs.questions.last().caption, "Log restoration");
    EXPECT_EQ(s.grid().qsoCount(), 1);
    EXPECT_EQ(s.grid().cell(Colcall, 1), "G3ABC");
    EXPECT_EQ(s.counter(), "QSOs logged: 1");
    s.window->endapplication(); // the rewrite at shut-down keeps the restored log
    // One QSO remains: the rewrite at shut-down does not bring G4DEF back.
    EXPECT_EQ(QString::fromUtf8(readAll(s.logPath())).count("<EOR>"), 1);
}

TEST(LoggingWindow, ClearEntryEmptiesThePanelAndTheSearchMarkers)
{
    Station s;
    s.createLog();
    s.chooseBand("20");
    s.logCall("G3ABC");
    // An F marker set by hand, as a search would leave it.
    s.grid().setCell(Coldebug, 1, "F");
    s.combo("ComboBoxQSO")->setEditText("G3AB");
    s.combo("ComboBoxComments")->setEditText("nice sig");
    s.button("SpeedButton19")->click();
    EXPECT_EQ(s.combo("ComboBoxQSO")->currentText(), "");
    EXPECT_EQ(s.combo("ComboBoxComments")->currentText(), "");
    EXPECT_EQ(s.combo("CB_band")->currentText(), "20"); // band, mode and reports stay
    EXPECT_EQ(s.grid().cell(Coldebug, 1), "");
    EXPECT_EQ(s.focused(), "ComboBoxQSO");
}

TEST(LoggingWindow, TypingACallColoursThePanelAndListsThePriorContacts)
{
    Station s;
    s.createLog();
    s.chooseBand("20");
    s.logCall("Q1ABC");
    // Duplicates are judged per band.
    s.st.DupeNone = false;
    s.st.DupebyBand = true;
    const auto callBox = [&] { return s.find<QWidget>("GroupBoxCall")->palette().color(QPalette::Window); };
    QTableView* prior = s.window->findChild<QTableView*>("SGprior");

    s.edit("ComboBoxQSO")->setFocus();
    QTest::keyClicks(s.edit("ComboBoxQSO"), "q1");
    // The partial call "Q1" already begins a logged call, giving the worked-prefix colour.
    EXPECT_EQ(callBox(), toQColor(s.st.ClworkedPX)); // a logged call begins so
    EXPECT_EQ(prior->model()->rowCount(), 1);         // only the empty row
    // With the whole call typed the panel shows the found colour, SGprior lists the QSO above its
    // empty row, and the grid row is marked F.
    QTest::keyClicks(s.edit("ComboBoxQSO"), "abc");
    EXPECT_EQ(callBox(), toQColor(s.st.Clcallfound)); // worked on 20 already
    EXPECT_EQ(prior->model()->rowCount(), 2);
    EXPECT_EQ(prior->model()->index(0, Colcall).data().toString(), "Q1ABC");
    EXPECT_EQ(prior->model()->index(0, Colcall).data(Qt::BackgroundRole).value<QColor>(), toQColor(s.st.Clcallfound));
    EXPECT_EQ(s.grid().cell(Coldebug, 1), "F");

    // On 40 the call was not worked, so the panel keeps its normal colour and the prior contact is
    // shown in a fixed colour, not the found one.
    s.chooseBand("40"); // another band clears the call; typed again it is a new QSO
    QTest::keyClicks(s.edit("ComboBoxQSO"), "Q1ABC");
    EXPECT_EQ(callBox(), toQColor(s.st.cllogpanel));
    EXPECT_EQ(prior->model()->index(0, Colcall).data(Qt::BackgroundRole).value<QColor>(), QColor(0xFF, 0xFF, 0x00));

    s.button("SpeedButton19")->click(); // "Clear entry" empties the prior contacts and the marks
    EXPECT_EQ(prior->model()->rowCount(), 1);
    EXPECT_EQ(s.grid().cell(Coldebug, 1), "");
}

TEST(LoggingWindow, LoggingCountsQsosAndMultipliersPerBand)
{
    Station s;
    // A contest multiplier must be set, otherwise no multiplier table is filled.
    s.st.contestMultiplier = 1; // prefixes
    s.createLog();
    s.chooseBand("20");
    s.logCall("W1AW");
    s.logCall("K1ABC");
    s.logCall("W1XYZ");
    auto* table = s.find<QTableWidget>("SGMultipliers");
    ASSERT_GE(table->rowCount(), 1);
    // Columns are band, QSOs and multipliers: three QSOs on 20, but W1AW and W1XYZ share W1, so
    // two multipliers.
    EXPECT_EQ(table->item(0, 0)->text(), "20");
    EXPECT_EQ(table->item(0, 1)->text(), "3");
    EXPECT_EQ(table->item(0, 2)->text(), "2");
    auto* list = s.find<QListWidget>("ListBoxmultipliers");
    ASSERT_EQ(list->count(), 2);
    // The list is sorted: K1 comes before W1.
    EXPECT_EQ(list->item(0)->text(), "K1");
    EXPECT_EQ(list->item(1)->text(), "W1");
    EXPECT_TRUE(s.find<QWidget>("GroupBoxMultiplierList")->isVisible());

    s.chooseBand("40"); // the list follows the band field
    // No QSOs on 40 yet, so the list is empty.
    EXPECT_EQ(list->count(), 0);
    s.logCall("DL1ABC");
    EXPECT_EQ(list->count(), 1);
    EXPECT_EQ(table->item(1, 0)->text(), "40");

    // Reopening the log counts it all again.
    s.openLog(s.logPath());
    EXPECT_EQ(table->item(0, 1)->text(), "3");
    EXPECT_EQ(table->item(1, 1)->text(), "1");

    // A deleted QSO takes its count and its multiplier with it.
    s.chooseBand("20");
    // The second QSO logged on 20.
    s.view()->GridGotorecord(2); // K1ABC
    s.button("SpeedButtondeleterecord")->click();
    // Two QSOs left on 20; K1 goes with K1ABC, W1 stays through W1AW and W1XYZ.
    EXPECT_EQ(table->item(0, 1)->text(), "2");
    EXPECT_EQ(table->item(0, 2)->text(), "1");
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), "W1");

    // The multiplier search: Enter searches, and so does an earlier search chosen from the list.
    QComboBox* search = s.combo("ComboBox7");
    QWidget* searchBox = s.find<QWidget>("GroupBoxSearch");
    const auto background = [&] { return searchBox->palette().color(QPalette::Window); };
    // Each search entered with Enter joins the combo's list; W1 is searched last and is found.
    for (const char* text : {"ZZ9", "W1"}) {
        search->setEditText(text);
        QTest::keyClick(search->lineEdit(), Qt::Key_Return);
    }
    EXPECT_EQ(background(), toQColor(s.st.cllogpanel)); // W1 is in the log
    const int zz9 = search->findText("ZZ9");
    ASSERT_GE(zz9, 0);
    search->setCurrentIndex(zz9);
    // setCurrentIndex does not emit activated, so it is emitted as a choice from the list would;
    // ZZ9 is not in the log and gives the other colour.
    emit search->activated(zz9);
    EXPECT_EQ(background(), toQColor(s.st.Clnewgridonband));
}

TEST(LoggingWindow, ANewContestIsSavedAndAppliedToThePanelTheLogAndTheClock)
{
    Station s;
    QDir().mkpath(s.home() + "Contests");
    // Set before the contest is made, since the contest sends the grid as its exchange.
    s.st.Mygrid = "JO62QM";
    s.action("Open2")->trigger(); // "Create new contest"
    ContestEditor* editor = s.window->contestEditor();
    ASSERT_TRUE(editor->isVisible());
    // The editor must be active for typed keys to reach its fields.
    QApplication::setActiveWindow(editor);
    const auto line = [&](const char* name) {
        QLineEdit* e = editor->findChild<QLineEdit*>(name);
        if (!e)
            e = editor->findChild<QComboBox*>(name)->lineEdit();
        return e;
    };
    QTest::keyClicks(line("EditContestName"), "Sprint");
    // Return leaves the name for the start year.
    QTest::keyClick(line("EditContestName"), Qt::Key_Return);
    QTest::keyClicks(line("ComboBoxStartYear"), "2024");
    // Each part goes to whatever field holds the focus, so they land in order only if the editor
    // moves the focus on as each field fills.
    for (const char* part : {"05", "18", "12", "00", "19", "11", "59"})
        QTest::keyClicks(QApplication::focusWidget(), part);
    // Each click turns a box on: the editor starts with them off.
    for (const char* box : {"CheckBoxDupeBands", "CheckBoxBand20M", "CheckBoxBand40M", "CheckBoxSerialNumber",
                            "CheckBoxGrid"})
        editor->findChild<QCheckBox*>(box)->click();
    editor->findChild<QComboBox*>("ComboBoxMode")->setEditText("CW");
    editor->findChild<QPushButton*>("SpeedButtonSave1")->click();
    // The file is named after the contest name.
    EXPECT_TRUE(QFileInfo::exists(s.home() + "Contests/Sprint.ini"));
    editor->findChild<QPushButton*>("SpeedButton1close")->click();
    EXPECT_FALSE(editor->isVisible());
    QApplication::setActiveWindow(s.window.get());

    // Applied: the panel has the contest's bands and serial numbers, its log is open, the
    // status bar counts.
    EXPECT_EQ(s.panel()->bandList(), QStringList({"20", "40"}));
    EXPECT_TRUE(s.find<QSpinBox>("SpinEdit_myQSOnumber")->isVisible());
    EXPECT_EQ(s.combo("ComboBoxMode")->currentText(), "CW");
    EXPECT_EQ(s.combo("ComboBoxtxdata")->currentText(), "JO62QM"); // the exchange this station sends
    EXPECT_TRUE(s.combo("ComboBoxreportdata")->isVisible());
    // The log is named from the start year and the contest name.
    EXPECT_EQ(s.st.contestlog, s.home() + "Logs/2024_Sprint.adi");
    EXPECT_TRUE(QFileInfo::exists(s.st.contestlog));
    // Called directly rather than waiting for the timer; the fake clock lies inside the contest
    // period, so the state becomes 2 and time left is shown.
    s.window->Timer1Timer();
    EXPECT_EQ(s.st.ConstestState, 2);
    EXPECT_TRUE(s.find<QLabel>("Label3")->text().startsWith("Time left ")) << s.find<QLabel>("Label3")->text().toStdString();
    EXPECT_EQ(s.find<QLabel>("Label1Contest")->text(), "Sprint");

    // The duplicate rule of the contest is the one the panel follows.
    s.chooseBand("20");
    // The received serial and exchange are filled so the entry checks pass.
    s.find<QSpinBox>("Spinedit_incomingqsonumber")->setValue(5);
    s.combo("ComboBoxreportdata")->setEditText("JO70");
    s.logCall("OK1AB");
    EXPECT_EQ(s.grid().qsoCount(), 1);
    s.edit("ComboBoxQSO")->setFocus();
    QTest::keyClicks(s.edit("ComboBoxQSO"), "OK1AB");
    // Typed again on the same band, the call shows the found colour under the contest's band rule.
    EXPECT_EQ(s.find<QWidget>("GroupBoxCall")->palette().color(QPalette::Window), toQColor(s.st.Clcallfound));
}

TEST(LoggingWindow, AnAgeContestSelectedFromTheListSendsTheOperatorsAge)
{
    Station s;
    QDir().mkpath(s.home() + "Contests");
    writeAll(s.home() + "Contests/Youth.ini",
             "[Contest]\r\nname=Youth\r\nStart Year=2024\r\nStart Month=05\r\nStart Day=18\r\nStart Hour=00\r\n"
             "Start Min=00\r\nEnd Year=2024\r\nEnd Month=05\r\nEnd Day=19\r\nEnd Hour=00\r\nEnd Min=00\r\n"
             "Age Year=1960\r\nAge Month=05\r\nAge Day=20\r\n[Exchange]\r\nAge=1\r\nData=1\r\n"
             "[Duplicates]\r\nDifferent bands=1\r\n[Files]\r\nlog book=youth.adi\r\n");
    // Lists the contest files; the click on the row applies Youth and the close returns to the
    // main window.
    s.action("Select1")->trigger();
    ContestEditor* editor = s.window->contestEditor();
    auto* list = editor->findChild<QListWidget*>("ListBoxContests");
    ASSERT_EQ(list->count(), 1);
    list->setCurrentRow(0);
    editor->ListBoxContestsClick();
    editor->SpeedButton1closeClick();
    // The clock's year minus the birth year is 64, but the birthday is not reached yet, so 63.
    EXPECT_EQ(s.combo("ComboBoxtxdata")->currentText(), "63"); // born 1960-05-20, two days short of 64
    // The log file named in the contest goes into the Logs folder.
    EXPECT_EQ(s.st.contestlog, s.home() + "Logs/youth.adi");
}

TEST(LoggingWindow, SaveLogbookAsGoesOnWithTheNewFileOrKeepsTheOldOneWhenItFails)
{
    Station s;
    s.createLog();
    s.chooseBand("20");
    s.logCall("G3ABC");
    // Edit mode is on so the save-as can be shown to end it.
    s.button("SpeedButton3")->click(); // edit mode on
    s.chosenFile = s.home() + "Logs/copy.adi";
    s.action("Savelogbookas1")->trigger();
    EXPECT_EQ(s.st.contestlog, s.home() + "Logs/copy.adi");
    EXPECT_TRUE(QString::fromUtf8(readAll(s.st.contestlog)).contains("G3ABC"));
    EXPECT_FALSE(s.st.sgeditmode);
    EXPECT_FALSE(s.button("SpeedButton2")->isEnabled());

    // A folder that does not exist makes the save fail.
    s.chosenFile = s.home() + "no such folder/x.adi";
    s.action("Savelogbookas1")->trigger();
    EXPECT_EQ(s.dialogs.questions.last().caption, "QEB Contest error");
    EXPECT_EQ(s.st.contestlog, s.home() + "Logs/copy.adi");
    s.logCall("G4DEF"); // still goes to the log that is there
    // After the failed save-as the earlier file is still the log QSOs are written to.
    EXPECT_TRUE(QString::fromUtf8(readAll(s.home() + "Logs/copy.adi")).contains("G4DEF"));

    // A name given without an extension is a log all the same.
    s.chosenFile = s.home() + "Logs/plain";
    s.action("Savelogbookas1")->trigger();
    // .adi is added to a name without an extension, and the log goes on there with all its QSOs.
    EXPECT_EQ(s.st.contestlog, s.home() + "Logs/plain.adi");
    EXPECT_TRUE(QString::fromUtf8(readAll(s.st.contestlog)).contains("G4DEF"));
}

TEST(LoggingWindow, FrequencyDecimalsFieldShowsAndSetsTheSearchDecimals)
{
    Station s;
    auto* decimals = s.find<QSpinBox>("SpinEdit3");
    // The field starts with the shared state's value and sets it when changed.
    EXPECT_EQ(decimals->value(), s.st.FreqFindDecDigits);
    decimals->setValue(1);
    EXPECT_EQ(s.st.FreqFindDecDigits, 1);
    s.window->endapplication(); // kept in the configuration
    // The value is written into the configuration file on shut-down.
    EXPECT_TRUE(readAll(s.home() + "zarozuzovo.ini").contains("Freq find dec digits=1"));
}

TEST(LoggingWindow, SentSerialNumbersAreNeverGivenTwice)
{
    // Opening takes the highest number sent, not the QSO count; deleting or editing a QSO
    // never brings back a number that was given.
    Station s;
    s.panel()->SyncLogpanel(true, "SSB");
    QString text = kHeader;
    // The highest serial sent is 7 while there are only four QSOs.
    for (const char* sent : {"001 14", "002 14", "007 14", "003 14"}) // 4 to 6 were deleted earlier
        text += QString("<CALL:4>K1AB<BAND:3>20m<MODE:3>SSB<STX:%1>%2<EOR>\r\n").arg(strlen(sent)).arg(sent);
    writeAll(s.home() + "Logs/serials.adi", text.toUtf8());
    s.openLog(s.home() + "Logs/serials.adi");
    auto* serial = s.find<QSpinBox>("SpinEdit_myQSOnumber");
    // The highest serial plus one: 7 gives 8, where the count would give 5.
    EXPECT_EQ(serial->value(), 8);

    // The QSO with the highest number goes: its number was given all the same.
    s.view()->GridGotorecord(3);
    s.button("SpeedButtondeleterecord")->click();
    ASSERT_EQ(s.grid().qsoCount(), 3);
    EXPECT_EQ(serial->value(), 8);
    // An edited number above the next one moves the next one on.
    EXPECT_TRUE(s.st.sgeditmode); // the delete turned edit mode on
    QAbstractItemModel* model = s.view()->table()->model();
    // View row 0 is grid row 1; its sent number becomes 12, above the next one of 8.
    ASSERT_TRUE(model->setData(model->index(0, colstx), "012 14"));
    // The edited 12 moves the next serial to 13.
    EXPECT_EQ(serial->value(), 13);
    // Serial fields are shown, so a received number is needed for the QSO to be logged.
    s.find<QSpinBox>("Spinedit_incomingqsonumber")->setValue(5);
    s.logCall("DL1ABC");
    ASSERT_EQ(s.grid().qsoCount(), 4) << s.dialogs.questions.last().text.toStdString();
    // The new QSO sends 013, the number the edit moved on to.
    EXPECT_EQ(s.grid().cell(colstx, 4).left(3), "013");
}
