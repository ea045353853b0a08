/*
 * Builds the main window's menu bar and runs the commands that belong to no other part: web links,
 * contest rules, the Cabrillo directory, file editing, help, debug mode and the settings hook. The
 * object is a child of the window and, as its friend, works directly on the window's members and
 * shared state. buildMenus must run first: it names every action, and later calls
 * (applyConfiguration, the handlers run when a menu opens) look the actions up by those names
 * through action(). Items built without a handler stay disabled until the part that owns them
 * connects them by the same name.
 */
#include "shell/ui/MainWindowCommands.h"

#include "cabrillo/ui/CabrilloWindow.h"
#include "contest/ui/ContestEditor.h"
#include "core/Defaults.h"
#include "core/Ports.h"
#include "core/SharedState.h"
#include "link/LinkController.h"
#include "link/ui/ClusterPanel.h"
#include "logbook/LogTools.h"
#include "platform/Desktop.h"
#include "shell/ui/DebugWindow.h"
#include "shell/ui/MainWindow.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QUrl>

namespace qeb {

// Parented to the window, so Qt deletes it with the window; st_ refers to the window's shared
// state and lives as long as the window does.
MainWindowCommands::MainWindowCommands(MainWindow& window) : QObject(&window), w_(window), st_(window.st_)
{
    setObjectName(QStringLiteral("MainWindowCommands"));
}

// The order here is the order the file chooser lists the types. chooseAndEdit picks an entry by
// the text before " (", so a caption must be unique up to that point to be chosen.
QStringList MainWindowCommands::editFileTypes()
{
    // "All files" is "*": on this system a name need not have a dot.
    return {QStringLiteral("Log files (*.log)"),
            QStringLiteral("Log ADIF files (*.adi)"),
            QStringLiteral("All files (*)"),
            QStringLiteral("Sound files [mp3] (*.mp3)"),
            QStringLiteral("Sound files [wav] (*.wav)"),
            QStringLiteral("CSV files (*.txt)"),
            QStringLiteral("CSV files (*.csv)"),
            QStringLiteral("Text files (*.txt)"),
            QStringLiteral("eQSL cards (*.png) (*.png)"),
            QStringLiteral("eQSL cards (*.jpg) (*.jpg)"),
            QStringLiteral("ini files (*.ini)")};
}

// An unknown topic gives an empty anchor, which openHelp takes to mean the page without a
// fragment.
QString MainWindowCommands::helpAnchor(int topic)
{
    switch (topic) {
    case kHelpTopicCabrillo: return QStringLiteral("cabrillo");
    case kHelpTopicContestEditor: return QStringLiteral("contests");
    default: return {};
    }
}

// ---------------------------------------------------------------------------------------------
// The menu bar

QAction* MainWindowCommands::addCommand(QMenu* menu, const QString& caption, const char* objectName,
                                        std::function<void()> handler)
{
    QAction* a = menu->addAction(caption);
    // The object name is the key action() and the other parts use to find this item later; it must
    // match theirs exactly.
    a->setObjectName(QString::fromLatin1(objectName));
    if (handler)
        connect(a, &QAction::triggered, this, [h = std::move(handler)] { h(); });
    else
        a->setEnabled(false); // its part connects it when it is built
    return a;
}

QAction* MainWindowCommands::action(const char* objectName) const
{
    // Searches all of the window's descendants by object name and gives null when nothing matches.
    // The callers in this file use the result directly, so each name they ask for must have been
    // created in buildMenus.
    return w_.findChild<QAction*>(QString::fromLatin1(objectName));
}

// Also fills rulesMenu_, testMenu_, Debug2, QEBLinkminimize1, Settings1 and the window's
// columnItems_, which the other methods here rely on. It should run only once, or the items would
// be doubled.
void MainWindowCommands::buildMenus()
{
    MainWindow& w = w_;
    QMenuBar* bar = w.menuBar();

    // Exit sits on the bar itself, not in a menu; it closes the window, so the window's close
    // handling decides what happens next.
    QAction* exit = bar->addAction(tr("Exit"));
    exit->setObjectName(QStringLiteral("Exit1"));
    connect(exit, &QAction::triggered, this, &MainWindowCommands::Exit1Click);

    // --- Contest
    QMenu* contest = bar->addMenu(tr("Contest"));
    // The name matches Exit2Click, the handler connected below that runs each time this menu
    // opens.
    contest->setObjectName(QStringLiteral("Exit2"));
    QMenu* before = contest->addMenu(tr("Before the contest"));
    // The lambdas keep a reference to the window and dereference editor_ when triggered, so the
    // editor must exist by then. Only "Create new contest" passes true; updating and selecting
    // both pass false.
    addCommand(before, tr("Create new contest"), "Open2", [&w] { w.editor_->showEditor(true); });
    addCommand(before, tr("Update contest information"), "Updatecontestinformation1",
               [&w] { w.editor_->showEditor(false); });
    // No handler: disabled here, and enabled only when the radio part connects "RunOmniRig1".
    addCommand(before, tr("Run rig control"), "RunOmniRig1"); // the radio part
    rulesMenu_ = contest->addMenu(tr("Rules of the contest"));
    rulesMenu_->menuAction()->setObjectName(QStringLiteral("Rulesofthecontest1"));
    addCommand(rulesMenu_, tr("Web URL"), "WebURL1", [this] { WebURL1Click(); });
    addCommand(rulesMenu_, tr("Local file"), "WebURL2", [this] { WebURL2Click(); });
    addCommand(contest, tr("Select a contest"), "Select1", [&w] { w.editor_->showEditor(false); });
    QMenu* after = contest->addMenu(tr("After the contest"));
    addCommand(after, tr("Create Cabrillo file"), "CreateCabrillofile1", [&w] { w.showCabrillo(); });
    addCommand(after, tr("Open Cabrillo directory"), "Submitlog1", [this] { Submitlog1Click(); });
    QMenu* tools = after->addMenu(tr("Tools"));
    // Wraps a log tool: it runs on the window's grid and shared state, and the log view is then
    // repainted whatever the tool returns.
    const auto tool = [&w](bool (*run)(LogGrid&, SharedState&)) {
        return [&w, run] {
            run(w.grid_, w.st_);
            w.refreshLogView();
        };
    };
    addCommand(tools, tr("Adjust SSB to CW"), "AdjustSSBtoCW1", tool(&AdjustSSBtoCW1Click));
    addCommand(tools, tr("Adjust comments to exchange"), "Adjustcommentstoexchange1", tool(&Adjustcommentstoexchange1Click));
    addCommand(tools, tr("Convert exchange to uppercase"), "Exchangetouppercase1", tool(&Exchangetouppercase1Click));
    addCommand(tools, tr("Adjust grids to exchange"), "Adjustgridstoexchange1", tool(&Adjustgridstoexchange1Click));
    addCommand(tools, tr("Add mygrid to log"), "Addmygridtolog1", tool(&Addmygridtolog1Click));
    QMenu* internet = contest->addMenu(tr("Internet"));
    // These six names, in mixed case, must stay the same as the five in applyConfiguration plus
    // "URL6c".
    const char* urlNames[] = {"URL1c", "url2c", "url3c", "url4c", "url5c", "URL6c"};
    for (int i = 0; i < 6; ++i) {
        if (i == 5)
            internet->addSeparator();
        // Item i opens link i+1, and openWebLink reads URL[n-1], so the indices line up: the sixth
        // item (i = 5) opens URL[5]. Its caption is the only one not taken from the window
        // settings, and a separator sets it apart.
        const QString caption = i < 5 ? st_.window.urlCaptions[static_cast<size_t>(i)] : st_.URLCaption[5];
        addCommand(internet, caption, urlNames[i], [this, i] { openWebLink(i + 1); });
    }
    // The rules items are shown or hidden from the current state each time the Contest menu opens.
    connect(contest, &QMenu::aboutToShow, this, &MainWindowCommands::Exit2Click);

    // --- Logs
    QMenu* logs = bar->addMenu(tr("Logs"));
    logs->setObjectName(QStringLiteral("Logs1"));
    addCommand(logs, tr("Create New logbook"), "CreateNewlogbook1", [&w] { w.CreateNewlogbook1Click(); });
    addCommand(logs, tr("Open a logbook"), "Openalogbook1", [&w] { w.Openalogbook1Click(); });
    addCommand(logs, tr("Save logbook as"), "Savelogbookas1", [&w] { w.Savelogbookas1Click(); });
    logs->addSeparator();
    addCommand(logs, tr("Backup logbook"), "Backuplogbook1", [&w] { w.Backuplogbook1Click(); });
    addCommand(logs, tr("Restore from backup"), "Restorfrombackup1", [&w] { w.Restorfrombackup1Click(); });
    logs->addSeparator();
    addCommand(logs, tr("Edit a logbook"), "Editalogbook2", [this] { Editalogbook1Click(); });

    // --- Options
    QMenu* options = bar->addMenu(tr("Options"));
    options->setObjectName(QStringLiteral("Options1"));
    // Checkable, so Bold1Click in the window can read the tick.
    addCommand(options, tr("Bold font"), "Bold1", [&w] { w.Bold1Click(); })->setCheckable(true);
    addCommand(options, tr("Colums sort by"), "Columssortby1", [&w] {
        w.sv_.dialogs.AskQuestion(QStringLiteral("To sort by a column"), QStringLiteral("Click on the column in the header line"),
                                  false, w.st_.clinformation);
    });
    QMenu* columns = options->addMenu(tr("Columns visible"));
    columns->setObjectName(QStringLiteral("Columnsvisible1"));
    struct ColumnItem {
        const char* caption;
        const char* name;
    };
    // This array sets the menu order only; the column pass uses a different order, set below.
    static constexpr ColumnItem items[] = {
        {"Band", "Band1"},        {"Comments", "Comments1"}, {"Contest exchange", "Contest1"},
        {"Frequency", "Frequency1"}, {"Grid", "Grid1"},      {"IOTA", "IOTA1"},
        {"Name", "Name1"},        {"Points", "Points1"},     {"Power", "Power1"},
        {"My call", "Mycall1"},   {"My grid", "MyGrid1"},    {"QTH", "QTH1"},
        {"Sat name", "Satname1"}, {"Sig", "Sig1"},           {"Sig info", "Siginfo1"},
        {"State", "State1"},      {"Submode", "Submode1"},   {"QSO end time", "QSOendtime1"},
        {"Debug", "Debug1"},
    };
    for (const ColumnItem& item : items) {
        const QString name = QString::fromLatin1(item.name);
        QAction* a = addCommand(columns, tr(item.caption), item.name, [&w, name] { w.applyColumnItem(name); });
        a->setCheckable(true);
        // Points1 is still created, so action("Points1") finds it when the column pass order is
        // built.
        if (name == QLatin1String("Points1")) {
            // The log keeps no points: the item is there, hidden and unusable, as it always was.
            a->setVisible(false);
            a->setEnabled(false);
        }
    }
    columns->addSeparator();
    // After "Default", the column items are added to columnItems_ in the column pass's order: 19
    // names, all created from the array above, Points1 included.
    addCommand(columns, tr("Default"), "Resettodefaultcolumnwidths1", [&w] { w.Resettodefaultcolumnwidths1Click(); });
    // The column pass clicks the items in this order.
    for (const char* name : {"Power1", "Grid1", "Band1", "IOTA1", "Name1", "Comments1", "Frequency1", "Mycall1",
                             "Submode1", "MyGrid1", "Satname1", "Contest1", "State1", "Sig1", "Siginfo1", "QTH1",
                             "Debug1", "Points1", "QSOendtime1"})
        w.columnItems_ << action(name);
    QMenu* show = options->addMenu(tr("Show"));
    // Qt has already toggled the tick when triggered fires, so isChecked gives the new state. Only
    // when the panel is shown is the cluster's filter position sent through the link, so link_ and
    // cluster_ must exist.
    addCommand(show, tr("DXCluster"), "DXClustershow1", [this, &w] {
        // DXClustershow1Click: the tick toggles the panel; shown, it sends the filter choice.
        const bool shown = action("DXClustershow1")->isChecked();
        w.DXclustershowhide(shown);
        if (shown)
            w.link_->ComboBox1Click(w.cluster_->filterPosition());
    })->setCheckable(true);
    addCommand(show, tr("Radios"), "Radioshow1")->setCheckable(true); // the radio part
    // GroupBox11's visibility follows the tick only when the item is clicked; the setChecked(true)
    // below does not fire triggered and so changes nothing on screen.
    QAction* fkeys = addCommand(show, tr("Function key panel"), "Functionkeypanel1", [this, &w] {
        // Functionkeypanel1Click: the entry panel moves up under the contest panel when hidden.
        w.GroupBox11->setVisible(action("Functionkeypanel1")->isChecked());
    });
    fkeys->setCheckable(true);
    fkeys->setChecked(true);
    // Kept as a member so that Options1Click and Debug2Click can keep the tick in step with
    // Flag_debug.
    Debug2 = addCommand(options, tr("Test"), "Debug2", [this] { Debug2Click(); });
    Debug2->setCheckable(true);
    // Kept as a member because Options1Click shows it only while the link terminal is visible.
    QEBLinkminimize1 = addCommand(options, tr("QEB Link terminal"), "QEBLinkminimize1",
                                  [&w] { w.link_->QEBLinkminimize1Click(); });
    connect(options, &QMenu::aboutToShow, this, &MainWindowCommands::Options1Click);

    // --- Test (debug mode)
    testMenu_ = bar->addMenu(tr("Test"));
    testMenu_->setObjectName(QStringLiteral("Test1"));
    addCommand(testMenu_, tr("UDP Hello"), "UDPHello1", [&w] { w.link_->UDPHello1Click(); });
    addCommand(testMenu_, tr("Show test panel"), "ShowDebuggungmessages1", [this] { ShowDebuggungmessages1Click(); });
    addCommand(testMenu_, tr("Show CW keyboard panel"), "CWkeyboardpanel1"); // the radio part
    // Resets the widths held in the shared state only; nothing here reapplies them to the grids.
    addCommand(testMenu_, tr("Reset column widths"), "Resetcolumnwidths1", [&w] { MISC_SetDefaultcolumnwidths(w.st_); });

    // --- Tools
    QMenu* toolsMenu = bar->addMenu(tr("Tools"));
    toolsMenu->setObjectName(QStringLiteral("Tools1"));
    addCommand(toolsMenu, tr("Edit QEB contest.ini file"), "Editinifile1", [this] { Editinifile1Click(); });
    QMenu* edit = toolsMenu->addMenu(tr("Edit file"));
    edit->setObjectName(QStringLiteral("Edit1"));
    addCommand(edit, tr("Edit this contestfile"), "Editthiscontestfile1", [this] { Editthiscontestfile1Click(); });
    addCommand(edit, tr("Edit contest files (*.ini)"), "Editinifiles1", [this] { Editinifiles1Click(); });
    addCommand(edit, tr("Edit this logfile"), "Editthislogfile1", [this] { Editthislogfile1Click(); });
    addCommand(edit, tr("Edit a logbook (*.adi)"), "Editalogbook1", [this] { Editalogbook1Click(); });
    addCommand(edit, tr("Edit multiplier files"), "Editmulitplerfiles1", [this] { Editmulitplerfiles1Click(); });
    addCommand(edit, tr("Edit text files (*.txt) ;"), "Edittextfilestxt1", [this] { Edittextfilestxt1Click(); });
    addCommand(edit, tr("Edit Cabrillo files (*.log)"), "EditCabrillofileslog1", [this] { EditCabrillofileslog1Click(); });
    // The names and visibility of the two "Edit this ..." items are refreshed each time the
    // submenu opens.
    connect(edit, &QMenu::aboutToShow, this, &MainWindowCommands::Edit1Click);
    QMenu* rig = toolsMenu->addMenu(tr("Rig control"));
    // The radio part connects these.
    addCommand(rig, tr("Connect at startup"), "Connectatstartup1")->setCheckable(true);
    addCommand(rig, tr("Connect to rig control"), "ConnecttoOmniRig1");
    addCommand(rig, tr("Run rig control"), "RunOmniRig2");
    addCommand(rig, tr("Show rig control status"), "OmniRigshow1");

    // --- Settings
    Settings1 = bar->addAction(tr("Settings"));
    Settings1->setObjectName(QStringLiteral("Settings1"));
    // setShowSettings may come before or after this line: enabling is done here and again there,
    // so whichever runs second gets it right.
    Settings1->setEnabled(static_cast<bool>(showSettings_));
    connect(Settings1, &QAction::triggered, this, &MainWindowCommands::Settings1Click);

    // --- Help. F1 sends function key 1; help is reached through this menu.
    QMenu* help = bar->addMenu(tr("Help"));
    help->setObjectName(QStringLiteral("Help2"));
    addCommand(help, tr("Help"), "Help1", [this] { Help1Click(); });
    addCommand(help, tr("About"), "About1", [this] { About1Click(); });
}

void MainWindowCommands::connectCompanions()
{
    // qobject_cast gives null when there is no debug window or it is some other widget; then the
    // window's UDP Hello button is left unconnected.
    if (auto* debugWindow = qobject_cast<DebugWindow*>(w_.sv_.debugWindow))
        debugWindow->setUdpHello([this] { w_.link_->UDPHello1Click(); });
}

void MainWindowCommands::applyConfiguration()
{
    // Runs after the configuration has been read, and needs buildMenus to have run, because every
    // lookup here is used without a null check.
    testMenu_->menuAction()->setVisible(st_.Flag_debug);
    action("Connectatstartup1")->setChecked(st_.OmniRigAutoInstal);
    // Only the first five captions are settings; the sixth is set separately below.
    const char* urlNames[] = {"URL1c", "url2c", "url3c", "url4c", "url5c"};
    for (int i = 0; i < 5; ++i)
        action(urlNames[i])->setText(st_.window.urlCaptions[static_cast<size_t>(i)]);
    // The sixth entry's caption is not a setting; it is known once the defaults are.
    action("URL6c")->setText(st_.URLCaption[5]);
}

void MainWindowCommands::setShowSettings(std::function<void()> showSettings)
{
    showSettings_ = std::move(showSettings);
    if (Settings1)
        Settings1->setEnabled(static_cast<bool>(showSettings_));
}

// ---------------------------------------------------------------------------------------------
// Menus that change when they open

void MainWindowCommands::Exit2Click()
{
    // The Rules submenu is shown only when at least one source is set, and each item only for its
    // own source. For example, with a URL but no local file, the submenu holds only "Web URL".
    const bool web = !st_.FileContestRulesURL.isEmpty();
    const bool local = !st_.FileContestRulesLocal.isEmpty();
    rulesMenu_->menuAction()->setVisible(web || local);
    action("WebURL1")->setVisible(web);
    action("WebURL2")->setVisible(local);
}

void MainWindowCommands::Options1Click()
{
    Debug2->setChecked(st_.Flag_debug);
    // Needs link_; the terminal item appears only while the link reports its terminal visible.
    QEBLinkminimize1->setVisible(w_.link_->linkTerminalVisible());
}

void MainWindowCommands::Edit1Click()
{
    // Only the file name is shown. An empty state path gives an empty name, which hides the item.
    // A contest file ".../cq.ini" becomes the item "Edit cq.ini".
    const struct {
        const char* name;
        QString file;
    } entries[] = {{"Editthiscontestfile1", QFileInfo(st_.contestfile).fileName()},
                   {"Editthislogfile1", QFileInfo(st_.contestlog).fileName()}};
    for (const auto& entry : entries) {
        QAction* a = action(entry.name);
        a->setVisible(!entry.file.isEmpty());
        a->setText(tr("Edit ") + entry.file);
    }
}

// ---------------------------------------------------------------------------------------------
// Web pages, the rules and the Cabrillo directory

void MainWindowCommands::Exit1Click()
{
    w_.close();
}

void MainWindowCommands::WebURL1Click()
{
    openRulesUrl(st_.FileContestRulesURL);
}

void MainWindowCommands::openRulesUrl(const QString& url)
{
    // A blank or whitespace-only address gives the error dialog; anything else is opened with the
    // spaces removed.
    if (url.trimmed().isEmpty()) {
        w_.sv_.dialogs.AskQuestion(QStringLiteral("URL"), QStringLiteral("Not found"), false, st_.clError);
        return;
    }
    w_.sv_.desktop.openUrl(url.trimmed());
}

void MainWindowCommands::WebURL2Click()
{
    // The local rules open only when the path names an existing regular file; otherwise nothing
    // happens and no message is shown.
    if (QFileInfo(st_.FileContestRulesLocal).isFile())
        w_.sv_.desktop.openFile(st_.FileContestRulesLocal);
}

void MainWindowCommands::openWebLink(int n)
{
    // n counts from 1, as the menu items pass it; values outside 1 to 6 are ignored without a
    // message.
    if (n < 1 || n > 6)
        return;
    const QString url = st_.URL[static_cast<size_t>(n - 1)].trimmed();
    if (url.isEmpty()) {
        // A link whose address was emptied in the configuration: say so rather than nothing.
        w_.sv_.dialogs.AskQuestion(QStringLiteral("URL"), QStringLiteral("Not found"), false, st_.clError);
        return;
    }
    w_.sv_.desktop.openUrl(url);
}

void MainWindowCommands::Submitlog1Click()
{
    // The Cabrillo files are written to the Cabrillo directory; that is the one the entry names.
    w_.sv_.desktop.openDirectory(st_.DirCabrilloFiles);
}

void MainWindowCommands::LookuponQRZ(const QString& call)
{
    // An empty or blank call gives an error. Otherwise the call is percent-encoded onto the
    // URLLookup prefix; a "?" in the call, for example, is sent as "%3F".
    const QString trimmed = call.trimmed();
    if (trimmed.isEmpty()) {
        w_.sv_.dialogs.AskQuestion(QStringLiteral("Error"), QStringLiteral("No call selected"), false, st_.clError);
        return;
    }
    // "/" stays as it is (VK2ABC/P); characters that would end the path are escaped.
    w_.sv_.desktop.openUrl(st_.URLLookup + QString::fromUtf8(QUrl::toPercentEncoding(trimmed, "/")));
}

// ---------------------------------------------------------------------------------------------
// Windows and modes

void MainWindowCommands::Debug2Click()
{
    // Toggling the flag here keeps the tick and the Test menu in step with it, the same way
    // applyConfiguration sets them.
    st_.Flag_debug = !st_.Flag_debug;
    Debug2->setChecked(st_.Flag_debug);
    testMenu_->menuAction()->setVisible(st_.Flag_debug);
}

void MainWindowCommands::ShowDebuggungmessages1Click()
{
    // The debug window is optional; without it the command does nothing. raise brings it to the
    // front if it is already open.
    QWidget* debugWindow = w_.sv_.debugWindow;
    if (!debugWindow)
        return;
    debugWindow->show();
    debugWindow->raise();
}

void MainWindowCommands::Settings1Click()
{
    // Without a settings hook nothing happens; the item is disabled then in any case.
    if (showSettings_)
        showSettings_();
}

void MainWindowCommands::About1Click()
{
    if (w_.sv_.aboutBox)
        w_.sv_.aboutBox->show();
}

// ---------------------------------------------------------------------------------------------
// Editing files

void MainWindowCommands::Editinifile1Click()
{
    w_.sv_.desktop.editFile(st_.DirApplication + QStringLiteral("zarozuzovo.ini"));
}

void MainWindowCommands::editInDirectory(QString& file, const QString& directory)
{
    // The file is taken by reference and rewritten in the shared state to directory + name before
    // the check, even when the file then turns out to be missing. For example, contestlog
    // "/old/a.adi" with DirLogs "/logs/" becomes "/logs/a.adi". The directory is joined without a
    // separator, so it needs its trailing one.
    const QString name = QFileInfo(file).fileName();
    if (!name.isEmpty())
        file = directory + name;
    // Only a file is handed to the editor; with no name there is nothing to edit.
    if (!name.isEmpty() && QFileInfo(file).isFile()) {
        w_.sv_.desktop.editFile(file);
        return;
    }
    // With no name the message names the directory; otherwise it names the rewritten path that was
    // not found.
    w_.sv_.dialogs.AskQuestion(name.isEmpty() ? directory : file, QStringLiteral(" File not Found"), false, st_.clError);
}

void MainWindowCommands::Editthiscontestfile1Click()
{
    editContestFile(st_.contestfile);
}

void MainWindowCommands::editContestFile(QString& contestfile)
{
    editInDirectory(contestfile, st_.Dircontestfiles);
}

void MainWindowCommands::Editthislogfile1Click()
{
    editInDirectory(st_.contestlog, st_.DirLogs);
}

// The filter holds every edit type. selectedFilter is the last type whose text starts with
// fileType + " (": "Log files" matches "Log files (*.log)" but not "Log ADIF files (*.adi)". With
// no match it stays empty. chooseFile must be set before any edit command runs, because calling an
// empty std::function throws.
void MainWindowCommands::chooseAndEdit(const QString& title, const QString& directory, const QString& proposedName,
                                       const QString& fileType)
{
    MainWindow::FileRequest request;
    request.title = title;
    request.directory = directory;
    request.proposedName = proposedName;
    const QStringList types = editFileTypes();
    request.filter = types.join(QStringLiteral(";;"));
    for (const QString& type : types)
        if (type.startsWith(fileType + QStringLiteral(" (")))
            request.selectedFilter = type;
    const QString chosen = w_.chooseFile(request);
    if (chosen.isEmpty())
        return; // cancelled
    w_.sv_.desktop.editFile(chosen);
}

void MainWindowCommands::Editalogbook1Click()
{
    chooseAndEdit(QStringLiteral("File to Edit ?"), st_.DirLogs, QFileInfo(st_.contestlog).fileName(),
                  QStringLiteral("Log ADIF files"));
}

void MainWindowCommands::Editinifiles1Click()
{
    chooseAndEdit(QStringLiteral("File to edit ?"), st_.Dircontestfiles, {}, QStringLiteral("ini files"));
}

void MainWindowCommands::Editmulitplerfiles1Click()
{
    chooseAndEdit(QStringLiteral("File to Edit ?"), st_.DirMultiplierFiles, {}, QStringLiteral("Text files"));
}

void MainWindowCommands::Edittextfilestxt1Click()
{
    chooseAndEdit(QStringLiteral("File to Edit ?"), st_.DirTextFiles, {}, QStringLiteral("Text files"));
}

void MainWindowCommands::EditCabrillofileslog1Click()
{
    // Proposes the name of the Cabrillo window's current file, so cabrillo_ must exist when this
    // runs.
    chooseAndEdit(QStringLiteral("File to Edit ?"), st_.DirCabrilloFiles, QFileInfo(w_.cabrillo_->Cabrillofilename).fileName(),
                  QStringLiteral("Log files"));
}

// ---------------------------------------------------------------------------------------------
// Help

bool MainWindowCommands::helpPageThere()
{
    // An empty or missing help page gives a "Not found" dialog titled with the page's file name;
    // for an empty path that title is empty.
    const QString& page = w_.sv_.helpFile;
    if (!page.isEmpty() && QFileInfo(page).isFile())
        return true;
    w_.sv_.dialogs.AskQuestion(QFileInfo(page).fileName(), QStringLiteral("Not found"), false, st_.clError);
    return false;
}

void MainWindowCommands::Help1Click()
{
    openHelp({});
}

// Without an anchor the page is opened as a file. With one it becomes a file URL with that
// fragment, because a plain path cannot carry "#cabrillo". When the desktop reports failure, the
// operator is given the native path to open by hand.
void MainWindowCommands::openHelp(const QString& anchor)
{
    if (!helpPageThere())
        return;
    const QString& page = w_.sv_.helpFile;
    bool shown = false;
    if (anchor.isEmpty()) {
        shown = w_.sv_.desktop.openFile(page);
    } else {
        QUrl url = QUrl::fromLocalFile(page);
        url.setFragment(anchor);
        shown = w_.sv_.desktop.openUrl(url.toString());
    }
    if (!shown)
        w_.sv_.dialogs.AskQuestion(QStringLiteral("Help"),
                                   QStringLiteral("No browser or program for web pages was found to show the help page. "
                                                  "Open it yourself: ")
                                       + QDir::toNativeSeparators(page),
                                   false, st_.clError);
}

} // namespace qeb
