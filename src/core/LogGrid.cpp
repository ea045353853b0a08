#include "core/LogGrid.h"

#include "core/ModeList.h"
#include "core/SharedState.h"

namespace qeb {

LogGrid::LogGrid()
{
    rows_.resize(2);
    const QStringList& header = headerTexts();
    for (int c = 0; c < kLogColumnCount; ++c)
        rows_[0][static_cast<size_t>(c)] = header[c];
}

void LogGrid::setRowCount(int count)
{
    const int before = RowCount();
    const int after = std::max(count, 2);
    if (after < before)
        ++changes_;
    rows_.resize(static_cast<size_t>(after));
    if (!listener_ || after == before)
        return;
    if (after > before)
        listener_->rowsInserted(before, after - 1);
    else
        listener_->rowsRemoved(after, before - 1);
}

void LogGrid::removeRow(int r)
{
    if (r < 1 || r >= RowCount() - 1)
        return;
    rows_.erase(rows_.begin() + r);
    ++changes_;
    if (listener_)
        listener_->rowsRemoved(r, r);
}

void LogGrid::reorderQsoRows(const std::vector<int>& order)
{
    std::vector<Row> reordered;
    reordered.reserve(rows_.size());
    reordered.push_back(std::move(rows_[0]));
    for (int old : order)
        reordered.push_back(std::move(rows_[static_cast<size_t>(old)]));
    reordered.push_back(std::move(rows_.back()));
    rows_ = std::move(reordered);
    notifyReset();
}

void LogGrid::notifyCellChanged(int column, int row)
{
    if (column != Coldebug)
        ++changes_;
    if (listener_)
        listener_->cellChanged(column, row);
}

void LogGrid::notifyReset()
{
    ++changes_;
    if (listener_)
        listener_->gridReset();
}

const QStringList& LogGrid::headerTexts()
{
    static const QStringList texts = {
        QStringLiteral("Date"),     QStringLiteral("Time"),     QStringLiteral("Call"),    QStringLiteral("Band"),
        QStringLiteral("Rx"),       QStringLiteral("Tx"),       QStringLiteral("Mode"),    QStringLiteral("Power"),
        QStringLiteral("Grid"),     QStringLiteral("Name"),     QStringLiteral("QTH"),     QStringLiteral("Comments"),
        QStringLiteral("IOTA"),     QStringLiteral("R"),        QStringLiteral("S"),       QStringLiteral("Submode"),
        QStringLiteral("Freq"),     QStringLiteral("My call"),  QStringLiteral("Sat name"), QStringLiteral("My grid"),
        QStringLiteral("C rx"),     QStringLiteral("C tx"),     QStringLiteral("State"),   QStringLiteral("SIG"),
        QStringLiteral("SIG info"), QStringLiteral("Date off"), QStringLiteral("Time off"), QStringLiteral("DB"),
    };
    return texts;
}

int LogGrid::defaultWidth(int column, const SharedState& st)
{
    switch (column) {
    case Coldate: return 62;
    case Coltime: return 29;
    case Colcall: return 70;
    case Colband: return st.DFcolband;
    case Colrx: return 24;
    case Coltx: return 24;
    case ColMode: return 45;
    case ColPower: return 40;
    case Colgrid: return st.DFcolgrid;
    case ColName: return st.DFcolname;
    case colqth: return st.DFcolQTH;
    case Colcomments: return st.DFcolcomments;
    case coliota: return st.DFcoliota;
    case Colqslreceived: return st.DFColqslreceived;
    case Colqslsent: return st.DFcolqslsent;
    case colsubmode: return st.DFcolsubmode;
    case colfreq: return st.DFcolfreq;
    case colmycall: return st.DFcolmycall;
    case colsatname: return st.DFcolsatname;
    case colmygrid: return st.DFcolmygrid;
    case colSrx: return st.DFcolSrx;
    case colstx: return st.DFcolstx;
    case colstate: return st.DFcolstate;
    case ColSig: return st.DFcolsig;
    case ColSigInfo: return st.DFcolsiginfo;
    default: return 0; // end date, end time and marker are hidden
    }
}

void GridClear_Stringgrid(LogGrid& grid)
{
    grid.setRowCount(2);
    grid.row(1) = LogGrid::Row{}; // the row that stays must be empty too
    grid.notifyReset();
}

void Grid_Cleardebugcolumn(LogGrid& grid)
{
    for (int r = 1; r < grid.RowCount(); ++r) {
        const QString& marker = grid.cell(Coldebug, r);
        if (!marker.isEmpty() && marker != QLatin1String("D"))
            grid.setCell(Coldebug, r, QString());
    }
}

void markFound(LogGrid& grid, int row)
{
    if (grid.cell(Coldebug, row) != QLatin1String("D"))
        grid.setCell(Coldebug, row, QStringLiteral("F"));
}

void loadSGtestrow(LogGrid& grid, int r, const AdifRecord& rec, QStringList& modesubmodelist)
{
    LogGrid::Row& row = grid.row(r);
    row[Coldate] = rec.ADIFDate;
    row[Coltime] = rec.ADIFTime;
    row[Colband] = rec.ADIFband;
    row[Colcall] = rec.ADIFCallsign;
    row[Colrx] = rec.ADIFRx;
    row[Coltx] = rec.ADIFTx;
    const ModeCells modes = adjustforsubmode(rec, modesubmodelist);
    row[ColMode] = modes.mode;
    row[colsubmode] = modes.submode;
    row[ColPower] = rec.ADIFPower;
    row[Colgrid] = rec.ADIFGridsquare;
    row[ColName] = rec.ADIFName;
    row[colqth] = rec.ADIFQTH;
    row[Colcomments] = rec.ADIFComments;
    row[Colqslsent] = rec.ADIFqslsent;
    row[Colqslreceived] = rec.ADIFqslreceived;
    row[colfreq] = rec.ADIFFrequencyString;
    row[coliota] = rec.ADIFIOTA;
    row[colmycall] = rec.ADIFstation_callsign;
    row[colsatname] = rec.ADIFSATNAME;
    row[colmygrid] = rec.ADIFMyGrid;
    row[colSrx] = rec.ADIFSrx;
    row[colstx] = rec.ADIFstx;
    row[colstate] = rec.ADIFState;
    row[ColSig] = rec.ADIFSig;
    row[ColSigInfo] = rec.ADIFSigInfo;
    row[coldateoff] = rec.ADIFDateOff;
    row[coltimeoff] = rec.ADIFTimeOff;
    grid.setRowCount(grid.RowCount() + 1);
}

void recordFromGridRow(const LogGrid& grid, int r, AdifRecord& rec, const QStringList& modesubmodelist,
                       bool rr73filter, TracePort& trace)
{
    const LogGrid::Row& row = grid.row(r);
    const QString line = rec.ADIFLogLine;
    rec = AdifRecord{};
    rec.ADIFLogLine = line;
    rec.ADIFDate = QString(row[Coldate]).remove(QLatin1Char('/'));
    rec.ADIFTime = row[Coltime];
    rec.ADIFband = row[Colband];
    rec.ADIFCallsign = row[Colcall];
    rec.ADIFRx = row[Colrx];
    rec.ADIFTx = row[Coltx];
    adjustsaveforsubmode(rec, row[ColMode], row[colsubmode], row[Coldate], row[Coltime], modesubmodelist, trace);
    rec.ADIFPower = row[ColPower];
    rec.ADIFGridsquare = row[Colgrid].trimmed();
    rec.ADIFName = row[ColName];
    rec.ADIFComments = row[Colcomments].trimmed();
    rec.ADIFqslsent = row[Colqslsent];
    rec.ADIFqslreceived = row[Colqslreceived];
    rec.ADIFFrequencyString = row[colfreq];
    rec.ADIFIOTA = row[coliota].trimmed();
    rec.ADIFstation_callsign = row[colmycall];
    rec.ADIFSATNAME = row[colsatname];
    rec.ADIFMyGrid = row[colmygrid];
    rec.ADIFSrx = row[colSrx];
    rec.ADIFstx = row[colstx];
    rec.ADIFState = row[colstate];
    rec.ADIFSig = row[ColSig];
    rec.ADIFSigInfo = row[ColSigInfo];
    rec.ADIFDateOff = row[coldateoff].trimmed();
    rec.ADIFTimeOff = row[coltimeoff].trimmed();
    rec.ADIFQTH = row[colqth].trimmed();
    if (rr73filter && rec.ADIFGridsquare == QLatin1String("-73-"))
        rec.ADIFGridsquare.clear();
}

QString gridRowAsTabLine(const LogGrid& grid, int r)
{
    const LogGrid::Row& row = grid.row(r);
    QString line;
    for (int c = 0; c < kLogColumnCount; ++c) {
        if (c)
            line += QLatin1Char('\t');
        for (QChar ch : row[static_cast<size_t>(c)])
            line += (ch == QLatin1Char('\t') || ch == QLatin1Char('\n') || ch == QLatin1Char('\r')) ? QLatin1Char(' ') : ch;
    }
    return line;
}

} // namespace qeb
