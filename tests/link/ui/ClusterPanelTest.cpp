// The DX cluster panel as the operator meets it: spots, filter tabs, carrying a spot over and
// the call's context menu.
#include "link/ui/ClusterPanel.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace qeb;

namespace {

template <typename T> T* child(const ClusterPanel& p, const char* name)
{
    T* w = p.findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
}

} // namespace

TEST(ClusterPanel, ShowsSpotsAndCarriesThemOver)
{
    ClusterPanel panel;
    panel.show();
    EXPECT_EQ(panel.objectName(), "GroupBoxcluster");
    EXPECT_EQ(panel.title(), "DX Cluster");
    auto* frequency = child<QLineEdit>(panel, "EditClusterFrequency");
    auto* call = child<QComboBox>(panel, "ComboBoxclustercall");

    EXPECT_TRUE(panel.showSpot("w1aw", 14.0255).frequencyChanged);
    EXPECT_EQ(frequency->text(), "14.025500");
    EXPECT_EQ(call->currentText(), "W1AW");
    // A second call on the same frequency: shown, but nothing to retune.
    const ClusterSpotState::Change again = panel.showSpot("DL1ABC", 14.0255);
    EXPECT_TRUE(again.callChanged);
    EXPECT_FALSE(again.frequencyChanged);
    EXPECT_EQ(call->currentText(), "DL1ABC");
    EXPECT_EQ(call->count(), 2); // both calls in the list, sorted
    EXPECT_EQ(call->itemText(0), "DL1ABC");

    QSignalSpy carried(&panel, &ClusterPanel::carryOver);
    QTest::mouseClick(frequency, Qt::LeftButton);
    ASSERT_EQ(carried.size(), 1);
    EXPECT_EQ(carried[0][0].toString(), "14.025500");
    EXPECT_EQ(carried[0][1].toString(), "DL1ABC");
    QTest::mouseDClick(call->lineEdit(), Qt::LeftButton);
    EXPECT_EQ(carried.size(), 2);

    // Typed calls are capitals.
    call->lineEdit()->clear();
    QTest::keyClicks(call->lineEdit(), "g4xyz");
    EXPECT_EQ(call->currentText(), "G4XYZ");
}

TEST(ClusterPanel, FilterTabsComeFromTheClusterAndTheChoiceIsSentByPosition)
{
    ClusterPanel panel;
    EXPECT_EQ(panel.filterPosition(), 0); // nothing to choose yet
    panel.showTabs("3,All,DX[1],Local,");
    auto* tabs = child<QComboBox>(panel, "ComboBox1");
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->itemText(1), "DX");
    EXPECT_EQ(panel.filterPosition(), 1);
    QSignalSpy chosen(&panel, &ClusterPanel::filterTabChosen);
    tabs->setCurrentIndex(2);
    emit tabs->activated(2);
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0][0].toInt(), 3);
}
