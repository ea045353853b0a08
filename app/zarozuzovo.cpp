// The contest logging program: creates the windows and runs the event loop.
#include "core/Defaults.h"
#include "core/SafeFile.h"
#include "core/SharedState.h"
#include "platform/Clock.h"
#include "platform/DatagramSocket.h"
#include "platform/TerminationSignals.h"
#include "platform/ui/DesktopServices.h"
#include "shell/DebugLog.h"
#include "shell/ui/AboutBox.h"
#include "shell/ui/DebugWindow.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/ConfirmWindow.h"
#include "shell/ui/QuestionDialog.h"
#include "shell/ui/WidgetDialogs.h"

#include <QApplication>
#include <QDir>
#include <QLockFile>
#include <QMessageBox>

#include <csignal>
#include <cstdio>
#include <QCommandLineParser>
#include <QFileInfo>

namespace {

// The help page: beside an installed program, else in the source tree it was built from.
QString findHelpFile()
{
    const QString name = QStringLiteral("qebcontest-help.html");
    const QString appDir = QCoreApplication::applicationDirPath();
    for (const QString& dir : {appDir + QStringLiteral("/../share/qebcontest/docs"), appDir + QStringLiteral("/docs"),
                               QStringLiteral(QEB_SOURCE_DOCS_DIR)}) {
        const QString path = QDir::cleanPath(dir + QLatin1Char('/') + name);
        if (QFileInfo::exists(path))
            return path;
    }
    return QDir::cleanPath(appDir + QStringLiteral("/../share/qebcontest/docs/") + name);
}

} // namespace

int main(int argc, char** argv)
{
    // A file-size limit makes a write fail with EFBIG instead of killing the process, so a
    // half-written QSO line is taken back and the failure reported.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);
    QApplication::setApplicationName(qeb::kProgramTitle);
    QApplication::setApplicationDisplayName(qeb::kProgramTitle);
    QApplication::setApplicationVersion(QStringLiteral("0.21.03"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("QEB Contest, a contest logging program"));
    parser.addHelpOption();
    parser.addVersionOption();
    QCommandLineOption home(QStringLiteral("home"), QStringLiteral("Station directory (settings, logs, contests)."),
                            QStringLiteral("DIR"));
    parser.addOption(home);
    parser.process(app);

    qeb::SystemClock clock;
    qeb::SharedState state;
    qeb::DesktopServices desktop;
    qeb::DebugLog debugLog(state, clock);
    qeb::TerminationSignals stopSignals;
    const QString stationDirectory = qeb::resolveStationDirectory(parser.value(home));
    // Known before the first showing, so that windows created now find their settings files.
    state.DirApplication = stationDirectory;

    // One program per station directory: a second one would rewrite the log at its end without
    // the QSOs the first one logged meanwhile. A lock left by a program that died is taken over.
    QDir().mkpath(stationDirectory);
    QLockFile lock(stationDirectory + QStringLiteral("zarozuzovo.lock"));
    lock.setStaleLockTime(0);
    if (!lock.tryLock(500)) {
        qint64 pid = 0;
        QString hostName, appName;
        lock.getLockInfo(&pid, &hostName, &appName);
        const QString text = QStringLiteral("QEB Contest is already running with the station directory %1 "
                                            "(process %2). Use that window, or close it first.")
                                 .arg(QDir::toNativeSeparators(stationDirectory))
                                 .arg(pid);
        std::fprintf(stderr, "%s\n", qPrintable(text));
        if (QGuiApplication::platformName() != QLatin1String("offscreen")) // nobody to read it there
            QMessageBox::warning(nullptr, qeb::kProgramTitle, text);
        return 1;
    }
    // Temporary files of rewrites that were cut short (a crash, a kill, a power cut). While we
    // hold the lock no other instance writes in this station directory, so none is in use.
    int staleTemporaries = 0;
    for (const QString& folder : {QString(), QStringLiteral("Logs/"), QStringLiteral("Contests/")})
        staleTemporaries += qeb::removeStaleTemporaries(stationDirectory + folder);

    // Windows in their start-up order: main window, timed confirmation, about box, question
    // dialog, debug window (the contest editor, keyer, Cabrillo and settings windows join as
    // they are built).
    qeb::WidgetDialogs dialogs;
    // The station link's sockets, on 127.0.0.1 only.
    qeb::UdpDatagramSocket linkReceiver;
    qeb::UdpDatagramSocket linkSender;
    qeb::MainWindow::Services services{state,    clock,   dialogs,          debugLog,       desktop,
                                       &debugLog, nullptr, nullptr, stationDirectory, findHelpFile(),
                                       &linkReceiver, &linkSender, new qeb::UdpDatagramSocket};
    qeb::MainWindow window(services);
    dialogs.setAnchor(&window);
    qeb::AboutBox about(stationDirectory + QStringLiteral("zarozuzovo-about.ini"), &window);
    qeb::DebugWindow debugWindow(debugLog, dialogs, state, clock);
    window.setCompanions(&debugWindow, &about);

    QObject::connect(&stopSignals, &qeb::TerminationSignals::terminationRequested, &window,
                     [&window] { window.endapplication(); });
    // The desktop session ending (or any other quit) still saves everything.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &window, [&window] { window.endapplication(); });

    if (staleTemporaries > 0)
        debugLog.showdebugline(QStringLiteral("Info"), QStringLiteral("Removed %1 temporary files left by interrupted writes")
                                                           .arg(staleTemporaries));
    window.show();
    return app.exec();
}
