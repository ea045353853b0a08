/*
 * The debug window mirrors a DebugLog. It holds a read-only fixed-width list with a context menu
 * (Clear, Find text, Save to file), two groups of tick boxes, Hide and Save buttons, and a Test
 * options menu. All state lives in the log. The window follows its lineAdded, cleared and
 * ticksChanged signals, and each box click goes to log_.boxClicked. That emits ticksChanged, after
 * which showTicks sets every box from the log again. On construction it copies the lines already
 * collected, loads the settings file and places itself. Only a close hands the bounds back and
 * writes the file; Hide does not.
 */
#include "shell/ui/DebugWindow.h"

#include "platform/ui/ScreenFit.h"
#include "core/Defaults.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

namespace qeb {

namespace {

// Title of the "Nothing to save" message.
const QString kErrorTitle = QStringLiteral("QEB Contest error");

// The start path is the directory string followed directly by the proposed name. An empty result
// means the operator cancelled.
QString chooseWithDesktopDialog(QWidget* parent, const QString& directory, const QString& proposedName)
{
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Save debug lines"), directory + proposedName,
                                        QStringLiteral("Text files (*.txt);;All files (*)"));
}

} // namespace

// The file chooser is held as a member and Savetofile1Click calls through it; it starts as the
// desktop save dialog.
DebugWindow::DebugWindow(DebugLog& log, DialogPort& dialog, SharedState& state, const Clock& clock, QWidget* parent)
    : QWidget(parent, Qt::Window), log_(log), dialog_(dialog), st_(state), clock_(clock),
      chooseSaveFile_(chooseWithDesktopDialog)
{
    setObjectName(QStringLiteral("FormDebug"));
    setWindowTitle(QStringLiteral("ZAROzuzovo test and debugging 0.4.4"));

    auto* layout = new QVBoxLayout(this);

    auto* menuBar = new QMenuBar(this);
    QAction* hideEntry = menuBar->addAction(QStringLiteral("Hide"));
    hideEntry->setObjectName(QStringLiteral("Hide1"));
    connect(hideEntry, &QAction::triggered, this, &DebugWindow::Hide1Click);
    QMenu* testOptions = menuBar->addMenu(QStringLiteral("Test options"));
    testOptions->setObjectName(QStringLiteral("Testoptions1"));
    QAction* reset = testOptions->addAction(QStringLiteral("Reset"));
    reset->setObjectName(QStringLiteral("Reset1"));
    connect(reset, &QAction::triggered, this, &DebugWindow::Reset1Click);
    QAction* resetColours = testOptions->addAction(QStringLiteral("Reset colours"));
    resetColours->setObjectName(QStringLiteral("Resetcolours1"));
    connect(resetColours, &QAction::triggered, this, &DebugWindow::Resetcolours1Click);
    // Sends the UDP "Hello" to the sibling programs through the main window's link; a window
    // without one keeps the entry so the menu keeps its shape, but disabled.
    UDPHello1 = testOptions->addAction(QStringLiteral("UDP Hello"));
    UDPHello1->setObjectName(QStringLiteral("UDPHello1"));
    // Disabled until setUdpHello supplies a function.
    UDPHello1->setEnabled(false);
    // The check means an empty function is never called, even if the entry fires.
    connect(UDPHello1, &QAction::triggered, this, [this] {
        if (udpHello_)
            udpHello_();
    });
    layout->setMenuBar(menuBar);

    Memo11 = new QPlainTextEdit(this);
    Memo11->setObjectName(QStringLiteral("Memo11"));
    Memo11->setReadOnly(true);
    // A fixed-width font keeps the log's 15-character padded category column aligned. NoWrap gives
    // each line a single row of its own.
    Memo11->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    Memo11->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo11->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo11->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The edit's built-in menu is replaced: requests go to showMemoMenu, which pops up PopupMenu1.
    Memo11->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(Memo11, 1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* clear = PopupMenu1->addAction(QStringLiteral("Clear"));
    clear->setObjectName(QStringLiteral("Clear1"));
    connect(clear, &QAction::triggered, this, &DebugWindow::Clear1Click);
    QAction* find = PopupMenu1->addAction(QStringLiteral("Find text"));
    find->setObjectName(QStringLiteral("Findtext1"));
    connect(find, &QAction::triggered, this, &DebugWindow::Findtext1Click);
    QAction* save = PopupMenu1->addAction(QStringLiteral("Save to file"));
    save->setObjectName(QStringLiteral("Savetofile1"));
    connect(save, &QAction::triggered, this, &DebugWindow::Savetofile1Click);
    connect(Memo11, &QWidget::customContextMenuRequested, this, &DebugWindow::showMemoMenu);

    auto* controls = new QHBoxLayout;
    layout->addLayout(controls);

    auto* udpGroup = new QGroupBox(QStringLiteral("TCP/UDP messages"), this);
    auto* udpGrid = new QGridLayout(udpGroup);
    // Object names are the control names the log addresses boxes by; the grid puts None and All in
    // column 0.
    udpGrid->addWidget(addBox(QStringLiteral("None1"), QStringLiteral("None")), 0, 0);
    udpGrid->addWidget(addBox(QStringLiteral("radio1"), QStringLiteral("QEB Radio")), 0, 1);
    udpGrid->addWidget(addBox(QStringLiteral("Link1"), QStringLiteral("QEB Link")), 0, 2);
    udpGrid->addWidget(addBox(QStringLiteral("Cluster1"), QStringLiteral("QEB Cluster")), 1, 1);
    udpGrid->addWidget(addBox(QStringLiteral("all1"), QStringLiteral("All")), 1, 0);
    udpGrid->addWidget(addBox(QStringLiteral("Contest1"), QStringLiteral("QEB Contest")), 1, 2);
    udpGrid->addWidget(addBox(QStringLiteral("Log1"), QStringLiteral("QEB Log")), 2, 1);
    udpGrid->addWidget(addBox(QStringLiteral("UDPrx1"), QStringLiteral("UDP RX")), 2, 2);
    // The box is created, registered and kept in step with the log even though it is hidden.
    QCheckBox* tcp = addBox(QStringLiteral("tcp1"), QStringLiteral("TCP")); // no category uses it
    tcp->setVisible(false);
    udpGrid->addWidget(tcp, 2, 0);
    controls->addWidget(udpGroup);

    auto* infoGroup = new QGroupBox(QStringLiteral("Information"), this);
    auto* infoGrid = new QGridLayout(infoGroup);
    infoGrid->addWidget(addBox(QStringLiteral("Cabrillo1"), QStringLiteral("Cabrillo ")), 0, 0);
    infoGrid->addWidget(addBox(QStringLiteral("Logged1"), QStringLiteral("Logged")), 0, 1);
    infoGrid->addWidget(addBox(QStringLiteral("ContestCreate1"), QStringLiteral("Contest create")), 0, 2);
    infoGrid->addWidget(addBox(QStringLiteral("CWSend1"), QStringLiteral("CW send")), 1, 0);
    infoGrid->addWidget(addBox(QStringLiteral("Information1"), QStringLiteral("Information")), 1, 1);
    infoGrid->addWidget(addBox(QStringLiteral("errors1"), QStringLiteral("Errors")), 1, 2);
    infoGrid->addWidget(addBox(QStringLiteral("LoggedQSO1"), QStringLiteral("Logged QSO")), 2, 0);
    infoGrid->addWidget(addBox(QStringLiteral("TimeCalc1"), QStringLiteral("Time Calculation")), 2, 1);
    infoGrid->addWidget(addBox(QStringLiteral("All2"), QStringLiteral("All")), 3, 0);
    infoGrid->addWidget(addBox(QStringLiteral("None2"), QStringLiteral("None")), 3, 1);
    controls->addWidget(infoGroup);

    auto* buttons = new QVBoxLayout;
    auto* hideButton = new QPushButton(QStringLiteral("Hide"), this);
    hideButton->setObjectName(QStringLiteral("ButtonHide"));
    connect(hideButton, &QPushButton::clicked, this, &DebugWindow::Hide1Click);
    auto* saveButton = new QPushButton(QStringLiteral("Save"), this);
    saveButton->setObjectName(QStringLiteral("ButtonSave"));
    connect(saveButton, &QPushButton::clicked, this, &DebugWindow::Savetofile1Click);
    buttons->addWidget(hideButton);
    buttons->addWidget(saveButton);
    buttons->addStretch(1);
    controls->addLayout(buttons);

    // Connected after all boxes exist, so showTicks reaches every one of them.
    connect(&log_, &DebugLog::lineAdded, this, &DebugWindow::addtomemo);
    // The log's cleared signal empties the list directly.
    connect(&log_, &DebugLog::cleared, Memo11, &QPlainTextEdit::clear);
    connect(&log_, &DebugLog::ticksChanged, this, &DebugWindow::showTicks);

    // The list shows whatever was collected before the window existed, so that positions in
    // the log's text are positions in the list.
    for (const QString& line : log_.lines())
        Memo11->appendPlainText(line);

    // Runs after the connections, so an "Error" line it reports appears in the list at once.
    LoadTestandDebugINIdata();
}

void DebugWindow::setUdpHello(std::function<void()> hello)
{
    udpHello_ = std::move(hello);
    // The entry is enabled exactly while a non-empty function is held; passing an empty one
    // disables it again.
    UDPHello1->setEnabled(static_cast<bool>(udpHello_));
}

void DebugWindow::LoadTestandDebugINIdata()
{
    QString error;
    // A read failure is reported as an "Error" line, which the log collects while "Errors" is
    // ticked, also outside debug mode.
    if (!log_.LoadTestandDebugINIdata(&error))
        log_.showdebugline(QStringLiteral("Error"), QStringLiteral("Reading ") + log_.TestandDebugINIfilename()
                                                        + QStringLiteral(": ") + error);
    // The boxes were created with the ticks from before loading; this brings them to the values
    // read.
    showTicks();
    const DebugWindowBounds& b = log_.bounds();
    // DebugWindowBounds keeps width, height, top, left, while QRect takes left, top, width,
    // height.
    placeOnScreen(this, QRect(b.left, b.top, b.width, b.height));
}

QCheckBox* DebugWindow::addBox(const QString& name, const QString& caption)
{
    auto* box = new QCheckBox(caption, this);
    box->setObjectName(name);
    box->setChecked(log_.isTicked(name));
    // clicked fires only for operator clicks, not for setChecked, so showTicks cannot feed back
    // into boxClicked.
    connect(box, &QCheckBox::clicked, this, [this, name](bool checked) { log_.boxClicked(name, checked); });
    boxes_.insert(name, box);
    return box;
}

void DebugWindow::showTicks()
{
    // setChecked does not emit clicked, so refreshing the boxes never triggers the log's All/None
    // rules.
    for (auto b = boxes_.cbegin(); b != boxes_.cend(); ++b)
        b.value()->setChecked(log_.isTicked(b.key()));
}

void DebugWindow::addtomemo(const QString& line)
{
    // Appending keeps the view at the end while it is there, and leaves a found selection alone.
    Memo11->appendPlainText(line);
}

void DebugWindow::showMemoMenu(const QPoint& at)
{
    // For a scroll area, the requested position is in viewport coordinates, hence the mapping from
    // the viewport.
    PopupMenu1->popup(Memo11->viewport()->mapToGlobal(at));
}

void DebugWindow::Savetofile1Click()
{
    // With an empty list no file dialog opens; only the message is shown.
    if (log_.lines().isEmpty()) {
        dialog_.AskQuestion(kErrorTitle, QStringLiteral("Nothing to save"), false, st_.clError);
        return;
    }
    const QString file = chooseSaveFile_(this, st_.DirTextFiles, log_.proposedFileName());
    if (file.isEmpty())
        return;
    // saveReporting tells the operator about a failure itself, so its result is not needed here.
    log_.saveReporting(file, dialog_);
}

void DebugWindow::Findtext1Click()
{
    // The previous search text is offered as the default; answer() holds the text only after a
    // true return.
    if (!dialog_.AskQuestion(QStringLiteral("Text to find"), log_.texttofind(), true, st_.clinformation))
        return;
    const QString text = dialog_.answer();
    // The log moves its own find position. If "abc" is found at 10, the next search for "abc"
    // starts at 11; a miss starts the next one at the beginning.
    const std::optional<TextMatch> match = log_.findText(text);
    if (!match) {
        dialog_.AskQuestion(QStringLiteral("Sorry"), text + QStringLiteral(" not found!"), false, st_.clinformation);
        return;
    }
    QTextCursor cursor(Memo11->document());
    // Offsets in the log's whole text serve as document positions, because the list holds the same
    // lines joined by line feeds.
    cursor.setPosition(static_cast<int>(match->start));
    cursor.setPosition(static_cast<int>(match->start + match->length), QTextCursor::KeepAnchor);
    // KeepAnchor made the match a selection; the focus makes it visible.
    Memo11->setTextCursor(cursor);
    Memo11->setFocus();
}

void DebugWindow::Clear1Click()
{
    // The log emits cleared, which empties the list, and starts its find position again.
    log_.clear();
}

void DebugWindow::Hide1Click()
{
    // Hiding does not go through closeEvent, so the settings file is not written here.
    hide();
}

void DebugWindow::Reset1Click()
{
    if (!dialog_.AskQuestion(QStringLiteral("QEB Cluster v ") + kVersionTitle, QStringLiteral("Are you sure?"), false,
                             st_.clinformation))
        return;
    // A copy by value, so the argument does not refer into the state that is being rewritten.
    const QString stationDirectory = st_.DirApplication; // the state is rewritten from it
    Misc_initialisevariables(st_, stationDirectory, clock_);
}

void DebugWindow::Resetcolours1Click()
{
    MISC_Resetcolours(st_);
}

void DebugWindow::closeEvent(QCloseEvent* event)
{
    // The brace order follows DebugWindowBounds: width, height, then y as top and x as left.
    log_.setBounds({width(), height(), y(), x()});
    QString error;
    // Written after setBounds, so the file gets the current geometry; a failure becomes an "Error"
    // line.
    if (!log_.WriteTestandDebugINIdata(&error))
        log_.showdebugline(QStringLiteral("Error"), QStringLiteral("Writing ") + log_.TestandDebugINIfilename()
                                                        + QStringLiteral(": ") + error);
    // The close goes ahead whether or not the write worked.
    event->accept();
}

} // namespace qeb
