/*
 * Builds the contest entry row, where each contact is typed. The row holds captioned boxes with
 * editable combo boxes and spin boxes for the call, the received and sent exchanges, the name,
 * frequency, comment, band, mode and power, plus "Log QSO", "Clear entry" and a QSO-count label.
 * One event filter, installed on every combo box, its line edit and the received-number spin box,
 * turns Space, Enter, clicks and double clicks into focus moves, remembered list entries and
 * signals. Settings and colours come from the SharedState, and the panel writes the previous band
 * and the DX call back into it. Logging, searches and tuning leave the panel only as signals to
 * its owner, and fields() reads the whole entry out at once.
 */
#include "logbook/ui/EntryPanel.h"

#include "core/Ports.h"
#include "core/SharedState.h"
#include "core/TextCodec.h"
#include "core/TimeTexts.h"
#include "core/ui/ColourConvert.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QVBoxLayout>

namespace qeb {

namespace {

// Each box gets its own horizontal layout, so callers add widgets through box->layout(). Auto-fill
// makes a background colour set on the box paint over its whole area.
QGroupBox* makeBox(QWidget* parent, const QString& caption, const char* objectName)
{
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(QString::fromLatin1(objectName));
    box->setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(4, 2, 4, 4);
    layout->setSpacing(3);
    return box;
}

// Only key presses count. The static_cast is valid because a KeyPress event is always a QKeyEvent.
bool isSpace(QEvent* event)
{
    return event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space;
}

// The wavelength of a band of the band field in centimetres ("20" metres, "70c" centimetres);
// 0 for a text that is no band.
double bandWavelengthCm(const QString& band)
{
    const bool centimetres = band.endsWith(QLatin1Char('c'));
    bool ok = false;
    const double length = (centimetres ? band.chopped(1) : band).toDouble(&ok);
    if (!ok || length <= 0)
        return 0;
    return centimetres ? length : length * 100;
}

// Both the main-keyboard Return and the keypad Enter count, but only on a key press.
bool isEnter(QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
           !(key->modifiers() & Qt::ControlModifier); // Ctrl+Enter is the logging shortcut
}

} // namespace

EntryPanel::EntryPanel(SharedState& state, DialogPort& dialogs, QWidget* parent)
    : QWidget(parent), st_(state), dialogs_(dialogs)
{
    setObjectName(QStringLiteral("EntryPanel"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);

    boxCall = makeBox(this, tr("Call"), "GroupBoxCall");
    ComboBoxQSO = makeCombo("ComboBoxQSO");
    QFont big = ComboBoxQSO->font();
    // The call field stands out: its font is 1.3 times the panel font, so 10 pt becomes 13 pt, and
    // bold.
    big.setPointSizeF(big.pointSizeF() * 1.3);
    big.setBold(true);
    ComboBoxQSO->setFont(big);
    // Room for 13 characters of the field's own font, so that a call such as "VP2V/DL1ABC/P" is
    // seen whole; the width follows the font (no fixed minimum).
    ComboBoxQSO->setMinimumContentsLength(13);
    // Drops the 60-pixel minimum set by makeCombo, so only the content length above sets the
    // width.
    ComboBoxQSO->setMinimumWidth(0);
    ComboBoxQSO->setToolTip(tr("Double click to save call"));
    boxCall->layout()->addWidget(ComboBoxQSO);

    boxReceived = makeBox(this, tr("Exchange received"), "GroupBoxReceived");
    Spinedit_incomingqsonumber = new QSpinBox(boxReceived);
    Spinedit_incomingqsonumber->setObjectName(QStringLiteral("Spinedit_incomingqsonumber"));
    // The received number runs from 0 to 20000 and starts at 1. Resetentrydata and the
    // double-click logging put it back to 0.
    Spinedit_incomingqsonumber->setRange(0, 20000);
    Spinedit_incomingqsonumber->setValue(1);
    // Both report lists offer 59 and 599. ComboBoxModeClick overwrites their text with the mode's
    // report whenever the mode is applied.
    ComboBoxRx = makeCombo("ComboBoxRx", {QStringLiteral("59"), QStringLiteral("599")});
    ComboBoxreportdata = makeCombo("ComboBoxreportdata");
    // Report, number, exchange: the order they are given on the air ("599 001 NSW").
    for (QWidget* w : {static_cast<QWidget*>(ComboBoxRx), static_cast<QWidget*>(Spinedit_incomingqsonumber),
                       static_cast<QWidget*>(ComboBoxreportdata)})
        boxReceived->layout()->addWidget(w);

    boxName = makeBox(this, tr("Name"), "GroupBoxName");
    ComboBoxName = makeCombo("ComboBoxName");
    boxName->layout()->addWidget(ComboBoxName);

    boxFreq = makeBox(this, tr("Frequency (MHz)"), "GroupBoxFreq");
    ComboBoxFreq = makeCombo("ComboBoxFreq");
    boxFreq->layout()->addWidget(ComboBoxFreq);

    boxSent = makeBox(this, tr("Exchange Sent"), "GroupBoxSent");
    SpinEdit_myQSOnumber = new QSpinBox(boxSent);
    SpinEdit_myQSOnumber->setObjectName(QStringLiteral("SpinEdit_myQSOnumber"));
    // The own serial number allows up to 99999, more than the received one.
    SpinEdit_myQSOnumber->setRange(0, 99999);
    SpinEdit_myQSOnumber->setValue(1);
    ComboBoxtx = makeCombo("ComboBoxtx", {QStringLiteral("59"), QStringLiteral("599")});
    ComboBoxtxdata = makeCombo("ComboBoxtxdata");
    for (QWidget* w : {static_cast<QWidget*>(ComboBoxtx), static_cast<QWidget*>(SpinEdit_myQSOnumber),
                       static_cast<QWidget*>(ComboBoxtxdata)})
        boxSent->layout()->addWidget(w);

    auto* boxComments = makeBox(this, tr("Comments"), "GroupBoxComments");
    ComboBoxComments = makeCombo("ComboBoxComments");
    ComboBoxComments->setMinimumWidth(120);
    boxComments->layout()->addWidget(ComboBoxComments);

    auto* boxBand = makeBox(this, tr("Band"), "GroupBoxBand");
    CB_band = makeCombo("CB_band", entryPanelBandList());
    // Not editable, so the band text is always one of the list. stepBand and CB_bandClick depend
    // on that.
    CB_band->setEditable(false);
    boxBand->layout()->addWidget(CB_band);

    auto* boxMode = makeBox(this, tr("Mode"), "GroupBoxMode");
    ComboBoxMode = makeCombo("ComboBoxMode", {QStringLiteral("AM"), QStringLiteral("CW"), QStringLiteral("FM"),
                                              QStringLiteral("RTTY"), QStringLiteral("SSB")});
    boxMode->layout()->addWidget(ComboBoxMode);

    auto* boxPower = makeBox(this, tr("Power"), "GroupBoxPower");
    cb_power = makeCombo("cb_power", {QStringLiteral("10"), QStringLiteral("100"), QStringLiteral("1000"),
                                      QStringLiteral("400")});
    boxPower->layout()->addWidget(cb_power);

    // The visible order puts Comments after Exchange Sent.
    for (QGroupBox* box : {boxCall, boxReceived, boxName, boxFreq, boxSent, boxComments, boxBand, boxMode, boxPower})
        row->addWidget(box);
    // boxes_ leaves out boxSent, because SetLogpanelColours gives that box its own colour.
    boxes_ = {boxCall, boxReceived, boxName, boxFreq, boxBand, boxMode, boxPower, boxComments};

    auto* buttons = new QVBoxLayout;
    SBlogit = new QPushButton(tr("Log QSO"), this);
    SBlogit->setObjectName(QStringLiteral("SBlogit"));
    SBlogit->setToolTip(tr("Log contest QSO"));
    // The buttons never take the focus, so a click leaves the cursor in the entry field the
    // operator was typing in.
    SBlogit->setFocusPolicy(Qt::NoFocus);
    connect(SBlogit, &QPushButton::clicked, this, &EntryPanel::logRequested);
    // Logging from the keyboard whatever the log-on-Enter choices: Ctrl+Enter or Alt+L
    // anywhere in the panel.
    for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter),
                                     QKeySequence(Qt::ALT | Qt::Key_L)}) {
        auto* shortcut = new QShortcut(keys, this);
        // The shortcut fires only while the focus is in this panel or one of its children, so the
        // same keys stay free elsewhere in the window.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, &EntryPanel::logRequested);
    }
    SpeedButton19 = new QPushButton(tr("Clear entry"), this);
    SpeedButton19->setObjectName(QStringLiteral("SpeedButton19"));
    SpeedButton19->setFocusPolicy(Qt::NoFocus);
    connect(SpeedButton19, &QPushButton::clicked, this, &EntryPanel::SpeedButton19Click);
    // The keys of the established contest loggers, from any field of the panel and nowhere
    // else: Ctrl+W or Alt+W wipes the entry as "Clear entry" does; Alt+F1 and Alt+F2 step the
    // band field down and up through the contest's bands.
    const auto panelKey = [this](const QKeySequence& keys, auto slot) {
        // Each shortcut is child-scoped in the same way as the logging keys above.
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, slot);
    };
    panelKey(QKeySequence(Qt::CTRL | Qt::Key_W), [this] { SpeedButton19Click(); });
    panelKey(QKeySequence(Qt::ALT | Qt::Key_W), [this] { SpeedButton19Click(); });
    panelKey(QKeySequence(Qt::ALT | Qt::Key_F1), [this] { stepBand(-1); });
    panelKey(QKeySequence(Qt::ALT | Qt::Key_F2), [this] { stepBand(+1); });
    LabelSBQSO = new QLabel(this);
    LabelSBQSO->setObjectName(QStringLiteral("LabelSBQSO"));
    buttons->addWidget(SBlogit);
    buttons->addWidget(SpeedButton19);
    buttons->addWidget(LabelSBQSO);
    row->addLayout(buttons);
    row->addStretch(1);

    // Tab follows the field order of the panel: the received number leads to the exchange.
    QWidget* order[] = {ComboBoxQSO, ComboBoxRx, Spinedit_incomingqsonumber, ComboBoxreportdata, ComboBoxName,
                        ComboBoxFreq, ComboBoxtx, SpinEdit_myQSOnumber, ComboBoxtxdata, ComboBoxComments, CB_band,
                        ComboBoxMode, cb_power};
    // Chains neighbouring pairs: the 13 widgets give 12 setTabOrder calls, from the call through
    // to the power.
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    connect(ComboBoxQSO, &QComboBox::editTextChanged, this, &EntryPanel::ComboBoxQSOChange);
    // Emptying the received exchange puts its background back to clBtnFace. This undoes a
    // highlight that setlogoptiondisplay set.
    connect(ComboBoxreportdata, &QComboBox::editTextChanged, this, [this](const QString& text) {
        if (text.isEmpty())
            setBackground(ComboBoxreportdata, clBtnFace);
    });
    // activated fires only on a user choice from the list, not on setCurrentIndex. That is why
    // stepBand and chooseBand call CB_bandClick themselves.
    connect(CB_band, &QComboBox::activated, this, &EntryPanel::CB_bandClick);
    connect(ComboBoxMode, &QComboBox::activated, this, &EntryPanel::ComboBoxModeClick);

    // These four fields raise customContextMenuRequested, and the menus built below answer it.
    for (QComboBox* box : {ComboBoxQSO, ComboBoxFreq, ComboBoxreportdata, ComboBoxtxdata})
        box->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ComboBoxQSO, &QWidget::customContextMenuRequested, this, &EntryPanel::showCallMenu);
    connect(ComboBoxFreq, &QWidget::customContextMenuRequested, this, &EntryPanel::showFrequencyMenu);
    connect(ComboBoxreportdata, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { showCaseMenu(ComboBoxreportdata, at); });
    connect(ComboBoxtxdata, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { showCaseMenu(ComboBoxtxdata, at); });
    // What the function-key messages fill in from: their captions follow it.
    connect(SpinEdit_myQSOnumber, &QSpinBox::valueChanged, this, &EntryPanel::sentFieldsChanged);
    connect(ComboBoxtx, &QComboBox::editTextChanged, this, &EntryPanel::sentFieldsChanged);
    connect(ComboBoxtxdata, &QComboBox::editTextChanged, this, &EntryPanel::sentFieldsChanged);

    // The keys are watched once every field exists. The mouse reaches the received number
    // through the spin box's own line edit.
    Spinedit_incomingqsonumber->installEventFilter(this);
    // findChild returns the spin box's inner line edit, which gets the mouse clicks. It may be
    // null, hence the check before installing.
    incomingNumberEdit_ = Spinedit_incomingqsonumber->findChild<QLineEdit*>();
    if (incomingNumberEdit_)
        incomingNumberEdit_->installEventFilter(this);
    // Runs after every combo box exists, so each one is watched. For the non-editable band field,
    // lineEdit() is null and only the box itself is watched.
    for (QComboBox* box : findChildren<QComboBox*>()) {
        box->installEventFilter(this);
        if (box->lineEdit())
            box->lineEdit()->installEventFilter(this);
    }

    // The power comes from the shared state. On an editable combo box, setCurrentText sets the
    // text even when it is not in the list.
    cb_power->setCurrentText(st_.MyPower);
    SetLogpanelColours(st_.cllogpanel);
    // The panel starts without serial numbers and in SSB. SyncLogpanel also sets the exchange
    // fields' visibility and the bands from st_.
    SyncLogpanel(false, QStringLiteral("SSB"));
}

EntryPanel::~EntryPanel()
{
    // The fields go with the panel; no key of theirs is watched any more.
    for (QObject* watched : findChildren<QObject*>())
        watched->removeEventFilter(this);
}

// Every combo box starts editable, without inserting on Enter, without a completer, with the given
// items and with nothing selected.
QComboBox* EntryPanel::makeCombo(const char* objectName, const QStringList& items)
{
    auto* box = new QComboBox(this);
    box->setObjectName(QString::fromLatin1(objectName));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert); // the panel decides what is remembered
    box->setCompleter(nullptr);                // no guessing: "DL1A" must not become "DL1ABC"
    box->addItems(items);
    // With the index at -1 the field starts empty even when it has items. The report fields stay
    // blank until ComboBoxModeClick fills them.
    box->setCurrentIndex(-1);
    box->setMinimumWidth(60);
    return box;
}

EntryFields EntryPanel::fields() const
{
    // isHidden() reflects an explicit hide, so the shown flags are right even before the panel
    // itself is on screen. With them the reader can tell a hidden number from a received 0.
    EntryFields e;
    e.call = ComboBoxQSO->currentText();
    e.reportReceived = ComboBoxRx->currentText();
    e.serialReceived = Spinedit_incomingqsonumber->value();
    e.serialsShown = !Spinedit_incomingqsonumber->isHidden();
    e.exchangeReceived = ComboBoxreportdata->currentText();
    e.exchangeShown = !ComboBoxreportdata->isHidden();
    e.name = ComboBoxName->currentText();
    e.frequency = ComboBoxFreq->currentText();
    e.serialSent = SpinEdit_myQSOnumber->value();
    e.reportSent = ComboBoxtx->currentText();
    e.exchangeSent = ComboBoxtxdata->currentText();
    e.comment = ComboBoxComments->currentText();
    e.band = CB_band->currentText();
    e.mode = ComboBoxMode->currentText();
    e.power = cb_power->currentText();
    return e;
}

void EntryPanel::Resetentrydata(bool full)
{
    ComboBoxQSO->setEditText(QString());
    ComboBoxName->setEditText(QString());
    ComboBoxComments->setEditText(QString());
    // Hidden fields keep their value, so a contest without an exchange never has it cleared.
    if (!ComboBoxreportdata->isHidden())
        ComboBoxreportdata->setEditText(QString());
    if (!Spinedit_incomingqsonumber->isHidden())
        Spinedit_incomingqsonumber->setValue(0);
    // Any call-field or worked-prefix colour goes back to the panel colour.
    SetLogpanelColours(st_.cllogpanel);
    if (full) {
        if (!ComboBoxtxdata->isHidden())
            ComboBoxtxdata->setEditText(QString());
        // The frequency goes back to its start-up form: the first entry of the list, empty
        // without a list. The start-up clears the panel after the list was loaded.
        if (!ComboBoxFreq->isHidden()) {
            // The edit text is set as well as the index, so the field shows item 0's text whatever
            // had been typed over it.
            ComboBoxFreq->setCurrentIndex(ComboBoxFreq->count() > 0 ? 0 : -1);
            ComboBoxFreq->setEditText(ComboBoxFreq->count() > 0 ? ComboBoxFreq->itemText(0) : QString());
        }
    }
    // Last, the reports are reset to the current mode's report and modeChosen is emitted again.
    ComboBoxModeClick();
}

void EntryPanel::SpeedButton19Click()
{
    // The order matters: the panel is wiped first, then the owner is told, and the call field gets
    // the focus last.
    Resetentrydata(false);
    emit entryCleared();
    focusCall();
}

void EntryPanel::stepBand(int direction)
{
    // A current text that is no band gives 0, and nothing moves.
    const double current = bandWavelengthCm(CB_band->currentText());
    if (current <= 0)
        return;
    // Lower bands have longer waves. The nearest band of the list in that direction.
    int next = -1;
    double nextLength = 0;
    // Example: the list is 80, 40, 20, 70c and the current band is 40 (4000 cm). Upwards (+1) it
    // keeps 2000 and 70 and takes the longest, 20. Downwards (-1) it keeps 8000 and takes the
    // shortest, 80.
    for (int i = 0; i < CB_band->count(); ++i) {
        const double length = bandWavelengthCm(CB_band->itemText(i));
        if (length <= 0 || (direction < 0 ? length <= current : length >= current))
            continue;
        if (next < 0 || (direction < 0 ? length < nextLength : length > nextLength)) {
            next = i;
            nextLength = length;
        }
    }
    if (next < 0)
        return; // already the lowest or the highest band
    CB_band->setCurrentIndex(next);
    CB_bandClick(); // as if the operator had chosen it
}

void EntryPanel::SyncLogpanel(bool serialNumbersShown, const QString& mode)
{
    // The two serial-number spin boxes are always shown or hidden together.
    Spinedit_incomingqsonumber->setVisible(serialNumbersShown);
    SpinEdit_myQSOnumber->setVisible(serialNumbersShown);
    // The exchange fields appear only when st_.xelement lies between 1 and 6.
    const bool exchange = st_.xelement >= 1 && st_.xelement <= 6;
    ComboBoxreportdata->setVisible(exchange);
    ComboBoxtxdata->setVisible(exchange);
    // An empty mode keeps the mode already set.
    if (!mode.isEmpty())
        ComboBoxMode->setCurrentText(mode);
    // The contest's bands, when a contest names them; otherwise every band.
    const QStringList chosen = contestBandList(st_);
    // When the contest names no bands, the list loaded earlier stays; at start-up that is the full
    // list.
    if (!chosen.isEmpty()) {
        CB_band->clear();
        CB_band->addItems(chosen);
        // The first band is selected without CB_bandClick, so st_.previousband is untouched and
        // bandChosen is not emitted.
        CB_band->setCurrentIndex(0);
    }
    ComboBoxModeClick();
}

void EntryPanel::SetLogpanelColours(Colour c)
{
    // The worked-prefix colour paints only the call box and returns. The other boxes keep their
    // colour.
    if (c == st_.ClworkedPX) {
        setBackground(boxCall, c);
        return;
    }
    for (QGroupBox* box : boxes_)
        setBackground(box, c);
    // With the panel's own colour, the sent box takes st_.clsent. Any other colour paints it like
    // the rest.
    setBackground(boxSent, c == st_.cllogpanel ? st_.clsent : c);
}

void EntryPanel::setlogoptiondisplay(int field, bool on)
{
    // Field 1 is the call and field 2 the received exchange with its number. Any other number
    // changes nothing. "Off" returns to clBtnFace.
    const Colour colour = on ? rgbColour(0x00, 0xFF, 0xFF) : clBtnFace;
    if (field == 1) {
        setBackground(ComboBoxQSO, colour);
    } else if (field == 2) {
        setBackground(ComboBoxreportdata, colour);
        setBackground(Spinedit_incomingqsonumber, colour);
    }
}

void EntryPanel::ComboBoxModeClick()
{
    // A mode typed by hand is trimmed and joins the list once: typing "PSK31" adds it, and typing
    // it again does not.
    const QString mode = ComboBoxMode->currentText().trimmed();
    if (!mode.isEmpty() && ComboBoxMode->findText(mode) < 0)
        ComboBoxMode->addItem(mode);
    // Both reports take the text reportForMode gives, replacing anything typed in them.
    const QString report = reportForMode(mode);
    ComboBoxRx->setEditText(report);
    ComboBoxtx->setEditText(report);
    emit modeChosen(mode);
}

void EntryPanel::CB_bandClick()
{
    const QString band = CB_band->currentText();
    // Choosing the band already in use does nothing, so reselecting it does not wipe a half-typed
    // entry.
    if (band == st_.previousband)
        return;
    st_.previousband = band;
    // A real band change clears the contact being typed (not the sent exchange), then tells the
    // owner.
    Resetentrydata(false);
    emit bandChosen(band);
}

void EntryPanel::ComboBoxQSOChange(const QString& text)
{
    // Calls are written in capitals whatever the keyboard does.
    const QString upper = text.toUpper();
    // setText raises editTextChanged again with the upper-case text. That second call passes this
    // check, so the colouring and the signal run once.
    if (upper != text) {
        QLineEdit* edit = ComboBoxQSO->lineEdit();
        // The cursor position is kept, so typing in the middle of a call does not jump to the end.
        const int cursor = edit->cursorPosition();
        edit->setText(upper);
        edit->setCursorPosition(cursor);
        return; // the change of the upper-cased text comes next
    }
    SetLogpanelColours(st_.cllogpanel);
    // An emptied field leaves st_.DXCall at the last call typed.
    if (!text.isEmpty())
        st_.DXCall = text.trimmed();
    emit callChanged(text);
}

void EntryPanel::addTextToList(QComboBox* box)
{
    // Only a non-empty, trimmed text that is not yet in the list is added. Duplicates and blanks
    // are dropped.
    const QString text = box->currentText().trimmed();
    if (!text.isEmpty() && box->findText(text) < 0)
        box->addItem(text);
}

void EntryPanel::rememberCall(const QString& call)
{
    // Empty calls and calls already in the list are ignored.
    if (call.isEmpty() || ComboBoxQSO->findText(call) >= 0)
        return;
    // The typed text is saved and put back, because addItem can change the current item and with
    // it the edit text.
    const QString text = ComboBoxQSO->currentText();
    ComboBoxQSO->addItem(call);
    ComboBoxQSO->setEditText(text);
}

bool EntryPanel::eventFilter(QObject* watched, QEvent* event)
{
    // An editable combo box's keys and clicks reach its line edit, so a field matches either the
    // box or its line edit. Returning true swallows the event.
    const auto is = [watched](QComboBox* box) { return watched == box || (box->lineEdit() && watched == box->lineEdit()); };

    if (is(ComboBoxQSO)) {
        if (isSpace(event)) {
            // On to the exchange; without one, to the received number when the contest has
            // serial numbers, else to the report.
            focusField(!ComboBoxreportdata->isHidden()         ? EntryField::ExchangeReceived
                       : !Spinedit_incomingqsonumber->isHidden() ? EntryField::SerialReceived
                                                                 : EntryField::ReportReceived);
            return true;
        }
        if (isEnter(event)) {
            // Enter in the call is always swallowed. It logs only when st_.FlagLogOnCall is set.
            if (st_.FlagLogOnCall)
                emit logRequested();
            return true;
        }
        // A double click remembers the call, and a single press on a non-empty call searches for
        // it. Neither is swallowed, so the field still gets the click.
        if (event->type() == QEvent::MouseButtonDblClick)
            addTextToList(ComboBoxQSO);
        else if (event->type() == QEvent::MouseButtonPress && !ComboBoxQSO->currentText().trimmed().isEmpty())
            emit findCallRequested(ComboBoxQSO->currentText().trimmed()); // a click searches again
    } else if (watched == Spinedit_incomingqsonumber || (incomingNumberEdit_ && watched == incomingNumberEdit_)) {
        if (isSpace(event)) {
            // A number holds no blank: Space moves on to the exchange.
            focusField(EntryField::ExchangeReceived);
            return true;
        }
        // With logging on the report, a double click on the number logs and then puts the number
        // back to 0.
        if (event->type() == QEvent::MouseButtonDblClick && st_.FlagLogOnReport) {
            emit logRequested();
            Spinedit_incomingqsonumber->setValue(0);
            return true;
        }
        // The number is part of the received exchange: Enter logs when logging on the report.
        if (isEnter(event)) {
            if (st_.FlagLogOnReport)
                emit logRequested();
            return true;
        }
    } else if (is(ComboBoxreportdata)) {
        // A click on a filled received exchange reports it to the owner. The click still reaches
        // the field.
        if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) &&
            !ComboBoxreportdata->currentText().trimmed().isEmpty())
            emit exchangeChosen(ComboBoxreportdata->currentText().trimmed());
        // Enter remembers the exchange and logs when the flag is set. The focus returns to the
        // call either way.
        if (isEnter(event)) {
            addTextToList(ComboBoxreportdata);
            if (st_.FlagLogOnReport)
                emit logRequested();
            focusCall();
            return true;
        }
        // A free-text exchange ("12 berlin mitte") holds blanks: Space stays in the field.
        if (event->type() == QEvent::KeyRelease && exchangeCase_ != 1)
            setExchangeCase(exchangeCase_);
    } else if (is(ComboBoxtxdata)) {
        // In the sent exchange, clicks and Enter only remember the text. Enter keeps the focus in
        // the field and never logs.
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
            addTextToList(ComboBoxtxdata);
        if (isEnter(event)) {
            addTextToList(ComboBoxtxdata);
            return true;
        }
        if (event->type() == QEvent::KeyRelease && exchangeCase_ != 1)
            setExchangeCase(exchangeCase_);
    } else if (is(ComboBoxRx) || is(ComboBoxtx) || is(ComboBoxName) || is(ComboBoxComments)) {
        if ((is(ComboBoxName) || is(ComboBoxComments)) &&
            (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick))
            addTextToList(ComboBoxName);
        // Only the received report moves on with Space: to the received exchange, or to the sent
        // report when the exchange is hidden. In the other fields, next is null and Space types a
        // blank.
        if (isSpace(event)) {
            // Space moves on through the exchange, as in every contest logger.
            QWidget* next = is(ComboBoxRx) ? (ComboBoxreportdata->isHidden() ? static_cast<QWidget*>(ComboBoxtx)
                                                                                 : ComboBoxreportdata)
                                           : nullptr;
            if (next) {
                next->setFocus(Qt::TabFocusReason); // selected: typing replaces it
                return true;
            }
        }
        // Enter in the reports, name or comment returns to the call without logging.
        if (isEnter(event)) {
            if (is(ComboBoxName) || is(ComboBoxComments))
                addTextToList(ComboBoxName);
            focusCall();
            return true;
        }
    } else if (is(ComboBoxFreq)) {
        // A press remembers the typed frequency, and a double click further down tunes to it.
        if (event->type() == QEvent::MouseButtonPress)
            addTextToList(ComboBoxFreq);
        if (isSpace(event)) {
            focusField(EntryField::Band);
            return true;
        }
        if (isEnter(event)) {
            addTextToList(ComboBoxFreq);
            return true;
        }
        if (event->type() == QEvent::MouseButtonDblClick)
            ComboBoxFreqDblClick();
    } else if (is(CB_band)) {
        // The band field has no line edit, so only the box itself matches here. Space goes on to
        // the mode.
        if (isSpace(event)) {
            focusField(EntryField::Mode);
            return true;
        }
    } else if (is(ComboBoxMode)) {
        if (isSpace(event)) {
            focusField(EntryField::Power);
            return true;
        }
        // Enter applies a typed mode, with its reports and signal, before returning to the call.
        if (isEnter(event)) {
            ComboBoxModeClick();
            focusCall();
            return true;
        }
    }
    // Anything not handled above goes on to the watched field as usual.
    return QWidget::eventFilter(watched, event);
}

void EntryPanel::ComboBoxFreqDblClick()
{
    // The text joins the list even when it does not read as a number.
    addTextToList(ComboBoxFreq);
    bool ok = false;
    ComboBoxFreq->currentText().trimmed().toDouble(&ok);
    if (!ok) {
        dialogs_.AskQuestion(QStringLiteral("QEB Contest error"), QStringLiteral("Error in frequency format"), false,
                             st_.clError);
        return;
    }
    emit tuneRequested(ComboBoxFreq->currentText().trimmed());
}

void EntryPanel::showCallMenu(const QPoint& at)
{
    // The menu is built on the stack and exec blocks until it closes. Most actions read the field
    // again when chosen. The logbook search uses the call captured here.
    const QString call = ComboBoxQSO->currentText();
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("PopupMenucbqso"));
    if (!call.isEmpty()) {
        menu.addAction(tr("Clear ") + call, this, [this] {
            ComboBoxQSO->setEditText(QString());
            focusCall();
        });
        menu.addAction(tr("Find ") + call + tr(" in Log"), this, [this] { emit findCallRequested(ComboBoxQSO->currentText().trimmed()); })
            ->setObjectName(QStringLiteral("Findcallinlog1"));
        menu.addAction(tr("Find ") + call + tr(" in QEB Log"), this, [this, call] { emit findInLogbookRequested(call); })
            ->setObjectName(QStringLiteral("FindcallinQEBlog1"));
    }
    // alertListShown may be unset, so it is checked before it is called.
    if (alertListShown && alertListShown())
        menu.addAction(tr("Copy ") + call + tr(" to QEB Cluster alert call list"), this,
                       [this] { emit alertListRequested(ComboBoxQSO->currentText()); })
            ->setObjectName(QStringLiteral("Copycalltoqebclusteralertcalllist1"));
    // Clearing the list keeps the call currently typed.
    menu.addAction(tr("Clear list"), this, [this] {
        const QString text = ComboBoxQSO->currentText();
        ComboBoxQSO->clear();
        ComboBoxQSO->setEditText(text);
    });
    QAction* clearAfter = menu.addAction(tr("Clear entry after logging"));
    clearAfter->setCheckable(true);
    clearAfter->setChecked(st_.FlagClearEntryAfterLogging);
    // Toggling the check writes straight into the shared state, with no confirmation.
    connect(clearAfter, &QAction::toggled, this, [this](bool on) { st_.FlagClearEntryAfterLogging = on; });
    menu.exec(ComboBoxQSO->mapToGlobal(at));
}

void EntryPanel::showFrequencyMenu(const QPoint& at)
{
    QMenu menu(this);
    menu.addAction(tr("Clear list"), this, [this] { ComboBoxFreq->clear(); });
    menu.addAction(tr("Find QSOs on frequency"), this, [this] {
        emit findFrequencyRequested(ComboBoxFreq->currentText().trimmed());
    })->setObjectName(QStringLiteral("FindQSOsonfrequency2"));
    // Reads the whole file named in st_.FileDefaultFrequencies and splits it on newlines. Each
    // line is trimmed, which also drops a trailing carriage return, and blank lines are skipped.
    // setFrequencyList then selects the first entry.
    menu.addAction(tr("Load default frequencies"), this, [this] {
        QFile f(st_.FileDefaultFrequencies);
        if (!f.open(QIODevice::ReadOnly)) {
            dialogs_.AskQuestion(QStringLiteral("QEB Contest error"), QStringLiteral(" File not Found"), false, st_.clError);
            return;
        }
        QStringList list;
        for (const QString& line : decodeText(f.readAll()).split(QLatin1Char('\n')))
            if (!line.trimmed().isEmpty())
                list << line.trimmed();
        setFrequencyList(list);
    });
    menu.exec(ComboBoxFreq->mapToGlobal(at));
}

void EntryPanel::showCaseMenu(QComboBox* box, const QPoint& at)
{
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("PopupMenureportcase"));
    QMenu* sub = menu.addMenu(tr("Character case"));
    // The menu indexes 0, 1 and 2 match exchangeCase_. The current choice is checked, and a choice
    // applies to both exchange fields, whichever was right-clicked.
    const char* captions[] = {"Lower", "Normal", "Upper"};
    for (int i = 0; i < 3; ++i) {
        QAction* a = sub->addAction(tr(captions[i]), this, [this, i] { setExchangeCase(i); });
        a->setCheckable(true);
        a->setChecked(exchangeCase_ == i);
    }
    menu.exec(box->mapToGlobal(at));
}

void EntryPanel::setExchangeCase(int mode)
{
    exchangeCase_ = mode;
    for (QComboBox* box : {ComboBoxreportdata, ComboBoxtxdata}) {
        const QString text = box->currentText();
        // Mode 1 leaves the text as typed. Only a changed text is written back, with the cursor
        // kept where it was.
        const QString changed = mode == 0 ? text.toLower() : mode == 2 ? text.toUpper() : text;
        if (changed != text) {
            const int cursor = box->lineEdit()->cursorPosition();
            box->setEditText(changed);
            box->lineEdit()->setCursorPosition(cursor);
        }
    }
}

void EntryPanel::focusCall()
{
    ComboBoxQSO->setFocus();
}

void EntryPanel::focusField(EntryField field)
{
    QWidget* target = nullptr;
    switch (field) {
    case EntryField::None: return;
    case EntryField::ReportReceived: target = ComboBoxRx; break;
    case EntryField::SerialReceived: target = Spinedit_incomingqsonumber; break;
    case EntryField::ExchangeReceived: target = ComboBoxreportdata; break;
    case EntryField::ReportSent: target = ComboBoxtx; break;
    case EntryField::SerialSent: target = SpinEdit_myQSOnumber; break;
    case EntryField::ExchangeSent: target = ComboBoxtxdata; break;
    case EntryField::Band: target = CB_band; break;
    case EntryField::Mode: target = ComboBoxMode; break;
    case EntryField::Power: target = cb_power; break;
    }
    // A hidden target is ignored, so the focus stays where it was instead of moving to an
    // invisible field.
    if (target && !target->isHidden())
        target->setFocus(Qt::TabFocusReason); // selected: typing replaces it
}

void EntryPanel::setSerialSent(int n) { SpinEdit_myQSOnumber->setValue(n); }
int EntryPanel::serialSent() const { return SpinEdit_myQSOnumber->value(); }
void EntryPanel::setSerialReceived(int n) { Spinedit_incomingqsonumber->setValue(n); }
// The sent spin box is enough here, because SyncLogpanel shows and hides both serial fields
// together.
bool EntryPanel::serialsShown() const { return !SpinEdit_myQSOnumber->isHidden(); }

void EntryPanel::setMode(const QString& mode)
{
    // An empty mode is ignored. Otherwise the mode is applied fully, reports and modeChosen
    // included.
    if (mode.isEmpty())
        return;
    ComboBoxMode->setCurrentText(mode);
    ComboBoxModeClick();
}

void EntryPanel::addModes(const QStringList& modes)
{
    // The edit text is saved and put back after the adds, so the mode shown stays the same.
    const QString current = ComboBoxMode->currentText();
    for (const QString& mode : modes)
        if (!mode.isEmpty() && ComboBoxMode->findText(mode) < 0)
            ComboBoxMode->addItem(mode);
    ComboBoxMode->setEditText(current);
}

void EntryPanel::setPower(const QString& power) { cb_power->setCurrentText(power); }

// Only selects a band already in the list, with no reset and no bandChosen. Unknown or empty bands
// are ignored.
void EntryPanel::setBand(const QString& band)
{
    if (band.isEmpty())
        return;
    const int i = CB_band->findText(band);
    if (i >= 0)
        CB_band->setCurrentIndex(i);
}

void EntryPanel::chooseBand(const QString& band)
{
    const int i = CB_band->findText(band);
    // Unlike setBand, this also runs CB_bandClick, which clears the entry and emits bandChosen on
    // a real change.
    if (i < 0)
        return; // a band the contest does not have
    CB_band->setCurrentIndex(i);
    CB_bandClick();
}

void EntryPanel::setCall(const QString& call) { ComboBoxQSO->setEditText(call); }

void EntryPanel::setFrequencyList(const QStringList& frequencies)
{
    // Replaces the whole list. The first entry becomes current when there is one.
    ComboBoxFreq->clear();
    ComboBoxFreq->addItems(frequencies);
    if (!frequencies.isEmpty())
        ComboBoxFreq->setCurrentIndex(0);
}

void EntryPanel::setQsoCountText(const QString& text) { LabelSBQSO->setText(text); }

bool EntryPanel::frequencyShown() const
{
    return !ComboBoxFreq->isHidden();
}

void EntryPanel::setFrequency(const QString& text, bool handle)
{
    // With handle set, the text is remembered and checked as a double click would, and it tunes
    // when it reads as a number.
    ComboBoxFreq->setEditText(text);
    if (handle)
        ComboBoxFreqDblClick();
}

void EntryPanel::copyCallIn(const QString& call)
{
    // An empty call changes nothing. Otherwise the call is added to the list once, set as the text
    // (which goes through ComboBoxQSOChange) and focused.
    if (call.isEmpty())
        return;
    if (ComboBoxQSO->findText(call) < 0)
        ComboBoxQSO->addItem(call);
    ComboBoxQSO->setEditText(call);
    focusCall();
}

void EntryPanel::setExchangeSent(const QString& text) { ComboBoxtxdata->setEditText(text); }
void EntryPanel::setReceivedExchangeColour(Colour c) { setBackground(boxReceived, c); }

QStringList EntryPanel::bandList() const
{
    QStringList bands;
    // Collects the item texts by index, so the order matches the band field's list.
    for (int i = 0; i < CB_band->count(); ++i)
        bands << CB_band->itemText(i);
    return bands;
}

// Both getters trim what the field shows.
QString EntryPanel::band() const { return CB_band->currentText().trimmed(); }
QString EntryPanel::mode() const { return ComboBoxMode->currentText().trimmed(); }

// Shows or hides the whole group box, caption included.
void EntryPanel::setNameShown(bool shown) { boxName->setVisible(shown); }
void EntryPanel::setFrequencyShown(bool shown) { boxFreq->setVisible(shown); }

} // namespace qeb
