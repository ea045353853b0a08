// The program's trace: the collector behind the debug window.
//
// Every part of the program reports through showdebugline(category, text). DebugLog decides
// whether the line is collected, gives it its form, keeps the collected lines for the whole
// run and tells the debug window about each new one (lineAdded), whether the window is shown
// or not. It also holds what the window's tick boxes mean (the filter and the All/None rules
// of both box groups), the find state, the window's settings file and the debug text files.
// The window only mirrors this state in its controls, so all of it is testable without a
// display.
//
// Line forms (time = UTC "hh:mm:ss"):
//   a known category: the category padded with blanks or cut to 15 characters, ":", the time,
//                     one blank, the text;
//   any other:        the category, " : ELSE: ", the time, one blank, the text's first line.
// Line ends inside a text (CR LF, CR) are kept as line feeds, as the window's list shows them.
// Filter: "Error" is collected while "Errors" is ticked, also outside debug mode. Everything
// else only in debug mode (Flag_debug): a known category while its box is ticked, any other
// category always.
//
// Tick boxes are addressed by the window's control names ("errors1", "Contest1", "all1" ...).
// User interface thread only; showdebugline may be called from within any event handler.
#pragma once

#include "core/Ports.h"
#include "core/SharedState.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace qeb {

class Clock;

// The debug window's size and position, kept here so the settings file can be read before
// the window applies them and written after it handed them back.
struct DebugWindowBounds {
    int width = 820;
    int height = 560;
    int top = 120;
    int left = 120;
    bool operator==(const DebugWindowBounds&) const = default;
};

// A match of a find: the start in the whole text (0-based) and its length.
struct TextMatch {
    qsizetype start = 0;
    qsizetype length = 0;
    bool operator==(const TextMatch&) const = default;
};

class DebugLog final : public QObject, public TracePort {
    Q_OBJECT
public:
    DebugLog(SharedState& state, const Clock& clock, QObject* parent = nullptr);

    // --- Collecting
    void showdebugline(const QString& category, const QString& text) override;
    const QStringList& lines() const { return lines_; }
    // The lines as the window's list shows them: joined by line feeds.
    QString wholeText() const { return lines_.join(QLatin1Char('\n')); }
    // Empties the list ("Clear"); the find position starts again at the beginning.
    void clear();

    // --- Tick boxes
    // Every box control name: the categories' boxes, "tcp1", and "all1", "None1", "All2", "None2".
    static QStringList boxNames();
    // false for a name that is not a box.
    bool isTicked(const QString& boxName) const;
    // Sets one box as it is, with no All/None rule (loading settings, tests).
    void setTicked(const QString& boxName, bool ticked);
    // The operator clicked a box, which now shows `ticked`. "All" and "None" of a group act on
    // its category boxes; any other box of a group brings that group's "All" and "None" in
    // line. Emits ticksChanged() so the window can show the result.
    void boxClicked(const QString& boxName, bool ticked);
    // "All"/"None" of the "TCP/UDP messages" group follow its five program boxes.
    void syncudpcheckboxes();
    // "All"/"None" of the "Information" group follow its seven category boxes.
    void SyncInfoCheckboxes();

    // --- Find ("Find text")
    // Searches the whole text for `text` without regard to case, from position it(). A text
    // other than the previous search starts at the beginning. Found: the next search with the
    // same text starts one character after this match. Not found (also for an empty text):
    // the next search starts at the beginning again.
    std::optional<TextMatch> findText(const QString& text);
    const QString& texttofind() const { return texttofind_; }
    const QString& last_search() const { return last_search_; }
    int it() const { return it_; } // 1-based position where the next search starts

    // --- Debug text files
    // Own call with every "/" replaced by "-", a blank, the UTC date as YYYY-MM-DD, " Debug.txt".
    QString proposedFileName() const;
    // Writes every line to `path` (UTF-8, CRLF line ends). An existing file gets an empty line
    // and "# Appending new data"; a new one starts with "Created on YYYY/MM/DD" and "<EOH>".
    // Then an empty line and the lines. Appends are flushed to the disk; a new file appears
    // whole or not at all. With no lines nothing is written and the result is true. On failure
    // the result is false, `error` says why, and the list is unchanged.
    bool appendtoexistingautosavefile(const QString& path, QString* error = nullptr);
    // appendtoexistingautosavefile, and on failure the operator is told: "QEB Contest error" /
    // "Appending to " + the file's name without its directory.
    bool saveReporting(const QString& path, DialogPort& dialog);
    // At the end of a run in debug mode with lines: saves them to DirTextFiles + the proposed
    // name without asking. True when there was nothing to save or the save worked.
    bool autosaveAtEnd(DialogPort& dialog);

    // --- The window's settings file
    // st.DirApplication + "zarozuzovo-Test.ini"; empty while the station directory is not set.
    QString TestandDebugINIfilename() const;
    // Reads the window's bounds and the category boxes, each key defaulting to the current
    // value, then brings both groups' "All"/"None" in line with the boxes read. A missing file,
    // or no station directory yet, changes nothing; an unreadable file gives false with `error`
    // set.
    bool LoadTestandDebugINIdata(QString* error = nullptr);
    // Writes the bounds and the category boxes, keeping whatever else the file holds. Without
    // a station directory nothing is written (false): never a file in the working directory.
    bool WriteTestandDebugINIdata(QString* error = nullptr) const;
    const DebugWindowBounds& bounds() const { return bounds_; }
    void setBounds(const DebugWindowBounds& bounds) { bounds_ = bounds; }

signals:
    void lineAdded(const QString& line);
    void cleared();
    void ticksChanged();

private:
    void addtomemo(const QString& line);

    SharedState& st_;
    const Clock& clock_;
    QStringList lines_;
    QHash<QString, bool> ticks_;
    QString texttofind_;
    QString last_search_;
    int it_ = 1;
    DebugWindowBounds bounds_;
};

} // namespace qeb
