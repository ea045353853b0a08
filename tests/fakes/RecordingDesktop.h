// A desktop that records what the program asked it to open.
#pragma once

#include "platform/Desktop.h"

#include <QStringList>

namespace qeb::test {

class RecordingDesktop final : public Desktop {
public:
    bool openUrl(const QString& url) override { return record(QStringLiteral("url:") + url); }
    bool openFile(const QString& path) override { return record(QStringLiteral("file:") + path); }
    bool openDirectory(const QString& path) override { return record(QStringLiteral("dir:") + path); }
    bool editFile(const QString& path) override { return record(QStringLiteral("edit:") + path); }
    QStringList opened;
    bool handlerFound = true; // false: as on a desktop with no browser or handler

private:
    bool record(const QString& what)
    {
        if (handlerFound)
            opened << what;
        return handlerFound;
    }
};

} // namespace qeb::test
