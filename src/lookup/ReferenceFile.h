// Reading a reference file (a call list, a country file) whole, with the reasons it could not be
// read said the same way for each kind.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace qeb {

// The file's bytes; nothing when it is missing, not a plain file, larger than `maxBytes` or
// unreadable, and `error` (when given) says which, naming the file and `what` it is ("call
// list", "country file").
std::optional<QByteArray> readReferenceFile(const QString& path, qint64 maxBytes, const QString& what, QString* error);

} // namespace qeb
