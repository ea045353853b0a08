/*
 * Runs the window for picking, editing, saving and applying contest definitions. The constructor
 * copies the running state, definition and timing into work copies. FormShow refreshes those
 * copies, clears the fields and fills the list of contest files. Clicking a file loads it into st_
 * and def_, and showDefinition pushes the values into the widgets. Widget signals write user
 * changes back and call edited() to mark the contest unsaved, while showing_ stops updates made by
 * code from counting as edits. Save writes the file, Close may offer to save and then applyContest
 * copies the work values into the live ones, and the settings file keeps the window geometry and
 * the last selected row.
 */
#include "contest/ui/ContestEditor.h"

#include "platform/ui/ScreenFit.h"
#include "config/IniFile.h"
#include "contest/ContestTiming.h"
#include "core/Defaults.h"
#include "core/Ports.h"
#include "core/SharedState.h"
#include "platform/Clock.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace qeb {

namespace {

// Title of most error questions asked through the dialog port; the "not found" error uses its own
// title.
const QString kErrorTitle = QStringLiteral("QEB Contest error");
// Section of the editor's settings file that holds the window geometry and the last selected
// contest row.
const QString kSettingsSection = QStringLiteral("Contest");

// Ties a band check box to a bool member of SharedState, so one table serves three jobs: building
// the boxes, ticking them in showDefinition and writing a click back in connectFields.
struct BandBox {
    const char* caption;
    const char* objectName;
    bool SharedState::*flag;
};

// Index i links bandBoxes_[i] to kBandBoxes[i].flag, and the table order is the left-to-right
// column order in the Bands group.
constexpr BandBox kBandBoxes[] = {
    {"160M", "CheckBoxBand160M", &SharedState::bands160}, {"80M", "CheckBoxBand80M", &SharedState::bands80},
    {"40M", "CheckBoxBand40M", &SharedState::bands40},    {"20M", "CheckBoxBand20M", &SharedState::bands20},
    {"15M", "CheckBoxBand15M", &SharedState::bands15},    {"10M", "CheckBoxBand10M", &SharedState::bands10},
    {"6M", "CheckBoxBand6M", &SharedState::bands6},       {"2M", "CheckBoxBand2M", &SharedState::bands2},
    {"70c", "CheckBoxBand70c", &SharedState::bands70c},   {"23c", "CheckBoxBand23c", &SharedState::bands23c},
};

// Caption and object name of a check box with no state of its own; a table's index is the value of
// the enum named above it.
struct NamedBox {
    const char* caption;
    const char* objectName;
};

// In the order of DupeBox.
constexpr NamedBox kDupeBoxes[] = {
    {"After blackout time", "CheckBoxDupeBlackout"}, {"On different bands", "CheckBoxDupeBands"},
    {"None", "CheckBoxDupeNone"},                    {"On different modes", "CheckBoxDupeModes"},
    {"In later time blocks ", "CheckBoxDupeTimeBlocks"}, {"On either phone or cw", "CheckBoxDupePhoneCW"},
};

// In the order of MultiplierBox.
constexpr NamedBox kMultiplierBoxes[] = {
    {"None", "CheckBoxMultNone"},         {"Exchange", "CheckBoxMultExchange"}, {"Prefix", "CheckBoxMultPrefix"},
    {"Distance", "CheckBoxMultDistance"}, {"Countries", "CheckBoxMultCountries"},
};

// In the order of ExchangeKind, from kAge.
constexpr NamedBox kKindBoxes[] = {
    {"Age", "CheckBoxAge"},   {"Years licensed", "CheckBoxYearsLicensed"}, {"Grid", "CheckBoxGrid"},
    {"CQ Zone", "CheckBoxCQZone"}, {"IOTA", "CheckBoxIOTA"},            {"Other", "CheckBoxOther"},
};

// These boxes are kept in no member; buildLayout only connects their clicks to edited().
constexpr NamedBox kPointsBoxes[] = {
    {"Vary by band", "CheckBoxPointsByBand"}, {"By distance", "CheckBoxPointsByDistance"},
    {"By QSO", "CheckBoxPointsByQSO"},        {"Same on all bands", "CheckBoxPointsSame"},
};

// Drops the directory part, e.g. "/logs/Sprint.adi" gives "Sprint.adi"; an empty path gives an
// empty name, which SpeedButton4Click and applyContest use to test whether a log is named.
QString bareName(const QString& path)
{
    return QFileInfo(path).fileName();
}

QGroupBox* makeGroup(QWidget* parent, const QString& caption, const char* objectName)
{
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(QString::fromLatin1(objectName));
    return box;
}

// Gives box a grid with narrow margins and spacing so the stacked groups stay compact.
QGridLayout* tightGrid(QWidget* box)
{
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    return grid;
}

// A width of zero or less leaves the size to the layout; a positive width fixes it, e.g. 36 pixels
// for the two-digit period fields.
QLineEdit* makeEdit(QWidget* parent, const char* objectName, int width = 0)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(objectName));
    if (width > 0)
        edit->setFixedWidth(width);
    return edit;
}

// The combo starts with no item selected (index -1), so its text stays empty until a value is
// shown or typed.
QComboBox* makeCombo(QWidget* parent, const char* objectName, const QStringList& items)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(objectName));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert); // the editor decides what the list learns
    box->setCompleter(nullptr);                // a year typed must not be completed to another
    box->addItems(items);
    box->setCurrentIndex(-1);
    box->setMinimumWidth(76);
    return box;
}

QCheckBox* makeBox(QWidget* parent, const NamedBox& named)
{
    auto* box = new QCheckBox(QString::fromLatin1(named.caption), parent);
    box->setObjectName(QString::fromLatin1(named.objectName));
    return box;
}

// With autoDefault off the button does not become the default when it gets focus, so Enter pressed
// in a field is left to that field.
QPushButton* makeButton(QWidget* parent, const QString& caption, const char* objectName)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setAutoDefault(false);
    return button;
}

// Skips setText when the text already matches, so a field being typed in keeps its cursor; setText
// never emits textEdited, the signal the editor listens to, so this call never writes back into
// the state.
void setTextQuietly(QLineEdit* edit, const QString& text)
{
    if (edit->text() != text)
        edit->setText(text);
}

} // namespace

// The work copies are made before anything else; buildLayout must come before connectFields
// because the connections need the widgets.
ContestEditor::ContestEditor(SharedState& state, ContestDefinition& definition, ContestTiming& timing,
                             const Clock& clock, DialogPort& dialogs, TracePort& trace, QString settingsPath, Host host,
                             QWidget* parent)
    : QWidget(parent, Qt::Window), live_(state), liveDef_(definition), liveTiming_(timing), work_(state),
      workDef_(definition), workTiming_(work_, clock, trace, dialogs), clock_(clock), dialogs_(dialogs), trace_(trace),
      settingsPath_(std::move(settingsPath)), host_(std::move(host))
{
    setObjectName(QStringLiteral("FormCreatecontest"));
    setWindowTitle(QStringLiteral("Select/Create new contest"));
    buildLayout();
    connectFields();
    clearAll();
    // A fresh editor counts as unsaved, so Close offers to save once a name is in the field.
    def_.flagnotsaved = true;
    st_.FlagOKtoUpdate = false;
    // Radio 1 is the default, inside SpinEdit1's range of 1 to 2.
    st_.ContestRadio = 1;
    showDefinition();
}

// ---------------------------------------------------------------------------------------------
// Layout

void ContestEditor::buildLayout()
{
    // The contest list goes on the left; everything else goes in the right column, which takes the
    // spare width (stretch 1).
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->setSpacing(6);

    // The contest files, with the delete command on the right button.
    auto* listBox = makeGroup(this, tr("Contests"), "GroupBoxContests");
    auto* listLayout = new QVBoxLayout(listBox);
    listLayout->setContentsMargins(4, 4, 4, 4);
    ListBoxContests = new QListWidget(listBox);
    ListBoxContests->setObjectName(QStringLiteral("ListBoxContests"));
    ListBoxContests->setMinimumWidth(170);
    // A custom policy lets connectFields build the delete menu itself when the list asks for a
    // context menu.
    ListBoxContests->setContextMenuPolicy(Qt::CustomContextMenu);
    listLayout->addWidget(ListBoxContests);
    // Owned by the window and shown only through the list's context menu; its caption is set just
    // before each showing.
    Deletecontest1 = new QAction(this);
    Deletecontest1->setObjectName(QStringLiteral("Deletecontest1"));
    outer->addWidget(listBox);

    auto* right = new QVBoxLayout;
    right->setSpacing(4);
    outer->addLayout(right, 1);

    // Name, mode and radio.
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(tr("Contest name"), this));
    EditContestName = makeEdit(this, "EditContestName");
    EditContestName->setToolTip(tr("Type the contest's name and press Enter"));
    top->addWidget(EditContestName, 1);
    top->addWidget(new QLabel(tr("Mode"), this));
    // Text typed here is upper-cased as it is typed, by the handler in connectFields.
    ComboBoxMode = makeCombo(this, "ComboBoxMode", contestModes());
    ComboBoxMode->setFixedWidth(80);
    top->addWidget(ComboBoxMode);
    top->addWidget(new QLabel(tr("Radio"), this));
    SpinEdit1 = new QSpinBox(this);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    SpinEdit1->setRange(1, 2);
    top->addWidget(SpinEdit1);
    right->addLayout(top);

    // The contest period in UTC: year, month, day, hour, minute and the step buttons.
    auto* period = makeGroup(this, tr("Contest period (UTC)"), "GroupBoxPeriod");
    auto* periodGrid = tightGrid(period);
    // The headings take columns 1 to 5; column 0 holds the Start and End row labels.
    const QStringList heads = {tr("Year"), tr("Month"), tr("Day"), tr("Hour"), tr("Min")};
    for (int c = 0; c < heads.size(); ++c)
        periodGrid->addWidget(new QLabel(heads[c], period), 0, c + 1);
    // Only these years are listed at first; yearChosen adds any other year that is chosen.
    const QStringList years = {QStringLiteral("2022"), QStringLiteral("2023"), QStringLiteral("2024"),
                               QStringLiteral("2025")};
    ComboBoxStartYear = makeCombo(period, "ComboBoxStartYear", years);
    ComboBoxEndYear = makeCombo(period, "ComboBoxEndYear", years);
    const char* startNames[] = {"EditStartMonth", "EditStartDay", "EditStartHour", "EditStartMin"};
    const char* endNames[] = {"EditEndMonth", "EditEndDay", "EditEndHour", "EditEndMin"};
    // period_ is indexed by PeriodField; the year entries are the combos' own line edits, so every
    // period field can be handled as a QLineEdit.
    period_[static_cast<int>(PeriodField::StartYear)] = ComboBoxStartYear->lineEdit();
    period_[static_cast<int>(PeriodField::EndYear)] = ComboBoxEndYear->lineEdit();
    // Relies on month, day, hour and minute following StartMonth, and again EndMonth, in
    // PeriodField.
    for (int i = 0; i < 4; ++i) {
        period_[static_cast<int>(PeriodField::StartMonth) + i] = makeEdit(period, startNames[i], 36);
        period_[static_cast<int>(PeriodField::EndMonth) + i] = makeEdit(period, endNames[i], 36);
    }
    // Builds a column of one up and one down arrow, named e.g. "SpinButton1Up"; each click calls
    // stepClicked with the row and direction. NoFocus keeps the click from taking focus away from
    // the period fields.
    const auto stepButtons = [&](const char* objectName, bool end) {
        auto* steps = new QWidget(period);
        steps->setObjectName(QString::fromLatin1(objectName));
        auto* column = new QVBoxLayout(steps);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        for (const bool up : {true, false}) {
            auto* button = new QToolButton(steps);
            button->setObjectName(QString::fromLatin1(objectName) + (up ? QStringLiteral("Up") : QStringLiteral("Down")));
            button->setArrowType(up ? Qt::UpArrow : Qt::DownArrow);
            button->setFixedSize(18, 11);
            button->setFocusPolicy(Qt::NoFocus);
            connect(button, &QToolButton::clicked, this, [this, end, up] { stepClicked(end, up); });
            column->addWidget(button);
        }
        return steps;
    };
    const QString rowNames[] = {tr("Start"), tr("End")};
    for (int row = 0; row < 2; ++row) {
        periodGrid->addWidget(new QLabel(rowNames[row], period), row + 1, 0);
        // first is the row's year field; first + i for i = 1..4 walks month to minute, e.g. row 1
        // puts EndYear + 1, the end month, in column 2.
        const int first = row == 0 ? static_cast<int>(PeriodField::StartYear) : static_cast<int>(PeriodField::EndYear);
        periodGrid->addWidget(row == 0 ? ComboBoxStartYear : ComboBoxEndYear, row + 1, 1);
        for (int i = 1; i < 5; ++i)
            periodGrid->addWidget(period_[first + i], row + 1, i + 1);
        // Step buttons go in column 6: the first row's set moves the start time and the second
        // row's moves the end time.
        periodGrid->addWidget(stepButtons(row == 0 ? "SpinButton1" : "SpinButton2", row == 1), row + 1, 6);
    }
    // The empty column 7 takes the spare width, keeping the fields packed to the left.
    periodGrid->setColumnStretch(7, 1);
    right->addWidget(period);

    // The exchange: its kind, and the kind's input below.
    auto* exchange = makeGroup(this, tr("Exchange"), "GroupBoxExchange");
    auto* exchangeGrid = tightGrid(exchange);
    // Serial number and report are plain flags in column 0; the exchange kinds take columns 1 to
    // 3.
    CheckBoxSerialNumber = makeBox(exchange, {"Serial number", "CheckBoxSerialNumber"});
    CheckBoxReport = makeBox(exchange, {"Report", "CheckBoxReport"});
    exchangeGrid->addWidget(CheckBoxSerialNumber, 0, 0);
    exchangeGrid->addWidget(CheckBoxReport, 1, 0);
    // kindBoxes_ is indexed by the kind's own value, so kAge to kOther must run on without gaps.
    // The boxes fill two rows: Age goes to (0,1), Years licensed to (1,1), Grid to (0,2) and so
    // on.
    for (int k = kAge; k <= kOther; ++k) {
        kindBoxes_[k] = makeBox(exchange, kKindBoxes[k - kAge]);
        exchangeGrid->addWidget(kindBoxes_[k], (k - kAge) % 2, 1 + (k - kAge) / 2);
    }
    // Text input used by the grid, CQ zone, IOTA and other kinds, and shown also when duplicates
    // go by exchange.
    GroupBoxSpecific = makeGroup(exchange, tr("Specific exchange text"), "GroupBoxSpecific");
    auto* specificRow = new QHBoxLayout(GroupBoxSpecific);
    specificRow->setContentsMargins(6, 2, 6, 2);
    Edit1 = makeEdit(GroupBoxSpecific, "Edit1");
    specificRow->addWidget(Edit1);
    // Year, month and day input used by the age kind; years licensed shows only its year combo.
    GroupBoxDate = makeGroup(exchange, tr("Birthdate"), "GroupBoxDate");
    auto* dateRow = new QHBoxLayout(GroupBoxDate);
    dateRow->setContentsMargins(6, 2, 6, 2);
    dateRow->setSpacing(3);
    ComboBoxYearAL = makeCombo(GroupBoxDate, "ComboBoxYearAL",
                               {QStringLiteral("2022"), QStringLiteral("2021"), QStringLiteral("2020"),
                                QStringLiteral("2019")});
    EditALMM = makeEdit(GroupBoxDate, "EditALMM", 36);
    EditALDD = makeEdit(GroupBoxDate, "EditALDD", 36);
    // The dashes are kept as members so that showKindInput can hide them together with the month
    // and day fields.
    dateDash1_ = new QLabel(QStringLiteral("-"), GroupBoxDate);
    dateDash2_ = new QLabel(QStringLiteral("-"), GroupBoxDate);
    for (QWidget* w : {static_cast<QWidget*>(ComboBoxYearAL), static_cast<QWidget*>(dateDash1_),
                       static_cast<QWidget*>(EditALMM), static_cast<QWidget*>(dateDash2_),
                       static_cast<QWidget*>(EditALDD)})
        dateRow->addWidget(w);
    dateRow->addStretch(1);
    // Both inputs take the same place; one kind shows one of them.
    auto* inputs = new QVBoxLayout;
    inputs->setSpacing(2);
    inputs->addWidget(GroupBoxSpecific);
    inputs->addWidget(GroupBoxDate);
    // Both input groups share row 2 across columns 0 to 3.
    exchangeGrid->addLayout(inputs, 2, 0, 1, 4);
    right->addWidget(exchange);

    // Duplicates with the time block beside them; bands; points and multipliers.
    auto* rules = new QHBoxLayout;
    auto* dupes = makeGroup(this, tr("Duplicates alowed"), "GroupBoxDuplicates");
    auto* dupeGrid = tightGrid(dupes);
    // Three rows per column: box i goes to row i % 3 and column i / 3, e.g. box 4, later time
    // blocks, goes to row 1, column 1.
    for (int i = 0; i < static_cast<int>(dupeBoxes_.size()); ++i) {
        dupeBoxes_[i] = makeBox(dupes, kDupeBoxes[i]);
        dupeGrid->addWidget(dupeBoxes_[i], i % 3, i / 3);
    }
    rules->addWidget(dupes);
    // Hidden unless duplicates are allowed after the blackout time or in later time blocks.
    GroupBox4TimeBlocks = makeGroup(this, tr("Time block"), "GroupBox4TimeBlocks");
    auto* blockGrid = tightGrid(GroupBox4TimeBlocks);
    SpinEditTimeBlockHH = new QSpinBox(GroupBox4TimeBlocks);
    SpinEditTimeBlockHH->setObjectName(QStringLiteral("SpinEditTimeBlockHH"));
    SpinEditTimeBlockMM = new QSpinBox(GroupBox4TimeBlocks);
    SpinEditTimeBlockMM->setObjectName(QStringLiteral("SpinEditTimeBlockMM"));
    // One step beyond each end, so that the value can wrap round.
    SpinEditTimeBlockHH->setRange(-1, 24);
    SpinEditTimeBlockMM->setRange(-1, 60);
    blockGrid->addWidget(new QLabel(tr("Hours"), GroupBox4TimeBlocks), 0, 0);
    blockGrid->addWidget(SpinEditTimeBlockHH, 0, 1);
    blockGrid->addWidget(new QLabel(tr("Minutes"), GroupBox4TimeBlocks), 1, 0);
    blockGrid->addWidget(SpinEditTimeBlockMM, 1, 1);
    rules->addWidget(GroupBox4TimeBlocks);
    rules->addStretch(1);
    right->addLayout(rules);

    GroupBoxBands = makeGroup(this, tr("Bands"), "GroupBoxBands");
    auto* bandGrid = tightGrid(GroupBoxBands);
    // All bands sit in one row, one column per band, in table order.
    for (int i = 0; i < static_cast<int>(bandBoxes_.size()); ++i) {
        bandBoxes_[i] = makeBox(GroupBoxBands, {kBandBoxes[i].caption, kBandBoxes[i].objectName});
        bandGrid->addWidget(bandBoxes_[i], 0, i);
    }
    right->addWidget(GroupBoxBands);

    auto* scoring = new QHBoxLayout;
    auto* points = makeGroup(this, tr("Points"), "GroupBoxPoints");
    auto* pointsGrid = tightGrid(points);
    // Two rows: box i goes to row i % 2 and column i / 2.
    for (int i = 0; i < 4; ++i) {
        QCheckBox* box = makeBox(points, kPointsBoxes[i]);
        pointsGrid->addWidget(box, i % 2, i / 2);
        connect(box, &QCheckBox::clicked, this, [this] { edited(); });
    }
    pointsGrid->addWidget(new QLabel(tr("Points per QSO"), points), 2, 0);
    SpinEditPointsPerQso = new QSpinBox(points);
    SpinEditPointsPerQso->setObjectName(QStringLiteral("SpinEditPointsPerQso"));
    // The spin box cannot go outside kMinPointsPerQso to kMaxPointsPerQso, so the value stored in
    // st_.pointsPerQso stays in that range.
    SpinEditPointsPerQso->setRange(kMinPointsPerQso, kMaxPointsPerQso);
    SpinEditPointsPerQso->setToolTip(tr("What one QSO counts in the claimed score"));
    pointsGrid->addWidget(SpinEditPointsPerQso, 2, 1, Qt::AlignLeft);
    scoring->addWidget(points);
    auto* multipliers = makeGroup(this, tr("Scoring multipliers"), "GroupBoxMultipliers");
    auto* multiplierGrid = tightGrid(multipliers);
    // Two rows: box i goes to row i % 2 and column i / 2.
    for (int i = 0; i < static_cast<int>(multiplierBoxes_.size()); ++i) {
        multiplierBoxes_[i] = makeBox(multipliers, kMultiplierBoxes[i]);
        multiplierGrid->addWidget(multiplierBoxes_[i], i % 2, i / 2);
    }
    scoring->addWidget(multipliers);
    right->addLayout(scoring);

    // Files and the web address.
    auto* files = makeGroup(this, tr("Files"), "GroupBoxFiles");
    auto* fileGrid = tightGrid(files);
    EditContestLog = makeEdit(files, "EditContestLog");
    Edit6 = makeEdit(files, "Edit6");
    Edit6->setToolTip(tr("Click to choose the local rules file"));
    Edit2 = makeEdit(files, "Edit2");
    Edit2->setToolTip(tr("Click to choose the multiplier file"));
    Edit5 = makeEdit(files, "Edit5");
    Edit7 = makeEdit(files, "Edit7", 80);
    // Label and field of each file row; Edit7 keeps its fixed 80-pixel width at the left, while
    // the other fields stretch across column 1.
    const std::pair<QString, QLineEdit*> fileRows[] = {
        {tr("Log book"), EditContestLog}, {tr("Local rules file"), Edit6}, {tr("Multiplier file"), Edit2},
        {tr("Rules web address"), Edit5}, {tr("CQ CW abbreviation"), Edit7},
    };
    for (int r = 0; r < 5; ++r) {
        fileGrid->addWidget(new QLabel(fileRows[r].first, files), r, 0);
        fileGrid->addWidget(fileRows[r].second, r, 1, fileRows[r].second == Edit7 ? Qt::AlignLeft : Qt::Alignment());
    }
    fileGrid->setColumnStretch(1, 1);
    right->addWidget(files);

    // Commands.
    auto* buttons = new QGridLayout;
    buttons->setSpacing(4);
    QPushButton* close = makeButton(this, tr("Close"), "SpeedButton1close");
    close->setToolTip(tr("Apply the contest and close"));
    QPushButton* saveButton = makeButton(this, tr("Save Contest file"), "SpeedButtonSave1");
    QPushButton* saveAs = makeButton(this, tr("Save Contest file as"), "SpeedButtonSaveAs2");
    QPushButton* openLog = makeButton(this, tr("Open logbook"), "SpeedButton4");
    SpeedButtonReload = makeButton(this, tr("Reload contest file"), "SpeedButtonReload");
    // Commands the main window does for the editor, on the contest shown here.
    QPushButton* editFile = makeButton(this, tr("Edit Contest file"), "SpeedButtonEditContestFile");
    QPushButton* url = makeButton(this, tr("Access URL"), "SpeedButtonAccessURL");
    QPushButton* cabrillo = makeButton(this, tr("Cabrillo file"), "SpeedButtonCabrillo");
    cabrillo->setToolTip(tr("The Cabrillo entry of the running contest"));
    QPushButton* help = makeButton(this, tr("Help"), "SpeedButtonHelp");
    // Each host callback is optional: its button is enabled only when the callback is set, and the
    // click checks again before calling it.
    editFile->setEnabled(static_cast<bool>(host_.editContestFile));
    connect(editFile, &QPushButton::clicked, this, [this] {
        if (host_.editContestFile)
            host_.editContestFile(st_.contestfile);
    });
    url->setEnabled(static_cast<bool>(host_.openRulesUrl));
    connect(url, &QPushButton::clicked, this, [this] {
        if (host_.openRulesUrl)
            host_.openRulesUrl(st_.FileContestRulesURL);
    });
    help->setEnabled(static_cast<bool>(host_.help));
    connect(help, &QPushButton::clicked, this, [this] {
        if (host_.help)
            host_.help();
    });
    cabrillo->setEnabled(static_cast<bool>(host_.showCabrillo));
    connect(cabrillo, &QPushButton::clicked, this, [this] {
        if (host_.showCabrillo)
            host_.showCabrillo();
    });
    // Five buttons per row: i / 5 gives the row and i % 5 the column, so Close to Reload fill row
    // 0 and Edit to Help fill row 1, columns 0 to 3.
    const QList<QPushButton*> order = {close, saveButton, saveAs, openLog, SpeedButtonReload,
                                       editFile, url, cabrillo, help};
    for (int i = 0; i < order.size(); ++i)
        buttons->addWidget(order[i], i / 5, i % 5);
    right->addLayout(buttons);
    right->addStretch(1);

    connect(close, &QPushButton::clicked, this, &ContestEditor::SpeedButton1closeClick);
    connect(saveButton, &QPushButton::clicked, this, &ContestEditor::SpeedButtonSave1Click);
    connect(saveAs, &QPushButton::clicked, this, &ContestEditor::SpeedButtonSaveAs2Click);
    connect(openLog, &QPushButton::clicked, this, &ContestEditor::SpeedButton4Click);
    connect(SpeedButtonReload, &QPushButton::clicked, this, &ContestEditor::ReloadContestFileClick);
}

void ContestEditor::connectFields()
{
    // Both a click and an activation (Enter or a double click) load the selected file.
    connect(ListBoxContests, &QListWidget::itemClicked, this, [this] { ListBoxContestsClick(); });
    connect(ListBoxContests, &QListWidget::itemActivated, this, [this] { ListBoxContestsClick(); });
    // The caption is updated first so the menu names the selected file; at is in viewport
    // coordinates and is mapped to the screen for exec, which blocks until the menu closes.
    connect(ListBoxContests, &QListWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        updateDeleteCaption();
        QMenu menu(this);
        menu.addAction(Deletecontest1);
        menu.exec(ListBoxContests->viewport()->mapToGlobal(at));
    });
    connect(Deletecontest1, &QAction::triggered, this, &ContestEditor::Deletecontest1Click);

    // An empty field keeps the last name in st_.ContestName; the file and log names follow the
    // name only when it is confirmed with Enter or a click.
    connect(EditContestName, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!text.isEmpty())
            st_.ContestName = text;
        edited();
    });
    connect(EditContestName, &QLineEdit::returnPressed, this, &ContestEditor::nameConfirmed);
    // eventFilter acts on a mouse release in these three fields: it confirms the name or opens a
    // file chooser.
    for (QLineEdit* clickable : {EditContestName, Edit6, Edit2})
        clickable->installEventFilter(this);

    // Typed input passes typed = true, which lets periodFieldEdited move the focus on to the next
    // field.
    for (int f = 0; f < static_cast<int>(period_.size()); ++f) {
        const auto field = static_cast<PeriodField>(f);
        connect(period_[f], &QLineEdit::textEdited, this,
                [this, field](const QString& text) { periodFieldEdited(field, text, true); });
    }
    for (QComboBox* year : {ComboBoxStartYear, ComboBoxEndYear}) {
        // Choosing a year from the list stores it through the same path as a typed year.
        connect(year, &QComboBox::activated, this, [this, year] { yearChosen(year); });
        connect(year->lineEdit(), &QLineEdit::returnPressed, this, [this] {
            if (ComboBoxStartYear->findText(ComboBoxStartYear->currentText()) < 0)
                ComboBoxStartYear->addItem(ComboBoxStartYear->currentText());
        });
    }

    connect(ComboBoxYearAL->lineEdit(), &QLineEdit::textEdited, this, &ContestEditor::birthYearEdited);
    // The combo holds either the birth year or the year licensed, whichever def_.ExchangeAge
    // picks.
    connect(ComboBoxYearAL, &QComboBox::activated, this, [this] {
        const QString year = ComboBoxYearAL->currentText();
        (def_.ExchangeAge ? def_.Time_Contest_Age_year : def_.Time_Contest_Yearslicensed_year) = year;
        edited();
    });
    connect(EditALMM, &QLineEdit::textEdited, this, &ContestEditor::birthMonthEdited);
    connect(EditALDD, &QLineEdit::textEdited, this, &ContestEditor::birthDayEdited);

    // Typed mode letters are upper-cased, e.g. "cw" becomes "CW". setText moves the cursor to the
    // end, so it is put back, and because setText emits no textEdited this handler is not entered
    // again.
    connect(ComboBoxMode->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int cursor = ComboBoxMode->lineEdit()->cursorPosition();
            ComboBoxMode->lineEdit()->setText(upper);
            ComboBoxMode->lineEdit()->setCursorPosition(cursor);
        }
        def_.mode = upper;
        edited();
    });
    connect(ComboBoxMode, &QComboBox::activated, this, [this] {
        def_.mode = ComboBoxMode->currentText();
        edited();
    });

    connect(CheckBoxSerialNumber, &QCheckBox::clicked, this, [this](bool on) {
        def_.numberBox = on;
        edited();
    });
    connect(CheckBoxReport, &QCheckBox::clicked, this, [this](bool on) {
        def_.reportBox = on;
        edited();
    });
    // Each box passes its own kind value, which is also its index in kindBoxes_.
    for (int k = kAge; k <= kOther; ++k)
        connect(kindBoxes_[k], &QCheckBox::clicked, this,
                [this, k](bool on) { kindClicked(static_cast<ExchangeKind>(k), on); });
    // The typed text becomes both the specific text and the exchange element.
    connect(Edit1, &QLineEdit::textEdited, this, [this](const QString& text) {
        def_.specificText = text;
        def_.exchangeelement = text;
        edited();
    });

    for (int i = 0; i < static_cast<int>(dupeBoxes_.size()); ++i)
        connect(dupeBoxes_[i], &QCheckBox::clicked, this,
                [this, i](bool on) { dupeClicked(static_cast<DupeBox>(i), on); });
    for (int i = 0; i < static_cast<int>(multiplierBoxes_.size()); ++i)
        connect(multiplierBoxes_[i], &QCheckBox::clicked, this,
                [this, i](bool on) { multiplierClicked(static_cast<MultiplierBox>(i), on); });
    // Writes through the member pointer, e.g. box 0 sets st_.bands160.
    for (int i = 0; i < static_cast<int>(bandBoxes_.size()); ++i)
        connect(bandBoxes_[i], &QCheckBox::clicked, this, [this, i](bool on) {
            st_.*kBandBoxes[i].flag = on;
            edited();
        });

    // The limits 24 and 60 let timeBlockChanged pass the value through wrapTimeBlock; the result
    // goes to st_.Blockhh or st_.Blockmm.
    connect(SpinEditTimeBlockHH, &QSpinBox::valueChanged, this,
            [this](int v) { timeBlockChanged(SpinEditTimeBlockHH, v, 24, st_.Blockhh); });
    connect(SpinEditTimeBlockMM, &QSpinBox::valueChanged, this,
            [this](int v) { timeBlockChanged(SpinEditTimeBlockMM, v, 60, st_.Blockmm); });
    // showDefinition sets this value while showing_ is true; the early return keeps that from
    // counting as an edit.
    connect(SpinEdit1, &QSpinBox::valueChanged, this, [this](int radio) {
        if (showing_)
            return;
        st_.ContestRadio = radio;
        edited();
    });
    connect(SpinEditPointsPerQso, &QSpinBox::valueChanged, this, [this](int points) {
        if (showing_)
            return;
        st_.pointsPerQso = points;
        edited();
    });

    // With a directory member the stored path is that directory plus the typed name, e.g.
    // DirRulesFiles "/rules/" and "a.txt" give "/rules/a.txt"; an empty field stores an empty
    // path, not the bare directory. Without a directory the text is stored as typed.
    const auto textInto = [this](QLineEdit* edit, QString SharedState::*variable, const QString SharedState::*dir) {
        connect(edit, &QLineEdit::textEdited, this, [this, variable, dir](const QString& text) {
            st_.*variable = dir && !text.isEmpty() ? st_.*dir + text : text;
            edited();
        });
    };
    textInto(Edit5, &SharedState::FileContestRulesURL, nullptr);
    textInto(Edit7, &SharedState::contest_abbr, nullptr);
    textInto(Edit6, &SharedState::FileContestRulesLocal, &SharedState::DirRulesFiles);
    textInto(Edit2, &SharedState::FileContestMultipliers, &SharedState::DirMultiplierFiles);
    // Typing here only marks the contest unsaved; the log path itself is set by nameConfirmed,
    // save and Save as.
    connect(EditContestLog, &QLineEdit::textEdited, this, [this] { edited(); });
}

QLineEdit* ContestEditor::periodEdit(PeriodField field) const
{
    return period_[static_cast<int>(field)];
}

// ---------------------------------------------------------------------------------------------
// Showing and clearing

void ContestEditor::showEditor(bool newContest)
{
    // The flag is stored before showing so that FormShow reads it. show() on a visible window
    // raises no new show event, so FormShow is called directly in that case.
    flag_Newcontest = newContest;
    if (isVisible())
        FormShow();
    else
        show();
    raise();
    activateWindow();
}

bool ContestEditor::carryOnFromLastSession()
{
    // Returns false when the running state does not ask to carry on; otherwise it shows the
    // editor, whose FormShow reselects and loads the remembered row, and returns true.
    if (!live_.flag_CarryonfromLastSession)
        return false;
    showEditor(false);
    // The contest of the last session was selected again: it runs, with its log open.
    if (!st_.ContestName.isEmpty() && ListBoxContests->currentItem() && ListBoxContests->currentItem()->isSelected())
        applyContest();
    return true;
}

void ContestEditor::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only show() itself gives a non-spontaneous event; window-system shows, such as restoring a
    // minimised window, would otherwise reload the fields and drop the edits.
    if (!event->spontaneous())
        FormShow();
}

void ContestEditor::closeEvent(QCloseEvent* event)
{
    // Geometry and the selected row are saved on every close, including the close() calls made by
    // the delete and Close commands.
    writeSettings();
    QWidget::closeEvent(event);
}

void ContestEditor::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Whenever the window becomes active, the widget holding focus loses it, so no field is left
    // focused.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        if (QWidget* focused = focusWidget())
            focused->clearFocus();
}

void ContestEditor::FormShow()
{
    // Start from the running contest; nothing done here reaches it before "Close".
    work_ = live_;
    workDef_ = liveDef_;
    // Of the timing, only Blackouttime is taken from the running contest.
    workTiming_.Blackouttime = liveTiming_.Blackouttime;
    st_.ConstestState = 0;
    st_.FlagOKtoUpdate = false;
    // Settings are read on the first show only, so later shows keep the window where the user left
    // it and keep the row chosen since then.
    if (flagfirstime) {
        flagfirstime = false;
        readSettings();
    }
    st_.FlagGoDupeByTime = false;
    // The reload button is shown only when st_.Flag_debug is set.
    SpeedButtonReload->setVisible(st_.Flag_debug);
    clearAll();
    // For a new contest the fields stay cleared and the list is not refilled.
    if (flag_Newcontest)
        return;
    fillContestList();
    // The bounds check guards against a remembered row that is past the end of the list, e.g.
    // after files were deleted.
    if (st_.flag_CarryonfromLastSession && CurrentContest >= 0 && CurrentContest < ListBoxContests->count()) {
        ListBoxContests->setCurrentRow(CurrentContest);
        ListBoxContestsClick();
    }
}

void ContestEditor::clearAll()
{
    // ClearAllData resets st_ and def_, and the widgets are then shown from those reset values.
    ClearAllData(st_, def_);
    showDefinition();
    showDupeBoxes(DupeBoxRules{}); // the rules say "None"; its box stays unticked
    showMultiplierBoxes(MultiplierBoxes{});
    GroupBox4TimeBlocks->hide();
    GroupBoxSpecific->hide();
    GroupBoxDate->hide();
    GroupBoxBands->show();
    // The birth and specific inputs are emptied under showing_, so emptying them does not count as
    // an edit.
    showing_ = true;
    ComboBoxYearAL->setEditText(QString());
    EditALMM->clear();
    EditALDD->clear();
    Edit1->clear();
    showing_ = false;
}

void ContestEditor::showDefinition()
{
    // While showing_ is true the valueChanged handlers return early and edited() marks nothing
    // unsaved.
    showing_ = true;
    setTextQuietly(EditContestName, st_.ContestName);
    for (int f = 0; f < static_cast<int>(period_.size()); ++f)
        setTextQuietly(period_[f], periodPart(def_, static_cast<PeriodField>(f)));
    setTextQuietly(EditContestLog, bareName(st_.contestlog));
    setTextQuietly(Edit6, bareName(st_.FileContestRulesLocal));
    setTextQuietly(Edit2, bareName(st_.FileContestMultipliers));
    setTextQuietly(Edit5, st_.FileContestRulesURL);
    setTextQuietly(Edit7, st_.contest_abbr);
    // A mode missing from contestModes() gives index -1, leaving no item selected; setEditText
    // then shows the mode anyway.
    ComboBoxMode->setCurrentIndex(static_cast<int>(contestModes().indexOf(def_.mode)));
    ComboBoxMode->setEditText(def_.mode);
    SpinEdit1->setValue(st_.ContestRadio);
    SpinEditPointsPerQso->setValue(st_.pointsPerQso);
    CheckBoxSerialNumber->setChecked(def_.numberBox);
    CheckBoxReport->setChecked(def_.reportBox);
    for (int k = kAge; k <= kOther; ++k)
        kindBoxes_[k]->setChecked(tickedExchangeKind(def_) == k);
    for (int i = 0; i < static_cast<int>(bandBoxes_.size()); ++i)
        bandBoxes_[i]->setChecked(st_.*kBandBoxes[i].flag);
    SpinEditTimeBlockHH->setValue(st_.Blockhh);
    SpinEditTimeBlockMM->setValue(st_.Blockmm);
    showing_ = false;

    // The groups follow the duplicate rules: Bands is hidden when duplicates are "None", and the
    // time block group shows for the blackout or later-time-block rules.
    const DupeBoxRules rules = dupeRulesOf(st_);
    showDupeBoxes(rules);
    GroupBoxBands->setVisible(!rules.none);
    GroupBox4TimeBlocks->setVisible(rules.afterBlackout || rules.laterTimeBlocks);
    // When no caption is given, the group keeps its previous title.
    if (const auto caption = timeBlockCaptionFor(rules))
        GroupBox4TimeBlocks->setTitle(*caption);
    showMultiplierBoxes(multiplierBoxesFor(st_.contestMultiplier));
    // Both inputs are hidden first, so only the one that the ticked kind needs comes back;
    // duplicates by exchange also show the specific text.
    GroupBoxSpecific->hide();
    GroupBoxDate->hide();
    showKindInput(tickedExchangeKind(def_));
    if (st_.DupeByExchange) {
        showing_ = true;
        setTextQuietly(Edit1, def_.specificText);
        showing_ = false;
        GroupBoxSpecific->show();
    }
}

void ContestEditor::fillContestList()
{
    // The list is rebuilt from the files found, which drops the current selection.
    ListBoxContests->clear();
    ListBoxContests->addItems(Loadconestconfigurationfilenames(st_, trace_));
}

void ContestEditor::edited()
{
    // Only user changes mark the contest unsaved; values set while showing_ is true do not.
    if (!showing_)
        def_.flagnotsaved = true;
}

// ---------------------------------------------------------------------------------------------
// The contest list

void ContestEditor::ListBoxContestsClick()
{
    // A current item that is not selected, e.g. after a click that cleared the selection, loads
    // nothing.
    QListWidgetItem* item = ListBoxContests->currentItem();
    if (!item || !item->isSelected())
        return;
    // Clearing first keeps values of the previous contest from staying in fields that the new file
    // leaves unset.
    clearAll();
    // The row is remembered for the settings file and for carrying on in the next session.
    CurrentContest = ListBoxContests->row(item);
    // The item text is used as the file name inside Dircontestfiles.
    st_.contestfile = st_.Dircontestfiles + item->text();
    LoadcontestFile(st_, def_, timing_, dialogs_);
    showDefinition();
    // Focus is taken away so no field is left active after loading.
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
}

void ContestEditor::ReloadContestFileClick()
{
    // Reads the current contest file again over the edited values, without clearing first.
    LoadcontestFile(st_, def_, timing_, dialogs_);
    showDefinition();
}

void ContestEditor::updateDeleteCaption()
{
    // With no selected item the caption has no name in it, e.g. "Delete  ?".
    const QListWidgetItem* item = ListBoxContests->currentItem();
    const QString name = item && item->isSelected() ? item->text() : QString();
    Deletecontest1->setText(QStringLiteral("Delete ") + name + QStringLiteral(" ?"));
}

void ContestEditor::Deletecontest1Click()
{
    const QListWidgetItem* item = ListBoxContests->currentItem();
    if (!item || !item->isSelected())
        return;
    const QString name = item->text();
    // Nothing is deleted unless the question is answered yes; a missing file or a failed removal
    // is reported.
    if (dialogs_.AskQuestion(QStringLiteral("Delete ") + name, QStringLiteral("Are you sure?"), false, clWindow)) {
        const QString path = st_.Dircontestfiles + name;
        if (QFileInfo::exists(path)) {
            if (!QFile::remove(path))
                dialogs_.AskQuestion(kErrorTitle, QStringLiteral("Deleting file"), false, st_.clError);
        } else {
            dialogs_.AskQuestion(QStringLiteral("QEB Contest error not found"), path, false, st_.clError);
        }
    }
    // Shown afresh, with the list read again.
    close();
    show();
}

// ---------------------------------------------------------------------------------------------
// Fields

bool ContestEditor::eventFilter(QObject* watched, QEvent* event)
{
    // The base filter's result is returned, so the field still gets the release event as usual.
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == EditContestName) {
            nameConfirmed();
        } else if (watched == Edit6) {
            chooseInto(Edit6, QStringLiteral("Select local rules file ?"), st_.DirRulesFiles, st_.FileContestRulesLocal);
        } else if (watched == Edit2) {
            chooseInto(Edit2, QStringLiteral("Select muliplier file ?"), st_.DirMultiplierFiles,
                       st_.FileContestMultipliers);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ContestEditor::nameConfirmed()
{
    // The name names the contest file and the log: blanks around it are dropped, and a name
    // that cannot be a file name is refused before any file is named after it.
    const QString name = EditContestName->text().trimmed();
    if (name.isEmpty())
        return;
    // A name refused by contestNameRefusal is reported, and focus goes back to the field so it can
    // be corrected.
    if (const QString refusal = contestNameRefusal(name); !refusal.isEmpty()) {
        dialogs_.AskQuestion(kErrorTitle, refusal, false, st_.clError);
        EditContestName->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The trimmed name is put back in the field, so surrounding blanks disappear from view as
    // well.
    setTextQuietly(EditContestName, name);
    st_.ContestName = name;
    // The contest file is the name plus ".ini" in Dircontestfiles, e.g. "Sprint" gives
    // "Sprint.ini"; the log name comes from NameContestLog and lives in DirLogs.
    st_.contestfile = st_.Dircontestfiles + name + QStringLiteral(".ini");
    st_.contestlog = st_.DirLogs + NameContestLog(st_, def_, clock_);
    setTextQuietly(EditContestLog, bareName(st_.contestlog));
}

void ContestEditor::periodFieldEdited(PeriodField field, const QString& text, bool typed)
{
    // Calls made while widgets are being shown change nothing.
    if (showing_)
        return;
    // periodFieldText decides what is kept of the text; if that differs from the field, the field
    // is rewritten under showing_.
    const QString kept = periodFieldText(field, text);
    QLineEdit* edit = periodEdit(field);
    if (edit->text() != kept) {
        showing_ = true;
        edit->setText(kept);
        showing_ = false;
    }
    // periodPart gives the def_ field that matches this period field, so the kept text goes into
    // the definition.
    periodPart(def_, field) = kept;
    edited();
    // Focus moves on only for typed input; calls from the step buttons, year choice and the
    // end-date copy do not move it.
    if (!typed)
        return;
    const std::optional<PeriodField> next = periodFocusAfter(field, kept);
    if (!next)
        return;
    // Once the start minute is complete, the end year and month are copied from the start, e.g. a
    // start in 2024-06 sets the end to 2024-06, before focus moves on.
    if (field == PeriodField::StartMin) {
        periodFieldEdited(PeriodField::EndYear, def_.Time_Contest_Start_year, false);
        periodFieldEdited(PeriodField::EndMonth, def_.Time_Contest_Start_month, false);
    }
    periodEdit(*next)->setFocus(Qt::OtherFocusReason);
}

void ContestEditor::yearChosen(QComboBox* box)
{
    const QString year = box->currentText();
    // The chosen text is filtered and stored like typed text, but does not move the focus.
    periodFieldEdited(box == ComboBoxStartYear ? PeriodField::StartYear : PeriodField::EndYear, year, false);
    // A new non-empty year is added to the list so it can be picked again later.
    if (!box->currentText().isEmpty() && box->findText(box->currentText()) < 0)
        box->addItem(box->currentText());
}

void ContestEditor::stepClicked(bool end, bool up)
{
    const PeriodField hour = end ? PeriodField::EndHour : PeriodField::StartHour;
    const PeriodField minute = end ? PeriodField::EndMin : PeriodField::StartMin;
    // stepMinute works on the hour and minute text together, so a step can change the hour as
    // well; both results are stored through periodFieldEdited.
    const HourMinuteText next = stepMinute(periodEdit(hour)->text(), periodEdit(minute)->text(), up);
    periodFieldEdited(hour, next.hour, false);
    periodFieldEdited(minute, next.minute, false);
}

void ContestEditor::birthYearEdited(const QString& text)
{
    (def_.ExchangeAge ? def_.Time_Contest_Age_year : def_.Time_Contest_Yearslicensed_year) = text;
    edited();
    if (def_.ExchangeAge && text.size() == 4)
        EditALMM->setFocus(Qt::OtherFocusReason);
}

void ContestEditor::birthMonthEdited(const QString& text)
{
    edited();
    // The month is stored only once two characters are there, and it is cut to two, e.g. "123"
    // keeps "12"; then focus moves to the day.
    if (text.size() < 2)
        return;
    setTextQuietly(EditALMM, text.left(2));
    def_.Time_Contest_Age_month = text.left(2);
    EditALDD->setFocus(Qt::OtherFocusReason);
}

void ContestEditor::birthDayEdited(const QString& text)
{
    // The day is cut to two characters and stored on each edit, even when it is empty.
    setTextQuietly(EditALDD, text.left(2));
    def_.Time_Contest_Age_day = text.left(2);
    edited();
}

void ContestEditor::kindClicked(ExchangeKind kind, bool ticked)
{
    // exchangeKindClicked updates def_ and st_; the boxes are then ticked again from the result,
    // so at most one kind box stays ticked.
    exchangeKindClicked(def_, st_, kind, ticked);
    showing_ = true;
    for (int k = kAge; k <= kOther; ++k)
        kindBoxes_[k]->setChecked(tickedExchangeKind(def_) == k);
    showing_ = false;
    GroupBoxDate->hide();
    GroupBoxSpecific->hide();
    // Unticking a kind leaves both input groups hidden.
    if (ticked)
        showKindInput(kind);
    edited();
}

void ContestEditor::showKindInput(ExchangeKind kind)
{
    // showing_ keeps the fields filled here from counting as edits.
    showing_ = true;
    switch (kind) {
    case kAge:
    // Age shows year, month and day; years licensed shows the year only, with its month and day
    // cleared and hidden.
    case kYearsLicensed: {
        const bool age = kind == kAge;
        GroupBoxDate->setTitle(age ? QStringLiteral("Birthdate") : QStringLiteral("Year licenced"));
        GroupBoxDate->setToolTip(age ? QStringLiteral("Enter date of birth") : QStringLiteral("Enter year first licensed"));
        ComboBoxYearAL->setEditText(age ? def_.Time_Contest_Age_year : def_.Time_Contest_Yearslicensed_year);
        setTextQuietly(EditALMM, age ? def_.Time_Contest_Age_month : QString());
        setTextQuietly(EditALDD, age ? def_.Time_Contest_Age_day : QString());
        for (QWidget* w : {static_cast<QWidget*>(EditALMM), static_cast<QWidget*>(EditALDD),
                           static_cast<QWidget*>(dateDash1_), static_cast<QWidget*>(dateDash2_)})
            w->setVisible(age);
        GroupBoxDate->show();
        break;
    }
    case kGrid:
    case kCqZone:
    case kIota:
    case kOther: {
        static const QString captions[] = {QStringLiteral("Grid"), QStringLiteral("CQ zone"), QStringLiteral("IOTA"),
                                           QStringLiteral("Specific")};
        // Relies on kGrid, kCqZone, kIota and kOther coming one after another, e.g. kIota - kGrid
        // picks "IOTA".
        GroupBoxSpecific->setTitle(captions[kind - kGrid]);
        setTextQuietly(Edit1, def_.specificText);
        GroupBoxSpecific->show();
        break;
    }
    case kNoExchange: break;
    }
    showing_ = false;
}

void ContestEditor::dupeClicked(DupeBox box, bool ticked)
{
    // dupeBoxClicked works out the new rules and which groups show from the click and the current
    // rules; the boxes are then shown from the result, so a box that the rules cleared is
    // unticked.
    const DupeBoxOutcome out = dupeBoxClicked(box, ticked, dupeRulesOf(st_));
    setDupeRules(st_, out.rules);
    showDupeBoxes(out.rules);
    GroupBoxBands->setVisible(out.bandGroupVisible);
    GroupBox4TimeBlocks->setVisible(out.timeBlockGroupVisible);
    if (out.timeBlockCaption)
        GroupBox4TimeBlocks->setTitle(*out.timeBlockCaption);
    edited();
}

void ContestEditor::showDupeBoxes(const DupeBoxRules& rules)
{
    // Same order as kDupeBoxes, so states[i] belongs to dupeBoxes_[i].
    const bool states[] = {rules.afterBlackout, rules.differentBands, rules.none,
                           rules.differentModes, rules.laterTimeBlocks, rules.phoneOrCw};
    for (int i = 0; i < static_cast<int>(dupeBoxes_.size()); ++i)
        dupeBoxes_[i]->setChecked(states[i]);
}

void ContestEditor::multiplierClicked(MultiplierBox box, bool ticked)
{
    // multipliers_ is refreshed from st_ first, because loading or clearing can change
    // st_.contestMultiplier.
    multipliers_.contestMultiplier = st_.contestMultiplier;
    showMultiplierBoxes(multiplierBoxClicked(box, ticked, multipliers_));
    // showMultiplierBoxes has stored the result in multipliers_, so this line must come after it
    // to read the new multiplier.
    st_.contestMultiplier = multipliers_.contestMultiplier;
    edited();
}

void ContestEditor::showMultiplierBoxes(const MultiplierBoxes& boxes)
{
    // The last boxes shown are kept so that multiplierClicked can read the multiplier back.
    multipliers_ = boxes;
    for (int i = 0; i < static_cast<int>(multiplierBoxes_.size()); ++i)
        multiplierBoxes_[i]->setChecked(boxes.ticked[i]);
}

void ContestEditor::timeBlockChanged(QSpinBox* box, int value, int limit, int& into)
{
    if (showing_)
        return;
    // setValue raises valueChanged again; showing_ makes that nested call return at once.
    const int wrapped = wrapTimeBlock(value, limit);
    if (wrapped != value) {
        showing_ = true;
        box->setValue(wrapped);
        showing_ = false;
    }
    into = wrapped;
    edited();
}

void ContestEditor::chooseInto(QLineEdit* field, const QString& title, const QString& directory, QString& variable)
{
    // The chooser starts at directory plus the name in the field; a cancelled choice returns empty
    // and leaves everything as it was.
    const QString chosen = choose({false, title, directory, field->text()});
    if (chosen.isEmpty())
        return;
    // Only the chosen file's name is kept: the field shows it and the variable joins it to
    // directory.
    const QString name = bareName(chosen);
    setTextQuietly(field, name);
    variable = directory + name;
    edited();
}

QString ContestEditor::choose(const FileRequest& request)
{
    // A chooser from the host takes the place of the Qt file dialogs.
    if (host_.chooseFile)
        return host_.chooseFile(request);
    const QString start = request.directory + request.proposedName;
    return request.save ? QFileDialog::getSaveFileName(this, request.title, start)
                        : QFileDialog::getOpenFileName(this, request.title, start);
}

// ---------------------------------------------------------------------------------------------
// Saving and applying

bool ContestEditor::save()
{
    // Blanks around the name are dropped before any check; the result of setstartenddates feeds
    // saveRefusal, and a refusal stops before anything is written.
    st_.ContestName = st_.ContestName.trimmed();
    const bool periodSet = setstartenddates(st_, def_, dialogs_, trace_);
    const QString refusal = saveRefusal(st_, periodSet);
    if (!refusal.isEmpty()) {
        dialogs_.AskQuestion(kErrorTitle, refusal, false, st_.clError);
        return false;
    }
    if (st_.contestfile.isEmpty())
        st_.contestfile = st_.ContestName + QStringLiteral(".ini");
    if (st_.contestlog.isEmpty())
        st_.contestlog = st_.DirLogs + NameContestLog(st_, def_, clock_);
    // When MISC_Resetblocktime gives no value, TargetTime keeps its old value.
    if (const std::optional<double> target = MISC_Resetblocktime(st_.Blockhh, st_.Blockmm))
        st_.TargetTime = *target;
    WritecontestFile(st_, def_, timing_, dialogs_);
    // The exchange element is worked out again after the file is written.
    def_.exchangeelement = exchangeElementFor(def_, st_, clock_, trace_);

    const QString name = bareName(st_.contestfile);
    // A newly written file is added by refilling the list, and it is selected so that
    // CurrentContest points at it.
    if (ListBoxContests->findItems(name, Qt::MatchExactly).isEmpty()) {
        fillContestList();
        const QList<QListWidgetItem*> found = ListBoxContests->findItems(name, Qt::MatchExactly);
        if (!found.isEmpty()) {
            ListBoxContests->setCurrentItem(found.first());
            CurrentContest = ListBoxContests->row(found.first());
        }
    }
    timing_.DetermineContestTimes();
    return true;
}

void ContestEditor::SpeedButtonSave1Click()
{
    save();
}

void ContestEditor::SpeedButtonSaveAs2Click()
{
    // The proposed name is the contest name in the contest directory; a cancel changes nothing.
    QString chosen = choose({true, QStringLiteral("Name the contest file ?"), st_.Dircontestfiles, st_.ContestName});
    if (chosen.isEmpty())
        return;
    // A name given with its extension keeps only one ".ini".
    if (chosen.endsWith(QLatin1String(".ini"), Qt::CaseInsensitive))
        chosen.chop(4);
    st_.ContestName = bareName(chosen);
    st_.contestfile = chosen + QStringLiteral(".ini");
    // The log is renamed after the new contest name before saving.
    st_.contestlog = st_.DirLogs + NameContestLog(st_, def_, clock_);
    save();
    // The name and log fields are updated after save() returns, whatever its result.
    showing_ = true;
    setTextQuietly(EditContestName, st_.ContestName);
    setTextQuietly(EditContestLog, bareName(st_.contestlog));
    showing_ = false;
}

void ContestEditor::SpeedButton4Click()
{
    // Does nothing without a log file name or a host callback to open it.
    if (bareName(st_.contestlog).isEmpty() || !host_.openOrCreateLog)
        return;
    host_.openOrCreateLog(st_.contestlog);
}

void ContestEditor::SpeedButton1closeClick()
{
    // With no contest shown there is nothing to apply: the running contest goes on.
    if (EditContestName->text().trimmed().isEmpty() && st_.ContestName.isEmpty()) {
        close();
        return;
    }
    // The question is asked only when the name field has text and the contest is unsaved; the
    // contest is applied whatever the answer.
    if (!EditContestName->text().isEmpty() && def_.flagnotsaved
        && dialogs_.AskQuestion(QStringLiteral("Contest not saved"), QStringLiteral("Save it ?"), false,
                                st_.clinformation))
        save();
    applyContest();
    close();
}

void ContestEditor::applyContest()
{
    // The whole definition is copied, but of the timing only Blackouttime; the rest of the live
    // timing is worked out again below.
    copyRunningContest(work_, live_);
    liveDef_ = workDef_;
    liveTiming_.Blackouttime = workTiming_.Blackouttime;
    if (host_.forgetMultiplierFile)
        host_.forgetMultiplierFile();
    // The start and end dates are set again on the live values.
    setstartenddates(live_, liveDef_, dialogs_, trace_);
    if (live_.DupeAfterBlackoutTime || live_.DupeAfterTimeBlock) {
        // When the block cannot be encoded, the Blackouttime copied above stays.
        if (const auto block = EncodeTimeBlock(static_cast<std::uint16_t>(live_.Blockhh),
                                               static_cast<std::uint16_t>(live_.Blockmm)))
            liveTiming_.Blackouttime = *block;
        live_.FlagGoDupeByTime = true;
        // Only duplicates by later time blocks need the current block found.
        if (live_.DupeAfterTimeBlock)
            liveTiming_.FindcurrentTimeblock();
    }
    // Only now may the running contest be updated.
    live_.FlagOKtoUpdate = true;
    if (host_.syncLogpanel)
        host_.syncLogpanel(liveDef_.numberBox, ComboBoxMode->currentText());
    if (!bareName(live_.contestlog).isEmpty() && host_.openOrCreateLog)
        host_.openOrCreateLog(live_.contestlog);
    // Contest times are worked out last, after the dates and Blackouttime are set.
    liveTiming_.DetermineContestTimes();
}

// ---------------------------------------------------------------------------------------------
// The editor's settings file

void ContestEditor::readSettings()
{
    IniFile ini;
    // With no path or an unreadable file, the window keeps its size, place and row; each value
    // missing from the file defaults to the current one.
    if (settingsPath_.isEmpty() || !ini.load(settingsPath_))
        return;
    const int w = ini.readInt(kSettingsSection, QStringLiteral("width"), width());
    const int h = ini.readInt(kSettingsSection, QStringLiteral("height"), height());
    const int top = ini.readInt(kSettingsSection, QStringLiteral("top"), y());
    const int left = ini.readInt(kSettingsSection, QStringLiteral("left"), x());
    // The key is spelled as it stands and must match the key in writeSettings.
    CurrentContest = ini.readInt(kSettingsSection, QStringLiteral("Cuurent Contest"), CurrentContest);
    // placeOnScreen takes the stored rectangle; the window is not placed directly on the raw
    // values.
    placeOnScreen(this, QRect(left, top, w, h));
}

void ContestEditor::writeSettings()
{
    if (settingsPath_.isEmpty())
        return;
    IniFile ini;
    // The file is loaded before the keys are written into it.
    ini.load(settingsPath_);
    ini.writeInt(kSettingsSection, QStringLiteral("width"), width());
    ini.writeInt(kSettingsSection, QStringLiteral("height"), height());
    ini.writeInt(kSettingsSection, QStringLiteral("top"), y());
    ini.writeInt(kSettingsSection, QStringLiteral("left"), x());
    ini.writeInt(kSettingsSection, QStringLiteral("Cuurent Contest"), CurrentContest);
    QString error;
    // A failed save is only traced; closing goes on.
    if (!ini.save(&error))
        trace_.showdebugline(QStringLiteral("Error"), QStringLiteral("Saving ") + settingsPath_ + QStringLiteral(" ") + error);
}

} // namespace qeb
