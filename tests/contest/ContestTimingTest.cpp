/*
 * Tests the contest clock: the helpers that format numbers, spans and day counts, encode block
 * lengths and convert dates and texts, and the ContestTiming object that reports whether the
 * contest is pending, running or ended, finds the current time block and judges logged QSOs
 * against blackout and block windows. The fixture wires ContestTiming to a SharedState, a
 * FakeClock and recording trace and dialog ports. Each test sets the clock, may tick to copy it
 * into st.UTCTime, calls one method and checks its result, the state, the trace and any dialog.
 * Several tests tick at an old time first, so a pass shows the method reads the clock itself.
 */
#include "contest/ContestTiming.h"
#include "core/TimeTexts.h"
#include "fakes/FakeClock.h"
#include "fakes/RecordingPorts.h"

#include <gtest/gtest.h>

using namespace qeb;
using namespace qeb::test;

namespace {

// Builds an exact UTC instant; seconds and milliseconds default to zero, so most cases give only
// hours and minutes.
QDateTime utc(int y, int mo, int d, int h, int mi, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
}

// Fills a UtcRecord field by field with no checks, so tests can build impossible dates such as
// month 13 or hour 24 for the code under test to refuse.
UtcRecord record(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    UtcRecord r;
    r.year = static_cast<std::uint16_t>(y);
    r.month = static_cast<std::uint16_t>(mo);
    r.day = static_cast<std::uint16_t>(d);
    r.hour = static_cast<std::uint16_t>(h);
    r.minute = static_cast<std::uint16_t>(mi);
    r.second = static_cast<std::uint16_t>(s);
    return r;
}

class ContestTimingTest : public ::testing::Test {
protected:
    // The one-second timer: the clock is read into st.UTCTime at the start of the tick.
    void tick(const QDateTime& now)
    {
        // The clock must be set before Misc_maketimestring runs, because the tick reads it; the
        // other order would record the previous time.
        clock.set(now);
        Misc_maketimestring(st, clock);
    }
    void contest(const QDateTime& start, const QDateTime& end)
    {
        // Both limits go through toUtcRecord, so the contest is stored in the record form the
        // timing code reads from the shared state.
        st.conteststartsUTC = toUtcRecord(start);
        st.contestendsUTC = toUtcRecord(end);
    }
    void blocks(std::uint16_t hours, std::uint16_t minutes)
    {
        // The block length is stored as a fraction of a day. ASSERT_TRUE only leaves this helper:
        // the test is marked failed but goes on with the old Blackouttime.
        const auto b = EncodeTimeBlock(hours, minutes);
        ASSERT_TRUE(b.has_value());
        timing.Blackouttime = *b;
    }
    // The date and time of a logged QSO as the log grid gives them.
    bool blackedOut(const QDateTime& qso, bool* converted = nullptr)
    {
        // The year goes as plain digits, the other fields through converttodate, and seconds are
        // always "00".
        const QDate d = qso.date();
        const QTime t = qso.time();
        return timing.IsQSOBlackedout(QString::number(d.year()), converttodate(d.month()), converttodate(d.day()),
                                      converttodate(t.hour()), converttodate(t.minute()), "00", converted);
    }
    bool inBlock(const QDateTime& qso)
    {
        const QDate d = qso.date();
        const QTime t = qso.time();
        // No converted flag is passed here, so the default null pointer is used.
        return timing.IsQSOwithintimeBlock(QString::number(d.year()), converttodate(d.month()), converttodate(d.day()),
                                           converttodate(t.hour()), converttodate(t.minute()), "00");
    }

    SharedState st;
    FakeClock clock;
    RecordingTrace trace;
    RecordingDialog dialogs;
    // Declared after st, clock, trace and dialogs, so they already exist when timing takes
    // references to them; members are built in declaration order.
    ContestTiming timing{st, clock, trace, dialogs};
};

} // namespace

TEST(TimingTexts, TwoDigitNumbersAndSpans)
{
    // Values under 10 get a leading zero; wider values print in full, up to 65535, the 16-bit
    // limit.
    const std::pair<int, const char*> numbers[] = {{0, "00"}, {9, "09"}, {10, "10"}, {100, "100"}, {65535, "65535"}};
    for (const auto& [n, text] : numbers)
        EXPECT_EQ(FixTimeStr(static_cast<std::uint16_t>(n)), text) << n;

    // One second as a fraction of a day, the unit CreateTimeleftString takes: 90 seconds is
    // 90/86400 of a day and prints as 00:01:30.
    const double second = 1.0 / 86400;
    // Last case traced: the absolute value is 2.229 days; dropping 2 whole days leaves 5.5 hours,
    // which prints as 05:30:00.
    const std::pair<double, const char*> spans[] = {
        {0.0, "00:00:00"},
        {90 * second, "00:01:30"},
        {-90 * second, "00:01:30"},               // a negative span reads as its absolute value
        {1.5, "12:00:00"},                        // whole days are dropped
        {1.0 - second, "23:59:59"},
        {59.9996 * second, "00:01:00"},           // taken to the nearest millisecond first
        {59.9994 * second, "00:00:59"},
        {-(2 + 5.5 / 24), "05:30:00"},
    };
    for (const auto& [span, text] : spans)
        EXPECT_EQ(CreateTimeleftString(span), text) << span;

    // Fields are days:hours:minutes:seconds; only the day part may run past two digits, as 365
    // shows.
    EXPECT_EQ(STRContestdaytime(2, 5, 30, 0), "02:05:30:00");
    EXPECT_EQ(STRContestdaytime(365, 0, 9, 10), "365:00:09:10");
}

TEST(TimingTexts, EncodeTimeBlockRefusesImpossibleTimes)
{
    struct Case {
        int hours;
        int minutes;
        // An empty value means EncodeTimeBlock must refuse the pair.
        std::optional<double> minutesOfDay;
    };
    const Case cases[] = {
        {0, 0, 0.0}, {6, 0, 360.0}, {0, 30, 30.0}, {23, 59, 1439.0}, {24, 0, std::nullopt}, {0, 60, std::nullopt},
        {65535, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto b = EncodeTimeBlock(static_cast<std::uint16_t>(c.hours), static_cast<std::uint16_t>(c.minutes));
        ASSERT_EQ(b.has_value(), c.minutesOfDay.has_value()) << c.hours << ":" << c.minutes;
        if (b) {
            // Multiplying the day fraction by 1440 gives minutes back, e.g. 6:00 encodes to 0.25
            // and 0.25 × 1440 = 360.
            EXPECT_DOUBLE_EQ(*b * 1440.0, *c.minutesOfDay) << c.hours << ":" << c.minutes;
        }
    }
}

TEST(TimingTexts, RecordToDateTimeOnlyForRealDates)
{
    // Day 0 is 1899-12-30, so 1900-01-01 06:00 is 2 days plus a quarter, 2.25, and 1899-12-29
    // 18:00 is -0.25.
    EXPECT_EQ(UtcRecordToDateTime(record(1899, 12, 30)), 0.0);
    EXPECT_EQ(UtcRecordToDateTime(record(1900, 1, 1, 6)), 2.25);
    EXPECT_EQ(UtcRecordToDateTime(record(1899, 12, 29, 18)), -0.25);
    // 29 February in a leap year converts and round-trips to the same instant, to the second.
    const auto leap = UtcRecordToDateTime(record(2024, 2, 29, 23, 59, 59));
    ASSERT_TRUE(leap.has_value());
    EXPECT_EQ(fromDateTimeValue(*leap), utc(2024, 2, 29, 23, 59, 59));

    // A default record, month 13, day 0, 29 February in 2023, years 0 and 10000, hour 24, minute
    // 60 and second 60 must all give no value.
    const UtcRecord invalid[] = {
        UtcRecord{},             record(2024, 13, 1),        record(2024, 5, 0),      record(2023, 2, 29),
        record(0, 1, 1),         record(10000, 1, 1),        record(2024, 5, 18, 24), record(2024, 5, 18, 12, 60),
        record(2024, 5, 18, 12, 0, 60),
    };
    for (const UtcRecord& r : invalid)
        EXPECT_FALSE(UtcRecordToDateTime(r).has_value()) << r.year << "-" << r.month << "-" << r.day << " " << r.hour
                                                         << ":" << r.minute << ":" << r.second;
}

TEST(TimingTexts, TextsToUtcRecordStopAtTheFirstBadField)
{
    RecordingTrace trace;
    // Surrounding spaces and one-digit fields are accepted: " 18 " reads as 18 and "7" as 7.
    EXPECT_EQ(StrtoUTCtime("2024", "05", " 18 ", "7", "03", "00", trace), record(2024, 5, 18, 7, 3));
    // Only the 16-bit range is checked here, not the calendar.
    EXPECT_EQ(StrtoUTCtime("2024", "13", "0", "99", "0", "65535", trace), record(2024, 13, 0, 99, 0, 65535));
    EXPECT_TRUE(trace.lines.isEmpty());

    const char* names[] = {"Year", "Month", "Day", "Hour", "Min", "Sec"};
    // An empty text, letters, a trailing letter, a sign, a value past 65535 and a decimal must
    // each fail.
    for (const char* bad : {"", "x", "12a", "-1", "65536", "1.5"}) {
        for (int field = 0; field < 6; ++field) {
            QString t[] = {"2024", "05", "18", "07", "03", "00"};
            t[field] = bad;
            if (field < 5)
                t[field + 1] = "bad too"; // never reached: the first bad field stops the conversion
            trace.lines.clear();
            // A failed field gives a default record and exactly one trace line naming that field,
            // e.g. "12a" as Hour traces " in Hour".
            EXPECT_EQ(StrtoUTCtime(t[0], t[1], t[2], t[3], t[4], t[5], trace), UtcRecord{}) << bad << " " << field;
            ASSERT_EQ(trace.lines.size(), 1) << bad << " " << field;
            EXPECT_EQ(trace.lines[0], (TraceLine{"Error", QString(" in ") + names[field]}));
        }
    }

    trace.lines.clear();
    // The result is a day count with a day fraction: 2024-05-18 12:00 is 45430.5.
    EXPECT_EQ(StrtoAYtime("2024", "05", "18", "12", "00", "00", trace), 45430.5);
    // 30 February parses but is not a real date: no value and no trace, unlike the unreadable day
    // below, which traces once.
    EXPECT_FALSE(StrtoAYtime("2024", "02", "30", "12", "00", "00", trace).has_value());
    EXPECT_TRUE(trace.lines.isEmpty());
    EXPECT_FALSE(StrtoAYtime("2024", "02", "x", "12", "00", "00", trace).has_value());
    EXPECT_EQ(trace.lines.size(), 1);
}

TEST_F(ContestTimingTest, StatusTextCountsDownThenUp)
{
    const QDateTime start = utc(2024, 5, 18, 12, 0);
    const QDateTime end = utc(2024, 5, 20, 12, 0);
    contest(start, end);
    struct Case {
        QDateTime now;
        int state;
        const char* text;
    };
    // State 1 counts down to the start, 2 counts down to the end, 3 counts up from the end. The
    // end instant itself is still state 2, and partial seconds are cut off, so 1 ms before the
    // start reads 00:00:00:00.
    const Case cases[] = {
        {start.addSecs(-(2 * 86400 + 5 * 3600 + 30 * 60)), 1, "Time to start 02:05:30:00"},
        {start.addMSecs(-1), 1, "Time to start 00:00:00:00"},
        {start, 2, "Time left 02:00:00:00"},
        {end.addSecs(-(86400 + 23 * 3600 + 59 * 60 + 59)), 2, "Time left 01:23:59:59"},
        {end.addSecs(-90), 2, "Time left 00:00:01:30"},
        {end.addMSecs(-1), 2, "Time left 00:00:00:00"},
        {end, 2, "Time left 00:00:00:00"},
        {end.addMSecs(500), 3, "Time since ended 00:00:00:00"},
        {end.addSecs(1), 3, "Time since ended 00:00:00:01"},
        {end.addDays(3).addSecs(61), 3, "Time since ended 03:00:01:01"},
    };
    for (const Case& c : cases) {
        tick(c.now);
        EXPECT_EQ(timing.DetermineContestTimes(), c.text) << c.now.toString(Qt::ISODateWithMs).toStdString();
        EXPECT_EQ(st.ConstestState, c.state) << c.now.toString(Qt::ISODateWithMs).toStdString();
    }
    // Valid times never show the error question.
    EXPECT_TRUE(dialogs.questions.isEmpty());
}

TEST_F(ContestTimingTest, StatusTextWithoutATickReadsTheClock)
{
    contest(utc(2024, 5, 18, 12, 0), utc(2024, 5, 19, 12, 0));
    clock.set(utc(2024, 5, 18, 11, 0));
    // No tick ran, so DetermineContestTimes must read the clock itself; st.UTCTime then holds
    // 11:00.
    EXPECT_EQ(timing.DetermineContestTimes(), "Time to start 00:01:00:00");
    EXPECT_EQ(st.UTCTime.hour, 11);
}

TEST_F(ContestTimingTest, StatusTextErrors)
{
    // The dialog is expected to carry this colour.
    st.clError = rgbColour(255, 0, 0);
    const QDateTime now = utc(2024, 5, 18, 12, 0);
    struct Case {
        UtcRecord start;
        UtcRecord end;
        const char* text;
        int state;  // each case starts from state 2
        bool asked; // the error question was shown
    };
    const Case cases[] = {
        {UtcRecord{}, record(2024, 5, 19), "Error in start time", 0, true},
        {record(2024, 13, 1), record(2024, 5, 19), "Error in start time", 0, true},
        {record(2024, 5, 18), UtcRecord{}, "Error in end time", 0, true},
        {record(2024, 5, 18), record(2024, 5, 0), "Error in end time", 0, true},
        // Before the start the end is not looked at.
        {record(2024, 5, 19), UtcRecord{}, "Time to start 00:12:00:00", 1, false},
        // Day counts must fit 16 bits; an overflow leaves the state as it was.
        {toUtcRecord(now.addDays(65535)), record(9999, 1, 1), "Time to start 65535:00:00:00", 1, false},
        {toUtcRecord(now.addDays(65536)), record(9999, 1, 1), "Error in Start time ", 2, false},
        {record(1800, 1, 1), record(2100, 1, 1), "Error in Start time ", 2, false},
        {record(2024, 1, 1), record(1800, 1, 1), "Error in End time ", 2, false},
    };
    // One tick serves all cases; each case resets the state to 2 and clears the questions, so
    // nothing carries over.
    tick(now);
    for (const Case& c : cases) {
        st.conteststartsUTC = c.start;
        st.contestendsUTC = c.end;
        st.ConstestState = 2;
        dialogs.questions.clear();
        // Invalid records give "Error in ... time", state 0 and a question. Day counts past 16
        // bits give "Error in Start time " or "Error in End time " with a trailing space, no
        // question and state 2 unchanged. 1800-01-01 is more than 81,000 days before now, so it
        // takes that path.
        EXPECT_EQ(timing.DetermineContestTimes(), c.text);
        EXPECT_EQ(st.ConstestState, c.state) << c.text;
        ASSERT_EQ(dialogs.questions.size(), c.asked ? 1 : 0) << c.text;
        if (c.asked) {
            EXPECT_EQ(dialogs.questions[0].caption, "QEB Contest error");
            EXPECT_EQ(dialogs.questions[0].text, c.text);
            EXPECT_FALSE(dialogs.questions[0].editable);
            EXPECT_EQ(dialogs.questions[0].colour, st.clError);
        }
    }
}

TEST_F(ContestTimingTest, CurrentTimeBlockIsFoundFromTheStart)
{
    const QDateTime start = utc(2024, 5, 18, 12, 0);
    const QDateTime end = utc(2024, 5, 20, 12, 0);
    contest(start, end);
    struct Case {
        int hours;
        int minutes;
        QDateTime now;
        const char* text; // nullptr: the text is left as it was
        QDateTime blockEnd;
    };
    // Blocks count from the contest start. With 0:45 blocks, 11:59 on the 20th is 47 h 59 min in;
    // the last full block starts at 47.25 h, i.e. 11:15. With 0:07 blocks, midnight is 720 min in;
    // 720/7 rounds down to 102 blocks, i.e. 714 min, giving 23:54 to 00:01.
    const Case cases[] = {
        {6, 0, utc(2024, 5, 18, 19, 30), " Block started at 18:00:00", utc(2024, 5, 19, 0, 0)},
        {6, 0, start, " Block started at 12:00:00", utc(2024, 5, 18, 18, 0)},
        {6, 0, utc(2024, 5, 18, 17, 59, 59, 999), " Block started at 12:00:00", utc(2024, 5, 18, 18, 0)},
        {6, 0, utc(2024, 5, 18, 18, 0), " Block started at 18:00:00", utc(2024, 5, 19, 0, 0)},
        {6, 0, end, " Block started at 06:00:00", end}, // the end instant is in the last block
        {0, 45, end.addSecs(-60), " Block started at 11:15:00", utc(2024, 5, 20, 12, 0)},
        {0, 7, utc(2024, 5, 19, 0, 0), " Block started at 23:54:00", utc(2024, 5, 19, 0, 1)},
        {6, 0, start.addMSecs(-1), nullptr, {}},
        {6, 0, end.addMSecs(1), nullptr, {}},
    };
    for (const Case& c : cases) {
        blocks(static_cast<std::uint16_t>(c.hours), static_cast<std::uint16_t>(c.minutes));
        // A marker text, so the cases can tell whether FindcurrentTimeblock left the text alone.
        timing.StrTimeleftinblock = "before";
        tick(c.now);
        timing.FindcurrentTimeblock();
        const std::string label = c.now.toString(Qt::ISODateWithMs).toStdString();
        EXPECT_EQ(timing.StrTimeleftinblock, c.text ? c.text : "before") << label;
        if (c.text) {
            EXPECT_EQ(fromDateTimeValue(timing.BlockEndTime), c.blockEnd) << label;
        }
    }
    // None of the valid cases may trace.
    EXPECT_TRUE(trace.lines.isEmpty());

    // A block of zero length is refused with one trace line, and the text stays as it was.
    timing.Blackouttime = 0;
    tick(utc(2024, 5, 18, 19, 30));
    timing.FindcurrentTimeblock();
    EXPECT_EQ(timing.StrTimeleftinblock, "before");
    ASSERT_EQ(trace.lines.size(), 1);
    EXPECT_EQ(trace.lines[0], (TraceLine{"Error", "Encoding Blackoutime, Value = 0 "}));
}

TEST_F(ContestTimingTest, BlackoutRunsFromThePriorQsoAndReadsTheClockAfresh)
{
    // 30-minute blackout: the QSO at 10:00 blacks the call out until 10:30, so at 10:20 "00:10:00"
    // is left, and from 10:30 on the text is empty.
    blocks(0, 30);
    const QDateTime qso = utc(2024, 5, 18, 10, 0);
    struct Case {
        QDateTime now;
        bool blackedOut;
        const char* left;
    };
    const Case cases[] = {
        {utc(2024, 5, 18, 10, 20), true, "00:10:00"},
        {utc(2024, 5, 18, 10, 29, 59), true, "00:00:01"},
        {utc(2024, 5, 18, 10, 30), false, ""},
        {utc(2024, 5, 18, 10, 0), true, "00:30:00"},
        {utc(2024, 5, 19, 10, 20), false, ""},
    };
    for (const Case& c : cases) {
        tick(qso); // an old tick: the test must not rely on it
        clock.set(c.now);
        const std::string label = c.now.toString(Qt::ISODate).toStdString();
        bool converted = false;
        EXPECT_EQ(blackedOut(qso, &converted), c.blackedOut) << label;
        EXPECT_TRUE(converted);
        EXPECT_EQ(timing.STRblackOutEndsIn, c.left) << label;
        // The check must also refresh st.UTCTime from the clock, not keep the old tick.
        EXPECT_EQ(fromDateTimeValue(*UtcRecordToDateTime(st.UTCTime)), c.now) << label;
    }

    clock.set(utc(2024, 5, 18, 10, 20));
    EXPECT_TRUE(blackedOut(qso));
    bool converted = true;
    // An unreadable day returns false, clears converted and the text, and traces the field.
    EXPECT_FALSE(timing.IsQSOBlackedout("2024", "05", "1x", "10", "00", "00", &converted));
    EXPECT_FALSE(converted);
    EXPECT_EQ(timing.STRblackOutEndsIn, "");
    EXPECT_EQ(trace.lines.last(), (TraceLine{"Error", " in Day"}));
    // Month 13 reads as a number but is not a date, so conversion also fails.
    EXPECT_FALSE(timing.IsQSOBlackedout("2024", "13", "18", "10", "00", "00", &converted));
    EXPECT_FALSE(converted);
}

TEST_F(ContestTimingTest, QsoCountsOnlyInTheCurrentTimeBlock)
{
    contest(utc(2024, 5, 18, 12, 0), utc(2024, 5, 19, 12, 0));
    blocks(6, 0);
    struct Case {
        QDateTime now;
        QDateTime qso;
        bool within;
    };
    // Current time 19:30 puts the current block at 18:00 to 24:00 with 6-hour blocks from 12:00.
    // At the end instant, 12:00 on the 19th, the current block is 06:00 to 12:00, and it includes
    // 12:00.
    const Case cases[] = {
        {utc(2024, 5, 18, 19, 30), utc(2024, 5, 18, 18, 0), true},
        {utc(2024, 5, 18, 19, 30), utc(2024, 5, 18, 19, 29), true},
        {utc(2024, 5, 18, 19, 30), utc(2024, 5, 18, 17, 59), false},
        {utc(2024, 5, 18, 19, 30), utc(2024, 5, 18, 12, 0), false},
        {utc(2024, 5, 18, 23, 59, 59), utc(2024, 5, 18, 18, 0), true},
        {utc(2024, 5, 19, 0, 0), utc(2024, 5, 18, 23, 59), false},
        {utc(2024, 5, 19, 12, 0), utc(2024, 5, 19, 6, 0), true},   // the end instant closes the last block
        {utc(2024, 5, 19, 12, 0), utc(2024, 5, 19, 12, 0), true},
        {utc(2024, 5, 18, 13, 0), utc(2024, 5, 18, 11, 59), false}, // logged before the start
        {utc(2024, 5, 18, 11, 30), utc(2024, 5, 18, 11, 0), false}, // no block before the start
        {utc(2024, 5, 19, 12, 1), utc(2024, 5, 19, 12, 0), false},  // nor after the end
    };
    for (const Case& c : cases) {
        tick(c.qso); // an old tick: the test must not rely on it
        clock.set(c.now);
        EXPECT_EQ(inBlock(c.qso), c.within) << c.now.toString(Qt::ISODate).toStdString() << " / "
                                            << c.qso.toString(Qt::ISODate).toStdString();
    }

    clock.set(utc(2024, 5, 18, 19, 30));
    bool converted = true;
    // An unreadable hour fails conversion and traces " in Hour".
    EXPECT_FALSE(timing.IsQSOwithintimeBlock("2024", "05", "18", "1z", "00", "00", &converted));
    EXPECT_FALSE(converted);
    EXPECT_EQ(trace.lines.last(), (TraceLine{"Error", " in Hour"}));
    // With no block length, no QSO counts as inside a block.
    timing.Blackouttime = 0;
    EXPECT_FALSE(inBlock(utc(2024, 5, 18, 19, 0)));
}
