// What the entry panel holds, and the rules for turning it into a QSO: the completeness
// check before logging, the working record made from the panel, and the reports a mode
// suggests. The panel itself only reads its fields into an EntryFields and shows the result.
#pragma once

#include <QString>

#include <optional>

namespace qeb {

class LogGrid;

class Clock;
struct SharedState;

struct EntryFields {
    QString call;
    QString reportReceived;
    int serialReceived = 0;
    bool serialsShown = false;  // both serial-number fields are shown or hidden together
    QString exchangeReceived;
    bool exchangeShown = false; // both exchange fields are shown or hidden together
    QString name;
    QString frequency;
    int serialSent = 1;
    QString reportSent;
    QString exchangeSent;
    QString comment;
    QString band;
    QString mode;
    QString power;
};

// The field the operator must fill, for the refusal's focus move.
enum class EntryField { None, ReportReceived, SerialReceived, ExchangeReceived, ReportSent, SerialSent, ExchangeSent,
                        Band, Mode, Power };

struct EntryRefusal {
    QString text;   // shown under the title "Entry incomplete"
    EntryField focus = EntryField::None;
};

// The first missing item of a contest QSO, in the order the operator is asked for them.
std::optional<EntryRefusal> checkEntryComplete(const EntryFields& entry);

// Fills st.adif from the panel: UTC date and time now, the fields, serial numbers with three
// digits, the exchange texts added to the comment when so set, IOTA or locator exchanges
// copied to their own fields. `qsoCount` is the number of QSOs in the log before this one.
void CreateADIFelements(const EntryFields& entry, SharedState& st, const Clock& clock, int qsoCount);

// "59" for the phone modes (LSB, USB, FM, AM, SSB), "599" for every other mode.
QString reportForMode(const QString& mode);

// The own serial number for the next QSO: the highest number this station sent in the log
// (the leading number of each sent-exchange cell, rows marked deleted included) plus one, so a
// number given on the air is never given twice, whatever was deleted or edited since.
int nextSerialNumber(const LogGrid& grid);

} // namespace qeb
