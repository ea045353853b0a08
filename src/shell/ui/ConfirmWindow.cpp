/*
 * A single reusable top-level message window: a read-only centred text area above a bar holding
 * Close and a seconds counter. showconfirm refills the text, font and colour, shows and raises the
 * window and restarts a one-second timer. Timer1Timer counts showtime_ down and closes at zero or
 * below. A press on the text's viewport (caught by the event filter) or on the window itself only
 * stops the timer. ButtonCloseClick is the one closing path: the timer stops, text and counter are
 * emptied and the window hides. A close from the window manager is routed through it too.
 */
#include "shell/ui/ConfirmWindow.h"

#include "core/ui/ColourConvert.h"
#include "shell/ui/QuestionDialog.h"

#include <QCloseEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QTextOption>
#include <QTimer>
#include <QVBoxLayout>

namespace qeb {

// CustomizeWindowHint with only WindowTitleHint gives a title bar without buttons;
// WindowStaysOnTopHint keeps the window above the main window.
ConfirmWindow::ConfirmWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("Formconfirm"));
    setWindowTitle(QStringLiteral("Information"));
    setToolTip(QStringLiteral("Click to cancel timeout"));
    // The operator may be typing a call while the message comes up.
    setAttribute(Qt::WA_ShowWithoutActivating);

    Memo1_ = new QPlainTextEdit(this);
    Memo1_->setObjectName(QStringLiteral("Memo1"));
    Memo1_->setReadOnly(true);
    Memo1_->setToolTip(QStringLiteral("Click to freeze"));
    QTextOption centred = Memo1_->document()->defaultTextOption();
    centred.setAlignment(Qt::AlignHCenter);
    Memo1_->document()->setDefaultTextOption(centred);
    // Mouse presses on a QPlainTextEdit arrive at its viewport, so the filter is installed there
    // rather than on the edit.
    Memo1_->viewport()->installEventFilter(this);

    Panel1_ = new QWidget(this);
    Panel1_->setObjectName(QStringLiteral("Panel1"));
    ButtonClose_ = new QPushButton(QStringLiteral("Close"), Panel1_);
    ButtonClose_->setObjectName(QStringLiteral("ButtonClose"));
    connect(ButtonClose_, &QPushButton::clicked, this, &ConfirmWindow::ButtonCloseClick);
    Label1_ = new QLabel(Panel1_);
    Label1_->setObjectName(QStringLiteral("Label1"));
    Label1_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Wide enough for "-0000", so counts of up to four digits, or a negative one, do not change
    // the bar's layout.
    Label1_->setMinimumWidth(Label1_->fontMetrics().horizontalAdvance(QStringLiteral("-0000")));

    auto* bar = new QHBoxLayout(Panel1_);
    bar->setContentsMargins(4, 2, 4, 2);
    bar->addWidget(ButtonClose_);
    bar->addStretch(1);
    bar->addWidget(Label1_);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(Memo1_, 1);
    column->addWidget(Panel1_);
    // The size is set before centring, because centreOn uses the frame's size.
    resize(320, 150);

    Timer1_ = new QTimer(this);
    Timer1_->setObjectName(QStringLiteral("Timer1"));
    Timer1_->setInterval(1000);
    connect(Timer1_, &QTimer::timeout, this, &ConfirmWindow::Timer1Timer);

    // Only with a parent; centreOn can place the window later.
    if (parent != nullptr)
        centreOn(parent);
}

void ConfirmWindow::centreOn(const QWidget* anchor)
{
    if (anchor != nullptr)
        move(centredPosition(anchor->window()->frameGeometry(), frameGeometry().size()));
}

void ConfirmWindow::showconfirm(const QString& message, int seconds, int fontSize, Colour colour)
{
    Memo1_->clear();
    setBackground(Memo1_, colour);
    QFont font = Memo1_->font();
    // Starts from the text area's current font, so size 0 keeps whatever the previous message set.
    // For example, 12 gives 12 points and -20 gives a height of 20 pixels.
    if (fontSize > 0)
        font.setPointSize(fontSize);
    else if (fontSize < 0)
        font.setPixelSize(-fontSize);
    Memo1_->setFont(font);
    // The leading line feed puts the message below one empty line.
    Memo1_->setPlainText(QStringLiteral("\n") + message);

    show();
    raise();

    // The count is set before the timer restarts, so a message replacing another begins a full
    // second afresh. With 3 seconds, the counter shows 3, then 2, 1 and 0, and the window closes
    // at 0.
    showtime_ = seconds;
    Timer1_->start();
    Label1_->setText(QString::number(showtime_));
}

void ConfirmWindow::Timer1Timer()
{
    --showtime_;
    Label1_->setText(QString::number(showtime_));
    // "<= 0" also ends a countdown started at 0 or less: 0 shows -1 on the first tick and closes
    // then.
    if (showtime_ <= 0)
        ButtonCloseClick();
}

void ConfirmWindow::ButtonCloseClick()
{
    // Stopping first means no tick arrives for a window that is already hidden.
    Timer1_->stop();
    Memo1_->clear();
    Label1_->clear();
    hide();
}

void ConfirmWindow::freezeCountdown()
{
    // showtime_ and the counter keep their value; only a new showconfirm or Close changes them.
    Timer1_->stop();
}

bool ConfirmWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The text area takes its clicks for selecting; everything else that is clicked (the bar,
    // the label) passes the click on to the window, see mousePressEvent().
    if (event->type() == QEvent::MouseButtonPress && watched == Memo1_->viewport())
        freezeCountdown();
    // The press is not swallowed, so the text area still gets it for selecting.
    return QWidget::eventFilter(watched, event);
}

void ConfirmWindow::mousePressEvent(QMouseEvent* event)
{
    freezeCountdown();
    QWidget::mousePressEvent(event);
}

void ConfirmWindow::closeEvent(QCloseEvent* event)
{
    // Closed by the window manager (there is no title-bar button, but there are keys for it).
    ButtonCloseClick();
    // The window is already hidden by ButtonCloseClick; accepting lets the close finish.
    event->accept();
}

} // namespace qeb
