// The contest logging program.
#include "config/MainConfig.h"
#include "core/Defaults.h"
#include "core/ModeList.h"
#include "core/SharedState.h"
#include "platform/Clock.h"
#include "shell/ui/MainWindow.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(qeb::kProgramTitle);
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
    const QString configPath = qeb::mainConfigPath(state);
    QString error;
    if (!qeb::LoadINIData(state, configPath, &error))
        std::fprintf(stderr, "%s\n", qPrintable(error));
    // The column ticks are read inverted; the log view's column pass toggles each once. Until
    // the log view exists, toggle them here so that the file keeps what it held.
    for (bool* tick : {&state.window.columns.Band1, &state.window.columns.Power1, &state.window.columns.Grid1,
                       &state.window.columns.IOTA1, &state.window.columns.Name1, &state.window.columns.Comments1,
                       &state.window.columns.Frequency1, &state.window.columns.Mycall1,
                       &state.window.columns.MyGrid1, &state.window.columns.Submode1,
                       &state.window.columns.Satname1, &state.window.columns.Contest1, &state.window.columns.State1,
                       &state.window.columns.Sig1, &state.window.columns.Siginfo1,
                       &state.window.columns.QSOendtime1, &state.window.columns.QTH1, &state.window.columns.Debug1,
                       &state.window.columns.Points1})
        *tick = !*tick;
    state.modesubmodefile = state.DirTextFiles + QStringLiteral("ModesSubmodes.txt");
    state.modesubmodelist = qeb::loadModeSubmodeList(state.modesubmodefile);

    qeb::MainWindow window(state);
    window.show();
    const int status = app.exec();

    if (!qeb::WriteINIData(state, configPath, &error))
        std::fprintf(stderr, "%s\n", qPrintable(error));
    qeb::saveModeSubmodeList(state.modesubmodefile, state.modesubmodelist);
    return status;
}
