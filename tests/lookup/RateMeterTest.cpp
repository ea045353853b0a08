#include "lookup/RateMeter.h"

#include "core/LogGrid.h"
#include "fakes/FakeClock.h"

#include <gtest/gtest.h>

using namespace qeb;
using qeb::test::FakeClock;

namespace {

const QDateTime kNow(QDate(2024, 5, 18), QTime(12, 0, 0), Qt::UTC);

std::int64_t at(int secondsFromNow) { return kNow.addSecs(secondsFromNow).toMSecsSinceEpoch(); }

} // namespace

// A window holds the QSOs after its start and up to now, both ends exact to the millisecond.
TEST(RateMeter, WindowEdges)
{
    FakeClock clock(kNow);
    RateMeter meter(clock);
    for (const std::int64_t t : {at(-3600) - 1, at(-3600), at(-3600) + 1, at(-600), at(-600) + 1, at(0), at(0) + 1})
        meter.addQso(t);
    QsoRates r = meter.rates();
    EXPECT_EQ(r.last10Minutes, 2);  // -600s+1ms and now
    EXPECT_EQ(r.last60Minutes, 4);  // -3600s+1ms, -600s, -600s+1ms, now
    EXPECT_EQ(r.perHour10, 12);
    EXPECT_EQ(r.perHour60, 4);
    EXPECT_EQ(meter.qsoCount(), 7);

    // One second on: the QSOs 10 and 60 minutes and 1 ms back have left, the one 1 ms after the
    // old now has come.
    clock.advanceSeconds(1);
    r = meter.rates();
    EXPECT_EQ(r.last10Minutes, 2); // the old now, and 1 ms after it
    EXPECT_EQ(r.last60Minutes, 4); // -600s, -600s+1ms, the old now, and 1 ms after it
    // An hour later nothing is in either window.
    clock.advanceSeconds(3600);
    r = meter.rates();
    EXPECT_EQ(r.last10Minutes, 0);
    EXPECT_EQ(r.last60Minutes, 0);
}

TEST(RateMeter, QsosOutOfOrderCountAsInOrder)
{
    FakeClock clock(kNow);
    RateMeter inOrder(clock), shuffled(clock), rebuilt(clock);
    const std::vector<std::int64_t> times{at(-4000), at(-3000), at(-900), at(-599), at(-300), at(-300), at(-10)};
    for (const std::int64_t t : times)
        inOrder.addQso(t);
    for (const int i : {4, 0, 6, 2, 5, 1, 3})
        shuffled.addQso(times[static_cast<size_t>(i)]);
    rebuilt.rebuild({times.rbegin(), times.rend()});
    for (int step = 0; step < 8; ++step) {
        SCOPED_TRACE(step);
        const QsoRates a = inOrder.rates(), b = shuffled.rates(), c = rebuilt.rates();
        EXPECT_EQ(a.last10Minutes, b.last10Minutes);
        EXPECT_EQ(a.last60Minutes, b.last60Minutes);
        EXPECT_EQ(a.last10Minutes, c.last10Minutes);
        EXPECT_EQ(a.last60Minutes, c.last60Minutes);
        clock.advanceSeconds(-500);
    }
    clock.set(kNow);
    EXPECT_EQ(inOrder.rates().last10Minutes, 4);
    EXPECT_EQ(inOrder.rates().last60Minutes, 6);
}

TEST(RateMeter, RebuildFromTheLogAndClaimedScore)
{
    FakeClock clock(kNow);
    RateMeter meter(clock);
    LogGrid log;
    const std::vector<std::pair<QString, QString>> rows{
        {"2024/05/18", "1155"},   // in both windows
        {"2024/05/18", "115000"}, // exactly 10 minutes back: the hour only
        {"2024/05/18", "1100"},   // exactly 60 minutes back: neither
        {"2024/05/18", "12"},     // time does not read: counted for the score only
        {"2024/05/18", "1159"},   // marked "D": not counted at all
        {"2024/05/18", "1130"},
    };
    log.setRowCount(static_cast<int>(rows.size()) + 2);
    for (size_t i = 0; i < rows.size(); ++i) {
        log.setCell(Coldate, static_cast<int>(i) + 1, rows[i].first);
        log.setCell(Coltime, static_cast<int>(i) + 1, rows[i].second);
    }
    log.setCell(Coldebug, 5, "D");
    EXPECT_EQ(rebuildRateMeter(meter, log), 1);
    EXPECT_EQ(meter.qsoCount(), 5);
    const QsoRates r = meter.rates();
    EXPECT_EQ(r.last10Minutes, 1);
    EXPECT_EQ(r.last60Minutes, 3);
    EXPECT_EQ(meter.claimedScore(7), 35);
    EXPECT_EQ(meter.claimedScore(7, 3), 105);

    meter.addQso(kNow);
    meter.addQsoWithoutTime();
    EXPECT_EQ(meter.qsoCount(), 7);
    EXPECT_EQ(meter.rates().last10Minutes, 2);
    meter.clear();
    EXPECT_EQ(meter.qsoCount(), 0);
    EXPECT_EQ(meter.claimedScore(7), 0);
}
