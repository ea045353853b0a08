/*
 * Collects debug lines in memory by category, filters them through a set of named tick boxes,
 * saves the lines to a text file and saves the ticks to a settings file. showdebugline decides
 * whether a line is kept; addtomemo stores it and emits lineAdded. findText searches wholeText()
 * and remembers where to resume. The ticks live in ticks_, keyed by box name. boxClicked applies
 * the "All"/"None" rules of two box groups, or re-derives those two boxes after a single box
 * changes. The load and write methods move the window bounds and the stored ticks to and from
 * zarozuzovo-Test.ini in the application directory.
 */
#include "shell/DebugLog.h"

#include "config/IniFile.h"
#include "core/SafeFile.h"
#include "core/TimeTexts.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>

namespace qeb {

namespace {

// Links a log category to the box that filters it.
struct CategoryBox {
    QLatin1String category;
    QLatin1String box;
};

// The categories that have a tick box; matched exactly, case and all.
constexpr std::array kCategoryBoxes = {
    CategoryBox{QLatin1String("Error"), QLatin1String("errors1")},
    CategoryBox{QLatin1String("UDP out"), QLatin1String("Contest1")},
    CategoryBox{QLatin1String("UDP Rx"), QLatin1String("UDPrx1")},
    CategoryBox{QLatin1String("QEBCluster"), QLatin1String("Cluster1")},
    CategoryBox{QLatin1String("QEBLink"), QLatin1String("Link1")},
    CategoryBox{QLatin1String("QEBLog"), QLatin1String("Log1")},
    CategoryBox{QLatin1String("QEBRadio"), QLatin1String("radio1")},
    CategoryBox{QLatin1String("Info"), QLatin1String("Information1")},
    CategoryBox{QLatin1String("ContestCreate"), QLatin1String("ContestCreate1")},
    CategoryBox{QLatin1String("Cabrillo log"), QLatin1String("Cabrillo1")},
    CategoryBox{QLatin1String("CWSend"), QLatin1String("CWSend1")},
    CategoryBox{QLatin1String("Logged"), QLatin1String("Logged1")},
    CategoryBox{QLatin1String("LoggedQSO"), QLatin1String("LoggedQSO1")},
    CategoryBox{QLatin1String("TimeCalc"), QLatin1String("TimeCalc1")},
};

// Links a key in section "Checkboxes" to a box name.
struct IniBox {
    QLatin1String key;
    QLatin1String box;
};

// Section "Checkboxes" of the settings file, in the order the file has always had.
constexpr std::array kIniBoxes = {
    IniBox{QLatin1String("UDP RX"), QLatin1String("UDPrx1")},
    IniBox{QLatin1String("QEB Cluster"), QLatin1String("Cluster1")},
    IniBox{QLatin1String("QEB Contest"), QLatin1String("Contest1")},
    IniBox{QLatin1String("QEB Link"), QLatin1String("Link1")},
    IniBox{QLatin1String("QEB Log"), QLatin1String("Log1")},
    IniBox{QLatin1String("QEB Radio"), QLatin1String("radio1")},
    IniBox{QLatin1String("Cabrillo"), QLatin1String("Cabrillo1")},
    IniBox{QLatin1String("Contest Create"), QLatin1String("ContestCreate1")},
    IniBox{QLatin1String("CW Send"), QLatin1String("CWSend1")},
    IniBox{QLatin1String("Errors"), QLatin1String("errors1")},
    IniBox{QLatin1String("Info"), QLatin1String("Information1")},
    IniBox{QLatin1String("Logged"), QLatin1String("Logged1")},
    IniBox{QLatin1String("Logged QSO"), QLatin1String("LoggedQSO1")},
    IniBox{QLatin1String("Time Calculation"), QLatin1String("TimeCalc1")},
};

// The program boxes of "TCP/UDP messages" that its "All"/"None" follow. "All" also ticks the
// hidden "TCP" box; "UDP RX" belongs to neither rule.
constexpr std::array kUdpProgramBoxes = {QLatin1String("Cluster1"), QLatin1String("Link1"), QLatin1String("Log1"),
                                         QLatin1String("radio1"), QLatin1String("Contest1")};
const QLatin1String kTcpBox("tcp1");
const QLatin1String kUdpAll("all1");
const QLatin1String kUdpNone("None1");
const QLatin1String kUdpRx("UDPrx1");

// The category boxes of "Information"; "Errors" belongs to neither rule.
constexpr std::array kInfoBoxes = {QLatin1String("Cabrillo1"), QLatin1String("Logged1"),
                                   QLatin1String("ContestCreate1"), QLatin1String("CWSend1"),
                                   QLatin1String("Information1"), QLatin1String("LoggedQSO1"),
                                   QLatin1String("TimeCalc1")};
const QLatin1String kInfoAll("All2");
const QLatin1String kInfoNone("None2");
const QLatin1String kErrors("errors1");

const QLatin1String kErrorCategory("Error");
const QString kSettingsSection = QStringLiteral("TestandDebug");
const QString kBoxesSection = QStringLiteral("Checkboxes");

// An exact, case-sensitive match of name against a list of Latin-1 names.
template <typename Names>
bool contains(const Names& names, const QString& name)
{
    return std::any_of(names.begin(), names.end(), [&](QLatin1String n) { return n == name; });
}

// The text up to its first line feed (a carriage return before it is part of the line end).
QString firstLine(const QString& text)
{
    const qsizetype lf = text.indexOf(QLatin1Char('\n'));
    if (lf < 0)
        return text;
    // The lf > 0 test keeps at(lf - 1) in range when the text starts with a line feed. Example: in
    // "abc\r\ndef" the line feed is at 4 and the carriage return at 3, which gives "abc".
    return text.left(lf > 0 && text.at(lf - 1) == QLatin1Char('\r') ? lf - 1 : lf);
}

// Every line end as CRLF, as in the program's other text files.
QByteArray withCrLf(QString text)
{
    // Turning CRLF into LF first keeps existing CRLFs from becoming CR CR LF in the next step.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text.toUtf8();
}

// An existing file whose last line has no line end: the "empty line" we append would only
// finish that line.
bool endsOpenLine(const QString& path)
{
    QFile f(path);
    // A missing path, a directory, an empty file, or a file that cannot be opened or seeked counts
    // as not ending in an open line, so no extra line feed is added.
    if (!QFileInfo(path).isFile() || f.size() == 0 || !f.open(QIODevice::ReadOnly) || !f.seek(f.size() - 1))
        return false;
    return f.read(1) != "\n";
}

} // namespace

DebugLog::DebugLog(SharedState& state, const Clock& clock, QObject* parent)
    : QObject(parent), st_(state), clock_(clock)
{
    // Every box starts unticked except errors1 and the Information "None" box, which agrees with
    // all Information boxes being off.
    for (const QString& name : boxNames())
        ticks_.insert(name, false);
    ticks_[kErrors] = true;
    ticks_[kInfoNone] = true;
}

void DebugLog::showdebugline(const QString& category, const QString& text)
{
    const auto known = std::find_if(kCategoryBoxes.begin(), kCategoryBoxes.end(),
                                    [&](const CategoryBox& c) { return c.category == category; });
    // Errors are kept even while debugging is off; every other category needs st_.Flag_debug.
    const bool isError = category == kErrorCategory;
    if (!isError && !st_.Flag_debug)
        return;
    if (known != kCategoryBoxes.end()) {
        // A category that has a box is kept only while that box is ticked; for "Error" this is
        // errors1, which is ticked from the start.
        if (!isTicked(known->box))
            return;
        // The category is padded or cut to 15 characters, then a colon, the time and the full text
        // follow. Example: "CWSend" is followed by 9 spaces.
        addtomemo(category.leftJustified(15, QLatin1Char(' '), true) + QLatin1Char(':')
                  + Misc_maketimestring(st_, clock_) + QLatin1Char(' ') + text);
        return;
    }
    // A category with no box is always kept while debugging is on; it is marked ELSE and cut to
    // the first line of its text.
    addtomemo(category + QLatin1String(" : ELSE: ") + Misc_maketimestring(st_, clock_) + QLatin1Char(' ')
              + firstLine(text));
}

void DebugLog::addtomemo(const QString& line)
{
    // Line ends inside a text become plain line feeds, as the window's list shows them; so a
    // position in wholeText() is the same position in the list (find selects by position).
    QString shown = line;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // A lone CR also becomes LF; replacing CRLF first keeps that pair from turning into two line
    // feeds.
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    lines_.append(shown);
    // lineAdded carries the normalised text, the same as what was stored.
    emit lineAdded(shown);
}

void DebugLog::clear()
{
    lines_.clear();
    // After a clear the search starts again from the beginning.
    it_ = 1;
    emit cleared();
}

QStringList DebugLog::boxNames()
{
    QStringList names;
    for (const CategoryBox& c : kCategoryBoxes)
        names.append(c.box);
    // These five boxes have no category of their own; they only drive or follow the other boxes.
    names << kTcpBox << kUdpAll << kUdpNone << kInfoAll << kInfoNone;
    return names;
}

bool DebugLog::isTicked(const QString& boxName) const
{
    // Unknown names read as unticked.
    return ticks_.value(boxName, false);
}

void DebugLog::setTicked(const QString& boxName, bool ticked)
{
    // Sets one box without applying the All/None rules and without emitting ticksChanged. Unknown
    // names are ignored rather than added.
    const auto found = ticks_.find(boxName);
    if (found != ticks_.end())
        *found = ticked;
}

void DebugLog::boxClicked(const QString& boxName, bool ticked)
{
    // A name outside boxNames changes nothing and emits nothing.
    if (!ticks_.contains(boxName))
        return;
    ticks_[boxName] = ticked;

    if (boxName == kUdpAll || boxName == kUdpNone) {
        // Unticking All or None changes only that box. Ticking one of them sets every program box
        // and the TCP box to match and unticks the other.
        if (ticked) {
            const bool all = boxName == kUdpAll;
            for (QLatin1String box : kUdpProgramBoxes)
                ticks_[box] = all;
            ticks_[kTcpBox] = all;
            // "UDP RX" is left alone by both rules.
            ticks_[all ? kUdpNone : kUdpAll] = false;
        }
    } else if (boxName == kInfoAll || boxName == kInfoNone) {
        if (ticked) {
            const bool all = boxName == kInfoAll;
            for (QLatin1String box : kInfoBoxes)
                ticks_[box] = all;
            ticks_[all ? kInfoNone : kInfoAll] = false;
        }
    } else if (contains(kUdpProgramBoxes, boxName) || boxName == kUdpRx || boxName == kTcpBox) {
        // For a program box, the UDP RX box or the TCP box, only All and None are re-derived, and
        // only the program boxes count towards them.
        syncudpcheckboxes();
    } else {
        // Any other box, errors1 included, re-derives the Information All and None; errors1 is not
        // in kInfoBoxes, so it does not count towards them.
        SyncInfoCheckboxes();
    }
    emit ticksChanged();
}

void DebugLog::syncudpcheckboxes()
{
    const auto ticked = [this](QLatin1String box) { return ticks_.value(box); };
    // All comes on only while every program box is ticked and None is not. None then reads the All
    // just computed, so the two are never both ticked after a sync.
    ticks_[kUdpAll] = std::all_of(kUdpProgramBoxes.begin(), kUdpProgramBoxes.end(), ticked) && !ticks_.value(kUdpNone);
    ticks_[kUdpNone] = std::none_of(kUdpProgramBoxes.begin(), kUdpProgramBoxes.end(), ticked) && !ticks_.value(kUdpAll);
}

void DebugLog::SyncInfoCheckboxes()
{
    const auto ticked = [this](QLatin1String box) { return ticks_.value(box); };
    ticks_[kInfoAll] = std::all_of(kInfoBoxes.begin(), kInfoBoxes.end(), ticked) && !ticks_.value(kInfoNone);
    ticks_[kInfoNone] = std::none_of(kInfoBoxes.begin(), kInfoBoxes.end(), ticked) && !ticks_.value(kInfoAll);
}

std::optional<TextMatch> DebugLog::findText(const QString& text)
{
    // texttofind_ keeps the last query.
    texttofind_ = text;
    // A new query restarts at the top; repeating the same query continues after the previous
    // match.
    if (text != last_search_)
        it_ = 1;
    last_search_ = text;
    if (!text.isEmpty()) {
        // it_ is 1-based, so it_ - 1 is the 0-based start index. Example: a match at index 10 sets
        // it_ to 12, and the next search starts at index 11, one past the match's start, so
        // overlapping matches are found.
        const qsizetype at = wholeText().indexOf(text, it_ - 1, Qt::CaseInsensitive);
        if (at >= 0) {
            it_ = static_cast<int>(at) + 2; // one past the match's 1-based start
            return TextMatch{at, text.size()};
        }
    }
    // No match, or an empty query, resets to the start, so the next search wraps around to the
    // top.
    it_ = 1;
    return std::nullopt;
}

QString DebugLog::proposedFileName() const
{
    // Slashes in the call become dashes. The name is the call, a space, the date with "-"
    // separators, then " Debug.txt"; for example, call "A/B" starts the name with "A-B ".
    return QString(st_.Mycall).replace(QLatin1Char('/'), QLatin1Char('-')) + QLatin1Char(' ')
        + Misc_makedatestring(st_, clock_, QStringLiteral("-")) + QLatin1String(" Debug.txt");
}

bool DebugLog::appendtoexistingautosavefile(const QString& path, QString* error)
{
    // With no lines nothing is written, and the call counts as a success.
    if (lines_.isEmpty())
        return true;
    const bool exists = QFileInfo::exists(path);
    QString text;
    if (exists) {
        // If the file's last line has no line end, one is added first so that the separator starts
        // on a line of its own.
        if (endsOpenLine(path))
            text += QLatin1Char('\n');
        text += QLatin1String("\n# Appending new data\n");
    } else {
        // A new file gets a creation line and <EOH> ahead of the data.
        text += QLatin1String("Created on ") + Misc_makedatestring(st_, clock_, QStringLiteral("/"))
            + QLatin1String("\n<EOH>\n");
    }
    text += QLatin1Char('\n');
    for (const QString& line : lines_)
        text += line + QLatin1Char('\n');
    const QByteArray bytes = withCrLf(text);
    // An existing file is appended to; a new file is written whole in a single call.
    return exists ? appendAndSync(path, bytes, error) : writeFileAtomically(path, bytes, error);
}

bool DebugLog::saveReporting(const QString& path, DialogPort& dialog)
{
    // The error text is not collected here; the dialog names only the file.
    if (appendtoexistingautosavefile(path))
        return true;
    dialog.AskQuestion(QStringLiteral("QEB Contest error"), QLatin1String("Appending to ") + QFileInfo(path).fileName(),
                       false, st_.clError);
    return false;
}

bool DebugLog::autosaveAtEnd(DialogPort& dialog)
{
    // There is nothing to save when debugging is off or no lines were kept, and both cases count
    // as a success.
    if (!st_.Flag_debug || lines_.isEmpty())
        return true;
    return saveReporting(st_.DirTextFiles + proposedFileName(), dialog);
}

QString DebugLog::TestandDebugINIfilename() const
{
    if (st_.DirApplication.isEmpty())
        return {};
    // DirApplication is joined without a separator, so it must already end with one.
    return st_.DirApplication + QLatin1String("zarozuzovo-Test.ini");
}

bool DebugLog::LoadTestandDebugINIdata(QString* error)
{
    const QString path = TestandDebugINIfilename();
    if (path.isEmpty())
        return true;
    IniFile ini;
    if (!ini.load(path, error))
        return false;
    // Missing keys keep the current bounds and ticks as their defaults.
    bounds_.width = ini.readInt(kSettingsSection, QStringLiteral("width"), bounds_.width);
    bounds_.height = ini.readInt(kSettingsSection, QStringLiteral("height"), bounds_.height);
    bounds_.top = ini.readInt(kSettingsSection, QStringLiteral("top"), bounds_.top);
    bounds_.left = ini.readInt(kSettingsSection, QStringLiteral("left"), bounds_.left);
    for (const IniBox& b : kIniBoxes)
        ticks_[b.box] = ini.readBool(kBoxesSection, b.key, ticks_.value(b.box));
    // "All" and "None" are not stored: they follow the boxes read, whatever they showed before.
    for (QLatin1String box : {kUdpAll, kUdpNone, kInfoAll, kInfoNone})
        ticks_[box] = false;
    // All four pair boxes are cleared before syncing because each sync reads the other box of its
    // pair; a stale None still ticked would keep All from coming on.
    syncudpcheckboxes();
    SyncInfoCheckboxes();
    // ticksChanged is emitted once, after all boxes have been read.
    emit ticksChanged();
    return true;
}

bool DebugLog::WriteTestandDebugINIdata(QString* error) const
{
    const QString path = TestandDebugINIfilename();
    // Unlike loading, writing without a station directory is an error.
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("no station directory");
        return false;
    }
    IniFile ini;
    // An existing file we cannot read is not overwritten: it may hold more than our keys.
    if (!ini.load(path, error))
        return false;
    ini.writeInt(kSettingsSection, QStringLiteral("width"), bounds_.width);
    ini.writeInt(kSettingsSection, QStringLiteral("height"), bounds_.height);
    ini.writeInt(kSettingsSection, QStringLiteral("top"), bounds_.top);
    ini.writeInt(kSettingsSection, QStringLiteral("left"), bounds_.left);
    // TCP and the All/None boxes have no key in the file and are not written.
    for (const IniBox& b : kIniBoxes)
        ini.writeBool(kBoxesSection, b.key, ticks_.value(b.box));
    return ini.save(error);
}

} // namespace qeb
