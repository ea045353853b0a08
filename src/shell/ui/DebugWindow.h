// The debug window ("Test and debugging"): shows what the DebugLog collects and lets the
// operator choose the categories, find text, clear the list and save it to a text file.
//
// The window holds no state of its own: the list `Memo11` mirrors DebugLog::lines() (new
// lines are appended as they are collected, also while the window is hidden) and the tick
// boxes mirror the log's ticks. A click on a box goes to DebugLog::boxClicked(), which applies
// the All/None rules; the window then shows every box's tick again. Boxes listen to `clicked`,
// which programmatic changes do not send, so showing a tick never runs a rule.
//
// The window is created once at program start; creating it reads the settings file (bounds
// and ticks), closing it with its close box writes it. "Hide" only hides.
#pragma once

#include "core/Ports.h"
#include "core/SharedState.h"
#include "shell/DebugLog.h"

#include <QHash>
#include <QWidget>

#include <functional>

class QAction;
class QCheckBox;
class QMenu;
class QPlainTextEdit;

namespace qeb {

class Clock;

class DebugWindow : public QWidget {
    Q_OBJECT
public:
    // Asks for the file to save to; an empty result means the operator cancelled.
    using SaveFileChooser =
        std::function<QString(QWidget* parent, const QString& directory, const QString& proposedName)>;

    // `clock` is the clock the program's defaults are set with ("Reset").
    DebugWindow(DebugLog& log, DialogPort& dialog, SharedState& state, const Clock& clock, QWidget* parent = nullptr);

    // Reads the settings file through the log and shows its ticks and bounds. The constructor
    // does it; call it again once the station directory is known if it was not at creation.
    void LoadTestandDebugINIdata();

    // Replaces the desktop's save dialog (tests).
    void setSaveFileChooser(SaveFileChooser chooser) { chooseSaveFile_ = std::move(chooser); }

    // "UDP Hello": what the main window's entry does. The entry is disabled while none is set.
    void setUdpHello(std::function<void()> hello);

    // Handlers of the buttons and menu entries.
    void Savetofile1Click(); // "Save" and "Save to file"
    void Findtext1Click();   // "Find text"
    void Clear1Click();      // "Clear"
    void Hide1Click();       // "Hide"
    void Reset1Click();      // "Reset"
    void Resetcolours1Click(); // "Reset colours"

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QCheckBox* addBox(const QString& name, const QString& caption);
    void addtomemo(const QString& line);
    void showTicks();
    void showMemoMenu(const QPoint& at);

    DebugLog& log_;
    DialogPort& dialog_;
    SharedState& st_;
    const Clock& clock_;
    QPlainTextEdit* Memo11 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QHash<QString, QCheckBox*> boxes_;
    SaveFileChooser chooseSaveFile_;
    std::function<void()> udpHello_;
    QAction* UDPHello1 = nullptr;
};

} // namespace qeb
