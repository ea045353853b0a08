/*
 * Builds and runs the program's main window. The constructor creates the helpers that all share
 * one SharedState (logbook, function keys, contest timing, multipliers, dupe checker), then the
 * contest editor and Cabrillo window with host callbacks back into this window, then the layout,
 * the commands object and the start-up values. The first real show event defers FormShow, which
 * loads the settings and reference files, places the window, starts the one-second clock and
 * starts the link and radio. Timer1Timer then refreshes the clock, countdown, lamps and
 * contest-state colours every second. Closing asks for confirmation, then endapplication writes
 * settings, log and mode list and quits.
 */
#include "shell/ui/MainWindow.h"

#include "cabrillo/ui/CabrilloWindow.h"
#include "link/LinkController.h"
#include "link/LogIntake.h"
#include "link/ui/ClusterPanel.h"
#include "platform/DatagramSocket.h"
#include "config/MainConfig.h"
#include "core/Defaults.h"
#include "core/LogGrid.h"
#include "core/ModeList.h"
#include "core/Ports.h"
#include "core/TextCodec.h"
#include "core/TimeTexts.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/ui/ScreenFit.h"
#include "shell/DebugLog.h"
#include "shell/ui/MainWindowCommands.h"
#include "contest/ContestTiming.h"
#include "contest/DupeCheck.h"
#include "contest/ContestEditorRules.h"
#include "contest/Multipliers.h"
#include "contest/ui/ContestEditor.h"
#include "logbook/BackupRestore.h"
#include "logbook/LogTools.h"
#include "logbook/Logbook.h"
#include "logbook/ColumnChoice.h"
#include "logbook/ui/EntryPanel.h"
#include "logbook/ui/LogTableModel.h"
#include "logbook/ui/LogView.h"
#include "lookup/CallInfo.h"
#include "lookup/ui/CallInfoPanel.h"
#include "platform/ModemLines.h"
#include "radio/CwKeyer.h"
#include "radio/FunctionKeys.h"
#include "radio/RigClient.h"
#include "radio/ui/FunctionKeyPanel.h"
#include "core/ui/ColourConvert.h"

#include <QAction>
#include <cmath>
#include <cstdio>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QLocale>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace qeb {

namespace {

// The label gets the given parent, so Qt deletes it with that widget; the object name lets it be
// found with findChild and keeps the names used elsewhere in this file.
QLabel* makeLabel(QWidget* parent, const char* objectName, const QString& text = {})
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(objectName));
    return label;
}

// A lamp is a fixed 22 by 20 boxed label showing one centred letter, with the hint as its tooltip.
// Auto-fill is switched on so the background colour given later by setLamp is actually painted.
QLabel* makeLamp(QWidget* parent, const char* objectName, const QString& letter, const QString& hint)
{
    QLabel* lamp = makeLabel(parent, objectName, letter);
    lamp->setAlignment(Qt::AlignCenter);
    lamp->setFixedSize(22, 20);
    lamp->setFrameShape(QFrame::Box);
    lamp->setAutoFillBackground(true);
    lamp->setToolTip(hint);
    return lamp;
}

} // namespace

// Order matters here: each helper is created before anything that takes it by reference (timing_
// before the editor and dupes_), and the layout is built before MainWindowCommands and FormCreate,
// which use its widgets. The host lambdas read commands_ and chooseFile only when they are called.
// Both are still unset at this point, so no host callback may run before the end of the
// constructor.
MainWindow::MainWindow(Services services, QWidget* parent)
    : QMainWindow(parent), sv_(std::move(services)), st_(sv_.state)
{
    logbook_ = std::make_unique<Logbook>(st_, grid_, sv_.dialogs, sv_.trace, sv_.clock);
    fkeys_ = std::make_unique<FunctionKeys>(st_, sv_.dialogs, sv_.trace, sv_.clock);
    timing_ = std::make_unique<ContestTiming>(st_, sv_.clock, sv_.trace, sv_.dialogs);
    multipliers_ = std::make_unique<Multipliers>(st_, sv_.trace);
    multipliers_->initializeSGmultipliers();
    ContestEditor::Host host;
    host.syncLogpanel = [this](bool serials, const QString& mode) { applyContest(serials, mode); };
    // openLog is handed a function rather than a result, so the logbook is created at the editor's
    // path inside openLog.
    host.openOrCreateLog = [this](const QString& path) { openLog([&] { return logbook_->Createthelogbook(path); }); };
    host.forgetMultiplierFile = [this] { multipliers_->FlagMultiplerFileExists = false; };
    host.chooseFile = [this](const ContestEditor::FileRequest& request) {
        // The editor's request carries no filter, so the filter and the selected filter are passed
        // as empty strings.
        return chooseFile({request.save, request.title, request.directory, request.proposedName, QString(), QString()});
    };
    host.showCabrillo = [this] { showCabrillo(); };
    host.editContestFile = [this](QString& contestfile) { commands_->editContestFile(contestfile); };
    host.openRulesUrl = [this](const QString& url) { commands_->openRulesUrl(url); };
    host.help = [this] {
        commands_->openHelp(MainWindowCommands::helpAnchor(MainWindowCommands::kHelpTopicContestEditor));
    };
    // The settings path is built by plain concatenation, so stationDirectory must end with a
    // separator. For example, "/home/op/station/" gives "/home/op/station/zarozuzovo-create.ini".
    editor_ = new ContestEditor(st_, contest_, *timing_, sv_.clock, sv_.dialogs, sv_.trace,
                                sv_.stationDirectory + QStringLiteral("zarozuzovo-create.ini"), std::move(host), this);
    // The Qt::Window flag makes the editor a separate top-level window, yet it stays a child of
    // this window and is deleted with it.
    editor_->setWindowFlag(Qt::Window);
    CabrilloWindow::Host cabrilloHost;
    cabrilloHost.chooseFile = [this](const QString& title, const QString& directory, const QString& proposed) {
        return chooseFile({true, title, directory, proposed, QStringLiteral("Cabrillo files (*.log)"), QString()});
    };
    cabrilloHost.proposedScore = [this] { return proposedScore(); };
    cabrilloHost.help = [this] {
        commands_->openHelp(MainWindowCommands::helpAnchor(MainWindowCommands::kHelpTopicCabrillo));
    };
    cabrillo_ = new CabrilloWindow(st_, grid_, sv_.dialogs, sv_.trace, std::move(cabrilloHost), this);
    dupes_ = std::make_unique<DupeChecker>(st_, grid_, priorGrid_, *timing_, sv_.clock, sv_.trace, sv_.dialogs);
    // The initial path is the directory and proposed name joined as they stand. selectedFilter is
    // copied so the dialog can change its own copy without touching the request. The Qt dialogs
    // return an empty string when the operator cancels.
    chooseFile = [this](const FileRequest& request) {
        QString selected = request.selectedFilter;
        if (request.save)
            return QFileDialog::getSaveFileName(this, request.title, request.directory + request.proposedName,
                                                request.filter, &selected);
        return QFileDialog::getOpenFileName(this, request.title, request.directory + request.proposedName, request.filter,
                                            &selected);
    };
    setObjectName(QStringLiteral("FormMain"));
    // The timer drives Timer1Timer once a second. It is only created here; FormShow starts it.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &MainWindow::Timer1Timer);
    buildLayout();
    commands_ = new MainWindowCommands(*this);
    commands_->buildMenus();
    // connectCompanions runs now, and again from setCompanions once the debug window and about box
    // are given.
    commands_->connectCompanions();
    FormCreate();
    buildLink();
    buildRadio();
    buildSettings();
    buildLookup();
    // Only the size from the state is used here, with the current position; FormShow places the
    // window again with left and top once the settings file has been read.
    placeOnScreen(this, QRect(x(), y(), st_.window.width, st_.window.height));
}

MainWindow::~MainWindow()
{
    // The views follow the log grids, which are members: they go first.
    delete takeCentralWidget();
}

void MainWindow::setCompanions(QWidget* debugWindow, QWidget* aboutBox)
{
    // The pointers may be null. Every use of them in this file checks for null first.
    sv_.debugWindow = debugWindow;
    sv_.aboutBox = aboutBox;
    commands_->connectCompanions();
}

// ---------------------------------------------------------------------------------------------
// Layout

void MainWindow::buildLayout()
{
    auto* central = new QWidget(this);
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->setSpacing(4);

    // Contest panel: the status bar and, at its right, the link lamps.
    Panel1contest = new QWidget(central);
    Panel1contest->setObjectName(QStringLiteral("Panel1contest"));
    auto* contestRow = new QHBoxLayout(Panel1contest);
    contestRow->setContentsMargins(0, 0, 0, 0);
    Panel1status = new QWidget(Panel1contest);
    Panel1status->setObjectName(QStringLiteral("Panel1status"));
    Panel1status->setAutoFillBackground(true);
    auto* status = new QHBoxLayout(Panel1status);
    status->setContentsMargins(8, 4, 8, 4);
    status->setSpacing(12);
    // The event filter sends clicks on the clock to eventFilter, which toggles its bold font.
    LabelSBtime = makeLabel(Panel1status, "LabelSBtime", QStringLiteral("UTC: 00:00:00"));
    LabelSBtime->setToolTip(tr("Click to make the clock bold or plain"));
    LabelSBtime->installEventFilter(this);
    QFont clockFont = LabelSBtime->font();
    // The clock font is 1.4 times the label's default size; for example, 9 pt becomes 12.6 pt.
    clockFont.setPointSizeF(clockFont.pointSizeF() * 1.4);
    LabelSBtime->setFont(clockFont);
    Labeldate = makeLabel(Panel1status, "Labeldate");
    Label1 = makeLabel(Panel1status, "Label1", tr("Contest:"));
    Label1Contest = makeLabel(Panel1status, "Label1Contest");
    QFont contestFont = Label1Contest->font();
    contestFont.setBold(true);
    Label1Contest->setFont(contestFont);
    Label3 = makeLabel(Panel1status, "Label3");
    Label4 = makeLabel(Panel1status, "Label4");
    status->addWidget(LabelSBtime);
    status->addWidget(Labeldate);
    status->addWidget(Label1);
    status->addWidget(Label1Contest);
    status->addWidget(Label3);
    status->addWidget(Label4);
    status->addStretch(1);
    contestRow->addWidget(Panel1status, 1);

    auto* lanlink = new QGroupBox(tr("LanLink status"), Panel1contest);
    lanlink->setObjectName(QStringLiteral("GroupBoxLanLink"));
    auto* lamps = new QHBoxLayout(lanlink);
    lamps->setContentsMargins(6, 2, 6, 2);
    Editqebcluster = makeLamp(lanlink, "Editqebcluster", QStringLiteral("C"), QStringLiteral("QEB Cluster active"));
    Editqeblog = makeLamp(lanlink, "Editqeblog", QStringLiteral("L"), QStringLiteral("QEB Log active"));
    Editqeblink = makeLamp(lanlink, "Editqeblink", QStringLiteral("K"), QStringLiteral("QEB link active"));
    Editqebradio = makeLamp(lanlink, "Editqebradio", QStringLiteral("R"), QStringLiteral("QEB Radio active"));
    EditZAROzuzovo = makeLamp(lanlink, "EditZAROzuzovo", QStringLiteral("T"), QStringLiteral("QEB Contest active"));
    // The lamps are laid out left to right in the order C, L, K, R, T.
    for (QLabel* lamp : {Editqebcluster, Editqeblog, Editqeblink, Editqebradio, EditZAROzuzovo})
        lamps->addWidget(lamp);
    contestRow->addWidget(lanlink);
    outer->addWidget(Panel1contest);

    // Function keys F1 .. F12, the free text, "TX OFF" and the automatic calling mode.
    fkPanel_ = new FunctionKeyPanel(st_, *fkeys_, central);
    // GroupBox11 and fkPanel_ name the same widget; the same holds for Panel2logentry and entry_
    // below.
    GroupBox11 = fkPanel_;
    outer->addWidget(GroupBox11);

    // The entry panel's place.
    entry_ = new EntryPanel(st_, sv_.dialogs, central);
    Panel2logentry = entry_;
    Panel2logentry->setObjectName(QStringLiteral("Panel2logentry"));
    connect(entry_, &EntryPanel::logRequested, this, &MainWindow::SBlogitClick);
    // Clearing the entry also clears what was shown for the old call: the prior contacts, the dupe
    // markers and the debug column of the contest grid.
    connect(entry_, &EntryPanel::entryCleared, this, [this] {
        GridClear_Stringgrid(priorGrid_);
        dupes_->clearMarkers();
        Grid_Cleardebugcolumn(grid_);
    });
    // Blank or whitespace-only text starts no search. The search uses st_.DXCall, not the emitted
    // text, so it runs on the call held in the state when the signal arrives.
    connect(entry_, &EntryPanel::callChanged, this, [this](const QString& text) {
        if (!text.trimmed().isEmpty())
            Searchlog(st_.DXCall);
    });
    connect(entry_, &EntryPanel::bandChosen, this, [this](const QString& band) {
        // A band change recomputes the multipliers for that band before the band table and list
        // are shown again.
        multipliers_->DetermineMultipliersForBand(grid_, band);
        showMultipliers();
    });
    connect(entry_, &EntryPanel::exchangeChosen, this, [this](const QString& exchange) {
        // The exchange field is recoloured only when the check returns a colour; the log view is
        // redrawn in every case.
        if (const std::optional<Colour> colour = multipliers_->checkReceivedExchange(grid_, exchange, sv_.dialogs))
            entry_->setReceivedExchangeColour(*colour);
        logView_->redraw();
    });
    connect(entry_, &EntryPanel::findCallRequested, this, [this](const QString& call) { Searchlog(call); });
    connect(entry_, &EntryPanel::findFrequencyRequested, this, &MainWindow::FindQSOsonfrequency);
    outer->addWidget(Panel2logentry);

    // The log grid with the entry-checking panel under it; at the right the band table, the
    // multiplier list and the prior contacts.
    auto* splitter = new QSplitter(Qt::Horizontal, central);
    splitter->setObjectName(QStringLiteral("Splitter1"));
    auto* left = new QWidget(splitter);
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    logBox = new QGroupBox(tr("This contest"), left);
    logBox->setObjectName(QStringLiteral("GroupBoxlog"));
    auto* logLayout = new QVBoxLayout(logBox);
    logView_ = new LogView(grid_, st_, sv_.dialogs, sv_.trace, logBox);
    // The view saves through the logbook, so a save from the view writes the open log file.
    logView_->saveLog = [this] { return logbook_->saveLog(); };
    connect(logView_, &LogView::callSelected, this, [this](const QString& call) { entry_->setCall(call); });
    connect(logView_, &LogView::copyCallRequested, this, [this] { entry_->copyCallIn(st_.DXCall); });
    connect(logView_, &LogView::frequencySelected, this, &MainWindow::FindQSOsonfrequency);
    connect(logView_, &LogView::qsoDeleted, this, &MainWindow::logChangedInView);
    connect(logView_, &LogView::qsoEdited, this, &MainWindow::logChangedInView);
    connect(logView_, &LogView::lookUpRequested, this, [this](const QString& call) { commands_->LookuponQRZ(call); });
    logLayout->addWidget(logView_);
    leftColumn->addWidget(logBox, 3);
    priorBox = new QGroupBox(tr("Prior contatcts (QSOs)"), left);
    priorBox->setObjectName(QStringLiteral("GroupBoxprior"));
    auto* priorLayout = new QVBoxLayout(priorBox);
    SGprior = new QTableView(priorBox);
    SGprior->setObjectName(QStringLiteral("SGprior"));
    // The prior grid's model gets SGPriorsr as its selected-row field. Its prior rules read the
    // entry's trimmed call and band each time they run, so they always follow the current entry.
    auto* priorModel = new LogTableModel(priorGrid_, st_, SGprior, &SharedState::SGPriorsr);
    priorModel->setPriorRules([this] { return std::make_pair(entry_->fields().call.trimmed(), entry_->band()); });
    SGprior->setModel(priorModel);
    connect(SGprior, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { SGpriorSelectCell(index.column(), LogTableModel::gridRowOf(index.row())); });
    SGprior->verticalHeader()->hide();
    SGprior->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows get a fixed height of one font line plus 4 pixels, and the row numbers are hidden.
    SGprior->verticalHeader()->setDefaultSectionSize(SGprior->fontMetrics().height() + 4);
    SGprior->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SGprior->setWordWrap(false);
    // A default width of zero or less hides that column. A positive width is scaled to the view's
    // font, so the columns stay in step with the contest grid's defaults.
    for (int c = 0; c < kLogColumnCount; ++c) {
        const int width = LogGrid::defaultWidth(c, st_);
        SGprior->setColumnHidden(c, width <= 0);
        if (width > 0)
            SGprior->setColumnWidth(c, scaledWidth(width, SGprior->fontMetrics()));
    }
    priorLayout->addWidget(SGprior);
    // The prior contacts share their row with the call info panel.
    auto* priorRow = new QHBoxLayout;
    // The prior contacts and the call info panel share their row in the ratio 3 to 2.
    priorRow->addWidget(priorBox, 3);
    callInfoPanel_ = new CallInfoPanel(left);
    priorRow->addWidget(callInfoPanel_, 2);
    leftColumn->addLayout(priorRow, 2);
    Panel7 = makeLabel(left, "Panel7");
    Panel7->setAlignment(Qt::AlignCenter);
    Panel7->setAutoFillBackground(true);
    Panel7->setFrameShape(QFrame::Panel);
    Panel7->setToolTip(tr("Click to switch entry error checking on or off"));
    // Clicks on Panel7 reach eventFilter, which toggles entry checking.
    Panel7->installEventFilter(this);
    leftColumn->addWidget(Panel7);

    auto* right = new QWidget(splitter);
    auto* rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    Label8multipliers = makeLabel(right, "Label8multipliers");
    rightColumn->addWidget(Label8multipliers);
    // The band table starts with no rows; showMultipliers fills it.
    SGMultipliers = new QTableWidget(0, 3, right);
    SGMultipliers->setObjectName(QStringLiteral("SGMultipliers"));
    SGMultipliers->setHorizontalHeaderLabels({tr("Band"), tr("QSOs"), tr("Mult")});
    SGMultipliers->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    SGMultipliers->verticalHeader()->hide();
    SGMultipliers->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SGMultipliers->setSelectionMode(QAbstractItemView::NoSelection);
    SGMultipliers->setFocusPolicy(Qt::NoFocus);
    connect(SGMultipliers, &QTableWidget::cellClicked, this, [this](int row, int column) {
        // The table widget has no header row of its own data: table row i is band row i + 1.
        multipliers_->SGMultipliers.SGMultipliersSelectCell(column, row + 1);
        // The band just chosen in the multiplier table is passed on to the log view's model, and
        // the band table is shown again. For example, a click on table row 0 selects band row 1.
        logView_->model()->setSelectedBand(multipliers_->SGMultipliers.SGMultipliersSelectedband);
        showMultipliers();
    });
    rightColumn->addWidget(SGMultipliers, 2);
    // "Spot DX" stands under the band table while the cluster panel is shown.
    SpeedButtoncluster = new QPushButton(tr("Spot DX"), right);
    SpeedButtoncluster->setObjectName(QStringLiteral("SpeedButtoncluster"));
    SpeedButtoncluster->setFocusPolicy(Qt::NoFocus);
    // The button stays hidden until the cluster panel is shown.
    SpeedButtoncluster->hide();
    rightColumn->addWidget(SpeedButtoncluster);
    GroupBoxMultipliers = new QGroupBox(tr("Multipliers"), right);
    GroupBoxMultipliers->setObjectName(QStringLiteral("GroupBoxMultiplierList"));
    auto* multLayout = new QVBoxLayout(GroupBoxMultipliers);
    multLayout->setContentsMargins(2, 2, 2, 2);
    auto* mults = new QListWidget(GroupBoxMultipliers);
    ListBoxmultipliers = mults;
    mults->setObjectName(QStringLiteral("ListBoxmultipliers"));
    mults->setAutoFillBackground(true);
    mults->setFocusPolicy(Qt::NoFocus);
    mults->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(mults, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // The item is selected in the multiplier list first, so the click handler works on that
        // entry; the log view is then redrawn.
        multipliers_->ListBoxmultipliers.select(item->text());
        multipliers_->ListBoxmultipliersClick(grid_, priorGrid_, item->text());
        logView_->redraw();
    });
    // A right-click selects the item under the cursor, if there is one. The menu is still shown on
    // empty space, and its delete entry then acts on whatever selection the list already has. The
    // menu runs modally on the stack, and the list is shown again only when the delete reports
    // success.
    connect(mults, &QWidget::customContextMenuRequested, this, [this, mults](const QPoint& at) {
        if (QListWidgetItem* item = mults->itemAt(at))
            multipliers_->ListBoxmultipliers.select(item->text());
        QMenu menu(this);
        menu.addAction(multipliers_->deleteMenuCaption(), this, [this] {
            if (multipliers_->deleteSelectedMultiplier(sv_.dialogs, entry_->band()))
                showMultipliers();
        });
        menu.exec(mults->mapToGlobal(at));
    });
    multLayout->addWidget(mults, 1);
    auto* searchBox = new QGroupBox(tr("Search "), GroupBoxMultipliers);
    searchBox->setObjectName(QStringLiteral("GroupBoxSearch"));
    searchBox->setAutoFillBackground(true);
    auto* searchLayout = new QHBoxLayout(searchBox);
    searchLayout->setContentsMargins(2, 2, 2, 2);
    ComboBox7 = new QComboBox(searchBox);
    ComboBox7->setObjectName(QStringLiteral("ComboBox7"));
    ComboBox7->setEditable(true);
    // NoInsert stops the combo box from adding typed text by itself; searchMultiplier adds each
    // search once instead.
    ComboBox7->setInsertPolicy(QComboBox::NoInsert);
    ComboBox7->setCompleter(nullptr);
    ComboBox7->setEditText(QStringLiteral("RR73"));
    // Emptying the field puts the search box back to the button face colour.
    connect(ComboBox7, &QComboBox::editTextChanged, this, [searchBox](const QString& text) {
        if (text.isEmpty())
            setBackground(searchBox, clBtnFace);
    });
    // Enter in the field, or an earlier search chosen from the list, searches the log.
    const auto searchMultiplier = [this, searchBox] {
        const QString text = ComboBox7->currentText().trimmed();
        if (text.isEmpty())
            return;
        if (ComboBox7->findText(text) < 0)
            ComboBox7->addItem(text);
        setBackground(searchBox, multipliers_->ItsaNewMuliplierinTheLog(grid_, text) ? st_.Clnewgridonband : st_.cllogpanel);
        logView_->redraw();
    };
    connect(ComboBox7->lineEdit(), &QLineEdit::returnPressed, this, searchMultiplier);
    connect(ComboBox7, &QComboBox::activated, this, searchMultiplier);
    searchLayout->addWidget(ComboBox7);
    multLayout->addWidget(searchBox);
    rightColumn->addWidget(GroupBoxMultipliers, 2);
    auto* nonContest = new QPushButton(tr("Non-contestLog"), right);
    nonContest->setObjectName(QStringLiteral("SBlognoncontestQSO"));
    nonContest->setToolTip(tr("Log non-contest QSO"));
    nonContest->setFocusPolicy(Qt::NoFocus);
    connect(nonContest, &QPushButton::clicked, this, &MainWindow::SBlognoncontestQSOClick);
    rightColumn->addWidget(nonContest);
    splitter->addWidget(left);
    splitter->addWidget(right);
    // The log side gets four parts of the extra width for each part the right column gets.
    splitter->setStretchFactor(0, 4);
    splitter->setStretchFactor(1, 1);
    outer->addWidget(splitter, 1);

    // Radios and cluster; shown when rig control or the cluster program is there.
    Panel1dxradio = new QWidget(central);
    Panel1dxradio->setObjectName(QStringLiteral("Panel1dxradio"));
    auto* radios = new QHBoxLayout(Panel1dxradio);
    // The cluster panel is hidden until it is needed, and its whole row is hidden too by
    // FormCreate.
    cluster_ = new ClusterPanel(Panel1dxradio);
    cluster_->hide();
    radios->addWidget(cluster_);
    // The radios panel joins it with rig control (buildRadio).
    outer->addWidget(Panel1dxradio);

    setCentralWidget(central);
}

// ---------------------------------------------------------------------------------------------
// Start-up

void MainWindow::FormCreate()
{
    // These are start-up values set before any settings are read. flag_firstime makes the first
    // FormShow do the one-time load, and endapplication writes the settings only once it has been
    // cleared.
    st_.Flag_debug = true;
    st_.flag_firstime = true;
    st_.FlagUDPOK = false;
    st_.FlagClearEntryAfterLogging = false;
    st_.Clusternotsuppressed = true;
    st_.SGTestsr = -1;
    st_.SGPriorsr = -1;
    Panel1dxradio->setVisible(false);
    Label4->clear();
    Label1Contest->setText(st_.ContestName);
    // The multiplier list starts with this colour; FormShow applies the stored colour to the list
    // again after the settings file has been read.
    st_.window.multiplierListColour = rgbColour(0x80, 0xFF, 0xFF);
    setBackground(ListBoxmultipliers, st_.window.multiplierListColour);
    st_.previousband = QStringLiteral("999");
    st_.sortedby = 0;
    st_.contestfile.clear();
    st_.contestlog.clear();
    st_.FreqFindDecDigits = 3;
    st_.selectedcall1.clear();
    // At start the four link lamps are red and the contest lamp is yellow.
    for (QLabel* lamp : {Editqebcluster, Editqeblog, Editqeblink, Editqebradio})
        setLamp(lamp, 255, 0, 0);
    setLamp(EditZAROzuzovo, 255, 255, 0);
    updateCaption();
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Only shows started by the program run FormShow; spontaneous ones, such as the window system
    // restoring the window, do not. The zero-delay timer runs it after this event has finished.
    if (!event->spontaneous())
        QTimer::singleShot(0, this, &MainWindow::FormShow);
}

void MainWindow::FormShow()
{
    // After the first run, FormShow returns at once while the clock runs, and it also returns once
    // the program is ending.
    if (ended_ || (Timer1->isActive() && !st_.flag_firstime))
        return;
    if (sv_.aboutBox)
        sv_.aboutBox->show();
    if (st_.flag_firstime) {
        // The flag is cleared before the slow steps and questions below, so a show event raised
        // meanwhile does not start the load a second time.
        st_.flag_firstime = false;
        Misc_initialisevariables(st_, sv_.stationDirectory, sv_.clock);
        QString error;
        // A failed load is only traced; start-up carries on with the values already in the state.
        if (!LoadINIData(st_, mainConfigPath(st_), &error))
            sv_.trace.showdebugline(QStringLiteral("Error"), error);
        st_.modesubmodefile = st_.DirTextFiles + QStringLiteral("ModesSubmodes.txt");
        st_.modesubmodelist = loadModeSubmodeList(st_.modesubmodefile);
        updateCaption();
        commands_->applyConfiguration();
        loadReferenceFiles();
        placeOnScreen(this, QRect(st_.window.left, st_.window.top, st_.window.width, st_.window.height));
        setBackground(ListBoxmultipliers, st_.window.multiplierListColour);
        setColumnTicksFromState();
        SetColumns();
        logView_->showFrequencyDecimals();
        SyncColors();
        loadDefaultFrequencies();
        entry_->setPower(st_.MyPower);
        entry_->Resetentrydata(true);
        entry_->setFrequencyList(st_.defaultFrequencies);
        // The clock runs while the operator answers; the splash would only cover the question.
        Timer1Timer();
        Timer1->start();
        if (sv_.aboutBox)
            sv_.aboutBox->hide();
        // The placeholder call asks the operator for their own. The answer is upper-cased; a
        // cancel or an empty answer keeps the placeholder.
        if (st_.Mycall == QLatin1String("CALLSIGN")) {
            if (sv_.dialogs.AskQuestion(QStringLiteral("G'day, enter your call below"), QString(), true, st_.clinformation)
                && !sv_.dialogs.answer().isEmpty()) {
                st_.Mycall = sv_.dialogs.answer().toUpper();
            }
            updateCaption();
        }
        updateCaption();
        startLink();
        startRadio();
        // Carrying on: the contest of the last run is selected in the editor for the operator
        // to apply.
        if (st_.flag_CarryonfromLastSession)
            editor_->carryOnFromLastSession();
    }
    SetLabel7colour(st_.FLagcheckentrydata);
    entry_->ComboBoxModeClick();
    showMultipliers();
    entry_->setlogoptiondisplay(1, st_.FlagLogOnCall);
    entry_->setlogoptiondisplay(2, st_.FlagLogOnReport);
    if (sv_.aboutBox)
        sv_.aboutBox->hide();
    entry_->focusCall();
    // QTimer::start restarts a running timer, so the next tick comes a full second after this
    // show.
    Timer1->start();
    Timer1Timer();
}

void MainWindow::loadDefaultFrequencies()
{
    // The list is cleared first, so a missing file leaves it empty. Lines are split on '\n' and
    // trimmed, which also drops a trailing '\r'; for example, "14.025\r" becomes "14.025". Blank
    // lines are skipped.
    st_.defaultFrequencies.clear();
    QFile f(st_.FileDefaultFrequencies);
    if (!f.open(QIODevice::ReadOnly))
        return; // no list: the frequency field starts empty
    for (QString line : decodeText(f.readAll()).split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (!line.isEmpty())
            st_.defaultFrequencies << line;
    }
}

void MainWindow::updateCaption()
{
    // For example, with the placeholder call the title is "CALLSIGN's " followed by kVersionTitle.
    setWindowTitle(st_.Mycall + QStringLiteral("'s ") + kVersionTitle);
}

// ---------------------------------------------------------------------------------------------
// The one-second clock

void MainWindow::Timer1Timer()
{
    LabelSBtime->setText(QStringLiteral("UTC: ") + Misc_maketimestring(st_, sv_.clock));
    Labeldate->setText(Misc_makedatestring(st_, sv_.clock, QStringLiteral("/")));
    const QDateTime now = sv_.clock.utcNow().toUTC();
    // TargetTime and the current time are both fractions of a day, and subtracting the floor wraps
    // the difference into [0, 1). For example, a target of 0.5 (12:00) at 18:00 (0.75) gives
    // -0.25, which wraps to 0.75, that is 18 hours to go.
    double untilTarget = st_.TargetTime - now.time().msecsSinceStartOfDay() / 86400000.0;
    untilTarget -= std::floor(untilTarget);
    Label3->setText(QLocale().toString(QTime(0, 0).addMSecs(static_cast<int>(untilTarget * 86400000.0)), QLocale::LongFormat));

    paintLamps();
    fkPanel_->DXpeditionZapp();
    refreshRate();

    // Without a contest, Label1Contest changes visibility on each tick, so "Select a contest"
    // blinks with a two-second period.
    if (st_.ContestName.isEmpty()) {
        Label3->clear();
        Label1Contest->setText(tr("Select a contest"));
        Label1Contest->setVisible(!Label1Contest->isVisible());
    } else {
        // In any contest state other than 0, the contest times replace the countdown.
        if (st_.ConstestState != 0)
            Label3->setText(timing_->DetermineContestTimes());
        Label1Contest->setVisible(true);
        Label1Contest->setText(st_.ContestName);
    }
    Label3->setVisible(st_.FlagOKtoUpdate);
    // The time-left-in-block label is used only while in state 2 and when both dupe-by-time flags
    // are set.
    const bool blocks = st_.FlagGoDupeByTime && st_.DupeAfterTimeBlock && st_.ConstestState == 2;
    if (blocks) {
        timing_->FindcurrentTimeblock();
        Label4->setText(timing_->StrTimeleftinblock);
    }
    Label4->setVisible(st_.FlagOKtoUpdate && blocks);

    Setstatuspanelcolour();

    // While entry checking is off, Panel7 switches between red and the button face on each tick;
    // panel7Red_ holds which one is showing.
    if (!st_.FLagcheckentrydata) {
        panel7Red_ = !panel7Red_;
        if (panel7Red_)
            setBackground(Panel7, rgbColour(0xFF, 0, 0));
        else
            setBackground(Panel7, clBtnFace);
    }
}

void MainWindow::Setstatuspanelcolour()
{
    // States 0 to 3 choose the status colour; any other value leaves the colour as it is.
    switch (st_.ConstestState) {
    case 0: setBackground(Panel1status, clBtnFace); break;
    case 1: setBackground(Panel1status, st_.clprecontest); break;
    case 2: setBackground(Panel1status, st_.clincontest); break;
    case 3: setBackground(Panel1status, st_.clpostcontest); break;
    default: break;
    }
}

void MainWindow::SetLabel7colour(bool on)
{
    // panel7Red_ is set to match the colour shown, so when checking is off the blink starts from
    // red and the next tick turns the panel to the button face.
    panel7Red_ = !on;
    setBackground(Panel7, on ? clBtnFace : rgbColour(0xFF, 0, 0));
    Panel7->setText(on ? tr("Entry error checking enabled") : tr("Entry error checking disabled"));
}

void MainWindow::setLamp(QLabel* lamp, int red, int green, int blue)
{
    setBackground(lamp, rgbColour(red, green, blue));
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Only mouse releases are handled, and the event is always passed on to the base class, so it
    // is not consumed. The C and T lamps have no click action here.
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == LabelSBtime)
            LabelSBtimeClick();
        else if (watched == Panel7)
            Panel7Click();
        else if (watched == Editqeblog)
            link_->EditqeblogClick();
        else if (watched == Editqeblink)
            link_->EditqeblinkClick();
        else if (watched == Editqebradio)
            link_->EditqebradioClick();
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::LabelSBtimeClick()
{
    st_.flag_UTC_Font = !st_.flag_UTC_Font;
    QFont f = LabelSBtime->font();
    f.setBold(st_.flag_UTC_Font);
    LabelSBtime->setFont(f);
}

void MainWindow::Panel7Click()
{
    st_.FLagcheckentrydata = !st_.FLagcheckentrydata;
    SetLabel7colour(st_.FLagcheckentrydata);
}

// ---------------------------------------------------------------------------------------------
// Windows

void MainWindow::showCabrillo()
{
    // Raising and activating the window brings it to the front when it is already open.
    cabrillo_->show();
    cabrillo_->raise();
    cabrillo_->activateWindow();
}

// ---------------------------------------------------------------------------------------------
// Shut-down

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Once endapplication has run, a later close is accepted without asking again.
    if (ended_) {
        event->accept();
        return;
    }
    // Unsaved log changes bring an extra warning first. A No to either question ignores the event,
    // so the window stays open and nothing is written.
    if (st_.flagneedtosave
        && !sv_.dialogs.AskQuestion(kVersionTitle, QStringLiteral("Log changes will be lost"), false, st_.clinformation)) {
        event->ignore();
        return;
    }
    if (!sv_.dialogs.AskQuestion(kVersionTitle, QStringLiteral("Are you sure ?"), false, clBtnFace)) {
        event->ignore();
        return;
    }
    event->accept();
    endapplication();
}

void MainWindow::endapplication()
{
    // A second call does nothing. The clock stops first, so no tick updates widgets while the
    // program shuts down, and the link's shutdown messages go out even when nothing was loaded.
    if (ended_)
        return;
    ended_ = true;
    Timer1->stop();
    link_->sendShutdownMessages();
    if (!st_.flag_firstime) { // nothing was loaded, so nothing is written over
        st_.window.width = width();
        st_.window.height = height();
        st_.window.top = geometry().top();
        st_.window.left = geometry().left();
        storeColumnTicksInState();
        QString error;
        // Errors go both to the debug log and to stderr, since no window may be left to show them.
        if (!WriteINIData(st_, mainConfigPath(st_), &error)) {
            sv_.trace.showdebugline(QStringLiteral("Error"), error);
            std::fprintf(stderr, "%s\n", qPrintable(error));
        }
        // The log is written only when a log file is open.
        if (!logbook_->openFile().isEmpty()) {
            QString error;
            if (!logbook_->writelogtofile(&error)) {
                sv_.trace.showdebugline(QStringLiteral("Error"), error);
                std::fprintf(stderr, "%s\n", qPrintable(error));
            }
        }
        saveModeSubmodeList(st_.modesubmodefile, st_.modesubmodelist);
        // An open Cabrillo window keeps what the operator typed into it.
        if (cabrillo_->isVisible())
            cabrillo_->close();
        if (st_.flag_autobackuplog)
            BAckuplog(st_, sv_.dialogs, sv_.trace);
        if (sv_.debugLog)
            sv_.debugLog->autosaveAtEnd(sv_.dialogs);
    }
    // The quit is queued until control returns to the event loop, so the close event that called
    // this can finish first.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

} // namespace qeb
