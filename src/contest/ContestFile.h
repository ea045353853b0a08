// Contest definition files: one INI file per contest in the contests directory, named after
// the contest. Listing them, reading one into the shared state and the editor's data, writing
// it back, and naming the contest's log.
//
// The definition in memory is split the way the program uses it: what logging, duplicate
// checking, multipliers and the score read lives in SharedState (name, period, bands, rules,
// multiplier scheme, points per QSO, file names, xelement, ContestRadio); what only the
// contest editor shows and the file carries (the period as typed, the exchange kind's inputs,
// the mode and exchange boxes) lives in ContestDefinition.
#pragma once

#include <QString>
#include <QStringList>

namespace qeb {

class Clock;
class ContestTiming;
class DialogPort;
class TracePort;
struct SharedState;

// The exchange kinds (xelement).
enum ExchangeKind { kNoExchange = 0, kAge = 1, kYearsLicensed = 2, kGrid = 3, kCqZone = 4, kIota = 5, kOther = 6 };

struct ContestDefinition {
    // The contest period in UTC as typed (a four-digit year, the other parts up to two digits).
    QString Time_Contest_Start_year, Time_Contest_Start_month, Time_Contest_Start_day, Time_Contest_Start_hour,
        Time_Contest_Start_min;
    QString Time_Contest_End_year, Time_Contest_End_month, Time_Contest_End_day, Time_Contest_End_hour,
        Time_Contest_End_min;
    // Date of birth (kind Age) and year of the first licence (kind Years licensed).
    QString Time_Contest_Age_year, Time_Contest_Age_month, Time_Contest_Age_day;
    QString Time_Contest_Yearslicensed_year;
    QString ExchangeCaption; // carried from the file back into the file

    // The exchange kind as boxes; at most one is set.
    bool ExchangeAge = false;
    bool ExchangeYearsLicensed = false;
    bool EXchangeGrid = false;
    bool ExchangecqZone = false;
    bool exchangeIOTA = false;
    bool Exchangeother = false;
    QString exchangeelement; // what this station sends as its exchange element
    QString specificText;    // the editor's specific-exchange field

    // The editor's other boxes that the file stores.
    QString mode;            // "AM", "CW", "FM", "RTTY", "SSB" or as typed
    bool reportBox = false;  // "Report"
    bool numberBox = false;  // "Serial number": serial numbers are exchanged

    bool flagnotsaved = true; // changes not yet in the file
};

// The editor's modes, in their sorted order; the file stores the position.
const QStringList& contestModes();

// Adds the names (without directory) of the plain files in `directory` matching `mask` to
// `list`; returns how many were added.
int GetAllFiles(const QString& directory, const QString& mask, QStringList& list);

// The contest files of the contests directory: every name containing ".ini" (exact case).
QStringList Loadconestconfigurationfilenames(const SharedState& st, TracePort& trace);

// Ticks or unticks an exchange-kind box as the editor does: the kind's flag follows the box,
// xelement becomes the kind, and a ticked kind becomes the only one; Grid, CQ zone, IOTA and
// Other put the station's own value (or the contest-specific text) into the specific field
// and the exchange element.
void selectExchangeKind(ContestDefinition& def, SharedState& st, ExchangeKind kind, bool ticked);

// Reads st.contestfile (a full path). Errors are shown as "QEB Contest error" / "Error " +
// the stage reached; what was read before stays. Returns false on such an error. A missing
// "Points per QSO" is 1; a value that is not a whole number from 1 to 1000 is 1 too, and the
// operator is told (the load goes on).
bool LoadcontestFile(SharedState& st, ContestDefinition& def, ContestTiming& timing, DialogPort& dialogs);

// Writes the definition into the contests directory (made when missing) under the bare name of
// st.contestfile,
// key by key into what the file holds (other sections such as "Cabrillo" stay), atomically.
// Nothing happens without a name. Tells the operator "Saved" or "Error " + stage.
bool WritecontestFile(SharedState& st, ContestDefinition& def, ContestTiming& timing, DialogPort& dialogs);

// The contest's log file name, without directory: [year + "_"] + ContestName + ".adi".
QString NameContestLog(const SharedState& st, const ContestDefinition& def, const Clock& clock);

} // namespace qeb
