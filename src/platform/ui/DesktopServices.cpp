/*
 * Hands each request to QDesktopServices or to a detached editor process; the answer is only
 * whether the start succeeded.
 */
#include "platform/ui/DesktopServices.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace qeb {

bool DesktopServices::openUrl(const QString& url)
{
    // fromUserInput also accepts text without a scheme, such as a bare host name.
    return QDesktopServices::openUrl(QUrl::fromUserInput(url));
}

bool DesktopServices::openFile(const QString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool DesktopServices::openDirectory(const QString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool DesktopServices::editFile(const QString& path)
{
    for (const char* variable : {"VISUAL", "EDITOR"}) {
        // The variable may carry arguments ("code -w"); the file goes last.
        QStringList command = QProcess::splitCommand(qEnvironmentVariable(variable));
        if (command.isEmpty())
            continue;
        const QString program = command.takeFirst();
        // If this program cannot be started, the next variable is tried, then the default handler.
        if (QProcess::startDetached(program, command << path))
            return true;
    }
    return openFile(path);
}

} // namespace qeb
