// The program's main window (FormMain): the contest panel with the status bar and the link
// lamps, the places of the entry panel, the log and prior-contacts grids, the band table and
// multiplier list, the function keys and the radio/cluster panels; the menu bar; the
// one-second clock; start-up on first showing and the orderly shut-down.
//
// The window owns no logic of its own: it reads the shared state, calls the logic and paints
// the result. Messages to the operator go through the DialogPort, traces through the
// TracePort, the time comes from the Clock.
#pragma once

#include "contest/ContestFile.h"
#include "core/LogGrid.h"
#include "core/SharedState.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>

class QAction;
class QPushButton;
class QLabel;
class QComboBox;
class QTableView;
class QTableWidget;
class QMenu;
class QTimer;
class QGroupBox;

namespace qeb {

class Clock;
class DebugLog;
class CabrilloWindow;
class CallInfo;
class CallInfoPanel;
class ClusterPanel;
class DatagramSocket;
class LinkController;
class LogIntake;
class ContestEditor;
class ContestTiming;
class DupeChecker;
class Multipliers;
class EntryPanel;
class FunctionKeys;
class CwDaemonSender;
class CwKeyboardWindow;
class CwKeyer;
class ModemLines;
class RadioPanel;
class RigClient;
class RigStatusWindow;
class SettingsDialog;
class FunctionKeyPanel;
class LogView;
class MainWindowCommands;
class Logbook;
struct LogOpenResult;
class Desktop;
class DialogPort;
class TracePort;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    struct Services {
        SharedState& state;
        const Clock& clock;
        DialogPort& dialogs;
        TracePort& trace;
        Desktop& desktop;
        DebugLog* debugLog = nullptr;   // saves its lines at the end of a run in debug mode
        QWidget* debugWindow = nullptr; // "Show test panel"
        QWidget* aboutBox = nullptr;    // "About", and the splash while starting
        QString stationDirectory;       // where the program keeps its files (ends in "/")
        QString helpFile;               // the HTML help page
        // The station link's sockets: receiving on PortContest, sending. Left empty, the link
        // runs on sockets that reach nobody (window tests).
        DatagramSocket* linkReceiver = nullptr;
        DatagramSocket* linkSender = nullptr;
        // The receiver of ADIF records from digital-mode programs (PortLog1); the window takes
        // it over. Left empty, a socket that reaches nobody.
        DatagramSocket* intakeReceiver = nullptr;
        // The serial port lines the CW keyer keys. Left empty, the real serial device.
        ModemLines* cwLines = nullptr;
    };

    explicit MainWindow(Services services, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The windows created after this one: the debug window and the about box.
    void setCompanions(QWidget* debugWindow, QWidget* aboutBox);

    // Caption: own call + "'s " + program and version.
    void updateCaption();

    // The one-second clock; the timer calls it, tests call it after moving the fake clock.
    void Timer1Timer();
    // The first showing's start-up steps (guarded by flag_firstime) and the every-time steps.
    void FormShow();
    // Shut-down without questions: configuration, modes list, debug lines; then the event
    // loop ends. Runs once, however often it is called (close, SIGTERM, end of session).
    void endapplication();
    bool hasEnded() const { return ended_; }

    void SetLabel7colour(bool on);
    QTimer* timer() const { return Timer1; }
    LogGrid& grid() { return grid_; }
    LogView* logView() const { return logView_; }
    ContestEditor* contestEditor() const { return editor_; }
    LinkController* link() const { return link_.get(); }
    LogIntake* intake() const { return intake_; }
    ClusterPanel* clusterPanel() const { return cluster_; }
    CallInfoPanel* callInfoPanel() const { return callInfoPanel_; }
    FunctionKeys* functionKeys() const { return fkeys_.get(); }
    RigClient* rigClient() const { return rig_.get(); }
    CwKeyer* keyer() const { return keyer_.get(); }
    CwDaemonSender* cwDaemon() const { return cwDaemon_; }
    SettingsDialog* settingsDialog() const { return settings_; }
    // The menu bar and the commands of the main window's own (settings hook, edit commands).
    MainWindowCommands* commands() const { return commands_; }

    // The file choosers of the "Logs" commands; tests replace it.
    struct FileRequest {
        bool save = false;
        QString title;
        QString directory;
        QString proposedName;
        QString filter;         // the file types, separated by ";;"
        QString selectedFilter; // the type chosen when the chooser opens (one of filter's)
    };
    std::function<QString(const FileRequest&)> chooseFile;

    void SBlogitClick();
    void SBlognoncontestQSOClick();
    void CreateNewlogbook1Click();
    void Openalogbook1Click();
    void Savelogbookas1Click();
    void Backuplogbook1Click();
    void Restorfrombackup1Click();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void buildLayout();
    void setColumnTicksFromState();
    void storeColumnTicksInState();
    void SetColumns();
    void showCabrillo();
    // The station link: sockets, lamps, the cluster panel and the messages other parts send.
    void buildLink();
    void startLink();
    void paintLamps();
    void DXclustershowhide(bool show);
    void carrySpotOver(const QString& frequency, const QString& call);
    // With automatic spotting: a QSO just logged is spotted to the cluster (a contest QSO with
    // the contest's spot comment, a non-contest QSO with a blank).
    void autoSpot(const QString& call, const QString& frequency, bool nonContest);
    // Radios and CW: the function keys and where their messages go.
    void buildRadio();
    void startRadio();
    // Connects rig control; the menu also shows the status window, the start-up does not.
    void ConnecttoOmniRig1Click(bool showStatus);
    void RunOmniRig1Click();
    void ActiveRadioData(const QString& frequency, const QString& mode, const QString& band);
    // The settings dialog and what its changes do to the window.
    void buildSettings();
    // The call info panel: country, check partial, new-multiplier hint, rate and score.
    void buildLookup();
    void loadReferenceFiles();
    void showCallInfo();
    // Follows the log and shows the rate and the score (after logging, on the clock tick).
    void refreshRate();
    QString proposedScore();
    void LabelSBtimeClick();
    void Panel7Click();
    void Setstatuspanelcolour();
    void setLamp(QLabel* lamp, int red, int green, int blue);
    void loadDefaultFrequencies();
    bool eventFilter(QObject* watched, QEvent* event) override;

    void showQsoCount();
    void showMultipliers();
    // Applies the colours again (after the configuration was read or the colours changed).
    void SyncColors();
    void applyContest(bool serialNumbersShown, const QString& mode);
    void Searchlog(const QString& call);
    void FindQSOsonfrequency(const QString& frequency);
    void SGpriorSelectCell(int column, int gridRow);
    void applyColumnItem(const QString& objectName);
    void Resettodefaultcolumnwidths1Click();
    void Bold1Click();
    void afterLogOpened(const LogOpenResult& result);
    // The band table and the multiplier list counted afresh from the whole log.
    void recountMultipliers();
    // A QSO was deleted or edited in the log view: number, counter and multipliers follow.
    void logChangedInView();
    void openLog(const std::function<LogOpenResult()>& open);
    void refreshLogView(bool lastPage = false);

    Services sv_;
    SharedState& st_;
    LogGrid grid_;
    std::unique_ptr<Logbook> logbook_;
    std::unique_ptr<ContestTiming> timing_;
    std::unique_ptr<DupeChecker> dupes_;
    std::unique_ptr<Multipliers> multipliers_;
    ContestDefinition contest_;
    ContestEditor* editor_ = nullptr;
    CabrilloWindow* cabrillo_ = nullptr;
    std::unique_ptr<DatagramSocket> ownLinkReceiver_; // when the services bring none
    std::unique_ptr<DatagramSocket> ownLinkSender_;
    std::unique_ptr<LinkController> link_;
    LogIntake* intake_ = nullptr;
    ClusterPanel* cluster_ = nullptr;
    std::unique_ptr<CallInfo> callInfo_;
    CallInfoPanel* callInfoPanel_ = nullptr;
    std::unique_ptr<FunctionKeys> fkeys_;
    FunctionKeyPanel* fkPanel_ = nullptr;
    std::unique_ptr<RigClient> rig_;
    RadioPanel* radioPanel_ = nullptr;
    RigStatusWindow* rigStatus_ = nullptr; // made at the first connection
    bool radiosShown_ = false;
    std::unique_ptr<ModemLines> ownCwLines_; // when the services bring none
    std::unique_ptr<CwKeyer> keyer_;
    CwKeyboardWindow* keyerWindow_ = nullptr;
    CwDaemonSender* cwDaemon_ = nullptr;
    SettingsDialog* settings_ = nullptr;
    QPushButton* SpeedButtoncluster = nullptr;
    QTableWidget* SGMultipliers = nullptr;
    QGroupBox* GroupBoxMultipliers = nullptr;
    QComboBox* ComboBox7 = nullptr;
    QLabel* Label8multipliers = nullptr;
    EntryPanel* entry_ = nullptr;
    LogView* logView_ = nullptr;
    LogGrid priorGrid_; // the earlier QSOs with the call being typed
    QTableView* SGprior = nullptr;
    bool ended_ = false;
    bool panel7Red_ = false;

    QTimer* Timer1 = nullptr;
    // Status bar and contest panel.
    QWidget* Panel1contest = nullptr;
    QWidget* Panel1status = nullptr;
    QLabel* LabelSBtime = nullptr;
    QLabel* Labeldate = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label1Contest = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Panel7 = nullptr;
    // Link lamps.
    QLabel* Editqebcluster = nullptr;
    QLabel* Editqeblog = nullptr;
    QLabel* Editqeblink = nullptr;
    QLabel* Editqebradio = nullptr;
    QLabel* EditZAROzuzovo = nullptr;
    // Places filled by the logbook, contest, radio and cluster work.
    QGroupBox* GroupBox11 = nullptr;
    QWidget* Panel2logentry = nullptr;
    QGroupBox* logBox = nullptr;
    QGroupBox* priorBox = nullptr;
    QWidget* Panel1dxradio = nullptr;
    QWidget* ListBoxmultipliers = nullptr;

    // The menu bar and its commands build and change the menus; the column items are the
    // window's, in the order the column pass clicks them.
    friend class MainWindowCommands;
    MainWindowCommands* commands_ = nullptr;
    QList<QAction*> columnItems_;
};

} // namespace qeb
