// The contest editor as the operator meets it: the boxes that exclude each other, the period
// fields that move the focus on, the time-block fields, the exchange element, saving, saving
// under a new name, applying with "Close", the contest list and its settings file.
#include "config/IniFile.h"
#include "contest/ContestFile.h"
#include "contest/ContestTiming.h"
#include "contest/ui/ContestEditor.h"
#include "core/Defaults.h"
#include "core/SharedState.h"
#include "fakes/FakeClock.h"
#include "fakes/RecordingPorts.h"
#include "fakes/TestHelpers.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QScreen>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

using namespace qeb;
using namespace qeb::test;

namespace {

// One recorded call of the host's syncLogpanel: the serial-number flag and the mode it was handed.
struct Synced {
    bool serialNumbers;
    QString mode;
};

// An editor on a fresh station directory, with a host that records what it is asked to do.
struct Desk {
    // Each Desk gets its own temporary station directory, removed with the Desk, so no test sees
    // another's contest files or settings.
    QTemporaryDir dir;
    // Fixed at 2024-05-18 12:00 UTC. The Close test relies on this moment lying inside the period
    // that writeContest stores, 18 May 00:00 to 19 May 00:00.
    FakeClock clock{QDateTime(QDate(2024, 5, 18), QTime(12, 0), Qt::UTC)};
    SharedState st;
    ContestDefinition def;
    RecordingDialog dialogs;
    RecordingTrace trace;
    // Members are built in declaration order, so timing must come after st, clock, trace and
    // dialogs, which it is given.
    ContestTiming timing{st, clock, trace, dialogs};
    // The three lists below record every host call, in order, so tests can compare them exactly.
    QList<Synced> synced;
    QStringList openedLogs;
    QList<ContestEditor::FileRequest> requests;
    // Returned by every chooseFile call; a test sets it before pressing a button that opens a
    // chooser.
    QString chosenFile;
    // Declared last, so it is destroyed first, before the state, clock and recorders it was built
    // on.
    std::unique_ptr<ContestEditor> editor;

    Desk()
    {
        // Fills st's directory fields under the temporary path. The trailing slash lets tests join
        // a directory and a bare file name with plain concatenation.
        Misc_initialisevariables(st, dir.path() + "/", clock);
        // Saving, listing and writeContest all need the contest directory to exist beforehand.
        QDir().mkpath(st.Dircontestfiles);
        ContestEditor::Host host;
        // The lambdas capture this, so they stay valid only while this Desk lives; the editor that
        // holds them is owned by the same Desk.
        host.syncLogpanel = [this](bool serial, const QString& mode) { synced.append({serial, mode}); };
        host.openOrCreateLog = [this](const QString& path) { openedLogs << path; };
        host.chooseFile = [this](const ContestEditor::FileRequest& request) {
            requests << request;
            return chosenFile;
        };
        // The editor reads and writes its own window settings at settingsPath, separate from the
        // contest files.
        editor = std::make_unique<ContestEditor>(st, def, timing, clock, dialogs, trace, settingsPath(), host);
    }

    QString settingsPath() const { return dir.path() + "/qeb-create.ini"; }
    // The contest as the editor shows it; `st` and `def` hold the running one.
    const SharedState& work() const { return editor->working(); }
    const ContestDefinition& workDef() const { return editor->workingDefinition(); }

    // Keyboard clicks and focus moves only reach an active window, so open waits for activation
    // before any test types.
    void open(bool newContest)
    {
        // newContest true starts an empty contest; false shows the existing contest list.
        editor->showEditor(newContest);
        QApplication::setActiveWindow(editor.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(editor.get()));
    }

    // A missing child records a failure that names it, then returns null; the helpers below use
    // the result directly.
    template <typename T> T* find(const char* name) const
    {
        T* w = editor->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QLineEdit* edit(const char* name) const { return find<QLineEdit>(name); }
    // The year fields are combo boxes, so keystrokes go to their embedded line edit.
    QLineEdit* yearEdit(const char* name) const { return find<QComboBox>(name)->lineEdit(); }
    QCheckBox* box(const char* name) const { return find<QCheckBox>(name); }
    QGroupBox* group(const char* name) const { return find<QGroupBox>(name); }
    void press(const char* name) const { find<QPushButton>(name)->click(); }

    // Reports which named field holds the keyboard focus, or an empty string when none does.
    QString focused() const
    {
        QWidget* w = QApplication::focusWidget();
        // When a year combo's inner line edit has focus, reports the combo's name, matching the
        // names the tests use.
        if (w && w->parentWidget() && qobject_cast<QComboBox*>(w->parentWidget()))
            return w->parentWidget()->objectName();
        return w ? w->objectName() : QString();
    }

    // Types the name and confirms it with Enter.
    void name(const QString& text)
    {
        // keyClicks appends to the field's text, so a test that retypes a name must clear the
        // field first.
        QTest::keyClicks(edit("EditContestName"), text);
        // Return confirms the name, and the editor derives the contest file and log name from it
        // at once.
        QTest::keyClick(edit("EditContestName"), Qt::Key_Return);
    }

    // Types a whole period, field by field, as the focus moves on.
    void typePeriod()
    {
        // After the four-digit year, the editor moves the focus itself, so each later part goes to
        // whatever is focused now.
        QTest::keyClicks(yearEdit("ComboBoxStartYear"), "2024");
        // Start month 04, day 06, hour 12, minute 00. The completed start minute fills the end
        // year and month and jumps to the end day.
        for (const char* part : {"04", "06", "12", "00"})
            QTest::keyClicks(QApplication::focusWidget(), part);
        // End day 07, hour 11, minute 59, giving 2024-04-06 12:00 to 2024-04-07 11:59.
        for (const char* part : {"07", "11", "59"})
            QTest::keyClicks(QApplication::focusWidget(), part);
    }

    IniFile contestFile(const QString& bare) const
    {
        IniFile ini;
        // Checks that the file exists first, so a missing file is reported by name instead of as
        // blank reads.
        EXPECT_TRUE(QFileInfo::exists(st.Dircontestfiles + bare)) << bare.toStdString();
        ini.load(st.Dircontestfiles + bare);
        return ini;
    }

    QStringList questionTexts() const
    {
        QStringList texts;
        // Joins caption and text with " / " so a test can compare the whole sequence of messages
        // in one list.
        for (const Question& q : dialogs.questions)
            texts << q.caption + " / " + q.text;
        return texts;
    }
};

// A saved contest file, written as the program writes them.
void writeContest(Desk& d, const QString& name, const QString& mode, bool serial)
{
    // A copy shares the station directories, while the running contest in d.st stays untouched.
    SharedState st = d.st;
    ContestDefinition def;
    st.ContestName = name;
    st.contestfile = st.Dircontestfiles + name + ".ini";
    st.contestlog = st.DirLogs + "2024_" + name + ".adi";
    // Gives the file a duplicate rule and a band, as a saved contest carries.
    st.DupeNone = true;
    st.bands20 = true;
    // Period 2024-05-18 00:00 to 2024-05-19 00:00, which contains the fake clock's noon on the
    // 18th.
    def.Time_Contest_Start_year = def.Time_Contest_End_year = "2024";
    def.Time_Contest_Start_month = def.Time_Contest_End_month = "05";
    def.Time_Contest_Start_day = "18";
    def.Time_Contest_End_day = "19";
    def.Time_Contest_Start_hour = def.Time_Contest_Start_min = def.Time_Contest_End_hour = "00";
    def.Time_Contest_End_min = "00";
    def.mode = mode;
    def.numberBox = serial;
    // A separate recorder keeps messages from writing out of d.dialogs, which tests compare
    // exactly.
    RecordingDialog quiet;
    // ASSERT in a void helper returns only from the helper; the calling test carries on after a
    // failed write.
    ASSERT_TRUE(WritecontestFile(st, def, d.timing, quiet));
}

} // namespace

TEST(ContestEditor, BoxesExcludeEachOtherAndShowTheirGroups)
{
    Desk d;
    d.open(true);
    EXPECT_EQ(d.editor->objectName(), "FormCreatecontest");
    EXPECT_EQ(d.editor->windowTitle(), "Select/Create new contest");
    QGroupBox* blocks = d.group("GroupBox4TimeBlocks");
    QGroupBox* bands = d.group("GroupBoxBands");
    // A new contest shows the band group and hides the time-block group until a box that needs it
    // is ticked.
    EXPECT_FALSE(blocks->isVisible());
    EXPECT_TRUE(bands->isVisible());

    d.box("CheckBoxDupeModes")->click();
    // Phone/CW and modes exclude each other: each unticks the other's box and clears its flag in
    // the working copy.
    d.box("CheckBoxDupePhoneCW")->click();
    EXPECT_FALSE(d.box("CheckBoxDupeModes")->isChecked());
    EXPECT_FALSE(d.work().DupebyMode);
    EXPECT_TRUE(d.work().DupeByPhoneCW);
    d.box("CheckBoxDupeModes")->click();
    EXPECT_FALSE(d.box("CheckBoxDupePhoneCW")->isChecked());
    EXPECT_FALSE(d.work().DupeByPhoneCW);
    EXPECT_FALSE(d.work().DupeNone); // the reset's "None" goes with the first box ticked

    // Blackout and time blocks share one group and change only its title. Ticking either shows the
    // group, and ticking the other unticks the first.
    d.box("CheckBoxDupeBlackout")->click();
    EXPECT_TRUE(blocks->isVisible());
    EXPECT_EQ(blocks->title(), "Blackout time");
    d.box("CheckBoxDupeTimeBlocks")->click();
    EXPECT_FALSE(d.box("CheckBoxDupeBlackout")->isChecked());
    EXPECT_FALSE(d.work().DupeAfterBlackoutTime);
    EXPECT_EQ(blocks->title(), "Timebock time");

    // None clears every other duplicate flag and box and hides both the time-block and band
    // groups.
    d.box("CheckBoxDupeNone")->click();
    EXPECT_TRUE(d.work().DupeNone);
    EXPECT_FALSE(d.work().DupebyMode || d.work().DupeAfterTimeBlock);
    EXPECT_FALSE(d.box("CheckBoxDupeModes")->isChecked() || d.box("CheckBoxDupeTimeBlocks")->isChecked());
    EXPECT_FALSE(blocks->isVisible());
    EXPECT_FALSE(bands->isVisible());

    // The multiplier boxes also exclude each other, and each writes its own code into
    // contestMultiplier: 1 for prefix, 4 for countries.
    d.box("CheckBoxMultPrefix")->click();
    EXPECT_EQ(d.work().contestMultiplier, 1);
    d.box("CheckBoxMultCountries")->click();
    EXPECT_EQ(d.work().contestMultiplier, 4);
    EXPECT_FALSE(d.box("CheckBoxMultPrefix")->isChecked());

    // Age shows the date group as "Birthdate". Grid unticks Age, hides the date group and titles
    // the specific group "Grid".
    d.box("CheckBoxAge")->click();
    EXPECT_TRUE(d.group("GroupBoxDate")->isVisible());
    EXPECT_EQ(d.group("GroupBoxDate")->title(), "Birthdate");
    d.box("CheckBoxGrid")->click();
    EXPECT_FALSE(d.box("CheckBoxAge")->isChecked());
    EXPECT_FALSE(d.group("GroupBoxDate")->isVisible());
    EXPECT_EQ(d.group("GroupBoxSpecific")->title(), "Grid");

    // A host that does not do the commands of other windows leaves their buttons disabled.
    for (const char* later : {"SpeedButtonEditContestFile", "SpeedButtonAccessURL", "SpeedButtonCabrillo",
                              "SpeedButtonHelp"})
        EXPECT_FALSE(d.find<QPushButton>(later)->isEnabled()) << later;
}

TEST(ContestEditor, ThePeriodFieldsMoveTheFocusOnAndTheStartMinuteFillsTheEnd)
{
    Desk d;
    d.open(true);
    // Four digits complete the year and two complete each later field, after which the focus moves
    // on.
    QTest::keyClicks(d.yearEdit("ComboBoxStartYear"), "2024");
    EXPECT_EQ(d.focused(), "EditStartMonth");
    QTest::keyClicks(QApplication::focusWidget(), "04");
    EXPECT_EQ(d.focused(), "EditStartDay");
    QTest::keyClicks(QApplication::focusWidget(), "06");
    // Day 06, then hour 12, leave the focus on the start minute.
    QTest::keyClicks(QApplication::focusWidget(), "12");
    EXPECT_EQ(d.focused(), "EditStartMin");
    // The end year stays empty until the start minute is complete.
    EXPECT_EQ(d.yearEdit("ComboBoxEndYear")->text(), "");
    // One digit does not move the focus. The second completes "30", and the focus skips the end
    // year and month, now copied from the start, to the end day.
    QTest::keyClicks(QApplication::focusWidget(), "3");
    EXPECT_EQ(d.focused(), "EditStartMin");
    QTest::keyClicks(QApplication::focusWidget(), "0");
    EXPECT_EQ(d.focused(), "EditEndDay");
    EXPECT_EQ(d.yearEdit("ComboBoxEndYear")->text(), "2024");
    EXPECT_EQ(d.edit("EditEndMonth")->text(), "04");
    EXPECT_EQ(d.workDef().Time_Contest_End_year, "2024");
    EXPECT_EQ(d.workDef().Time_Contest_End_month, "04");
    EXPECT_EQ(d.workDef().Time_Contest_Start_min, "30");

    // A dash empties the field; the step buttons carry the minute into the hour.
    QTest::keyClicks(d.edit("EditEndHour"), "2-");
    // Typing "2" and then a dash leaves the hour empty, not "2".
    EXPECT_EQ(d.edit("EditEndHour")->text(), "");
    QTest::keyClicks(d.edit("EditEndHour"), "23");
    EXPECT_EQ(d.focused(), "EditEndMin");
    QTest::keyClicks(d.edit("EditEndMin"), "59");
    // Stepping minute 59 up gives 00 and raises the hour from 23 to 24; the hour is not wrapped to
    // 00 here.
    d.find<QToolButton>("SpinButton2Up")->click();
    EXPECT_EQ(d.edit("EditEndHour")->text(), "24");
    EXPECT_EQ(d.edit("EditEndMin")->text(), "00");
    EXPECT_EQ(d.workDef().Time_Contest_End_hour, "24");
    d.find<QToolButton>("SpinButton1Down")->click(); // start 12:30 -> 12:29
    // The start minute, 30, is stepped down to 29.
    EXPECT_EQ(d.workDef().Time_Contest_Start_min, "29");
}

TEST(ContestEditor, TimeBlockFieldsWrapRound)
{
    Desk d;
    d.open(true);
    // Time blocks shows the hour and minute spin boxes.
    d.box("CheckBoxDupeTimeBlocks")->click();
    auto* hours = d.find<QSpinBox>("SpinEditTimeBlockHH");
    auto* minutes = d.find<QSpinBox>("SpinEditTimeBlockMM");
    hours->setValue(23);
    // 23 stepped up wraps to 0 and 0 stepped down wraps back to 23; the working copy's Blockhh
    // follows each step.
    hours->stepUp();
    EXPECT_EQ(hours->value(), 0);
    EXPECT_EQ(d.work().Blockhh, 0);
    hours->stepDown();
    EXPECT_EQ(hours->value(), 23);
    EXPECT_EQ(d.work().Blockhh, 23);
    // Stepping the minutes down is expected to wrap to 59, and Blockmm follows.
    minutes->stepDown();
    EXPECT_EQ(minutes->value(), 59);
    EXPECT_EQ(d.work().Blockmm, 59);
}

TEST(ContestEditor, AgeElementCountsWholeYearsAroundTheBirthday)
{
    Desk d;
    d.open(true);
    d.name("Age Test");
    d.typePeriod();
    d.box("CheckBoxAge")->click();
    // The birth year goes into the combo's line edit; the month and day fields then take the focus
    // in turn, as the period fields do.
    QTest::keyClicks(d.yearEdit("ComboBoxYearAL"), "1960");
    EXPECT_EQ(d.focused(), "EditALMM");
    QTest::keyClicks(QApplication::focusWidget(), "05");
    EXPECT_EQ(d.focused(), "EditALDD");
    QTest::keyClicks(QApplication::focusWidget(), "20");
    EXPECT_EQ(d.workDef().Time_Contest_Age_month, "05");

    // Times of day far from midnight: the local date is the UTC date in any zone.
    const std::pair<QDateTime, QString> saves[] = {
        {QDateTime(QDate(2024, 5, 19), QTime(6, 0), Qt::UTC), "63"},
        {QDateTime(QDate(2024, 5, 21), QTime(18, 0), Qt::UTC), "64"},
    };
    // Each save reckons the age anew from the clock's current date.
    for (const auto& [now, age] : saves) {
        d.clock.set(now);
        d.press("SpeedButtonSave1");
        EXPECT_EQ(d.workDef().exchangeelement, age) << now.toString().toStdString();
    }
    // The birth year itself is stored in the contest file.
    EXPECT_EQ(d.contestFile("Age Test.ini").readString("Contest", "Age Year", {}), "1960");
}

TEST(ContestEditor, ANewContestSavedWithoutDuplicateBoxesIsStoredWithNone)
{
    Desk d;
    d.open(true);
    d.name("Sprint");
    // Confirming the name alone sets the contest file path and shows the log name, before any
    // period is typed.
    EXPECT_EQ(d.work().contestfile, d.st.Dircontestfiles + "Sprint.ini");
    EXPECT_EQ(d.edit("EditContestLog")->text(), "2024_Sprint.adi");
    d.typePeriod();
    // A new contest starts with every duplicate box unticked.
    for (QCheckBox* dupe : d.find<QGroupBox>("GroupBoxDuplicates")->findChildren<QCheckBox*>())
        EXPECT_FALSE(dupe->isChecked()) << dupe->objectName().toStdString();
    d.press("SpeedButtonSave1");

    const IniFile ini = d.contestFile("Sprint.ini");
    EXPECT_TRUE(ini.readBool("Duplicates", "None", false));
    // The default true makes a missing key fail the check.
    EXPECT_FALSE(ini.readBool("Duplicates", "Different bands", true));
    EXPECT_EQ(ini.readString("Files", "log book", {}), "2024_Sprint.adi");
    // A successful save raises exactly one message, captioned with the file name.
    EXPECT_EQ(d.questionTexts(), QStringList{"Sprint.ini / Saved"});
    // The new file is listed and selected.
    auto* list = d.find<QListWidget>("ListBoxContests");
    ASSERT_NE(list->currentItem(), nullptr);
    EXPECT_EQ(list->currentItem()->text(), "Sprint.ini");
}

TEST(ContestEditor, SavingIsRefusedWithoutNameOrDuplicateRule)
{
    struct Case {
        const char* what;
        bool named;
        bool untickRule;
        QStringList questions;
    };
    // The second case ticks and unticks bands: once a box has been ticked, the default None is
    // gone, leaving no duplicate rule at all.
    const Case cases[] = {
        {"unnamed", false, false, {"QEB Contest error / Contest not named"}},
        {"no rule", true, true, {"QEB Contest error / Enter duplicate check"}},
    };
    for (const Case& c : cases) {
        Desk d;
        d.open(true);
        if (c.named)
            d.name("Sprint");
        d.typePeriod();
        if (c.untickRule) {
            d.box("CheckBoxDupeBands")->click();
            d.box("CheckBoxDupeBands")->click();
        }
        d.press("SpeedButtonSave1");
        EXPECT_EQ(d.questionTexts(), c.questions) << c.what;
        // A refused save writes nothing into the contest directory.
        EXPECT_TRUE(QDir(d.st.Dircontestfiles).isEmpty()) << c.what;
    }
}

TEST(ContestEditor, SaveAsWritesIntoTheContestDirectoryWhateverTheChooserShowed)
{
    // A bare name and a name ending in ".ini" must both produce the single file "Field Day.ini".
    for (const QString chosen : {"Field Day", "Field Day.ini"}) {
        Desk d;
        d.open(true);
        d.name("Sprint");
        d.typePeriod();
        // The chooser returns a path in another folder; only its file name is kept, and that
        // folder must stay empty.
        const QString elsewhere = d.dir.path() + "/elsewhere/";
        QDir().mkpath(elsewhere);
        d.chosenFile = elsewhere + chosen;
        d.press("SpeedButtonSaveAs2");

        ASSERT_EQ(d.requests.size(), 1);
        EXPECT_TRUE(d.requests[0].save);
        EXPECT_EQ(d.requests[0].title, "Name the contest file ?");
        // The chooser is opened on the contest directory, proposing the current contest name.
        EXPECT_EQ(d.requests[0].directory, d.st.Dircontestfiles);
        EXPECT_EQ(d.requests[0].proposedName, "Sprint");
        EXPECT_TRUE(QFileInfo::exists(d.st.Dircontestfiles + "Field Day.ini")) << chosen.toStdString();
        EXPECT_TRUE(QDir(elsewhere).isEmpty());
        // Saving under a new name renames the contest itself, so its log name follows as well.
        EXPECT_EQ(d.contestFile("Field Day.ini").readString("Contest", "name", {}), "Field Day");
        EXPECT_EQ(d.edit("EditContestName")->text(), "Field Day");
        EXPECT_EQ(d.edit("EditContestLog")->text(), "2024_Field Day.adi");
    }
}

TEST(ContestEditor, FileFieldsChooseFromTheirDirectories)
{
    struct Case {
        const char* field;
        QString title;
        // Pointers to members let each case name which SharedState directory and variable it
        // checks, read from d.st and d.work() with .*.
        QString SharedState::*directory;
        QString SharedState::*variable;
    };
    const Case cases[] = {
        {"Edit6", "Select local rules file ?", &SharedState::DirRulesFiles, &SharedState::FileContestRulesLocal},
        {"Edit2", "Select muliplier file ?", &SharedState::DirMultiplierFiles, &SharedState::FileContestMultipliers},
    };
    for (const Case& c : cases) {
        Desk d;
        d.open(true);
        // The field's current text becomes the name the chooser proposes.
        d.edit(c.field)->setText("old.txt");
        d.chosenFile = d.dir.path() + "/somewhere/new.txt";
        // A mouse click on the field opens the chooser.
        QTest::mouseClick(d.edit(c.field), Qt::LeftButton);
        ASSERT_EQ(d.requests.size(), 1) << c.field;
        EXPECT_EQ(d.requests[0].title, c.title);
        EXPECT_EQ(d.requests[0].directory, d.st.*c.directory);
        EXPECT_EQ(d.requests[0].proposedName, "old.txt");
        // The field keeps only the chosen file's name, and the working variable joins it to that
        // field's own directory.
        EXPECT_EQ(d.edit(c.field)->text(), "new.txt");
        EXPECT_EQ(d.work().*c.variable, d.st.*c.directory + "new.txt");
    }
}

TEST(ContestEditor, CloseAppliesTheSelectedContest)
{
    Desk d;
    // Written before the editor is opened, so the list holds it.
    writeContest(d, "Spring Sprint", "CW", true);
    d.open(false);
    auto* list = d.find<QListWidget>("ListBoxContests");
    ASSERT_EQ(list->count(), 1);
    // setCurrentRow does not emit itemClicked, so the click signal is raised by hand to load the
    // contest as an operator's click would.
    list->setCurrentRow(0);
    emit list->itemClicked(list->item(0));
    EXPECT_EQ(d.edit("EditContestName")->text(), "Spring Sprint");
    EXPECT_EQ(d.edit("EditContestLog")->text(), "2024_Spring Sprint.adi");
    EXPECT_TRUE(d.find<QCheckBox>("CheckBoxDupeNone")->isChecked());

    d.press("SpeedButton1close");
    EXPECT_TRUE(d.questionTexts().filter("Contest not saved").isEmpty()); // freshly loaded
    ASSERT_EQ(d.synced.size(), 1);
    // The host receives the file's serial-number flag and mode, and opens the log in the log
    // directory.
    EXPECT_TRUE(d.synced[0].serialNumbers);
    EXPECT_EQ(d.synced[0].mode, "CW");
    EXPECT_EQ(d.openedLogs, QStringList{d.st.DirLogs + "2024_Spring Sprint.adi"});
    // Close copies the working contest into the running state.
    EXPECT_TRUE(d.st.FlagOKtoUpdate);
    EXPECT_EQ(d.st.conteststartsUTC, (UtcRecord{2024, 5, 0, 18, 0, 0, 0, 0}));
    EXPECT_EQ(d.st.ConstestState, 2); // 2024-05-18 12:00 lies within the contest
    // Close also hides the editor.
    EXPECT_FALSE(d.editor->isVisible());
}

TEST(ContestEditor, PointsPerQsoAreEditedOnTheCopySavedAndAppliedAtClose)
{
    Desk d;
    d.open(true);
    auto* points = d.find<QSpinBox>("SpinEditPointsPerQso");
    // A new contest starts at 1 point per QSO, bounded to 1..1000.
    EXPECT_EQ(points->value(), 1);
    EXPECT_EQ(points->minimum(), 1);
    EXPECT_EQ(points->maximum(), 1000);
    d.name("Sprint");
    d.typePeriod();
    points->setValue(4);
    EXPECT_EQ(d.work().pointsPerQso, 4);
    d.press("SpeedButtonSave1");
    EXPECT_EQ(d.contestFile("Sprint.ini").readString("Contest", "Points per QSO", {}), "4");
    // A successful save clears the unsaved flag.
    EXPECT_FALSE(d.workDef().flagnotsaved);

    // A change marks the contest unsaved and reaches the running contest only at "Close".
    points->setValue(6);
    EXPECT_TRUE(d.workDef().flagnotsaved);
    EXPECT_EQ(d.st.pointsPerQso, 1);
    d.dialogs.answers = {false}; // not saved
    // The "no" answer is used up by the "Contest not saved" question that Close raises.
    d.press("SpeedButton1close");
    EXPECT_EQ(d.st.pointsPerQso, 6);
    // So the running contest gets 6 points while the file keeps 4.
    EXPECT_EQ(d.contestFile("Sprint.ini").readString("Contest", "Points per QSO", {}), "4");

    // Selecting the contest shows the file's points; a new contest starts at 1.
    d.open(false);
    auto* list = d.find<QListWidget>("ListBoxContests");
    ASSERT_EQ(list->count(), 1);
    list->setCurrentRow(0);
    emit list->itemClicked(list->item(0));
    EXPECT_EQ(points->value(), 4);
    EXPECT_EQ(d.work().pointsPerQso, 4);
    EXPECT_FALSE(d.workDef().flagnotsaved);
    d.open(true);
    // A new contest resets only the working copy; the running contest keeps 6.
    EXPECT_EQ(points->value(), 1);
    EXPECT_EQ(d.work().pointsPerQso, 1);
    EXPECT_EQ(d.st.pointsPerQso, 6);
}

TEST(ContestEditor, CloseOffersToSaveAnEditedContest)
{
    // Answering yes saves Sprint.ini before applying; answering no applies without writing a file.
    // The log is opened in both cases.
    for (const bool yes : {true, false}) {
        Desk d;
        d.open(true);
        d.name("Sprint");
        d.typePeriod();
        d.dialogs.answers = {yes};
        d.press("SpeedButton1close");
        ASSERT_FALSE(d.dialogs.questions.isEmpty());
        EXPECT_EQ(d.dialogs.questions[0].caption, "Contest not saved");
        EXPECT_EQ(d.dialogs.questions[0].text, "Save it ?");
        EXPECT_EQ(QFileInfo::exists(d.st.Dircontestfiles + "Sprint.ini"), yes);
        EXPECT_EQ(d.openedLogs, QStringList{d.st.DirLogs + "2024_Sprint.adi"});
    }
}

TEST(ContestEditor, CarriesOnWithTheContestOfTheLastSessionAndRemembersIt)
{
    Desk d;
    writeContest(d, "Alpha", "SSB", false);
    writeContest(d, "Bravo", "CW", true);
    // The key is spelt as the editor reads it. Row 1 names the second listed contest.
    writeAll(d.settingsPath(), "[Contest]\r\nwidth=700\r\nheight=500\r\nCuurent Contest=1\r\n");

    d.st.flag_CarryonfromLastSession = false;
    // With the flag off, nothing is loaded and the editor stays hidden.
    EXPECT_FALSE(d.editor->carryOnFromLastSession());
    EXPECT_FALSE(d.editor->isVisible());

    d.st.flag_CarryonfromLastSession = true;
    ASSERT_TRUE(d.editor->carryOnFromLastSession());
    EXPECT_EQ(d.find<QListWidget>("ListBoxContests")->item(1)->text(), "Bravo.ini");
    EXPECT_EQ(d.edit("EditContestName")->text(), "Bravo");
    // The width is taken from the settings, but never narrower than the window's contents need.
    EXPECT_EQ(d.editor->width(), std::max(700, d.editor->minimumSizeHint().width()));
    // Bravo runs again, with its log open: the operator carries on.
    EXPECT_EQ(d.st.ContestName, "Bravo");
    EXPECT_EQ(d.openedLogs, QStringList{d.st.DirLogs + "2024_Bravo.adi"});

    // Looking at another contest and closing the window with its close box leaves Bravo running.
    auto* list = d.find<QListWidget>("ListBoxContests");
    list->setCurrentRow(0);
    emit list->itemClicked(list->item(0));
    EXPECT_EQ(d.work().ContestName, "Alpha");
    EXPECT_EQ(d.st.ContestName, "Bravo");
    d.editor->close();
    EXPECT_EQ(d.st.ContestName, "Bravo");
    EXPECT_EQ(d.st.contestlog, d.st.DirLogs + "2024_Bravo.adi");
    EXPECT_TRUE(d.st.DupebyBand || d.st.DupeNone);
    EXPECT_TRUE(d.st.FlagOKtoUpdate);
    EXPECT_EQ(d.openedLogs.size(), 1);
    // Closing stores the selected row, now 0, and the window's width in the settings file.
    IniFile settings;
    settings.load(d.settingsPath());
    EXPECT_EQ(settings.readInt("Contest", "Cuurent Contest", -1), 0);
    EXPECT_EQ(settings.readInt("Contest", "width", -1), d.editor->width());
}

TEST(ContestEditor, DeletingAContestAsksAndListsTheRestAfresh)
{
    for (const bool yes : {true, false}) {
        Desk d;
        writeContest(d, "Alpha", "SSB", false);
        writeContest(d, "Bravo", "CW", true);
        d.open(false);
        auto* list = d.find<QListWidget>("ListBoxContests");
        auto* action = d.find<QAction>("Deletecontest1");
        // Called directly to refresh the action's text, as no menu is opened here.
        d.editor->updateDeleteCaption();
        // With nothing selected, the file name is empty, leaving two spaces in the text.
        EXPECT_EQ(action->text(), "Delete  ?");
        action->trigger(); // nothing selected: nothing asked
        EXPECT_TRUE(d.dialogs.questions.isEmpty());

        list->setCurrentRow(0);
        d.editor->updateDeleteCaption();
        EXPECT_EQ(action->text(), "Delete Alpha.ini ?");
        d.dialogs.answers = {yes};
        action->trigger();
        ASSERT_EQ(d.dialogs.questions.size(), 1);
        EXPECT_EQ(d.dialogs.questions[0].caption, "Delete Alpha.ini");
        EXPECT_EQ(d.dialogs.questions[0].text, "Are you sure?");
        // Yes deletes the file and no keeps it. Either way the editor stays open and the list is
        // read afresh: 1 entry or 2.
        EXPECT_EQ(QFileInfo::exists(d.st.Dircontestfiles + "Alpha.ini"), !yes);
        EXPECT_TRUE(d.editor->isVisible());
        EXPECT_EQ(list->count(), yes ? 1 : 2);
    }
}

TEST(ContestEditor, ANameThatCannotNameAFileIsRefusedAndBlanksAreDropped)
{
    Desk d;
    d.open(true);
    // The slash cannot be part of a file name, so the name is refused with an error and no contest
    // file path is set.
    d.name("VK/ZL Test");
    ASSERT_FALSE(d.dialogs.questions.isEmpty());
    EXPECT_EQ(d.dialogs.questions.last().caption, "QEB Contest error");
    EXPECT_TRUE(d.dialogs.questions.last().text.startsWith("Contest name:"));
    EXPECT_TRUE(d.work().contestfile.isEmpty());
    d.typePeriod();
    // The refused name stays in the field, so saving refuses it again and writes nothing.
    d.press("SpeedButtonSave1"); // the name typed is still refused at saving
    EXPECT_TRUE(d.dialogs.questions.last().text.startsWith("Contest name:"));
    EXPECT_TRUE(QDir(d.st.Dircontestfiles).isEmpty());

    // name() appends, so the field is cleared first.
    d.edit("EditContestName")->clear();
    d.name("  Winter Sprint  ");
    // Leading and trailing blanks are dropped before the log name is derived.
    EXPECT_EQ(d.edit("EditContestName")->text(), "Winter Sprint");
    EXPECT_EQ(d.edit("EditContestLog")->text(), "2024_Winter Sprint.adi");
    d.press("SpeedButtonSave1");
    EXPECT_TRUE(QFileInfo::exists(d.st.Dircontestfiles + "Winter Sprint.ini"));
}

TEST(ContestEditor, AHandEditedWindowSizeOpensWholeOnTheScreen)
{
    Desk d;
    // Absurd stored sizes, a top near the lowest 32-bit int and a negative left must still place
    // the window on the available screen area.
    writeAll(d.settingsPath(), "[Contest]\r\nwidth=100000\r\nheight=100000\r\ntop=-2147483646\r\nleft=-5\r\n");
    d.open(true);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect shown = d.editor->geometry();
    EXPECT_TRUE(screen.contains(shown.topLeft()));
    // As big as the screen at most, unless the window's contents need more than this small
    // test screen offers.
    EXPECT_LE(shown.width(), std::max(screen.width(), d.editor->minimumSizeHint().width()));
    EXPECT_LE(shown.height(), std::max(screen.height(), d.editor->minimumSizeHint().height()));
}
