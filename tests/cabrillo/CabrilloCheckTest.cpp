// The pre-submission check: one fault at a time in an otherwise clean entry.
#include "cabrillo/CabrilloCheck.h"
#include "cabrillo/CabrilloTestLog.h"

#include <gtest/gtest.h>

#include <functional>

using namespace qeb;
using namespace qeb::test;

namespace {

// One fault case: a name printed on failure, a lambda that spoils the station, the header or one
// of the two QSOs, and the exact findings expected in order; an empty list means the entry passes.
struct CheckCase {
    const char* name;
    std::function<void(CabrilloStation&, CabrilloHeader&, Qso& first, Qso& second)> fault;
    QStringList findings;
};

} // namespace

TEST(CabrilloCheck, FindsEachFaultOnItsOwn)
{
    // Shared tail of the bad-character finding, so the expected text is the call's prefix plus
    // this.
    const QString badCall = QStringLiteral(" holds characters Cabrillo does not allow (only A-Z, 0-9 and /)");
    // The expected texts give the period as 2024-03-15 0000 to 2359, so a QSO at 2359 on the 15th
    // is inside and one at 2359 on the 14th is before it: the end minute counts as inside.
    const CheckCase cases[] = {
        {"clean", [](CabrilloStation&, CabrilloHeader&, Qso&, Qso&) {}, {}},
        {"before the start", [](CabrilloStation&, CabrilloHeader&, Qso& a, Qso&) { a.date = "2024/03/14"; a.time = "2359"; },
         {"Row 1, DXCALL 2024/03/14 2359: before the contest start (2024-03-15 0000)"}},
        {"after the end", [](CabrilloStation&, CabrilloHeader&, Qso&, Qso& b) { b.date = "2024/03/16"; b.time = "0000"; },
         {"Row 2, OTHER 2024/03/16 0000: after the contest end (2024-03-15 2359)"}},
        {"the last minute is in", [](CabrilloStation&, CabrilloHeader&, Qso&, Qso& b) { b.time = "2359"; }, {}},
        {"a time that does not read", [](CabrilloStation&, CabrilloHeader&, Qso&, Qso& b) { b.time = "25x0"; },
         {"Row 2, OTHER 2024/03/15 25x0: the date or time does not read as YYYY/MM/DD and HHMM"}},
        {"no call", [](CabrilloStation&, CabrilloHeader&, Qso& a, Qso&) { a.call = " "; },
         {"Row 1, (no call) 2024/03/15 1234: left out of the entry: no call"}},
        {"a character Cabrillo forbids", [](CabrilloStation&, CabrilloHeader&, Qso& a, Qso&) { a.call = "W1AW-1"; },
         {"Row 1, W1AW-1 2024/03/15 1234: the call" + badCall}},
        {"no sent exchange", [](CabrilloStation&, CabrilloHeader&, Qso& a, Qso&) { a.stx = "001"; },
         {"Row 1, DXCALL 2024/03/15 1234: no sent exchange"}},
        {"no sent serial number", [](CabrilloStation&, CabrilloHeader&, Qso& a, Qso&) { a.stx = " NSW"; },
         {"Row 1, DXCALL 2024/03/15 1234: no sent serial number"}},
        {"no sent number, only the number column written",
         [](CabrilloStation& s, CabrilloHeader&, Qso& a, Qso&) {
             // With the exchange column off, the blank sent cell is still reported, as a missing
             // serial number, because the number column is written.
             s.st.FlagCabrilloTXexchange = false;
             a.stx = " ";
         },
         {"Row 1, DXCALL 2024/03/15 1234: no sent serial number"}},
        {"a missing exchange the layout does not write",
         [](CabrilloStation& s, CabrilloHeader&, Qso& a, Qso&) {
             // Here the exchange-less "001" yields nothing, since only the number column is
             // written.
             s.st.FlagCabrilloTXexchange = false;
             a.stx = "001";
         },
         {}},
        {"no received report", [](CabrilloStation&, CabrilloHeader&, Qso&, Qso& b) { b.rx = ""; },
         {"Row 2, OTHER 2024/03/15 1235: no received report"}},
        {"a mode without a Cabrillo code", [](CabrilloStation&, CabrilloHeader&, Qso& a, Qso&) { a.mode = "MT"; },
         {"Row 1, DXCALL 2024/03/15 1234: the mode \"MT\" has no Cabrillo code (CW, PH, FM, RY, DG)"}},
        {"no frequency and no band",
         [](CabrilloStation&, CabrilloHeader&, Qso& a, Qso&) {
             // With neither a frequency nor a band, the finding names the 000000 the writer puts
             // in.
             a.freq = "";
             a.band = "";
         },
         {"Row 1, DXCALL 2024/03/15 1234: no frequency and no known band; the frequency is written as 000000"}},
        {"a frequency that does not read", [](CabrilloStation&, CabrilloHeader&, Qso& a, Qso&) { a.freq = "14.1x"; },
         {"Row 1, DXCALL 2024/03/15 1234: the frequency \"14.1x\" does not read; the band's frequency is written"}},
        {"a frequency on another band than the one logged",
         [](CabrilloStation&, CabrilloHeader&, Qso& a, Qso&) { a.band = "40"; }, // 14.195 stays
         {"Row 1, DXCALL 2024/03/15 1234: the frequency \"14.195\" lies on the 20 band, the QSO is logged on 40"}},
        {"a category Cabrillo 3.0 does not know",
         [](CabrilloStation&, CabrilloHeader& h, Qso&, Qso&) { h.catOperator = "MULTI-ONE"; },
         {"Header: CATEGORY-OPERATOR \"MULTI-ONE\" is not a Cabrillo 3.0 category; allowed: SINGLE-OP, MULTI-OP, "
          "CHECKLOG"}},
        {"an unknown category that is not written",
         [](CabrilloStation& s, CabrilloHeader& h, Qso&, Qso&) {
             // Turning off the CATEGORY-OPERATOR line silences the unknown-category finding for
             // it.
             h.catOperator = "MULTI-ONE";
             s.st.Flag_CabrilloCatOperator = false;
         },
         {}},
        {"the trailing blank of ASSISTED is no fault",
         [](CabrilloStation&, CabrilloHeader& h, Qso&, Qso&) { h.catAssisted = "ASSISTED "; }, {}},
        {"the station call not set", [](CabrilloStation& s, CabrilloHeader&, Qso&, Qso&) { s.st.Mycall = "CALLSIGN"; },
         {"Header: the station call (CALLSIGN) is not set"}},
        {"text outside ASCII",
         [](CabrilloStation&, CabrilloHeader& h, Qso&, Qso& b) {
             // The header finding quotes the whole header line; the QSO finding names only the
             // row.
             h.name = QString::fromUtf8("Jürgen");
             b.srx = QString::fromUtf8("018 MÜN");
         },
         {QString::fromUtf8("Header: \"NAME: Jürgen\" holds characters outside ASCII"),
          "Row 2, OTHER 2024/03/15 1235: the QSO line holds characters outside ASCII"}},
        {"a duplicate", [](CabrilloStation&, CabrilloHeader&, Qso&, Qso& b) { b.call = "dxcall"; },
         {"Row 2, dxcall 2024/03/15 1235: duplicate of row 1 under the contest's rules; log checkers score it zero "
          "(mark it D to leave it out)"}},
        {"a duplicate of a deleted QSO is none",
         [](CabrilloStation&, CabrilloHeader&, Qso& a, Qso& b) {
             // Row 1 is marked D, so row 2 with the same call is no duplicate: deleted rows do not
             // count as earlier contacts.
             b.call = "DXCALL";
             a.mark = "D";
         },
         {}},
        {"a second QSO allowed on another band",
         [](CabrilloStation& s, CabrilloHeader&, Qso&, Qso& b) {
             // With duplicates judged per band, the same call on 40 is allowed; the frequency
             // moves to 7.1 too, else the band-mismatch finding would appear.
             s.st.DupeNone = false;
             s.st.DupebyBand = true;
             b.call = "DXCALL";
             b.band = "40";
             b.freq = "7.1";
         },
         {}},
    };
    // Each case gets its own station, header and QSOs, so no fault carries over into the next
    // case.
    for (const CheckCase& c : cases) {
        CabrilloStation s;
        s.st.conteststartsUTC = UtcRecord{2024, 3, 0, 15, 0, 0, 0, 0};
        s.st.contestendsUTC = UtcRecord{2024, 3, 0, 15, 23, 59, 0, 0};
        s.st.DupeNone = true;
        CabrilloHeader h;
        Qso a;
        // Both QSOs get a number and an exchange, since "001" alone is itself a finding ("no sent
        // exchange"); b differs in call, time and serial so it is no duplicate of a.
        a.stx = "001 NSW";
        a.srx = "017 VIC";
        Qso b = a;
        b.call = "OTHER";
        b.time = "1235";
        b.stx = "002 NSW";
        // The fault must be applied before addQso, which copies the QSO's fields into grid cells.
        c.fault(s, h, a, b);
        addQso(s.grid, a);
        addQso(s.grid, b);
        // Findings number the rows from 1 in the order added, so a is "Row 1" and b is "Row 2".
        EXPECT_EQ(checkCabrilloEntry(s.st, h, s.grid), c.findings) << c.name;
    }
}

TEST(CabrilloCheck, WithoutAContestPeriodNoTimeIsOutside)
{
    CabrilloStation s; // the contest dates were never set
    Qso q;
    q.date = "1999/01/01";
    q.stx = "001 NSW";
    q.srx = "017 VIC";
    addQso(s.grid, q);
    // With no contest period set, a QSO from 1999 gives no time finding, and the complete single
    // QSO gives no other.
    EXPECT_EQ(checkCabrilloEntry(s.st, CabrilloHeader{}, s.grid), QStringList());
}
