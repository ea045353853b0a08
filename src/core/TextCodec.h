// Reading text written by other programs: UTF-8 when the bytes are valid UTF-8, otherwise
// Windows-1252 (the code page of the Windows programs whose files we share).
#pragma once

#include <QByteArrayView>
#include <QString>

namespace qeb {

bool isValidUtf8(QByteArrayView bytes);
QString decodeWindows1252(QByteArrayView bytes);
// UTF-8 if valid, else Windows-1252. A leading UTF-8 byte-order mark is dropped.
QString decodeText(QByteArrayView bytes);

} // namespace qeb
