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

QLabel* makeLabel(QWidget* parent, const char* objectName, const QString& text = {})
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(objectName));
    return label;
}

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
    host.openOrCreateLog = [this](const QString& path) { openLog([&] { return logbook_->Createthelogbook(path); }); };
    host.forgetMultiplierFile = [this] { multipliers_->FlagMultiplerFileExists = false; };
    host.chooseFile = [this](const ContestEditor::FileRequest& request) {
        return chooseFile({request.save, request.title, request.directory, request.proposedName, QString()});
    };
    host.showCabrillo = [this] { showCabrillo(); };
    editor_ = new ContestEditor(st_, contest_, *timing_, sv_.clock, sv_.dialogs, sv_.trace,
                                sv_.stationDirectory + QStringLiteral("zarozuzovo-create.ini"), std::move(host), this);
    editor_->setWindowFlag(Qt::Window);
    CabrilloWindow::Host cabrilloHost;
    cabrilloHost.chooseFile = [this](const QString& title, const QString& directory, const QString& proposed) {
        return chooseFile({true, title, directory, proposed, QStringLiteral("Cabrillo files (*.log)")});
    };
    cabrilloHost.help = [this] { openHelp(QStringLiteral("cabrillo")); };
    cabrillo_ = new CabrilloWindow(st_, grid_, sv_.dialogs, sv_.trace, std::move(cabrilloHost), this);
    dupes_ = std::make_unique<DupeChecker>(st_, grid_, priorGrid_, *timing_, sv_.clock, sv_.trace, sv_.dialogs);
    chooseFile = [this](const FileRequest& request) {
        if (request.save)
            return QFileDialog::getSaveFileName(this, request.title, request.directory + request.proposedName,
                                                request.filter);
        return QFileDialog::getOpenFileName(this, request.title, request.directory + request.proposedName, request.filter);
    };
    setObjectName(QStringLiteral("FormMain"));
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &MainWindow::Timer1Timer);
    buildLayout();
    buildMenus();
    FormCreate();
    buildLink();
    buildRadio();
    buildSettings();
    placeOnScreen(this, QRect(x(), y(), st_.window.width, st_.window.height));
}

MainWindow::~MainWindow()
{
    // The views follow the log grids, which are members: they go first.
    delete takeCentralWidget();
}

void MainWindow::setCompanions(QWidget* debugWindow, QWidget* aboutBox)
{
    sv_.debugWindow = debugWindow;
    sv_.aboutBox = aboutBox;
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
    LabelSBtime = makeLabel(Panel1status, "LabelSBtime", QStringLiteral("UTC: 00:00:00"));
    LabelSBtime->setToolTip(tr("Click to make the clock bold or plain"));
    LabelSBtime->installEventFilter(this);
    QFont clockFont = LabelSBtime->font();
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
    for (QLabel* lamp : {Editqebcluster, Editqeblog, Editqeblink, Editqebradio, EditZAROzuzovo})
        lamps->addWidget(lamp);
    contestRow->addWidget(lanlink);
    outer->addWidget(Panel1contest);

    // Function keys F1 .. F12, the free text, "TX OFF" and the automatic calling mode.
    fkPanel_ = new FunctionKeyPanel(st_, *fkeys_, central);
    GroupBox11 = fkPanel_;
    outer->addWidget(GroupBox11);

    // The entry panel's place.
    entry_ = new EntryPanel(st_, sv_.dialogs, central);
    Panel2logentry = entry_;
    Panel2logentry->setObjectName(QStringLiteral("Panel2logentry"));
    connect(entry_, &EntryPanel::logRequested, this, &MainWindow::SBlogitClick);
    connect(entry_, &EntryPanel::entryCleared, this, [this] {
        GridClear_Stringgrid(priorGrid_);
        dupes_->clearMarkers();
        Grid_Cleardebugcolumn(grid_);
    });
    connect(entry_, &EntryPanel::callChanged, this, [this](const QString& text) {
        if (!text.trimmed().isEmpty())
            Searchlog(st_.DXCall);
    });
    connect(entry_, &EntryPanel::bandChosen, this, [this](const QString& band) {
        multipliers_->DetermineMultipliersForBand(grid_, band);
        showMultipliers();
    });
    connect(entry_, &EntryPanel::exchangeChosen, this, [this](const QString& exchange) {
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
    logView_->saveLog = [this] { return logbook_->saveLog(); };
    connect(logView_, &LogView::callSelected, this, [this](const QString& call) { entry_->setCall(call); });
    connect(logView_, &LogView::copyCallRequested, this, [this] { entry_->copyCallIn(st_.DXCall); });
    connect(logView_, &LogView::frequencySelected, this, &MainWindow::FindQSOsonfrequency);
    connect(logView_, &LogView::qsoDeleted, this, &MainWindow::logChangedInView);
    connect(logView_, &LogView::qsoEdited, this, &MainWindow::logChangedInView);
    logLayout->addWidget(logView_);
    leftColumn->addWidget(logBox, 3);
    priorBox = new QGroupBox(tr("Prior contatcts (QSOs)"), left);
    priorBox->setObjectName(QStringLiteral("GroupBoxprior"));
    auto* priorLayout = new QVBoxLayout(priorBox);
    SGprior = new QTableView(priorBox);
    SGprior->setObjectName(QStringLiteral("SGprior"));
    auto* priorModel = new LogTableModel(priorGrid_, st_, SGprior, &SharedState::SGPriorsr);
    priorModel->setPriorRules([this] { return std::make_pair(entry_->fields().call.trimmed(), entry_->band()); });
    SGprior->setModel(priorModel);
    connect(SGprior, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { SGpriorSelectCell(index.column(), LogTableModel::gridRowOf(index.row())); });
    SGprior->verticalHeader()->hide();
    SGprior->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    SGprior->verticalHeader()->setDefaultSectionSize(SGprior->fontMetrics().height() + 4);
    SGprior->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SGprior->setWordWrap(false);
    for (int c = 0; c < kLogColumnCount; ++c) {
        const int width = LogGrid::defaultWidth(c, st_);
        SGprior->setColumnHidden(c, width <= 0);
        if (width > 0)
            SGprior->setColumnWidth(c, scaledWidth(width, SGprior->fontMetrics()));
    }
    priorLayout->addWidget(SGprior);
    leftColumn->addWidget(priorBox, 1);
    Panel7 = makeLabel(left, "Panel7");
    Panel7->setAlignment(Qt::AlignCenter);
    Panel7->setAutoFillBackground(true);
    Panel7->setFrameShape(QFrame::Panel);
    Panel7->setToolTip(tr("Click to switch entry error checking on or off"));
    Panel7->installEventFilter(this);
    leftColumn->addWidget(Panel7);

    auto* right = new QWidget(splitter);
    auto* rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    Label8multipliers = makeLabel(right, "Label8multipliers");
    rightColumn->addWidget(Label8multipliers);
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
        logView_->model()->setSelectedBand(multipliers_->SGMultipliers.SGMultipliersSelectedband);
        showMultipliers();
    });
    rightColumn->addWidget(SGMultipliers, 2);
    // "Spot DX" stands under the band table while the cluster panel is shown.
    SpeedButtoncluster = new QPushButton(tr("Spot DX"), right);
    SpeedButtoncluster->setObjectName(QStringLiteral("SpeedButtoncluster"));
    SpeedButtoncluster->setFocusPolicy(Qt::NoFocus);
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
        multipliers_->ListBoxmultipliers.select(item->text());
        multipliers_->ListBoxmultipliersClick(grid_, priorGrid_, item->text());
        logView_->redraw();
    });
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
    ComboBox7->setInsertPolicy(QComboBox::NoInsert);
    ComboBox7->setCompleter(nullptr);
    ComboBox7->setEditText(QStringLiteral("RR73"));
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
    splitter->setStretchFactor(0, 4);
    splitter->setStretchFactor(1, 1);
    outer->addWidget(splitter, 1);

    // Radios and cluster; shown when rig control or the cluster program is there.
    Panel1dxradio = new QWidget(central);
    Panel1dxradio->setObjectName(QStringLiteral("Panel1dxradio"));
    auto* radios = new QHBoxLayout(Panel1dxradio);
    cluster_ = new ClusterPanel(Panel1dxradio);
    cluster_->hide();
    radios->addWidget(cluster_);
    // The radios panel joins it with rig control (buildRadio).
    outer->addWidget(Panel1dxradio);

    setCentralWidget(central);
}

// ---------------------------------------------------------------------------------------------
// Menus

QAction* MainWindow::addCommand(QMenu* menu, const QString& caption, const char* objectName,
                                std::function<void()> handler)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(objectName));
    if (handler)
        connect(action, &QAction::triggered, this, [h = std::move(handler)] { h(); });
    else
        action->setEnabled(false); // its command comes with the part of the program that does it
    return action;
}

void MainWindow::buildMenus()
{
    QMenuBar* bar = menuBar();

    QAction* exit = bar->addAction(tr("Exit"));
    exit->setObjectName(QStringLiteral("Exit1"));
    connect(exit, &QAction::triggered, this, &MainWindow::Exit1Click);

    QMenu* contest = bar->addMenu(tr("Contest"));
    contest->setObjectName(QStringLiteral("Exit2"));
    QMenu* before = contest->addMenu(tr("Before the contest"));
    addCommand(before, tr("Create new contest"), "Open2", [this] { editor_->showEditor(true); });
    addCommand(before, tr("Update contest information"), "Updatecontestinformation1",
               [this] { editor_->showEditor(false); });
    addCommand(before, tr("Run rig control"), "RunOmniRig1");
    QMenu* rules = contest->addMenu(tr("Rules of the contest"));
    rules->menuAction()->setObjectName(QStringLiteral("Rulesofthecontest1"));
    addCommand(rules, tr("Web URL"), "WebURL1");
    addCommand(rules, tr("Local file"), "WebURL2");
    addCommand(contest, tr("Select a contest"), "Select1", [this] { editor_->showEditor(false); });
    QMenu* after = contest->addMenu(tr("After the contest"));
    addCommand(after, tr("Create Cabrillo file"), "CreateCabrillofile1", [this] { showCabrillo(); });
    addCommand(after, tr("Open Cabrillo directory"), "Submitlog1");
    QMenu* tools = after->addMenu(tr("Tools"));
    const auto tool = [this](bool (*run)(LogGrid&, SharedState&)) {
        return [this, run] {
            run(grid_, st_);
            refreshLogView();
        };
    };
    addCommand(tools, tr("Adjust SSB to CW"), "AdjustSSBtoCW1", tool(&AdjustSSBtoCW1Click));
    addCommand(tools, tr("Adjust comments to exchange"), "Adjustcommentstoexchange1", tool(&Adjustcommentstoexchange1Click));
    addCommand(tools, tr("Convert exchange to uppercase"), "Exchangetouppercase1", tool(&Exchangetouppercase1Click));
    addCommand(tools, tr("Adjust grids to exchange"), "Adjustgridstoexchange1", tool(&Adjustgridstoexchange1Click));
    addCommand(tools, tr("Add mygrid to log"), "Addmygridtolog1", tool(&Addmygridtolog1Click));
    QMenu* internet = contest->addMenu(tr("Internet"));
    const char* urlNames[] = {"URL1c", "url2c", "url3c", "url4c", "url5c", "URL6c"};
    for (int i = 0; i < 6; ++i) {
        if (i == 5)
            internet->addSeparator();
        const QString caption = i < 5 ? st_.window.urlCaptions[static_cast<size_t>(i)] : st_.URLCaption[5];
        addCommand(internet, caption, urlNames[i]);
    }
    connect(contest, &QMenu::aboutToShow, this, [this, rules] {
        // Exit2Click: the rules entries follow the contest's rules settings.
        rules->menuAction()->setVisible(!st_.FileContestRulesURL.isEmpty() || !st_.FileContestRulesLocal.isEmpty());
        findChild<QAction*>(QStringLiteral("WebURL1"))->setVisible(!st_.FileContestRulesURL.isEmpty());
        findChild<QAction*>(QStringLiteral("WebURL2"))->setVisible(!st_.FileContestRulesLocal.isEmpty());
    });

    QMenu* logs = bar->addMenu(tr("Logs"));
    logs->setObjectName(QStringLiteral("Logs1"));
    addCommand(logs, tr("Create New logbook"), "CreateNewlogbook1", [this] { CreateNewlogbook1Click(); });
    addCommand(logs, tr("Open a logbook"), "Openalogbook1", [this] { Openalogbook1Click(); });
    addCommand(logs, tr("Save logbook as"), "Savelogbookas1", [this] { Savelogbookas1Click(); });
    logs->addSeparator();
    addCommand(logs, tr("Backup logbook"), "Backuplogbook1", [this] { Backuplogbook1Click(); });
    addCommand(logs, tr("Restore from backup"), "Restorfrombackup1", [this] { Restorfrombackup1Click(); });
    logs->addSeparator();
    addCommand(logs, tr("Edit a logbook"), "Editalogbook2");

    QMenu* options = bar->addMenu(tr("Options"));
    options->setObjectName(QStringLiteral("Options1"));
    addCommand(options, tr("Bold font"), "Bold1", [this] { Bold1Click(); })->setCheckable(true);
    addCommand(options, tr("Colums sort by"), "Columssortby1", [this] {
        sv_.dialogs.AskQuestion(QStringLiteral("To sort by a column"), QStringLiteral("Click on the column in the header line"),
                                false, st_.clinformation);
    });
    QMenu* columns = options->addMenu(tr("Columns visible"));
    columns->setObjectName(QStringLiteral("Columnsvisible1"));
    struct ColumnItem {
        const char* caption;
        const char* name;
    };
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
        QAction* a = addCommand(columns, tr(item.caption), item.name, [this, name] { applyColumnItem(name); });
        a->setCheckable(true);
        if (name == QLatin1String("Points1")) {
            a->setVisible(false);
            a->setEnabled(false);
        }
    }
    columns->addSeparator();
    addCommand(columns, tr("Default"), "Resettodefaultcolumnwidths1", [this] { Resettodefaultcolumnwidths1Click(); });
    // The column pass clicks the items in this order.
    for (const char* name : {"Power1", "Grid1", "Band1", "IOTA1", "Name1", "Comments1", "Frequency1", "Mycall1",
                             "Submode1", "MyGrid1", "Satname1", "Contest1", "State1", "Sig1", "Siginfo1", "QTH1",
                             "Debug1", "Points1", "QSOendtime1"})
        columnItems_ << findChild<QAction*>(QString::fromLatin1(name));
    QMenu* show = options->addMenu(tr("Show"));
    addCommand(show, tr("DXCluster"), "DXClustershow1", [this] {
        // DXClustershow1Click: the tick toggles the panel; shown, it sends the filter choice.
        const bool shown = findChild<QAction*>(QStringLiteral("DXClustershow1"))->isChecked();
        DXclustershowhide(shown);
        if (shown)
            link_->ComboBox1Click(cluster_->filterPosition());
    })->setCheckable(true);
    addCommand(show, tr("Radios"), "Radioshow1")->setCheckable(true);
    QAction* fkeys = addCommand(show, tr("Function key panel"), "Functionkeypanel1", [this] {
        // Functionkeypanel1Click: the entry panel moves up under the contest panel when hidden.
        GroupBox11->setVisible(findChild<QAction*>(QStringLiteral("Functionkeypanel1"))->isChecked());
    });
    fkeys->setCheckable(true);
    fkeys->setChecked(true);
    Debug2 = addCommand(options, tr("Test"), "Debug2", [this] { Debug2Click(); });
    Debug2->setCheckable(true);
    QEBLinkminimize1 = addCommand(options, tr("QEB Link terminal"), "QEBLinkminimize1",
                                  [this] { link_->QEBLinkminimize1Click(); });
    connect(options, &QMenu::aboutToShow, this, &MainWindow::Options1Click);

    testMenu = bar->addMenu(tr("Test"));
    testMenu->setObjectName(QStringLiteral("Test1"));
    addCommand(testMenu, tr("UDP Hello"), "UDPHello1", [this] { link_->UDPHello1Click(); });
    addCommand(testMenu, tr("Show test panel"), "ShowDebuggungmessages1", [this] { ShowDebuggungmessages1Click(); });
    addCommand(testMenu, tr("Show CW keyboard panel"), "CWkeyboardpanel1");
    addCommand(testMenu, tr("Reset column widths"), "Resetcolumnwidths1", [this] { MISC_SetDefaultcolumnwidths(st_); });

    QMenu* toolsMenu = bar->addMenu(tr("Tools"));
    toolsMenu->setObjectName(QStringLiteral("Tools1"));
    addCommand(toolsMenu, tr("Edit QEB contest.ini file"), "Editinifile1");
    QMenu* edit = toolsMenu->addMenu(tr("Edit file"));
    edit->setObjectName(QStringLiteral("Edit1"));
    addCommand(edit, tr("Edit this contestfile"), "Editthiscontestfile1");
    addCommand(edit, tr("Edit contest files (*.ini)"), "Editinifiles1");
    addCommand(edit, tr("Edit this logfile"), "Editthislogfile1");
    addCommand(edit, tr("Edit a logbook (*.adi)"), "Editalogbook1");
    addCommand(edit, tr("Edit multiplier files"), "Editmulitplerfiles1");
    addCommand(edit, tr("Edit text files (*.txt) ;"), "Edittextfilestxt1");
    addCommand(edit, tr("Edit Cabrillo files (*.log)"), "EditCabrillofileslog1");
    connect(edit, &QMenu::aboutToShow, this, [this] {
        // Edit1Click: the "this file" entries name the open contest file and log.
        QAction* contestEntry = findChild<QAction*>(QStringLiteral("Editthiscontestfile1"));
        QAction* logEntry = findChild<QAction*>(QStringLiteral("Editthislogfile1"));
        const QString contestName = QFileInfo(st_.contestfile).fileName();
        const QString logName = QFileInfo(st_.contestlog).fileName();
        contestEntry->setVisible(!contestName.isEmpty());
        contestEntry->setText(tr("Edit ") + contestName);
        logEntry->setVisible(!logName.isEmpty());
        logEntry->setText(tr("Edit ") + logName);
    });
    QMenu* rig = toolsMenu->addMenu(tr("Rig control"));
    Connectatstartup1 = addCommand(rig, tr("Connect at startup"), "Connectatstartup1");
    Connectatstartup1->setCheckable(true);
    addCommand(rig, tr("Connect to rig control"), "ConnecttoOmniRig1");
    addCommand(rig, tr("Run rig control"), "RunOmniRig2");
    addCommand(rig, tr("Show rig control status"), "OmniRigshow1");

    QAction* settings = bar->addAction(tr("Settings"));
    settings->setObjectName(QStringLiteral("Settings1"));
    settings->setEnabled(false);

    QMenu* help = bar->addMenu(tr("Help"));
    help->setObjectName(QStringLiteral("Help2"));
    // F1 sends function key 1; help is reached through this menu.
    addCommand(help, tr("Help"), "Help1", [this] { Help1Click(); });
    addCommand(help, tr("About"), "About1", [this] { About1Click(); });
}

// ---------------------------------------------------------------------------------------------
// Start-up

void MainWindow::FormCreate()
{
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
    st_.window.multiplierListColour = rgbColour(0x80, 0xFF, 0xFF);
    setBackground(ListBoxmultipliers, st_.window.multiplierListColour);
    st_.previousband = QStringLiteral("999");
    st_.sortedby = 0;
    st_.contestfile.clear();
    st_.contestlog.clear();
    st_.FreqFindDecDigits = 3;
    st_.selectedcall1.clear();
    for (QLabel* lamp : {Editqebcluster, Editqeblog, Editqeblink, Editqebradio})
        setLamp(lamp, 255, 0, 0);
    setLamp(EditZAROzuzovo, 255, 255, 0);
    updateCaption();
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!event->spontaneous())
        QTimer::singleShot(0, this, &MainWindow::FormShow);
}

void MainWindow::FormShow()
{
    if (ended_ || (Timer1->isActive() && !st_.flag_firstime))
        return;
    if (sv_.aboutBox)
        sv_.aboutBox->show();
    if (st_.flag_firstime) {
        st_.flag_firstime = false;
        Misc_initialisevariables(st_, sv_.stationDirectory, sv_.clock);
        QString error;
        if (!LoadINIData(st_, mainConfigPath(st_), &error))
            sv_.trace.showdebugline(QStringLiteral("Error"), error);
        st_.modesubmodefile = st_.DirTextFiles + QStringLiteral("ModesSubmodes.txt");
        st_.modesubmodelist = loadModeSubmodeList(st_.modesubmodefile);
        updateCaption();
        testMenu->menuAction()->setVisible(st_.Flag_debug);
        Connectatstartup1->setChecked(st_.OmniRigAutoInstal);
        placeOnScreen(this, QRect(st_.window.left, st_.window.top, st_.window.width, st_.window.height));
        setBackground(ListBoxmultipliers, st_.window.multiplierListColour);
        const char* urlNames[] = {"URL1c", "url2c", "url3c", "url4c", "url5c"};
        for (int i = 0; i < 5; ++i)
            findChild<QAction*>(QString::fromLatin1(urlNames[i]))->setText(st_.window.urlCaptions[static_cast<size_t>(i)]);
        // The sixth entry's caption is not a setting; it is known once the defaults are.
        findChild<QAction*>(QStringLiteral("URL6c"))->setText(st_.URLCaption[5]);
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
    Timer1->start();
    Timer1Timer();
}

void MainWindow::loadDefaultFrequencies()
{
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
    setWindowTitle(st_.Mycall + QStringLiteral("'s ") + kVersionTitle);
}

// ---------------------------------------------------------------------------------------------
// The one-second clock

void MainWindow::Timer1Timer()
{
    LabelSBtime->setText(QStringLiteral("UTC: ") + Misc_maketimestring(st_, sv_.clock));
    Labeldate->setText(Misc_makedatestring(st_, sv_.clock, QStringLiteral("/")));
    const QDateTime now = sv_.clock.utcNow().toUTC();
    double untilTarget = st_.TargetTime - now.time().msecsSinceStartOfDay() / 86400000.0;
    untilTarget -= std::floor(untilTarget);
    Label3->setText(QLocale().toString(QTime(0, 0).addMSecs(static_cast<int>(untilTarget * 86400000.0)), QLocale::LongFormat));

    paintLamps();
    fkPanel_->DXpeditionZapp();

    if (st_.ContestName.isEmpty()) {
        Label3->clear();
        Label1Contest->setText(tr("Select a contest"));
        Label1Contest->setVisible(!Label1Contest->isVisible());
    } else {
        if (st_.ConstestState != 0)
            Label3->setText(timing_->DetermineContestTimes());
        Label1Contest->setVisible(true);
        Label1Contest->setText(st_.ContestName);
    }
    Label3->setVisible(st_.FlagOKtoUpdate);
    const bool blocks = st_.FlagGoDupeByTime && st_.DupeAfterTimeBlock && st_.ConstestState == 2;
    if (blocks) {
        timing_->FindcurrentTimeblock();
        Label4->setText(timing_->StrTimeleftinblock);
    }
    Label4->setVisible(st_.FlagOKtoUpdate && blocks);

    Setstatuspanelcolour();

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
// Commands

void MainWindow::Options1Click()
{
    Debug2->setChecked(st_.Flag_debug);
    QEBLinkminimize1->setVisible(link_->linkTerminalVisible());
}

void MainWindow::Debug2Click()
{
    st_.Flag_debug = !st_.Flag_debug;
    Debug2->setChecked(st_.Flag_debug);
    testMenu->menuAction()->setVisible(st_.Flag_debug);
}

void MainWindow::Exit1Click()
{
    close();
}

void MainWindow::ShowDebuggungmessages1Click()
{
    if (!sv_.debugWindow)
        return;
    sv_.debugWindow->show();
    sv_.debugWindow->raise();
}

void MainWindow::showCabrillo()
{
    cabrillo_->show();
    cabrillo_->raise();
    cabrillo_->activateWindow();
}

void MainWindow::openHelp(const QString& topic)
{
    if (sv_.helpFile.isEmpty() || !QFileInfo::exists(sv_.helpFile)) {
        sv_.dialogs.AskQuestion(QFileInfo(sv_.helpFile).fileName(), QStringLiteral("Not found"), false, st_.clError);
        return;
    }
    QUrl page = QUrl::fromLocalFile(sv_.helpFile);
    page.setFragment(topic);
    if (!sv_.desktop.openUrl(page.toString()))
        sv_.dialogs.AskQuestion(QStringLiteral("Help"),
                                QStringLiteral("No browser or program for web pages was found to show the help page. "
                                               "Open it yourself: ")
                                    + QDir::toNativeSeparators(sv_.helpFile),
                                false, st_.clError);
}

void MainWindow::Help1Click()
{
    if (sv_.helpFile.isEmpty() || !QFileInfo::exists(sv_.helpFile)) {
        sv_.dialogs.AskQuestion(QFileInfo(sv_.helpFile).fileName(), QStringLiteral("Not found"), false, st_.clError);
        return;
    }
    if (!sv_.desktop.openFile(sv_.helpFile))
        sv_.dialogs.AskQuestion(QStringLiteral("Help"),
                                QStringLiteral("No browser or program for web pages was found to show the help page. "
                                               "Open it yourself: ")
                                    + QDir::toNativeSeparators(sv_.helpFile),
                                false, st_.clError);
}

void MainWindow::About1Click()
{
    if (sv_.aboutBox)
        sv_.aboutBox->show();
}

// ---------------------------------------------------------------------------------------------
// Shut-down

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (ended_) {
        event->accept();
        return;
    }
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
        if (!WriteINIData(st_, mainConfigPath(st_), &error)) {
            sv_.trace.showdebugline(QStringLiteral("Error"), error);
            std::fprintf(stderr, "%s\n", qPrintable(error));
        }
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
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

} // namespace qeb
