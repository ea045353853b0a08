// The desktop's own programs: the default handler for web addresses and documents, the file
// manager and the plain-text editor. Failures of those programs are not reported back.
#pragma once

#include <QString>

namespace qeb {

class Desktop {
public:
    virtual ~Desktop() = default;
    // A web address or a local file with the desktop's default handler.
    virtual void openUrl(const QString& url) = 0;
    virtual void openFile(const QString& path) = 0;
    virtual void openDirectory(const QString& path) = 0;
    // The plain-text editor: $VISUAL, else $EDITOR, else the default handler for the file.
    virtual void editFile(const QString& path) = 0;
};

} // namespace qeb
