// The entry panel at the operator's keyboard: Space, Tab and the panel's own keys, typed into
// the real fields of a running main window, and what ends up in the fields and the log.
#include "core/LogGrid.h"
#include "core/SharedState.h"
#include "fakes/FakeClock.h"
#include "fakes/RecordingDesktop.h"
#include "fakes/RecordingPorts.h"
#include "fakes/TestHelpers.h"
#include "logbook/ui/EntryPanel.h"
#include "logbook/ui/LogView.h"
#include "core/ui/ColourConvert.h"
#include "shell/ui/MainWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

using namespace qeb;
using namespace qeb::test;

namespace {

// A running main window on a fresh station directory with an open log; `frequencies`, when
// given, is the station's default frequency list.
struct Station {
    // The temporary directory, and every station file in it, is removed when the Station is
    // destroyed.
    QTemporaryDir dir;
    SharedState st;
    // A fixed clock keeps any time the window shows or logs the same on every run.
    FakeClock clock{QDateTime(QDate(2024, 5, 18), QTime(14, 7, 9), Qt::UTC)};
    RecordingDialog dialogs;
    RecordingTrace trace;
    RecordingDesktop desktop;
    std::unique_ptr<MainWindow> window;

    // The files are written before the window is built, because the frequency test shows the
    // window reading DefaultFrequencies.txt.
    explicit Station(const QByteArray& frequencies = {})
    {
        QDir().mkpath(home() + "Files");
        writeAll(home() + "zarozuzovo.ini", "[Operator]\r\nCallsign=G4XYZ\r\n");
        if (!frequencies.isEmpty())
            writeAll(home() + "Files/DefaultFrequencies.txt", frequencies);
        // Three services are left null here; the last member is left empty.
        MainWindow::Services services{st, clock, dialogs, trace, desktop, nullptr, nullptr, nullptr, home(), {}};
        window = std::make_unique<MainWindow>(services);
        const QString log = home() + "Logs/test.adi";
        // Every file request returns test.adi, so creating the log needs no dialog.
        window->chooseFile = [log](const MainWindow::FileRequest&) { return log; };
        window->show();
        window->FormShow();
        // Key clicks and focus changes in QTest need an active window, so the constructor waits
        // for activation before creating the log.
        QApplication::setActiveWindow(window.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        window->CreateNewlogbook1Click();
    }

    QString home() const { return dir.path() + "/station/"; }
    EntryPanel* panel() const { return window->findChild<EntryPanel*>(); }
    LogGrid& grid() const { return window->grid(); }
    // Looks a field up by object name, records a test failure when it is missing, and returns the
    // pointer, which may be null.
    template <typename T> T* field(const QString& name) const
    {
        T* w = panel()->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    QComboBox* combo(const QString& name) const { return field<QComboBox>(name); }

    // What a field shows: a combo box's text, a spin box's number.
    QString text(const QString& name) const
    {
        // Spin boxes are tried first; any other name is taken to be a combo box.
        if (auto* spin = panel()->findChild<QSpinBox*>(name))
            return spin->text();
        return combo(name)->currentText();
    }
    void setText(const QString& name, const QString& text) const
    {
        // A spin box takes the number, so text that is not a number sets it to 0.
        if (auto* spin = panel()->findChild<QSpinBox*>(name))
            spin->setValue(text.toInt());
        else
            combo(name)->setEditText(text);
    }

    // The entry field that has the keyboard focus (a line edit inside a field counts as it).
    QString focused() const
    {
        // Walks up from the focus widget, skipping the spin box's inner line edit and unnamed
        // widgets such as a combo box's line edit, so the answer is the field's own name.
        for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
            if (w->objectName() != "qt_spinbox_lineedit" && !w->objectName().isEmpty())
                return w->objectName();
        return {};
    }

    // The operator puts the cursor into a field the way Tab does: its text selected.
    void focusOn(const QString& name) const
    {
        QWidget* w = panel()->findChild<QWidget*>(name);
        ASSERT_NE(w, nullptr) << name.toStdString();
        // With the text selected, the first typed key replaces what the field held, as after a
        // Tab.
        w->setFocus(Qt::TabFocusReason);
        if (auto* box = qobject_cast<QComboBox*>(w); box && box->lineEdit())
            box->lineEdit()->selectAll();
        if (auto* spin = qobject_cast<QSpinBox*>(w))
            spin->selectAll();
    }

    // Types the text key by key into whatever field has the focus at each key (' ' is Space,
    // '\t' is Tab), as a keyboard does.
    void type(const QString& keys) const
    {
        // Sending one key at a time to the current focus widget means that after a Space or Tab
        // moves the cursor, the following keys go to the new field.
        for (const QChar c : keys)
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
    }

    // Shapes the panel as a contest would: serial numbers, an exchange, the bands 10, 20, 40;
    // the name and frequency fields shown.
    void shape(bool serials, bool exchange)
    {
        // The cases rely on xelement being 6 when the contest has an exchange and 0 when it has
        // none.
        st.xelement = exchange ? 6 : 0;
        st.bands10 = st.bands20 = st.bands40 = true;
        panel()->SyncLogpanel(serials, "SSB");
        panel()->setNameShown(true);
        panel()->setFrequencyShown(true);
    }

    void chooseBand(const QString& band) const
    {
        QComboBox* box = combo("CB_band");
        box->setCurrentIndex(box->findText(band));
        // setCurrentIndex alone is not a user choice, so activated is emitted to run the panel's
        // band handling, which clears the entry.
        emit box->activated(box->currentIndex());
    }
};

using Fields = QList<std::pair<QString, QString>>;

} // namespace

TEST(EntryPanelKeys, SpaceTabAndThePanelKeysFromEachField)
{
    struct Case {
        const char* what;
        bool serials;
        bool exchange;
        Fields before;           // field texts set first (after the band, which clears the entry)
        const char* start;       // the field with the cursor
        const char* typed;       // ' ' is Space, '\t' is Tab
        QKeyCombination chord;   // pressed after the typing; Qt::Key_unknown: none
        const char* focus;       // where the cursor ends
        Fields after;            // field texts then
    };
    const QKeyCombination none(Qt::Key_unknown);
    // Worked cases: "dl1abc 12 berlin mitte" puts "DL1ABC" in the call field. The first Space
    // moves to the exchange, which keeps its blanks, and the sent report becomes "59" for SSB.
    // "14.025" then three Spaces walks from frequency to band, mode and power, and the band
    // follows the frequency to 20. With bands 10, 20 and 40, Alt+F1 from 20 gives 40 and Alt+F2
    // gives 10.
    const Case cases[] = {
        {"call, Space, free-text exchange with blanks", false, true, {}, "ComboBoxQSO", "dl1abc 12 berlin mitte", none,
         "ComboBoxreportdata", {{"ComboBoxQSO", "DL1ABC"}, {"ComboBoxreportdata", "12 berlin mitte"}, {"ComboBoxtx", "59"}}},
        {"the sent exchange keeps its blanks", false, true, {{"ComboBoxtxdata", ""}}, "ComboBoxtxdata", "14 NSW", none,
         "ComboBoxtxdata", {{"ComboBoxtxdata", "14 NSW"}, {"ComboBoxtx", "59"}}},
        {"the name keeps its blanks", false, false, {}, "ComboBoxName", "Hans Peter", none, "ComboBoxName",
         {{"ComboBoxName", "Hans Peter"}}},
        {"the comment keeps its blanks", false, false, {}, "ComboBoxComments", "nice sig", none, "ComboBoxComments",
         {{"ComboBoxComments", "nice sig"}}},
        {"call, Space without exchange: the report", false, false, {}, "ComboBoxQSO", "g3abc 57", none, "ComboBoxRx",
         {{"ComboBoxQSO", "G3ABC"}, {"ComboBoxRx", "57"}}},
        {"call, Space with serials only: the number", true, false, {}, "ComboBoxQSO", "g3abc 12", none,
         "Spinedit_incomingqsonumber", {{"ComboBoxQSO", "G3ABC"}, {"Spinedit_incomingqsonumber", "12"}}},
        {"report, Space: the exchange", false, true, {}, "ComboBoxRx", "57 nsw", none, "ComboBoxreportdata",
         {{"ComboBoxRx", "57"}, {"ComboBoxreportdata", "nsw"}}},
        {"number, Space: the exchange", true, true, {}, "Spinedit_incomingqsonumber", "12 nsw", none, "ComboBoxreportdata",
         {{"Spinedit_incomingqsonumber", "12"}, {"ComboBoxreportdata", "nsw"}}},
        {"number, Tab: the exchange", true, true, {}, "Spinedit_incomingqsonumber", "12\tnsw", none, "ComboBoxreportdata",
         {{"Spinedit_incomingqsonumber", "12"}, {"ComboBoxreportdata", "nsw"}}},
        {"frequency, band, mode on to power", false, false, {}, "ComboBoxFreq", "14.025   ", none, "cb_power",
         {{"ComboBoxFreq", "14.025"}, {"CB_band", "20"}}},
        {"Ctrl+W wipes from the comment", true, true,
         {{"ComboBoxQSO", "G3ABC"}, {"Spinedit_incomingqsonumber", "7"}, {"ComboBoxreportdata", "NSW"}, {"ComboBoxComments", "x"}},
         "ComboBoxComments", "", Qt::CTRL | Qt::Key_W, "ComboBoxQSO",
         {{"ComboBoxQSO", ""}, {"Spinedit_incomingqsonumber", "0"}, {"ComboBoxreportdata", ""}, {"ComboBoxComments", ""},
          {"CB_band", "20"}}},
        {"Alt+W wipes from the exchange", false, true, {{"ComboBoxQSO", "G3ABC"}}, "ComboBoxreportdata", "vic",
         Qt::ALT | Qt::Key_W, "ComboBoxQSO", {{"ComboBoxQSO", ""}, {"ComboBoxreportdata", ""}}},
        {"Alt+F1: the next lower band, focus stays", false, false, {}, "ComboBoxQSO", "", Qt::ALT | Qt::Key_F1,
         "ComboBoxQSO", {{"CB_band", "40"}}},
        {"Alt+F2: the next higher band of the contest", false, false, {}, "ComboBoxRx", "", Qt::ALT | Qt::Key_F2,
         "ComboBoxRx", {{"CB_band", "10"}}},
    };
    // One window serves every case, so each case reshapes the panel. Choosing 40 and then 20
    // leaves each case on band 20 right after a choice that cleared the entry.
    Station s;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s.shape(c.serials, c.exchange);
        s.chooseBand("40");
        s.chooseBand("20");
        // These texts are set after the band choice, which would otherwise clear them.
        for (const auto& [name, text] : c.before)
            s.setText(name, text);
        s.focusOn(c.start);
        s.type(c.typed);
        if (c.chord.key() != Qt::Key_unknown)
            QTest::keyClick(QApplication::focusWidget(), c.chord.key(), c.chord.keyboardModifiers());
        EXPECT_EQ(s.focused(), QString(c.focus));
        for (const auto& [name, text] : c.after)
            EXPECT_EQ(s.text(name), text) << name.toStdString();
    }
}

TEST(EntryPanelKeys, TabWalksThePanelInItsFieldOrder)
{
    Station s;
    s.shape(true, true);
    // Twelve Tabs from the call field visit each field of the fully shaped panel once, ending on
    // power.
    s.focusOn("ComboBoxQSO");
    QStringList walk;
    for (int i = 0; i < 12; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walk << s.focused();
    }
    EXPECT_EQ(walk, QStringList({"ComboBoxRx", "Spinedit_incomingqsonumber", "ComboBoxreportdata", "ComboBoxName",
                                 "ComboBoxFreq", "ComboBoxtx", "SpinEdit_myQSOnumber", "ComboBoxtxdata",
                                 "ComboBoxComments", "CB_band", "ComboBoxMode", "cb_power"}));
}

TEST(EntryPanelKeys, BandKeysStopAtTheEndsAndPanelKeysStayInThePanel)
{
    Station s;
    s.shape(false, false);
    const struct {
        const char* band;
        Qt::Key key;
        const char* after;
    } ends[] = {{"40", Qt::Key_F1, "40"}, {"10", Qt::Key_F2, "10"}};
    for (const auto& c : ends) {
        s.chooseBand(c.band);
        s.focusOn("ComboBoxQSO");
        QTest::keyClick(QApplication::focusWidget(), c.key, Qt::AltModifier);
        EXPECT_EQ(s.text("CB_band"), QString(c.after)) << c.band;
    }

    // With the cursor in the log view the panel's keys do nothing.
    s.chooseBand("20");
    s.setText("ComboBoxQSO", "G3ABC");
    QTableView* table = s.window->logView()->table();
    table->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), table);
    // None of the panel's chords may change the band or the call, or move the focus, while the log
    // view holds the cursor.
    for (const QKeyCombination chord : {Qt::ALT | Qt::Key_F1, Qt::ALT | Qt::Key_F2, Qt::CTRL | Qt::Key_W, Qt::ALT | Qt::Key_W})
        QTest::keyClick(table, chord.key(), chord.keyboardModifiers());
    EXPECT_EQ(s.text("CB_band"), "20");
    EXPECT_EQ(s.text("ComboBoxQSO"), "G3ABC");
    EXPECT_EQ(QApplication::focusWidget(), table);
}

TEST(EntryPanelKeys, AFreeTextExchangeIsLoggedAsTyped)
{
    Station s;
    s.shape(false, true);
    s.setText("ComboBoxtxdata", "NSW");
    s.focusOn("ComboBoxQSO");
    s.type("dl1abc 12 berlin mitte");
    // Ctrl+Return logs the entry.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
    ASSERT_EQ(s.grid().qsoCount(), 1);
    EXPECT_EQ(s.grid().cell(Colcall, 1), "DL1ABC");
    // The logged exchange holds the typed text with a leading blank, as asserted here.
    EXPECT_EQ(s.grid().cell(colSrx, 1), " 12 berlin mitte");
    EXPECT_EQ(s.grid().cell(Coltx, 1), "59");
}

TEST(EntryPanelKeys, DoubleClickOnTheReceivedNumberLogsWhenLoggingOnTheReport)
{
    // A new Station is built for each setting, so the first pass's QSO cannot affect the second.
    for (const bool logOnReport : {true, false}) {
        SCOPED_TRACE(logOnReport);
        Station s;
        s.st.FlagLogOnReport = logOnReport;
        s.shape(true, true);
        s.chooseBand("20");
        for (const auto& [name, text] : Fields{{"ComboBoxQSO", "VK2ABC"}, {"Spinedit_incomingqsonumber", "5"},
                                               {"ComboBoxreportdata", "NSW"}, {"ComboBoxtxdata", "VIC"}})
            s.setText(name, text);
        auto* number = s.field<QSpinBox>("Spinedit_incomingqsonumber");
        QLineEdit* numberEdit = number->findChild<QLineEdit*>();
        ASSERT_NE(numberEdit, nullptr);
        // The double-click goes to the spin box's inner line edit, which receives the mouse
        // events.
        QTest::mouseDClick(numberEdit, Qt::LeftButton, {}, numberEdit->rect().center());
        EXPECT_EQ(s.grid().qsoCount(), logOnReport ? 1 : 0);
        if (logOnReport) {
            // The number 5 is logged as "005", followed by a blank and the exchange, and logging
            // resets the number to 0.
            EXPECT_EQ(s.grid().cell(colSrx, 1), "005 NSW");
            EXPECT_EQ(number->value(), 0);
        } else {
            EXPECT_EQ(number->value(), 5);
        }
    }
}

TEST(EntryPanelKeys, TheFrequencyFieldStartsOnTheFirstDefaultFrequency)
{
    // The first line of the frequency file is the field's starting text, and the list holds both
    // lines; without the file the field starts empty.
    Station s("14.025\r\n7.025\r\n");
    EXPECT_EQ(s.text("ComboBoxFreq"), "14.025");
    EXPECT_EQ(s.combo("ComboBoxFreq")->count(), 2);
    Station none;
    EXPECT_EQ(none.text("ComboBoxFreq"), "");
}

TEST(EntryPanelKeys, TheCallFieldShowsALongPortableCallWhole)
{
    Station s;
    // Home then End puts the cursor after the last character; if the field had to scroll the text,
    // the cursor would sit left of the text's full width.
    const QString call = "VP2V/DL1ABC/P"; // 13 characters
    s.focusOn("ComboBoxQSO");
    s.type(call);
    QLineEdit* edit = s.combo("ComboBoxQSO")->lineEdit();
    ASSERT_EQ(edit->text(), call);
    edit->home(false);
    edit->end(false);
    edit->repaint(); // the line edit scrolls its text when it paints
    // Scrolled text would put the cursor left of where the whole text ends.
    EXPECT_GE(edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x(), edit->fontMetrics().horizontalAdvance(call));
}

TEST(EntryPanelKeys, ACallEditedInTheLogViewIsStoredInCapitalsAndFoundAgain)
{
    Station s;
    s.shape(false, false);
    // Turning on duplicate checking by band makes the call field's group box show the found-call
    // colour for a call already in the log.
    s.st.DupeNone = false;
    s.st.DupebyBand = true;
    s.chooseBand("20");
    s.focusOn("ComboBoxQSO");
    s.type("ea5xx");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
    ASSERT_EQ(s.grid().qsoCount(), 1);

    // The operator corrects the call in the log view, typing in small letters.
    s.window->findChild<QPushButton*>("SpeedButton3")->click(); // edit mode
    QTableView* table = s.window->logView()->table();
    table->setFocus();
    table->setCurrentIndex(table->model()->index(0, Colcall));
    // Typing a letter on a current cell in edit mode opens its editor starting with that letter,
    // so the call typed is "ea5yy".
    QTest::keyClick(table, 'e');
    ASSERT_NE(QApplication::focusWidget(), table) << "no cell editor opened";
    QTest::keyClicks(QApplication::focusWidget(), "a5yy");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Lets the edit commit reach the grid before it is read.
    QApplication::processEvents();
    EXPECT_EQ(s.grid().cell(Colcall, 1), "EA5YY");

    s.focusOn("ComboBoxQSO");
    s.type("EA5YY");
    // Typing the corrected call in capitals finds the edited QSO, so the call field's group box
    // takes Clcallfound, converted by toQColor.
    EXPECT_EQ(s.field<QGroupBox>("GroupBoxCall")->palette().color(QPalette::Window), toQColor(s.st.Clcallfound));
}
