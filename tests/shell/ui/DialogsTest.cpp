// The small dialogs, driven as the operator drives them: the question dialog is answered from
// inside its modal loop with keys and clicks, the confirmation's countdown is ticked by hand.
#include "config/IniFile.h"
#include "core/Colour.h"
#include "fakes/TestHelpers.h"
#include "shell/ui/AboutBox.h"
#include "core/ui/ColourConvert.h"
#include "shell/ui/ConfirmWindow.h"
#include "shell/ui/QuestionDialog.h"
#include "shell/ui/WidgetDialogs.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace qeb;

namespace {

// Drives the question dialog, the timed confirmation window, the about box and the colour
// conversion through WidgetDialogs and the widgets it owns, finding each part by its object name.
// Each question test queues an action with whenQuestionShows before it calls AskQuestion.
// AskQuestion blocks in a modal loop, and the queued timer is what runs inside that loop, so the
// action must close the dialog for the call to return. The confirmation tests never wait a real
// second: they call Timer1Timer directly, once per tick. The about box test writes its bounds to
// an ini file in a temporary directory and reads them back.
constexpr Colour kPink = 0x008080FF; // #FF8080 as the settings files store it (8421631)

// Finds a shown top-level window by object name, so a hidden window with the same name is skipped.
// It returns null when no such window is on screen, and callers report that as a failure.
QWidget* visibleWindow(const QString& objectName)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == objectName)
            return w;
    return nullptr;
}

// Looks up a descendant by object name and records a non-fatal failure when it is absent, still
// returning null so the caller decides whether to go on.
template <class T>
T* child(const QWidget& parent, const char* name)
{
    T* found = parent.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Runs `act` once the question dialog is on screen, inside its modal loop; `act` must close it.
void whenQuestionShows(std::function<void(QuestionDialog&)> act)
{
    // A zero-delay single shot fires only when the event loop runs again, which is the modal loop
    // AskQuestion starts, so the dialog is already shown when the lambda looks for it. act is
    // captured by value because the timer fires after this function has returned.
    QTimer::singleShot(0, [act] {
        // The dialog is found among the top-level windows rather than passed in, so the helper
        // works whichever WidgetDialogs instance opened it.
        auto* dialog = qobject_cast<QuestionDialog*>(visibleWindow(QStringLiteral("FormUserdialog")));
        if (dialog == nullptr) {
            ADD_FAILURE() << "the question dialog is not on screen";
            return;
        }
        // As on a desktop: the dialog is active before the operator acts, so the focus it opens
        // with is the one Qt gives it on activation.
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        act(*dialog);
        // A dialog still open after act would keep AskQuestion blocked; rejecting it records the
        // failure and lets the test go on.
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the question dialog was left open";
            dialog->reject();
        }
    });
}

// Formats a rectangle for trace messages as position then size, e.g. QRect(100, 50, 800, 600)
// gives "100,50 800x600".
std::string describe(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

// Sends a left click to a named push button; if the button is missing, child has already reported
// it and nothing is clicked.
void click(const QWidget& dialog, const char* button)
{
    if (auto* b = child<QPushButton>(dialog, button))
        QTest::mouseClick(b, Qt::LeftButton);
}

// Keys as the keyboard sends them: to the window, which hands them to whatever has the focus.
void typeIntoWindow(QWidget& window, const QString& text)
{
    // Each character is sent as one key click to the window handle after toLatin1, so only Latin-1
    // text arrives as written; the window routes each key to whatever holds the focus.
    for (const QChar c : text)
        QTest::keyClick(window.windowHandle(), c.toLatin1());
}

} // namespace

// --- Question dialog ----------------------------------------------------------------------------

TEST(DialogsQuestion, FieldShowsMessagePromptOrCaption)
{
    // withHint picks AskQuestionwithhint over AskQuestion. text is what the caller passes,
    // editable says whether the field takes an answer, and shown and alignment are what the field
    // must display. The rows show that a message with empty text falls back to the caption and
    // that a hint empties the field whatever the text.
    struct Case {
        const char* name;
        bool withHint;
        QString text;
        bool editable;
        QString shown;
        Qt::Alignment alignment;
    };
    const QString caption = QStringLiteral("QEB Contest error");
    const std::vector<Case> cases = {
        {"message without text shows the caption", false, "", false, caption, Qt::AlignHCenter},
        {"message", false, "Cabrillo file saved", false, "Cabrillo file saved", Qt::AlignHCenter},
        {"prompt with a proposal", false, "DL1ABC", true, "DL1ABC", Qt::AlignLeft},
        {"empty prompt stays empty", false, "", true, "", Qt::AlignLeft},
        {"hinted prompt starts empty", true, "DL1ABC", true, "", Qt::AlignLeft},
        {"hinted message without text shows the caption", true, "", false, caption, Qt::AlignHCenter},
        {"hinted message with text starts empty", true, "Cabrillo file saved", false, "", Qt::AlignHCenter},
    };

    // One instance is reused for every row, so each row starts from whatever state the previous
    // row's showing left behind.
    WidgetDialogs dialogs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Queued before the blocking ask below. Capturing c by reference is sound because
        // AskQuestion does not return until this lambda has closed the dialog.
        whenQuestionShows([&](QuestionDialog& d) {
            EXPECT_EQ(d.windowTitle(), caption);
            auto* field = child<QLineEdit>(d, "EdUsername");
            if (field == nullptr)
                return;
            EXPECT_EQ(field->text(), c.shown);
            EXPECT_EQ(field->isEnabled(), c.editable);
            EXPECT_EQ(field->alignment() & Qt::AlignHorizontal_Mask, c.alignment);
            EXPECT_EQ(field->placeholderText(), QString()); // never the caller's hint
            EXPECT_TRUE(field->font().bold());
            // A message in the disabled field reads as well as a typed answer.
            EXPECT_EQ(field->palette().color(QPalette::Disabled, QPalette::Text),
                      field->palette().color(QPalette::Active, QPalette::Text));
            // The pink base is set in both the active and the disabled group because a message
            // field is disabled and a prompt field is not.
            for (const auto group : {QPalette::Active, QPalette::Disabled})
                EXPECT_EQ(field->palette().color(group, QPalette::Base), QColor(255, 128, 128));
            // No child of the dialog holds the focus when it opens. The closing test that types
            // into the window relies on those keys reaching the field all the same.
            const QWidget* focused = QApplication::focusWidget();
            EXPECT_TRUE(focused == nullptr || focused == &d) << focused->objectName().toStdString();
            // Closing with No makes every row's result false, so a row checks only what the field
            // held, which answer() still returns after No.
            click(d, "ButtonNo");
        });
        // The hinted call also passes the hint text, which must never reach the field's
        // placeholder, and an extra true argument.
        const bool yes = c.withHint
            ? dialogs.AskQuestionwithhint(caption, QStringLiteral("the caller's hint"), c.text, c.editable, true, kPink)
            : dialogs.AskQuestion(caption, c.text, c.editable, kPink);
        EXPECT_FALSE(yes);
        EXPECT_EQ(dialogs.answer(), c.shown);
    }
}

TEST(DialogsQuestion, AMessageIsShownWholeOverAsManyLinesAsItNeeds)
{
    const QString text = QStringLiteral("Saving the log failed, the file on disk is unchanged: the log was read only up "
                                        "to line 4, so writing it from the view would lose the QSOs after that line");
    WidgetDialogs dialogs;
    // A short message and one long enough to wrap over several lines at the dialog's fixed width;
    // both appear in the label while the field is hidden.
    for (const QString& shown : {QStringLiteral("Saved"), text}) {
        SCOPED_TRACE(shown.toStdString());
        whenQuestionShows([&](QuestionDialog& d) {
            auto* message = child<QLabel>(d, "LabelMessage");
            ASSERT_NE(message, nullptr);
            EXPECT_TRUE(message->isVisible());
            EXPECT_FALSE(child<QLineEdit>(d, "EdUsername")->isVisible());
            EXPECT_EQ(message->text(), shown);
            // Every line of the wrapped text fits in the label, and the label in the dialog.
            EXPECT_GE(message->height(), message->heightForWidth(message->width()));
            EXPECT_TRUE(d.rect().contains(message->geometry()));
            click(d, "ButtonYes");
        });
        // A non-editable question with text is shown as a message, and Yes closes it with a true
        // result.
        EXPECT_TRUE(dialogs.AskQuestion(QStringLiteral("QEB Contest error"), shown, false, kPink));
    }
    // A question that takes an answer has its field again.
    whenQuestionShows([&](QuestionDialog& d) {
        EXPECT_TRUE(child<QLineEdit>(d, "EdUsername")->isVisible());
        EXPECT_FALSE(child<QLabel>(d, "LabelMessage")->isVisible());
        click(d, "ButtonYes");
    });
    EXPECT_TRUE(dialogs.AskQuestion(QStringLiteral("Call"), QString(), true, clWindow));
}

TEST(DialogsQuestion, HowItClosesDecidesTheResultAndTheAnswerIsTrimmed)
{
    // Each row pairs a proposal with an action that closes the dialog, then gives the result and
    // the answer expected afterwards.
    struct Case {
        const char* name;
        QString proposal;
        std::function<void(QuestionDialog&)> answer;
        bool yes;
        QString kept;
    };
    // Only Yes and Enter give true. Esc, No and a close from the window manager give false. The
    // kept text is trimmed in every case, e.g. "  dl1abc  " is kept as "dl1abc" and the proposal "
    // 599 " as "599".
    const std::vector<Case> cases = {
        {"typed with blanks, OK", "",
         [](QuestionDialog& d) {
             QTest::keyClicks(child<QLineEdit>(d, "EdUsername"), QStringLiteral("  dl1abc  "));
             click(d, "ButtonYes");
         },
         true, "dl1abc"},
        {"typed, Cancel keeps the text too", "",
         [](QuestionDialog& d) {
             QTest::keyClicks(child<QLineEdit>(d, "EdUsername"), QStringLiteral(" OK1XYZ"));
             click(d, "ButtonNo");
         },
         false, "OK1XYZ"},
        {"typed in the field, Enter", "",
         [](QuestionDialog& d) {
             auto* field = child<QLineEdit>(d, "EdUsername");
             QTest::keyClicks(field, QStringLiteral("G4ABC "));
             QTest::keyClick(field, Qt::Key_Return);
         },
         true, "G4ABC"},
        {"typed with nothing focused, Enter", "",
         [](QuestionDialog& d) {
             // Keys go to the window here, not to the field, so the dialog must route them to the
             // field itself.
             typeIntoWindow(d, QStringLiteral("VK2XY"));
             QTest::keyClick(d.windowHandle(), Qt::Key_Return);
         },
         true, "VK2XY"},
        {"proposal taken with Enter", " 599 ", [](QuestionDialog& d) { QTest::keyClick(d.windowHandle(), Qt::Key_Return); },
         true, "599"},
        {"Esc", " 599 ", [](QuestionDialog& d) { QTest::keyClick(d.windowHandle(), Qt::Key_Escape); }, false, "599"},
        {"closed by the window manager", " 599 ", [](QuestionDialog& d) { d.close(); }, false, "599"},
    };

    WidgetDialogs dialogs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The row's function is copied into the timer's lambda, so it stays valid while
        // AskQuestion runs.
        whenQuestionShows(c.answer);
        // Every row uses the caption Call and clWindow, so the only thing that differs between
        // rows is how the dialog closes.
        EXPECT_EQ(dialogs.AskQuestion(QStringLiteral("Call"), c.proposal, true, clWindow), c.yes);
        EXPECT_EQ(dialogs.answer(), c.kept);
    }
}

TEST(DialogsQuestion, AskingWhileItIsOpenGetsNoAndChangesNothing)
{
    // The first, plain ask leaves FIRST as the answer, which the nested ask below must not
    // overwrite.
    WidgetDialogs dialogs;
    whenQuestionShows([](QuestionDialog& d) {
        QTest::keyClicks(child<QLineEdit>(d, "EdUsername"), QStringLiteral("FIRST"));
        click(d, "ButtonYes");
    });
    ASSERT_TRUE(dialogs.AskQuestion(QStringLiteral("Call"), QString(), true, clWindow));
    ASSERT_EQ(dialogs.answer(), QStringLiteral("FIRST"));

    bool nestedAnswer = true;
    QString nestedKept;
    // While the Exchange question is open, a second ask is made from inside its modal loop. That
    // ask must return false at once and leave the open dialog's title, typed text, enabled field
    // and colour as they were.
    whenQuestionShows([&](QuestionDialog& d) {
        auto* field = child<QLineEdit>(d, "EdUsername");
        QTest::keyClicks(field, QStringLiteral("SECOND"));
        // No action is queued for this call, so the test only gets past it if the call shows
        // nothing and does not wait.
        nestedAnswer = dialogs.AskQuestion(QStringLiteral("QEB Contest error"), QStringLiteral("Disk full"), false, kPink);
        // answer() still holds the first question's result, not the text being typed into the open
        // dialog.
        nestedKept = dialogs.answer();
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Exchange"));
        EXPECT_EQ(field->text(), QStringLiteral("SECOND"));
        EXPECT_TRUE(field->isEnabled());
        // A pink base here would mean the nested message's colour had been applied to the open
        // dialog.
        EXPECT_NE(field->palette().color(QPalette::Base), QColor(255, 128, 128));
        click(d, "ButtonYes");
    });
    EXPECT_TRUE(dialogs.AskQuestion(QStringLiteral("Exchange"), QString(), true, clWindow));
    EXPECT_FALSE(nestedAnswer);
    EXPECT_EQ(nestedKept, QStringLiteral("FIRST"));
    // Only closing the outer dialog sets the answer, and it becomes what was typed there.
    EXPECT_EQ(dialogs.answer(), QStringLiteral("SECOND"));
}

TEST(DialogsQuestion, CentredOnItsAnchorRoundingTowardsZero)
{
    struct Case {
        QRect anchor;
        QSize size;
        QPoint expected;
    };
    // The position is the anchor's top-left plus half of each spare dimension, divided towards
    // zero, with negative results made 0. In the second row x is 300 + (200 - 301)/2 = 250 and y
    // is 40 + (100 - 131)/2 = 25. In the third row x is -60 + 50 = -10, which becomes 0.
    const std::vector<Case> cases = {
        {{100, 50, 800, 600}, {300, 200}, {350, 250}},
        {{300, 40, 200, 100}, {301, 131}, {250, 25}},  // -101/2 is -50 and -31/2 is -15, not -51 and -16
        {{-60, 10, 200, 100}, {100, 20}, {0, 50}},      // a negative left becomes 0
        {{0, 0, 100, 100}, {300, 300}, {0, 0}},         // wider and higher than the anchor
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(describe(c.anchor) + " / " + describe(QRect(QPoint(), c.size)));
        EXPECT_EQ(centredPosition(c.anchor, c.size), c.expected);
    }

    // A dialog built with a parent is centred on it at construction, using the same integer
    // halving as centredPosition.
    QWidget mainWindow;
    mainWindow.setGeometry(200, 100, 900, 700);
    QuestionDialog dialog(&mainWindow);
    EXPECT_EQ(dialog.pos(), QPoint(200 + (900 - dialog.width()) / 2, 100 + (700 - dialog.height()) / 2));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Enter response"));
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize()); // fixed size
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);

    WidgetDialogs late; // the program builds its main window after the dialogs
    // setAnchor gives the existing question dialog the main window as its parent and centres it
    // there, while it stays a separate top-level window.
    late.setAnchor(&mainWindow);
    EXPECT_EQ(late.questionDialog()->parentWidget(), &mainWindow);
    EXPECT_EQ(late.questionDialog()->pos(), dialog.pos());
    EXPECT_TRUE(late.questionDialog()->isWindow());
}

// --- Timed confirmation -------------------------------------------------------------------------

namespace {

// The confirmation window and the three parts the tests drive. Any of them may be null when its
// lookup failed, which each test asserts against before use.
struct ConfirmParts {
    ConfirmWindow* window = nullptr;
    QPlainTextEdit* memo = nullptr;
    QLabel* label = nullptr;
    QTimer* timer = nullptr;
};

// WidgetDialogs owns a single confirmation window, and every showconfirm call below reuses the
// parts collected here.
ConfirmParts partsOf(WidgetDialogs& dialogs)
{
    ConfirmParts p;
    p.window = dialogs.confirmWindow();
    p.memo = child<QPlainTextEdit>(*p.window, "Memo1");
    p.label = child<QLabel>(*p.window, "Label1");
    p.timer = p.window->findChild<QTimer*>(QStringLiteral("Timer1"));
    EXPECT_NE(p.timer, nullptr);
    return p;
}

} // namespace

TEST(DialogsConfirm, ShowsTheMessageBelowAnEmptyLineAndStartsCounting)
{
    WidgetDialogs dialogs;
    const ConfirmParts p = partsOf(dialogs);
    ASSERT_TRUE(p.memo && p.label && p.timer);
    // The arguments are the message, the number of seconds to count from, the point size and the
    // background colour, as the checks below show.
    dialogs.showconfirm(QStringLiteral("Logged to 20m\nQSO 123"), 5, 14, kPink);

    EXPECT_EQ(visibleWindow(QStringLiteral("Formconfirm")), p.window);
    EXPECT_EQ(p.window->windowTitle(), QStringLiteral("Information"));
    // The text is prefixed with one newline, which gives the empty line above the message.
    EXPECT_EQ(p.memo->toPlainText(), QStringLiteral("\nLogged to 20m\nQSO 123"));
    EXPECT_TRUE(p.memo->isReadOnly());
    EXPECT_EQ(p.memo->document()->defaultTextOption().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(p.memo->font().pointSize(), 14);
    EXPECT_EQ(p.memo->palette().color(QPalette::Base), QColor(255, 128, 128));
    // The label starts at the full count and Showtime matches it, and the timer is set to tick
    // once a second.
    EXPECT_EQ(p.label->text(), QStringLiteral("5"));
    EXPECT_TRUE(p.timer->isActive());
    EXPECT_EQ(p.timer->interval(), 1000);
    EXPECT_EQ(p.window->Showtime(), 5);
}

TEST(DialogsConfirm, CountsDownAndClosesAtZero)
{
    struct Case {
        int seconds;
        QStringList shownWhileOpen; // Label1 after the showing and after every tick that leaves it open
        int showtimeAtClose;
    };
    // Each tick lowers Showtime by one and the label follows it. The window closes on the tick
    // that brings the count to zero or below. From 5 the label reads 5 down to 1 and the fifth
    // tick closes at 0. From 0 the first tick closes at -1, and from -3 at -4.
    const std::vector<Case> cases = {
        {5, {"5", "4", "3", "2", "1"}, 0},
        {1, {"1"}, 0},
        {0, {"0"}, -1},
        {-3, {"-3"}, -4},
    };

    WidgetDialogs dialogs;
    const ConfirmParts p = partsOf(dialogs);
    ASSERT_TRUE(p.memo && p.label && p.timer);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        dialogs.showconfirm(QStringLiteral("Band changed"), c.seconds, 10, clBtnFace);
        QStringList shown;
        // The 20-tick cap ends the loop if the window never closes. The label is read before each
        // tick, so the value left by the closing tick shows only in Showtime.
        for (int tick = 0; tick < 20 && p.window->isVisible(); ++tick) {
            shown << p.label->text();
            p.window->Timer1Timer();
        }
        EXPECT_EQ(shown, c.shownWhileOpen);
        EXPECT_EQ(p.window->Showtime(), c.showtimeAtClose);
        EXPECT_FALSE(p.window->isVisible());
        EXPECT_FALSE(p.timer->isActive());
        // Closing empties the label and the text as well as stopping the timer.
        EXPECT_EQ(p.label->text(), QString());
        EXPECT_EQ(p.memo->toPlainText(), QString());
    }
}

TEST(DialogsConfirm, ClickingTextOrBarFreezesAndCloseStillCloses)
{
    WidgetDialogs dialogs;
    const ConfirmParts p = partsOf(dialogs);
    ASSERT_TRUE(p.memo && p.label && p.timer);
    auto* bar = child<QWidget>(*p.window, "Panel1");
    ASSERT_NE(bar, nullptr);
    // Clicks go to the memo's viewport because a text widget receives mouse events there; the
    // bottom bar and the seconds label are clicked directly.
    const std::vector<std::pair<const char*, QWidget*>> targets = {
        {"text", p.memo->viewport()}, {"bottom bar", bar}, {"seconds label", p.label}};

    for (const auto& [name, target] : targets) {
        SCOPED_TRACE(name);
        dialogs.showconfirm(QStringLiteral("Contest not started"), 3, 10, clWindow);
        // One tick first, so the frozen count reads 2 rather than the starting 3.
        p.window->Timer1Timer();
        // A click stops the timer but leaves the window open at the count it had reached.
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_FALSE(p.timer->isActive());
        EXPECT_TRUE(p.window->isVisible());
        EXPECT_EQ(p.label->text(), QStringLiteral("2"));

        // ButtonClose closes a frozen window at once and clears its text and label, as a count
        // reaching zero does.
        click(*p.window, "ButtonClose");
        EXPECT_FALSE(p.window->isVisible());
        EXPECT_EQ(p.memo->toPlainText(), QString());
        EXPECT_EQ(p.label->text(), QString());
    }
}

TEST(DialogsConfirm, ANewMessageReplacesTheTextAndRestartsTheCount)
{
    WidgetDialogs dialogs;
    const ConfirmParts p = partsOf(dialogs);
    ASSERT_TRUE(p.memo && p.label && p.timer);
    dialogs.showconfirm(QStringLiteral("First"), 5, 10, clWindow);
    p.window->Timer1Timer();
    QTest::mouseClick(p.memo->viewport(), Qt::LeftButton); // frozen at 4

    // A second showing while the first is frozen replaces the text, resets the count and restarts
    // the timer, so two ticks from 2 close the window.
    dialogs.showconfirm(QStringLiteral("Second"), 2, 10, clWindow);
    EXPECT_EQ(p.memo->toPlainText(), QStringLiteral("\nSecond"));
    EXPECT_EQ(p.label->text(), QStringLiteral("2"));
    EXPECT_TRUE(p.timer->isActive());
    p.window->Timer1Timer();
    p.window->Timer1Timer();
    EXPECT_FALSE(p.window->isVisible());
}

// --- About box ----------------------------------------------------------------------------------

TEST(DialogsAbout, RemembersItsBoundsInItsSettingsFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The file already holds a comment line and an unrelated section, so the test can check that
    // saving the bounds keeps both.
    const QString path = dir.filePath(QStringLiteral("zarozuzovo-about.ini"));
    qeb::test::writeAll(path, "; kept\r\n[Other]\r\nkey=1\r\n");

    AboutBox box(path);
    box.show();
    EXPECT_EQ(child<QLabel>(box, "LabelVersion")->text(), QStringLiteral("Version 0.21.03"));
    const QSize ownSize = box.size();
    // The box is moved before it closes, so the stored position differs from where it first
    // appeared.
    box.move(123, 77);
    // Closing with the button writes left, top, width and height under the About section.
    click(box, "ButtonClose");
    ASSERT_FALSE(box.isVisible());

    IniFile written;
    ASSERT_TRUE(written.load(path));
    EXPECT_EQ(written.readInt("About", "left", -1), 123);
    EXPECT_EQ(written.readInt("About", "top", -1), 77);
    EXPECT_EQ(written.readInt("About", "width", -1), ownSize.width());
    EXPECT_EQ(written.readInt("About", "height", -1), ownSize.height());
    // The other section and the leading comment survive the write.
    EXPECT_EQ(written.readInt("Other", "key", -1), 1);
    EXPECT_TRUE(written.text().startsWith("; kept"));

    // Read again on the next showing; a size too small for the contents (the artwork alone is
    // 222 x 285) is not taken. Hiding, as the splash is hidden, writes nothing.
    // A position off the screen is brought back onto it.
    struct Case {
        QRect stored;
        bool sizeTaken;
        QPoint shownAt;
    };
    // The first row's size is larger than the box's own and is taken as stored. The second row's
    // 10 x 10 is refused, and its negative left comes back as 0 while the top of 5 is kept.
    const std::vector<Case> cases = {
        {{30, 20, ownSize.width() + 40, ownSize.height() + 30}, true, {30, 20}},
        {{-20, 5, 10, 10}, false, {0, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(describe(c.stored));
        written.writeInt("About", "left", c.stored.x());
        written.writeInt("About", "top", c.stored.y());
        written.writeInt("About", "width", c.stored.width());
        written.writeInt("About", "height", c.stored.height());
        // The file is saved again before each show because the box reads its bounds on every
        // showing.
        ASSERT_TRUE(written.save());
        box.show();
        EXPECT_EQ(box.pos(), c.shownAt);
        if (c.sizeTaken) {
            EXPECT_EQ(box.size(), c.stored.size());
        } else {
            EXPECT_GT(box.width(), 222);
            EXPECT_GT(box.height(), 285);
        }
        box.hide();
        EXPECT_EQ(qeb::test::readAll(path), written.toBytes());
    }
}

// --- Colours ------------------------------------------------------------------------------------

TEST(DialogsColour, ValuesBecomeRedGreenBlue)
{
    // Plain values keep red in the low byte, green in the next and blue in the third, so
    // 0x00563412 gives red 0x12, green 0x34 and blue 0x56. A top byte other than 0xFF is ignored,
    // as 0x7F0000FF giving pure red shows.
    const std::vector<std::pair<Colour, QColor>> cases = {
        {8421631, QColor(255, 128, 128)},
        {0, QColor(0, 0, 0)},
        {0x00FFFFFF, QColor(255, 255, 255)},
        {0x00563412, QColor(0x12, 0x34, 0x56)},
        {0x7F0000FF, QColor(255, 0, 0)}, // only 0xFF in the top byte names a system colour
    };
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(toQColor(value), expected);
    }
}

TEST(DialogsColour, SystemColoursFollowThePalette)
{
    QPalette palette;
    const QPalette::ColorRole roles[] = {QPalette::Window, QPalette::Base, QPalette::Button, QPalette::Text,
                                         QPalette::ButtonText, QPalette::Highlight, QPalette::ToolTipBase};
    // Each role gets an active and a disabled colour built from its index, so an expected value
    // shows which role and group it came from: Window is (10, 20, 30), Base (11, 21, 31), Button
    // (12, 22, 32), and so on.
    for (int i = 0; i < 7; ++i) {
        palette.setColor(QPalette::Active, roles[i], QColor(10 + i, 20 + i, 30 + i));
        palette.setColor(QPalette::Disabled, roles[i], QColor(200 + i, 210 + i, 220 + i));
    }
    // Every system colour takes the active group except grey text, which takes the disabled Text
    // colour; an index the mapping does not know falls back to Window.
    const std::vector<std::pair<Colour, QColor>> cases = {
        {clBtnFace, QColor(12, 22, 32)},                              // button face: Button
        {clWindow, QColor(11, 21, 31)},                               // window: Base
        {static_cast<Colour>(0xFF000008u), QColor(13, 23, 33)},       // window text: Text
        {static_cast<Colour>(0xFF000012u), QColor(14, 24, 34)},       // button text: ButtonText
        {static_cast<Colour>(0xFF00000Du), QColor(15, 25, 35)},       // highlight
        {static_cast<Colour>(0xFF000018u), QColor(16, 26, 36)},       // tooltip background
        {static_cast<Colour>(0xFF000011u), QColor(203, 213, 223)},    // grey text: disabled Text
        {static_cast<Colour>(0xFF0000FEu), QColor(10, 20, 30)},       // unknown: Window
    };
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(toQColor(value, palette), expected);
    }
    // Without a palette argument the application palette is used.
    EXPECT_EQ(toQColor(clBtnFace), QApplication::palette().color(QPalette::Button));
}

TEST(DialogsColour, BackgroundCanBeSetAndGivenBackToTheTheme)
{
    QLineEdit field;
    // A plain colour is written into Base and Window in all three groups, and auto-fill is turned
    // on so the widget paints it.
    setBackground(&field, kPink);
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        EXPECT_EQ(field.palette().color(group, QPalette::Base), QColor(255, 128, 128));
        EXPECT_EQ(field.palette().color(group, QPalette::Window), QColor(255, 128, 128));
    }
    EXPECT_TRUE(field.autoFillBackground());

    // A system colour such as clWindow gives the widget the application palette's colour for the
    // role again, in place of the pink set above.
    setBackground(&field, clWindow);
    EXPECT_EQ(field.palette().color(QPalette::Base), QApplication::palette(&field).color(QPalette::Base));
    EXPECT_NE(field.palette().color(QPalette::Base), QColor(255, 128, 128));
}
