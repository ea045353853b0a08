// The settings dialog ("Settings"): station data, logging options, transmit power, the logging
// method, CW keying, the UDP ports of the sibling programs, the function-key messages, the
// colours, the directories, log files and reference files, and rig control.
//
// A non-modal window, created once and hidden (not destroyed) when closed. Every control
// mirrors one variable of the shared state and writes it the moment it changes; nothing is
// written to the configuration file here except by "Save" (and "Edit" when there is no file
// yet): the shut-down sequence writes it. Showing the dialog fills every control from the state.
// Values the operator types are checked by config/SettingsRules; a refused value is reported
// with a message that names the field, and the state keeps its last good value.
//
// The dialog does not know the main window, the keyer or rig control: what they must do when a
// setting changes comes through Host. Every callback may be left empty (then nothing happens).
#pragma once

#include "core/SharedState.h"

#include <QColor>
#include <QWidget>

#include <array>
#include <functional>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace qeb {

class DialogPort;
class TracePort;

class SettingsDialog : public QWidget {
    Q_OBJECT
public:
    struct Host {
        // Mycall changed: the main window's caption becomes mainWindowCaption(st).
        std::function<void()> captionChanged;
        // FLagcheckentrydata changed: the main window updates its entry-check indicator (SetLabel7colour).
        std::function<void(bool on)> entryCheckChanged;
        // Flag_debug changed: the main window shows or hides its "Test" menu (Test1).
        std::function<void(bool on)> debugModeChanged;
        // FlagLogOnCall (field 1) or FlagLogOnReport (field 2) changed: setlogoptiondisplay(field, on).
        std::function<void(int field, bool on)> logOptionsChanged;
        // PortContest was (re)entered: the link listens on it now (UDPSocket1startListening).
        std::function<void()> portContestChanged;
        // PortLog1 or flagLogAcceptRemoteLogEntries changed: the log intake listens on PortLog1 while remote entries are accepted, else stops.
        std::function<void()> remoteLogChanged;
        // cwmethod changed: the function-key panel updates its receive-now button (SyncSpeedbuttonRXNow).
        std::function<void()> cwMethodChanged;
        // "RTS/DTR" chosen with a port configured: CwKeyer::initialiskeypoard.
        std::function<void()> initialiseKeyer;
        // "Port open" ticked or a CW port chosen that opens at once: CwKeyer::OpenCWKeyboardport.
        std::function<void()> openKeyerPort;
        // "Port open" unticked: CwKeyer::closeCWKeyboardport.
        std::function<void()> closeKeyerPort;
        // The keyer's port is open (CwKeyer::CWPortOpen): the port lamp's colour.
        std::function<bool()> keyerPortOpen;
        // A colour changed: the main window repaints with the state's colours (SyncColors).
        std::function<void()> syncColors;
        // "Load" has read the file into the state (column ticks inverted): apply the window's own values (bounds, list colour, menu captions, follow-spot boxes) and run the column pass (SetColumns).
        std::function<void()> configurationLoaded;
        // "Save": write the configuration now as shut-down does; left empty, the dialog writes the state itself.
        std::function<void()> saveConfiguration;
        // The dialog was closed: the function-key captions follow the messages (SetFKCaptions).
        std::function<void()> functionKeysChanged;
        // A radio's model, address or speed, or the poll period changed: rig control reconnects with st.rig and st.rigPollMs.
        std::function<void()> rigSettingsChanged;
        // The check-partial file or the country file was chosen or set back to the default, or
        // "Load" read other ones from the file: the look-ups take their files afresh from
        // st.checkPartialFile and st.countryFile (empty: the default file).
        std::function<void()> referenceFilesChanged;
        // A contest log was chosen: make it the contest log and load it, as opening a logbook does (contestlog, ADIFFilename, LoadArray).
        std::function<void(const QString& path)> openContestLog;
        // "Edit": open the file in the plain-text editor (Desktop::editFile); false when none could be started.
        std::function<bool(const QString& path)> editFile;
        // "Help": the help page at the settings topic.
        std::function<void()> help;
        // File chooser: the chosen full path, empty when cancelled. Empty: the desktop's dialog.
        std::function<QString(const QString& title, const QString& directory, const QString& proposedName)> chooseFile;
        // Folder chooser: the chosen folder, empty when cancelled. Empty: the desktop's dialog.
        std::function<QString(const QString& title, const QString& startDirectory)> chooseDirectory;
        // Colour chooser preset to `initial`: the chosen colour, invalid when cancelled. Empty: Qt's colour dialog.
        std::function<QColor(const QColor& initial, const QString& title)> chooseColour;
    };

    SettingsDialog(SharedState& state, DialogPort& dialogs, TracePort& trace, Host host, QWidget* parent = nullptr);

    // Shows the dialog (each showing refills the controls) and brings it to the front.
    void showSettings();
    // Fills every control from the state without running its action; then runs the logging
    // method and CW method rules when their selection differs from the one shown before.
    void FormShow();
    // Colours the port lamp after the keyer's port was opened or closed elsewhere.
    void refreshPortLamp();

    // The buttons.
    void BitBtnCloseClick();
    void BitBtnLoadClick();
    void BitBtnEditClick();
    void BitBtnSaveClick();
    void BitBtnHelpClick();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct RigControls {
        QSpinBox* model = nullptr;
        QLabel* modelName = nullptr;
        QLineEdit* address = nullptr;
        QComboBox* speed = nullptr;
        QSpinBox* serverModel = nullptr;
        QLineEdit* serverDevice = nullptr;
    };

    void buildLayout();
    QWidget* buildStationTab();
    QWidget* buildDirectoriesTab();
    QWidget* buildFunctionKeysTab();
    QWidget* buildPortsTab();
    QWidget* buildColoursTab();
    QWidget* buildRigTab();
    void buildRigGroup(int radio, QWidget* into);

    void refuse(const QString& message);
    void flagClicked(int box, bool on);
    void loggingMethodChosen(int index);
    void cwMethodChosen(int index);
    void portEntered(int field);
    void contestPortEntered();
    void cwPortEntered(const QString& text);
    void portOpenClicked(bool on);
    void pickColour(int sample);
    void showColourValue(Colour c);
    void pickDirectory(int field);
    void pickContestLog();
    void pickNonContestLog();
    void nonContestLogEntered();
    void pickReferenceFile(int field);
    void setReferenceFile(int field, const QString& path);
    void showReferenceFile(int field);
    void rigModelEntered(int radio, bool server);
    void rigAddressEntered(int radio);
    void rigServerDeviceEntered(int radio);
    void rigSpeedChosen(int radio, int index);
    QString chooseFile(const QString& title, const QString& directory, const QString& proposedName);
    void paintSamples();
    void paintDirectories();

    SharedState& st_;
    DialogPort& dialogs_;
    TracePort& trace_;
    Host host_;
    bool showing_ = false; // controls being filled from the state: no handler runs
    bool refusing_ = false; // a refusal is being shown: the field's own signals are ignored
    int shownLogloc_ = -1;
    int shownCwMethod_ = -1;

    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheetPorts = nullptr;
    // Operator/Station
    QLineEdit* Edit1 = nullptr;
    QLineEdit* EditMyFirstName = nullptr;
    QLineEdit* Edit4 = nullptr;
    QLineEdit* EditIOTA = nullptr;
    QLineEdit* EditCQzone = nullptr;
    std::vector<QCheckBox*> flagBoxes_;
    QComboBox* ComboBox2 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QComboBox* ComboBox3 = nullptr;
    QButtonGroup* loggingMethod_ = nullptr;
    QSpinBox* SpinEdit2 = nullptr;
    QButtonGroup* cwMethod_ = nullptr;
    // Directories and files
    std::vector<QLineEdit*> directoryEdits_;
    QLineEdit* selectcurrentlog = nullptr;
    QLineEdit* Edit3 = nullptr;
    bool edit3Typed_ = false;
    struct ReferenceFileControls {
        QLineEdit* edit = nullptr;
        QPushButton* useDefault = nullptr;
    };
    std::array<ReferenceFileControls, 2> referenceFiles_{}; // check partial, country
    // Function keys
    std::array<QLineEdit*, 12> fkEdits_{};
    // Ports
    std::array<QLineEdit*, 7> portEdits_{}; // by PortField; Contest is ComboBox9's editor
    QComboBox* ComboBox9 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QButtonGroup* keyLine_ = nullptr;
    QCheckBox* CheckBoxCWportopen = nullptr;
    QComboBox* ComboBoxCWport = nullptr;
    QSpinBox* SpinEdit1 = nullptr;
    QLabel* ApdStatusLightPort = nullptr;
    // Colours
    std::vector<QWidget*> samples_;
    QLineEdit* Edit26 = nullptr;
    // Rig control
    std::array<RigControls, 2> rig_{};
    QSpinBox* SpinEditRigPoll = nullptr;
    QLineEdit* EditRigProgram = nullptr;
    QCheckBox* CheckBoxRigAutoConnect = nullptr;
};

} // namespace qeb
