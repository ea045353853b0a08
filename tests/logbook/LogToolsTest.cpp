/*
 * Tests the five log tools, each of which takes the grid and the shared state, rewrites every QSO
 * row and returns whether saving should be enabled. The first test is table-driven. It writes one
 * QSO into rows 1 to 3 and runs a tool. Then it requires that only the listed cells changed, that
 * the header row and the trailing empty row are untouched, and that the returned value equals
 * flagneedtosave. The other two tests run every tool on an empty log, and on a full log watched by
 * a listener that must see exactly one grid reset.
 */
#include "core/LogGrid.h"
#include "core/SharedState.h"
#include "fakes/RecordingPorts.h"
#include "logbook/LogTools.h"

#include <gtest/gtest.h>

#include <vector>

using namespace qeb;

namespace {

using Tool = bool (*)(LogGrid&, SharedState&);

// Pairs a tool with the name SCOPED_TRACE prints, so a failing loop pass names the tool.
struct NamedTool {
    const char* name;
    Tool tool;
    bool alwaysMarks; // sets the unsaved-changes flag even when nothing changed
};

// Only the comments-to-exchange tool leaves the flag as it was on an empty log; the other four set
// it whether or not any cell changed.
const NamedTool kTools[] = {
    {"Adjust SSB to CW", AdjustSSBtoCW1Click, true},
    {"Adjust comments to exchange", Adjustcommentstoexchange1Click, false},
    {"Convert exchange to uppercase", Exchangetouppercase1Click, true},
    {"Adjust grids to exchange", Adjustgridstoexchange1Click, true},
    {"Add mygrid to log", Addmygridtolog1Click, true},
};

struct Cell {
    int column;
    QString text;
};

// Builds a row by column index. Columns not named keep their default empty text, and a column
// named twice keeps the later text.
LogGrid::Row makeRow(const std::vector<Cell>& cells)
{
    LogGrid::Row row;
    for (const Cell& c : cells)
        row[static_cast<size_t>(c.column)] = c.text;
    return row;
}

// Counts a reset apart from all the finer notifications, so a test can require that a tool reports
// one reset and no row or cell events.
class CountingListener final : public LogGridListener {
public:
    void gridReset() override { ++resets; }
    void rowsInserted(int, int) override { ++other; }
    void rowsRemoved(int, int) override { ++other; }
    void cellChanged(int, int) override { ++other; }
    int resets = 0;
    int other = 0;
};

} // namespace

TEST(LogTools, ChangeEveryQsoRowAsTheTableSays)
{
    struct Case {
        const char* what;
        Tool tool;
        // Cells not listed here keep the default empty text, which some cases rely on, for example
        // the empty reports case.
        std::vector<Cell> before; // one QSO, written into every QSO row
        std::vector<Cell> changed; // the cells expected to differ afterwards
        bool marked;
    };
    // Worked cases: the reports "59" and "57" each get a 9 appended ("599", "579") and empty
    // reports become "9". Mode matching is exact, so "ssb" and "SSB " are left alone, yet the SSB
    // tool still marks the log. "012 SA-003 QLD" yields "003 QLD", the text after the first dash
    // with its ends trimmed. The submode "USB" is not in the expected changes, so it must survive.
    const Case cases[] = {
        {"SSB gets CW and a 9 on each report", AdjustSSBtoCW1Click,
         {{ColMode, "SSB"}, {Colrx, "59"}, {Coltx, "57"}, {colsubmode, "USB"}},
         {{ColMode, "CW"}, {Colrx, "599"}, {Coltx, "579"}}, true},
        {"SSB with empty reports", AdjustSSBtoCW1Click, {{ColMode, "SSB"}}, {{ColMode, "CW"}, {Colrx, "9"}, {Coltx, "9"}}, true},
        {"lower-case ssb is not SSB", AdjustSSBtoCW1Click, {{ColMode, "ssb"}, {Colrx, "59"}, {Coltx, "57"}}, {}, true},
        {"SSB with a blank is not SSB", AdjustSSBtoCW1Click, {{ColMode, "SSB "}, {Colrx, "59"}}, {}, true},
        {"CW stays", AdjustSSBtoCW1Click, {{ColMode, "CW"}, {Colrx, "599"}, {Coltx, "579"}}, {}, true},

        {"exchange after the first dash", Adjustcommentstoexchange1Click,
         {{Colcomments, "012 SA-003 QLD"}, {colSrx, "012"}}, {{colSrx, "003 QLD"}}, true},
        {"a lone dash empties the exchange", Adjustcommentstoexchange1Click, {{Colcomments, "-"}, {colSrx, "5"}}, {{colSrx, ""}}, true},
        {"later dashes belong to the exchange", Adjustcommentstoexchange1Click, {{Colcomments, "NAME-VK-2"}}, {{colSrx, "VK-2"}}, true},
        {"blanks and control characters off both ends", Adjustcommentstoexchange1Click,
         {{Colcomments, QStringLiteral("x- \t003 QLD\r\n\x01")}}, {{colSrx, "003 QLD"}}, true},
        {"no dash: nothing changes", Adjustcommentstoexchange1Click, {{Colcomments, "012 SA 003"}, {colSrx, "9"}}, {}, false},
        {"exchange already right: nothing changes", Adjustcommentstoexchange1Click,
         {{Colcomments, "SA-003 QLD"}, {colSrx, "003 QLD"}}, {}, false},

        {"a to z upper-cased, other letters kept", Exchangetouppercase1Click,
         {{colSrx, QStringLiteral("003 qld é")}, {colstx, "nsw"}, {Colcomments, "keep me"}},
         {{colSrx, QStringLiteral("003 QLD é")}, {colstx, "NSW"}}, true},

        {"locators upper-cased into the exchanges", Adjustgridstoexchange1Click,
         {{Colgrid, "qf56od"}, {colmygrid, "Qf44"}, {colSrx, "003"}, {colstx, "001"}},
         {{colSrx, "QF56OD"}, {colstx, "QF44"}}, true},
        {"empty locators empty the exchanges", Adjustgridstoexchange1Click,
         {{colSrx, "003"}, {colstx, "001"}}, {{colSrx, ""}, {colstx, ""}}, true},

        {"own locator filled", Addmygridtolog1Click, {{Colgrid, "JO01"}}, {{colmygrid, "QF56od"}}, true},
        {"own locator replaced", Addmygridtolog1Click, {{colmygrid, "JO01"}}, {{colmygrid, "QF56od"}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new grid and state, so no case sees another case's changes or flag.
        LogGrid grid;
        // Row 0 is the header, rows 1 to 3 hold the QSO and row 4 is the empty last row, giving 5
        // rows.
        grid.setRowCount(5); // three QSOs and the empty last row
        LogGrid::Row qso = makeRow(c.before);
        // Call and band sit in columns no tool is expected to touch, so overwriting them would
        // show up as a mismatch.
        qso[Colcall] = QStringLiteral("VK2ABC");
        qso[Colband] = QStringLiteral("20");
        for (int r = 1; r <= 3; ++r)
            grid.setRow(r, qso);
        SharedState st;
        // The mixed case of "QF56od" is expected verbatim in the own-locator cases, so that tool
        // copies Mygrid without changing case.
        st.Mygrid = QStringLiteral("QF56od");

        const bool enableSave = c.tool(grid, st);

        // The expected row is the original QSO with only the listed cells replaced.
        LogGrid::Row expected = qso;
        for (const Cell& cell : c.changed)
            expected[static_cast<size_t>(cell.column)] = cell.text;
        for (int r = 1; r <= 3; ++r)
            EXPECT_EQ(grid.row(r), expected) << "row " << r;
        EXPECT_EQ(grid.RowCount(), 5);
        EXPECT_EQ(grid.row(4), LogGrid::Row{}) << "the last row stays empty";
        // The header is compared with a new grid's row 0 rather than with fixed text.
        EXPECT_EQ(grid.row(0), LogGrid().row(0)) << "the header stays";
        EXPECT_EQ(st.flagneedtosave, c.marked);
        // The returned value must match the flag in every case, including cases where nothing
        // changed.
        EXPECT_EQ(enableSave, c.marked);
    }
}

// A new LogGrid has two rows, the header and the empty row, and a tool must leave both as they
// are.
TEST(LogTools, OnAnEmptyLogChangeNothingAndAllButCommentsMarkTheLog)
{
    for (const NamedTool& t : kTools) {
        // Starting with the flag set shows that no tool clears it, since the expected flag is
        // markedBefore || alwaysMarks.
        for (const bool markedBefore : {false, true}) {
            SCOPED_TRACE(std::string(t.name) + (markedBefore ? ", unsaved changes before" : ""));
            LogGrid grid;
            SharedState st;
            st.Mygrid = QStringLiteral("QF56");
            st.flagneedtosave = markedBefore;

            const bool enableSave = t.tool(grid, st);

            EXPECT_EQ(grid.RowCount(), 2);
            EXPECT_EQ(grid.row(1), LogGrid::Row{});
            EXPECT_EQ(grid.row(0), LogGrid().row(0));
            EXPECT_EQ(st.flagneedtosave, markedBefore || t.alwaysMarks);
            EXPECT_EQ(enableSave, st.flagneedtosave);
        }
    }
}

// Rows 1 to 10 hold a mode, a comment with a dash, a lower-case exchange and a lower-case locator,
// so every tool finds something to change.
TEST(LogTools, TellAViewOnceWhenDone)
{
    for (const NamedTool& t : kTools) {
        SCOPED_TRACE(t.name);
        LogGrid grid;
        grid.setRowCount(12);
        for (int r = 1; r <= 10; ++r)
            grid.setRow(r, makeRow({{ColMode, "SSB"}, {Colcomments, "A-1"}, {colSrx, "x"}, {Colgrid, "jo01"}}));
        CountingListener listener;
        // The listener is attached after the rows are filled, so only the tool's own notifications
        // are counted.
        grid.setListener(&listener);
        const LogGrid::Row before = grid.row(10);
        SharedState st;
        st.Mygrid = QStringLiteral("QF56");

        t.tool(grid, st);

        // Without a real change, a single reset would prove nothing about how changes are
        // reported.
        EXPECT_NE(grid.row(10), before) << "every tool has something to change here";
        EXPECT_EQ(listener.resets, 1);
        EXPECT_EQ(listener.other, 0);
    }
}
