// The contest logging program.
#include "core/Defaults.h"
#include "core/SharedState.h"
#include "platform/Clock.h"
#include "shell/ui/MainWindow.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QEB Contest"));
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
    qeb::Misc_initialisevariables(state, qeb::resolveStationDirectory(parser.value(home)), clock);

    qeb::MainWindow window(state);
    window.show();
    return app.exec();
}
