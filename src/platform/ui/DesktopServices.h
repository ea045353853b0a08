// The real desktop: Qt's default handlers, and the user's editor for text files.
#pragma once

#include "platform/Desktop.h"

namespace qeb {

class DesktopServices final : public Desktop {
public:
    bool openUrl(const QString& url) override;
    bool openFile(const QString& path) override;
    bool openDirectory(const QString& path) override;
    bool editFile(const QString& path) override;
};

} // namespace qeb
