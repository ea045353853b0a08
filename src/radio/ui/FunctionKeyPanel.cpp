/*
 * Builds the function-key row and passes every operator action on to FunctionKeys. The twelve
 * buttons, their context menu entries and the F1 to F12 shortcuts all end in FKClick(n), which
 * hands n to keys_.functionKey. The panel only reads back what it paints: captions, menu texts,
 * whether TX OFF shows, and the auto call state, which it repaints on autoCallChanged and after
 * its own tick box is clicked. The F-key shortcuts and the Esc filter work only after bindKeys has
 * been given the main window; until then window_ is null and key presses pass through the filter
 * untouched.
 */
#include "radio/ui/FunctionKeyPanel.h"

#include "core/SharedState.h"
#include "radio/FunctionKeys.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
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

// A flat, captioned group. The object name is set only when one is given, so the per-key holders,
// which are built without one, keep an empty name.
QGroupBox* makeGroup(QWidget* parent, const QString& caption, const QString& objectName = {})
{
    auto* group = new QGroupBox(caption, parent);
    if (!objectName.isEmpty())
        group->setObjectName(objectName);
    group->setFlat(true);
    return group;
}

} // namespace

FunctionKeyPanel::FunctionKeyPanel(SharedState& st, FunctionKeys& keys, QWidget* parent)
    : QGroupBox(QStringLiteral("          Function keys (transmt messages)"), parent), st_(st), keys_(keys)
{
    setObjectName(QStringLiteral("GroupBox11"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 4, 2);
    row->setSpacing(6);

    // One menu serves all twelve buttons. Its entries are numbered 1 to 12, and PopupMenufkPopup
    // refills their texts just before it opens, so the "F1".."F12" set here are only placeholders.
    PopupMenufk = new QMenu(this);
    PopupMenufk->setObjectName(QStringLiteral("PopupMenufk"));
    for (int n = 1; n <= 12; ++n) {
        QAction* entry = PopupMenufk->addAction(QStringLiteral("F%1").arg(n));
        entry->setObjectName(QStringLiteral("FKtext%1").arg(n));
        // n is captured by value, so each entry sends its own key number.
        connect(entry, &QAction::triggered, this, [this, n] { FKClick(n); });
    }
    connect(PopupMenufk, &QMenu::aboutToShow, this, &FunctionKeyPanel::PopupMenufkPopup);

    QGroupBox* messages = makeGroup(this, tr("CW messages"), QStringLiteral("GroupBoxCWmessages"));
    auto* keysRow = new QHBoxLayout(messages);
    keysRow->setContentsMargins(0, 0, 0, 0);
    keysRow->setSpacing(2);
    for (int n = 1; n <= 12; ++n) {
        QGroupBox* holder = makeGroup(messages, QStringLiteral("F%1").arg(n));
        auto* holderLayout = new QVBoxLayout(holder);
        holderLayout->setContentsMargins(0, 0, 0, 0);
        QPushButton* button = new QPushButton(holder);
        button->setObjectName(QStringLiteral("FK%1").arg(n));
        button->setFocusPolicy(Qt::NoFocus); // typing in the entry panel goes on undisturbed
        button->setMinimumWidth(58);
        button->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(button, &QPushButton::clicked, this, [this, n] { FKClick(n); });
        connect(button, &QWidget::customContextMenuRequested, this,
                [this, button](const QPoint& at) { PopupMenufk->popup(button->mapToGlobal(at)); });
        holderLayout->addWidget(button);
        keysRow->addWidget(holder);
        // FK counts from 0, so key F1 is FK[0].
        FK[static_cast<size_t>(n - 1)] = button;
    }
    row->addWidget(messages);

    QGroupBox* text = makeGroup(this, tr("Text"), QStringLiteral("GroupBoxText"));
    auto* textLayout = new QVBoxLayout(text);
    textLayout->setContentsMargins(0, 0, 0, 0);
    ComboBox2 = new QComboBox(text);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    // Editable: an entered text is added at the bottom of the list, and a text already in the list
    // is not added again.
    ComboBox2->setEditable(true);
    ComboBox2->setInsertPolicy(QComboBox::InsertAtBottom);
    ComboBox2->setDuplicatesEnabled(false);
    ComboBox2->setToolTip(tr("Enter text and double click to send"));
    ComboBox2->lineEdit()->setPlaceholderText(tr("Enter text"));
    // The filter goes on the line edit rather than the combo because the double click lands on the
    // edit; eventFilter compares watched against ComboBox2->lineEdit().
    ComboBox2->lineEdit()->installEventFilter(this);
    ComboBox2->setMinimumWidth(130);
    textLayout->addWidget(ComboBox2);
    row->addWidget(text);

    SpeedButtonRXnow = new QPushButton(tr("TX OFF"), this);
    SpeedButtonRXnow->setObjectName(QStringLiteral("SpeedButtonRXnow"));
    SpeedButtonRXnow->setToolTip(tr("Turns TX off, clears the CW send buffer (Esc)"));
    SpeedButtonRXnow->setFocusPolicy(Qt::NoFocus);
    connect(SpeedButtonRXnow, &QPushButton::clicked, this, &FunctionKeyPanel::SpeedButtonRXnowClick);
    row->addWidget(SpeedButtonRXnow);

    QGroupBox* autoCall = makeGroup(this, tr("Auto call mode"), QStringLiteral("GroupBoxAutocall"));
    autoCall->setToolTip(tr("Sends call every delay period"));
    auto* autoLayout = new QHBoxLayout(autoCall);
    autoLayout->setContentsMargins(0, 0, 0, 0);
    Label5 = new QLabel(tr("Delay"), autoCall);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setMinimumWidth(Label5->fontMetrics().horizontalAdvance(QStringLiteral("Delay 20 ")));
    SpinEdit2 = new QSpinBox(autoCall);
    SpinEdit2->setObjectName(QStringLiteral("SpinEdit2"));
    // Delay and max tries both run from 3 to 20 and start at 10; DXpeditionZapp passes both
    // current values to FunctionKeys on each call.
    SpinEdit2->setRange(3, 20);
    SpinEdit2->setValue(10);
    SpinEdit2->setToolTip(tr("Delay between calls (secs)"));
    SpinEdit2->setAutoFillBackground(true);
    CheckBox10 = new QCheckBox(tr("Go for it"), autoCall);
    CheckBox10->setObjectName(QStringLiteral("CheckBox10"));
    CheckBox10->setToolTip(tr("Sets auto call on/off"));
    CheckBox10->setFocusPolicy(Qt::NoFocus);
    // This uses clicked rather than toggled, so setChecked in showAutoCall does not fire it, and
    // repainting from FunctionKeys cannot start or stop the auto call again.
    connect(CheckBox10, &QCheckBox::clicked, this, &FunctionKeyPanel::CheckBox10Click);
    Label6 = new QLabel(tr("Call attempts"), autoCall);
    Label6->setObjectName(QStringLiteral("Label6"));
    QGroupBox* maxTries = makeGroup(autoCall, tr("Max tries"), QStringLiteral("GroupBoxMaxtries"));
    auto* maxLayout = new QVBoxLayout(maxTries);
    maxLayout->setContentsMargins(0, 0, 0, 0);
    SpinEdit1 = new QSpinBox(maxTries);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    SpinEdit1->setRange(3, 20);
    SpinEdit1->setValue(10);
    maxLayout->addWidget(SpinEdit1);
    autoLayout->addWidget(Label5);
    autoLayout->addWidget(SpinEdit2);
    autoLayout->addWidget(CheckBox10);
    autoLayout->addWidget(Label6);
    autoLayout->addWidget(maxTries);
    row->addWidget(autoCall);
    row->addStretch(1);

    // FunctionKeys announces changes to the auto call state, and the panel repaints from it
    // instead of keeping its own copy.
    connect(&keys_, &FunctionKeys::autoCallChanged, this, &FunctionKeyPanel::showAutoCall);
    // Captions and the visibility of TX OFF are set once here; later changes take effect only when
    // the owner calls SetFKCaptions and SyncSpeedbuttonRXNow again.
    SetFKCaptions();
    SyncSpeedbuttonRXNow();
}

void FunctionKeyPanel::bindKeys(QWidget* window)
{
    window_ = window;
    for (int n = 1; n <= 12; ++n) {
        // Qt::Key_F1 + (n - 1) relies on F1 to F12 having consecutive key codes: n = 5 gives F5.
        // WindowShortcut makes the key work wherever the focus is inside `window`.
        auto* key = new QShortcut(QKeySequence(Qt::Key_F1 + (n - 1)), window, nullptr, nullptr, Qt::WindowShortcut);
        key->setObjectName(QStringLiteral("ShortcutF%1").arg(n));
        connect(key, &QShortcut::activated, this, [this, n] { FKClick(n); });
    }
    // Esc stops the sending wherever the focus is, but only while something is being sent, so
    // that everywhere else (a cell being edited, an open list) it keeps its usual meaning.
    qApp->installEventFilter(this);
}

void FunctionKeyPanel::SetFKCaptions()
{
    const std::array<QString, 12> captions = keys_.captions();
    for (size_t i = 0; i < FK.size(); ++i) {
        // "&" in a message is text, not a mnemonic.
        FK[i]->setText(QString(captions[i]).replace(QLatin1Char('&'), QLatin1String("&&")));
        // The tooltip shows the raw message from the shared state without doubling &, since
        // tooltips have no mnemonics.
        FK[i]->setToolTip(st_.STRingFK[i]);
    }
}

void FunctionKeyPanel::SyncSpeedbuttonRXNow()
{
    // Visibility is taken from FunctionKeys::txOffShown only at the moment of each call.
    SpeedButtonRXnow->setVisible(keys_.txOffShown());
}

void FunctionKeyPanel::FKClick(int n)
{
    // n is 1-based (1 to 12) from every caller in this panel.
    keys_.functionKey(n);
}

void FunctionKeyPanel::SpeedButtonRXnowClick()
{
    keys_.SpeedButtonRXnowClick();
}

void FunctionKeyPanel::PopupMenufkPopup()
{
    const QList<QAction*> entries = PopupMenufk->actions();
    // Entries are numbered from 1 to match keys_.menuEntry; & is doubled so that it shows as text
    // instead of marking a mnemonic.
    for (int n = 1; n <= entries.size(); ++n)
        entries[n - 1]->setText(QString(keys_.menuEntry(n)).replace(QLatin1Char('&'), QLatin1String("&&")));
}

void FunctionKeyPanel::ComboBox2DblClick()
{
    const QString text = ComboBox2->currentText();
    // An empty field sends nothing.
    if (text.isEmpty())
        return;
    keys_.sendFreeText(text);
}

void FunctionKeyPanel::CheckBox10Click(bool on)
{
    // Ticking starts auto call with the current delay in seconds, and unticking calls
    // inhibitdxpeditionzap. showAutoCall then repaints from FunctionKeys, so the box shows what
    // FunctionKeys reports rather than the click.
    if (on)
        keys_.startAutoCall(SpinEdit2->value());
    else
        keys_.inhibitdxpeditionzap();
    showAutoCall();
}

void FunctionKeyPanel::DXpeditionZapp()
{
    // Both spin values are read fresh and passed on each call.
    keys_.DXpeditionZapp(SpinEdit2->value(), SpinEdit1->value());
}

void FunctionKeyPanel::showAutoCall()
{
    const bool on = keys_.autoCallOn();
    CheckBox10->setChecked(on);
    QPalette palette = SpinEdit2->palette();
    // While auto call runs the delay box turns red; otherwise its base colour goes back to the
    // application palette's.
    palette.setColor(QPalette::Base, on ? QColor(Qt::red) : QApplication::palette().color(QPalette::Base));
    SpinEdit2->setPalette(palette);
    // Example: with 7 seconds left this label reads "Delay 7", and after 3 calls the other one
    // reads "Calls = 3".
    Label5->setText(on ? tr("Delay ") + QString::number(keys_.secondsLeft()) : tr("Delay"));
    Label6->setText(on ? tr("Calls = ") + QString::number(keys_.callsSent()) : tr("Calls"));
}

bool FunctionKeyPanel::eventFilter(QObject* watched, QEvent* event)
{
    // The double click is consumed, so the line edit does not also handle it.
    if (watched == ComboBox2->lineEdit() && event->type() == QEvent::MouseButtonDblClick) {
        ComboBox2DblClick();
        return true;
    }
    // Because bindKeys installs this filter on qApp, this branch sees key presses for every object
    // in the application.
    if (event->type() == QEvent::KeyPress && window_) {
        auto* key = static_cast<QKeyEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(watched);
        // The key is taken only for a plain Esc, only for a widget inside the bound window, and
        // only while FunctionKeys reports sending; in every other case it passes on.
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && widget
            && widget->window() == window_ && keys_.sending()) {
            SpeedButtonRXnowClick();
            return true;
        }
    }
    // Everything not consumed above goes on to the normal handling.
    return QGroupBox::eventFilter(watched, event);
}

} // namespace qeb
