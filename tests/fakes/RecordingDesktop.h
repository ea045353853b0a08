// A desktop that records what the program asked it to open.
#pragma once

#include "platform/Desktop.h"

#include <QStringList>

namespace qeb::test {

class RecordingDesktop final : public Desktop {
public:
    void openUrl(const QString& url) override { opened << QStringLiteral("url:") + url; }
    void openFile(const QString& path) override { opened << QStringLiteral("file:") + path; }
    void openDirectory(const QString& path) override { opened << QStringLiteral("dir:") + path; }
    void editFile(const QString& path) override { opened << QStringLiteral("edit:") + path; }
    QStringList opened;
};

} // namespace qeb::test
