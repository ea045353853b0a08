/*
 * Builds a settings window of six tabs whose controls edit the shared state in place, one variable
 * per control, and sends each change to the main window through the optional callbacks in host_.
 * Static tables pair each control's object name and label with a member pointer into SharedState,
 * so building, filling and handling all walk the same tables in the same order. FormShow copies
 * the state into the controls with showing_ set, so the change signals it causes are ignored.
 * Typed values are checked with the SettingsRules functions; a refusal puts the control back to
 * the state's value and shows a message through refuse(), whose refusing_ flag stops edit handlers
 * from running again while the message is up. Closing runs the edit handlers once more, so text
 * still being typed is checked and taken.
 */
#include "config/ui/SettingsDialog.h"

#include "config/MainConfig.h"
#include "config/SettingsRules.h"
#include "core/Ports.h"
#include "core/ui/ColourConvert.h"
#include "platform/HamlibRigPort.h"
#include "platform/ModemLines.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace qeb {

namespace {

// Caption of every refusal and every load, write or editor failure that this window reports.
const QString kErrorCaption = QStringLiteral("QEB Contest error");

// What the main window does after a switch changes.
enum class FlagAction { None, EntryCheck, DebugMode, LogOnReport, LogOnCall, RemoteLog };

// One row of the options group: object name, check box label, the boolean it edits and what the
// main window is told.
struct FlagBoxEntry {
    const char* name;
    const char* label;
    // Member pointer into SharedState: flagClicked writes st_.*flag and FormShow reads it back.
    bool SharedState::*flag;
    FlagAction action;
};

// The position of a row is the index that flagClicked receives and the index into flagBoxes_,
// which buildStationTab fills in this order; FormShow pairs the two by that index.
const FlagBoxEntry kFlagBoxes[] = {
    {"CheckBox6", "Log entry error check", &SharedState::FLagcheckentrydata, FlagAction::EntryCheck},
    {"CheckBox7", "Add year to log name", &SharedState::flagdatelog, FlagAction::None},
    {"CheckBox4", "Show dup in log", &SharedState::FlagOKtodisplay, FlagAction::None},
    {"CheckBox16", "Auto back up each QSO", &SharedState::flagbackupQSO, FlagAction::None},
    {"CheckBox21", "Test", &SharedState::Flag_debug, FlagAction::DebugMode},
    {"CheckBox22", "Auto Log backup", &SharedState::flag_autobackuplog, FlagAction::None},
    {"checkbox17", "Log ex to comments", &SharedState::flagQsOdatatocomments, FlagAction::None},
    {"Checkbox18", "Carry on from session", &SharedState::flag_CarryonfromLastSession, FlagAction::None},
    {"CheckBox25", "Enable remote log entries", &SharedState::flagLogAcceptRemoteLogEntries, FlagAction::RemoteLog},
    {"CheckBox2", "Number comments in log", &SharedState::FlagNumbercommentsinLog, FlagAction::None},
    {"CheckBox3", "Clear log entry on log QSO", &SharedState::FlagClearEntryAfterLogging, FlagAction::None},
    {"CheckBox5", "Add contest in DX spot", &SharedState::FlagAddContenstnameInDXSpot, FlagAction::None},
    {"CheckBoxclusterautospot", "Spot DX when logging", &SharedState::flag_autodxSpot, FlagAction::None},
    {"CheckBox20", "Show DXCluster call in log", &SharedState::flagShowifDXcallisinlog, FlagAction::None},
    {"CheckBox8", "Clear Frequency on logging", &SharedState::flagclearfrequency, FlagAction::None},
    {"CheckBox9", "Report + Double click", &SharedState::FlagLogOnReport, FlagAction::LogOnReport},
    {"CheckBox10", "Callsign + CRLF", &SharedState::FlagLogOnCall, FlagAction::LogOnCall},
};

// A text control bound to one QString of the state through a member pointer.
struct TextFieldEntry {
    const char* name;
    const char* label;
    QString SharedState::*text;
};

// My call (Mycall) is handled apart in buildStationTab: it is kept in capitals and changes the
// main window's caption.
const TextFieldEntry kStationFields[] = {
    {"Edit1", "My call", &SharedState::Mycall},
    {"EditMyFirstName", "My first name", &SharedState::MyFirstName},
    {"Edit4", "My grid", &SharedState::Mygrid},
    {"EditIOTA", "My IOTA", &SharedState::MyIOTA},
    {"EditCQzone", "My CQ zone", &SharedState::MyCQZone},
};

// Editable power boxes; each stores its trimmed text in the state, so a typed value outside the
// offered list is taken as it stands.
const TextFieldEntry kPowerBoxes[] = {
    {"ComboBox2", "Radio 1", &SharedState::MyR1power},
    {"ComboBox1", "Radio 2", &SharedState::MyR2power},
    {"ComboBox3", "Manual set", &SharedState::MyPower},
};

// Index 0 is the backup directory (the first field of the tab).
const TextFieldEntry kDirectoryFields[] = {
    {"EditDirbackuplogs", "Back up log directory", &SharedState::DirBackuplogs},
    {"EditDIRlogfiles", "Log directory", &SharedState::DirLogs},
    {"Editdirmultiplierfiles", "Multiplier files directory", &SharedState::DirMultiplierFiles},
    {"Editdirtextfiles", "Text files directory", &SharedState::DirTextFiles},
    {"EditDIRRulesfiles", "Rules files directory", &SharedState::DirRulesFiles},
    {"Editdircontestfiles", "Contest files directory", &SharedState::Dircontestfiles},
};

// Files the look-ups read; an empty path stands for the default file.
struct ReferenceFileEntry {
    // Object names of the read-only path edit, its "..." chooser button and its "Default" button.
    const char* editName;
    const char* chooseName;
    const char* defaultName;
    const char* label;
    const char* title;
    // Proposed as the name in the chooser when the state's path is empty.
    const char* defaultFile; // the default file's name
    const char* filter;
    // An empty path in this variable stands for the default file; the Default button writes the
    // empty string.
    QString SharedState::*path;
};

// Its position is the field index that pickReferenceFile, setReferenceFile and showReferenceFile
// take, and the index into referenceFiles_.
const ReferenceFileEntry kReferenceFiles[] = {
    {"EditCheckPartialFile", "ButtonCheckPartialFile", "ButtonCheckPartialDefault", "Check partial file",
     "Select check partial file ?", "MASTER.SCP", "Call lists (*.scp *.SCP);;All files (*)",
     &SharedState::checkPartialFile},
    {"EditCountryFile", "ButtonCountryFile", "ButtonCountryDefault", "Country file", "Select country file ?", "cty.dat",
     "Country files (*.dat *.DAT);;All files (*)", &SharedState::countryFile},
};

// A clickable colour sample bound to one Colour of the state.
struct ColourEntry {
    const char* name;
    const char* label;
    Colour SharedState::*colour;
};

// The samples; the last three are the status panels.
const ColourEntry kColours[] = {
    {"Edit14", "Duplicate", &SharedState::Clcallfound},
    {"Edit17", "Active radio", &SharedState::clactiveradio},
    {"Edit19", "Log panel", &SharedState::cllogpanel},
    {"Edit15", "Selected row", &SharedState::clselectedrow},
    {"Edit16", "Error", &SharedState::clError},
    {"Edit27", "Cabrillo req", &SharedState::clcabrilloreq},
    {"Edit5", "Cabrillo not req", &SharedState::clcabrilloreqnot},
    {"Edit28", "Information", &SharedState::clinformation},
    {"Edit30", "Log exch sent", &SharedState::clsent},
    {"Edit11", "Log vertical lines", &SharedState::CLVertlines},
    {"Edit18", "New multiplier", &SharedState::Clnewgridonband},
    {"Edit9", "Log even row", &SharedState::clevenrow},
    {"Edit20", "Log sorted by", &SharedState::clsortedby},
    {"Panel8", "Worked prefix", &SharedState::ClworkedPX},
    {"Panel5", "Pre contest", &SharedState::clprecontest},
    {"Panel6", "In contest", &SharedState::clincontest},
    {"Panel7", "Post contest", &SharedState::clpostcontest},
};
// Index in kColours of the first status panel ("Panel5"); entries 14 to 16 become framed labels in
// column 2, all earlier ones read-only line edits in columns 0 and 1.
constexpr int kFirstStatusPanel = 14;

// Pairs a port field with its line edit's object name; portEdits_ is indexed by the field's enum
// value.
struct PortEntry {
    PortField field;
    const char* name;
};

// PortField::Contest has no row here: its slot in portEdits_ is filled with ComboBox9's line edit
// when the Log row is built.
const PortEntry kPortEdits[] = {
    {PortField::Link, "Edit7"},     {PortField::Cluster, "Edit13"},   {PortField::Log, "Edit12"},
    {PortField::Editor, "Edit8"},   {PortField::RemoteLog, "Edit2"},  {PortField::CwDaemon, "Editcwdaemonport"},
};

// Values offered in every power box.
const QStringList kPowers{QStringLiteral("5"),   QStringLiteral("10"),  QStringLiteral("100"),
                          QStringLiteral("1000"), QStringLiteral("4.9"), QStringLiteral("9.9"),
                          QStringLiteral("99.9")};

// Creates a label owned by `parent`, so it is destroyed with its page.
QLabel* labelFor(QWidget* parent, const QString& text)
{
    return new QLabel(text, parent);
}

// Fills an edit without its signals firing, and puts the cursor at the start so a long path shows
// its beginning rather than its end.
void setText(QLineEdit* edit, const QString& text)
{
    const QSignalBlocker block(edit);
    edit->setText(text);
    edit->setCursorPosition(0);
}

// Checks button `id` of an exclusive group with the group's signals blocked. When no button has
// that id, the checked button is cleared instead: an exclusive group refuses to uncheck its only
// checked button, so exclusivity is switched off for that step and then back on.
void checkButton(QButtonGroup* group, int id)
{
    const QSignalBlocker block(group);
    if (QAbstractButton* b = group->button(id)) {
        b->setChecked(true);
    } else if (QAbstractButton* checked = group->checkedButton()) {
        group->setExclusive(false);
        checked->setChecked(false);
        group->setExclusive(true);
    }
}

// The last part of a path, e.g. "/home/op/logs/field.adi" gives "field.adi".
QString fileNameOf(const QString& path)
{
    return QFileInfo(path).fileName();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction

SettingsDialog::SettingsDialog(SharedState& state, DialogPort& dialogs, TracePort& trace, Host host, QWidget* parent)
    : QWidget(parent), st_(state), dialogs_(dialogs), trace_(trace), host_(std::move(host))
{
    // A top-level window of its own even with a parent, not a child drawn inside it.
    setWindowFlag(Qt::Window);
    setObjectName(QStringLiteral("Settings"));
    setWindowTitle(QStringLiteral("Settings"));
    // All controls are created here once; the state is copied into them only when the window is
    // shown (FormShow).
    buildLayout();
}

void SettingsDialog::buildLayout()
{
    auto* outer = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // With scroll buttons off, QTabWidget sizes the dialog so every tab label fits.
    PageControl1->setUsesScrollButtons(false); // every tab in sight: the dialog is as wide as they need
    PageControl1->addTab(buildStationTab(), QStringLiteral("Operator/Station"));
    PageControl1->addTab(buildDirectoriesTab(), QStringLiteral("Directories and files"));
    PageControl1->addTab(buildFunctionKeysTab(), QStringLiteral("Function key messages"));
    // Kept in TabSheetPorts so cwMethodChosen can switch to this tab when RTS/DTR keying has no
    // port.
    TabSheetPorts = buildPortsTab();
    PageControl1->addTab(TabSheetPorts, QStringLiteral("Ports"));
    PageControl1->addTab(buildColoursTab(), QStringLiteral("Colours"));
    PageControl1->addTab(buildRigTab(), QStringLiteral("Rig control"));
    PageControl1->setCurrentIndex(0);
    // The keyer port can be opened or closed outside this window, so the lamp is refreshed each
    // time another tab is selected.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { refreshPortLamp(); });
    outer->addWidget(PageControl1);

    auto* buttons = new QHBoxLayout;
    // Makes one footer button whose click calls the given member function through a
    // member-function pointer.
    const auto button = [&](const char* name, const QString& caption, const QString& hint, void (SettingsDialog::*slot)()) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        connect(b, &QPushButton::clicked, this, [this, slot] { (this->*slot)(); });
        buttons->addWidget(b);
    };
    button("BitBtnSave", QStringLiteral("Save"), QStringLiteral("Saves the settings to ZAROzuzovo.ini now"),
           &SettingsDialog::BitBtnSaveClick);
    button("BitBtnLoad", QStringLiteral("Load"), QStringLiteral("Reloads ZAROzuzovo.ini file"), &SettingsDialog::BitBtnLoadClick);
    button("BitBtnEdit", QStringLiteral("Edit"), QStringLiteral("Edits ZAROzuzovo.ini"), &SettingsDialog::BitBtnEditClick);
    button("BitBtnHelp", QStringLiteral("Help"), QString(), &SettingsDialog::BitBtnHelpClick);
    buttons->addStretch();
    button("BitBtnClose", QStringLiteral("Close"), QString(), &SettingsDialog::BitBtnCloseClick);
    outer->addLayout(buttons);
}

// Builds the station tab: station fields, power boxes, the options check boxes, the two method
// groups and the dupe display time.
QWidget* SettingsDialog::buildStationTab()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheetStation"));
    auto* grid = new QGridLayout(page);

    auto* station = new QFormLayout;
    for (const TextFieldEntry& f : kStationFields) {
        auto* edit = new QLineEdit(page);
        edit->setObjectName(QString::fromLatin1(f.name));
        station->addRow(labelFor(page, QString::fromLatin1(f.label)), edit);
        const auto member = f.text;
        const bool isCall = member == &SharedState::Mycall;
        // textEdited fires only for typing, not for setText, so this handler runs only for the
        // operator's own edits.
        connect(edit, &QLineEdit::textEdited, this, [this, edit, member, isCall](const QString& text) {
            if (showing_)
                return;
            // The station call is the one field that is upper-cased and that changes the main
            // window's caption.
            if (isCall) {
                // Calls are kept in capitals wherever they are typed.
                const QString upper = text.toUpper();
                if (upper != text) {
                    // setText moves the cursor to the end; the position is kept so typing in the
                    // middle of the call keeps its place.
                    const int cursor = edit->cursorPosition();
                    edit->setText(upper);
                    edit->setCursorPosition(cursor);
                }
                st_.*member = upper;
                if (host_.captionChanged)
                    host_.captionChanged();
            } else {
                st_.*member = text;
            }
        });
        if (isCall)
            Edit1 = edit;
    }
    // Pointers to the other station edits are looked up by object name after the loop, since the
    // loop creates the edits without keeping them.
    EditMyFirstName = page->findChild<QLineEdit*>(QStringLiteral("EditMyFirstName"));
    Edit4 = page->findChild<QLineEdit*>(QStringLiteral("Edit4"));
    EditIOTA = page->findChild<QLineEdit*>(QStringLiteral("EditIOTA"));
    EditCQzone = page->findChild<QLineEdit*>(QStringLiteral("EditCQzone"));
    grid->addLayout(station, 0, 0);

    auto* power = new QGroupBox(QStringLiteral("Tx power"), page);
    power->setObjectName(QStringLiteral("GroupBoxTxpower"));
    auto* powerForm = new QFormLayout(power);
    for (const TextFieldEntry& p : kPowerBoxes) {
        auto* box = new QComboBox(power);
        box->setObjectName(QString::fromLatin1(p.name));
        box->setEditable(true);
        box->addItems(kPowers);
        powerForm->addRow(labelFor(power, QString::fromLatin1(p.label)), box);
        const auto member = p.text;
        // The boxes are editable, so currentTextChanged fires both for a chosen item and for each
        // typed character.
        connect(box, &QComboBox::currentTextChanged, this, [this, member](const QString& text) {
            if (!showing_)
                st_.*member = text.trimmed();
        });
    }
    ComboBox2 = power->findChild<QComboBox*>(QStringLiteral("ComboBox2"));
    ComboBox1 = power->findChild<QComboBox*>(QStringLiteral("ComboBox1"));
    ComboBox3 = power->findChild<QComboBox*>(QStringLiteral("ComboBox3"));
    grid->addWidget(power, 0, 1);

    auto* flags = new QGroupBox(QStringLiteral("Options"), page);
    auto* flagGrid = new QGridLayout(flags);
    int i = 0;
    for (const FlagBoxEntry& f : kFlagBoxes) {
        auto* box = new QCheckBox(QString::fromLatin1(f.label), flags);
        box->setObjectName(QString::fromLatin1(f.name));
        // Two columns filled row by row: box 5 goes to row 2, column 1.
        flagGrid->addWidget(box, i / 2, i % 2);
        const int index = i;
        // The box's position in kFlagBoxes is captured; flagClicked uses it to find the variable
        // and the action.
        connect(box, &QCheckBox::toggled, this, [this, index](bool on) { flagClicked(index, on); });
        flagBoxes_.push_back(box);
        ++i;
    }
    grid->addWidget(flags, 1, 0, 1, 2);

    // Builds a titled row of radio buttons whose ids are their positions in `choices`; these ids
    // are the values stored in the state.
    const auto radioGroup = [&](const char* name, const QString& title, const QStringList& choices,
                                QButtonGroup*& group) {
        auto* box = new QGroupBox(title, page);
        box->setObjectName(QString::fromLatin1(name));
        auto* layout = new QHBoxLayout(box);
        group = new QButtonGroup(box);
        for (int id = 0; id < choices.size(); ++id) {
            auto* b = new QRadioButton(choices[id], box);
            b->setObjectName(QString::fromLatin1(name) + QLatin1Char('_') + QString::number(id));
            group->addButton(b, id);
            layout->addWidget(b);
        }
        return box;
    };
    grid->addWidget(radioGroup("RadioGroup1", QStringLiteral("Logging method"),
                               {QStringLiteral("UDP"), QStringLiteral("Local"), QStringLiteral("Both")}, loggingMethod_),
                    2, 0);
    // Ids: 0 UDP, 1 Local, 2 Both, as stored in NCLogloc.
    connect(loggingMethod_, &QButtonGroup::idClicked, this, [this](int id) {
        if (!showing_)
            loggingMethodChosen(id);
    });
    grid->addWidget(radioGroup("RadioGroupCWmethod", QStringLiteral("CW && RTTY method"),
                               {QStringLiteral("None"), QStringLiteral("RTS/DTR"), QStringLiteral("QEB Link"),
                                QStringLiteral("cwdaemon")},
                               cwMethod_),
                    2, 1);
    // Ids: 0 None, 1 RTS/DTR, 2 QEB Link, 3 cwdaemon, as stored in cwmethod.
    connect(cwMethod_, &QButtonGroup::idClicked, this, [this](int id) {
        if (!showing_)
            cwMethodChosen(id);
    });

    auto* dupe = new QFormLayout;
    SpinEdit2 = new QSpinBox(page);
    SpinEdit2->setObjectName(QStringLiteral("SpinEdit2"));
    // The spin box's range is the same one that clampDupeDisplaySeconds enforces, so any value it
    // emits can be stored as it is.
    SpinEdit2->setRange(kMinDupeDisplaySeconds, kMaxDupeDisplaySeconds);
    SpinEdit2->setSuffix(QStringLiteral(" s"));
    dupe->addRow(labelFor(page, QStringLiteral("Time dupe display")), SpinEdit2);
    connect(SpinEdit2, &QSpinBox::valueChanged, this, [this](int seconds) {
        if (!showing_)
            st_.TimeblockDupDisplayTime = seconds;
    });
    grid->addLayout(dupe, 3, 0);
    grid->setRowStretch(4, 1);
    return page;
}

// Builds the directories tab: six directory fields with the two log files after the first, then
// the reference file rows.
QWidget* SettingsDialog::buildDirectoriesTab()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheetDirectories"));
    auto* form = new QFormLayout(page);
    int i = 0;
    for (const TextFieldEntry& d : kDirectoryFields) {
        auto* edit = new QLineEdit(page);
        edit->setObjectName(QString::fromLatin1(d.name));
        // Only the folder chooser changes a directory: typing is not taken.
        edit->setReadOnly(true);
        edit->setToolTip(QStringLiteral("Click to choose the folder"));
        edit->installEventFilter(this);
        // The property holds the index into kDirectoryFields and directoryEdits_ that eventFilter
        // passes to pickDirectory; i counts up here, so it is 1 after the first (backup) field.
        edit->setProperty("qebDirectory", i++);
        form->addRow(labelFor(page, QString::fromLatin1(d.label)), edit);
        directoryEdits_.push_back(edit);
        // After the backup directory field the two log rows are added, so they sit second and
        // third on the tab.
        if (i == 1) {
            selectcurrentlog = new QLineEdit(page);
            selectcurrentlog->setObjectName(QStringLiteral("selectcurrentlog"));
            // The open log is changed only by choosing a file: the log in memory is written
            // back only to the file it came from.
            selectcurrentlog->setReadOnly(true);
            selectcurrentlog->setToolTip(QStringLiteral("Click to choose the contest log"));
            selectcurrentlog->installEventFilter(this);
            form->addRow(labelFor(page, QStringLiteral("Contest log")), selectcurrentlog);
            // Unlike the contest log, Edit3 takes typing: a click opens the chooser, and a typed
            // name is taken when editing finishes.
            Edit3 = new QLineEdit(page);
            Edit3->setObjectName(QStringLiteral("Edit3"));
            Edit3->setToolTip(QStringLiteral("Click to choose the log, or type its name and press Enter"));
            Edit3->installEventFilter(this);
            form->addRow(labelFor(page, QStringLiteral("Non contest log")), Edit3);
            // Marks that the text was typed, so nonContestLogEntered does not check text that was
            // only set by the program.
            connect(Edit3, &QLineEdit::textEdited, this, [this] { edit3Typed_ = true; });
            connect(Edit3, &QLineEdit::editingFinished, this, [this] { nonContestLogEntered(); });
        }
    }
    // The loop counts by referenceFiles_ and indexes kReferenceFiles with the same number, so both
    // must hold the same count.
    for (int field = 0; field < static_cast<int>(referenceFiles_.size()); ++field) {
        const ReferenceFileEntry& f = kReferenceFiles[field];
        ReferenceFileControls& c = referenceFiles_[static_cast<std::size_t>(field)];
        const QString defaultFile = QString::fromLatin1(f.defaultFile);
        c.edit = new QLineEdit(page);
        c.edit->setObjectName(QString::fromLatin1(f.editName));
        // Changed only by the chooser and "Default", like the directories.
        c.edit->setReadOnly(true);
        // An empty path stands for the default file, shown as "(default)".
        c.edit->setPlaceholderText(QStringLiteral("(default)"));
        c.edit->setToolTip(QStringLiteral("Click to choose the file. Default: %1 in the station directory, else the one "
                                          "in /usr/share/hamradio-files/")
                               .arg(defaultFile));
        // Lets a click on the edit itself open the chooser too, through eventFilter.
        c.edit->setProperty("qebReferenceFile", field);
        c.edit->installEventFilter(this);
        auto* choose = new QPushButton(QStringLiteral("..."), page);
        choose->setObjectName(QString::fromLatin1(f.chooseName));
        choose->setToolTip(QStringLiteral("Choose the file"));
        // Wide enough for "...." plus margin, so the button does not stretch over the row.
        choose->setMaximumWidth(choose->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
        c.useDefault = new QPushButton(QStringLiteral("Default"), page);
        c.useDefault->setObjectName(QString::fromLatin1(f.defaultName));
        c.useDefault->setToolTip(QStringLiteral("Use the default %1").arg(defaultFile));
        auto* row = new QHBoxLayout;
        row->addWidget(c.edit, 1);
        row->addWidget(choose);
        row->addWidget(c.useDefault);
        form->addRow(labelFor(page, QString::fromLatin1(f.label)), row);
        connect(choose, &QPushButton::clicked, this, [this, field] { pickReferenceFile(field); });
        // An empty path selects the default file; setReferenceFile does nothing when the default
        // is already in use.
        connect(c.useDefault, &QPushButton::clicked, this, [this, field] { setReferenceFile(field, QString()); });
    }
    return page;
}

// Builds twelve message edits for F1 to F12; each edit writes its message at the same index of
// STRingFK.
QWidget* SettingsDialog::buildFunctionKeysTab()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheetFunctionKeys"));
    auto* form = new QFormLayout(page);
    for (int i = 0; i < 12; ++i) {
        auto* edit = new QLineEdit(page);
        // F2's edit has a different spelling of its object name from the other eleven.
        edit->setObjectName(i == 1 ? QStringLiteral("Editfk2") : QStringLiteral("EditFK%1").arg(i + 1));
        form->addRow(labelFor(page, QStringLiteral("F%1").arg(i + 1)), edit);
        connect(edit, &QLineEdit::textEdited, this, [this, i](const QString& text) {
            if (!showing_)
                st_.STRingFK[static_cast<std::size_t>(i)] = text;
        });
        fkEdits_[static_cast<std::size_t>(i)] = edit;
    }
    return page;
}

// Builds the ports tab: the UDP port edits, UDP enable switch and the CW keying port, key line,
// open switch, lamp and speed.
QWidget* SettingsDialog::buildPortsTab()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheetPorts"));
    auto* grid = new QGridLayout(page);

    auto* udp = new QGroupBox(QStringLiteral("UDP ports"), page);
    udp->setToolTip(QStringLiteral("Click Enter change value "));
    auto* udpForm = new QFormLayout(udp);
    for (const PortEntry& p : kPortEdits) {
        // Created without a parent: the form row or the hidden group box takes ownership when it
        // is added.
        auto* edit = new QLineEdit;
        edit->setObjectName(QString::fromLatin1(p.name));
        const int field = static_cast<int>(p.field);
        portEdits_[static_cast<std::size_t>(field)] = edit;
        // Each port is checked only when editing finishes (Enter or focus loss), not per
        // keystroke.
        connect(edit, &QLineEdit::editingFinished, this, [this, field] { portEntered(field); });
        // The editor's edit stays in portEdits_, so FormShow fills it and closeEvent passes it
        // through portEntered like the others.
        if (p.field == PortField::Editor) {
            // The editor's port is kept for the sibling program but not shown.
            auto* hidden = new QGroupBox(QStringLiteral("QEB Edit"), udp);
            hidden->setObjectName(QStringLiteral("GroupBoxEditor"));
            auto* l = new QHBoxLayout(hidden);
            l->addWidget(edit);
            hidden->hide();
            continue;
        }
        udpForm->addRow(labelFor(udp, portFieldLabel(p.field)), edit);
        if (p.field == PortField::Log) {
            ComboBox9 = new QComboBox(udp);
            ComboBox9->setObjectName(QStringLiteral("ComboBox9"));
            ComboBox9->setEditable(true);
            ComboBox9->addItems({QStringLiteral("1946"), QStringLiteral("2333"), QStringLiteral("2237"),
                                 QStringLiteral("1946"), QString()});
            // The contest port box sits right after the Log port row; its line edit fills the
            // Contest slot of portEdits_ so FormShow fills it like the other port edits.
            udpForm->addRow(labelFor(udp, portFieldLabel(PortField::Contest)), ComboBox9);
            portEdits_[static_cast<std::size_t>(PortField::Contest)] = ComboBox9->lineEdit();
            // activated fires only when the operator picks an item, not when FormShow sets the
            // text.
            connect(ComboBox9, &QComboBox::activated, this, [this] {
                if (!showing_)
                    contestPortEntered();
            });
            // Enter is taken here, before the box would add the text to its list.
            ComboBox9->setInsertPolicy(QComboBox::NoInsert);
            // eventFilter takes Return and Enter in this line edit and runs contestPortEntered;
            // portEntered itself skips the Contest field.
            ComboBox9->lineEdit()->installEventFilter(this);
        }
    }
    CheckBox1 = new QCheckBox(QStringLiteral("Enabled"), udp);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    udpForm->addRow(CheckBox1);
    // FlagUDPOK and NCLogloc must agree: turning UDP off while logging by UDP alone (0) switches
    // logging to Local (1).
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) {
        if (showing_)
            return;
        st_.FlagUDPOK = on;
        // Logging by UDP alone with UDP switched off would lose every QSO.
        if (!on && st_.NCLogloc == 0) {
            st_.NCLogloc = 1;
            checkButton(loggingMethod_, 1);
            // Recorded as shown so FormShow does not run loggingMethodChosen again for the same
            // choice.
            shownLogloc_ = 1;
            dialogs_.AskQuestion(QStringLiteral("UDP ports disabled"), QStringLiteral("Logging method set to Local"), false,
                                 st_.clinformation);
        }
    });
    grid->addWidget(udp, 0, 0, 2, 1);

    auto* cw = new QGroupBox(QStringLiteral("CW"), page);
    auto* cwForm = new QFormLayout(cw);
    auto* keyBox = new QGroupBox(QStringLiteral("Key"), cw);
    keyBox->setObjectName(QStringLiteral("RadioGroup2"));
    auto* keyLayout = new QHBoxLayout(keyBox);
    // Ids 0 DTR and 1 RTS; the button's label is stored as CWKeyString.
    keyLine_ = new QButtonGroup(keyBox);
    const QStringList keys{QStringLiteral("DTR"), QStringLiteral("RTS")};
    for (int id = 0; id < 2; ++id) {
        auto* b = new QRadioButton(keys[id], keyBox);
        b->setObjectName(QStringLiteral("RadioGroup2_") + QString::number(id));
        keyLine_->addButton(b, id);
        keyLayout->addWidget(b);
    }
    connect(keyLine_, &QButtonGroup::idClicked, this, [this, keys](int id) {
        if (!showing_)
            st_.CWKeyString = keys[id];
    });
    cwForm->addRow(keyBox);

    ComboBoxCWport = new QComboBox(cw);
    ComboBoxCWport->setObjectName(QStringLiteral("ComboBoxCWport"));
    ComboBoxCWport->setEditable(true);
    // NoInsert: a typed port is not added to the list; the list is rebuilt from the devices
    // present each time FormShow runs.
    ComboBoxCWport->setInsertPolicy(QComboBox::NoInsert);
    ComboBoxCWport->setToolTip(QStringLiteral("A serial device, or COM n of old settings (COM 0: no port)"));
    cwForm->addRow(labelFor(cw, QStringLiteral("Port")), ComboBoxCWport);
    // A picked item is checked at once, even when it equals the current port.
    connect(ComboBoxCWport, &QComboBox::activated, this, [this](int index) {
        if (!showing_)
            cwPortEntered(ComboBoxCWport->itemText(index));
    });
    // Typed text is checked when editing finishes, unless it already matches the state. After a
    // pick has been applied the box shows cwPortText(st_), so the focus loss that follows does not
    // apply the same port a second time.
    connect(ComboBoxCWport->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        if (!showing_ && !refusing_ && ComboBoxCWport->currentText().trimmed() != cwPortText(st_))
            cwPortEntered(ComboBoxCWport->currentText());
    });

    auto* lampRow = new QHBoxLayout;
    CheckBoxCWportopen = new QCheckBox(QStringLiteral("Port open"), cw);
    CheckBoxCWportopen->setObjectName(QStringLiteral("CheckBoxCWportopen"));
    connect(CheckBoxCWportopen, &QCheckBox::toggled, this, [this](bool on) {
        if (!showing_)
            portOpenClicked(on);
    });
    lampRow->addWidget(CheckBoxCWportopen);
    lampRow->addWidget(labelFor(cw, QStringLiteral("Port Status")));
    ApdStatusLightPort = new QLabel(cw);
    ApdStatusLightPort->setObjectName(QStringLiteral("ApdStatusLightPort"));
    // A small square whose background colour is the open or closed lamp set by refreshPortLamp.
    ApdStatusLightPort->setFixedSize(16, 16);
    ApdStatusLightPort->setAutoFillBackground(true);
    lampRow->addWidget(ApdStatusLightPort);
    lampRow->addStretch();
    cwForm->addRow(lampRow);

    SpinEdit1 = new QSpinBox(cw);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    // The same range that cwSpeedFromText clamps to, so the speed read from the state always fits
    // the box.
    SpinEdit1->setRange(kMinCwSpeed, kMaxCwSpeed);
    SpinEdit1->setSuffix(QStringLiteral(" wpm"));
    cwForm->addRow(labelFor(cw, QStringLiteral("CW speed")), SpinEdit1);
    connect(SpinEdit1, &QSpinBox::valueChanged, this, [this](int wpm) {
        if (!showing_)
            st_.CWspeedstring = QString::number(wpm);
    });
    grid->addWidget(cw, 0, 1);
    grid->setRowStretch(1, 1);
    return page;
}

// Builds the colours tab: a sample per kColours row, then the read-only value field.
QWidget* SettingsDialog::buildColoursTab()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheetColours"));
    auto* grid = new QGridLayout(page);
    int i = 0;
    for (const ColourEntry& c : kColours) {
        QWidget* sample = nullptr;
        // Rows 0 to 13 are a label and a read-only edit in columns 0 and 1; the status panels (14
        // to 16) are labels showing their own names in column 2, rows 1 to 3, under the "Status
        // panel" heading in row 0.
        if (i < kFirstStatusPanel) {
            auto* edit = new QLineEdit(page);
            edit->setReadOnly(true);
            sample = edit;
        } else {
            auto* panel = new QLabel(QString::fromLatin1(c.label), page);
            panel->setAutoFillBackground(true);
            panel->setFrameShape(QFrame::Panel);
            panel->setAlignment(Qt::AlignCenter);
            sample = panel;
        }
        sample->setObjectName(QString::fromLatin1(c.name));
        sample->setToolTip(QStringLiteral("Click to choose the colour"));
        // Index into kColours and samples_; a left click on the sample passes it to pickColour
        // through eventFilter.
        sample->setProperty("qebColour", i);
        sample->installEventFilter(this);
        samples_.push_back(sample);
        if (i == kFirstStatusPanel) {
            grid->addWidget(labelFor(page, QStringLiteral("Status panel")), 0, 2);
        }
        if (i < kFirstStatusPanel) {
            grid->addWidget(labelFor(page, QString::fromLatin1(c.label)), i, 0);
            grid->addWidget(sample, i, 1);
        } else {
            grid->addWidget(sample, i - kFirstStatusPanel + 1, 2);
        }
        ++i;
    }
    // Rows 5 and 6 of column 2 are below the three panels (rows 1 to 3), so the value field does
    // not overlap them.
    grid->addWidget(labelFor(page, QStringLiteral("Colour value")), 5, 2);
    Edit26 = new QLineEdit(page);
    Edit26->setObjectName(QStringLiteral("Edit26"));
    Edit26->setReadOnly(true);
    Edit26->setAutoFillBackground(true);
    grid->addWidget(Edit26, 6, 2);
    return page;
}

// Builds the rig tab: one group per radio, then the poll interval, the rig control program and the
// connect-at-start switch.
QWidget* SettingsDialog::buildRigTab()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheetRig"));
    auto* layout = new QVBoxLayout(page);
    buildRigGroup(1, page);
    buildRigGroup(2, page);

    auto* common = new QFormLayout;
    SpinEditRigPoll = new QSpinBox(page);
    SpinEditRigPoll->setObjectName(QStringLiteral("SpinEditRigPoll"));
    SpinEditRigPoll->setRange(kMinRigPollMs, kMaxRigPollMs);
    SpinEditRigPoll->setSingleStep(50);
    SpinEditRigPoll->setSuffix(QStringLiteral(" ms"));
    // With keyboard tracking off, valueChanged fires once the value is committed, not for each
    // digit typed, so the host is not reconfigured mid-number.
    SpinEditRigPoll->setKeyboardTracking(false);
    common->addRow(labelFor(page, QStringLiteral("Ask the radios every")), SpinEditRigPoll);
    connect(SpinEditRigPoll, &QSpinBox::valueChanged, this, [this](int ms) {
        if (showing_)
            return;
        st_.rigPollMs = ms;
        if (host_.rigSettingsChanged)
            host_.rigSettingsChanged();
    });
    EditRigProgram = new QLineEdit(page);
    EditRigProgram->setObjectName(QStringLiteral("EditRigProgram"));
    EditRigProgram->setToolTip(QStringLiteral("The rig control program \"Run rig control\" starts (default rigctld)"));
    common->addRow(labelFor(page, QStringLiteral("Rig control program")), EditRigProgram);
    connect(EditRigProgram, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!showing_)
            st_.URLOmniRig = text.trimmed();
    });
    CheckBoxRigAutoConnect = new QCheckBox(QStringLiteral("Connect rig control at start"), page);
    CheckBoxRigAutoConnect->setObjectName(QStringLiteral("CheckBoxRigAutoConnect"));
    common->addRow(CheckBoxRigAutoConnect);
    connect(CheckBoxRigAutoConnect, &QCheckBox::toggled, this, [this](bool on) {
        if (!showing_)
            st_.OmniRigAutoInstal = on;
    });
    layout->addLayout(common);
    layout->addStretch();
    return page;
}

// Builds radio `radio`'s group (1 or 2) into rig_[radio - 1]; object names carry "R1" or "R2".
void SettingsDialog::buildRigGroup(int radio, QWidget* into)
{
    RigControls& c = rig_[static_cast<std::size_t>(radio - 1)];
    const QString r = QStringLiteral("R%1").arg(radio);
    auto* box = new QGroupBox(QStringLiteral("Radio %1").arg(radio), into);
    box->setObjectName(QStringLiteral("GroupBoxRadio%1").arg(radio));
    auto* form = new QFormLayout(box);

    const auto modelSpin = [&](const QString& name) {
        auto* spin = new QSpinBox(box);
        spin->setObjectName(name);
        // Any number from 1 to 99999 can be typed; checkRigModel decides whether it is a known
        // model.
        spin->setRange(1, 99999);
        spin->setKeyboardTracking(false);
        return spin;
    };
    c.model = modelSpin(QStringLiteral("SpinEdit%1model").arg(r));
    c.modelName = new QLabel(box);
    c.modelName->setObjectName(QStringLiteral("Label%1modelname").arg(r));
    auto* modelRow = new QHBoxLayout;
    modelRow->addWidget(c.model);
    modelRow->addWidget(c.modelName, 1);
    form->addRow(labelFor(box, QStringLiteral("Hamlib model")), modelRow);
    // The same handler serves both spin boxes; the flag says which one changed (false here, true
    // for the server's model).
    connect(c.model, &QSpinBox::valueChanged, this, [this, radio] { rigModelEntered(radio, false); });

    c.address = new QLineEdit(box);
    c.address->setObjectName(QStringLiteral("Edit%1address").arg(r));
    c.address->setToolTip(QStringLiteral("host:port of the rig server (model 2), else the radio's serial device"));
    form->addRow(labelFor(box, QStringLiteral("Address or device")), c.address);
    connect(c.address, &QLineEdit::editingFinished, this, [this, radio] { rigAddressEntered(radio); });

    c.speed = new QComboBox(box);
    c.speed->setObjectName(QStringLiteral("ComboBox%1speed").arg(r));
    for (int speed : rigSerialSpeeds())
        c.speed->addItem(speed == 0 ? QStringLiteral("Default") : QString::number(speed), speed);
    form->addRow(labelFor(box, QStringLiteral("Serial speed")), c.speed);
    connect(c.speed, &QComboBox::activated, this, [this, radio](int index) { rigSpeedChosen(radio, index); });

    c.serverModel = modelSpin(QStringLiteral("SpinEdit%1servermodel").arg(r));
    form->addRow(labelFor(box, QStringLiteral("Rig server's model")), c.serverModel);
    connect(c.serverModel, &QSpinBox::valueChanged, this, [this, radio] { rigModelEntered(radio, true); });

    c.serverDevice = new QLineEdit(box);
    c.serverDevice->setObjectName(QStringLiteral("Edit%1serverdevice").arg(r));
    c.serverDevice->setToolTip(QStringLiteral("The serial device the rig server opens; empty: none"));
    form->addRow(labelFor(box, QStringLiteral("Rig server's device")), c.serverDevice);
    connect(c.serverDevice, &QLineEdit::editingFinished, this, [this, radio] { rigServerDeviceEntered(radio); });

    // buildRigTab gives `into` a layout before calling this, and the groups stack in the order
    // they are built.
    into->layout()->addWidget(box);
}

// ---------------------------------------------------------------------------------------------
// Showing

void SettingsDialog::showSettings()
{
    // Showing calls showEvent, which fills the controls; raise and activateWindow bring an already
    // open window to the front.
    show();
    raise();
    activateWindow();
}

void SettingsDialog::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Non-spontaneous show events come from show() inside the program; spontaneous ones come from
    // the window system, such as restoring a minimised window, and then the controls keep what the
    // operator has typed.
    if (!event->spontaneous())
        FormShow();
}

// Copies the whole state into the controls. showing_ is set for all of it, so every change signal
// the copying fires is ignored by the handlers and writes nothing back or calls no host function.
void SettingsDialog::FormShow()
{
    showing_ = true;
    for (const TextFieldEntry& f : kStationFields)
        setText(findChild<QLineEdit*>(QString::fromLatin1(f.name)), st_.*(f.text));
    for (const TextFieldEntry& p : kPowerBoxes) {
        auto* box = findChild<QComboBox*>(QString::fromLatin1(p.name));
        box->setEditText(st_.*(p.text));
    }
    for (std::size_t i = 0; i < flagBoxes_.size(); ++i)
        flagBoxes_[i]->setChecked(st_.*(kFlagBoxes[i].flag));
    // Clamped back into the state as well, so the state and the configuration written from it hold
    // the value the box shows; e.g. 0 becomes 1 and 90 becomes 60.
    st_.TimeblockDupDisplayTime = clampDupeDisplaySeconds(st_.TimeblockDupDisplayTime);
    SpinEdit2->setValue(st_.TimeblockDupDisplayTime);

    // Directory fields show full paths; the two log fields below show only file names.
    paintDirectories();
    // Only the file names; the variables keep their full paths.
    setText(selectcurrentlog, fileNameOf(st_.contestlog));
    setText(Edit3, fileNameOf(st_.noncontestlog));
    // Reset so a later focus loss on Edit3 is not taken as a typed name.
    edit3Typed_ = false;
    for (int field = 0; field < static_cast<int>(referenceFiles_.size()); ++field)
        showReferenceFile(field);

    for (std::size_t i = 0; i < fkEdits_.size(); ++i)
        setText(fkEdits_[i], st_.STRingFK[i]);

    for (PortField f : kPortFields)
        setText(portEdits_[static_cast<std::size_t>(f)], portFieldValue(st_, f));
    CheckBox1->setChecked(st_.FlagUDPOK);

    // The list is rebuilt on each show from "COM 0" (no port) plus the serial devices present now.
    ComboBoxCWport->clear();
    ComboBoxCWport->addItem(QStringLiteral("COM 0"));
    ComboBoxCWport->addItems(serialDevicesPresent());
    const QString port = cwPortText(st_);
    const int at = ComboBoxCWport->findText(port);
    // A stored port not in the list (a device now absent, or "COM 3") is still shown, as edit
    // text.
    if (at >= 0)
        ComboBoxCWport->setCurrentIndex(at);
    else
        ComboBoxCWport->setEditText(port);
    // Writes back a speed that does not read as itself: "" and "0" become "12", "75" becomes "60".
    // " 20 " is left as it is, since its trimmed text already reads as 20.
    if (st_.CWspeedstring.trimmed().isEmpty()
        || QString::number(cwSpeedFromText(st_.CWspeedstring)) != st_.CWspeedstring.trimmed())
        st_.CWspeedstring = QString::number(cwSpeedFromText(st_.CWspeedstring));
    SpinEdit1->setValue(cwSpeedFromText(st_.CWspeedstring));
    // Any key string other than "DTR" selects RTS.
    checkButton(keyLine_, st_.CWKeyString == QStringLiteral("DTR") ? 0 : 1);
    // The check box follows the keyer's actual port state, not a stored setting.
    CheckBoxCWportopen->setChecked(host_.keyerPortOpen && host_.keyerPortOpen());

    paintSamples();

    for (int radio = 1; radio <= 2; ++radio) {
        const RigControls& c = rig_[static_cast<std::size_t>(radio - 1)];
        const SharedState::RigSettings& s = st_.rig[static_cast<std::size_t>(radio - 1)];
        c.model->setValue(s.model);
        c.modelName->setText(hamlibModelName(s.model));
        setText(c.address, s.address);
        int speedIndex = c.speed->findData(s.serialSpeed);
        // A stored speed not in the offered list is added as an item so it can be shown; on later
        // shows findData finds it, so it is added only once.
        if (speedIndex < 0) {
            c.speed->addItem(QString::number(s.serialSpeed), s.serialSpeed);
            speedIndex = c.speed->count() - 1;
        }
        c.speed->setCurrentIndex(speedIndex);
        c.serverModel->setValue(s.serverModel);
        setText(c.serverDevice, s.serverDevice);
    }
    SpinEditRigPoll->setValue(clampRigPollMs(st_.rigPollMs));
    setText(EditRigProgram, st_.URLOmniRig);
    CheckBoxRigAutoConnect->setChecked(st_.OmniRigAutoInstal);
    // Cleared before the method choices below: loggingMethodChosen and cwMethodChosen must act and
    // may call the host.
    showing_ = false;

    refreshPortLamp();

    // The two method choices act when they differ from what was shown, as if chosen now.
    const int logloc = std::clamp(st_.NCLogloc, 0, 2);
    checkButton(loggingMethod_, logloc);
    // shownLogloc_ and shownCwMethod_ hold what these functions last applied; a stored value that
    // differs, as after Load, is applied as if the operator had chosen it.
    if (logloc != shownLogloc_)
        loggingMethodChosen(logloc);
    const int method = std::clamp(st_.cwmethod, 0, 3);
    checkButton(cwMethod_, method);
    if (method != shownCwMethod_)
        cwMethodChosen(method);
}

// samples_ was filled in kColours order, so index i pairs a sample with its colour.
void SettingsDialog::paintSamples()
{
    for (std::size_t i = 0; i < samples_.size(); ++i)
        setBackground(samples_[i], st_.*(kColours[i].colour));
}

// Shows each directory path in full and paints every path field, the log and reference edits
// included, in the directories colour.
void SettingsDialog::paintDirectories()
{
    for (std::size_t i = 0; i < directoryEdits_.size(); ++i) {
        setText(directoryEdits_[i], st_.*(kDirectoryFields[i].text));
        setBackground(directoryEdits_[i], st_.cldirectories);
    }
    setBackground(selectcurrentlog, st_.cldirectories);
    setBackground(Edit3, st_.cldirectories);
    for (const ReferenceFileControls& c : referenceFiles_)
        setBackground(c.edit, st_.cldirectories);
}

void SettingsDialog::refreshPortLamp()
{
    const bool open = host_.keyerPortOpen && host_.keyerPortOpen();
    // Green when the host reports the keyer port open, red when it is closed or no callback is
    // set.
    setBackground(ApdStatusLightPort, open ? rgbColour(0x00, 0xFF, 0x00) : rgbColour(0xFF, 0x00, 0x00));
    ApdStatusLightPort->setToolTip(open ? QStringLiteral("CW port open") : QStringLiteral("CW port closed"));
}

// ---------------------------------------------------------------------------------------------
// Rules

void SettingsDialog::refuse(const QString& message)
{
    // Set while the message is shown: if the edit loses focus then, editingFinished can fire
    // again, and the edit handlers return while this flag is set. Callers put the control back to
    // the state's value before calling this.
    refusing_ = true;
    trace_.showdebugline(QStringLiteral("Error"), message);
    dialogs_.AskQuestion(kErrorCaption, message, false, st_.clError);
    refusing_ = false;
}

// Stores the switch and tells the main window for the switches that have an action. The number
// passed to logOptionsChanged tells the two log-on switches apart: 2 for "Report + Double click",
// 1 for "Callsign + CRLF".
void SettingsDialog::flagClicked(int box, bool on)
{
    if (showing_)
        return;
    const FlagBoxEntry& entry = kFlagBoxes[box];
    st_.*(entry.flag) = on;
    switch (entry.action) {
    case FlagAction::None: break;
    case FlagAction::EntryCheck:
        if (host_.entryCheckChanged)
            host_.entryCheckChanged(on);
        break;
    case FlagAction::DebugMode:
        if (host_.debugModeChanged)
            host_.debugModeChanged(on);
        break;
    case FlagAction::LogOnReport:
        if (host_.logOptionsChanged)
            host_.logOptionsChanged(2, on);
        break;
    case FlagAction::LogOnCall:
        if (host_.logOptionsChanged)
            host_.logOptionsChanged(1, on);
        break;
    case FlagAction::RemoteLog:
        if (host_.remoteLogChanged)
            host_.remoteLogChanged();
        break;
    }
}

// Logging by UDP (0) or Both (2) needs UDP enabled; with FlagUDPOK false the choice is stored,
// then replaced by Local (1) and the operator told.
void SettingsDialog::loggingMethodChosen(int index)
{
    st_.NCLogloc = index;
    shownLogloc_ = index;
    if (index != 1 && !st_.FlagUDPOK) {
        st_.NCLogloc = 1;
        shownLogloc_ = 1;
        checkButton(loggingMethod_, 1);
        dialogs_.AskQuestion(QStringLiteral("UDP ports disabled"), QStringLiteral("Enable UDP port via Settings"), false,
                             st_.clinformation);
    }
}

// Stores the CW method and tells the host even when the choice was refused. RTS/DTR keying (1)
// first needs a configured port: with one, the keyer is initialised; without, the Ports tab is
// brought forward and the method falls back to None (0).
void SettingsDialog::cwMethodChosen(int index)
{
    st_.cwmethod = index;
    shownCwMethod_ = index;
    if (index == 1) {
        if (cwPortConfigured(st_)) {
            if (host_.initialiseKeyer)
                host_.initialiseKeyer();
            refreshPortLamp();
        } else {
            // Keying needs a port: show where it is chosen.
            PageControl1->setCurrentWidget(TabSheetPorts);
            st_.cwmethod = 0;
            shownCwMethod_ = 0;
            checkButton(cwMethod_, 0);
        }
    }
    if (host_.cwMethodChanged)
        host_.cwMethodChanged();
}

// Checks and stores one UDP port edit. The Contest port is skipped because contestPortEntered
// handles its box.
void SettingsDialog::portEntered(int field)
{
    const auto f = static_cast<PortField>(field);
    if (showing_ || refusing_ || f == PortField::Contest)
        return;
    QLineEdit* edit = portEdits_[static_cast<std::size_t>(field)];
    const QString text = edit->text();
    // Unchanged text is not checked, so leaving the field, or closing the window, does not raise a
    // refusal for the port already in use.
    if (text.trimmed() == portFieldValue(st_, f))
        return;
    QString refusal;
    const std::optional<int> port = checkPort(st_, f, text, &refusal);
    if (!port) {
        // The edit is put back before the message, so the bad text is never left in the edit while
        // the refusal is shown.
        setText(edit, portFieldValue(st_, f));
        refuse(refusal);
        return;
    }
    setPortFieldValue(st_, f, *port);
    // Shown as the state stores it, e.g. " 02333 " becomes "2333".
    setText(edit, portFieldValue(st_, f));
    if (f == PortField::RemoteLog && host_.remoteLogChanged)
        host_.remoteLogChanged();
}

// Checks and stores the contest port from the box's text, on a pick or on Enter. Unlike the other
// ports there is no early return for unchanged text; the host is told after each accepted entry.
void SettingsDialog::contestPortEntered()
{
    if (showing_ || refusing_)
        return;
    const QString text = ComboBox9->currentText();
    QString refusal;
    const std::optional<int> port = checkPort(st_, PortField::Contest, text, &refusal);
    if (!port) {
        {
            // Blocked so the reset does not fire the box's signals back into this handler.
            const QSignalBlocker block(ComboBox9);
            ComboBox9->setEditText(st_.PortContest);
        }
        refuse(refusal);
        return;
    }
    setPortFieldValue(st_, PortField::Contest, *port);
    {
        const QSignalBlocker block(ComboBox9);
        ComboBox9->setEditText(st_.PortContest);
    }
    if (host_.portContestChanged)
        host_.portContestChanged();
}

// Reads a CW port text and stores it. The box then shows the state's form, e.g. "com5" shows as
// "COM 5" and "ttyUSB0" as "/dev/ttyUSB0".
void SettingsDialog::cwPortEntered(const QString& text)
{
    if (refusing_)
        return;
    QString refusal;
    const std::optional<CwPortChoice> choice = readCwPort(text, &refusal);
    if (!choice) {
        {
            const QSignalBlocker block(ComboBoxCWport);
            ComboBoxCWport->setEditText(cwPortText(st_));
        }
        refuse(refusal);
        return;
    }
    applyCwPort(st_, *choice);
    {
        const QSignalBlocker block(ComboBoxCWport);
        ComboBoxCWport->setEditText(cwPortText(st_));
    }
    // A device path or a port number of 2 and above is opened at once; "COM 0" and "COM 1" only
    // store the number.
    if (choice->openNow && host_.openKeyerPort)
        host_.openKeyerPort();
    {
        // Blocked so matching the check box to the port's real state does not run portOpenClicked.
        const QSignalBlocker block(CheckBoxCWportopen);
        CheckBoxCWportopen->setChecked(host_.keyerPortOpen && host_.keyerPortOpen());
    }
    refreshPortLamp();
}

// Asks the host to open or close the keyer port, then shows the result on the lamp; the check box
// itself is left as clicked.
void SettingsDialog::portOpenClicked(bool on)
{
    if (on) {
        if (host_.openKeyerPort)
            host_.openKeyerPort();
    } else if (host_.closeKeyerPort) {
        host_.closeKeyerPort();
    }
    refreshPortLamp();
}

// ---------------------------------------------------------------------------------------------
// Colours

void SettingsDialog::pickColour(int sample)
{
    // Opens a colour chooser on the sample's current colour, the host's when it gives one, else
    // the Qt dialog; a cancelled dialog returns an invalid colour and nothing changes.
    const ColourEntry& entry = kColours[sample];
    const QColor initial = toQColor(st_.*(entry.colour));
    const QString title = QString::fromLatin1(entry.label);
    const QColor chosen = host_.chooseColour ? host_.chooseColour(initial, title)
                                             : QColorDialog::getColor(initial, this, title);
    if (!chosen.isValid())
        return;
    // Only red, green and blue are kept from the chosen colour.
    const Colour c = rgbColour(chosen.red(), chosen.green(), chosen.blue());
    st_.*(entry.colour) = c;
    setBackground(samples_[static_cast<std::size_t>(sample)], c);
    showColourValue(c);
    if (host_.syncColors)
        host_.syncColors();
}

// Shows the colour's numeric value in decimal on a background of that colour.
void SettingsDialog::showColourValue(Colour c)
{
    setText(Edit26, QString::number(c));
    setBackground(Edit26, c);
}

// ---------------------------------------------------------------------------------------------
// Directories and files

QString SettingsDialog::chooseFile(const QString& title, const QString& directory, const QString& proposedName)
{
    if (host_.chooseFile)
        return host_.chooseFile(title, directory, proposedName);
    // A save dialog so a name that does not exist yet can be given for a new log;
    // DontConfirmOverwrite stops the question when an existing log is picked.
    return QFileDialog::getSaveFileName(this, title, directory + proposedName,
                                        QStringLiteral("ADIF logs (*.adi *.adif);;All files (*)"), nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

// Chooses a directory for field `field` of kDirectoryFields, starting at the current one, or at
// the station directory when it is empty.
void SettingsDialog::pickDirectory(int field)
{
    const TextFieldEntry& entry = kDirectoryFields[field];
    const QString label = QString::fromLatin1(entry.label);
    const QString start = (st_.*(entry.text)).isEmpty() ? st_.DirApplication : st_.*(entry.text);
    const QString chosen = host_.chooseDirectory ? host_.chooseDirectory(label, start)
                                                 : QFileDialog::getExistingDirectory(this, label, start);
    if (chosen.isEmpty())
        return;
    const QString problem = checkWritableDirectory(chosen, label);
    if (!problem.isEmpty()) {
        refuse(problem);
        return;
    }
    // Kept with a trailing slash, e.g. "/home/op/logs" becomes "/home/op/logs/", so file names can
    // be appended straight to it.
    st_.*(entry.text) = directoryWithSlash(chosen);
    setText(directoryEdits_[static_cast<std::size_t>(field)], st_.*(entry.text));
}

void SettingsDialog::pickContestLog()
{
    // The chooser opens in the log directory with the current log's name proposed.
    const QString chosen = chooseFile(QStringLiteral("Select log file ?"), st_.DirLogs, fileNameOf(st_.contestlog));
    if (chosen.isEmpty())
        return;
    const QString problem = checkLogFile(chosen, QStringLiteral("Contest log"));
    if (!problem.isEmpty()) {
        refuse(problem);
        return;
    }
    // The host opens the file; the field then shows whatever st_.contestlog holds after the call,
    // so it stays unchanged if the host did not switch logs.
    if (host_.openContestLog)
        host_.openContestLog(QFileInfo(chosen).absoluteFilePath());
    setText(selectcurrentlog, st_.contestlog);
}

void SettingsDialog::pickNonContestLog()
{
    const QString chosen = chooseFile(QStringLiteral("Select log file ?"), st_.DirLogs, fileNameOf(st_.noncontestlog));
    if (chosen.isEmpty())
        return;
    const QString problem = checkLogFile(chosen, QStringLiteral("Non contest log"));
    if (!problem.isEmpty()) {
        refuse(problem);
        return;
    }
    // Stored as an absolute path; the edit then shows it in full until the next FormShow reduces
    // it to the file name.
    st_.noncontestlog = QFileInfo(chosen).absoluteFilePath();
    setText(Edit3, st_.noncontestlog);
    edit3Typed_ = false;
}

// Takes a name typed into Edit3; it does nothing unless the text was typed since the last show,
// pick or entry.
void SettingsDialog::nonContestLogEntered()
{
    if (showing_ || refusing_ || !edit3Typed_)
        return;
    edit3Typed_ = false;
    QString path = Edit3->text().trimmed();
    // A bare name is a file in the log directory.
    if (!path.isEmpty() && !QFileInfo(path).isAbsolute())
        path = st_.DirLogs + path;
    const QString problem = checkLogFile(path, QStringLiteral("Non contest log"));
    if (!problem.isEmpty()) {
        setText(Edit3, st_.noncontestlog);
        refuse(problem);
        return;
    }
    st_.noncontestlog = QFileInfo(path).absoluteFilePath();
    setText(Edit3, st_.noncontestlog);
}

// The chooser is proposed the file in use, e.g. "/data/cty.dat" gives directory "/data/" and name
// "cty.dat"; with the default in use it is DirApplication plus the default file's name.
void SettingsDialog::pickReferenceFile(int field)
{
    const ReferenceFileEntry& entry = kReferenceFiles[field];
    const QString& current = st_.*(entry.path);
    // Start where the file in use lies; with the default, in the station directory.
    const QString directory = current.isEmpty() ? st_.DirApplication : QFileInfo(current).absolutePath() + QLatin1Char('/');
    const QString proposed = current.isEmpty() ? QString::fromLatin1(entry.defaultFile) : fileNameOf(current);
    const QString title = QString::fromLatin1(entry.title);
    const QString chosen = host_.chooseFile ? host_.chooseFile(title, directory, proposed)
                                            : QFileDialog::getOpenFileName(this, title, directory + proposed,
                                                                           QString::fromLatin1(entry.filter));
    if (chosen.isEmpty())
        return;
    const QString problem = checkReadableFile(chosen, QString::fromLatin1(entry.label));
    if (!problem.isEmpty()) {
        refuse(problem);
        return;
    }
    // Stored as an absolute path; setReferenceFile tells the host only when the path really
    // changed.
    setReferenceFile(field, QFileInfo(chosen.trimmed()).absoluteFilePath());
}

// An empty path selects the default file. Equal paths return early, so the Default button and
// reloads do not make the host read the files again for nothing.
void SettingsDialog::setReferenceFile(int field, const QString& path)
{
    QString& variable = st_.*(kReferenceFiles[field].path);
    if (variable == path)
        return;
    variable = path;
    showReferenceFile(field);
    if (host_.referenceFilesChanged)
        host_.referenceFilesChanged();
}

void SettingsDialog::showReferenceFile(int field)
{
    const ReferenceFileControls& c = referenceFiles_[static_cast<std::size_t>(field)];
    const QString& path = st_.*(kReferenceFiles[field].path);
    setText(c.edit, path);
    // Default is offered only while another file is chosen.
    c.useDefault->setEnabled(!path.isEmpty());
}

// ---------------------------------------------------------------------------------------------
// Rig control

void SettingsDialog::rigModelEntered(int radio, bool server)
{
    if (showing_ || refusing_)
        return;
    RigControls& c = rig_[static_cast<std::size_t>(radio - 1)];
    SharedState::RigSettings& s = st_.rig[static_cast<std::size_t>(radio - 1)];
    QSpinBox* spin = server ? c.serverModel : c.model;
    int& target = server ? s.serverModel : s.model;
    const int model = spin->value();
    // Returns when the spin already holds the stored value, as when FormShow or the reset after a
    // refusal set it.
    if (model == target)
        return;
    QString problem = checkRigModel(model, radio);
    if (!problem.isEmpty()) {
        // checkRigModel's message names the radio's model; for the server box its text is changed
        // to name the rig server's model.
        if (server)
            problem.replace(QStringLiteral(" model:"), QStringLiteral(" rig server's model:"));
        {
            // Blocked so putting the old value back does not fire valueChanged into this handler
            // again.
            const QSignalBlocker block(spin);
            spin->setValue(target);
        }
        refuse(problem);
        return;
    }
    target = model;
    // Only the radio's own model updates the name label and tells the host; a new server model is
    // only stored.
    if (!server) {
        c.modelName->setText(hamlibModelName(model));
        if (host_.rigSettingsChanged)
            host_.rigSettingsChanged();
    }
}

// Checks the address against the radio's stored model, so the same text can be taken or refused
// depending on that model.
void SettingsDialog::rigAddressEntered(int radio)
{
    if (showing_ || refusing_)
        return;
    RigControls& c = rig_[static_cast<std::size_t>(radio - 1)];
    SharedState::RigSettings& s = st_.rig[static_cast<std::size_t>(radio - 1)];
    const QString address = c.address->text().trimmed();
    if (address == s.address)
        return;
    const QString problem = checkRigAddress(s.model, address, radio);
    if (!problem.isEmpty()) {
        setText(c.address, s.address);
        refuse(problem);
        return;
    }
    s.address = address;
    if (host_.rigSettingsChanged)
        host_.rigSettingsChanged();
}

// Empty (no device) or an absolute path is taken; e.g. "ttyUSB0" is refused. The host is not told
// of this change.
void SettingsDialog::rigServerDeviceEntered(int radio)
{
    if (showing_ || refusing_)
        return;
    RigControls& c = rig_[static_cast<std::size_t>(radio - 1)];
    SharedState::RigSettings& s = st_.rig[static_cast<std::size_t>(radio - 1)];
    const QString device = c.serverDevice->text().trimmed();
    if (device == s.serverDevice)
        return;
    if (!device.isEmpty() && !QFileInfo(device).isAbsolute()) {
        setText(c.serverDevice, s.serverDevice);
        refuse(QStringLiteral("Radio %1 rig server's device: \"%2\" is not a device path such as /dev/ttyUSB0")
                   .arg(radio)
                   .arg(device));
        return;
    }
    s.serverDevice = device;
}

// Stores the speed held in the chosen item's data (0 being the model's default) and tells the host
// only when it changed.
void SettingsDialog::rigSpeedChosen(int radio, int index)
{
    if (showing_)
        return;
    const RigControls& c = rig_[static_cast<std::size_t>(radio - 1)];
    SharedState::RigSettings& s = st_.rig[static_cast<std::size_t>(radio - 1)];
    const int speed = c.speed->itemData(index).toInt();
    if (speed == s.serialSpeed)
        return;
    s.serialSpeed = speed;
    if (host_.rigSettingsChanged)
        host_.rigSettingsChanged();
}

// ---------------------------------------------------------------------------------------------
// Buttons and events

void SettingsDialog::BitBtnCloseClick()
{
    close();
}

// Editing that has not finished never fired editingFinished, so each edit handler runs once more
// here; each returns when its text matches the state, so unchanged fields raise no message. The
// host is always told to take the function key messages, which are stored on each keystroke.
void SettingsDialog::closeEvent(QCloseEvent* event)
{
    // Text still being typed counts as entered.
    for (PortField f : kPortFields)
        portEntered(static_cast<int>(f));
    nonContestLogEntered();
    rigAddressEntered(1);
    rigAddressEntered(2);
    rigServerDeviceEntered(1);
    rigServerDeviceEntered(2);
    if (host_.functionKeysChanged)
        host_.functionKeysChanged();
    QWidget::closeEvent(event);
}

// Reads the configuration file back into the state. The reference file paths are kept beforehand
// so the host is asked to read those files again only when a path changed.
void SettingsDialog::BitBtnLoadClick()
{
    QString error;
    const QString path = mainConfigPath(st_);
    const QString checkPartialBefore = st_.checkPartialFile;
    const QString countryBefore = st_.countryFile;
    const bool ok = LoadINIData(st_, path, &error);
    // Also after a failed read: the load has inverted the column ticks for the column pass.
    if (host_.configurationLoaded)
        host_.configurationLoaded();
    if (!ok) {
        const QString message = QStringLiteral("Could not read %1: %2").arg(path, error);
        trace_.showdebugline(QStringLiteral("Error"), message);
        dialogs_.AskQuestion(kErrorCaption, message, false, st_.clError);
    }
    // The controls follow what was read.
    if (isVisible())
        FormShow();
    if ((st_.checkPartialFile != checkPartialBefore || st_.countryFile != countryBefore) && host_.referenceFilesChanged)
        host_.referenceFilesChanged();
}

// Opens the configuration file in a text editor through the host; with no editFile callback
// nothing is started.
void SettingsDialog::BitBtnEditClick()
{
    const QString path = mainConfigPath(st_);
    // Before the first shut-down there is no file yet: write the settings in force, so the
    // editor shows every key instead of an empty page.
    if (!QFileInfo::exists(path)) {
        QString error;
        if (!WriteINIData(st_, path, &error)) {
            const QString message = QStringLiteral("Could not write %1: %2").arg(path, error);
            trace_.showdebugline(QStringLiteral("Error"), message);
            dialogs_.AskQuestion(kErrorCaption, message, false, st_.clError);
            return;
        }
    }
    // A false return means no editor could be started, and the operator is told which environment
    // variables choose one.
    if (host_.editFile && !host_.editFile(path)) {
        const QString message = QStringLiteral("No text editor could be started for %1. Set VISUAL or EDITOR.").arg(path);
        trace_.showdebugline(QStringLiteral("Error"), message);
        dialogs_.AskQuestion(kErrorCaption, message, false, st_.clError);
    }
}

// Writes the settings now. A host save callback does the whole job instead, and this window shows
// no result of it.
void SettingsDialog::BitBtnSaveClick()
{
    if (host_.saveConfiguration) {
        host_.saveConfiguration();
        return;
    }
    QString error;
    const QString path = mainConfigPath(st_);
    if (!WriteINIData(st_, path, &error)) {
        const QString message = QStringLiteral("Could not write %1: %2").arg(path, error);
        trace_.showdebugline(QStringLiteral("Error"), message);
        dialogs_.AskQuestion(kErrorCaption, message, false, st_.clError);
        return;
    }
    dialogs_.showconfirm(QStringLiteral("Settings saved"), 2, 12, st_.clinformation);
}

void SettingsDialog::BitBtnHelpClick()
{
    if (host_.help)
        host_.help();
}

// Handles the keys and clicks of the controls this window filters. A left-button release on a
// colour sample, directory field, log field or reference file field opens its chooser and is
// consumed.
bool SettingsDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in the contest port box is consumed here, so the box's own Enter handling does not
    // run.
    if (event->type() == QEvent::KeyPress && ComboBox9 && watched == ComboBox9->lineEdit()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            contestPortEntered();
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // Each clickable control carries one of three index properties or is one of the two log
        // edits, so at most one of these branches matches.
        const QVariant colour = watched->property("qebColour");
        if (colour.isValid()) {
            pickColour(colour.toInt());
            return true;
        }
        const QVariant directory = watched->property("qebDirectory");
        if (directory.isValid()) {
            pickDirectory(directory.toInt());
            return true;
        }
        if (watched == selectcurrentlog) {
            pickContestLog();
            return true;
        }
        if (watched == Edit3) {
            pickNonContestLog();
            return true;
        }
        const QVariant referenceFile = watched->property("qebReferenceFile");
        if (referenceFile.isValid()) {
            pickReferenceFile(referenceFile.toInt());
            return true;
        }
    }
    // Other events, and clicks on unlisted controls, go on as usual.
    return QWidget::eventFilter(watched, event);
}

} // namespace qeb
