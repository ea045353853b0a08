/*
 * Checks Misc_CreateADIFline, which turns an AdifRecord into one ADIF line, along with
 * Misc_ClearADIFRecord and the three-digit stuffstring. Whole lines are compared as std::string,
 * so every blank, tag spelling, field order and length counts. exampleRecord supplies a typical
 * contest record for the reference line and for the clearing test.
 */
#include "core/AdifWriter.h"

#include <gtest/gtest.h>

using namespace qeb;

namespace {

// Every field set here appears in the reference line, so an empty line after clearing shows that
// all of them were emptied.
AdifRecord exampleRecord()
{
    AdifRecord r;
    r.ADIFCallsign = "N0CALL";
    r.ADIFDate = "20240518";
    r.ADIFTime = "0312";
    r.ADIFMode = "SSB";
    r.ADIFband = "20";
    r.ADIFFrequencyString = "14.250";
    r.ADIFTx = "59";
    r.ADIFRx = "59";
    r.ADIFPower = "100";
    r.ADIFstation_callsign = "CALLSIGN";
    r.ADIFSrx = "003 QLD";
    r.ADIFstx = "012 SA";
    r.ADIFMyGrid = "IO91";
    return r;
}

} // namespace

TEST(AdifWriter, WritesTheReferenceLineByteForByte)
{
    AdifRecord r = exampleRecord();
    // The line starts with a blank, and each tag is followed by one blank and then "<EOR>". Band
    // "20" is written "20M", and fields left empty, such as submode or name, produce no tag.
    EXPECT_EQ(Misc_CreateADIFline(r).toStdString(),
              " <call:6>N0CALL <qso_date:8>20240518 <time_on:4>0312 <mode:3>SSB <band:3>20M <FREQ:6>14.250 "
              "<rst_sent:2>59 <rst_rcvd:2>59 <tx_pwr:3>100 <station_callsign:8>CALLSIGN <srx:7>003 QLD "
              "<stx:6>012 SA <my_gridsquare:4>IO91 <EOR>");
    EXPECT_EQ(r.ADIFCallsign, "N0CALL"); // the record is not changed
}

TEST(AdifWriter, EveryFieldInOrderWithItsTagSpelling)
{
    AdifRecord r;
    // The blanks around the call are dropped, so its tag gives length 5.
    r.ADIFCallsign = " K1ABC ";
    r.ADIFGridsquare = "FN42";
    r.ADIFDate = "20240101";
    r.ADIFTime = "1200";
    r.ADIFMode = "MFSK";
    r.ADIFSubMode = "FT4";
    r.ADIFband = "70c";
    r.ADIFFrequencyString = "432.100";
    r.ADIFTx = "-10";
    r.ADIFRx = "-12";
    r.ADIFPower = "5";
    r.ADIFName = "Jo";
    r.ADIFQTH = "Here";
    r.ADIFComments = "hi";
    r.ADIFIOTA = "OC-001";
    r.ADIFqslsent = "Y";
    r.ADIFqslreceived = "N";
    r.ADIFstation_callsign = "VK2XX";
    r.ADIFSATNAME = "AO-91";
    r.ADIFSrx = "1";
    r.ADIFstx = "2";
    r.ADIFState = "NSW";
    r.ADIFMyGrid = "QF56";
    r.ADIFSig = "POTA";
    r.ADIFSigInfo = "VK-0001";
    r.ADIFDateOff = "2024/01/02";
    r.ADIFTimeOff = "1201";
    r.ADIFOperator = "VK2YY";
    // This fixes the order of all fields and the exact tag casing, for example "<FREQ:",
    // "<QSL_rcvd:" and "<Sat_Name:". "70c" is written "70cM" and the end date "2024/01/02" loses
    // its slashes.
    EXPECT_EQ(Misc_CreateADIFline(r).toStdString(),
              " <call:5>K1ABC <gridsquare:4>FN42 <qso_date:8>20240101 <time_on:4>1200 <mode:4>MFSK <submode:3>FT4"
              " <band:4>70cM <FREQ:7>432.100 <rst_sent:3>-10 <rst_rcvd:3>-12 <tx_pwr:1>5 <name:2>Jo <qth:4>Here"
              " <comment:2>hi <iota:6>OC-001 <qsl_sent:1>Y <QSL_rcvd:1>N <station_callsign:5>VK2XX"
              " <Sat_Name:5>AO-91 <srx:1>1 <stx:1>2 <state:3>NSW <my_gridsquare:4>QF56 <SIG:4>POTA"
              " <SIG_INFO:7>VK-0001 <QSO_DATE_OFF:8>20240102 <TIME_OFF:4>1201 <Operator:5>VK2YY <EOR>");
}

TEST(AdifWriter, EdgeCases)
{
    struct Case {
        const char* what;
        void (*fill)(AdifRecord&);
        const char* line;
    };
    // An empty record gives an empty string, not a bare "<EOR>". A value of one blank counts as
    // absent, while a leading blank in a longer value is kept and counted (" QLD" is 4). Band
    // "0.7" is written as "70cM". Lengths count UTF-8 bytes, so "Montréal" is 9.
    const Case cases[] = {
        {"empty record", [](AdifRecord&) {}, ""},
        {"no call but a date", [](AdifRecord& r) { r.ADIFDate = "20240518"; }, " <qso_date:8>20240518 <EOR>"},
        {"one blank is absent", [](AdifRecord& r) { r.ADIFCallsign = "A1A"; r.ADIFSrx = " "; }, " <call:3>A1A <EOR>"},
        {"leading blank is kept and counted", [](AdifRecord& r) { r.ADIFCallsign = "A1A"; r.ADIFSrx = " QLD"; },
         " <call:3>A1A <srx:4> QLD <EOR>"},
        {"band 0.7", [](AdifRecord& r) { r.ADIFband = "0.7"; }, " <band:4>70cM <EOR>"},
        {"band 2", [](AdifRecord& r) { r.ADIFband = "2"; }, " <band:2>2M <EOR>"},
        {"six-figure time keeps its true length", [](AdifRecord& r) { r.ADIFTime = "031209"; },
         " <time_on:6>031209 <EOR>"},
        {"end time keeps its true length", [](AdifRecord& r) { r.ADIFTimeOff = "031209"; },
         " <TIME_OFF:6>031209 <EOR>"},
        {"end date of another length", [](AdifRecord& r) { r.ADIFDateOff = "20240518"; },
         " <QSO_DATE_OFF:6>202451 <EOR>"},
        {"longer QSL flag counts its length", [](AdifRecord& r) { r.ADIFqslsent = "YES"; },
         " <qsl_sent:3>YES <EOR>"},
        {"lengths are UTF-8 bytes", [](AdifRecord& r) { r.ADIFQTH = QString::fromUtf8("Montréal"); },
         " <qth:9>Montréal <EOR>"},
    };
    for (const Case& c : cases) {
        AdifRecord r;
        c.fill(r);
        EXPECT_EQ(Misc_CreateADIFline(r).toStdString(), c.line) << c.what;
    }
}

TEST(AdifWriter, ClearKeepsOnlyTheLineAndSerialsHaveThreeDigits)
{
    AdifRecord r = exampleRecord();
    r.ADIFLogLine = "x";
    Misc_ClearADIFRecord(r);
    EXPECT_EQ(r.ADIFLogLine, "x");
    // The log line survives clearing but is not written, so the output is empty.
    EXPECT_EQ(Misc_CreateADIFline(r), QString());
    // stuffstring pads with leading zeros to three digits: 7 → "007", 0 → "000".
    EXPECT_EQ(stuffstring(7), "007");
    EXPECT_EQ(stuffstring(42), "042");
    EXPECT_EQ(stuffstring(123), "123");
    EXPECT_EQ(stuffstring(0), "000");
}
