// The Cabrillo 3.0 entry: the header lines, one QSO line per QSO of the log, "END-OF-LOG: ".
//
// QSO lines are laid out by the per-contest positions (ColCabrillo[1..12], 1-based character
// positions) and column flags of the shared state. Log checkers read the lines as blank-separated
// tokens, so the layout never lets two fields touch:
// - a field starts at its position when the line has not reached it yet; when the line already
//   reaches the position (a long field before it, or a position smaller than an earlier one),
//   the field follows one blank after what is there. Nothing is ever cut or overwritten.
// - a field that is empty, or whose column is off, leaves its place blank; the fields after it
//   keep their positions. The line ends with blanks up to the RX exchange's position, and two
//   more when the RX exchange column is on.
// - cells are written trimmed, with runs of blanks made one, so a field never holds a tab or a
//   double blank; dates become YYYY-MM-DD (also from YYYYMMDD), times HHMM (seconds dropped).
// - the frequency is written in whole kHz, right-aligned in CabrilloFreqdigts characters, and
//   whole when it needs more (1296 MHz is "1296000"). A cell that does not read as a number is
//   treated like an empty one: the band's default frequency is written.
// - the sent and received cells (colstx, colSrx) hold "serial exchange" as the entry panel
//   logs them. With both the number and the exchange column on, the number column gets the
//   cell's leading number and the exchange column the rest. With only one of the two on, that
//   column carries the whole cell, so nothing the operator logged is dropped from the entry.
// - modes map to Cabrillo's codes without regard to case: phone modes to PH, digital modes to
//   DG, RTTY to RY, CW to CW; other modes are written as logged (the check reports them).
// - calls are written in capitals; an empty own-call cell is written as Mycall.
//
// QSOs left out of the file: rows marked "D" (deleted; the log drops them at its next save)
// and rows without a call, which cannot make a QSO line. The latter are returned as omissions
// so that the window and the check can tell the operator. QSOs outside the contest period are
// written: log checkers want the whole log and judge those QSOs themselves; the check lists
// them before the operator submits.
//
// The file is UTF-8 with CRLF line ends. Cabrillo is ASCII; text outside ASCII (a name or an
// address with accents) is written as typed rather than changed behind the operator's back,
// and the check lists every line that holds such text.
#pragma once

#include "cabrillo/CabrilloSettings.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace qeb {

class LogGrid;
struct SharedState;

// The trace tag under which the window shows the file's lines and the rulers.
inline const QString kCabrilloTraceTag = QStringLiteral("Cabrillo log");

// A QSO row the writer could not turn into a QSO line.
struct CabrilloOmission {
    int row = 0;   // grid row
    QString call;
    QString date;  // the row's date and time cells, trimmed
    QString time;
    QString reason; // operator words, e.g. "no call"
};

// Brings `line` to the start of a field at the 1-based `position`: blanks up to position - 1
// when the line is shorter; otherwise one blank, unless the line already ends in one.
QString spacetonextcol(const QString& line, int position);

// The default frequency of a band name of the log in kHz ("160" -> "1800", "2" -> "144000",
// "23c" -> "1296000"); "000000" for an empty or unknown band.
QString setTheDefaultfreq(const QString& band);

// The log's frequency in MHz as whole kHz digits ("14.195" -> "14195", "3.5255" -> "3525",
// "1296.2" -> "1296200"); a decimal comma is accepted. Empty when the text is not a
// non-negative decimal number.
QString FudgeTheDefaultfreq(const QString& frequency);

// The frequency field of a row, before alignment: the cell's kHz, else the band's default.
// A cell that only makes sense in kHz (its MHz value lies on no band, but read as kHz it lies
// on the row's band, "14195" on band "20") is taken as kHz.
QString cabrilloFrequency(const QString& frequencyCell, const QString& bandCell);

// The Cabrillo mode code of a log mode: "PH", "DG", "RY", "CW", or the trimmed text itself.
QString cabrilloModeCode(const QString& mode);
// True for the five codes a QSO line may carry (CW, PH, FM, RY, DG).
bool isCabrilloModeCode(const QString& code);

// A sent or received cell taken apart: the leading number and the rest, trimmed, with runs of
// blanks made one ("017 NSW  2000" -> "017", "NSW 2000"; " NSW" -> "", "NSW").
struct CabrilloExchange {
    QString number;
    QString exchange;
};
CabrilloExchange splitCabrilloExchange(const QString& cell);

// The QSO line of grid row `row` (1 .. RowCount()-2) under the layout of `st`.
QString createQSOline(const LogGrid& grid, int row, const SharedState& st);

// True for the rows the entry leaves out without comment (marked "D").
bool isDeletedRow(const LogGrid& grid, int row);
// Why a row that is not deleted cannot make a QSO line ("no call"); empty when it can.
QString cabrilloOmissionReason(const LogGrid& grid, int row);

// The header lines, START-OF-LOG to the SOAPBOX lines, in order.
QStringList cabrilloHeaderLines(const SharedState& st, const CabrilloHeader& header);

// Every line of the file, without line ends; the rows left out are added to `omitted`.
QStringList cabrilloFileLines(const SharedState& st, const CabrilloHeader& header, const LogGrid& grid,
                              std::vector<CabrilloOmission>* omitted = nullptr);

// The file's bytes: the lines as UTF-8, each ended by CRLF.
QByteArray cabrilloFileBytes(const SharedState& st, const CabrilloHeader& header, const LogGrid& grid,
                             std::vector<CabrilloOmission>* omitted = nullptr);

// Writes the file to `path` atomically (the old file stays whole when it fails).
bool writeCabrilloFile(const QString& path, const SharedState& st, const CabrilloHeader& header, const LogGrid& grid,
                       std::vector<CabrilloOmission>* omitted = nullptr, QString* error = nullptr);

// What the window sends to the trace before the QSO lines when Flag_debug is set: the tens
// ruler, the reference line, the units ruler (positions 1 to 81).
QStringList cabrilloDebugLines(const SharedState& st);

// The name the window proposes: Mycall + " " + the contest log's file name with ".log".
QString proposedCabrilloFileName(const SharedState& st);
// Where a chosen name is written: DirCabrilloFiles + its file name part.
QString cabrilloTargetPath(const SharedState& st, const QString& chosenName);

} // namespace qeb
