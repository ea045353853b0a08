// The working QSO record: one QSO as a fixed set of text fields. An empty text means that the
// field is absent. The entry panel, the ADIF reader and the log grid fill it; the ADIF writer
// turns it into one line of the log file.
#pragma once

#include <QString>

namespace qeb {

struct AdifRecord {
    QString ADIFCallsign;
    QString ADIFGridsquare;
    QString ADIFDate;            // YYYY/MM/DD in memory; YYYYMMDD just before writing
    QString ADIFTime;            // time on, HHMM
    QString ADIFMode;
    QString ADIFSubMode;
    QString ADIFband;            // "20", "70c" ... without the unit
    QString ADIFFrequencyString; // MHz as typed or received
    QString ADIFTx;              // report sent
    QString ADIFRx;              // report received
    QString ADIFPower;
    QString ADIFName;
    QString ADIFQTH;
    QString ADIFComments;
    QString ADIFIOTA;
    QString ADIFqslsent;
    QString ADIFqslreceived;
    QString ADIFstation_callsign;
    QString ADIFSATNAME;
    QString ADIFSrx;             // contest exchange received
    QString ADIFstx;             // contest exchange sent
    QString ADIFState;
    QString ADIFMyGrid;
    QString ADIFSig;
    QString ADIFSigInfo;
    QString ADIFDateOff;         // YYYY/MM/DD
    QString ADIFTimeOff;         // HHMM
    QString ADIFOperator;        // survives only from reading a line to writing it again
    QString ADIFLogLine;         // the ADIF line built from the fields, or a line just read
};

} // namespace qeb
