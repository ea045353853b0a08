/*
 * Reads a whole reference file after checking that it exists, is a plain file and is within the
 * size limit. Every failure goes through the shared fail lambda, which sets the optional error
 * message and returns nothing.
 */
#include "lookup/ReferenceFile.h"

#include <QFile>
#include <QFileInfo>

namespace qeb {

std::optional<QByteArray> readReferenceFile(const QString& path, qint64 maxBytes, const QString& what, QString* error)
{
    const auto fail = [&](const QString& why) -> std::optional<QByteArray> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    const QFileInfo info(path);
    if (!info.exists())
        return fail(path + QStringLiteral(" not found"));
    if (!info.isFile())
        return fail(path + QStringLiteral(" is not a file"));
    if (info.size() > maxBytes)
        return fail(QStringLiteral("%1 is too big for a %2 (%3 bytes)").arg(path, what).arg(info.size()));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(path + QStringLiteral(" could not be read: ") + file.errorString());
    // One byte past the limit is asked for, so a file that grew after the size check is refused
    // instead of being silently cut off.
    QByteArray text = file.read(maxBytes + 1);
    if (text.size() > maxBytes) // grown since it was measured
        return fail(QStringLiteral("%1 is too big for a %2").arg(path, what));
    return text;
}

} // namespace qeb
