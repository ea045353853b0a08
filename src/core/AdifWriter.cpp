/*
 * Builds the ADIF text for one QSO record and clears records while keeping their line.
 * Misc_CreateADIFline walks the record's fields in a fixed order and appends each present one as a
 * tag carrying the value's UTF-8 byte length. It stores the result in ADIFLogLine and returns a
 * reference to that field.
 */
#include "core/AdifWriter.h"

namespace qeb {

void Misc_ClearADIFRecord(AdifRecord& rec)
{
    // Copied before the reset, because assigning a fresh record empties every field, the line
    // included.
    const QString line = rec.ADIFLogLine;
    rec = AdifRecord{};
    rec.ADIFLogLine = line;
}

QString stuffstring(int n)
{
    if (n < 10)
        return QStringLiteral("00") + QString::number(n);
    if (n < 100)
        return QStringLiteral("0") + QString::number(n);
    return QString::number(n);
}

namespace {

qsizetype byteLength(const QString& value)
{
    // Bytes, not characters: "Müller" has 6 characters but 7 bytes, so it is written as
    // <name:7>Müller.
    return value.toUtf8().size();
}

bool isAbsent(const QString& value)
{
    // A value of a single blank counts as absent, just like an empty one.
    return value.isEmpty() || value == QLatin1String(" ");
}

void appendItem(QString& line, QLatin1String tag, const QString& value)
{
    line += tag;
    line += QString::number(byteLength(value));
    line += QLatin1Char('>');
    line += value;
}

void appendRegular(QString& line, QLatin1String tag, const QString& value)
{
    if (!isAbsent(value))
        appendItem(line, tag, value);
}

} // namespace

const QString& Misc_CreateADIFline(AdifRecord& r)
{
    QString line;
    line.reserve(256);

    // Only the callsign and the date are trimmed; a callsign of blanks alone gives no tag.
    const QString call = r.ADIFCallsign.trimmed();
    if (!call.isEmpty())
        appendItem(line, QLatin1String(" <call:"), call);
    appendRegular(line, QLatin1String(" <gridsquare:"), r.ADIFGridsquare);
    const QString date = r.ADIFDate.trimmed();
    if (!date.isEmpty())
        appendItem(line, QLatin1String(" <qso_date:"), date);
    // The time is tested only for emptiness, so a single blank is written as <time_on:1>.
    if (!r.ADIFTime.isEmpty())
        appendItem(line, QLatin1String(" <time_on:"), r.ADIFTime);
    appendRegular(line, QLatin1String(" <mode:"), r.ADIFMode);
    appendRegular(line, QLatin1String(" <submode:"), r.ADIFSubMode);
    // "0.7" is written as 70cM; any other band gets "M" appended, so "20" becomes <band:3>20M.
    if (r.ADIFband == QLatin1String("0.7"))
        line += QLatin1String(" <band:4>70cM");
    else if (!isAbsent(r.ADIFband))
        appendItem(line, QLatin1String(" <band:"), r.ADIFband + QLatin1Char('M'));
    appendRegular(line, QLatin1String(" <FREQ:"), r.ADIFFrequencyString);
    appendRegular(line, QLatin1String(" <rst_sent:"), r.ADIFTx);
    appendRegular(line, QLatin1String(" <rst_rcvd:"), r.ADIFRx);
    appendRegular(line, QLatin1String(" <tx_pwr:"), r.ADIFPower);
    appendRegular(line, QLatin1String(" <name:"), r.ADIFName);
    appendRegular(line, QLatin1String(" <qth:"), r.ADIFQTH);
    appendRegular(line, QLatin1String(" <comment:"), r.ADIFComments);
    appendRegular(line, QLatin1String(" <iota:"), r.ADIFIOTA);
    appendRegular(line, QLatin1String(" <qsl_sent:"), r.ADIFqslsent);
    appendRegular(line, QLatin1String(" <QSL_rcvd:"), r.ADIFqslreceived);
    appendRegular(line, QLatin1String(" <station_callsign:"), r.ADIFstation_callsign);
    appendRegular(line, QLatin1String(" <Sat_Name:"), r.ADIFSATNAME);
    appendRegular(line, QLatin1String(" <srx:"), r.ADIFSrx);
    appendRegular(line, QLatin1String(" <stx:"), r.ADIFstx);
    appendRegular(line, QLatin1String(" <state:"), r.ADIFState);
    appendRegular(line, QLatin1String(" <my_gridsquare:"), r.ADIFMyGrid);
    appendRegular(line, QLatin1String(" <SIG:"), r.ADIFSig);
    appendRegular(line, QLatin1String(" <SIG_INFO:"), r.ADIFSigInfo);
    if (!r.ADIFDateOff.isEmpty()) {
        // YYYY/MM/DD is written YYYYMMDD; other forms lose the same character positions.
        const QString& d = r.ADIFDateOff;
        const QString compact = d.mid(0, 4) + d.mid(5, 2) + d.mid(8, 2);
        appendItem(line, QLatin1String(" <QSO_DATE_OFF:"), compact);
    }
    if (!r.ADIFTimeOff.isEmpty())
        appendItem(line, QLatin1String(" <TIME_OFF:"), r.ADIFTimeOff);
    appendRegular(line, QLatin1String(" <Operator:"), r.ADIFOperator);
    // With no fields, the line stays empty, without even <EOR>.
    if (!line.isEmpty())
        line += QLatin1String(" <EOR>");
    r.ADIFLogLine = line;
    // The reference stays valid only while `r` lives and its ADIFLogLine is not reassigned.
    return r.ADIFLogLine;
}

} // namespace qeb
