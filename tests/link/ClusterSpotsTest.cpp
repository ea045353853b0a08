// The cluster panel's rules without its widgets: six-decimal frequencies, filter tabs, and when a
// spot retunes the radios.
#include "link/ClusterSpots.h"

#include <gtest/gtest.h>

#include <limits>

using namespace qeb;

TEST(ClusterSpots, FrequenciesHaveSixDecimalsCutNotRounded)
{
    const std::pair<double, const char*> cases[] = {
        {14.0255, "14.025500"},   {14.0, "14.000000"},       {7.0000009, "7.000000"}, {1296.2, "1296.200000"},
        {3.5255555, "3.525555"},  {0.136, "0.136000"},       {144.3000001, "144.300000"},
    };
    for (const auto& [mhz, text] : cases)
        EXPECT_EQ(spotFrequencyText(mhz), text) << mhz;
    EXPECT_EQ(spotFrequencyText(std::numeric_limits<double>::quiet_NaN()), "");
}

TEST(ClusterSpots, TabListsKeepThePartBeforeABracket)
{
    const std::pair<const char*, QStringList> cases[] = {
        {"3,All,DX[1],Local,", {"All", "DX", "Local"}},
        {"2,All,", {"All", ""}},              // a missing entry is empty
        {"0,", {}},
        {"x,All,", {}},                       // no count
        {"1,[only],", {""}},
        {"1000000000,A,", {"A", "", "", "", "", "", "", "", "", "", "", "", "", ""}}, // bounded by the text
    };
    for (const auto& [text, tabs] : cases)
        EXPECT_EQ(loadClusterTabs(QString::fromLatin1(text)), tabs) << text;
}

TEST(ClusterSpots, OnlyANewFrequencyRetunesAndTheCallListStaysSortedAndUnique)
{
    ClusterSpotState s;
    auto c = s.spot("w1aw", 14.0255);
    EXPECT_TRUE(c.callChanged && c.frequencyChanged);
    EXPECT_EQ(s.call(), "W1AW");
    EXPECT_EQ(s.frequencyText(), "14.025500");
    // Same frequency, new call: the call shows, the radios stay.
    c = s.spot("DL1ABC", 14.0255);
    EXPECT_TRUE(c.callChanged);
    EXPECT_FALSE(c.frequencyChanged);
    c = s.spot("DL1ABC", 7.0);
    EXPECT_FALSE(c.callChanged);
    EXPECT_TRUE(c.frequencyChanged);
    s.addCall("AA1A");
    s.addCall("w1aw");
    EXPECT_EQ(s.calls(), (QStringList{"AA1A", "DL1ABC", "W1AW"}));
    s.clearCalls();
    EXPECT_TRUE(s.calls().isEmpty());
}
