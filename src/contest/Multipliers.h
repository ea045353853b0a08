// Multipliers: what multiplies the contest score, counted per band.
//
// Under the contest's scheme (SharedState::contestMultiplier) the multipliers of a band are
//   0 none:      nothing;
//   1 prefix:    the distinct call prefixes (determineprefix) of the band's QSOs;
//   2 exchange:  the distinct non-empty exchange multipliers (exchangeMultiplier of colSrx)
//                of the band's QSOs;
//   3 distance:  nothing;
//   4 countries: the distinct call prefixes of the band's QSOs that carry a received exchange.
//
// This module keeps, without any widget:
//   - the multiplier list of the band selected in the entry panel (MultiplierList; the main
//     window's list box shows it), with its label text "Band Multipliers: " + count;
//   - the band table (MultiplierBandTable): per band its QSO count and multiplier count;
//   - the list of valid multipliers read from the contest's multiplier file.
// It also answers whether a text would be a new multiplier and finds the QSOs that gave one.
// The windows apply the lists, texts and colours returned here.
//
// Multipliers compare without regard to case: a log may hold calls and exchanges in small
// letters (other programs' files, edits), and "nsw" is the same multiplier as "NSW".
//
// The log (LogGrid) is only read, except for the marker column, which the searches set to "F".
#pragma once

#include "core/Colour.h"

#include <QHash>
#include <QStringView>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace qeb {

class DialogPort;
class LogGrid;
class TracePort;
struct SharedState;

enum MultiplierScheme : int {
    MultiplierNone = 0,
    MultiplierPrefix = 1,
    MultiplierExchange = 2,
    MultiplierDistance = 3,
    MultiplierCountries = 4,
};

// The prefix of a call, as the prefix multiplier counts it, in capitals. Only the part up to
// and including the first "/" is looked at. Letters are "A" to "Z" in either case and digits
// "0" to "9" only. A call that starts with a letter (and is longer than one character) gives
// its leading letters followed by its digits, but never its last character as a digit:
// QAB5XY -> QAB5, Q1 -> Q, TEST -> TEST, q1abc -> Q1. Any other call gives its leading digits,
// the letters after them (again never the last character) and the digits after those:
// 0QA1Q -> 0QA1, 0Q1 -> 0Q1. The result may be empty (" Q1ABC", "/P").
QString callPrefix(const QString& call);

// The exchange multiplier of a received-exchange cell (colSrx): the cell without a leading
// serial number, without surrounding blanks. The program writes the cell as serial + " " +
// exchange when the contest has serial numbers ("001 NSW") and as " " + exchange when it has
// none (" NSW", " 14"), so a serial number is digits at the very start followed by blanks and
// more text: "001 NSW" -> "NSW", "002  14 NSW" -> "14 NSW", " 14 NSW" -> "14 NSW", "14" -> "14",
// "001 " -> "001". The result views the cell's text.
QStringView exchangeMultiplier(QStringView cell);

// The multiplier list: distinct texts, compared without regard to case (two texts are the same
// multiplier when their upper-case forms are equal). While sorting is on (the normal state) it
// keeps its entries in alphabetical order of their upper-case forms; with sorting off new
// entries go to the end, and switching it on again sorts. At most one entry is selected.
class MultiplierList {
public:
    int count() const { return static_cast<int>(entries_.size()); }
    const QString& at(int index) const { return entries_[static_cast<size_t>(index)].text; }
    QStringList entries() const;
    // The entry equal to the text, case ignored; null when there is none. Does not allocate for
    // a text without lower-case or non-ASCII characters (the per-row path of the band scan).
    const QString* find(QStringView text) const;
    bool contains(QStringView text) const { return find(text) != nullptr; }
    int indexOf(QStringView text) const;               // -1 when absent
    // Adds the text unless the list holds it already; true when added.
    bool add(const QString& text);
    bool remove(QStringView text);                      // the selection goes with it
    void clear();                                       // entries and selection
    bool sorted() const { return sorted_; }
    void setSorted(bool on);

    // Selects the entry equal to the text; none when the list does not hold it.
    void select(QStringView text);
    // Selects an entry known to be in the list (as find() or add() left it), without looking
    // it up again: the band scan selects one per QSO.
    void selectEntry(const QString& entryText) { selected_ = entryText; }
    int selectedIndex() const;                          // -1: none
    QString selectedText() const;                       // empty: none

private:
    struct Entry {
        QString text;
        QString key; // upper-case text
        // The key's first eight code units, four to a word: most comparisons end here.
        std::array<std::uint64_t, 2> head{};
    };
    struct Keyed {
        QString key;  // the entry's key; the hash key views it
        QString text; // the entry
    };
    static bool keyLess(const Entry& a, const Entry& b);

    std::vector<Entry> entries_;
    QHash<QStringView, Keyed> byKey_;
    QString selected_; // text of the selected entry; empty: none
    bool sorted_ = true;
};

// The band table: a header row "Band", "QSOs", "Mult"; one row per band with its name, its QSO
// count and its multiplier count (decimal texts); the last row is always empty.
class MultiplierBandTable {
public:
    enum Column : int { ColBand = 0, ColQSOs = 1, ColMult = 2 };
    static constexpr int kColumnCount = 3;
    using Row = std::array<QString, kColumnCount>;

    MultiplierBandTable(); // the header and one empty row

    int RowCount() const { return static_cast<int>(rows_.size()); }
    const QString& cell(int column, int row) const { return rows_[static_cast<size_t>(row)][static_cast<size_t>(column)]; }
    void setCell(int column, int row, const QString& text) { rows_[static_cast<size_t>(row)][static_cast<size_t>(column)] = text; }
    // Header and one empty row.
    void clear();
    // Writes the cells into the last (empty) row and appends a new empty row.
    void appendRow(const QString& band, const QString& qsos, const QString& mults);

    // The first row from 1 on whose band cell equals the band; with `trimCells` the cells are
    // trimmed before comparing. -1 when there is none.
    int findBand(const QString& band, bool trimCells) const;

    // The sum of a count column (ColQSOs, ColMult) over the bands; cells that are no number
    // count nothing.
    qint64 columnTotal(int column) const;

    // Each column gets a third of the grid's width.
    static int columnWidth(int gridWidth) { return gridWidth / 3; }

    // Selection (a click on a cell): the selected row, column and the row's band, trimmed.
    int SGMultipliersSR = -1;
    int SGMultipliersSelectedColumn = -1;
    QString SGMultipliersSelectedband;
    void SGMultipliersSelectCell(int column, int row);

    // Background of a row: header silver; otherwise even rows clevenrow, odd rows the window
    // colour; the row of the band in the entry panel's band field Clnewgridonband; the selected
    // row clselectedrow.
    Colour rowColour(int row, const QString& bandField, const SharedState& st, Colour windowColour) const;

private:
    std::vector<Row> rows_;
};

// What logging a QSO would do to its band's multipliers, told while the call is typed.
struct MultiplierHint {
    enum class Kind {
        None,   // the contest counts no multipliers this way, or there is nothing to count yet
        New,    // the QSO would bring this multiplier to the band
        Worked, // the band has this multiplier already
    };
    Kind kind = Kind::None;
    QString multiplier; // the prefix or exchange the QSO would count
    bool operator==(const MultiplierHint&) const = default;
};

class Multipliers {
public:
    Multipliers(SharedState& st, TracePort& trace);

    // --- What the main window shows
    MultiplierList ListBoxmultipliers;   // the selected band's multipliers
    MultiplierBandTable SGMultipliers;   // QSOs and multipliers per band
    QString Label8multipliers;           // the label above the band table
    // The lines of the contest's multiplier file, and whether the file was found when the
    // contest was applied (the contest editor clears the flag when it clears its data).
    QStringList MultipliersStringlist;
    bool FlagMultiplerFileExists = false;

    // Main window created: the band table gets its header and one empty row; the label empties.
    void initializeSGmultipliers();

    // Contest applied: the band table gets one row "band", "0", "0" per band, in the order
    // of the entry panel's band list.
    void PutBandsinMultiplierMatrix(const QStringList& bandList);

    // Contest applied: reads FileContestMultipliers, one valid multiplier per line (UTF-8, else
    // Windows-1252). A missing file leaves MultipliersStringlist as it was.
    void LoadListBoxMultipliers();

    // Computes DXprefix from the call and adds it to the multiplier list (if new) and selects
    // it. A call that is blank changes nothing; an empty prefix is never added.
    void determineprefix(const QString& call);

    // Rebuilds the multiplier list from the log's QSOs on the band (exactly that band text).
    void DetermineMultipliersForBand(const LogGrid& log, const QString& band);

    // A QSO was just logged into row `row` (the end of the log) on the band: the band table
    // counts it, and the multiplier list takes that QSO's multiplier alone when it shows that
    // band (a list of another band is rebuilt for it); the band's "Mult" cell and the label
    // follow. The same result as counting the band afresh, in time independent of the log.
    void addLoggedQso(const LogGrid& log, int row, const QString& band);

    // Counts one more QSO on the band; a band without a row gets one with "1", "1".
    void AddQSOtoSGmultipliers(const QString& band);

    // The band's "Mult" cell := count, the label follows. Unknown or empty band: no change.
    void incrementmultipliersforband(const QString& band, int count);

    // The text as an integer plus one; "???" (and an error line) when it is not an integer.
    QString incrementcellvalue(const QString& text);

    // Log loaded: counts every QSO of the log into the band table.
    void SetUpQSOcountforbandinSGmultipliers(const LogGrid& log);

    // Log loaded: the "Mult" cell of every band of the list, from the log. The multiplier list
    // is left holding the last band's multipliers; the entry panel's band field is meant to
    // show each band while it is worked, so it ends on the last band of the list.
    void PutMultipliersinMultiplierMatrix(const LogGrid& log, const QStringList& bandList);

    // True when the text would be a new multiplier: under the prefix scheme no logged call
    // begins with it, under the exchange scheme no QSO's exchange multiplier equals the text
    // without surrounding blanks (an exchange as typed in the entry panel, no serial number in
    // front); case ignored in both. The rows that say otherwise are marked "F" (earlier marks
    // stay). Other schemes: true. A blank text is no multiplier: false, nothing marked.
    bool ItsaNewMuliplierinTheLog(LogGrid& log, const QString& text);

    // Lists in `prior` (the prior-contacts grid, emptied first) the QSOs whose cell in the
    // column begins with the text (case ignored), most recent first, and marks them "F" in the
    // log after emptying its marker column. A blank text does nothing.
    void Searchlogforprefix(LogGrid& log, LogGrid& prior, const QString& text, int column);

    // The same for the QSOs whose exchange multiplier is the text without surrounding blanks
    // (case ignored).
    void Searchlogforexchange(LogGrid& log, LogGrid& prior, const QString& text);

    // A click on an entry of the multiplier list: empties the marker column, then searches the
    // calls (prefix scheme) or the exchange multipliers (exchange scheme) for the entry.
    void ListBoxmultipliersClick(LogGrid& log, LogGrid& prior, const QString& entry);

    // The multiplier list's menu item: "Delete " + the selected entry.
    QString deleteMenuCaption() const;
    // Asks " Delete <entry>" / "Are you sure ?"; on yes removes the selected entry and sets the
    // band's "Mult" cell to the new count. The log is not changed. False when nothing was
    // selected or the operator said no.
    bool deleteSelectedMultiplier(DialogPort& dialogs, const QString& bandField);

    // The multiplier a QSO with this call and received exchange (as typed in the entry panel)
    // would count on the band, and whether the band has it: the prefix of the call (prefix and
    // countries schemes) or the exchange without surrounding blanks (exchange scheme), looked
    // up as the band scan counts it. The list is not changed; when it shows another band, the
    // band's rows are read.
    MultiplierHint hintFor(const LogGrid& log, const QString& call, const QString& exchange, const QString& band) const;

    // A received exchange chosen in the entry panel. Checked only when it is not blank, the
    // contest counts multipliers and a multiplier file was loaded: an exchange that the file
    // does not list (case and surrounding blanks ignored) gets the error "<exchange> is not
    // valid" and no colour; a listed one gets Clnewgridonband when it would be a new
    // multiplier, else cllogpanel. No check: no colour.
    std::optional<Colour> checkReceivedExchange(LogGrid& log, const QString& exchange, DialogPort& dialogs);

private:
    void setLabelCount(int count);
    bool takePrefix(QStringView call); // determineprefix without the label; true: added
    // Rebuilds the list for the band from its rows (those whose band cell is the band).
    void countBand(const LogGrid& log, const QString& band, const std::vector<int>& rows);
    // The multiplier of row r under the scheme goes into the list (if new) and is selected.
    void takeRow(const LogGrid& log, int r, int scheme);

    QString listBand_; // the band the multiplier list was counted for; empty: none

    SharedState& st_;
    TracePort& trace_;
};

} // namespace qeb
