// The ADIF line this program writes for one QSO, into the log files and to the sibling
// logbook program. Tag spelling, order and blanks are fixed: other programs and our own reader
// rely on them. Every length is the byte length of the UTF-8 value.
#pragma once

#include "core/AdifRecord.h"

namespace qeb {

// Every field of the record except ADIFLogLine := empty.
void Misc_ClearADIFRecord(AdifRecord& rec);

// Builds rec.ADIFLogLine from the fields (and returns it). The line begins with a blank and
// ends with " <EOR>"; a record with no fields gives an empty line.
const QString& Misc_CreateADIFline(AdifRecord& rec);

// A serial number with at least three digits: 7 -> "007", 42 -> "042", 123 -> "123".
QString stuffstring(int n);

} // namespace qeb
