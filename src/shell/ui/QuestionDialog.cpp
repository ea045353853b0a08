/*
 * Paints the program's artwork once and runs the question dialog that shows it. paintArtwork()
 * draws sky, hill, mast, waves and the name onto a fixed-size pixmap, and programArtwork() keeps
 * the first result. The constructor builds a fixed-size column of artwork, text field, message
 * label and buttons. AskQuestion and AskQuestionwithhint both go through ask(), which picks the
 * field or the wrapped label, resizes the dialog, clears the focus and runs it modally.
 * keyPressEvent then moves printable typing into an editable field.
 */
#include "shell/ui/QuestionDialog.h"

#include "core/ui/ColourConvert.h"

#include <QApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

namespace qeb {

namespace {

// drawMorse centres on kArtWidth, and the constructor sizes the image label from the pixmap, so
// both follow these values.
constexpr int kArtWidth = 222;
constexpr int kArtHeight = 285;
// ask() passes the same width to heightForWidth, so the label's height matches its wrapping at
// exactly this width.
constexpr int kMessageWidth = 320;

// "QEB" in Morse: dah dah dit dah, dit, dah dit dit dit (0 = dit, 1 = dah).
constexpr const char* kMorseQEB[] = {"1101", "0", "1000"};

// Two passes over kMorseQEB: the first measures the row's width, the second draws rounded bars at
// height y, starting so the row is centred.
void drawMorse(QPainter& p, int y)
{
    constexpr int dit = 6;
    constexpr int dah = 18;
    constexpr int gap = 5;
    constexpr int letterGap = 14;
    int width = 0;
    for (const char* letter : kMorseQEB) {
        for (const char* c = letter; *c != '\0'; ++c)
            width += (*c == '1' ? dah : dit) + gap;
        width += letterGap - gap;
    }
    // Each letter ends with letterGap, which this removes. Traced: Q 80+9, E 11+9, B 56+9 gives
    // 174, minus 14 is 160.
    width -= letterGap;
    // With width 160 this is (222 - 160) / 2 = 31.
    int x = (kArtWidth - width) / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 214, 102));
    for (const char* letter : kMorseQEB) {
        for (const char* c = letter; *c != '\0'; ++c) {
            const int w = *c == '1' ? dah : dit;
            p.drawRoundedRect(QRectF(x, y, w, dit), 3, 3);
            x += w + gap;
        }
        // This replaces the element gap after a letter's last mark, so letters sit letterGap
        // apart.
        x += letterGap - gap;
    }
}

// Everything is drawn in fixed pixel coordinates; later shapes paint over earlier ones, so the
// order of the steps matters.
QPixmap paintArtwork()
{
    QPixmap art(kArtWidth, kArtHeight);
    QPainter p(&art);
    p.setRenderHint(QPainter::Antialiasing);

    // Night sky over a dark horizon.
    QLinearGradient sky(0, 0, 0, kArtHeight);
    sky.setColorAt(0.0, QColor(12, 24, 64));
    sky.setColorAt(0.7, QColor(36, 84, 150));
    sky.setColorAt(1.0, QColor(20, 40, 70));
    // The gradient covers the whole pixmap, which a QPixmap does not initialise by itself.
    p.fillRect(art.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(16, 32, 44));
    QPainterPath hill;
    hill.moveTo(0, 250);
    // The top edge runs from y 250 at the left to 245 at the right, curving up towards 215 in the
    // middle.
    hill.quadTo(kArtWidth / 2.0, 215, kArtWidth, 245);
    hill.lineTo(kArtWidth, kArtHeight);
    hill.lineTo(0, kArtHeight);
    hill.closeSubpath();
    p.drawPath(hill);

    // A mast with a three-element beam.
    const QColor metal(210, 220, 230);
    p.setPen(QPen(metal, 3, Qt::SolidLine, Qt::RoundCap));
    // Half of kArtWidth, so the mast stands in the centre.
    const int mastX = 111;
    p.drawLine(mastX, 232, mastX, 118);
    p.drawLine(mastX - 45, 118, mastX + 45, 118);           // boom
    p.setPen(QPen(metal, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(mastX - 40, 106, mastX - 40, 130);           // reflector
    p.drawLine(mastX - 5, 108, mastX - 5, 128);             // driven element
    p.drawLine(mastX + 35, 110, mastX + 35, 126);           // director
    p.drawLine(mastX - 22, 232, mastX, 190);                // guy wires
    p.drawLine(mastX + 22, 232, mastX, 190);

    // Waves leaving the beam.
    p.setBrush(Qt::NoBrush);
    // Three arcs with radii 14, 26 and 38 and alpha 220, 160 and 100, centred at x 159 on the
    // boom's height. Angles are in sixteenths of a degree: from -50 spanning 100 degrees, so they
    // open to the right.
    for (int i = 0; i < 3; ++i) {
        p.setPen(QPen(QColor(255, 214, 102, 220 - 60 * i), 2));
        const int r = 14 + 12 * i;
        p.drawArc(QRectF(mastX + 48 - r, 118 - r, 2 * r, 2 * r), -50 * 16, 100 * 16);
    }

    // The name and its Morse.
    QFont big(QStringLiteral("Sans Serif"));
    big.setBold(true);
    big.setPixelSize(54);
    p.setFont(big);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 16, kArtWidth, 60), Qt::AlignCenter, QStringLiteral("QEB"));
    drawMorse(p, 80);
    QFont small(QStringLiteral("Sans Serif"));
    small.setPixelSize(15);
    small.setLetterSpacing(QFont::AbsoluteSpacing, 4);
    p.setFont(small);
    p.setPen(QColor(200, 215, 235));
    p.drawText(QRect(0, 252, kArtWidth, 24), Qt::AlignCenter, QStringLiteral("CONTEST"));
    // Ends painting before the pixmap is returned.
    p.end();
    return art;
}

} // namespace

QPixmap programArtwork()
{
    // Painted on the first call only; later calls return the same pixmap without painting again.
    static const QPixmap art = paintArtwork();
    return art;
}

// With anchor x 100 and width 800, a 300-wide window gets left 350. With anchor x 0, width 200 and
// size 301, (200 - 301) / 2 is -50, which is then clamped to 0.
QPoint centredPosition(const QRect& anchor, const QSize& size)
{
    // Integer division truncates towards zero, as wanted for a window wider than its anchor.
    const int left = anchor.x() + (anchor.width() - size.width()) / 2;
    const int top = anchor.y() + (anchor.height() - size.height()) / 2;
    return {left < 0 ? 0 : left, top < 0 ? 0 : top};
}

QuestionDialog::QuestionDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormUserdialog"));
    setWindowTitle(QStringLiteral("Enter response"));
    setWindowFlag(Qt::WindowStaysOnTopHint);

    Image1_ = new QLabel(this);
    Image1_->setObjectName(QStringLiteral("Image1"));
    Image1_->setPixmap(programArtwork());
    // Fixed to the artwork's 222 x 285, so the layout can neither stretch nor shrink the image.
    Image1_->setFixedSize(programArtwork().size());

    EdUsername_ = new QLineEdit(this);
    EdUsername_->setObjectName(QStringLiteral("EdUsername"));
    QFont bold = EdUsername_->font();
    bold.setBold(true);
    EdUsername_->setFont(bold);
    // A message is shown in the disabled field; it must stay as legible as a typed answer.
    QPalette legible = EdUsername_->palette();
    legible.setColor(QPalette::Disabled, QPalette::Text, legible.color(QPalette::Active, QPalette::Text));
    EdUsername_->setPalette(legible);

    LabelMessage_ = new QLabel(this);
    LabelMessage_->setObjectName(QStringLiteral("LabelMessage"));
    LabelMessage_->setFont(bold);
    LabelMessage_->setWordWrap(true);
    LabelMessage_->setAlignment(Qt::AlignCenter);
    LabelMessage_->setAutoFillBackground(true);
    LabelMessage_->setMargin(4);
    LabelMessage_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A fixed width makes the wrapping predictable, which ask() relies on when it sets the label's
    // height.
    LabelMessage_->setFixedWidth(kMessageWidth);
    // The label is hidden until a question that takes no typed answer shows it.
    LabelMessage_->hide();

    ButtonYes_ = new QPushButton(QStringLiteral("OK (Yes)"), this);
    ButtonYes_->setObjectName(QStringLiteral("ButtonYes"));
    // While the dialog itself holds the focus, Enter presses this button and accepts.
    ButtonYes_->setDefault(true);
    ButtonNo_ = new QPushButton(QStringLiteral("Cancel (No)"), this);
    ButtonNo_->setObjectName(QStringLiteral("ButtonNo"));
    connect(ButtonYes_, &QPushButton::clicked, this, &QuestionDialog::ButtonYesClick);
    connect(ButtonNo_, &QPushButton::clicked, this, &QuestionDialog::ButtonNoClick);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ButtonYes_);
    buttons->addWidget(ButtonNo_);
    auto* column = new QVBoxLayout(this);
    column->addWidget(Image1_, 0, Qt::AlignHCenter);
    column->addWidget(EdUsername_);
    column->addWidget(LabelMessage_, 0, Qt::AlignHCenter);
    column->addLayout(buttons);
    // This fits the layout with the label hidden; ask() sizes the dialog again on every question.
    setFixedSize(sizeHint());

    if (parent != nullptr)
        centreOn(parent);
}

void QuestionDialog::centreOn(const QWidget* anchor)
{
    if (anchor != nullptr)
        move(centredPosition(anchor->window()->frameGeometry(), frameGeometry().size()));
}

bool QuestionDialog::AskQuestion(const QString& caption, const QString& text, bool editable, Colour colour)
{
    // An empty message that is not editable shows the caption, so ("Saved", "", false) shows
    // "Saved".
    return ask(caption, !editable && text.isEmpty() ? caption : text, QString(), editable, colour);
}

bool QuestionDialog::AskQuestionwithhint(const QString& caption, const QString& /*hint*/, const QString& text,
                                         bool editable, bool /*unusedFlag*/, Colour colour)
{
    // The field starts empty: the message text is only looked at to decide whether a read-only
    // field shows the caption instead.
    return ask(caption, !editable && text.isEmpty() ? caption : QString(), ownHint_, editable, colour);
}

bool QuestionDialog::ask(const QString& caption, const QString& fieldText, const QString& placeholder,
                         bool editable, Colour colour)
{
    // A second ask while one is open returns no, and answer_ keeps its last value.
    if (isVisible())
        return false;

    setWindowTitle(caption);
    // A message is also put in the hidden field, so Answer2quesrion() afterwards returns the
    // message, trimmed.
    EdUsername_->setText(fieldText);
    EdUsername_->setPlaceholderText(placeholder);
    setBackground(EdUsername_, colour);
    EdUsername_->setEnabled(editable);
    EdUsername_->setAlignment(editable ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    // The cursor goes to the end for typing and to the start for a message.
    EdUsername_->setCursorPosition(editable ? EdUsername_->text().size() : 0);
    EdUsername_->setVisible(editable);
    LabelMessage_->setVisible(!editable);
    if (!editable) {
        LabelMessage_->setText(fieldText);
        setBackground(LabelMessage_, colour);
        // The label takes exactly the height its wrapped lines need at kMessageWidth.
        LabelMessage_->setFixedHeight(LabelMessage_->heightForWidth(kMessageWidth));
    }
    // The layout must take in the changed visibility and label height before sizeHint() can report
    // the new size.
    layout()->activate();
    setFixedSize(sizeHint());

    // Nothing focused: the dialog itself holds the focus, so Enter reaches the default button
    // and no button is pressed by a key meant for something else.
    if (QWidget* focused = focusWidget(); focused != nullptr && focused != this)
        focused->clearFocus();
    setFocus(Qt::OtherFocusReason);

    // exec() runs a nested event loop; Escape or closing the window returns Rejected.
    const int result = exec();
    // This is read however the dialog closed, so even a "no" leaves the field's text.
    answer_ = EdUsername_->text().trimmed();
    return result == QDialog::Accepted;
}

void QuestionDialog::ButtonYesClick()
{
    accept();
}

void QuestionDialog::ButtonNoClick()
{
    reject();
}

void QuestionDialog::keyPressEvent(QKeyEvent* event)
{
    const QWidget* focused = QApplication::focusWidget();
    const bool nothingFocused = focused == nullptr || focused == this;
    const QString typed = event->text();
    // Only printable text without Ctrl, Alt or Meta is taken. Enter, Escape and shortcuts fall
    // through, and a disabled field means the question is a message.
    if (nothingFocused && EdUsername_->isEnabled() && !typed.isEmpty() && typed.at(0).isPrint()
        && (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0) {
        EdUsername_->setFocus(Qt::OtherFocusReason);
        // The same event is sent on, so the first typed character reaches the field instead of
        // being lost.
        QApplication::sendEvent(EdUsername_, event);
        return;
    }
    // Otherwise the dialog's own handling applies: Enter presses the default button and Escape
    // rejects.
    QDialog::keyPressEvent(event);
}

} // namespace qeb
