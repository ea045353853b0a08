// The main window's menu bar and the commands that belong to no other part of the program:
// the web links and the contest's rules, editing the program's text files, the Cabrillo
// directory, the call look-up, the help page, debug mode and the windows shown from the menus.
//
// The class owns the menus and their actions. The commands of the logbook, contest, link and
// radio parts stay with the main window, which does their work; this class only puts them into
// the menus (the link and radio wiring finds its entries by object name and enables them). Its
// own commands need nothing of the window but the shared state, the dialogs, the desktop and
// the help page, so the window's files need not grow with them.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QMenu;

namespace qeb {

class MainWindow;
struct SharedState;

class MainWindowCommands : public QObject {
    Q_OBJECT
public:
    explicit MainWindowCommands(MainWindow& window);

    // Builds the menu bar of the window. Entries whose command lives elsewhere and is wired
    // later (rig control, the keyer window) start disabled until their part enables them.
    void buildMenus();
    // The debug window's "UDP Hello" does what the "Test" menu's does.
    void connectCompanions();
    // At the first showing, after the configuration was read: the "Test" menu follows debug
    // mode, the web links take their stored captions, "Connect at startup" its setting.
    void applyConfiguration();

    // The settings dialog. "Settings" is disabled while no dialog is set.
    void setShowSettings(std::function<void()> showSettings);
    const std::function<void()>& showSettings() const { return showSettings_; }

    // The file types the edit commands offer, in the chooser's order.
    static QStringList editFileTypes();
    // The help page's anchor for a help topic number of the old help file ("" for the top).
    static QString helpAnchor(int topic);
    static constexpr int kHelpTopicCabrillo = 11900;
    static constexpr int kHelpTopicContestEditor = 11910;

    // --- The commands. Each is the handler of the entry of the same name.
    void Exit1Click();
    void Exit2Click();   // opening "Contest": the rules entries follow the contest
    void Options1Click(); // opening "Options": debug tick, the link terminal entry
    void Edit1Click();   // opening "Edit file": the entries for the open contest file and log
    void WebURL1Click(); // the rules' web address
    void WebURL2Click(); // the rules' local file
    // The rules' web address `url`: the default handler, or "URL" / "Not found" when empty.
    void openRulesUrl(const QString& url);
    void Submitlog1Click(); // "Open Cabrillo directory"
    // "Internet": link n (1 to 6).
    void openWebLink(int n);
    void Debug2Click();
    void ShowDebuggungmessages1Click();
    void Settings1Click();
    void Editinifile1Click();
    void Editthiscontestfile1Click();
    void Editthislogfile1Click();
    void Editalogbook1Click();
    void Editinifiles1Click();
    void Editmulitplerfiles1Click();
    void Edittextfilestxt1Click();
    void EditCabrillofileslog1Click();
    // Re-roots `contestfile` in the contests directory and edits it (the contest editor's
    // "Edit Contest file" passes its own contest's file).
    void editContestFile(QString& contestfile);
    // The call look-up page for `call` (the log view's selected call).
    void LookuponQRZ(const QString& call);
    void Help1Click();
    // The help page at an anchor.
    void openHelp(const QString& anchor);
    void About1Click();

private:
    QAction* addCommand(QMenu* menu, const QString& caption, const char* objectName,
                        std::function<void()> handler = {});
    QAction* action(const char* objectName) const;
    // `file` := `directory` + its name; the editor on it when that file is there, otherwise
    // the file's path / " File not Found".
    void editInDirectory(QString& file, const QString& directory);
    // The open-file chooser of the edit commands; the chosen file in the editor.
    void chooseAndEdit(const QString& title, const QString& directory, const QString& proposedName,
                       const QString& fileType);
    bool helpPageThere();

    MainWindow& w_;
    SharedState& st_;
    std::function<void()> showSettings_;
    QMenu* testMenu_ = nullptr;
    QMenu* rulesMenu_ = nullptr;
    QAction* Debug2 = nullptr;
    QAction* QEBLinkminimize1 = nullptr;
    QAction* Settings1 = nullptr;
};

} // namespace qeb
