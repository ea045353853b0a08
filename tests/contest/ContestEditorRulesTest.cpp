// The contest editor's rules without its window: period fields, step buttons, time-block
// wrapping, the duplicate and multiplier boxes, exchange kinds, the period, the save checks,
// clearing and the exchange element.
#include "contest/ContestEditorRules.h"
#include "core/Defaults.h"
#include "core/SharedState.h"
#include "fakes/FakeClock.h"
#include "fakes/RecordingPorts.h"

#include <gtest/gtest.h>

using namespace qeb;
using namespace qeb::test;

namespace {

using F = PeriodField;

// Fills all ten period parts with one valid period, 00:00 on 6 April 2024 to 23:59 on 7 April
// 2024, with two-digit months, days, hours and minutes, so a test can clear a single part and see
// only that part's effect.
void fillPeriod(ContestDefinition& def)
{
    def.Time_Contest_Start_year = "2024";
    def.Time_Contest_Start_month = "04";
    def.Time_Contest_Start_day = "06";
    def.Time_Contest_Start_hour = "00";
    def.Time_Contest_Start_min = "00";
    def.Time_Contest_End_year = "2024";
    def.Time_Contest_End_month = "04";
    def.Time_Contest_End_day = "07";
    def.Time_Contest_End_hour = "23";
    def.Time_Contest_End_min = "59";
}

} // namespace

// periodFieldText empties the field when the typed text has a dash anywhere, and otherwise cuts it
// to the field's length: four characters for the end year and two for the other parts. The start
// year keeps all five digits of "20245".
TEST(ContestEditorRules, PeriodFieldsEmptyOnADashAndKeepTheirLength)
{
    struct Case {
        F field;
        QString typed;
        QString kept;
    };
    // "-1" and "20-4" show that the dash rule wins over the length rule, and "7" shows that
    // shorter text is kept as typed, not padded.
    const Case cases[] = {
        {F::StartYear, "20245", "20245"}, // the start year is never cut
        {F::EndYear, "20245", "2024"},
        {F::StartMonth, "123", "12"},
        {F::EndMin, "305", "30"},
        {F::StartDay, "7", "7"},
        {F::EndHour, "-1", ""},
        {F::StartYear, "20-4", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(periodFieldText(c.field, c.typed), c.kept) << c.typed.toStdString();
}

// periodFocusAfter names the next field once the text reaches the part's full length, and gives
// nullopt while it is shorter. The start minute jumps to the end day, not the end year. The end
// minute is last, so focus stays on it.
TEST(ContestEditorRules, FocusMovesOnWhenAPartIsComplete)
{
    struct Case {
        F field;
        QString text;
        std::optional<F> next;
    };
    const Case cases[] = {
        {F::StartYear, "202", std::nullopt}, {F::StartYear, "2024", F::StartMonth},
        {F::StartMonth, "4", std::nullopt},  {F::StartMonth, "04", F::StartDay},
        {F::StartDay, "06", F::StartHour},   {F::StartHour, "12", F::StartMin},
        {F::StartMin, "3", std::nullopt},    {F::StartMin, "30", F::EndDay},
        {F::EndYear, "2024", F::EndMonth},   {F::EndMonth, "05", F::EndDay},
        {F::EndDay, "07", F::EndHour},       {F::EndHour, "23", F::EndMin},
        {F::EndMin, "59", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(periodFocusAfter(c.field, c.text), c.next)
            << static_cast<int>(c.field) << " " << c.text.toStdString();
}

// stepMinute moves the minute by one. When the hour is a number, passing 59 going up or 00 going
// down carries into the hour, which is never wrapped: 23:59 up gives "24" and 00:00 down gives
// "-1". Numbers come back zero-padded, so "7" and "5" stepped down give "07" and "04".
TEST(ContestEditorRules, StepButtonsCarryIntoTheHourWithoutWrappingIt)
{
    struct Case {
        QString hour, minute;
        bool up;
        HourMinuteText result;
    };
    // An empty minute or one that is not a number gives "59" going up, and " 0" going down from
    // empty. An empty or non-numeric hour is returned unchanged, although the minute still wraps.
    const Case cases[] = {
        {"12", "30", true, {"12", "31"}},
        {"7", "5", false, {"07", "04"}},
        {"12", "59", true, {"13", "00"}},
        {"12", "00", false, {"11", "59"}},
        {"23", "59", true, {"24", "00"}},
        {"00", "00", false, {"-1", "59"}},
        {"12", "", true, {"12", "59"}},
        {"12", "", false, {"12", " 0"}},
        {"12", "3a", true, {"12", "59"}},
        {"12", " 0", true, {"12", "59"}}, // the blank makes it not a number
        {"", "59", true, {"", "00"}},     // no hour to carry into
        {"xx", "00", false, {"xx", "59"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stepMinute(c.hour, c.minute, c.up), c.result)
            << c.hour.toStdString() << ":" << c.minute.toStdString() << (c.up ? " up" : " down");
    // The hour field's dash rule then empties "-1".
    EXPECT_EQ(periodFieldText(F::StartHour, stepMinute("00", "00", false).hour), "");
}

// wrapTimeBlock keeps a value within 0 to limit-1. The limit itself becomes 0 and -1 becomes
// limit-1, so 24 of 24 gives 0 and -1 of 60 gives 59. Values already in range pass through
// unchanged.
TEST(ContestEditorRules, TimeBlockFieldsWrap)
{
    struct Case {
        int value, limit, wrapped;
    };
    const Case cases[] = {{24, 24, 0}, {-1, 24, 23}, {23, 24, 23}, {0, 24, 0}, {60, 60, 0}, {-1, 60, 59}, {30, 60, 30}};
    for (const Case& c : cases)
        EXPECT_EQ(wrapTimeBlock(c.value, c.limit), c.wrapped) << c.value << " of " << c.limit;
}

// dupeBoxClicked takes the clicked box, its new tick state and the rules before the click. It
// returns the new rules, whether the band and time-block groups are shown, and the time-block
// group's caption.
TEST(ContestEditorRules, DuplicateBoxesExcludeEachOther)
{
    // Each of these values sets exactly one flag, because the designated initialisers leave the
    // others false.
    const DupeBoxRules reset{.none = true};
    const DupeBoxRules bands{.differentBands = true};
    const DupeBoxRules modes{.differentModes = true};
    const DupeBoxRules phone{.phoneOrCw = true};
    const DupeBoxRules blackout{.afterBlackout = true};
    const DupeBoxRules blocks{.laterTimeBlocks = true};
    struct Case {
        const char* what;
        DupeBoxRules before;
        DupeBox box;
        bool ticked;
        DupeBoxRules after;
        bool bandsShown, blockShown;
        std::optional<QString> caption;
    };
    // The expected rules are: phone/cw and different modes untick each other, and so do blackout
    // and later time blocks. Ticking None clears every other flag and hides the band group.
    // Unticking None leaves all flags false and shows the bands. The time-block group and its
    // caption appear only while blackout or time blocks is ticked, and the caption names whichever
    // one it is. The brace lists give the flags by position, in the struct's declaration order.
    const Case cases[] = {
        {"bands after a reset", reset, DupeBox::DifferentBands, true, bands, true, false, std::nullopt},
        {"phone/cw unticks modes", modes, DupeBox::PhoneOrCw, true, phone, true, false, std::nullopt},
        {"modes unticks phone/cw", phone, DupeBox::DifferentModes, true, modes, true, false, std::nullopt},
        {"blackout after a reset", reset, DupeBox::AfterBlackout, true, blackout, true, true, "Blackout time"},
        {"time blocks untick blackout", blackout, DupeBox::LaterTimeBlocks, true, blocks, true, true, "Timebock time"},
        {"blackout unticks time blocks", blocks, DupeBox::AfterBlackout, true, blackout, true, true, "Blackout time"},
        {"none unticks everything", {false, true, true, false, true, false}, DupeBox::None, true, reset, false, false,
         std::nullopt},
        {"unticking blackout hides the block", {false, true, false, false, true, false}, DupeBox::AfterBlackout, false,
         bands, true, false, std::nullopt},
        {"unticking none shows the bands", reset, DupeBox::None, false, DupeBoxRules{}, true, false, std::nullopt},
        {"modes keeps bands", bands, DupeBox::DifferentModes, true, {false, true, true, false, false, false}, true,
         false, std::nullopt},
    };
    for (const Case& c : cases) {
        // Every part of the outcome is compared, so a case fails if any one of the four differs.
        const DupeBoxOutcome out = dupeBoxClicked(c.box, c.ticked, c.before);
        EXPECT_EQ(out.rules, c.after) << c.what;
        EXPECT_EQ(out.bandGroupVisible, c.bandsShown) << c.what;
        EXPECT_EQ(out.timeBlockGroupVisible, c.blockShown) << c.what;
        EXPECT_EQ(out.timeBlockCaption, c.caption) << c.what;
    }
}

// The multiplier boxes behave as a single choice. Ticking one unticks the rest and sets
// contestMultiplier to that box's scheme: None 0, Prefix 1, Exchange 2, Distance 3, Countries 4.
// Unticking the ticked box leaves the default-constructed boxes.
TEST(ContestEditorRules, MultiplierBoxesExcludeEachOther)
{
    using M = MultiplierBox;
    // Builds a state with only one box ticked, found by indexing ticked with the enumerator's
    // value, plus the given scheme number.
    const auto only = [](M box, int scheme) {
        MultiplierBoxes b;
        b.ticked[static_cast<int>(box)] = true;
        b.contestMultiplier = scheme;
        return b;
    };
    const MultiplierBoxes noneTicked{};
    struct Case {
        const char* what;
        MultiplierBoxes before;
        M box;
        bool ticked;
        MultiplierBoxes after;
    };
    const Case cases[] = {
        {"prefix", noneTicked, M::Prefix, true, only(M::Prefix, 1)},
        {"exchange over prefix", only(M::Prefix, 1), M::Exchange, true, only(M::Exchange, 2)},
        {"distance", only(M::Exchange, 2), M::Distance, true, only(M::Distance, 3)},
        {"countries", only(M::Distance, 3), M::Countries, true, only(M::Countries, 4)},
        {"none over countries", only(M::Countries, 4), M::None, true, only(M::None, 0)},
        {"unticking the scheme's box", only(M::Prefix, 1), M::Prefix, false, noneTicked},
        {"unticking none", only(M::None, 0), M::None, false, noneTicked},
    };
    for (const Case& c : cases)
        EXPECT_EQ(multiplierBoxClicked(c.box, c.ticked, c.before), c.after) << c.what;
    // multiplierBoxesFor turns a scheme number back into the one box that shows it; for example, 2
    // gives Exchange ticked alone.
    EXPECT_EQ(multiplierBoxesFor(2), only(M::Exchange, 2));
    EXPECT_EQ(multiplierBoxesFor(0), only(M::None, 0));
}

// Ticking grid after age unticks age, sets st.xelement to kGrid and copies st.Mygrid into the
// element. Unticking grid then leaves no kind, both in the definition and in st.xelement.
TEST(ContestEditorRules, UntickingTheExchangeKindLeavesNoKind)
{
    SharedState st;
    st.Mygrid = "JO62QM";
    ContestDefinition def;
    exchangeKindClicked(def, st, kAge, true);
    exchangeKindClicked(def, st, kGrid, true);
    EXPECT_FALSE(def.ExchangeAge);
    EXPECT_EQ(st.xelement, kGrid);
    EXPECT_EQ(def.exchangeelement, "JO62QM");
    exchangeKindClicked(def, st, kGrid, false);
    EXPECT_EQ(tickedExchangeKind(def), kNoExchange);
    EXPECT_EQ(st.xelement, kNoExchange);
}

// For each of the ten parts in turn, clearing only that part must make setstartenddates fail with
// exactly one message. The message has caption "QEB Contest error", names start or end by the half
// the part belongs to, and uses st.clError as its colour. With a start part missing the start
// record keeps year 0. With an end part missing the start has already been converted to 2024. The
// end record stays default in both cases.
TEST(ContestEditorRules, PeriodNeedsEveryPart)
{
    // The loop and the start/end split depend on the enumerators running consecutively from
    // StartYear to EndMin, with the five start parts first.
    for (int missing = static_cast<int>(F::StartYear); missing <= static_cast<int>(F::EndMin); ++missing) {
        SharedState st;
        st.clError = 0x123;
        ContestDefinition def;
        fillPeriod(def);
        periodPart(def, static_cast<F>(missing)).clear();
        RecordingDialog dialogs;
        RecordingTrace trace;
        EXPECT_FALSE(setstartenddates(st, def, dialogs, trace)) << missing;
        ASSERT_EQ(dialogs.questions.size(), 1);
        const bool start = missing <= static_cast<int>(F::StartMin);
        EXPECT_EQ(dialogs.questions[0].caption, "QEB Contest error");
        EXPECT_EQ(dialogs.questions[0].text, start ? "Start date not set" : "End date not set") << missing;
        EXPECT_EQ(dialogs.questions[0].colour, 0x123);
        EXPECT_EQ(st.conteststartsUTC.year, start ? 0 : 2024) << missing;
        EXPECT_EQ(st.contestendsUTC, UtcRecord{});
    }
    // With every part present the call succeeds without a dialog and fills both records from the
    // filled period's numbers.
    SharedState st;
    ContestDefinition def;
    fillPeriod(def);
    RecordingDialog dialogs;
    RecordingTrace trace;
    EXPECT_TRUE(setstartenddates(st, def, dialogs, trace));
    EXPECT_TRUE(dialogs.questions.isEmpty());
    EXPECT_EQ(st.conteststartsUTC, (UtcRecord{2024, 4, 0, 6, 0, 0, 0, 0}));
    EXPECT_EQ(st.contestendsUTC, (UtcRecord{2024, 4, 0, 7, 23, 59, 0, 0}));
}

// saveRefusal returns the first reason not to save, or an empty string when saving may go ahead.
// The checks run in this order: the name, then start against end (only when the period was
// converted), then whether any duplicate rule is set.
TEST(ContestEditorRules, SaveRefusals)
{
    const UtcRecord start{2024, 4, 0, 6, 0, 0, 0, 0};
    const UtcRecord end{2024, 4, 0, 7, 23, 59, 0, 0};
    struct Case {
        const char* what;
        QString name;
        UtcRecord ends;
        bool periodSet;
        bool anyRule;
        QString refusal;
    };
    // A name made only of blanks and the extension counts as no name. When the period was not
    // converted, an equal start and end are not compared and so are not refused. anyRule switches
    // the one rule flag these cases set.
    const Case cases[] = {
        {"no name", "", end, true, true, "Contest not named"},
        {"only the extension", " .ini ", end, true, true, "Contest not named"},
        {"no name and no period", "", start, false, true, "Contest not named"},
        {"start equals end", "Sprint", start, true, true, "Enter start and End dates"},
        {"unconverted period is not compared", "Sprint", start, false, true, ""},
        {"no duplicate rule", "Sprint", end, true, false, "Enter duplicate check"},
        {"complete", "Sprint", end, true, true, ""},
    };
    for (const Case& c : cases) {
        SharedState st;
        st.ContestName = c.name;
        st.conteststartsUTC = start;
        st.contestendsUTC = c.ends;
        st.DupeAfterTimeBlock = c.anyRule;
        EXPECT_EQ(saveRefusal(st, c.periodSet), c.refusal) << c.what;
    }
}

// ClearAllData empties the names, files, period, birth date and exchange texts. It sets the
// multiplier to 0, points per QSO to 1, all bands off, duplicates to None alone and the block to
// 0:00. The age tick stays set while the other-exchange tick and the number and report boxes are
// cleared, and ContestRadio is untouched.
TEST(ContestEditorRules, ClearingEmptiesTheDefinitionButKeepsTheKind)
{
    SharedState st;
    ContestDefinition def;
    st.ContestName = "Sprint";
    st.contestfile = "/c/Sprint.ini";
    st.contestlog = "/l/2024_Sprint.adi";
    st.FileContestRulesLocal = "/r/rules.pdf";
    st.FileContestRulesURL = "https://example.org";
    st.FileContestMultipliers = "/m/p.txt";
    st.contest_abbr = "SPR";
    st.contestMultiplier = 2;
    st.pointsPerQso = 5;
    st.bands20 = st.bands23c = true;
    st.DupebyBand = st.DupeAfterTimeBlock = st.DupeByExchange = true;
    st.Blockhh = 1;
    st.Blockmm = 30;
    st.ContestRadio = 2;
    fillPeriod(def);
    def.Time_Contest_Age_year = "1960";
    def.Time_Contest_Age_month = "05";
    def.Time_Contest_Age_day = "20";
    def.ExchangeAge = true;
    def.Exchangeother = true;
    def.exchangeelement = "63";
    def.specificText = "x";
    def.mode = "CW";
    def.numberBox = def.reportBox = true;

    ClearAllData(st, def);

    // Streaming each field's text names the one that still holds content when a check fails.
    for (const QString* text : {&st.ContestName, &st.contestfile, &st.contestlog, &st.FileContestRulesLocal,
                                &st.FileContestRulesURL, &st.FileContestMultipliers, &st.contest_abbr, &def.mode,
                                &def.exchangeelement, &def.specificText, &def.Time_Contest_Age_year,
                                &def.Time_Contest_Age_month, &def.Time_Contest_Age_day})
        EXPECT_TRUE(text->isEmpty()) << text->toStdString();
    for (int f = static_cast<int>(F::StartYear); f <= static_cast<int>(F::EndMin); ++f)
        EXPECT_TRUE(periodPart(def, static_cast<F>(f)).isEmpty()) << f;
    EXPECT_EQ(st.contestMultiplier, 0);
    EXPECT_EQ(st.pointsPerQso, 1);
    EXPECT_FALSE(st.bands20 || st.bands23c);
    EXPECT_EQ(dupeRulesOf(st), DupeBoxRules{.none = true});
    EXPECT_FALSE(st.DupeByExchange);
    EXPECT_EQ(st.Blockhh, 0);
    EXPECT_EQ(st.Blockmm, 0);
    EXPECT_FALSE(def.Exchangeother || def.numberBox || def.reportBox);
    EXPECT_TRUE(def.ExchangeAge);
    EXPECT_EQ(st.ContestRadio, 2);
}

// For age, exchangeElementFor counts whole years from the birth date to today's local date:
// someone born 20 May 1960 is 63 on 19 May 2024 and 64 on 21 May. Years licensed counts from 1
// January of the given year, so 2000 gives 24 and 2024 gives 0. Blanks around the month and day
// are tolerated. A success writes no trace line.
TEST(ContestEditorRules, ExchangeElementCountsWholeYearsToTheLocalNow)
{
    struct Case {
        const char* what;
        ExchangeKind kind;
        QString year, month, day;
        QDateTime nowUtc;
        QString element;
    };
    // Times of day far from midnight, so that the local date is the UTC date in any zone.
    const QDateTime dayBefore(QDate(2024, 5, 19), QTime(6, 0), Qt::UTC);
    const QDateTime dayAfter(QDate(2024, 5, 21), QTime(18, 0), Qt::UTC);
    const Case cases[] = {
        {"a day before the birthday", kAge, "1960", "05", "20", dayBefore, "63"},
        {"a day after the birthday", kAge, "1960", "05", "20", dayAfter, "64"},
        {"blanks around month and day", kAge, "1960", " 5", "20 ", dayAfter, "64"},
        {"years licensed from 1 January", kYearsLicensed, "2000", "", "", dayBefore, "24"},
        {"licensed this year", kYearsLicensed, "2024", "", "", dayBefore, "0"},
    };
    for (const Case& c : cases) {
        SharedState st;
        ContestDefinition def;
        selectExchangeKind(def, st, c.kind, true);
        def.Time_Contest_Age_year = def.Time_Contest_Yearslicensed_year = c.year;
        def.Time_Contest_Age_month = c.month;
        def.Time_Contest_Age_day = c.day;
        FakeClock clock(c.nowUtc);
        RecordingTrace trace;
        EXPECT_EQ(exchangeElementFor(def, st, clock, trace), c.element) << c.what;
        EXPECT_TRUE(trace.lines.isEmpty()) << c.what;
    }
}

// A month of 13, an empty year or a licence year that is not a number gives "00". The last trace
// line is then tagged "Error" and names the contest file without its directory.
TEST(ContestEditorRules, ExchangeElementOfABadDateIsDoubleZeroWithATrace)
{
    struct Case {
        ExchangeKind kind;
        QString year, month;
        QString line;
    };
    const Case cases[] = {
        {kAge, "1960", "13", "Calculating operator age for Sprint.ini"},
        {kAge, "", "05", "Calculating operator age for Sprint.ini"},
        {kYearsLicensed, "19x0", "", "Calculating years licenced forSprint.ini"},
    };
    for (const Case& c : cases) {
        SharedState st;
        st.contestfile = "/home/op/Contests/Sprint.ini";
        ContestDefinition def;
        selectExchangeKind(def, st, c.kind, true);
        def.Time_Contest_Age_year = def.Time_Contest_Yearslicensed_year = c.year;
        def.Time_Contest_Age_month = c.month;
        def.Time_Contest_Age_day = "20";
        FakeClock clock;
        RecordingTrace trace;
        EXPECT_EQ(exchangeElementFor(def, st, clock, trace), "00") << c.line.toStdString();
        ASSERT_FALSE(trace.lines.isEmpty());
        EXPECT_EQ(trace.lines.last(), (TraceLine{"Error", c.line}));
    }
}

// For grid, CQ zone, IOTA and other, the element is copied from the matching own-station field.
// With no kind ticked it is the definition's specificText.
TEST(ContestEditorRules, ExchangeElementOfTheOtherKinds)
{
    SharedState st;
    st.Mygrid = "JO62QM";
    st.MyCQZone = "14";
    st.MyIOTA = "EU-005";
    st.MyContestSpecific = "NSW";
    FakeClock clock;
    RecordingTrace trace;
    const std::pair<ExchangeKind, QString> cases[] = {
        {kGrid, "JO62QM"}, {kCqZone, "14"}, {kIota, "EU-005"}, {kOther, "NSW"}};
    for (const auto& [kind, element] : cases) {
        ContestDefinition def;
        selectExchangeKind(def, st, kind, true);
        EXPECT_EQ(exchangeElementFor(def, st, clock, trace), element) << kind;
    }
    ContestDefinition none;
    none.specificText = "typed";
    EXPECT_EQ(exchangeElementFor(none, st, clock, trace), "typed");
}
