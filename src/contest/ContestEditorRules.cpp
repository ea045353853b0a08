/*
 * Widget-free contest-editor rules, written as free functions over ContestDefinition and
 * SharedState. They cover text filters and focus moves for the ten period fields, minute stepping
 * and time-block wrapping, and mutual exclusion of the duplicate and multiplier boxes. The box
 * functions return new value structs and write no state. State is written only by setDupeRules,
 * exchangeKindClicked, setstartenddates, ClearAllData and copyRunningContest. periodPart is the
 * single map from a PeriodField to its string, and ClearAllData walks it in enum order.
 */
#include "contest/ContestEditorRules.h"

#include "contest/ContestTiming.h"
#include "core/Defaults.h"
#include "core/Ports.h"
#include "core/TimeTexts.h"
#include "platform/Clock.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace qeb {

namespace {

// Title of every message setstartenddates shows for a missing period part.
const QString kErrorTitle = QStringLiteral("QEB Contest error");

// Years are the only fields that need four characters before the focus moves on.
bool isYear(PeriodField field)
{
    return field == PeriodField::StartYear || field == PeriodField::EndYear;
}

bool allDigits(const QString& text)
{
    // Empty text counts as not all digits, so stepMinute treats an empty minute like a non-number;
    // only ASCII 0-9 pass, so " 5" or "+5" fail.
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

QString twoDigits(int n)
{
    // Pads to width 2 with '0': 7 gives "07"; 24 or 100 keep every digit, and -1 gives "-1"
    // because it already has two characters.
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

QString periodFieldText(PeriodField field, const QString& typed)
{
    // The dash test comes first, so any text with "-" empties the field whatever it is. For
    // example, end year "20245" gives "2024", start month "123" gives "12", and start year "20245"
    // stays whole.
    if (typed.contains(QLatin1Char('-')))
        return {};
    if (field == PeriodField::StartYear)
        return typed;
    return typed.left(field == PeriodField::EndYear ? 4 : 2);
}

// Returns a reference so callers can read or assign the part in place; EndMin leaves the switch
// and reaches the final return.
QString& periodPart(ContestDefinition& def, PeriodField field)
{
    switch (field) {
    case PeriodField::StartYear: return def.Time_Contest_Start_year;
    case PeriodField::StartMonth: return def.Time_Contest_Start_month;
    case PeriodField::StartDay: return def.Time_Contest_Start_day;
    case PeriodField::StartHour: return def.Time_Contest_Start_hour;
    case PeriodField::StartMin: return def.Time_Contest_Start_min;
    case PeriodField::EndYear: return def.Time_Contest_End_year;
    case PeriodField::EndMonth: return def.Time_Contest_End_month;
    case PeriodField::EndDay: return def.Time_Contest_End_day;
    case PeriodField::EndHour: return def.Time_Contest_End_hour;
    case PeriodField::EndMin: break;
    }
    return def.Time_Contest_End_min;
}

std::optional<PeriodField> periodFocusAfter(PeriodField field, const QString& text)
{
    // StartDay "7" gives nullopt; "07" gives StartHour, since the enum follows the form order and
    // the next field is value + 1. EndMin stops even at full length.
    if (text.size() < (isYear(field) ? 4 : 2) || field == PeriodField::EndMin)
        return std::nullopt;
    // StartMin skips EndYear and EndMonth.
    if (field == PeriodField::StartMin)
        return PeriodField::EndDay;
    return static_cast<PeriodField>(static_cast<int>(field) + 1);
}

HourMinuteText stepMinute(const QString& hour, const QString& minute, bool up)
{
    // A non-digit minute returns the hour untouched: no carry is applied.
    if (!allDigits(minute))
        return {hour, up ? QStringLiteral("59") : QStringLiteral(" 0")};
    // Example: hour "9", minute "59", up: m = 60 wraps to 0 with carry 1, giving "10" and "00".
    // Hour "00", minute "00", down: m = -1 wraps to 59 with carry -1, giving "-1".
    int m = minute.toInt() + (up ? 1 : -1);
    int carry = 0;
    if (m > 59) {
        m = 0;
        carry = 1;
    } else if (m < 0) {
        m = 59;
        carry = -1;
    }
    bool hourIsNumber = false;
    // Trimmed, so a space-padded hour such as " 9" still counts as a number; a non-number hour
    // comes back unchanged and the carry is dropped.
    const int h = hour.trimmed().toInt(&hourIsNumber);
    return {hourIsNumber ? twoDigits(h + carry) : hour, twoDigits(m)};
}

int wrapTimeBlock(int value, int limit)
{
    // Wraps by one step only, not by modulo: with limit 24, 24 gives 0 and -1 gives 23, but 30
    // also gives 0.
    if (value >= limit)
        return 0;
    if (value < 0)
        return limit - 1;
    return value;
}

DupeBoxRules dupeRulesOf(const SharedState& st)
{
    // The order follows DupeBoxRules' members: none, differentBands, differentModes, phoneOrCw,
    // afterBlackout, laterTimeBlocks.
    return {st.DupeNone, st.DupebyBand, st.DupebyMode, st.DupeByPhoneCW, st.DupeAfterBlackoutTime,
            st.DupeAfterTimeBlock};
}

void setDupeRules(SharedState& st, const DupeBoxRules& rules)
{
    st.DupeNone = rules.none;
    st.DupebyBand = rules.differentBands;
    st.DupebyMode = rules.differentModes;
    st.DupeByPhoneCW = rules.phoneOrCw;
    st.DupeAfterBlackoutTime = rules.afterBlackout;
    st.DupeAfterTimeBlock = rules.laterTimeBlocks;
}

std::optional<QString> timeBlockCaptionFor(const DupeBoxRules& rules)
{
    if (rules.laterTimeBlocks)
        return QStringLiteral("Timebock time");
    if (rules.afterBlackout)
        return QStringLiteral("Blackout time");
    return std::nullopt;
}

DupeBoxOutcome dupeBoxClicked(DupeBox box, bool ticked, const DupeBoxRules& current)
{
    // Works on a copy; `current` is left as it was.
    DupeBoxRules r = current;
    switch (box) {
    case DupeBox::None:
        r.none = ticked;
        // Ticking None replaces the whole struct, so every other rule becomes false.
        if (ticked)
            r = DupeBoxRules{.none = true};
        break;
    case DupeBox::DifferentBands:
        r.differentBands = ticked;
        // Ticking bands clears only None; it combines with every other box.
        if (ticked)
            r.none = false;
        break;
    case DupeBox::DifferentModes:
        r.differentModes = ticked;
        if (ticked)
            r.none = r.phoneOrCw = false;
        break;
    case DupeBox::PhoneOrCw:
        r.phoneOrCw = ticked;
        if (ticked)
            r.none = r.differentModes = false;
        break;
    case DupeBox::AfterBlackout:
        r.afterBlackout = ticked;
        if (ticked)
            r.none = r.laterTimeBlocks = false;
        break;
    case DupeBox::LaterTimeBlocks:
        r.laterTimeBlocks = ticked;
        if (ticked)
            r.none = r.afterBlackout = false;
        break;
    }
    // timeBlockCaption stays nullopt unless a blackout or time-block box was just ticked, so
    // unticking leaves the caption as it was. Example: ticking AfterBlackout clears
    // laterTimeBlocks, shows the time-block group and sets the caption "Blackout time".
    DupeBoxOutcome out;
    out.rules = r;
    out.bandGroupVisible = !r.none;
    out.timeBlockGroupVisible = r.afterBlackout || r.laterTimeBlocks;
    if (ticked && (box == DupeBox::AfterBlackout || box == DupeBox::LaterTimeBlocks))
        out.timeBlockCaption = timeBlockCaptionFor(r);
    return out;
}

int multiplierScheme(MultiplierBox box)
{
    // The enum order (None, Exchange, Prefix, ...) differs from the scheme numbers. The ticked
    // array is indexed by enum value, while the scheme comes from this switch.
    switch (box) {
    case MultiplierBox::None: return 0;
    case MultiplierBox::Prefix: return 1;
    case MultiplierBox::Exchange: return 2;
    case MultiplierBox::Distance: return 3;
    case MultiplierBox::Countries: return 4;
    }
    return 0;
}

MultiplierBoxes multiplierBoxesFor(int contestMultiplier)
{
    MultiplierBoxes boxes;
    boxes.contestMultiplier = contestMultiplier;
    // Scheme 1 ticks only ticked[2] (Prefix). A number outside 0..4 ticks no box but stays in
    // contestMultiplier.
    for (int i = 0; i < static_cast<int>(boxes.ticked.size()); ++i)
        boxes.ticked[i] = multiplierScheme(static_cast<MultiplierBox>(i)) == contestMultiplier;
    return boxes;
}

MultiplierBoxes multiplierBoxClicked(MultiplierBox box, bool ticked, const MultiplierBoxes& current)
{
    if (ticked)
        return multiplierBoxesFor(multiplierScheme(box));
    MultiplierBoxes boxes = current;
    boxes.ticked[static_cast<int>(box)] = false;
    // Example: scheme 3 with Distance unticked gives 0; the None box is not ticked by this.
    if (boxes.contestMultiplier == multiplierScheme(box))
        boxes.contestMultiplier = 0;
    return boxes;
}

void exchangeKindClicked(ContestDefinition& def, SharedState& st, ExchangeKind kind, bool ticked)
{
    // xelement is rewritten only on unticking, to whatever kind tickedExchangeKind still finds
    // after selectExchangeKind has run.
    selectExchangeKind(def, st, kind, ticked);
    if (!ticked) // the file's "Data" would tick it again on the next load
        st.xelement = tickedExchangeKind(def);
}

ExchangeKind tickedExchangeKind(const ContestDefinition& def)
{
    // Fixed priority: Age, Years licensed, Grid, CQ zone, IOTA, Other. When several flags are set,
    // the first in this order wins.
    if (def.ExchangeAge)
        return kAge;
    if (def.ExchangeYearsLicensed)
        return kYearsLicensed;
    if (def.EXchangeGrid)
        return kGrid;
    if (def.ExchangecqZone)
        return kCqZone;
    if (def.exchangeIOTA)
        return kIota;
    if (def.Exchangeother)
        return kOther;
    return kNoExchange;
}

bool setstartenddates(SharedState& st, const ContestDefinition& def, DialogPort& dialogs, TracePort& trace)
{
    const auto convert = [&](const QString& year, const QString& month, const QString& day, const QString& hour,
                             const QString& minute, const QString& missing, UtcRecord& into) {
        // Only empty parts stop the conversion; whitespace-only parts pass to StrtoUTCtime, and
        // the seconds are always "00".
        if (day.isEmpty() || month.isEmpty() || year.isEmpty() || hour.isEmpty() || minute.isEmpty()) {
            dialogs.AskQuestion(kErrorTitle, missing, false, st.clError);
            return false;
        }
        into = StrtoUTCtime(year, month, day, hour, minute, QStringLiteral("00"), trace);
        return true;
    };
    // && short-circuits: a failed start skips the end, so at most one message is shown.
    return convert(def.Time_Contest_Start_year, def.Time_Contest_Start_month, def.Time_Contest_Start_day,
                   def.Time_Contest_Start_hour, def.Time_Contest_Start_min, QStringLiteral("Start date not set"),
                   st.conteststartsUTC)
           && convert(def.Time_Contest_End_year, def.Time_Contest_End_month, def.Time_Contest_End_day,
                      def.Time_Contest_End_hour, def.Time_Contest_End_min, QStringLiteral("End date not set"),
                      st.contestendsUTC);
}

QString contestNameRefusal(const QString& name)
{
    // size() counts UTF-16 code units, not characters.
    if (name.size() > kContestNameMaxLength)
        return QStringLiteral("Contest name: at most %1 characters, please shorten it").arg(kContestNameMaxLength);
    const bool control = std::any_of(name.begin(), name.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || control || name == QLatin1String(".")
        || name == QLatin1String(".."))
        return QStringLiteral("Contest name: \"%1\" cannot be a file name (no \"/\", \"\\\" or control characters); "
                              "please change it")
            .arg(name);
    return {};
}

QString saveRefusal(const SharedState& st, bool periodSet)
{
    // The checks run in order (name, then period, then duplicate rules), and the first failure's
    // text is returned.
    if (st.ContestName.isEmpty() || st.ContestName.trimmed() == QLatin1String(".ini"))
        return QStringLiteral("Contest not named");
    if (const QString refusal = contestNameRefusal(st.ContestName.trimmed()); !refusal.isEmpty())
        return refusal;
    // With periodSet false, an equal start and end are not refused.
    if (periodSet && st.conteststartsUTC == st.contestendsUTC)
        return QStringLiteral("Enter start and End dates");
    const DupeBoxRules rules = dupeRulesOf(st);
    // DupeByExchange is outside DupeBoxRules, so a contest whose only rule is by exchange is
    // refused here.
    if (!(rules.none || rules.differentBands || rules.differentModes || rules.phoneOrCw || rules.afterBlackout
          || rules.laterTimeBlocks))
        return QStringLiteral("Enter duplicate check");
    return {};
}

void ClearAllData(SharedState& st, ContestDefinition& def)
{
    def.Exchangeother = false;
    def.reportBox = false;
    def.numberBox = false;
    def.mode.clear();
    for (bool* band : {&st.bands160, &st.bands80, &st.bands40, &st.bands20, &st.bands15, &st.bands10, &st.bands6,
                       &st.bands2, &st.bands70c, &st.bands23c})
        *band = false;
    for (QString* text : {&st.contestfile, &st.ContestName, &st.contestlog, &st.FileContestRulesLocal,
                          &st.FileContestRulesURL, &st.FileContestMultipliers, &st.contest_abbr})
        text->clear();
    st.contestMultiplier = 0;
    st.pointsPerQso = 1;
    for (QString* text : {&def.exchangeelement, &def.specificText, &def.Time_Contest_Age_year,
                          &def.Time_Contest_Age_month, &def.Time_Contest_Age_day,
                          &def.Time_Contest_Yearslicensed_year})
        text->clear();
    // Relies on StartYear..EndMin being contiguous in the enum.
    for (int f = static_cast<int>(PeriodField::StartYear); f <= static_cast<int>(PeriodField::EndMin); ++f)
        periodPart(def, static_cast<PeriodField>(f)).clear();
    Misc_ResetDupeModes(st);
    st.Blockhh = 0;
    st.Blockmm = 0;
}

void copyRunningContest(const SharedState& from, SharedState& to)
{
    // Member-pointer lists copy named fields one type at a time; a SharedState member not listed
    // here is not copied.
    for (QString SharedState::*text : {&SharedState::contestlog, &SharedState::contestfile, &SharedState::ContestName,
                                       &SharedState::contest_abbr, &SharedState::FileContestMultipliers,
                                       &SharedState::FileContestRulesURL, &SharedState::FileContestRulesLocal})
        to.*text = from.*text;
    for (bool SharedState::*flag :
         {&SharedState::bands160, &SharedState::bands80, &SharedState::bands40, &SharedState::bands20,
          &SharedState::bands15, &SharedState::bands10, &SharedState::bands6, &SharedState::bands2,
          &SharedState::bands70c, &SharedState::bands23c, &SharedState::DupeNone, &SharedState::DupebyBand,
          &SharedState::DupebyMode, &SharedState::DupeByPhoneCW, &SharedState::DupeAfterBlackoutTime,
          &SharedState::DupeAfterTimeBlock, &SharedState::DupeByExchange, &SharedState::FlagOKtoUpdate,
          &SharedState::FlagGoDupeByTime})
        to.*flag = from.*flag;
    for (int SharedState::*number : {&SharedState::Blockhh, &SharedState::Blockmm, &SharedState::contestMultiplier,
                                     &SharedState::pointsPerQso, &SharedState::xelement, &SharedState::ContestRadio, &SharedState::ConstestState,
                                     &SharedState::TimeblockDupDisplayTime})
        to.*number = from.*number;
    to.conteststartsUTC = from.conteststartsUTC;
    to.contestendsUTC = from.contestendsUTC;
    to.TargetTime = from.TargetTime;
}

int wholeYears(DateTimeValue from, DateTimeValue to)
{
    // DateTimeValue differences are in days. For example, 3652 days / 365.25 = 9.998 gives 9; -400
    // days gives -1.
    return static_cast<int>(std::trunc((to - from) / 365.25));
}

QString exchangeElementFor(const ContestDefinition& def, const SharedState& st, const Clock& clock, TracePort& trace)
{
    const auto yearsSince = [&](const QString& year, const QString& month, const QString& day,
                                const QString& failure) {
        // "00" serves both as the time parts and as the result on failure.
        const QString zero = QStringLiteral("00");
        const std::optional<DateTimeValue> then = StrtoAYtime(year, month, day, zero, zero, zero, trace);
        if (!then) {
            trace.showdebugline(QStringLiteral("Error"), failure + QFileInfo(st.contestfile).fileName());
            return zero;
        }
        // The present instant is taken as UTC and turned into local time before subtracting.
        return QString::number(wholeYears(*then, toDateTimeValue(clock.utcNow().toLocalTime())));
    };
    if (def.ExchangeAge)
        return yearsSince(def.Time_Contest_Age_year, def.Time_Contest_Age_month.trimmed(),
                          def.Time_Contest_Age_day.trimmed(), QStringLiteral("Calculating operator age for "));
    if (def.ExchangeYearsLicensed)
        return yearsSince(def.Time_Contest_Yearslicensed_year, QStringLiteral("01"), QStringLiteral("01"),
                          QStringLiteral("Calculating years licenced for"));
    if (def.EXchangeGrid)
        return st.Mygrid;
    if (def.ExchangecqZone)
        return st.MyCQZone;
    if (def.exchangeIOTA)
        return st.MyIOTA;
    // kOther and no kind both fall through to specificText.
    return def.specificText;
}

} // namespace qeb
