#include "platform/ui/DesktopServices.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace qeb {

void DesktopServices::openUrl(const QString& url)
{
    QDesktopServices::openUrl(QUrl::fromUserInput(url));
}

void DesktopServices::openFile(const QString& path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void DesktopServices::openDirectory(const QString& path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void DesktopServices::editFile(const QString& path)
{
    for (const char* variable : {"VISUAL", "EDITOR"}) {
        // The variable may carry arguments ("code -w"); the file goes last.
        QStringList command = QProcess::splitCommand(qEnvironmentVariable(variable));
        if (command.isEmpty())
            continue;
        const QString program = command.takeFirst();
        if (QProcess::startDetached(program, command << path))
            return;
    }
    openFile(path);
}

} // namespace qeb
