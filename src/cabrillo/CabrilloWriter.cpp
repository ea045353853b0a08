/*
 * Turns the shared state, the header data and the log grid into the lines and bytes of a Cabrillo
 * entry. Small text helpers (clean, capitals, date, time, frequency, mode and exchange
 * conversions) shape each cell. createQSOline places the converted cells at the ColCabrillo
 * positions through moveToField, and cabrilloHeaderLines builds the header from the CabrilloHeader
 * and the Flag_Cabrillo... flags. cabrilloFileLines joins the header, the QSO lines and
 * END-OF-LOG, skipping deleted rows and rows without a call. cabrilloFileBytes encodes those lines
 * and writeCabrilloFile hands the bytes to writeFileAtomically; nothing here changes the shared
 * state or the grid.
 */
#include "cabrillo/CabrilloWriter.h"

#include "core/LogGrid.h"
#include "core/SafeFile.h"
#include "core/SharedState.h"
#include "core/TimeTexts.h"

#include <QFileInfo>
#include <QHash>

namespace qeb {

namespace {

// The single blank used for padding, for the gap between fields and in place of line breaks.
const QChar kBlank = QLatin1Char(' ');

// Pads with blanks on the right up to `length` characters; a line that is already that long or
// longer is left as it is, never cut.
void padTo(QString& line, qsizetype length)
{
    if (line.size() < length)
        line.append(QString(length - line.size(), kBlank));
}

// A header value on one line: a line break inside it would start a line of its own.
QString oneLine(const QString& text)
{
    QString t = text;
    // Carriage returns and line feeds become blanks one for one, so "a\r\nb" turns into "a  b" and
    // the text keeps its length.
    for (QChar& c : t)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = kBlank;
    return t;
}

// Any Unicode space counts, so tabs and line breaks are blanks here as well as ' '.
bool isBlank(QChar c)
{
    return c.isSpace();
}

// The text trimmed, with every run of blanks (tabs, line breaks) made one blank. Most cells are
// clean already; they are shared, not copied, which matters at 100,000 QSOs.
QString clean(const QString& text)
{
    // Starting as if a blank came before makes a leading blank count as the second of a run, so "
    // K1" goes to simplified().
    bool previousBlank = true;
    for (QChar c : text) {
        // The scan stops at the first untidy character: a blank other than ' ', or a ' ' at the
        // start or right after another blank. Only then is a simplified copy made.
        if (isBlank(c) && (previousBlank || c != QLatin1Char(' ')))
            return text.simplified();
        previousBlank = isBlank(c);
    }
    // A blank as the last character means a trailing blank, as in "K1 ", which also needs
    // simplifying; an empty text is returned as it is, although previousBlank is still true.
    return previousBlank && !text.isEmpty() ? text.simplified() : text;
}

// Calls in capitals; a call that is in capitals already is shared, not copied.
QString capitals(const QString& text)
{
    // The whole text is converted only when a lower-case letter is found.
    for (QChar c : text)
        if (c.isLower())
            return text.toUpper();
    return text;
}

// Only ASCII 0 to 9 count, and an empty view passes, which FudgeTheDefaultfreq relies on for a
// frequency without a fraction.
bool allDigits(QStringView text)
{
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// The date as Cabrillo wants it: YYYY-MM-DD. The log holds YYYY/MM/DD; logs of other programs
// may hold YYYYMMDD.
QString cabrilloDate(const QString& cell)
{
    QString d = clean(cell);
    // After this step the log's YYYY/MM/DD is already in the wanted form; only an eight-digit text
    // still needs its two dashes.
    d.replace(QLatin1Char('/'), QLatin1Char('-'));
    // Only a text of exactly eight ASCII digits is split 4-2-2; any other shape is written as it
    // stands after the dash replacement.
    if (d.size() == 8 && allDigits(d))
        d = d.left(4) + QLatin1Char('-') + d.mid(4, 2) + QLatin1Char('-') + d.mid(6, 2);
    return d;
}

// HHMM: the log holds HHMM or HHMMSS; Cabrillo has no seconds.
QString cabrilloTime(const QString& cell)
{
    QString t = clean(cell);
    // Colons go first, so "12:34:56" and "12:34" become "123456" and "1234".
    t.remove(QLatin1Char(':'));
    // Only a six-digit text loses its last two digits; any other text stays as it is, so "934" is
    // not padded.
    if (t.size() == 6 && allDigits(t))
        t.truncate(4);
    return t;
}

// The texts of the sent (or received) number and exchange columns for one cell.
CabrilloExchange columnTexts(const QString& cell, bool numberOn, bool exchangeOn)
{
    // With both columns on, the cell is split into its number and the rest. With only one on, that
    // column gets the whole cleaned cell and the other stays empty, so the column that is off
    // writes nothing.
    if (numberOn && exchangeOn)
        return splitCabrilloExchange(cell);
    const QString whole = clean(cell);
    return {numberOn ? whole : QString(), exchangeOn ? whole : QString()};
}

// The line at the start of a field (see spacetonextcol), in place.
void moveToField(QString& line, int position)
{
    // With position 10 and a 6-character line, blanks fill up to 9 characters and the field begins
    // at character 10. A line that already reaches position - 1 gets one blank unless it ends in
    // one, so fields are never joined and an earlier field is never overwritten.
    if (line.size() < position - 1)
        padTo(line, position - 1);
    else if (!line.endsWith(kBlank))
        line.append(kBlank);
}

} // namespace

QString spacetonextcol(const QString& line, int position)
{
    // moveToField works on this copy; the caller's line is not changed.
    QString out = line;
    moveToField(out, position);
    return out;
}

QString setTheDefaultfreq(const QString& band)
{
    struct BandFrequency {
        const char* band;
        const char* kHz;
    };
    // The lower edge of each band of the log, in kHz.
    static constexpr BandFrequency table[] = {
        {"160", "1800"},  {"80", "3500"},   {"60", "5351"},     {"40", "7000"},   {"30", "10100"},
        {"20", "14000"},  {"17", "18068"},  {"15", "21000"},    {"12", "24890"},  {"10", "28000"},
        {"6", "50000"},   {"4", "70000"},   {"2", "144000"},    {"70c", "432000"}, {"23c", "1296000"},
    };
    // The band cell is normalised before it is compared with the table's names. The first equal
    // name wins, and a name in no entry falls through to the zero default.
    const QString b = normaliseBandName(band);
    for (const BandFrequency& f : table)
        if (b == QLatin1String(f.band))
            return QString::fromLatin1(f.kHz);
    return QStringLiteral("000000");
}

QString FudgeTheDefaultfreq(const QString& frequency)
{
    // Whole-number arithmetic on the digits: 7.074 MHz is exactly 7074 kHz, never 7073.
    const QStringView text = QStringView(frequency).trimmed();
    // A decimal point is looked for first; a decimal comma is taken only when the text has no
    // point.
    qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point < 0)
        point = text.indexOf(QLatin1Char(','));
    const QStringView whole = point < 0 ? text : text.left(point);
    const QStringView fraction = point < 0 ? QStringView() : text.mid(point + 1);
    // Rejected: no digits on either side, more than nine digits before the separator, or any other
    // character (a sign, a second separator, a letter). Nine digits times a thousand stays far
    // inside qint64.
    if ((whole.isEmpty() && fraction.isEmpty()) || whole.size() > 9 || !allDigits(whole) || !allDigits(fraction))
        return {};
    // An empty whole part, as in ".5", counts as zero and gives "500".
    qint64 kHz = whole.isEmpty() ? 0 : whole.toLongLong();
    // The first three fraction digits become the kHz units, missing ones count as zeros, and
    // digits after the third are dropped, not rounded. "3.5255" gives 3 * 1000 + 525 = 3525, and
    // "1296.2" gives 1296200.
    for (qsizetype i = 0; i < 3; ++i)
        kHz = kHz * 10 + (i < fraction.size() ? fraction[i].unicode() - '0' : 0);
    return QString::number(kHz);
}

QString cabrilloFrequency(const QString& frequencyCell, const QString& bandCell)
{
    const QString kHz = FudgeTheDefaultfreq(frequencyCell);
    // A cell that does not read as a number and a zero frequency ("0", "0.000") both fall back to
    // the band's lower edge.
    if (kHz.isEmpty() || kHz == QLatin1String("0"))
        return setTheDefaultfreq(bandCell);
    const double mhz = kHz.toLongLong() / 1000.0;
    // The kHz reading is tried only when the MHz value gives no band name. "14195" reads as
    // 14195000 kHz, which is 14195 MHz; a further division by 1000 gives 14.195 MHz. If that lands
    // on the row's band "20", the three zeros added by the conversion are dropped, giving "14195".
    if (MISC_determineband(mhz).isEmpty()) {
        const QString band = normaliseBandName(bandCell);
        if (!band.isEmpty() && MISC_determineband(mhz / 1000.0) == band)
            return kHz.left(kHz.size() - 3); // logged in kHz: the cell's whole number is the kHz
    }
    return kHz;
}

QString cabrilloModeCode(const QString& mode)
{
    // The table is built once, on first use, and serves every QSO line after that.
    static const QHash<QString, QString> codes = [] {
        QHash<QString, QString> h;
        // FM is among the phone modes here, so a QSO logged as FM is written as PH.
        for (const char* m : {"SSB", "USB", "LSB", "FM", "AM", "PH", "PHONE", "DIGITALVOICE"})
            h.insert(QString::fromLatin1(m), QStringLiteral("PH"));
        for (const char* m : {"RTTY", "RY"})
            h.insert(QString::fromLatin1(m), QStringLiteral("RY"));
        h.insert(QStringLiteral("CW"), QStringLiteral("CW"));
        for (const char* m : {"FT8",   "FT4",    "JT65",     "JT9",       "JT4",    "Q65",    "FST4",  "FST4W",
                              "MSK144", "JS8",   "PSK",      "PSK31",     "PSK63",  "PSK125", "BPSK31", "QPSK31",
                              "MFSK",  "OLIVIA", "CONTESTI", "CONTESTIA", "DOMINO", "HELL",   "MT63",  "THOR",
                              "THROB", "PKT",    "PACKET",   "SSTV",      "DIGI",   "DATA",   "DG"})
            h.insert(QString::fromLatin1(m), QStringLiteral("DG"));
        return h;
    }();
    const QString m = mode.trimmed();
    // The exact text is tried first, so an upper-case copy is made only for a mode logged in
    // another case.
    if (const auto it = codes.constFind(m); it != codes.constEnd())
        return *it;
    if (const auto it = codes.constFind(m.toUpper()); it != codes.constEnd())
        return *it;
    // An unknown mode comes back trimmed, in the case it was logged in.
    return m;
}

bool isCabrilloModeCode(const QString& code)
{
    // The accepted set includes FM, which cabrilloModeCode itself never returns.
    for (const char* c : {"CW", "PH", "FM", "RY", "DG"})
        if (code == QLatin1String(c))
            return true;
    return false;
}

CabrilloExchange splitCabrilloExchange(const QString& cell)
{
    const QString text = clean(cell);
    qsizetype digits = 0;
    // Counts the run of leading ASCII digits; a digit outside ASCII ends the number.
    while (digits < text.size() && text[digits].isDigit() && text[digits].unicode() < 128)
        ++digits;
    // "017NSW" has no leading number of its own; the whole text is the exchange.
    if (digits < text.size() && text[digits] != kBlank)
        digits = 0;
    // With "017 NSW 2000", digits is 3: the number is "017" and the rest, " NSW 2000", is trimmed
    // to "NSW 2000". A cell of digits only, "017", gives "017" and an empty exchange.
    return {text.left(digits), text.mid(digits).trimmed()};
}

bool isDeletedRow(const LogGrid& grid, int row)
{
    // A row counts as deleted only when its Coldebug cell, trimmed, is exactly "D"; a lower-case
    // "d" does not count.
    return grid.cellView(Coldebug, row).trimmed() == QLatin1String("D");
}

QString cabrilloOmissionReason(const LogGrid& grid, int row)
{
    // A call cell of blanks only counts as empty; this is the only reason a row is refused.
    return grid.cellView(Colcall, row).trimmed().isEmpty() ? QStringLiteral("no call") : QString();
}

QString createQSOline(const LogGrid& grid, int row, const SharedState& st)
{
    const auto cell = [&](int column) { return grid.cell(column, row); };

    QString frequency = cabrilloFrequency(cell(colfreq), cell(Colband));
    // A short frequency gets blanks in front up to CabrilloFreqdigts, so "7074" with a width of 6
    // becomes "  7074". A longer one stays whole, and a width of 0 adds nothing.
    if (frequency.size() < st.CabrilloFreqdigts)
        frequency.prepend(QString(st.CabrilloFreqdigts - frequency.size(), kBlank));
    // The row's own call wins; Mycall fills in only when the cell is empty.
    QString myCall = capitals(clean(cell(colmycall)));
    if (myCall.isEmpty())
        myCall = capitals(clean(st.Mycall));
    const CabrilloExchange sent = columnTexts(cell(colstx), st.FlagCabrilloTXnumber, st.FlagCabrilloTXexchange);
    const CabrilloExchange received = columnTexts(cell(colSrx), st.FlagCabrilloRXnumber, st.FlagCabrilloRXexchange);

    struct Field {
        bool on;
        QString text;
    };
    // Index 0 is a placeholder, so that fields[i] and ColCabrillo[i] name the same field for i
    // from 1 to 12.
    const Field fields[13] = {
        {false, {}},
        {st.FlagCabrilloFreq, frequency},
        {st.FlagCabrilloMode, cabrilloModeCode(cell(ColMode))},
        {st.FlagCabrilloDate, cabrilloDate(cell(Coldate))},
        {st.FlagCabrilloTime, cabrilloTime(cell(Coltime))},
        {st.FlagCabrilloMyCall, myCall},
        {st.FlagCabrilloTXreport, clean(cell(Coltx))},
        {st.FlagCabrilloTXnumber, sent.number},
        {st.FlagCabrilloTXexchange, sent.exchange},
        {st.FlagCabrilloDXcall, capitals(clean(cell(Colcall)))},
        {st.FlagCabrilloRXReport, clean(cell(Colrx))},
        {st.FlagCabrilloRXnumber, received.number},
        {st.FlagCabrilloRXexchange, received.exchange},
    };

    QString line;
    // Room is reserved up front, so the appends below do not reallocate while the line stays under
    // 112 characters.
    line.reserve(112);
    line += QLatin1String("QSO:");
    for (int i = 1; i <= 12; ++i) {
        const int position = st.ColCabrillo[static_cast<size_t>(i)];
        const Field& f = fields[i];
        // An empty or unwritten field takes no room: each written field finds its own position,
        // so nothing shifts because a field before it is missing.
        if (f.on && !f.text.isEmpty()) {
            moveToField(line, position);
            line += f.text;
        }
    }
    // The line ends where the RX exchange starts, as in the layout the operator set up.
    padTo(line, st.ColCabrillo[12] - 1);
    // The two blanks are added after the padding, even when the line already runs past the RX
    // exchange position.
    if (st.FlagCabrilloRXexchange)
        line += QStringLiteral("  ");
    return line;
}

QStringList cabrilloHeaderLines(const SharedState& st, const CabrilloHeader& h)
{
    QStringList lines;
    // Every value goes through oneLine, so a line break typed into a field cannot split a header
    // line.
    const auto add = [&](const char* tag, const QString& value) { lines << QLatin1String(tag) + oneLine(value); };
    lines << QStringLiteral("START-OF-LOG: 3.0");
    if (h.testSubmission)
        lines << QStringLiteral("DEBUG:") + kVersionTitle.mid(kProgramTitle.size() + 2); // "DEBUG:  0.21.03"
    // The contest, call, location, grid and category values are written untrimmed; a value is
    // trimmed only where .trimmed() appears below.
    add("CONTEST: ", st.ContestName);
    if (st.Flag_CabrilloCatStation)
        add("CATEGORY-STATION: ", h.catStation);
    // The CALLSIGN, LOCATION, GRID-LOCATOR, CLAIMED-SCORE, NAME, OPERATORS and EMAIL lines are
    // written whatever their flags say, even with an empty value.
    add("CALLSIGN: ", st.Mycall);
    add("LOCATION: ", h.location);
    if (st.Flag_CabrilloCatOperator)
        add("CATEGORY-OPERATOR: ", h.catOperator);
    if (st.Flag_CabrilloCatAssisted)
        add("CATEGORY-ASSISTED: ", h.catAssisted);
    if (st.Flag_CabrilloCatBand)
        add("CATEGORY-BAND: ", h.catBand);
    if (st.Flag_CabrilloCatPower)
        add("CATEGORY-POWER: ", h.catPower);
    if (st.Flag_CabrilloCatMode)
        add("CATEGORY-MODE: ", h.catMode);
    if (st.Flag_CabrilloCattX)
        add("CATEGORY-TRANSMITTER: ", h.catTransmitter);
    add("GRID-LOCATOR: ", st.Mygrid);
    if (st.Flag_CabrilloCatOverlay)
        add("CATEGORY-OVERLAY: ", h.catOverlay); // the Cabrillo 3.0 tag; a bare "OVERLAY:" is not one
    add("CLAIMED-SCORE: ", h.claimedScore.trimmed());
    add("NAME: ", h.name.trimmed());
    // With the address flag on, all five address tags are written even when empty; only the second
    // ADDRESS line is dropped when it is blank.
    if (st.Flag_CabrilloAddress) {
        add("ADDRESS: ", h.address1.trimmed());
        if (!h.address2.trimmed().isEmpty())
            add("ADDRESS: ", h.address2.trimmed());
        add("ADDRESS-CITY: ", h.city.trimmed());
        add("ADDRESS-STATE-PROVINCE: ", h.state.trimmed());
        add("ADDRESS-POSTALCODE: ", h.postcode.trimmed());
        add("ADDRESS-COUNTRY: ", h.country.trimmed());
    }
    add("OPERATORS: ", h.operators.trimmed());
    add("EMAIL: ", h.email.trimmed());
    // The CLUB line depends only on the club text not being blank.
    if (!h.club.trimmed().isEmpty())
        add("CLUB: ", h.club.trimmed());
    // CREATED-BY comes before the soapbox, so the SOAPBOX lines are always the last lines of the
    // header.
    lines << QStringLiteral("CREATED-BY: ") + kVersionTitle;
    // A line of blanks says nothing; it is left out like an empty one.
    for (const QString& s : h.soapbox)
        if (!s.trimmed().isEmpty())
            add("SOAPBOX: ", s);
    return lines;
}

QStringList cabrilloFileLines(const SharedState& st, const CabrilloHeader& header, const LogGrid& grid,
                              std::vector<CabrilloOmission>* omitted)
{
    QStringList lines = cabrilloHeaderLines(st, header);
    // Room for one line per QSO plus END-OF-LOG; rows that are skipped leave their room unused.
    lines.reserve(lines.size() + grid.qsoCount() + 1);
    for (int r = 1; r <= grid.qsoCount(); ++r) {
        // Deleted rows are skipped before the call test, so they never appear among the omissions.
        if (isDeletedRow(grid, r))
            continue;
        if (const QString reason = cabrilloOmissionReason(grid, r); !reason.isEmpty()) {
            // The omission is recorded only when a list was passed; without one, the row is
            // dropped silently.
            if (omitted)
                omitted->push_back({r, grid.cell(Colcall, r).trimmed(), grid.cell(Coldate, r).trimmed(),
                                    grid.cell(Coltime, r).trimmed(), reason});
            continue;
        }
        lines << createQSOline(grid, r, st);
    }
    // The tag keeps its trailing blank.
    lines << QStringLiteral("END-OF-LOG: ");
    return lines;
}

QByteArray cabrilloFileBytes(const SharedState& st, const CabrilloHeader& header, const LogGrid& grid,
                             std::vector<CabrilloOmission>* omitted)
{
    const QStringList lines = cabrilloFileLines(st, header, grid, omitted);
    QString text;
    qsizetype size = 0;
    // Two more characters per line for the CRLF, so the text is allocated only once.
    for (const QString& l : lines)
        size += l.size() + 2;
    text.reserve(size);
    for (const QString& l : lines) {
        text += l;
        text += QLatin1String("\r\n");
    }
    // The text is converted to UTF-8 at the end; characters outside ASCII become multi-byte
    // sequences.
    return text.toUtf8();
}

bool writeCabrilloFile(const QString& path, const SharedState& st, const CabrilloHeader& header, const LogGrid& grid,
                       std::vector<CabrilloOmission>* omitted, QString* error)
{
    // The bytes and the omissions are made in full before the file is touched.
    return writeFileAtomically(path, cabrilloFileBytes(st, header, grid, omitted), error);
}

QStringList cabrilloDebugLines(const SharedState& st)
{
    // The top ruler gives the tens digit and the bottom one the units digit of each position. With
    // the reference line between them, each of its characters can be read off against its 1-based
    // position.
    return {QStringLiteral("000000000111111111122222222223333333333444444444455555555556666666666777777777788"),
            st.CabrillReferenceLine,
            QStringLiteral("123456789012345678901234567890123456789012345678901234567890123456789012345678901")};
}

QString proposedCabrilloFileName(const SharedState& st)
{
    // completeBaseName drops only the last suffix: a contest log "contest.qeb" gives Mycall + "
    // contest.log".
    return st.Mycall + kBlank + QFileInfo(st.contestlog).completeBaseName() + QStringLiteral(".log");
}

QString cabrilloTargetPath(const SharedState& st, const QString& chosenName)
{
    // Any directory in the chosen name is dropped, so the file always lands in DirCabrilloFiles.
    // The two are joined as they are, with no separator added.
    return st.DirCabrilloFiles + QFileInfo(chosenName).fileName();
}

} // namespace qeb
