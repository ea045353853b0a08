/*
 * Holds the rules behind the entry panel. checkEntryComplete walks the fields in a fixed order and
 * stops at the first gap, returning its message and the field to focus. CreateADIFelements fills
 * st.adif for the QSO from the panel fields, the state's own call and locator, and the clock.
 * reportForMode and nextSerialNumber work out defaults: a signal report from the mode text, and a
 * serial number from the log.
 */
#include "logbook/EntryLogic.h"

#include "core/AdifWriter.h"
#include "core/LogGrid.h"
#include "core/SharedState.h"
#include "core/TimeTexts.h"

#include <algorithm>

namespace qeb {

namespace {

// A field holding only spaces counts as empty and is refused like an empty one.
bool blank(const QString& text)
{
    return text.trimmed().isEmpty();
}

} // namespace

std::optional<EntryRefusal> checkEntryComplete(const EntryFields& e)
{
    // A blank call is the only refusal with no field to focus (None).
    if (blank(e.call))
        return EntryRefusal{QStringLiteral("Enter DXcall"), EntryField::None};
    if (blank(e.reportReceived))
        return EntryRefusal{QStringLiteral("Enter report"), EntryField::ReportReceived};
    // A serial of 0 counts as not entered; while the serial fields are hidden, serials are never
    // checked.
    if (e.serialsShown && e.serialReceived == 0)
        return EntryRefusal{QStringLiteral("Enter number received"), EntryField::SerialReceived};
    if (e.exchangeShown && blank(e.exchangeReceived))
        return EntryRefusal{QStringLiteral("Enter Exchange receivedt"), EntryField::ExchangeReceived};
    if (blank(e.reportSent))
        return EntryRefusal{QStringLiteral("Enter Exchange sent"), EntryField::ReportSent};
    if (e.serialsShown && e.serialSent == 0)
        return EntryRefusal{QStringLiteral("Enter numbeer sent"), EntryField::SerialSent};
    if (e.exchangeShown && blank(e.exchangeSent))
        return EntryRefusal{QStringLiteral("Enter Exchange sent"), EntryField::ExchangeSent};
    if (blank(e.band))
        return EntryRefusal{QStringLiteral("Enter Band"), EntryField::Band};
    if (blank(e.mode))
        return EntryRefusal{QStringLiteral("Enter Mode"), EntryField::Mode};
    if (blank(e.power))
        return EntryRefusal{QStringLiteral("Enter Power"), EntryField::Power};
    return std::nullopt;
}

void CreateADIFelements(const EntryFields& e, SharedState& st, const Clock& clock, int qsoCount)
{
    AdifRecord& r = st.adif;
    Misc_ClearADIFRecord(r);
    r.ADIFDate = Misc_makedatestring(st, clock, QStringLiteral("/"));
    r.ADIFTime = Misc_makehhmmtring(st, clock);
    r.ADIFCallsign = e.call;
    r.ADIFband = e.band;
    r.ADIFRx = e.reportReceived;
    r.ADIFTx = e.reportSent;
    // LSB and USB are stored as SSB. The match is exact and case-sensitive, so "usb" or any other
    // mode text passes through unchanged.
    r.ADIFMode = (e.mode == QLatin1String("LSB") || e.mode == QLatin1String("USB")) ? QStringLiteral("SSB") : e.mode;
    r.ADIFPower = e.power;
    r.ADIFName = e.name;
    r.ADIFMyGrid = st.Mygrid;
    r.ADIFComments = e.comment;
    const QString received = e.serialsShown ? stuffstring(e.serialReceived) : QString();
    const QString sent = e.serialsShown ? stuffstring(e.serialSent) : QString();
    // With numbered comments the typed comment is replaced: by the sent serial when there is one,
    // otherwise by the QSO's position (qsoCount 41 gives stuffstring(42)).
    if (st.FlagNumbercommentsinLog)
        r.ADIFComments = !sent.isEmpty() ? sent : stuffstring(qsoCount + 1);
    // Exchanges are appended after any numbered comment: sent "NY" and received "CA" add " NY-CA".
    if (st.flagQsOdatatocomments) {
        if (!e.exchangeSent.isEmpty())
            r.ADIFComments += QLatin1Char(' ') + e.exchangeSent;
        if (!e.exchangeReceived.isEmpty())
            r.ADIFComments += QLatin1Char('-') + e.exchangeReceived;
    }
    // The space is always inserted, so with serials hidden Srx reads " CA", and with both parts
    // empty it is a single space.
    r.ADIFSrx = received + QLatin1Char(' ') + e.exchangeReceived;
    r.ADIFstx = sent + QLatin1Char(' ') + e.exchangeSent;
    r.ADIFFrequencyString = e.frequency;
    r.ADIFstation_callsign = st.Mycall;
    // The IOTA or grid copy takes the whole Srx, including the serial part and the space.
    if (st.xelement == 5)
        r.ADIFIOTA = r.ADIFSrx;
    else if (st.xelement == 3)
        r.ADIFGridsquare = r.ADIFSrx;
}

QString reportForMode(const QString& mode)
{
    // The match is exact and case-sensitive, so "usb" or "CW" get "599".
    for (const char* phone : {"LSB", "USB", "FM", "AM", "SSB"})
        if (mode == QLatin1String(phone))
            return QStringLiteral("59");
    return QStringLiteral("599");
}

int nextSerialNumber(const LogGrid& grid)
{
    int highest = 0;
    for (int r = 1; r <= grid.qsoCount(); ++r) {
        // Every row is scanned whatever its deleted mark, so numbers sent in deleted QSOs still
        // count.
        const QStringView sent = grid.cellView(colstx, r);
        int number = 0;
        qsizetype i = 0;
        while (i < sent.size() && sent[i] == QLatin1Char(' '))
            ++i;
        int digits = 0;
        // Only the first 7 digits are accumulated, which keeps number inside int; a run of 7 or
        // more digits is then dropped by the check below. "  012 5NN" gives 12, while "1234567" is
        // skipped.
        for (; i < sent.size() && sent[i].isDigit(); ++i, ++digits)
            if (digits < 7)
                number = number * 10 + sent[i].digitValue();
        // Serial numbers stay far below a million; a longer number is something else.
        if (digits <= 6)
            highest = std::max(highest, number);
    }
    // An empty log, or one with no leading numbers, gives 1.
    return highest + 1;
}

} // namespace qeb
