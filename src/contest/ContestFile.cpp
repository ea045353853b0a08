/*
 * Lists the contest INI files of the contests directory, loads one into SharedState and
 * ContestDefinition, writes them back, and names the contest's log. Loading and writing walk the
 * same sections (Contest, Bands, Timeblock, Rules, Files, Exchange, Duplicates, Radio), and the
 * kBands and kDupes tables of member pointers drive both, so each band or duplicate rule uses the
 * same key in both directions. Both keep a stage counter that appears only in the "Error N"
 * message when a step fails. Both recompute ContestTiming's Blackouttime when a blackout or
 * timeblock rule is on. Exchange kinds pass through selectExchangeKind, which unticks the other
 * kinds whenever one is ticked.
 */
#include "contest/ContestFile.h"

#include "config/IniFile.h"
#include "contest/ContestEditorRules.h"
#include "contest/ContestTiming.h"
#include "core/Ports.h"
#include "core/SharedState.h"
#include "core/TimeTexts.h"
#include "platform/Clock.h"

#include <QDir>
#include <QFileInfo>

namespace qeb {

namespace {

// Title of every message that showError puts up for loading and writing.
const QString kErrorTitle = QStringLiteral("QEB Contest error");

// Drops any directory part, so "a/b/c.ini" gives "c.ini". An empty path gives an empty name, which
// the callers treat as "no file".
QString bareName(const QString& path)
{
    return QFileInfo(path).fileName();
}

// A name that stays in the directory it is put in.
bool isBareFileName(const QString& name)
{
    // Both separator kinds are refused, so "logs/x.adi" and "..\\x.adi" fail while "x.adi" passes.
    // An empty name passes this check, so callers must test for emptiness themselves.
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && name != QLatin1String(".")
           && name != QLatin1String("..");
}

// Pairs a key of the [Bands] section with the SharedState flag it fills, so the read loop and the
// write loop cannot drift apart.
struct BandKey {
    const char* key;
    bool SharedState::*flag;
};

constexpr BandKey kBands[] = {
    {"23c", &SharedState::bands23c}, {"70c", &SharedState::bands70c}, {"2", &SharedState::bands2},
    {"6", &SharedState::bands6},     {"10", &SharedState::bands10},   {"15", &SharedState::bands15},
    {"20", &SharedState::bands20},   {"40", &SharedState::bands40},   {"80", &SharedState::bands80},
    {"160", &SharedState::bands160},
};

// Same shape as BandKey, for the [Duplicates] section.
struct DupeKey {
    const char* key;
    bool SharedState::*flag;
};

// In the order they are written.
constexpr DupeKey kDupes[] = {
    {"None", &SharedState::DupeNone},
    {"Different bands", &SharedState::DupebyBand},
    {"Different modes", &SharedState::DupebyMode},
    {"Reset after blackout", &SharedState::DupeAfterBlackoutTime},
    {"Reset at next timeblock", &SharedState::DupeAfterTimeBlock},
    {"By phone or cw", &SharedState::DupeByPhoneCW},
    {"By exchange", &SharedState::DupeByExchange},
};

// Shown with st.clError, so every error of this file looks the same to the operator.
void showError(DialogPort& dialogs, const SharedState& st, const QString& text)
{
    dialogs.AskQuestion(kErrorTitle, text, false, st.clError);
}

// Maps a kind to its box in ContestDefinition. kNoExchange, and any value outside the enum, falls
// through to nullptr, which selectExchangeKind treats as nothing to do.
bool ContestDefinition::*kindFlag(ExchangeKind kind)
{
    switch (kind) {
    case kAge: return &ContestDefinition::ExchangeAge;
    case kYearsLicensed: return &ContestDefinition::ExchangeYearsLicensed;
    case kGrid: return &ContestDefinition::EXchangeGrid;
    case kCqZone: return &ContestDefinition::ExchangecqZone;
    case kIota: return &ContestDefinition::exchangeIOTA;
    case kOther: return &ContestDefinition::Exchangeother;
    case kNoExchange: break;
    }
    return nullptr;
}

} // namespace

// Built once. The file stores a position in this list under "Mode", so reordering it changes what
// saved files mean.
const QStringList& contestModes()
{
    static const QStringList modes = {QStringLiteral("AM"), QStringLiteral("CW"), QStringLiteral("FM"),
                                      QStringLiteral("RTTY"), QStringLiteral("SSB")};
    return modes;
}

// Appends to `list` without clearing it. The return value counts only this call's names, sorted by
// name.
int GetAllFiles(const QString& directory, const QString& mask, QStringList& list)
{
    // Ordinary files only: no directories, no hidden files.
    const QStringList found = QDir(directory).entryList({mask}, QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    list += found;
    return static_cast<int>(found.size());
}

// The mask takes every file; the ".ini" test matches anywhere in the name, so "x.ini.bak" is
// listed too. Repeated names are skipped, and each added name is traced.
QStringList Loadconestconfigurationfilenames(const SharedState& st, TracePort& trace)
{
    QStringList contests;
    QStringList files;
    GetAllFiles(st.Dircontestfiles, QStringLiteral("*"), files);
    for (const QString& name : files) {
        if (!name.contains(QLatin1String(".ini")) || contests.contains(name))
            continue;
        contests << name;
        trace.showdebugline(QStringLiteral("ContestCreate"), QStringLiteral("Contest files ") + name + QStringLiteral(" added"));
    }
    trace.showdebugline(QStringLiteral("ContestCreate"),
                        QStringLiteral("Contests ") + QString::number(contests.size()) + QStringLiteral(" Contests found"));
    return contests;
}

// A null flag, from kNoExchange or an unknown kind, leaves def and st untouched.
void selectExchangeKind(ContestDefinition& def, SharedState& st, ExchangeKind kind, bool ticked)
{
    bool ContestDefinition::*flag = kindFlag(kind);
    if (!flag)
        return;
    // Unlike the steps below, this and the xelement update also happen on untick, so unticking
    // Grid leaves xelement at kGrid.
    def.*flag = ticked;
    st.xelement = kind;
    if (!ticked)
        return;
    // Relies on kAge..kOther being the contiguous values 1..6, so kindFlag never returns null
    // inside this loop.
    for (int k = kAge; k <= kOther; ++k)
        if (k != kind)
            def.*kindFlag(static_cast<ExchangeKind>(k)) = false;
    // Age and Years licensed have no station value here, so their specific text and element stay
    // as they were.
    const QString* own = nullptr;
    switch (kind) {
    case kGrid: own = &st.Mygrid; break;
    case kCqZone: own = &st.MyCQZone; break;
    case kIota: own = &st.MyIOTA; break;
    case kOther: own = &st.MyContestSpecific; break;
    default: break;
    }
    if (own) {
        def.specificText = *own;
        def.exchangeelement = *own;
    }
}

// Most keys are read with the value in memory as the default, so a missing key keeps what is
// already there. Bands, duplicate rules and most exchange kinds default to false instead. On
// failure, everything read before that point stays applied.
bool LoadcontestFile(SharedState& st, ContestDefinition& def, ContestTiming& timing, DialogPort& dialogs)
{
    // 0 until the exchange boxes are read, 1 through the exchange data, 2 from the duplicate rules
    // on. The number is only shown in the error text.
    int stage = 0;
    const auto fail = [&] {
        showError(dialogs, st, QStringLiteral("Error ") + QString::number(stage));
        return false;
    };
    const QString path = st.contestfile;
    IniFile ini;
    // A missing path, a directory or an unreadable file fails at stage 0 before anything is
    // changed.
    if (!QFileInfo(path).isFile() || !ini.load(path))
        return fail();

    const QString contest = QStringLiteral("Contest");
    // Uses `current` as the default, which is how a missing key keeps the value in memory.
    const auto text = [&](const QString& section, const char* key, const QString& current) {
        return ini.readString(section, QString::fromLatin1(key), current);
    };
    st.ContestName = text(contest, "name", st.ContestName).trimmed();
    // A non-empty refusal means the name is rejected. For "Field Day.ini" the name becomes "Field
    // Day", cut to kContestNameMaxLength. The refusal text is shortened so a huge name cannot
    // flood the message.
    if (const QString refusal = contestNameRefusal(st.ContestName); !refusal.isEmpty()) {
        // A name that cannot name files (or would take the window's caption hours to paint)
        // gives way to the contest file's own name.
        const QString replacement = QFileInfo(path).completeBaseName().left(kContestNameMaxLength);
        showError(dialogs, st, QStringLiteral("%1 (in %2); the contest is named \"%3\"")
                                   .arg(refusal.left(kContestNameMaxLength + 100), QFileInfo(path).fileName(), replacement));
        st.ContestName = replacement;
    }
    def.Time_Contest_Start_year = text(contest, "Start Year", def.Time_Contest_Start_year);
    def.Time_Contest_Start_month = text(contest, "Start Month", def.Time_Contest_Start_month);
    def.Time_Contest_Start_day = text(contest, "Start Day", def.Time_Contest_Start_day);
    def.Time_Contest_Start_hour = text(contest, "Start Hour", def.Time_Contest_Start_hour);
    def.Time_Contest_Start_min = text(contest, "Start Min", def.Time_Contest_Start_min);
    def.Time_Contest_End_year = text(contest, "End Year", def.Time_Contest_End_year);
    def.Time_Contest_End_month = text(contest, "End Month", def.Time_Contest_End_month);
    def.Time_Contest_End_day = text(contest, "End Day", def.Time_Contest_End_day);
    def.Time_Contest_End_hour = text(contest, "End Hour", def.Time_Contest_End_hour);
    def.Time_Contest_End_min = text(contest, "End Min", def.Time_Contest_End_min);
    def.ExchangeCaption = text(contest, "Exchange caption", def.ExchangeCaption);
    st.contest_abbr = text(contest, "CQ CW abbreviation", st.contest_abbr);
    st.contestMultiplier = ini.readInt(contest, QStringLiteral("Multiplier"), st.contestMultiplier);
    // Files from before the key count 1 point per QSO; so does a value that is no whole number
    // of points, which the operator is told about.
    const QString pointsKey = QStringLiteral("Points per QSO");
    // Reset before reading, so a file without the key does not inherit the previous contest's
    // points.
    st.pointsPerQso = 1;
    if (ini.hasKey(contest, pointsKey)) {
        // A value outside kMinPointsPerQso..kMaxPointsPerQso leaves 1 in place. The raw text
        // quoted back to the operator is capped at 20 characters.
        const int points = ini.readInt(contest, pointsKey, 0);
        if (points >= kMinPointsPerQso && points <= kMaxPointsPerQso) {
            st.pointsPerQso = points;
        } else {
            showError(dialogs, st,
                      QStringLiteral("Points per QSO in %3: \"%4\" is not a whole number from %1 to %2; 1 point per "
                                     "QSO is counted until you set it in the contest editor and save")
                          .arg(kMinPointsPerQso)
                          .arg(kMaxPointsPerQso)
                          .arg(QFileInfo(path).fileName(), ini.readString(contest, pointsKey, {}).left(20)));
        }
    }
    // indexOf gives -1 for a mode not in the list, so a file without "Mode" keeps "CW" as 1 but
    // turns an unknown typed mode into -1. The next line then makes that mode empty.
    const int currentMode = static_cast<int>(contestModes().indexOf(def.mode));
    const int mode = ini.readInt(contest, QStringLiteral("Mode"), currentMode);
    // For example, Mode=4 gives "SSB", while Mode=7 or -1 gives an empty mode.
    def.mode = mode >= 0 && mode < contestModes().size() ? contestModes()[mode] : QString();

    // A band missing from the file is off, whatever it was before.
    for (const BandKey& band : kBands)
        st.*band.flag = ini.readBool(QStringLiteral("Bands"), QString::fromLatin1(band.key), false);

    st.Blockhh = ini.readInt(QStringLiteral("Timeblock"), QStringLiteral("Hours"), st.Blockhh);
    st.Blockmm = ini.readInt(QStringLiteral("Timeblock"), QStringLiteral("Minutes"), st.Blockmm);
    st.FileContestRulesURL = text(QStringLiteral("Rules"), "Website", st.FileContestRulesURL);
    const QString files = QStringLiteral("Files");
    // File names default to the bare names of the current paths. They are joined with their
    // directories only after the exchange and duplicate rules are read.
    const QString logName = text(files, "log book", bareName(st.contestlog));
    const QString contestName = text(files, "contest file", bareName(st.contestfile));
    const QString rulesName = text(files, "Rules file", bareName(st.FileContestRulesLocal));
    const QString multipliersName = text(files, "Multipliers", bareName(st.FileContestMultipliers));

    const QString exchange = QStringLiteral("Exchange");
    def.reportBox = ini.readBool(exchange, QStringLiteral("Report"), def.reportBox);
    def.numberBox = ini.readBool(exchange, QStringLiteral("Number"), def.numberBox);
    def.exchangeelement = text(exchange, "Element", def.exchangeelement);
    // Kept because selectExchangeKind below replaces exchangeelement with the station's own value.
    const QString loadedElement = def.exchangeelement;
    // Ticking goes through selectExchangeKind, so a later kind in the call order unticks earlier
    // ones. If a file has both Other and Grid on, Grid wins. An unticked kind clears only its own
    // box and leaves xelement alone.
    const auto kindFromFile = [&](const char* key, ExchangeKind kind, bool fallback) {
        const bool on = ini.readBool(exchange, QString::fromLatin1(key), fallback);
        if (on)
            selectExchangeKind(def, st, kind, true);
        else
            def.*kindFlag(kind) = false;
    };
    // Other and IOTA default to their current box; Age, Years licensed, Grid and Zone default to
    // off.
    kindFromFile("Other", kOther, def.Exchangeother);
    kindFromFile("Age", kAge, false);
    kindFromFile("Years licensed", kYearsLicensed, false);
    kindFromFile("Grid", kGrid, false);
    kindFromFile("Zone", kCqZone, false);
    kindFromFile("IOTA", kIota, def.exchangeIOTA);
    stage = 1;

    // Birth date and licence year are read only for the kind that needs them; otherwise the values
    // in memory stay.
    if (def.ExchangeAge) {
        def.Time_Contest_Age_year = text(contest, "Age Year", def.Time_Contest_Age_year);
        def.Time_Contest_Age_month = text(contest, "Age Month", def.Time_Contest_Age_month);
        def.Time_Contest_Age_day = text(contest, "Age Day", def.Time_Contest_Age_day);
    }
    if (def.ExchangeYearsLicensed)
        def.Time_Contest_Yearslicensed_year = text(contest, "Year First licensed", def.Time_Contest_Yearslicensed_year);
    // Defaults to the last kind ticked above. A stored kind of 1..6 is applied again and overrides
    // the boxes, while 0 leaves the boxes as read.
    st.xelement = ini.readInt(exchange, QStringLiteral("Data"), st.xelement);
    if (st.xelement >= kAge && st.xelement <= kOther)
        selectExchangeKind(def, st, static_cast<ExchangeKind>(st.xelement), true);
    // An "Other" exchange is a text of this contest's own, kept as its element.
    if (def.Exchangeother && !loadedElement.isEmpty()) {
        def.specificText = loadedElement;
        def.exchangeelement = loadedElement;
    }
    stage = 2;

    const QString dupes = QStringLiteral("Duplicates");
    // A rule missing from the file is off.
    for (const DupeKey& rule : kDupes)
        st.*rule.flag = ini.readBool(dupes, QString::fromLatin1(rule.key), false);
    st.ContestRadio = ini.readInt(QStringLiteral("Radio"), QStringLiteral("Radio 1/2"), st.ContestRadio);

    // The log book is a file in the logs directory and nothing else: a hand-edited
    // "../zarozuzovo.ini" or "/dev/zero" would have the log written over the settings or read
    // from a device. The other files are taken by their bare names in their own directories.
    if (logName.isEmpty() || isBareFileName(logName)) {
        // An empty name means the contest has no log; otherwise the log lives in DirLogs.
        st.contestlog = logName.isEmpty() ? QString() : st.DirLogs + logName;
    } else {
        st.contestlog.clear();
        showError(dialogs, st,
                  QStringLiteral("The log book \"%1\" of %2 is not a file name in the logs directory; the contest has "
                                 "no log until it is saved again")
                      .arg(logName, QFileInfo(path).fileName()));
    }
    // The "contest file" key can point st.contestfile at another name in the contests directory,
    // and the next save then goes there.
    st.contestfile = st.Dircontestfiles + bareName(contestName);
    // bareName keeps these files in their own directories: "../x/rules.pdf" becomes DirRulesFiles
    // + "rules.pdf".
    st.FileContestRulesLocal = rulesName.isEmpty() ? QString() : st.DirRulesFiles + bareName(rulesName);
    st.FileContestMultipliers = multipliersName.isEmpty() ? QString() : st.DirMultiplierFiles + bareName(multipliersName);

    // The block length is only checked when a rule uses it. For example, 1 h 30 min becomes 0.0625
    // day, while Hours=24 fails at stage 2.
    if (st.DupeAfterBlackoutTime || st.DupeAfterTimeBlock) {
        const std::optional<DateTimeValue> block = EncodeTimeBlock(st.Blockhh, st.Blockmm);
        if (!block)
            return fail();
        timing.Blackouttime = *block;
    }
    // Nothing after this point can fail (stages 3 and 5 of the messages: the paths and the
    // dates of birth and licence, which are only copied here).

    if (st.DupeAfterBlackoutTime && st.DupeAfterTimeBlock)
        showError(dialogs, st, QStringLiteral("Timeblock and blackout both selected"));
    // Conflicting rules only warn; the load still succeeds.
    if (st.DupebyMode && st.DupeByPhoneCW)
        showError(dialogs, st, QStringLiteral("Modes and phone/cw both selected"));
    // Cleared only when every step has passed.
    def.flagnotsaved = false;
    return true;
}

// Stage 0 covers the directory and file load, 1 the contest keys and time block, 2 the rules,
// files and exchange keys, and 3 the final save. As in loading, the stage shows only in the error
// text.
bool WritecontestFile(SharedState& st, ContestDefinition& def, ContestTiming& timing, DialogPort& dialogs)
{
    // No name means no save and no message.
    const QString name = bareName(st.contestfile);
    if (name.isEmpty())
        return false;
    int stage = 0;
    const auto fail = [&] {
        showError(dialogs, st, QStringLiteral("Error ") + QString::number(stage));
        return false;
    };
    const QString path = st.Dircontestfiles + name;
    IniFile ini;
    // The contests directory is made with the first contest saved.
    if (!QDir().mkpath(st.Dircontestfiles) || !ini.load(path))
        return fail();
    // Because of this clear, "Element" is written empty unless Other is ticked, and the element in
    // memory stays empty after saving.
    def.exchangeelement.clear();

    const QString contest = QStringLiteral("Contest");
    const auto put = [&](const QString& section, const char* key, const QString& value) {
        ini.writeString(section, QString::fromLatin1(key), value);
    };
    put(contest, "name", st.ContestName);
    stage = 1;
    put(contest, "Start Year", def.Time_Contest_Start_year);
    put(contest, "Start Month", def.Time_Contest_Start_month);
    put(contest, "Start Day", def.Time_Contest_Start_day);
    put(contest, "Start Hour", def.Time_Contest_Start_hour);
    put(contest, "Start Min", def.Time_Contest_Start_min);
    put(contest, "End Year", def.Time_Contest_End_year);
    put(contest, "End Month", def.Time_Contest_End_month);
    put(contest, "End Day", def.Time_Contest_End_day);
    put(contest, "End Hour", def.Time_Contest_End_hour);
    put(contest, "End Min", def.Time_Contest_End_min);
    if (def.ExchangeAge) {
        put(contest, "Age Year", def.Time_Contest_Age_year);
        put(contest, "Age Month", def.Time_Contest_Age_month);
        put(contest, "Age Day", def.Time_Contest_Age_day);
    }
    if (def.ExchangeYearsLicensed)
        put(contest, "Year First licensed", def.Time_Contest_Yearslicensed_year);
    put(contest, "Exchange caption", def.ExchangeCaption);
    put(contest, "CQ CW abbreviation", st.contest_abbr);
    ini.writeInt(contest, QStringLiteral("Multiplier"), st.contestMultiplier);
    ini.writeInt(contest, QStringLiteral("Points per QSO"), st.pointsPerQso);
    // A mode not in contestModes is written as -1, which loading turns into an empty mode.
    ini.writeInt(contest, QStringLiteral("Mode"), static_cast<int>(contestModes().indexOf(def.mode)));

    for (const BandKey& band : kBands)
        ini.writeBool(QStringLiteral("Bands"), QString::fromLatin1(band.key), st.*band.flag);

    // The time block check runs before ini.save, so a bad block returns before anything reaches
    // the disk.
    if (st.DupeAfterBlackoutTime || st.DupeAfterTimeBlock) {
        ini.writeInt(QStringLiteral("Timeblock"), QStringLiteral("Hours"), st.Blockhh);
        ini.writeInt(QStringLiteral("Timeblock"), QStringLiteral("Minutes"), st.Blockmm);
        const std::optional<DateTimeValue> block = EncodeTimeBlock(st.Blockhh, st.Blockmm);
        if (!block)
            return fail();
        timing.Blackouttime = *block;
    }
    stage = 2;

    put(QStringLiteral("Rules"), "Website", st.FileContestRulesURL);
    const QString files = QStringLiteral("Files");
    // Only bare names are stored; LoadcontestFile joins them with their directories again.
    put(files, "log book", bareName(st.contestlog));
    put(files, "contest file", bareName(st.contestfile));
    put(files, "Rules file", bareName(st.FileContestRulesLocal));
    put(files, "Multipliers", bareName(st.FileContestMultipliers));

    const QString exchange = QStringLiteral("Exchange");
    ini.writeBool(exchange, QStringLiteral("Age"), def.ExchangeAge);
    ini.writeBool(exchange, QStringLiteral("Years licensed"), def.ExchangeYearsLicensed);
    ini.writeBool(exchange, QStringLiteral("Grid"), def.EXchangeGrid);
    ini.writeBool(exchange, QStringLiteral("Zone"), def.ExchangecqZone);
    ini.writeBool(exchange, QStringLiteral("IOTA"), def.exchangeIOTA);
    ini.writeBool(exchange, QStringLiteral("Report"), def.reportBox);
    ini.writeBool(exchange, QStringLiteral("Number"), def.numberBox);
    put(exchange, "Element", def.Exchangeother ? def.specificText : def.exchangeelement);
    ini.writeBool(exchange, QStringLiteral("Other"), def.Exchangeother);
    // Stored so loading can choose the same kind again even if several boxes are set.
    ini.writeInt(exchange, QStringLiteral("Data"), st.xelement);
    stage = 3;

    for (const DupeKey& rule : kDupes)
        ini.writeBool(QStringLiteral("Duplicates"), QString::fromLatin1(rule.key), st.*rule.flag);
    ini.writeInt(QStringLiteral("Radio"), QStringLiteral("Radio 1/2"), st.ContestRadio);

    QString error;
    // The save's own error text is not shown; the operator sees "Error 3".
    if (!ini.save(&error))
        return fail();
    def.flagnotsaved = false;
    // Confirms the save under the file's name with st.clinformation.
    dialogs.AskQuestion(name, QStringLiteral("Saved"), false, st.clinformation);
    // Unlike loading, only the timeblock and blackout conflict is warned about here.
    if (st.DupeAfterBlackoutTime && st.DupeAfterTimeBlock)
        showError(dialogs, st, QStringLiteral("Timeblock and blackout both selected"));
    return true;
}

// With flagdatelog off, "Field Day" gives "Field Day.adi". With it on, the typed start year and
// "_" come first; when the start year is empty, the current UTC year from the clock is used.
QString NameContestLog(const SharedState& st, const ContestDefinition& def, const Clock& clock)
{
    if (!st.flagdatelog)
        return st.ContestName + QStringLiteral(".adi");
    QString year = def.Time_Contest_Start_year;
    if (year.isEmpty())
        year = clock.utcNow().toUTC().toString(QStringLiteral("yyyy"));
    return year + QLatin1Char('_') + st.ContestName + QStringLiteral(".adi");
}

} // namespace qeb
