// The CW keyboard: the keyer's small window. It shows whether the keying port is open and the
// state of the RTS and DTR lines, lists what was sent, and lets the operator type a message,
// set the speed, pick the serial device and invert the keying line.
//
// The window is a thin layer over the keyer (radio/CwKeyer), which keeps running when the window
// is closed. Its place, size and the "Invert" tick live in "zarozuzovo-cwkbd.ini" in the station
// directory: read before the keying port is first opened (so an inverted keying interface is
// driven the right way from the start) and whenever the window is shown, written whenever it
// closes.
#pragma once

#include "radio/CwKeyboardSettings.h"

#include <QStringList>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace qeb {

class CwKeyer;
class DialogPort;
class TracePort;
struct SharedState;

class CwKeyboardWindow : public QWidget {
    Q_OBJECT
public:
    struct Host {
        // The serial devices the port choice offers; left empty, the devices present in /dev.
        std::function<QStringList()> listDevices;
    };

    CwKeyboardWindow(SharedState& state, CwKeyer& keyer, DialogPort& dialogs, TracePort& trace, Host host = {},
                     QWidget* parent = nullptr);

    // The entry of the port choice that stands for "no port".
    static const QString kNoPort;

    // Sends the text of the "CW message" field (a pick from its list, a double click, Enter).
    void sendMessage();

    // Reads the settings file and hands its "Invert" tick to the keyer. The window does this
    // when it is created (if the station directory is known by then) and when it is shown; the
    // program calls it once the station directory is set, before the keying port is opened.
    void LoadcwkeyboardINIdata();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    void FormShow();
    void WritecwkeyboardINIdata();
    void fillPortChoice();
    void ComboBoxCWportChange();
    void paintPortLamp(bool open);
    void paintLineLamps(bool rtsOn, bool dtrOn);

    SharedState& st_;
    CwKeyer& keyer_;
    DialogPort& dialogs_;
    TracePort& trace_;
    Host host_;
    CwKeyboardSettings settings_;
    bool filling_ = false; // controls being filled: their handlers do nothing

    QLabel* ApdStatusLightPort = nullptr;
    QLabel* ApdStatusLight2rts = nullptr;
    QLabel* ApdStatusLight1dtr = nullptr;
    QLabel* Label1 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* BitBtnClose = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QSpinBox* SpinEdit1 = nullptr;
    QComboBox* ComboBoxCWport = nullptr;
};

} // namespace qeb
