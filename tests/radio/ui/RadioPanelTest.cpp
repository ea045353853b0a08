// The radios panel as the operator meets it: radio data in the boxes, the active radio's
// colours, the follow-spots ticks and the frequency box's context menu.
#include "radio/ui/RadioPanel.h"

#include "core/ui/ColourConvert.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace qeb;

namespace {

// Finds a named child of the widget. A missing one is reported by name as a failed expectation and
// comes back as null.
template <typename T> T* child(const QWidget& w, const char* name)
{
    T* c = w.findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// A radio that reports online. Its frequency text is made by formatnumberstring, the same format
// the panel's boxes are expected to show.
RadioData online(const QString& type, qint64 hz, const QString& mode)
{
    RadioData d;
    d.rigType = type;
    d.statusText = "Online";
    d.online = true;
    d.frequencyHz = hz;
    d.frequencyText = formatnumberstring(hz);
    d.mode = mode;
    return d;
}

// The Base palette role is the background colour of a line edit, which the panel colours for the
// active radio.
QColor baseOf(const QWidget* w)
{
    return w->palette().color(QPalette::Base);
}

} // namespace

TEST(RadioPanel, ShowsEachRadioAndDashesWhileOffline)
{
    SharedState st;
    RadioPanel panel(st);
    panel.show();
    auto* group1 = child<QGroupBox>(panel, "GroupBoxR1");
    auto* group2 = child<QGroupBox>(panel, "GroupBoxR2");
    auto* freq1 = child<QLineEdit>(panel, "EditRadio1freq");
    auto* freq2 = child<QLineEdit>(panel, "Editradio2freq");
    auto* mode1 = child<QLineEdit>(panel, "EditRadio1mode");
    auto* mode2 = child<QLineEdit>(panel, "EditRadio2mode");
    // Only the existence of this widget is checked.
    child<QWidget>(panel, "Panel1activeradio");
    auto* group = child<QGroupBox>(panel, "RadioGroupactiveradio");
    const QList<QRadioButton*> choices = group->findChildren<QRadioButton*>();
    ASSERT_EQ(choices.size(), 2);
    EXPECT_TRUE(freq1->isReadOnly());
    // Before any showRadio call, both boxes of each radio hold three dashes.
    EXPECT_EQ(freq1->text(), "---");
    EXPECT_EQ(mode2->text(), "---");

    panel.showRadio(1, online("NET rigctl", 7025000, "CW"));
    panel.showRadio(2, online("IC-7300", 1296200000, "USB"));
    EXPECT_EQ(freq1->text(), "7.025000");
    EXPECT_EQ(mode1->text(), "CW");
    EXPECT_EQ(freq2->text(), "1296.200000");
    EXPECT_EQ(mode2->text(), "USB");
    // Group titles and active-radio choices both read "number: rig type".
    EXPECT_EQ(group1->title(), "1: NET rigctl");
    EXPECT_EQ(group2->title(), "2: IC-7300");
    EXPECT_EQ(choices[0]->text(), "1: NET rigctl");
    EXPECT_EQ(choices[1]->text(), "2: IC-7300");

    RadioData gone = online("NET rigctl", 7025000, "CW");
    gone.online = false;
    gone.statusText = "Not responding";
    // Once online is false, both boxes go back to dashes even though a frequency is still set. The
    // other radio's boxes keep their values.
    panel.showRadio(1, gone);
    EXPECT_EQ(freq1->text(), "---");
    EXPECT_EQ(mode1->text(), "---");
    EXPECT_EQ(freq2->text(), "1296.200000");

    // Each radiohowhide call emits radiosShown. Its argument is true after the first call, while
    // group 2 is still visible, and false once both groups are hidden.
    QSignalSpy shown(&panel, &RadioPanel::radiosShown);
    panel.radiohowhide(false, true);
    EXPECT_FALSE(group1->isVisible());
    EXPECT_TRUE(group2->isVisible());
    panel.radiohowhide(false, false);
    EXPECT_FALSE(group2->isVisible());
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0][0].toBool());
    EXPECT_FALSE(shown[1][0].toBool());
}

TEST(RadioPanel, TheActiveRadioIsColouredAndRemembered)
{
    SharedState st;
    // The active radio and its colour are set before construction, because the panel reads them at
    // start-up.
    st.activeradio = 2;
    st.clactiveradio = rgbColour(0x00, 0xFF, 0xFF);
    RadioPanel panel(st);
    panel.show();
    auto* freq1 = child<QLineEdit>(panel, "EditRadio1freq");
    auto* freq2 = child<QLineEdit>(panel, "Editradio2freq");
    auto* mode1 = child<QLineEdit>(panel, "EditRadio1mode");
    auto* mode2 = child<QLineEdit>(panel, "EditRadio2mode");
    auto* choice1 = child<QRadioButton>(panel, "RadioGroupactiveradio1");
    auto* choice2 = child<QRadioButton>(panel, "RadioGroupactiveradio2");
    const QColor active(0x00, 0xFF, 0xFF);
    // The plain colour is clWindow resolved through a box's own palette, so it matches what an
    // inactive box shows.
    const QColor plain = toQColor(clWindow, freq1->palette());

    // Start-up takes the active radio from the settings.
    EXPECT_TRUE(choice2->isChecked());
    EXPECT_EQ(baseOf(freq2), active);
    EXPECT_EQ(baseOf(mode2), active);
    EXPECT_EQ(baseOf(freq1), plain);

    QSignalSpy chosen(&panel, &RadioPanel::activeRadioChosen);
    // The click lands near the left edge, on the indicator, rather than at the centre of a
    // possibly wide button.
    QTest::mouseClick(choice1, Qt::LeftButton, {}, QPoint(4, choice1->height() / 2));
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0][0].toInt(), 1);
    EXPECT_EQ(st.activeradio, 1);
    // activeradio stays 1-based, but the stored group index is 0-based.
    EXPECT_EQ(st.window.RadioGroupactiveradioIndex, 0);
    EXPECT_EQ(baseOf(freq1), active);
    EXPECT_EQ(baseOf(mode1), active);
    EXPECT_EQ(baseOf(freq2), plain);
    EXPECT_EQ(baseOf(mode2), plain);
}

TEST(RadioPanel, FollowSpotTicksAreTheSettings)
{
    SharedState st;
    // The two ticks start from opposite settings, so each click must flip its own value in
    // st.window.
    st.window.CheckBoxR1 = false;
    st.window.CheckBoxR2 = true;
    RadioPanel panel(st);
    panel.show();
    auto* follow1 = child<QCheckBox>(panel, "CheckBoxR1");
    auto* follow2 = child<QCheckBox>(panel, "CheckBoxR2");
    EXPECT_EQ(follow1->text(), "Follow DX spots");
    EXPECT_FALSE(follow1->isChecked());
    EXPECT_TRUE(follow2->isChecked());
    QTest::mouseClick(follow1, Qt::LeftButton, {}, QPoint(4, follow1->height() / 2));
    QTest::mouseClick(follow2, Qt::LeftButton, {}, QPoint(4, follow2->height() / 2));
    EXPECT_TRUE(st.window.CheckBoxR1);
    EXPECT_FALSE(st.window.CheckBoxR2);
}

TEST(RadioPanel, FrequencyMenuAsksToCopyThatRadiosFrequency)
{
    SharedState st;
    RadioPanel panel(st);
    panel.show();
    QSignalSpy copy(&panel, &RadioPanel::copyFrequencyRequested);
    for (const auto& [name, radio] : {std::pair{"Editradio2freq", 2}, std::pair{"EditRadio1freq", 1}}) {
        auto* box = child<QLineEdit>(panel, name);
        QString seen;
        // The queued lambda runs once the context menu is up. It reads and triggers the menu
        // before emit returns to the checks below.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            for (QAction* a : menu->actions())
                seen += a->text() + ";";
            // The first entry is triggered and the menu is closed, which lets the emit below
            // return.
            menu->actions().first()->trigger();
            menu->close();
        });
        emit box->customContextMenuRequested(QPoint(2, 2));
        EXPECT_EQ(seen, "Copy Frequency to log entry panel;");
        ASSERT_FALSE(copy.isEmpty());
        // takeFirst empties the spy, so the next box's check sees only its own request.
        EXPECT_EQ(copy.takeFirst()[0].toInt(), radio);
    }
}
