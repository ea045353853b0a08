/*
 * A group box that shows the latest cluster spot (a read-only frequency, an editable call with a
 * history list, and the cluster's filter tabs) and turns the operator's clicks and menus into
 * signals. state_ holds the current call, the frequency text and the call history. The widgets
 * follow it: showSpot and showCall update state_ first and then redraw, and showCallList rebuilds
 * the drop-down from it. The event filter on the frequency field and the call's line edit sends a
 * carry-over of both values. showTabs fills the filter list from text the cluster sends, and a
 * pick there reports a one-based position.
 */
#include "link/ui/ClusterPanel.h"

#include "core/ui/ColourConvert.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>

namespace qeb {

namespace {

QGroupBox* captioned(QWidget* parent, const QString& caption, QWidget* field)
{
    auto* box = new QGroupBox(caption, parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(field);
    return box;
}

} // namespace

ClusterPanel::ClusterPanel(QWidget* parent) : QGroupBox(tr("DX Cluster"), parent)
{
    setObjectName(QStringLiteral("GroupBoxcluster"));
    setToolTip(tr("Double click to save to log panel"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);

    EditClusterFrequency = new QLineEdit(this);
    EditClusterFrequency->setObjectName(QStringLiteral("EditClusterFrequency"));
    EditClusterFrequency->setReadOnly(true);
    // The custom menu offers a copy of the frequency, and the event filter catches clicks for the
    // carry-over.
    EditClusterFrequency->setContextMenuPolicy(Qt::CustomContextMenu);
    EditClusterFrequency->installEventFilter(this);
    connect(EditClusterFrequency, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        menu.addAction(tr("Copy Frequency to log entry panel"), this,
                       [this] { emit copyFrequencyToEntry(EditClusterFrequency->text()); });
        menu.exec(EditClusterFrequency->mapToGlobal(at));
    });

    ComboBoxclustercall = new QComboBox(this);
    ComboBoxclustercall->setObjectName(QStringLiteral("ComboBoxclustercall"));
    ComboBoxclustercall->setEditable(true);
    // Neither Enter nor a completer changes the list on its own; only showCallList fills it from
    // state_.
    ComboBoxclustercall->setInsertPolicy(QComboBox::NoInsert);
    ComboBoxclustercall->setCompleter(nullptr);
    ComboBoxclustercall->setContextMenuPolicy(Qt::CustomContextMenu);
    // A right click on the text part reaches the line edit, not the combo box, so both get the
    // menu.
    ComboBoxclustercall->lineEdit()->setContextMenuPolicy(Qt::CustomContextMenu);
    ComboBoxclustercall->lineEdit()->installEventFilter(this);
    // textEdited fires only on typing, not on setText, so rewriting the text in capitals does not
    // trigger this again. The cursor is restored because setText moves it to the end.
    connect(ComboBoxclustercall->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        // Calls are written in capitals.
        if (text != text.toUpper()) {
            const int cursor = ComboBoxclustercall->lineEdit()->cursorPosition();
            ComboBoxclustercall->lineEdit()->setText(text.toUpper());
            ComboBoxclustercall->lineEdit()->setCursorPosition(cursor);
        }
        state_.setCall(text);
    });
    connect(ComboBoxclustercall, &QComboBox::activated, this, [this] {
        // ComboBoxclustercallClick: the call joins the list.
        state_.setCall(ComboBoxclustercall->currentText());
        state_.addCall(ComboBoxclustercall->currentText());
        showCallList();
    });
    // Both pointers are cast to QWidget* so the initializer list has a single element type.
    for (QWidget* w : {static_cast<QWidget*>(ComboBoxclustercall), static_cast<QWidget*>(ComboBoxclustercall->lineEdit())})
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint& at) { PopupMenuClusterCallPopup(w->mapToGlobal(at)); });

    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setToolTip(tr("Sets filter tab in QEB Cluster"));
    connect(ComboBox1, &QComboBox::activated, this, [this] { emit filterTabChosen(filterPosition()); });

    // Widths are counted in digit widths so they scale with the font; the frequency field is 14
    // digits wide.
    const int digit = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    EditClusterFrequency->setFixedWidth(digit * 14);
    ComboBoxclustercall->setMinimumWidth(digit * 16);
    ComboBox1->setMinimumWidth(digit * 12);
    row->addWidget(captioned(this, tr("Frequency"), EditClusterFrequency));
    row->addWidget(captioned(this, tr("DX call"), ComboBoxclustercall));
    auto* filter = captioned(this, tr("Spot filter tab"), ComboBox1);
    filter->setToolTip(tr("Sets filter tab in QEB Cluster"));
    row->addWidget(filter);
    row->addStretch(1);
}

ClusterSpotState::Change ClusterPanel::showSpot(const QString& call, double mhz)
{
    const ClusterSpotState::Change change = state_.spot(call, mhz);
    if (change.callChanged) {
        showCallList();
        // showCallList puts back the old edit text, so the new call is set after it.
        ComboBoxclustercall->setEditText(state_.call());
    }
    if (change.frequencyChanged)
        EditClusterFrequency->setText(state_.frequencyText());
    return change;
}

void ClusterPanel::showCall(const QString& call)
{
    // Comparison happens after upper-casing, so a call already shown changes neither the list nor
    // the text.
    const QString upper = call.toUpper();
    if (state_.call() == upper)
        return;
    state_.setCall(upper);
    state_.addCall(upper);
    showCallList();
    ComboBoxclustercall->setEditText(upper);
}

void ClusterPanel::showTabs(const QString& tabList)
{
    ComboBox1->clear();
    ComboBox1->addItems(loadClusterTabs(tabList));
    // Setting the index in code does not emit activated, so filling the list sends no
    // filterTabChosen.
    if (ComboBox1->count() > 0)
        ComboBox1->setCurrentIndex(0);
}

void ClusterPanel::setFrequencyColour(Colour colour)
{
    setBackground(EditClusterFrequency, colour);
}

void ClusterPanel::setCallColour(Colour colour)
{
    setBackground(ComboBoxclustercall, colour);
}

QString ClusterPanel::frequencyText() const
{
    return EditClusterFrequency->text();
}

QString ClusterPanel::call() const
{
    return ComboBoxclustercall->currentText();
}

int ClusterPanel::filterPosition() const
{
    // With no selection the index is -1, which gives 0; the first tab gives 1.
    return ComboBox1->currentIndex() + 1; // 0 when nothing is selected
}

void ClusterPanel::showCallList()
{
    // clear() also empties the edit text of an editable combo box, so the text is saved and
    // restored.
    const QString text = ComboBoxclustercall->currentText();
    ComboBoxclustercall->clear();
    ComboBoxclustercall->addItems(state_.calls());
    ComboBoxclustercall->setEditText(text);
}

void ClusterPanel::PopupMenuClusterCallPopup(const QPoint& at)
{
    // The call is taken when the menu opens, so each action uses the text its label shows.
    const QString call = ComboBoxclustercall->currentText();
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("PopupMenuClusterCall"));
    menu.addAction(tr("Clear"), this, [this] { // Clear1Click
        ComboBoxclustercall->setEditText(QString());
        state_.setCall(QString());
    });
    menu.addAction(tr("Clear list"), this, [this] { // Clearlist4Click
        state_.clearCalls();
        state_.setCall(QString());
        ComboBoxclustercall->clear();
        ComboBoxclustercall->setEditText(QString());
    });
    menu.addAction(tr("Copy ") + call + tr(" to entry in log panel "), this, [this, call] { emit copyCallToEntry(call); });
    menu.addAction(tr("Find ") + call + tr(" log "), this, [this, call] {
        // A blank call sends no look-up, though Copy still sends it as it stands.
        if (!call.trimmed().isEmpty())
            emit findCallInLog(call.trimmed());
    });
    menu.exec(at);
}

bool ClusterPanel::eventFilter(QObject* watched, QEvent* event)
{
    // A click or double click on the frequency, or a double click on the call, carries the spot
    // into the entry panel.
    // (A double click on the frequency is two clicks: carrying over twice changes nothing.)
    if ((watched == EditClusterFrequency && event->type() == QEvent::MouseButtonRelease)
        || (watched == ComboBoxclustercall->lineEdit() && event->type() == QEvent::MouseButtonDblClick))
        emit carryOver(EditClusterFrequency->text(), ComboBoxclustercall->currentText());
    // Passing every event on lets the widgets still handle the clicks the filter reacts to.
    return QGroupBox::eventFilter(watched, event);
}

} // namespace qeb
