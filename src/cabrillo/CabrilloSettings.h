// What the Cabrillo entry needs beyond the log itself, and the two files that keep it.
//
// The station's own data (name, address, club, categories, soapbox) stays the same from
// contest to contest and lives in the station directory's window file
// "zarozuzovo-cabrillo.ini". The per-contest data (which header lines are required, the
// QSO-line layout, the frequency width, the reference line) lives in the "Cabrillo" section
// of the current contest's definition file, so every contest carries its own layout; those
// values are in SharedState (ColCabrillo, CabrilloFreqdigts, FlagCabrillo..., Flag_Cabrillo...)
// plus the few the window keeps on its own (CabrilloLayout).
//
// Both files are INI files read and written key by key through IniFile: sections and comments
// that belong to somebody else stay, and every write is atomic.
#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

#include <array>

namespace qeb {

struct SharedState;

// The header data of the entry, as the Cabrillo window edits it. The category texts start at
// the initial choices of their lists; a category box also accepts typed text.
struct CabrilloHeader {
    QString claimedScore; // written as typed in the window file; trimmed on the CLAIMED-SCORE line
    QString name;
    QString email;
    QString club;
    QString location;     // "ARRL-SECTION" in the window file, LOCATION in the entry
    QString address1;
    QString address2;
    QString city;
    QString state;
    QString postcode;
    QString country;
    QString catOperator = QStringLiteral("SINGLE-OP");
    QString catPower = QStringLiteral("LOW");
    QString catMode = QStringLiteral("SSB");
    QString catBand = QStringLiteral("ALL");
    QString catTransmitter = QStringLiteral("ONE");
    QString catStation = QStringLiteral("FIXED");
    QString catOverlay = QStringLiteral("CLASSIC");
    QString catAssisted = QStringLiteral("NON-ASSISTED");
    QStringList soapbox;        // one entry per line of the soapbox, as typed
    QString operators;          // the window sets it to Mycall each time it is shown
    bool testSubmission = false; // "Test submission": the entry is marked as a test
};

// The fixed choices of the category boxes, in the order the boxes list them.
const QStringList& cabrilloOperatorCategories();
const QStringList& cabrilloStationCategories();
const QStringList& cabrilloOverlayCategories();
const QStringList& cabrilloTransmitterCategories();
const QStringList& cabrilloAssistedCategories(); // "ASSISTED " ends in a blank, as the box shows it
const QStringList& cabrilloPowerCategories();
const QStringList& cabrilloModeCategories();
const QStringList& cabrilloBandCategories();

// Per-contest window state that is not in SharedState.
struct CabrilloLayout {
    // The ticks of the twelve "Req" boxes, indexed 1..12 in QSO-line order (frequency, mode,
    // date, time, my call, TX report, TX number, TX exchange, DX call, RX report, RX number,
    // RX exchange); index 0 is unused. After the contest section is read, the column flags
    // follow these ticks. They start as the reset leaves the column flags (frequency, mode,
    // date, time, my call and DX call), so a contest file without a "Cabrillo" section still
    // gives the basic QSO line rather than an empty one.
    std::array<bool, 13> req{false, true, true, true, true, true, false, false, false, true, false, false, false};
    bool columnsConfigured = false; // the operator's mark "Configured"
};

// The window file of the station directory: DirApplication + "zarozuzovo-cabrillo.ini".
QString cabrilloSettingsPath(const SharedState& st);

// Reads the window file into `header` and, when `bounds` is given, the window's size and
// position. Every key's default is what the target holds now (texts trimmed, except
// "CLAIMED-SCORE" and "CLUB"), so a missing file, section or key leaves it as it is. The
// soapbox is refilled from "lines" and "Line 1" .. "Line n"; a missing line repeats the one
// before it. Returns false only when the file exists but cannot be read (`error` says why).
bool LoadCabrilloINIdata(const QString& path, CabrilloHeader& header, QRect* bounds, QString* error = nullptr);

// Writes the window file's sections and keys in their order, texts trimmed except
// "CLAIMED-SCORE" and "CLUB"; the file's other sections, keys and comments stay. Atomic.
bool WriteCabrilloINIdata(const QString& path, const CabrilloHeader& header, const QRect& bounds,
                          QString* error = nullptr);

// The reset of the column flags: frequency, mode, date, time, my call and DX call are written,
// the other six fields are not (a QSO line without its mode is no Cabrillo line). The second form also clears the mark "Configured".
void clearCabrilloSettings(SharedState& st);
void clearCabrilloSettings(SharedState& st, CabrilloLayout& layout);

// The contest definition file that holds the "Cabrillo" section: Dircontestfiles + the file
// name of contestfile; empty when no contest is open (contestfile has no file name).
QString cabrilloContestFilePath(const SharedState& st);

// Resets (clearCabrilloSettings, layout.columnsConfigured false), then reads the contest file's
// "Cabrillo" section when a contest is open: the thirteen requirement flags, the twelve
// positions and the frequency width (defaults: their current values), the "Req" ticks
// (default: the current tick), the reference line (default empty) and "Columns configured"
// (default false); the column flags then follow the "Req" ticks. Without an open contest only
// the reset happens. Returns false when the file exists but cannot be read.
bool LoadCategoryFlags(SharedState& st, CabrilloLayout& layout, QString* error = nullptr);

// Writes the "Cabrillo" section of the open contest's file, key by key in order; the file's
// other sections stay. Without an open contest nothing is written and the result is true.
bool SaveCategoryFlags(const SharedState& st, const CabrilloLayout& layout, QString* error = nullptr);

} // namespace qeb
