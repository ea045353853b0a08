// The contest editor's rules, free of widgets: what its date and time fields accept, the step
// buttons beside the start and end times, the time-block fields, how the duplicate and
// multiplier boxes exclude each other, the contest period, the checks before a save, clearing
// the definition and the exchange element this station sends.
#pragma once

#include "contest/ContestFile.h"
#include "core/SharedState.h"

#include <QString>

#include <array>
#include <optional>

namespace qeb {

class Clock;
class DialogPort;
class TracePort;

// --- Contest period fields

enum class PeriodField { StartYear, StartMonth, StartDay, StartHour, StartMin, EndYear, EndMonth, EndDay, EndHour, EndMin };

// What a period field keeps of the text typed into it: a text containing "-" is emptied; the
// start year is kept whole, the end year cut to 4 characters, the other parts to 2.
QString periodFieldText(PeriodField field, const QString& typed);

// The variable of the definition that holds the field.
QString& periodPart(ContestDefinition& def, PeriodField field);

// Where the focus goes after typing `text` into the field: a year moves on at 4 characters,
// the other parts at 2; the start minute moves on to the end day (the end year and month then
// take the start's texts); the end minute goes nowhere.
std::optional<PeriodField> periodFocusAfter(PeriodField field, const QString& text);

// --- Step buttons beside the start and end times

struct HourMinuteText {
    QString hour;
    QString minute;
    bool operator==(const HourMinuteText&) const = default;
};

// One minute up or down. 59 + 1 gives "00" and one hour more, 00 - 1 gives "59" and one hour
// less; the hour is not wrapped ("24", "-1"; the field's dash rule empties the latter). Every
// number gets at least two digits. A minute that is empty or not all digits becomes "59" (up)
// or " 0" (down) and the hour stays. An hour that is not a number stays as it is: the minute
// steps without carrying.
HourMinuteText stepMinute(const QString& hour, const QString& minute, bool up);

// --- Time-block fields

// A value at or above `limit` becomes 0, a negative one `limit` - 1 (24 for hours, 60 for
// minutes).
int wrapTimeBlock(int value, int limit);

// --- Duplicate boxes

enum class DupeBox { AfterBlackout, DifferentBands, None, DifferentModes, LaterTimeBlocks, PhoneOrCw };

// The duplicate rules that have a box ("By exchange" has none).
struct DupeBoxRules {
    bool none = false;
    bool differentBands = false;
    bool differentModes = false;
    bool phoneOrCw = false;
    bool afterBlackout = false;
    bool laterTimeBlocks = false;
    bool operator==(const DupeBoxRules&) const = default;
};

DupeBoxRules dupeRulesOf(const SharedState& st);
void setDupeRules(SharedState& st, const DupeBoxRules& rules);

struct DupeBoxOutcome {
    DupeBoxRules rules;                          // the new rules; every box shows its rule
    bool bandGroupVisible = true;             // the bands are chosen unless "None" is ticked
    bool timeBlockGroupVisible = false;       // blackout or time blocks ticked
    std::optional<QString> timeBlockCaption;  // a new caption for the time-block group
};

// A duplicate box ticked or unticked. Ticking a box unticks the boxes it cannot go with, and
// their rules become false with them: "None" goes with no other box; "On different modes"
// excludes "On either phone or cw" and the reverse; "After blackout time" excludes "In later
// time blocks " and the reverse.
DupeBoxOutcome dupeBoxClicked(DupeBox box, bool ticked, const DupeBoxRules& current);

// The time-block group's caption for the rules: "Timebock time" with time blocks, "Blackout
// time" with the blackout; nullopt with neither.
std::optional<QString> timeBlockCaptionFor(const DupeBoxRules& rules);

// --- Multiplier boxes

enum class MultiplierBox { None, Exchange, Prefix, Distance, Countries };

struct MultiplierBoxes {
    std::array<bool, 5> ticked{}; // indexed by MultiplierBox
    int contestMultiplier = 0;
    bool operator==(const MultiplierBoxes&) const = default;
};

// The scheme (contestMultiplier) a box stands for: None 0, Prefix 1, Exchange 2, Distance 3,
// Countries 4.
int multiplierScheme(MultiplierBox box);

// The boxes of a loaded contest: exactly the box of its scheme ticked.
MultiplierBoxes multiplierBoxesFor(int contestMultiplier);

// Ticking a box makes its scheme the contest's and unticks the others. Unticking the box of
// the contest's scheme leaves the contest without multipliers (0); unticking another changes
// nothing else.
MultiplierBoxes multiplierBoxClicked(MultiplierBox box, bool ticked, const MultiplierBoxes& current);

// --- Points

// What one QSO may count in the claimed score; a new contest counts 1.
constexpr int kMinPointsPerQso = 1;
constexpr int kMaxPointsPerQso = 1000;

// --- Exchange kinds

// The exchange-kind box of `kind` ticked or unticked (selectExchangeKind); when the current
// kind is unticked the contest is left without a kind (xelement 0).
void exchangeKindClicked(ContestDefinition& def, SharedState& st, ExchangeKind kind, bool ticked);

// The kind whose box is ticked, or kNoExchange.
ExchangeKind tickedExchangeKind(const ContestDefinition& def);

// --- Period, save checks, clearing

// Converts the start and end fields into conteststartsUTC and contestendsUTC. A missing part
// shows "QEB Contest error" / "Start date not set" (or "End date not set") in clError and
// answers false, leaving that record (and, for the start, the end) as it was.
bool setstartenddates(SharedState& st, const ContestDefinition& def, DialogPort& dialogs, TracePort& trace);

// The reason a save is refused, or an empty text: "Contest not named" when the name is empty
// or only ".ini"; "Enter start and End dates" when the period was converted (`periodSet`) and
// starts when it ends; "Enter duplicate check" when no duplicate rule is set.
QString saveRefusal(const SharedState& st, bool periodSet);

// The longest contest name taken; the name names the contest file and its log.
constexpr int kContestNameMaxLength = 100;

// Why a contest name (already trimmed) cannot name the contest's files, or an empty text when
// it can: longer than kContestNameMaxLength, holding "/", "\\" or a control character, or
// "." / "..". The text names the field and says what to do.
QString contestNameRefusal(const QString& name);

// Empties the definition for a new contest: the name, files, web address, abbreviation,
// period, exchange texts, date of birth, mode, bands, multiplier scheme, the "Other",
// "Report" and "Serial number" boxes; duplicate rules back to "None" only; time block 0:00;
// 1 point per QSO.
// The exchange kinds Age, Years licensed, Grid, CQ zone and IOTA stay.
void ClearAllData(SharedState& st, ContestDefinition& def);

// Copies what makes up the running contest (name, files, period, bands, duplicate rules,
// multiplier scheme, points per QSO, exchange kind, time blocks and the contest's state
// flags) from `from` to `to`; everything else in `to` (station, settings, the working QSO ...)
// stays.
void copyRunningContest(const SharedState& from, SharedState& to);

// --- Exchange element

// Whole 365.25-day years from `from` to `to` (day counts), cut towards zero.
int wholeYears(DateTimeValue from, DateTimeValue to);

// What this station sends: its age (kind Age) or the years since 1 January of the year of
// its first licence (Years licensed), counted to the clock's present local date and time;
// Mygrid, MyCQZone or MyIOTA for those kinds; otherwise the specific-exchange text. A date
// that does not convert gives "00" and the trace line "Error" / "Calculating operator age for
// " (or "Calculating years licenced for") + the contest file's bare name.
QString exchangeElementFor(const ContestDefinition& def, const SharedState& st, const Clock& clock, TracePort& trace);

} // namespace qeb
