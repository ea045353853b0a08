/*
 * Widget tests for `DebugWindow` built over a `DebugLog`. They cover the window's first look; box
 * clicks that apply the group rules and the line filter; the memo following the log's text even
 * while hidden; and saving through a file chooser set by the test. They also cover finding through
 * dialog prompts, writing the settings file on close but not on hide (a later window is restored
 * from it), and a reset that asks first. `RecordingDialog` records each question and gives
 * scripted answers. A call sign containing '/' exercises the file-name change.
 */
#include "config/IniFile.h"
#include "core/Defaults.h"
#include "fakes/FakeClock.h"
#include "fakes/RecordingPorts.h"
#include "fakes/TestHelpers.h"
#include "shell/DebugLog.h"
#include "shell/ui/DebugWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QScreen>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTest>

#include <gtest/gtest.h>

using namespace qeb;
using namespace qeb::test;

namespace {

class DebugWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        st.DirApplication = dir.path() + QLatin1Char('/');
        st.DirTextFiles = dir.path() + QStringLiteral("/Files/");
        ASSERT_TRUE(QDir().mkpath(st.DirTextFiles));
        st.Mycall = QStringLiteral("VK2ABC/P");
        st.clError = rgbColour(0xC0, 0xC0, 0xC0);
        st.clinformation = rgbColour(0x00, 0xFF, 0xFF);
    }

    // Finds a child by object name. If it is missing, records a failure naming it and returns the
    // null pointer.
    template <typename T>
    static T* child(const QWidget& w, const char* name)
    {
        T* c = w.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }

    // Clicks a tick box on its indicator, as the operator does.
    static void clickBox(const QWidget& w, const char* name)
    {
        QCheckBox* box = child<QCheckBox>(w, name);
        ASSERT_NE(box, nullptr);
        QStyleOptionButton option;
        option.initFrom(box);
        // The indicator rectangle comes from the box's style, so the click lands on the indicator
        // wherever the style draws it.
        const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
        QTest::mouseClick(box, Qt::LeftButton, {}, indicator.center());
    }

    static void show(QWidget& w)
    {
        w.show();
        // Waits until the window is exposed, so visibility checks and mouse clicks act on a real
        // on-screen window.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    }

    QTemporaryDir dir;
    SharedState st;
    FakeClock clock;
    // Each `DebugWindow` below works on this log by reference, so lines and ticks are shared
    // between log and window.
    DebugLog log{st, clock};
    RecordingDialog dialog;
};

TEST_F(DebugWindowTest, WindowShape)
{
    DebugWindow w(log, dialog, st, clock);
    show(w);
    EXPECT_EQ(w.windowTitle(), "ZAROzuzovo test and debugging 0.4.4");
    EXPECT_TRUE(child<QPlainTextEdit>(w, "Memo11")->isReadOnly());
    // `tcp1` exists but is not shown, unlike `all1`.
    EXPECT_FALSE(child<QCheckBox>(w, "tcp1")->isVisible());
    EXPECT_TRUE(child<QCheckBox>(w, "all1")->isVisible());
    EXPECT_FALSE(child<QAction>(w, "UDPHello1")->isEnabled());
    // The window starts with the log's default ticks.
    EXPECT_TRUE(child<QCheckBox>(w, "errors1")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(w, "None2")->isChecked());
}

TEST_F(DebugWindowTest, ClickingBoxesAppliesTheAllNoneRulesAndTheFilter)
{
    st.Flag_debug = true;
    DebugWindow w(log, dialog, st, clock);
    show(w);

    // This is the same None-then-All sequence as in the `DebugLog` rule test, here done with mouse
    // clicks.
    clickBox(w, "None1");
    clickBox(w, "all1");
    for (const char* name : {"Cluster1", "Link1", "Log1", "radio1", "Contest1"})
        EXPECT_TRUE(child<QCheckBox>(w, name)->isChecked()) << name;
    EXPECT_FALSE(child<QCheckBox>(w, "None1")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(w, "UDPrx1")->isChecked());

    // With `Log1` ticked and debug on, this line is collected.
    log.showdebugline("QEBLog", "from the log program");
    EXPECT_EQ(log.lines().size(), 1);

    // Unticking one program box also unticks `all1`, and the same category is then filtered out,
    // so the count stays at 1.
    clickBox(w, "Log1");
    EXPECT_FALSE(child<QCheckBox>(w, "Log1")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(w, "all1")->isChecked());
    log.showdebugline("QEBLog", "filtered now");
    EXPECT_EQ(log.lines().size(), 1);
}

TEST_F(DebugWindowTest, LinesShowInTheListWhileHidden)
{
    log.showdebugline("Error", "before the window");
    DebugWindow w(log, dialog, st, clock);
    log.showdebugline("Error", "while hidden");
    // With CRLF in the text, the memo must still equal `wholeText`, so match positions can be used
    // in the memo unchanged.
    log.showdebugline("Error", "two\r\nlines"); // positions in the log's text stay positions in the list
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(log.lines().size(), 3);
    EXPECT_EQ(child<QPlainTextEdit>(w, "Memo11")->toPlainText(), log.wholeText());

    // The Clear action empties the memo as well as the log.
    child<QAction>(w, "Clear1")->trigger();
    EXPECT_TRUE(child<QPlainTextEdit>(w, "Memo11")->toPlainText().isEmpty());
}

TEST_F(DebugWindowTest, SaveWithEmptyListSaysNothingToSave)
{
    DebugWindow w(log, dialog, st, clock);
    int chooserCalls = 0;
    // The chooser is counted; with an empty list it must never be called.
    w.setSaveFileChooser([&](QWidget*, const QString&, const QString&) {
        ++chooserCalls;
        return QString();
    });
    show(w);
    QTest::mouseClick(child<QPushButton>(w, "ButtonSave"), Qt::LeftButton);
    ASSERT_EQ(dialog.questions.size(), 1);
    EXPECT_EQ(dialog.questions[0].caption, "QEB Contest error");
    EXPECT_EQ(dialog.questions[0].text, "Nothing to save");
    EXPECT_EQ(dialog.questions[0].colour, st.clError);
    EXPECT_EQ(chooserCalls, 0);
}

TEST_F(DebugWindowTest, SaveOffersTheTextFilesDirectoryAndTheDatedName)
{
    log.showdebugline("Error", "disk full");
    DebugWindow w(log, dialog, st, clock);
    QString offeredDirectory, offeredName;
    // The chooser returns directory plus name, so the save goes ahead with no user.
    w.setSaveFileChooser([&](QWidget*, const QString& directory, const QString& name) {
        offeredDirectory = directory;
        offeredName = name;
        return directory + name;
    });
    child<QAction>(w, "Savetofile1")->trigger();
    EXPECT_EQ(offeredDirectory, st.DirTextFiles);
    // The '/' in the fixture's call becomes '-' in the offered name.
    EXPECT_EQ(offeredName, "VK2ABC-P 2024-05-18 Debug.txt");
    EXPECT_EQ(readAll(st.DirTextFiles + offeredName),
              "Created on 2024/05/18\r\n<EOH>\r\n\r\n" + log.lines()[0].toUtf8() + "\r\n");
    EXPECT_TRUE(dialog.questions.isEmpty());
}

TEST_F(DebugWindowTest, FindSelectsEachMatchInTurn)
{
    for (const char* text : {"one CQ", "two cq"})
        log.showdebugline("Error", text);
    DebugWindow w(log, dialog, st, clock);
    QPlainTextEdit* memo = child<QPlainTextEdit>(w, "Memo11");
    QAction* find = child<QAction>(w, "Findtext1");

    // `typedAnswer` answers each find prompt; each trigger asks once, then selects the next match.
    dialog.typedAnswer = "Cq";
    find->trigger();
    EXPECT_EQ(memo->textCursor().selectedText(), "CQ");
    find->trigger();
    EXPECT_EQ(memo->textCursor().selectedText(), "cq");
    EXPECT_TRUE(memo->textCursor().block().text().endsWith("two cq"));

    dialog.typedAnswer = "zzz";
    find->trigger();
    // Four questions: three find prompts and the not-found message.
    ASSERT_EQ(dialog.questions.size(), 4);
    EXPECT_EQ(dialog.questions[0].caption, "Text to find");
    EXPECT_EQ(dialog.questions[0].text, "");
    EXPECT_TRUE(dialog.questions[0].editable);
    // The third prompt is filled in with the text searched for before it.
    EXPECT_EQ(dialog.questions[2].text, "Cq"); // the previous text is offered
    EXPECT_EQ(dialog.questions[3].caption, "Sorry");
    EXPECT_EQ(dialog.questions[3].text, "zzz not found!");
    // The not-found message uses the information colour, not the error colour.
    EXPECT_EQ(dialog.questions[3].colour, st.clinformation);
}

TEST_F(DebugWindowTest, CloseBoxWritesTheSettingsFileAndHideDoesNot)
{
    const QString settings = log.TestandDebugINIfilename();
    QSize size;
    {
        DebugWindow w(log, dialog, st, clock);
        show(w);
        clickBox(w, "Cabrillo1");
        // A size no default gives, within the (small) test screen.
        size = (w.minimumSizeHint() + QSize(37, 23)).boundedTo(w.screen()->availableSize() - QSize(3, 3));
        w.resize(size);
        // Hiding must not write the settings file.
        QTest::mouseClick(child<QPushButton>(w, "ButtonHide"), Qt::LeftButton);
        EXPECT_FALSE(w.isVisible());
        EXPECT_FALSE(QFile::exists(settings));

        show(w);
        // Closing writes both the box ticks and the window size.
        EXPECT_TRUE(w.close());
        ASSERT_TRUE(QFile::exists(settings));
        IniFile ini;
        ASSERT_TRUE(ini.load(settings));
        EXPECT_TRUE(ini.readBool("Checkboxes", "Cabrillo", false));
        EXPECT_EQ(ini.readInt("TestandDebug", "width", 0), size.width());
        EXPECT_EQ(ini.readInt("TestandDebug", "height", 0), size.height());
    }
    // The next run's window comes up as this one was closed.
    DebugLog nextLog(st, clock);
    // The new log and window read the settings file from the same application directory. Cabrillo
    // comes back ticked, so `None2` is off, and the size comes back too.
    DebugWindow next(nextLog, dialog, st, clock);
    EXPECT_TRUE(child<QCheckBox>(next, "Cabrillo1")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(next, "None2")->isChecked());
    EXPECT_EQ(next.size(), size);
}

TEST_F(DebugWindowTest, ResetAsksFirst)
{
    DebugWindow w(log, dialog, st, clock);
    QAction* reset = child<QAction>(w, "Reset1");
    // Answering No leaves the shared state untouched.
    dialog.nextAnswerYes = false;
    reset->trigger();
    EXPECT_EQ(st.Mycall, "VK2ABC/P");
    SharedState defaults;
    // Builds the default state for comparison. The test only means something if the default call
    // differs from the fixture's.
    Misc_initialisevariables(defaults, st.DirApplication, clock);
    ASSERT_NE(defaults.Mycall, st.Mycall);
    dialog.nextAnswerYes = true;
    reset->trigger();
    // Answering Yes resets the shared state in place to these defaults.
    EXPECT_EQ(st.Mycall, defaults.Mycall);
    EXPECT_EQ(st.DirTextFiles, defaults.DirTextFiles);
    // One confirmation question for each trigger.
    ASSERT_EQ(dialog.questions.size(), 2);
    EXPECT_EQ(dialog.questions[0].caption, "QEB Cluster v QEB Contest v  0.21.03");
    EXPECT_EQ(dialog.questions[0].text, "Are you sure?");
}

} // namespace
