// The rig control status window: it follows the client's radios and tunes one by hand.
#include "radio/ui/RigStatusWindow.h"

#include "fakes/FakeRigPort.h"
#include "fakes/RecordingPorts.h"
#include "fakes/TestHelpers.h"
#include "radio/RigClient.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace qeb;
using namespace qeb::test;

namespace {

template <typename T> T* child(const QWidget& w, const QString& name)
{
    T* c = w.findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name.toStdString();
    return c;
}

} // namespace

TEST(RigStatusWindow, FollowsBothRadiosAndTunesAnOnlineOne)
{
    SharedState st;
    // A short poll interval lets the `waitFor` loops below see new readings quickly.
    st.rigPollMs = 20;
    RecordingDialog dialogs;
    RecordingTrace trace;
    auto radio1 = std::make_shared<FakeRadio>();
    auto radio2 = std::make_shared<FakeRadio>();
    radio1->setReading(onlineReading(14025000, "CW", "Dummy"));
    radio2->setReading(RigReading{false, "NET rigctl", "Not responding", 0, QString()});
    // The factory gives port number 1 the first fake radio and every other number the second. Each
    // call wraps the shared `FakeRadio` in a new `FakeRigPort`, so the test can still read what
    // was tuned through `radio1` and `radio2`.
    RigClient client(st, dialogs, trace, [&](int n, const SharedState::RigSettings&) {
        return std::unique_ptr<RigPort>(std::make_unique<FakeRigPort>(n == 1 ? radio1 : radio2));
    });

    RigStatusWindow window(client);
    window.show();
    EXPECT_EQ(window.windowTitle(), "Rig control status");
    EXPECT_EQ(child<QGroupBox>(window, "GroupBoxRig1")->title(), " RIG #1 ");
    EXPECT_EQ(child<QGroupBox>(window, "GroupBoxRig2")->title(), " RIG #2 ");
    EXPECT_TRUE(child<QLineEdit>(window, "EditSoftwareVersion")->text().startsWith("Hamlib 4."));
    // Before `CreateRigControl` is called, every reading label shows the placeholder "__".
    for (const char* name : {"LabelFrequency1", "LabelMode1", "LabelModel1", "LabelStatus1", "LabelFrequency2", "LabelStatus2"})
        EXPECT_EQ(child<QLabel>(window, name)->text(), "__") << name;
    EXPECT_EQ(child<QLineEdit>(window, "EditNewFrequency1")->text(), "14000000");

    ASSERT_TRUE(client.CreateRigControl());
    // Readings come from polling and arrive later, so the labels are waited for rather than read
    // at once.
    ASSERT_TRUE(waitFor([&] { return child<QLabel>(window, "LabelStatus1")->text() == "Online"; }));
    // The frequency is shown in MHz with six decimals: 14025000 / 1 000 000 gives 14.025000.
    EXPECT_EQ(child<QLabel>(window, "LabelFrequency1")->text(), "14.025000");
    EXPECT_EQ(child<QLabel>(window, "LabelMode1")->text(), "CW");
    EXPECT_EQ(child<QLabel>(window, "LabelModel1")->text(), "Dummy");
    ASSERT_TRUE(waitFor([&] { return child<QLabel>(window, "LabelStatus2")->text() == "Not responding"; }));
    EXPECT_EQ(child<QLabel>(window, "LabelModel2")->text(), "NET rigctl");
    // An offline radio still shows its model and status, but its frequency stays at the
    // placeholder.
    EXPECT_EQ(child<QLabel>(window, "LabelFrequency2")->text(), "__");

    // "Set" tunes radio 1 to the typed frequency; radio 2 is offline and is not asked.
    auto* edit1 = child<QLineEdit>(window, "EditNewFrequency1");
    edit1->clear();
    // The trailing "x" is refused by the edit, so only the digits are kept, as the next check
    // shows.
    QTest::keyClicks(edit1, "7025000x");
    EXPECT_EQ(edit1->text(), "7025000");
    QTest::mouseClick(child<QPushButton>(window, "ButtonSet1"), Qt::LeftButton);
    // Radio 2 is offline, so pressing its Set button must not send a tune request.
    QTest::mouseClick(child<QPushButton>(window, "ButtonSet2"), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return child<QLabel>(window, "LabelFrequency1")->text() == "7.025000"; }));
    // `tuned()` records each frequency sent to the fake radio; exactly one request is expected
    // here.
    EXPECT_EQ(radio1->tuned(), QList<qint64>{7025000});
    EXPECT_TRUE(radio2->tuned().isEmpty());

    // A window made while connected shows the radios at once.
    RigStatusWindow late(client);
    // There is no `waitFor` here: a window built while connected takes the client's current
    // readings in its constructor.
    EXPECT_EQ(child<QLabel>(late, "LabelFrequency1")->text(), "7.025000");
    EXPECT_EQ(child<QLabel>(late, "LabelStatus2")->text(), "Not responding");

    QTest::mouseClick(child<QPushButton>(window, "ButtonClose"), Qt::LeftButton);
    // The Close button hides the window.
    EXPECT_FALSE(window.isVisible());
}
