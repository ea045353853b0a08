// The call info panel as the operator meets it: typing a call shows its country, heading, the
// known calls holding it and those one error away, and the multiplier it would bring; logging
// moves the rate and the score, which the Cabrillo window proposes.
#include "core/SharedState.h"
#include "fakes/FakeClock.h"
#include "fakes/RecordingDesktop.h"
#include "fakes/RecordingPorts.h"
#include "fakes/TestHelpers.h"
#include "core/ui/ColourConvert.h"
#include "lookup/ui/CallInfoPanel.h"
#include "shell/ui/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace qeb;
using namespace qeb::test;

namespace {

// Longitudes west-positive, as the country file writes them.
const char* const kCountries =
    "England:                  14:  27:  EU:   52.77:     1.47:     0.0:  G:\n"
    "    G,GX;\n"
    "United States:            05:  08:  NA:   37.53:    91.67:     5.0:  K:\n"
    "    K,N,W;\n"
    "Fiji:                     32:  56:  OC:  -17.78:  -177.92:   -12.0:  3D2:\n"
    "    3D2;\n";

const char* const kCalls = "# a station's own list\nK1ABC\nK1ABD\nNK1AB\nW1AW\nG4ABC\n3D2AG\n";

struct Station {
    QTemporaryDir dir;
    SharedState st;
    FakeClock clock{QDateTime(QDate(2024, 5, 18), QTime(14, 7, 9), Qt::UTC)};
    RecordingDialog dialogs;
    RecordingTrace trace;
    RecordingDesktop desktop;
    std::unique_ptr<MainWindow> window;

    // The station directory's own files win over the package's.
    explicit Station(const QByteArray& countries = kCountries, const QByteArray& calls = kCalls,
                     const QByteArray& moreSettings = {})
    {
        QDir().mkpath(home());
        writeAll(home() + "zarozuzovo.ini", "[Operator]\r\nCallsign=G4XYZ\r\nMy grid =IO91wm\r\n" + moreSettings);
        writeAll(home() + "cty.dat", countries);
        writeAll(home() + "MASTER.SCP", calls);
        MainWindow::Services services{st, clock, dialogs, trace, desktop, nullptr, nullptr, nullptr, home(), {}};
        window = std::make_unique<MainWindow>(services);
        window->chooseFile = [this](const MainWindow::FileRequest&) { return home() + "Logs/test.adi"; };
        window->show();
        window->FormShow();
        QApplication::setActiveWindow(window.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    QString home() const { return dir.path() + "/station/"; }

    template <typename T> T* find(const char* name) const
    {
        T* w = window->centralWidget()->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QLineEdit* callField() const { return find<QComboBox>("ComboBoxQSO")->lineEdit(); }
    QString label(const char* name) const { return find<QLabel>(name)->text(); }
    QStringList items(const char* name) const
    {
        QStringList texts;
        const auto* list = find<QListWidget>(name);
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }
    QColor itemColour(const char* list, int row) const
    {
        return find<QListWidget>(list)->item(row)->background().color();
    }
    void type(const QString& call)
    {
        callField()->setFocus();
        callField()->clear();
        QTest::keyClicks(callField(), call);
    }
    void logCall(const QString& call)
    {
        type(call);
        QTest::keyClick(callField(), Qt::Key_Return, Qt::ControlModifier);
    }
    void chooseBand(const QString& band)
    {
        QComboBox* box = find<QComboBox>("CB_band");
        box->setCurrentIndex(box->findText(band));
        emit box->activated(box->currentIndex());
    }
};

} // namespace

TEST(CallInfoWindow, TypingACallShowsItsCountryHeadingAndTheKnownCallsNearIt)
{
    Station s;
    s.type("K1AB");
    EXPECT_EQ(s.label("LabelCountry"), "United States (K), NA, CQ 5, ITU 8");
    // IO91WM (London) to the middle of the United States: about 6,700 km to the west-north-west.
    const QString heading = s.label("LabelHeading");
    EXPECT_TRUE(heading.endsWith("\u00b0 from IO91WM")) << heading.toStdString();
    const int km = heading.section(' ', 0, 0).toInt();
    const int degrees = heading.section(' ', 2, 2).chopped(1).toInt();
    EXPECT_NEAR(km, 6700, 300) << heading.toStdString();
    EXPECT_NEAR(degrees, 295, 10) << heading.toStdString();
    EXPECT_EQ(s.items("ListBoxCheckPartial"), QStringList({"1 K1ABC", "2 K1ABD", "3 NK1AB"}));
    EXPECT_EQ(s.items("ListBoxNPlusOne"), QStringList({"1 K1ABC", "2 K1ABD", "3 NK1AB"}));

    // A busted call: the n+1 list offers the real one, Ctrl+1 takes it.
    s.type("W1AX");
    EXPECT_EQ(s.items("ListBoxCheckPartial"), QStringList());
    EXPECT_EQ(s.items("ListBoxNPlusOne"), QStringList({"1 W1AW"}));
    QTest::keyClick(s.callField(), Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(s.callField()->text(), "W1AW");

    // Alt+number takes from the check-partial list, a click too.
    s.type("K1A");
    QTest::keyClick(s.callField(), Qt::Key_2, Qt::AltModifier);
    EXPECT_EQ(s.callField()->text(), "K1ABD");
    EXPECT_TRUE(QApplication::focusWidget() == s.callField() || QApplication::focusWidget() == s.find<QComboBox>("ComboBoxQSO"))
        << "the call field keeps the keyboard";
    s.type("K1A");
    auto* list = s.find<QListWidget>("ListBoxCheckPartial");
    const QRect third = list->visualItemRect(list->item(2));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, third.center());
    EXPECT_EQ(s.callField()->text(), "NK1AB");

    // A call the country file does not know, and an empty field.
    s.type("Q9Q");
    EXPECT_EQ(s.label("LabelCountry"), "No country: no prefix matches");
    EXPECT_EQ(s.label("LabelHeading"), "");
    s.type("");
    EXPECT_EQ(s.label("LabelCountry"), "");
    EXPECT_TRUE(s.items("ListBoxCheckPartial").isEmpty());
}

TEST(CallInfoWindow, LoggedCallsAreListedMarkedAndTheMultiplierHintFollowsTheBand)
{
    Station s;
    s.st.contestMultiplier = 1; // prefixes
    s.st.DupebyBand = true;
    s.window->CreateNewlogbook1Click();
    s.chooseBand("20");
    s.logCall("W1AW");
    s.logCall("K1ABC");

    s.type("K1AB");
    EXPECT_EQ(s.label("LabelMultiplier"), "K1 worked on 20");
    // K1ABC is in the log and a duplicate on this band; K1ABD only in the call list.
    EXPECT_EQ(s.itemColour("ListBoxCheckPartial", 0), toQColor(s.st.Clcallfound));
    EXPECT_NE(s.itemColour("ListBoxCheckPartial", 1), toQColor(s.st.Clcallfound));
    EXPECT_NE(s.itemColour("ListBoxCheckPartial", 1), toQColor(s.st.ClworkedPX));

    const auto showsNewColour = [&] {
        const QLabel* hint = s.find<QLabel>("LabelMultiplier");
        return hint->autoFillBackground() && hint->palette().color(QPalette::Window) == toQColor(s.st.Clnewgridonband);
    };
    EXPECT_FALSE(showsNewColour());
    s.type("3D2AG");
    EXPECT_EQ(s.label("LabelMultiplier"), "New multiplier on 20: 3D2");
    EXPECT_TRUE(showsNewColour());
    s.type("K1ABC");
    EXPECT_EQ(s.label("LabelMultiplier"), "K1 worked on 20");
    EXPECT_FALSE(showsNewColour()) << "a worked multiplier has no colour, even right after a new one";

    // On another band K1ABC is in the log but no duplicate, and K1 would be new there.
    s.chooseBand("40");
    s.type("K1AB");
    EXPECT_EQ(s.label("LabelMultiplier"), "New multiplier on 40: K1");
    EXPECT_EQ(s.itemColour("ListBoxCheckPartial", 0), toQColor(s.st.ClworkedPX));

    // A call logged from the keyboard is a known call from then on, even without the list.
    s.chooseBand("20");
    s.logCall("ZL2NEW");
    s.type("ZL2NE");
    EXPECT_EQ(s.items("ListBoxCheckPartial"), QStringList({"1 ZL2NEW"}));
}

TEST(CallInfoWindow, RateAndScoreFollowLoggingAndTheClockAndTheCabrilloWindowProposesTheScore)
{
    Station s;
    s.st.contestMultiplier = 1;
    s.window->CreateNewlogbook1Click();
    s.chooseBand("20");
    EXPECT_EQ(s.label("LabelRate"), "Rate 0/h (10 min), 0/h (60 min)");
    s.logCall("W1AW");
    s.clock.advanceSeconds(120);
    s.logCall("K1ABC");
    s.logCall("W1XYZ");
    EXPECT_EQ(s.label("LabelRate"), "Rate 18/h (10 min), 3/h (60 min)");
    EXPECT_EQ(s.label("LabelScore"), "Score 3 QSOs \u00d7 2 mults = 6");

    // Ten minutes after the first QSO it has left the ten-minute window; the tick says so.
    s.clock.advanceSeconds(8 * 60 + 1);
    s.window->Timer1Timer();
    EXPECT_EQ(s.label("LabelRate"), "Rate 12/h (10 min), 3/h (60 min)");
    s.clock.advanceSeconds(60 * 60);
    s.window->Timer1Timer();
    EXPECT_EQ(s.label("LabelRate"), "Rate 0/h (10 min), 0/h (60 min)");

    s.st.pointsPerQso = 3;
    s.window->Timer1Timer();
    EXPECT_EQ(s.label("LabelScore"), "Score 3 QSOs \u00d7 2 mults \u00d7 3 points = 18");
    s.window->findChild<QAction*>("CreateCabrillofile1")->trigger();
    auto* score = s.window->findChild<QLineEdit*>("EditScore");
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->text(), "18");
}

TEST(CallInfoWindow, DamagedReferenceFilesAreNamedOnceAndThePanelStaysEmpty)
{
    // Binary bytes in the middle of the country file, a call list that is one long line.
    QByteArray countries = kCountries;
    countries.insert(countries.indexOf("United States"), QByteArray("\x01\x02\xff\xfe garbage: 1: 2:\n", 18));
    Station s(countries, QByteArray(10 * 1024 * 1024, 'A'));
    s.type("K1AB");
    const QString problem = s.label("LabelProblem");
    EXPECT_TRUE(problem.contains("cty.dat")) << problem.toStdString();
    EXPECT_TRUE(problem.contains("MASTER.SCP")) << problem.toStdString();
    EXPECT_TRUE(s.items("ListBoxCheckPartial").isEmpty());
    EXPECT_TRUE(s.find<QLabel>("LabelProblem")->isVisible());
    int errors = 0;
    for (const TraceLine& line : s.trace.lines)
        errors += line.category == "Error" && line.text.contains("cty.dat");
    EXPECT_EQ(errors, 1) << "said once";
    // What was read before the damage still answers; K is after it.
    EXPECT_EQ(s.label("LabelCountry"), "No country: no prefix matches");
    s.type("G4AB");
    EXPECT_EQ(s.label("LabelCountry"), "England (G), EU, CQ 14, ITU 27");
}

TEST(CallInfoWindow, TheCallListNamedInTheSettingsWinsAndAChangeIsReadAtOnce)
{
    QTemporaryDir elsewhere;
    const QString list = elsewhere.filePath("contest.scp");
    writeAll(list, "K1ZZZ\n");
    Station s(kCountries, kCalls, ("[Files]\r\nCheck partial file=" + list + "\r\n").toUtf8());
    s.type("K1");
    EXPECT_EQ(s.items("ListBoxCheckPartial"), QStringList({"1 K1ZZZ"}));

    // "Default" in the settings goes back to the station directory's list, read at once.
    s.window->findChild<QAction*>("Settings1")->trigger();
    auto* button = s.window->findChild<QPushButton*>("ButtonCheckPartialDefault");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());
    button->click();
    EXPECT_TRUE(s.st.checkPartialFile.isEmpty());
    s.type("K1");
    EXPECT_EQ(s.items("ListBoxCheckPartial"), QStringList({"1 K1ABC", "2 K1ABD", "3 NK1AB"}));
}
