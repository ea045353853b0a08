// A station with the start-up Cabrillo layout and a way to put QSOs into its log grid.
#pragma once

#include "core/Defaults.h"
#include "core/LogGrid.h"
#include "core/SharedState.h"
#include "fakes/FakeClock.h"

#include <QTemporaryDir>

namespace qeb::test {

// A 20 m SSB QSO on 2024-03-15 at 1234 with numbers-only exchanges, held as the text the grid
// cells take; tests change single fields.
struct Qso {
    QString date = QStringLiteral("2024/03/15");
    QString time = QStringLiteral("1234");
    QString call = QStringLiteral("DXCALL");
    QString band = QStringLiteral("20");
    QString mode = QStringLiteral("SSB");
    QString freq = QStringLiteral("14.195");
    QString tx = QStringLiteral("59");
    QString stx = QStringLiteral("001");
    QString rx = QStringLiteral("59");
    QString srx = QStringLiteral("017");
    QString mycall = QStringLiteral("MYCALL");
    QString mark; // the marker cell ("D": deleted)
};

// Writes the QSO into the grid's current last row and appends a new row below, so successive calls
// fill consecutive rows; in these tests the first QSO added is read as row 1.
inline void addQso(LogGrid& grid, const Qso& q)
{
    const int r = grid.RowCount() - 1;
    grid.setRowCount(grid.RowCount() + 1);
    grid.setCell(Coldate, r, q.date);
    grid.setCell(Coltime, r, q.time);
    grid.setCell(Colcall, r, q.call);
    grid.setCell(Colband, r, q.band);
    grid.setCell(ColMode, r, q.mode);
    grid.setCell(colfreq, r, q.freq);
    grid.setCell(Coltx, r, q.tx);
    grid.setCell(colstx, r, q.stx);
    grid.setCell(Colrx, r, q.rx);
    grid.setCell(colSrx, r, q.srx);
    grid.setCell(colmycall, r, q.mycall);
    grid.setCell(Coldebug, r, q.mark);
}

// dir is declared before st, so the temporary directory exists when the constructor hands its path
// to Misc_initialisevariables; call, locator and contest name are then set for the tests.
struct CabrilloStation {
    QTemporaryDir dir;
    FakeClock clock;
    SharedState st;
    LogGrid grid;

    CabrilloStation()
    {
        Misc_initialisevariables(st, dir.path() + QStringLiteral("/"), clock);
        st.Mycall = QStringLiteral("MYCALL");
        st.Mygrid = QStringLiteral("JO62QM");
        st.ContestName = QStringLiteral("SPRINT");
    }

    // Turns all twelve QSO-line column flags on or off at once.
    void allColumns(bool on)
    {
        for (bool* f : {&st.FlagCabrilloFreq, &st.FlagCabrilloMode, &st.FlagCabrilloDate, &st.FlagCabrilloTime,
                        &st.FlagCabrilloMyCall, &st.FlagCabrilloTXreport, &st.FlagCabrilloTXnumber,
                        &st.FlagCabrilloTXexchange, &st.FlagCabrilloDXcall, &st.FlagCabrilloRXReport,
                        &st.FlagCabrilloRXnumber, &st.FlagCabrilloRXexchange})
            *f = on;
    }
};

// A line of `length` characters: blanks with each text placed at its 1-based position.
struct Placed {
    int position;
    const char* text;
};
// Pads start with blanks to length, then overwrites from each 1-based position: placed("QSO:",
// {{6, "14195"}}, 11) gives "QSO: 14195 ".
inline QString placed(const QString& start, std::initializer_list<Placed> fields, int length)
{
    QString line = start + QString(length - start.size(), QLatin1Char(' '));
    for (const Placed& f : fields)
        line.replace(f.position - 1, static_cast<qsizetype>(strlen(f.text)), QString::fromLatin1(f.text));
    return line;
}

} // namespace qeb::test
