// The real desktop: Qt's default handlers, and the user's editor for text files.
#pragma once

#include "platform/Desktop.h"

namespace qeb {

class DesktopServices final : public Desktop {
public:
    void openUrl(const QString& url) override;
    void openFile(const QString& path) override;
    void openDirectory(const QString& path) override;
    void editFile(const QString& path) override;
};

} // namespace qeb
