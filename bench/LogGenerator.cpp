/*
 * Builds a realistic ADIF contest log in memory from a seeded Mersenne Twister, so a given seed
 * and QSO count give the same log each run. The header comes first. Then, for each QSO, the code
 * advances a UTC clock, draws the band, mode, call, exchange and optional name, fills one reused
 * AdifRecord and appends its ADIF line with CRLF. Every value comes from the one generator in a
 * fixed order of draws. Adding, removing or reordering a draw changes every record after it.
 */
#include "LogGenerator.h"

#include "core/AdifWriter.h"
#include "core/TimeTexts.h"
#include "logbook/LogStore.h"

#include <QDateTime>

#include <random>

namespace qeb::bench {

QByteArray generateContestLog(int qsoCount, unsigned seed)
{
    // The default seed in the header is 1, so callers that pass no seed all get the same log.
    std::mt19937 rng(seed);
    // Calls as a contest hears them: a country's prefix, a call-area digit and a two- or
    // three-letter suffix, so a log holds at most 100 x 10 distinct call prefixes (WPX-like).
    const char* countries[] = {
        "K",  "W",  "N",  "AA", "KA", "VE", "VA", "XE", "PY", "PU", "LU", "CE", "CX", "HK", "YV", "OA", "HC", "G",
        "M",  "GM", "GW", "EI", "F",  "DL", "DK", "DJ", "ON", "PA", "OZ", "SM", "SA", "LA", "OH", "ES", "YL", "LY",
        "SP", "SQ", "OK", "OM", "HA", "YO", "LZ", "YU", "9A", "S5", "OE", "HB", "I",  "IK", "IZ", "EA", "EC", "CT",
        "SV", "TA", "UA", "RA", "RU", "UR", "UT", "EU", "EW", "4X", "A6", "HZ", "VU", "BY", "BG", "BV", "JA", "JH",
        "JR", "JF", "HL", "DS", "XV", "HS", "9M", "9V", "YB", "YC", "DU", "VK", "ZL", "ZS", "5Z", "CN", "SU", "TF",
        "OY", "YS", "TI", "HP", "HI", "CO", "JY", "AP", "4S", "UN"};
    constexpr unsigned kCountries = sizeof(countries) / sizeof(countries[0]);
    const char* bands[] = {"160", "80", "40", "20", "15", "10", "6", "2", "70c"};
    const char* freqs[] = {"1.830", "3.550", "7.025", "14.025", "21.025", "28.025", "50.150", "144.200", "432.100"};
    const char* states[] = {"NSW", "VIC", "QLD", "SA", "WA", "TAS", "NT", "ACT"};
    const char* names[] = {"Bob", "Jürgen", "Zoë", "Ann", "Keiko", "José"};
    QByteArray out = logFileHeader(QStringLiteral("Created on 2024/05/18"));
    // About 230 bytes per record, so 100,000 QSOs reserve roughly 23 MB and the buffer does not
    // regrow while appending.
    out.reserve(out.size() + static_cast<qsizetype>(qsoCount) * 230);
    QDateTime t(QDate(2024, 5, 18), QTime(0, 0), Qt::UTC);
    AdifRecord r;
    for (int i = 1; i <= qsoCount; ++i) {
        // Gaps of 15 to 74 seconds, about 44.5 s on average, so 100,000 QSOs span roughly 51 days.
        t = t.addSecs(15 + static_cast<int>(rng() % 60));
        const int band = static_cast<int>(rng() % 9);
        // Ten equal outcomes: 0–4 CW (50%), 5–7 SSB (30%), 8–9 FT4 (20%).
        const unsigned mode = rng() % 10;
        // The record is reused, so it must be cleared; otherwise a name or FT4 submode from an
        // earlier QSO would carry into later ones.
        Misc_ClearADIFRecord(r);
        r.ADIFCallsign = QString::fromLatin1(countries[rng() % kCountries]) + QChar(QLatin1Char('0' + static_cast<char>(rng() % 10)));
        // A suffix of two or three letters, e.g. "DL" + "7" + "KQ" gives DL7KQ.
        const int suffix = 2 + static_cast<int>(rng() % 2);
        for (int k = 0; k < suffix; ++k)
            r.ADIFCallsign += QChar(QLatin1Char('A' + static_cast<char>(rng() % 26)));
        r.ADIFDate = t.date().toString(QStringLiteral("yyyyMMdd"));
        // Minutes only, so QSOs less than a minute apart share a time.
        r.ADIFTime = t.time().toString(QStringLiteral("HHmm"));
        r.ADIFband = QString::fromLatin1(bands[band]);
        r.ADIFFrequencyString = QString::fromLatin1(freqs[band]);
        if (mode < 5) {
            r.ADIFMode = QStringLiteral("CW");
            r.ADIFTx = r.ADIFRx = QStringLiteral("599");
        } else if (mode < 8) {
            r.ADIFMode = QStringLiteral("SSB");
            r.ADIFTx = r.ADIFRx = QStringLiteral("59");
        } else {
            r.ADIFMode = QStringLiteral("MFSK");
            r.ADIFSubMode = QStringLiteral("FT4");
            r.ADIFTx = QStringLiteral("-10");
            r.ADIFRx = QStringLiteral("-15");
        }
        r.ADIFPower = QStringLiteral("100");
        // Only about one QSO in four gets a name, and the name draw happens only then.
        if (rng() % 4 == 0)
            r.ADIFName = QString::fromUtf8(names[rng() % 6]);
        r.ADIFstation_callsign = QStringLiteral("VK2ABC");
        r.ADIFMyGrid = QStringLiteral("QF56");
        // Received exchange: a serial from 0 to 1999 followed by an Australian state.
        r.ADIFSrx = stuffstring(static_cast<int>(rng() % 2000)) + QLatin1Char(' ') + QString::fromLatin1(states[rng() % 8]);
        // Sent serial is the QSO's position in the log, starting at 1.
        r.ADIFstx = stuffstring(i) + QStringLiteral(" NSW");
        out += Misc_CreateADIFline(r).toUtf8();
        out += "\r\n";
    }
    return out;
}

} // namespace qeb::bench
