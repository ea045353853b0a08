// The Cabrillo window as the operator meets it: what it shows when it opens, its two settings
// files, the "Req" and "Required" boxes, and writing the entry with its questions.
#include "cabrillo/CabrilloReader.h"
#include "cabrillo/CabrilloTestLog.h"
#include "cabrillo/CabrilloWriter.h"
#include "cabrillo/ui/CabrilloWindow.h"
#include "config/IniFile.h"
#include "fakes/RecordingPorts.h"
#include "fakes/TestHelpers.h"
#include "core/ui/ColourConvert.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace qeb;
using namespace qeb::test;

namespace {

// A station with a contest file, a log and the window; the save chooser answers `chosen`.
struct Desk : CabrilloStation {
    // Records every question the window asks, with its caption and text, and hands back the queued
    // `answers` and the `typedAnswer`; the tests inspect `questions.last()` or `questions[0]`
    // after each press.
    RecordingDialog dialogs;
    // Collects the trace lines the window emits; the create test looks in here for the
    // START-OF-LOG line of the written file.
    RecordingTrace trace;
    // What the fake save chooser returns; a null QString stands for the operator cancelling the
    // chooser.
    QString chosen;
    // Each directory the window offered to the chooser, in call order; the create test expects
    // exactly one entry, the Cabrillo directory.
    QStringList chooserDirectories;
    std::unique_ptr<CabrilloWindow> window;

    // Sets up the contest file with a name and an extra [Mine] section, so the Req test can see
    // that saving the column layout leaves other sections alone. The log path's base name feeds
    // the default Cabrillo file name that the opening test expects.
    Desk()
    {
        QDir().mkpath(st.Dircontestfiles);
        st.contestfile = st.Dircontestfiles + "Sprint.ini";
        writeAll(st.contestfile, "[Contest]\r\nname=SPRINT\r\n[Mine]\r\nkeep=1\r\n");
        st.contestlog = st.DirLogs + "2024_Sprint.adi";
        CabrilloWindow::Host host;
        // Stands in for the real save dialog: it records the directory argument, ignores the other
        // two and returns `chosen`.
        host.chooseFile = [this](const QString&, const QString& directory, const QString&) {
            chooserDirectories << directory;
            return chosen;
        };
        window = std::make_unique<CabrilloWindow>(st, grid, dialogs, trace, host);
    }

    // Tests call this again after closing, to see what the window restores from its files each
    // time it is shown.
    void open()
    {
        window->show();
        QApplication::setActiveWindow(window.get());
    }
    // Uses EXPECT rather than ASSERT, so a missing widget is reported by name and the test goes
    // on.
    template <typename T> T* find(const char* name) const
    {
        T* w = window->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // The Base palette colour, which the tests compare against the station's required and
    // not-required colours.
    QColor background(const char* name) const { return find<QWidget>(name)->palette().color(QPalette::Base); }
    // The window's own settings file in the application directory, kept apart from the contest
    // file's [Cabrillo] section.
    QString settingsPath() const { return st.DirApplication + "zarozuzovo-cabrillo.ini"; }
    void press(const char* name) const { find<QPushButton>(name)->click(); }
};

} // namespace

// The window fills call, operators, grid and contest name from the station and the contest file;
// "Edit2" reads "Not configured" here because the contest file has no "Columns configured" key.
TEST(CabrilloWindow, OpensWithTheStationAndContestAndKeepsTheSoapboxInItsFile)
{
    Desk d;
    d.open();
    EXPECT_EQ(d.find<QLineEdit>("EditMyCall")->text(), "MYCALL");
    EXPECT_EQ(d.find<QLineEdit>("EditOperators")->text(), "MYCALL");
    EXPECT_EQ(d.find<QLineEdit>("EditMYGrid")->text(), "JO62QM");
    EXPECT_EQ(d.find<QLineEdit>("EditContest")->text(), "SPRINT");
    EXPECT_EQ(d.find<QLineEdit>("Editcabrillofilename")->text(), "MYCALL 2024_Sprint.log");
    EXPECT_EQ(d.find<QComboBox>("ComboBoxCatoperator")->currentText(), "SINGLE-OP");
    EXPECT_EQ(d.find<QComboBox>("ComboBoxCatPower")->currentText(), "LOW");
    // The first assisted item carries a trailing blank, and the exact comparison pins it.
    EXPECT_EQ(d.find<QComboBox>("ComboBoxCatAssisted")->itemText(0), "ASSISTED ");
    EXPECT_EQ(d.find<QLineEdit>("Edit2")->text(), "Not configured");

    // The name is typed with blanks around it; the settings file must hold it trimmed.
    QTest::keyClicks(d.find<QLineEdit>("EditName"), "  Anna Smith ");
    d.find<QPlainTextEdit>("Memosoapbox")->setPlainText("a\nb\nc");
    d.press("BitBtnCancel"); // closing by cancel still keeps the settings
    EXPECT_FALSE(d.window->isVisible());
    IniFile ini;
    ASSERT_TRUE(ini.load(d.settingsPath()));
    EXPECT_EQ(ini.readString("My Station", "Name", {}), "Anna Smith");
    EXPECT_EQ(ini.readInt("Soapbox", "lines", 0), 3);
    EXPECT_EQ(ini.readString("Soapbox", "Line 3", {}), "c");

    // Clearing the memo before reopening proves that the text comes back from the settings file
    // and not from the widget.
    d.find<QPlainTextEdit>("Memosoapbox")->clear();
    d.open();
    EXPECT_EQ(d.find<QPlainTextEdit>("Memosoapbox")->toPlainText(), "a\nb\nc");
    EXPECT_EQ(d.find<QLineEdit>("EditName")->text(), "Anna Smith");
    d.window->close();

    // A soapbox whose second line went missing from the file repeats the first.
    writeAll(d.settingsPath(), "[Soapbox]\r\nlines=2\r\nLine 1=hello\r\n");
    // The file was just overwritten whole, so only the [Soapbox] section is left to read.
    d.open();
    EXPECT_EQ(d.find<QPlainTextEdit>("Memosoapbox")->toPlainText(), "hello\nhello");
}

TEST(CabrilloWindow, ReqBoxesChooseTheColumnsAndAreKeptWithTheContest)
{
    Desk d;
    // The contest file's [Cabrillo] section is edited before the first showing, so the window must
    // take TX off and RX on from it.
    IniFile contest;
    contest.load(d.st.contestfile);
    contest.writeBool("Cabrillo", "Req TX Report", false);
    contest.writeBool("Cabrillo", "Req RX Report", true);
    contest.writeBool("Cabrillo", "Columns configured", true);
    ASSERT_TRUE(contest.save());
    d.open();
    // Showing the window copies the Req keys into the station's FlagCabrillo fields.
    EXPECT_FALSE(d.st.FlagCabrilloTXreport);
    EXPECT_TRUE(d.st.FlagCabrilloRXReport);
    const QColor required = toQColor(d.st.clcabrilloreq);
    const QColor notRequired = toQColor(d.st.clcabrilloreqnot);
    // The report boxes are coloured as a pair.
    EXPECT_EQ(d.background("SpinEdittxreport"), required);
    EXPECT_EQ(d.background("SpinEditrxreport"), required);
    EXPECT_EQ(d.find<QLineEdit>("Edit2")->text(), "Configured");

    // click() toggles the box, so it starts checked; the station flag and the spin box colour
    // change at once, without closing.
    d.find<QCheckBox>("CheckBoxFreqCol")->click(); // frequency off
    EXPECT_FALSE(d.st.FlagCabrilloFreq);
    EXPECT_EQ(d.background("SpinEditFreq"), notRequired);
    d.find<QSpinBox>("SpinEditdxcall")->setValue(66);
    // The address box's starting state is not fixed here, so the expected colour follows whatever
    // flag the click left.
    d.find<QCheckBox>("CheckBoxAddress")->click();
    EXPECT_EQ(d.background("EditCity"), d.st.Flag_CabrilloAddress ? required : notRequired);
    d.window->close();

    // Each default passed to the readers below is the opposite of the expected value, so a missing
    // key fails the check.
    IniFile saved;
    ASSERT_TRUE(saved.load(d.st.contestfile));
    EXPECT_FALSE(saved.readBool("Cabrillo", "Req Frequency", true));
    EXPECT_EQ(saved.readInt("Cabrillo", "Col DXCall", 0), 66);
    EXPECT_EQ(saved.readBool("Cabrillo", "Address", true), d.st.Flag_CabrilloAddress);
    EXPECT_EQ(saved.readString("Mine", "keep", {}), "1"); // the contest file's other sections stay

    // Shown again, the contest's layout comes back.
    d.st.FlagCabrilloFreq = true;
    // The station flag is forced on first, so a false value afterwards shows the layout was
    // reloaded from the contest file.
    d.open();
    EXPECT_FALSE(d.st.FlagCabrilloFreq);
    EXPECT_FALSE(d.find<QCheckBox>("CheckBoxFreqCol")->isChecked());
    EXPECT_EQ(d.find<QSpinBox>("SpinEditdxcall")->value(), 66);
}

TEST(CabrilloWindow, CreatingWritesTheEntryIntoTheCabrilloDirectoryAsTheToolDoes)
{
    Desk d;
    // Sets the contest period that the log check compares QSO dates against; the late-QSO test
    // uses the same bounds.
    d.st.conteststartsUTC = {2024, 3, 0, 15, 0, 0, 0, 0};
    d.st.contestendsUTC = {2024, 3, 0, 16, 0, 0, 0, 0};
    // One default QSO and one with its own time, call and received serial; the reader later
    // confirms W1AW as the second.
    addQso(d.grid, {});
    Qso second;
    second.time = "1240";
    second.call = "W1AW";
    second.srx = "018";
    addQso(d.grid, second);
    d.open();
    d.find<QCheckBox>("CheckBoxtest")->setChecked(true);

    // Whatever folder the chooser showed, the file goes to the Cabrillo directory.
    const QString elsewhere = d.dir.path() + "/elsewhere/";
    QDir().mkpath(elsewhere);
    d.chosen = elsewhere + "entry.log";
    d.press("BitBtn1");
    EXPECT_EQ(d.chooserDirectories, QStringList{d.st.DirCabrilloFiles});
    const QString target = d.st.DirCabrilloFiles + "entry.log";
    // If the file is missing, the last question's text is printed to show what the window said
    // instead.
    ASSERT_TRUE(QFileInfo::exists(target)) << d.dialogs.questions.last().text.toStdString();
    // Only the file name from the chooser is used; nothing is created in the folder the chooser
    // pointed at.
    EXPECT_TRUE(QDir(elsewhere).isEmpty());
    EXPECT_TRUE(d.window->flag_cabrillo_written);
    EXPECT_EQ(d.dialogs.questions.last().text, "Cabrillo file saved");
    EXPECT_EQ(d.find<QLineEdit>("Editcabrillofilename")->text(), "entry.log");

    const QByteArray written = readAll(target);
    // The bytes must equal what the writer produces from the same station, header and grid, so the
    // window adds nothing of its own.
    EXPECT_EQ(written, cabrilloFileBytes(d.st, d.window->header(), d.grid));
    const ReadLog read = readCabrillo(written, 0);
    EXPECT_TRUE(read.errors.isEmpty()) << read.errors.join("; ").toStdString();
    EXPECT_EQ(read.tags.value(1), "DEBUG"); // "Test submission"
    ASSERT_EQ(read.qsos.size(), 2u);
    EXPECT_EQ(read.qsos[1].call, "W1AW");
    EXPECT_TRUE(d.trace.lines.contains(TraceLine{"Cabrillo log", "START-OF-LOG: 3.0"}));

    // Writing again over it asks first; No leaves the file alone.
    writeAll(target, "keep me");
    d.dialogs.answers = {false};
    d.press("BitBtn1");
    // The question text is pinned exactly as the window builds it.
    EXPECT_EQ(d.dialogs.questions.last().text, "Cabrillo fileFile exists Overwrite ?");
    EXPECT_EQ(readAll(target), "keep me");
    EXPECT_FALSE(d.window->flag_cabrillo_written);

    // Cancelling the chooser writes nothing and says nothing.
    const auto asked = d.dialogs.questions.size();
    d.chosen = QString();
    d.press("BitBtn1");
    EXPECT_EQ(d.dialogs.questions.size(), asked);
}

TEST(CabrilloWindow, WhatALogCheckerWouldReportIsShownFirstAndTheOperatorDecides)
{
    Desk d;
    d.st.conteststartsUTC = {2024, 3, 0, 15, 0, 0, 0, 0};
    d.st.contestendsUTC = {2024, 3, 0, 16, 0, 0, 0, 0};
    Qso late;
    // The date lies after the contest end set above, so the log check has something to report.
    late.date = "2024/03/20"; // after the contest
    addQso(d.grid, late);
    d.open();
    d.chosen = d.st.DirCabrilloFiles + "late.log";
    // Declines in the first pass and accepts in the second; the file must exist only after
    // accepting.
    for (const bool writeAnyway : {false, true}) {
        d.dialogs.answers = {writeAnyway};
        d.press("BitBtn1");
        // After an accepted write the last question is the "saved" message, so the check question
        // is the one before it.
        const Question& check = writeAnyway ? d.dialogs.questions[d.dialogs.questions.size() - 2]
                                            : d.dialogs.questions.last();
        EXPECT_EQ(check.caption, "Cabrillo check");
        EXPECT_TRUE(check.text.contains("DXCALL")) << check.text.toStdString();
        EXPECT_TRUE(check.text.endsWith("Write the Cabrillo file anyway ?"));
        EXPECT_EQ(QFileInfo::exists(d.st.DirCabrilloFiles + "late.log"), writeAnyway);
    }
}

TEST(CabrilloWindow, CloseOffersToWriteTheFileFirstAndAlwaysKeepsTheSettings)
{
    // A fresh Desk in each pass, so the written flag starts false both times.
    for (const bool yes : {false, true}) {
        Desk d;
        addQso(d.grid, {});
        d.open();
        d.chosen = d.st.DirCabrilloFiles + "close.log";
        d.dialogs.answers = {yes};
        d.press("BitBtnClose");
        EXPECT_EQ(d.dialogs.questions[0].caption, "Cabrillo file not created");
        EXPECT_EQ(d.dialogs.questions[0].text, "Create it ?");
        EXPECT_EQ(QFileInfo::exists(d.st.DirCabrilloFiles + "close.log"), yes);
        EXPECT_FALSE(d.window->isVisible());
        // The settings file exists in both passes: Close keeps the settings whether or not the
        // Cabrillo file was written.
        EXPECT_TRUE(QFileInfo::exists(d.settingsPath()));

        // Once written, Close asks nothing more.
        if (yes) {
            d.open();
            const auto asked = d.dialogs.questions.size();
            d.press("BitBtnClose");
            EXPECT_EQ(d.dialogs.questions.size(), asked);
        }
    }
}

TEST(CabrilloWindow, AStationWithoutItsCallIsAskedOnceAndNoContestGivesTheBasicLine)
{
    Desk d;
    // The call "CALLSIGN" makes the window ask for the real call when it is shown.
    d.st.Mycall = "CALLSIGN";
    d.st.contestfile.clear(); // no contest open: the basic QSO line
    // Typed with blanks and in lower case; the station and the call box must get it trimmed and
    // upper-cased.
    d.dialogs.typedAnswer = " vk2abc ";
    d.open();
    ASSERT_FALSE(d.dialogs.questions.isEmpty());
    EXPECT_EQ(d.dialogs.questions[0].caption, "Your callsign is not entered");
    EXPECT_EQ(d.dialogs.questions[0].text, "Please enter it ?");
    EXPECT_EQ(d.st.Mycall, "VK2ABC");
    EXPECT_EQ(d.find<QLineEdit>("EditMyCall")->text(), "VK2ABC");
    // The least a Cabrillo QSO line carries, its mode included.
    EXPECT_TRUE(d.st.FlagCabrilloFreq && d.st.FlagCabrilloMode && d.st.FlagCabrilloDate && d.st.FlagCabrilloTime
                && d.st.FlagCabrilloMyCall && d.st.FlagCabrilloDXcall);
    // With no contest, the optional report and serial columns stay off.
    EXPECT_FALSE(d.st.FlagCabrilloTXreport || d.st.FlagCabrilloRXnumber);
    d.window->close();
    d.open();
    EXPECT_EQ(d.dialogs.questions.size(), 1); // asked on the first showing only
}
