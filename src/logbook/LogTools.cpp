/*
 * Carries out the Tools-menu corrections. Each tool hands a lambda to forEachQsoRow, which copies
 * every QSO row out, lets the lambda edit the copy and stores it back, all under one BulkChange.
 * Most tools then set and return the save flag through markChanged. The comments-to-exchange tool
 * sets the flag only when a cell really changed.
 */
#include "logbook/LogTools.h"

#include "core/LogGrid.h"
#include "core/SharedState.h"

namespace qeb {

namespace {

// Exchanges are plain ASCII in the contest rules; other letters are left as the operator typed.
QString upperAToZ(const QString& text)
{
    QString out = text;
    for (QChar& ch : out) {
        const char16_t u = ch.unicode();
        // Only a to z are shifted: 'q' (0x71) minus 0x20 gives 'Q' (0x51), while 'ä' or a digit
        // stays as it is.
        if (u >= u'a' && u <= u'z')
            ch = QChar(static_cast<char16_t>(u - (u'a' - u'A')));
    }
    return out;
}

// Blanks and control characters (code 32 and below) off both ends, nothing else.
QString trimBlanksAndControls(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    // The comparison covers codes 0 to 32. On all-blank text `first` meets `last`, so mid returns
    // empty text.
    while (first < last && text.at(first).unicode() <= u' ')
        ++first;
    while (last > first && text.at(last - 1).unicode() <= u' ')
        --last;
    return text.mid(first, last - first);
}

// Runs `change` on every QSO row with the grid's listener told once at the end.
template <typename Change>
void forEachQsoRow(LogGrid& grid, Change change)
{
    const LogGrid::BulkChange bulk(grid);
    // Row 0 and the last row are skipped. A grid holding only the empty row has RowCount()-2 below
    // 1, so the loop never runs.
    for (int r = 1; r <= grid.RowCount() - 2; ++r) {
        LogGrid::Row row = grid.row(r);
        change(row);
        grid.setRow(r, row);
    }
}

bool markChanged(SharedState& st)
{
    // Always true here, so these tools enable "Save changes" even when no cell changed.
    st.flagneedtosave = true;
    return st.flagneedtosave;
}

} // namespace

bool AdjustSSBtoCW1Click(LogGrid& grid, SharedState& st)
{
    forEachQsoRow(grid, [](LogGrid::Row& row) {
        if (row[ColMode] != QLatin1String("SSB"))
            return;
        row[ColMode] = QStringLiteral("CW");
        // Appended without checking the report: "59" becomes "599", and "599" would become "5999".
        row[Colrx] += QLatin1Char('9');
        row[Coltx] += QLatin1Char('9');
    });
    return markChanged(st);
}

bool Adjustcommentstoexchange1Click(LogGrid& grid, SharedState& st)
{
    bool changed = false;
    forEachQsoRow(grid, [&changed](LogGrid::Row& row) {
        // Only the first dash counts: a comment "QTH- 12A-B \r" gives the exchange "12A-B".
        const qsizetype dash = row[Colcomments].indexOf(QLatin1Char('-'));
        if (dash < 0)
            return;
        const QString exchange = trimBlanksAndControls(row[Colcomments].mid(dash + 1));
        // An unchanged exchange leaves `changed` false, so running the tool again leaves the save
        // flag as it was.
        if (row[colSrx] == exchange)
            return;
        row[colSrx] = exchange;
        changed = true;
    });
    if (changed)
        st.flagneedtosave = true;
    // It can be true from earlier unsaved edits even when this tool changed nothing.
    return st.flagneedtosave;
}

bool Exchangetouppercase1Click(LogGrid& grid, SharedState& st)
{
    forEachQsoRow(grid, [](LogGrid::Row& row) {
        row[colSrx] = upperAToZ(row[colSrx]);
        row[colstx] = upperAToZ(row[colstx]);
    });
    return markChanged(st);
}

bool Adjustgridstoexchange1Click(LogGrid& grid, SharedState& st)
{
    forEachQsoRow(grid, [](LogGrid::Row& row) {
        row[colSrx] = upperAToZ(row[Colgrid]);
        row[colstx] = upperAToZ(row[colmygrid]);
    });
    return markChanged(st);
}

bool Addmygridtolog1Click(LogGrid& grid, SharedState& st)
{
    forEachQsoRow(grid, [&st](LogGrid::Row& row) { row[colmygrid] = st.Mygrid; });
    return markChanged(st);
}

} // namespace qeb
