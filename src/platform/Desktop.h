// The desktop's own programs: the default handler for web addresses and documents, the file
// manager and the plain-text editor. Each call says whether a program could be started (no
// handler or browser known answers false); what the program does later is not reported back.
#pragma once

#include <QString>

namespace qeb {

class Desktop {
public:
    virtual ~Desktop() = default;
    // A web address or a local file with the desktop's default handler.
    virtual bool openUrl(const QString& url) = 0;
    virtual bool openFile(const QString& path) = 0;
    virtual bool openDirectory(const QString& path) = 0;
    // The plain-text editor: $VISUAL, else $EDITOR, else the default handler for the file.
    virtual bool editFile(const QString& path) = 0;
};

} // namespace qeb
