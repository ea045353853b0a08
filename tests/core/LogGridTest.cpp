// The in-memory log's row rules.
#include "core/LogGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace qeb;

namespace {

// Counts only gridReset calls, so the test can check that one clear sends exactly one reset.
struct CountingListener final : LogGridListener {
    int resets = 0;
    void gridReset() override { ++resets; }
    void rowsInserted(int, int) override {}
    void rowsRemoved(int, int) override {}
    void cellChanged(int, int) override {}
};

} // namespace

TEST(LogGrid, ClearingLeavesTheHeaderAndOneEmptyRow)
{
    LogGrid grid;
    CountingListener listener;
    grid.setListener(&listener);
    for (const char* call : {"K1ABC", "W2XYZ"}) {
        // The last row is the empty entry row. Filling it and then growing the count by one adds a
        // fresh empty row, so two loops leave two QSOs.
        const int r = grid.RowCount() - 1;
        grid.setCell(Colcall, r, call);
        grid.setCell(Colband, r, "20");
        grid.setRowCount(r + 2);
    }
    ASSERT_EQ(grid.qsoCount(), 2);
    // Clearing must leave the header row and one empty row, and send exactly one reset to the
    // listener.
    GridClear_Stringgrid(grid);
    EXPECT_EQ(grid.RowCount(), 2);
    for (int c = 0; c < kLogColumnCount; ++c)
        EXPECT_TRUE(grid.cell(c, 1).isEmpty()) << c; // nothing of the old first QSO stays
    EXPECT_EQ(grid.cell(Colcall, 0), "Call");
    EXPECT_EQ(listener.resets, 1);
    grid.setListener(nullptr);
}

TEST(LogGrid, SearchMarksNeverTakeTheOperatorsDeleteMark)
{
    LogGrid grid;
    grid.setRowCount(5);
    grid.setCell(Coldebug, 1, "D");
    grid.setCell(Coldebug, 2, "W");
    // markFound writes "F" into the debug column but leaves an operator's "D". Clearing the column
    // then empties "W" and "F" and keeps "D".
    markFound(grid, 1);
    markFound(grid, 3);
    EXPECT_EQ(grid.cell(Coldebug, 1), "D");
    EXPECT_EQ(grid.cell(Coldebug, 3), "F");
    Grid_Cleardebugcolumn(grid);
    EXPECT_EQ(grid.cell(Coldebug, 1), "D");
    EXPECT_EQ(grid.cell(Coldebug, 2), "");
    EXPECT_EQ(grid.cell(Coldebug, 3), "");
}

// The rows' texts are packed into shared chunks and rewritten as rows change; whatever the
// sequence of edits, every cell must read back as last written, copies must stay independent,
// the space of replaced rows must be given back, and the band numbers must follow the texts.
TEST(LogGrid, PackedRowsFollowEveryEditLikePlainTexts)
{
    // The fixed seed makes the 20000-step edit sequence the same on every run, so a failure can be
    // reproduced.
    std::mt19937 random(20261213);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const QStringList bands = {"20", "40", "80", "", "20m", "2"};
    // Band cells come from six texts, so many rows share a band. Other cells are empty one time in
    // four, otherwise 1 to 8 characters long, and comments are up to 2000 characters so chunks
    // fill quickly. About one character in ten is non-ASCII.
    const auto text = [&](int column) -> QString {
        if (column == Colband)
            return bands[pick(static_cast<int>(bands.size()))];
        if (pick(4) == 0)
            return QString();
        QString t;
        const int length = 1 + pick(column == Colcomments ? 2000 : 8);
        for (int i = 0; i < length; ++i)
            t += QChar(pick(10) == 0 ? u'\u00e9' + pick(50) : u'A' + pick(26)); // some non-ASCII
        return t;
    };

    LogGrid grid;
    // expected mirrors the grid: the header copied from row 0, QSO rows, and the trailing empty
    // row.
    std::vector<LogGrid::Row> expected(2);
    expected[0] = grid.row(0);
    std::size_t highestUnused = 0;
    bool rewritten = false;
    for (int step = 0; step < 20000; ++step) {
        const int qsos = static_cast<int>(expected.size()) - 2;
        const int action = pick(10);
        // A QSO is logged whenever fewer than 3 exist, so edits, removals and reversals always
        // have rows to work on. The last column is left out of new rows.
        if (action < 4 || qsos < 3) { // log a QSO into the last row
            LogGrid::Row row;
            for (int c = 0; c < kLogColumnCount - 1; ++c)
                row[static_cast<size_t>(c)] = text(c);
            const int r = grid.RowCount() - 1;
            grid.setRow(r, row);
            grid.setRowCount(r + 2);
            expected.back() = row;
            expected.emplace_back();
        } else if (action < 8) { // edit one cell, sometimes to a text of the same length
            const int r = 1 + pick(qsos);
            const int c = pick(kLogColumnCount);
            QString t = text(c);
            // Action 7 replaces a non-empty cell with x's of the same length, testing a rewrite
            // that needs no new space.
            if (action == 7 && !expected[static_cast<size_t>(r)][static_cast<size_t>(c)].isEmpty())
                t = QString(expected[static_cast<size_t>(r)][static_cast<size_t>(c)].size(), QLatin1Char('x'));
            grid.setCell(c, r, t);
            expected[static_cast<size_t>(r)][static_cast<size_t>(c)] = t;
        } else if (action == 8) {
            const int r = 1 + pick(qsos);
            grid.removeRow(r);
            expected.erase(expected.begin() + r);
        } else { // sort by reversing
            std::vector<int> order;
            for (int r = qsos; r >= 1; --r)
                order.push_back(r);
            grid.reorderQsoRows(order);
            // Only the QSO rows are reversed; the header and the empty last row keep their places.
            std::reverse(expected.begin() + 1, expected.end() - 1);
        }
        // rewritten turns true once unused bytes drop below their earlier peak, meaning replaced
        // space was reclaimed at least once.
        rewritten = rewritten || grid.unusedTextBytes() < highestUnused;
        highestUnused = std::max(highestUnused, grid.unusedTextBytes());
    }

    const auto sameAsExpected = [&](const LogGrid& g) {
        if (g.RowCount() != static_cast<int>(expected.size()))
            return testing::AssertionFailure() << "row count " << g.RowCount();
        for (int r = 0; r < g.RowCount(); ++r) {
            if (g.row(r) != expected[static_cast<size_t>(r)])
                return testing::AssertionFailure() << "row " << r;
            // Every 97th row serves as a partner. Two rows' band numbers must be equal exactly
            // when their band texts are.
            for (int other = 1; other < g.RowCount(); other += 97)
                if ((g.bandId(r) == g.bandId(other))
                    != (expected[static_cast<size_t>(r)][Colband] == expected[static_cast<size_t>(other)][Colband]))
                    return testing::AssertionFailure() << "band numbers of rows " << r << " and " << other;
        }
        return testing::AssertionSuccess();
    };
    EXPECT_TRUE(sameAsExpected(grid));
    ASSERT_GT(grid.qsoCount(), 1000);
    // Replaced blocks do not pile up: the unused part never grew far beyond the used part.
    EXPECT_TRUE(rewritten) << "the chunks were rewritten at least once";
    // Unused space must stay below half the used space plus 8 MiB.
    EXPECT_LT(grid.unusedTextBytes(), grid.textBytes() / 2 + (std::size_t(8) << 20));

    // The copy must match the grid. Edits to the copy must not show in the original, and assigning
    // the copy back brings those edits over.
    LogGrid copy = grid;
    EXPECT_TRUE(sameAsExpected(copy));
    copy.setCell(Colcall, 1, "COPY");
    copy.setCell(Coldebug, 2, "F");
    EXPECT_EQ(grid.cell(Colcall, 1), expected[1][Colcall]) << "a copy has texts of its own";
    EXPECT_EQ(grid.cell(Coldebug, 2), expected[2][Coldebug]);
    grid = copy;
    EXPECT_EQ(grid.cell(Colcall, 1), "COPY");
}

TEST(LogGrid, BandNumbersBeyondTheTableFallBackToTheText)
{
    LogGrid grid;
    // Three hundred distinct band texts exceed the band-number table, so later texts share
    // kBandIdOverflow. Looking up an overflowed or unknown text gives that number, and the cell
    // text is still kept.
    const int rows = 300; // more distinct band texts than the table holds
    grid.setRowCount(rows + 2);
    for (int r = 1; r <= rows; ++r)
        grid.setCell(Colband, r, QString::number(r));
    ASSERT_EQ(grid.findBandId(u"300"), LogGrid::kBandIdOverflow);
    int sharingTheNumber = 0;
    for (int r = 1; r <= rows; ++r)
        sharingTheNumber += grid.bandId(r) == LogGrid::kBandIdOverflow;
    EXPECT_GT(sharingTheNumber, 0);
    EXPECT_EQ(grid.findBandId(u"7"), grid.bandId(7));
    EXPECT_EQ(grid.findBandId(u"no such band"), LogGrid::kBandIdOverflow) << "must be compared by text";
    EXPECT_EQ(grid.cell(Colband, 300), "300");
}

TEST(LogGrid, RowAsOneTabSeparatedUtf8Line)
{
    LogGrid grid;
    grid.setCell(Colcall, 1, "OH2ÄÖ");
    grid.setCell(ColName, 1, QString::fromUtf8("Zoë\tand\r\n日本 😀"));
    // A lone high surrogate is not a complete character; it comes out as the UTF-8 replacement
    // character EF BF BD.
    grid.setCell(Colcomments, 1, QString(QChar(0xD83D)) + "x"); // half of a pair
    QByteArray line = "before|";
    // Each column is appended, separated by tabs, as UTF-8. A tab inside a cell becomes one blank
    // and "\r\n" becomes two, as the expected name shows. Empty cells give empty fields, and the
    // existing bytes of line are kept.
    appendRowAsTabLine(grid, 1, line);
    const QList<QByteArray> cells = line.mid(7).split('\t');
    ASSERT_EQ(cells.size(), kLogColumnCount);
    EXPECT_EQ(cells[Colcall], QByteArray("OH2ÄÖ"));
    EXPECT_EQ(cells[ColName], QByteArray("Zoë and  日本 😀"));
    EXPECT_EQ(cells[Colcomments], QByteArray("\xEF\xBF\xBDx"));
    EXPECT_EQ(cells[Coldate], QByteArray());
    EXPECT_TRUE(line.startsWith("before|")) << "added, not replaced";
    // gridRowAsTabLine must give the same text as the appended bytes, decoded as UTF-8.
    EXPECT_EQ(gridRowAsTabLine(grid, 1), QString::fromUtf8(line.mid(7)));
}
