// Makes contest logs of any size that look like real ones: many calls worked on several
// bands and modes, serial numbers, exchanges, some FT8/FT4 QSOs, a few non-ASCII names.
#pragma once

#include <QByteArray>

namespace qeb::bench {

// A complete log file (header and `qsoCount` records) as this program writes it.
QByteArray generateContestLog(int qsoCount, unsigned seed = 1);

} // namespace qeb::bench
