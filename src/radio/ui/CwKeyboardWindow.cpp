/*
 * Window for sending typed CW through a CwKeyer. It shows the keyer's port and its RTS and DTR
 * line states as coloured lamps, and lets the operator choose the speed, the serial port and
 * whether the keying line is inverted. Keyer signals repaint the lamps and add listed text to the
 * memo. The window position and the invert choice are read from the CW keyboard ini file on each
 * shown event that is not spontaneous, and written back on close. While the code itself sets a
 * control, filling_ is true, so that change is not taken as the operator's.
 */
#include "radio/ui/CwKeyboardWindow.h"

#include "core/Ports.h"
#include "core/SharedState.h"
#include "platform/ModemLines.h"
#include "platform/ui/ScreenFit.h"
#include "radio/CwKeyer.h"
#include "core/ui/ColourConvert.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace qeb {

namespace {

// Port lamp: lime when open, red when closed. Line lamps: aqua when the line is on, sky blue when
// off.
constexpr Colour kLime = rgbColour(0x00, 0xFF, 0x00);
constexpr Colour kRed = rgbColour(0xFF, 0x00, 0x00);
constexpr Colour kAqua = rgbColour(0x00, 0xFF, 0xFF);
constexpr Colour kSkyBlue = rgbColour(0xA6, 0xCA, 0xF0);

QLabel* lamp(const QString& text, const char* name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    // Wide enough for its caption plus 16 pixels, so the panel frame never clips the text.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(text) + 16);
    return label;
}

} // namespace

// Always entry 0 of the port list. Choosing it releases the keying port.
const QString CwKeyboardWindow::kNoPort = QStringLiteral("(none)");

CwKeyboardWindow::CwKeyboardWindow(SharedState& state, CwKeyer& keyer, DialogPort& dialogs, TracePort& trace,
                                   Host host, QWidget* parent)
    : QWidget(parent, Qt::Window), st_(state), keyer_(keyer), dialogs_(dialogs), trace_(trace), host_(std::move(host))
{
    setObjectName(QStringLiteral("FormCWkeyboard"));
    setWindowTitle(QStringLiteral("FormCWkeyboard Version 0.5.0"));
    // Without a device lister from the host, the serial devices present on the system are offered.
    if (!host_.listDevices)
        host_.listDevices = [] { return serialDevicesPresent(); };
    buildLayout();

    connect(&keyer_, &CwKeyer::portOpenChanged, this, &CwKeyboardWindow::paintPortLamp);
    connect(&keyer_, &CwKeyer::linesChanged, this, &CwKeyboardWindow::paintLineLamps);
    connect(&keyer_, &CwKeyer::textListed, Memo1, &QPlainTextEdit::appendPlainText);
    paintPortLamp(keyer_.CWPortOpen());
    paintLineLamps(keyer_.rtsOn(), keyer_.dtrOn());

    // The keying line's sense matters before the window is ever shown: an inverted interface
    // driven the plain way would hold the transmitter keyed.
    if (!st_.DirApplication.isEmpty())
        LoadcwkeyboardINIdata();
}

void CwKeyboardWindow::buildLayout()
{
    auto* top = new QHBoxLayout;
    ApdStatusLightPort = lamp(QStringLiteral("Port Status"), "ApdStatusLightPort", this);
    ApdStatusLight2rts = lamp(QStringLiteral("RTS"), "ApdStatusLight2rts", this);
    ApdStatusLight1dtr = lamp(QStringLiteral("DTR"), "ApdStatusLight1dtr", this);
    auto* keyCaption = new QLabel(QStringLiteral("Key"), this);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    CheckBox1 = new QCheckBox(QStringLiteral("Invert"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    top->addWidget(ApdStatusLightPort);
    top->addWidget(ApdStatusLight2rts);
    top->addWidget(ApdStatusLight1dtr);
    top->addSpacing(8);
    top->addWidget(keyCaption);
    top->addWidget(Label1);
    top->addStretch(1);
    top->addWidget(CheckBox1);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    // Only the newest 2000 lines are kept; older ones drop off the top.
    Memo1->setMaximumBlockCount(2000);

    auto* bottom = new QHBoxLayout;
    BitBtnClose = new QPushButton(QStringLiteral("Close"), this);
    BitBtnClose->setObjectName(QStringLiteral("BitBtnClose"));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    // NoInsert stops the combo box adding Enter'd text itself. sendMessage adds each sent text
    // once.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->setMinimumWidth(ComboBox1->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 16);
    // Return, Enter and double-click in the text field are caught in eventFilter and sent.
    ComboBox1->lineEdit()->installEventFilter(this);
    SpinEdit1 = new QSpinBox(this);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    SpinEdit1->setRange(CwKeyer::kMinSpeed, CwKeyer::kMaxSpeed);
    ComboBoxCWport = new QComboBox(this);
    ComboBoxCWport->setObjectName(QStringLiteral("ComboBoxCWport"));
    ComboBoxCWport->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    bottom->addWidget(BitBtnClose);
    bottom->addWidget(new QLabel(QStringLiteral("CW message"), this));
    bottom->addWidget(ComboBox1, 1);
    bottom->addWidget(new QLabel(QStringLiteral("CW speed"), this));
    bottom->addWidget(SpinEdit1);
    bottom->addWidget(new QLabel(QStringLiteral("Port"), this));
    bottom->addWidget(ComboBoxCWport);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Memo1, 1);
    layout->addLayout(bottom);

    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) {
        if (!filling_)
            keyer_.setInvert(on);
    });
    // Releasing the Close button unkeys the transmitter before clicked closes the window.
    connect(BitBtnClose, &QPushButton::released, this, [this] { keyer_.keyupdown(false); });
    connect(BitBtnClose, &QPushButton::clicked, this, &QWidget::close);
    // Picking an entry from the list sends it at once.
    connect(ComboBox1, &QComboBox::textActivated, this, [this] { sendMessage(); });
    connect(SpinEdit1, &QSpinBox::valueChanged, this, [this](int wpm) {
        if (!filling_)
            st_.CWspeedstring = QString::number(wpm);
    });
    connect(ComboBoxCWport, &QComboBox::currentIndexChanged, this, [this] {
        if (!filling_)
            ComboBoxCWportChange();
    });
}

// ---------------------------------------------------------------------------------------------
// Showing and closing

void CwKeyboardWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous shows, such as a restore by the window system, keep the current controls and do
    // not reload the file.
    if (!event->spontaneous())
        FormShow();
}

void CwKeyboardWindow::FormShow()
{
    LoadcwkeyboardINIdata();
    if (settings_.bounds.isValid())
        placeOnScreen(this, settings_.bounds);
    Label1->setText(st_.CWKeyString);
    paintPortLamp(keyer_.CWPortOpen());
    paintLineLamps(keyer_.rtsOn(), keyer_.dtrOn());
    bool number = false;
    // Example: "25" shows 25. Blank or non-numeric text shows CwKeyer::kDefaultSpeed. The spin box
    // clamps any number outside its range.
    const int wpm = st_.CWspeedstring.trimmed().toInt(&number);
    filling_ = true;
    SpinEdit1->setValue(number ? wpm : CwKeyer::kDefaultSpeed);
    filling_ = false;
    fillPortChoice();
}

void CwKeyboardWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Activating the window puts no control in charge of the keyboard.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && focusWidget())
        focusWidget()->clearFocus();
}

void CwKeyboardWindow::closeEvent(QCloseEvent* event)
{
    WritecwkeyboardINIdata();
    QWidget::closeEvent(event);
}

void CwKeyboardWindow::LoadcwkeyboardINIdata()
{
    // The current geometry and the keyer's invert state are filled in before the read.
    settings_.bounds = geometry();
    settings_.Invert = keyer_.invert();
    QString error;
    if (!qeb::LoadcwkeyboardINIdata(cwkeyboardINIfile(st_), settings_, &error))
        trace_.showdebugline(QStringLiteral("Error"), error);
    // Held under filling_ so the checkbox's toggled handler does not also call setInvert.
    filling_ = true;
    CheckBox1->setChecked(settings_.Invert);
    filling_ = false;
    // Applied explicitly, because toggled does not fire when the checkbox already had this state.
    keyer_.setInvert(settings_.Invert);
}

void CwKeyboardWindow::WritecwkeyboardINIdata()
{
    settings_.bounds = geometry();
    // The checkbox is the source of the invert setting here, not the keyer.
    settings_.Invert = CheckBox1->isChecked();
    QString error;
    // Unlike a failed load, a failed save is also reported to the operator in a dialog.
    if (!qeb::WritecwkeyboardINIdata(cwkeyboardINIfile(st_), settings_, &error)) {
        trace_.showdebugline(QStringLiteral("Error"), error);
        dialogs_.AskQuestion(QStringLiteral("QEB Contest error"), QStringLiteral("Saving the CW keyboard settings: ") + error,
                             false, st_.clError);
    }
}

// ---------------------------------------------------------------------------------------------
// The controls

void CwKeyboardWindow::sendMessage()
{
    const QString text = ComboBox1->currentText();
    if (text.isEmpty())
        return;
    trace_.showdebugline(QStringLiteral("CWSend"), text);
    Memo1->appendPlainText(text);
    // Sent texts stay in the field's list to be picked again.
    if (ComboBox1->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
        ComboBox1->addItem(text);
    keyer_.CW_Send(text);
}

bool CwKeyboardWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ComboBox1->lineEdit()) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                sendMessage();
                return true;
            }
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            sendMessage();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CwKeyboardWindow::fillPortChoice()
{
    const QString configured = cwKeyDevice(st_);
    QStringList devices = host_.listDevices();
    // A configured device that is not present now is still listed, first, so it stays selected.
    if (!configured.isEmpty() && !devices.contains(configured))
        devices.prepend(configured);
    // Refilling would otherwise fire currentIndexChanged and reopen or release the port.
    filling_ = true;
    ComboBoxCWport->clear();
    ComboBoxCWport->addItem(kNoPort);
    ComboBoxCWport->addItems(devices);
    ComboBoxCWport->setCurrentIndex(configured.isEmpty() ? 0 : ComboBoxCWport->findText(configured));
    filling_ = false;
}

void CwKeyboardWindow::ComboBoxCWportChange()
{
    const int index = ComboBoxCWport->currentIndex();
    // Index 0 is kNoPort. -1, an empty list, is treated the same way.
    if (index <= 0) {
        // No port: nothing is keyed any more.
        st_.cwkeydevice.clear();
        st_.cwkeycomport = 0;
        keyer_.releaseCWKeyboardport();
        return;
    }
    st_.cwkeydevice = ComboBoxCWport->currentText();
    st_.cwkeycomport = 0; // the device path says it all now
    keyer_.OpenCWKeyboardport();
    // An empty cwKeyDevice after OpenCWKeyboardport means the port was refused.
    if (cwKeyDevice(st_).isEmpty()) {
        // Refused: the keyer has told the operator and forgotten the port; so does the choice.
        filling_ = true;
        ComboBoxCWport->setCurrentIndex(0);
        filling_ = false;
    }
}

void CwKeyboardWindow::paintPortLamp(bool open)
{
    setBackground(ApdStatusLightPort, open ? kLime : kRed);
}

void CwKeyboardWindow::paintLineLamps(bool rtsOn, bool dtrOn)
{
    setBackground(ApdStatusLight2rts, rtsOn ? kAqua : kSkyBlue);
    setBackground(ApdStatusLight1dtr, dtrOn ? kAqua : kSkyBlue);
}

} // namespace qeb
