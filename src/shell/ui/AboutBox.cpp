/*
 * Builds the about dialog: artwork on the left, then a bold program name, a version label, a
 * wrapped description and a right-aligned Close button, all fixed to the layout's size and centred
 * on the parent's window. Each showing reads the remembered size and position from section "About"
 * of the settings file, grows them to at least the layout's minimum, fits them to the primary
 * screen and fills in the version. Closing through Close goes accept() → done(), which writes the
 * current bounds back before the dialog hides. Bounds are only written into a settings file that
 * loaded.
 */
#include "shell/ui/AboutBox.h"

#include "core/WindowBounds.h"
#include "config/IniFile.h"
#include "core/SharedState.h"
#include "shell/ui/QuestionDialog.h"

#include <QFont>
#include <QGuiApplication>
#include <QScreen>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace qeb {

namespace {

// One section name shared by readBounds and writeBounds, so both always address the same keys.
const QString kSection = QStringLiteral("About");

} // namespace

// section(' ', -1) keeps the text after the last blank: a title ending in " 0.21.03" gives
// "0.21.03". A title with no blank comes back whole.
QString programVersion()
{
    // The version is the last word of the title that captions and log headers carry, so the
    // two cannot drift apart.
    return kVersionTitle.section(QLatin1Char(' '), -1);
}

AboutBox::AboutBox(const QString& settingsPath, QWidget* parent) : QDialog(parent), settingsPath_(settingsPath)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About ") + kProgramTitle);
    setWindowFlag(Qt::WindowStaysOnTopHint);

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setPixmap(programArtwork());
    // The label is fixed to the artwork's own size, so the layout can neither stretch nor squeeze
    // the picture.
    picture->setFixedSize(programArtwork().size());

    auto* name = new QLabel(kProgramTitle, this);
    name->setObjectName(QStringLiteral("LabelProgram"));
    QFont large = name->font();
    large.setBold(true);
    // 1.6 times the inherited size: for example, a 9 pt default becomes 14.4 pt.
    large.setPointSizeF(large.pointSizeF() * 1.6);
    name->setFont(large);

    // Left empty here; showEvent fills it on every showing.
    LabelVersion_ = new QLabel(this);
    LabelVersion_->setObjectName(QStringLiteral("LabelVersion"));

    auto* description = new QLabel(
        QStringLiteral("A contest logger for amateur radio.\n\n"
                       "Type the call and see at once whether it is a duplicate and whether it "
                       "brings a new multiplier; send CW from the function keys; write the "
                       "Cabrillo entry when the contest is over.\n\n"
                       "Works together with the cluster, link, logbook and radio programs of the "
                       "QEB family on this computer."),
        this);
    description->setObjectName(QStringLiteral("LabelDescription"));
    description->setWordWrap(true);
    description->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    ButtonClose_ = new QPushButton(QStringLiteral("Close"), this);
    ButtonClose_->setObjectName(QStringLiteral("ButtonClose"));
    // As the default button, Enter in the dialog closes it.
    ButtonClose_->setDefault(true);
    connect(ButtonClose_, &QPushButton::clicked, this, &AboutBox::ButtonCloseClick);

    auto* texts = new QVBoxLayout;
    texts->addWidget(name);
    texts->addWidget(LabelVersion_);
    texts->addSpacing(8);
    texts->addWidget(description, 1);
    texts->addWidget(ButtonClose_, 0, Qt::AlignRight);
    auto* row = new QHBoxLayout(this);
    row->addWidget(picture, 0, Qt::AlignTop);
    row->addLayout(texts, 1);
    // Set before sizeHint() is taken, so the fixed size leaves the wrapped description at least
    // 260 px wide.
    description->setMinimumWidth(260);
    setFixedSize(sizeHint());

    // Without a parent the window system places it; readBounds on the first show may move it in
    // either case.
    if (parent != nullptr)
        move(centredPosition(parent->window()->frameGeometry(), frameGeometry().size()));
}

void AboutBox::ButtonCloseClick()
{
    accept();
}

void AboutBox::done(int result)
{
    writeBounds();
    QDialog::done(result);
}

void AboutBox::showEvent(QShowEvent* event)
{
    // The remembered bounds are applied before the base class shows the dialog, so it appears at
    // its final place.
    readBounds();
    LabelVersion_->setText(QStringLiteral("Version ") + programVersion());
    QDialog::showEvent(event);
}

void AboutBox::readBounds()
{
    IniFile ini;
    // The file's success is ignored on purpose: each read falls back to the dialog's current
    // width, height, y or x.
    ini.load(settingsPath_); // a missing or unreadable file leaves the current bounds
    const int width = ini.readInt(kSection, QStringLiteral("width"), this->width());
    const int height = ini.readInt(kSection, QStringLiteral("height"), this->height());
    const int top = ini.readInt(kSection, QStringLiteral("top"), y());
    const int left = ini.readInt(kSection, QStringLiteral("left"), x());
    // The box cannot be resized by hand, but it takes a remembered size; never one too small
    // for its contents.
    const QSize least = layout()->minimumSize();
    // The request is grown to the least size first: a stored width of 100 with a layout minimum of
    // 300 asks for 300. Without a primary screen, an empty rectangle goes in as the available
    // area.
    const QRect placed = fitToScreen(QRect(left, top, std::max(width, least.width()), std::max(height, least.height())),
                                     QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                                      : QRect(),
                                     least);
    // Still a fixed size, so the operator cannot resize it; only a stored size changes it.
    setFixedSize(placed.size());
    move(placed.topLeft());
}

void AboutBox::writeBounds() const
{
    IniFile ini;
    if (!ini.load(settingsPath_))
        return; // a file we cannot read is not replaced by one that only knows these keys
    ini.writeInt(kSection, QStringLiteral("width"), width());
    ini.writeInt(kSection, QStringLiteral("height"), height());
    ini.writeInt(kSection, QStringLiteral("top"), y());
    ini.writeInt(kSection, QStringLiteral("left"), x());
    // The save result is not checked; the dialog closes either way.
    ini.save();
}

} // namespace qeb
