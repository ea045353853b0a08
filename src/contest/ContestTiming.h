// Where the present moment lies with respect to the contest: before the start, within the
// contest period (start and end included) or after the end. Builds the status-bar count-down /
// count-up text, finds the current time block of a contest whose duplicates reset at each
// block, and answers the duplicate check's two questions: is a prior QSO still within the
// blackout time, and does it lie in the current time block.
//
// All times are UTC. Date-times are day counts (DateTimeValue); every comparison and
// difference is done on whole milliseconds, so the exact start, end and block boundaries are
// never off by one through floating-point rounding.
//
// Time blocks start at the contest start and follow each other without gaps, each
// `Blackouttime` long; the last one ends at the contest end (the end instant belongs to it).
#pragma once

#include "core/SharedState.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace qeb {

class Clock;
class DialogPort;
class TracePort;

// n in decimal, with a leading "0" when n is 9 or less ("07", "12", "365").
QString FixTimeStr(std::uint16_t n);

// The time of day of the absolute value of a span, to the millisecond, as HH:MM:SS.
QString CreateTimeleftString(DateTimeValue span);

// DD:HH:MM:SS, each part through FixTimeStr (days may have more digits).
QString STRContestdaytime(std::uint16_t days, std::uint16_t hours, std::uint16_t minutes, std::uint16_t seconds);

// hours:minutes as a fraction of a day; nullopt when hours > 23 or minutes > 59.
std::optional<DateTimeValue> EncodeTimeBlock(std::uint16_t hours, std::uint16_t minutes);

// A UTC record as a date-time; nullopt unless it is a real date (years 1 to 9999) and time of
// day. The all-zero record of a contest whose dates were never set does not convert.
std::optional<DateTimeValue> UtcRecordToDateTime(const UtcRecord& utc);

// Six decimal texts (surrounding blanks allowed) to a UTC record, milliseconds and day of week
// 0. The first text that is not an integer from 0 to 65535 stops the conversion: the trace
// gets "Error" / " in " + the field ("Year", "Month", "Day", "Hour", "Min", "Sec") and the
// result is the all-zero record. The values are not checked against the calendar here.
UtcRecord StrtoUTCtime(const QString& year, const QString& month, const QString& day, const QString& hour,
                       const QString& minute, const QString& second, TracePort& trace);

// StrtoUTCtime as a date-time; nullopt when the texts do not make a valid date and time.
std::optional<DateTimeValue> StrtoAYtime(const QString& year, const QString& month, const QString& day,
                                         const QString& hour, const QString& minute, const QString& second,
                                         TracePort& trace);

class ContestTiming {
public:
    // Sets the contest state to 0 (not determined).
    ContestTiming(SharedState& state, const Clock& clock, TracePort& trace, DialogPort& dialogs);

    // Takes the present moment from st.UTCTime (the clock reading of the current timer tick;
    // read from the clock only when UTCTime holds no valid time), sets st.ConstestState to
    // 1, 2 or 3 and returns the status-bar text: "Time to start " / "Time left " /
    // "Time since ended " + DD:HH:MM:SS. A contest start or end that does not convert puts the
    // state to 0, asks the "QEB Contest error" question in clError and returns "Error in start
    // time" / "Error in end time". A day count above 65535 returns "Error in Start time " or
    // "Error in End time " and leaves the state as it was.
    QString DetermineContestTimes();

    // Within the contest period: StrTimeleftinblock := " Block started at " + HH:MM:SS of the
    // current block's start, BlockEndTime := that block's end. Outside it, or when the contest
    // dates do not convert, the text stays. A Blackouttime of 0 writes "Error" /
    // "Encoding Blackoutime, Value = 0 " and changes nothing.
    void FindcurrentTimeblock();

    // Reads the clock afresh (refreshing st.UTCTime). True while the QSO at the given time plus
    // Blackouttime lies after now; STRblackOutEndsIn then holds the time left (HH:MM:SS),
    // otherwise it is emptied. A time that does not convert (trace line from StrtoUTCtime)
    // answers false and, with `converted`, reports false there.
    bool IsQSOBlackedout(const QString& year, const QString& month, const QString& day, const QString& hour,
                         const QString& minute, const QString& second, bool* converted = nullptr);

    // Reads the clock afresh (refreshing st.UTCTime). True when the QSO lies in the time block
    // that contains now. False outside the contest period (for now or for the QSO), with a
    // Blackouttime of 0, or when a date does not convert (`converted` as above).
    bool IsQSOwithintimeBlock(DateTimeValue qso);
    bool IsQSOwithintimeBlock(const QString& year, const QString& month, const QString& day, const QString& hour,
                              const QString& minute, const QString& second, bool* converted = nullptr);

    DateTimeValue Nowtime = 0.0;           // the present moment, as last taken from st.UTCTime
    DateTimeValue StartTdateandTime = 0.0; // conteststartsUTC
    DateTimeValue EndTdateandTime = 0.0;   // contestendsUTC
    DateTimeValue timedifference = 0.0;    // start - now before the start, otherwise now - end
    DateTimeValue Blackouttime = 0.0;      // one time block = the blackout time; set by EncodeTimeBlock
    DateTimeValue BlockEndTime = 0.0;      // end of the current time block
    QString StrTimeleftinblock;            // the time-block text of the status bar
    QString STRblackOutEndsIn;             // time left in the blackout of the last QSO tested, or empty
    QString strtimeblockstart = QStringLiteral("not implmented"); // shown in the duplicate trace

private:
    std::optional<std::int64_t> tickNowMs();
    std::optional<std::int64_t> freshNowMs();

    SharedState& st_;
    const Clock& clock_;
    TracePort& trace_;
    DialogPort& dialogs_;
};

} // namespace qeb
