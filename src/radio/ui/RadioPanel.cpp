/*
 * Builds two identical radio groups and a choice of the active radio, mirrors rig data into
 * read-only boxes, and keeps that choice in step with the shared state. buildRadio fills
 * radios_[n-1] with its group, boxes and follow tick, and the constructor then puts that radio's
 * choice button into the same slot. Both must therefore run before showRadio or
 * RadioGroupactiveradioClick touch the slot. RadioGroupactiveradioClick writes st_.activeradio and
 * st_.window.RadioGroupactiveradioIndex, recolours the boxes and emits activeRadioChosen, both on
 * an operator click and when setActiveRadio calls it.
 */
#include "radio/ui/RadioPanel.h"

#include "core/ui/ColourConvert.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qeb {

namespace {

// Shown in place of the frequency and the mode while a radio is not online.
const QString kOffline = QStringLiteral("---");

// Skipping an unchanged text keeps the box's cursor and selection from being reset on every
// update.
void setIfDifferent(QLineEdit* box, const QString& text)
{
    if (box->text() != text)
        box->setText(text);
}

} // namespace

RadioPanel::RadioPanel(SharedState& st, QWidget* parent) : QWidget(parent), st_(st)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);

    buildRadio(1, "GroupBoxR1", "EditRadio1freq", "EditRadio1mode", "CheckBoxR1");
    buildRadio(2, "GroupBoxR2", "Editradio2freq", "EditRadio2mode", "CheckBoxR2");

    Panel1activeradio = new QWidget(this);
    Panel1activeradio->setObjectName(QStringLiteral("Panel1activeradio"));
    auto* holder = new QVBoxLayout(Panel1activeradio);
    holder->setContentsMargins(0, 0, 0, 0);
    RadioGroupactiveradio = new QGroupBox(tr("Active radio"), Panel1activeradio);
    RadioGroupactiveradio->setObjectName(QStringLiteral("RadioGroupactiveradio"));
    auto* choiceColumn = new QVBoxLayout(RadioGroupactiveradio);
    choiceColumn->setContentsMargins(4, 2, 4, 2);
    choices_ = new QButtonGroup(this);
    for (int n = 1; n <= 2; ++n) {
        auto* choice = new QRadioButton(tr("Radio %1").arg(n), RadioGroupactiveradio);
        choice->setObjectName(QStringLiteral("RadioGroupactiveradio%1").arg(n));
        choiceColumn->addWidget(choice);
        // The button ids are the radio numbers 1 and 2, which RadioGroupactiveradioClick reads
        // back through checkedId.
        choices_->addButton(choice, n);
        radios_[n - 1].choice = choice;
    }
    holder->addWidget(RadioGroupactiveradio);
    // idClicked fires only on operator clicks; setActiveRadio calls the handler itself.
    connect(choices_, &QButtonGroup::idClicked, this, [this] { RadioGroupactiveradioClick(); });

    row->addWidget(radios_[0].group);
    row->addWidget(radios_[1].group);
    row->addWidget(Panel1activeradio);
    row->addStretch(1);

    // Each radio starts from a default RadioData until the client reports it.
    for (int n = 1; n <= 2; ++n) {
        showRadio(n, RadioData());
    }
    // Any stored value other than 2 selects radio 1.
    setActiveRadio(st_.activeradio == 2 ? 2 : 1);
}

void RadioPanel::buildRadio(int n, const char* groupName, const char* frequencyName, const char* modeName,
                            const char* followName)
{
    Radio& r = radios_[n - 1];
    r.group = new QGroupBox(tr("Radio %1").arg(n), this);
    r.group->setObjectName(QLatin1String(groupName));
    auto* form = new QFormLayout(r.group);
    form->setContentsMargins(4, 2, 4, 2);

    r.frequency = new QLineEdit(r.group);
    r.frequency->setObjectName(QLatin1String(frequencyName));
    r.frequency->setReadOnly(true);
    r.frequency->setContextMenuPolicy(Qt::CustomContextMenu);
    r.frequency->setToolTip(tr("Right click to copy the frequency to the log entry panel"));
    connect(r.frequency, &QWidget::customContextMenuRequested, this,
            [this, n](const QPoint& at) { showFrequencyMenu(n, at); });

    r.mode = new QLineEdit(r.group);
    r.mode->setObjectName(QLatin1String(modeName));
    r.mode->setReadOnly(true);

    r.follow = new QCheckBox(tr("Follow DX spots"), r.group);
    r.follow->setObjectName(QLatin1String(followName));
    // The follow tick is read from and written straight to the shared window settings. It is set
    // before the connection is made, so this initial value is not written back.
    r.follow->setChecked(n == 1 ? st_.window.CheckBoxR1 : st_.window.CheckBoxR2);
    connect(r.follow, &QCheckBox::toggled, this, [this, n](bool on) {
        (n == 1 ? st_.window.CheckBoxR1 : st_.window.CheckBoxR2) = on;
    });

    // Widths are counted in digits of the current font (14 for the frequency, 9 for the mode), so
    // the boxes scale with the font.
    const int digit = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    r.frequency->setFixedWidth(digit * 14);
    r.mode->setFixedWidth(digit * 9);
    form->addRow(tr("Frequency"), r.frequency);
    form->addRow(tr("Mode"), r.mode);
    form->addRow(r.follow);
}

void RadioPanel::showFrequencyMenu(int n, const QPoint& at)
{
    QLineEdit* box = radios_[n - 1].frequency;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("PopupMenuRadio%1").arg(n));
    // CopyfrequencytoLogpanel1Click / CopyfrequencytoLogpanel2Click
    menu.addAction(tr("Copy Frequency to log entry panel"), this, [this, n] { emit copyFrequencyRequested(n); });
    // exec blocks until the menu closes; the menu is a local object and goes away on return.
    menu.exec(box->mapToGlobal(at));
}

void RadioPanel::showRadio(int n, const RadioData& data)
{
    // Radio numbers outside 1 and 2 are ignored.
    if (n != 1 && n != 2)
        return;
    Radio& r = radios_[n - 1];
    // Two radios of the same type must still be told apart: the number comes first.
    const QString caption = data.rigType.isEmpty() ? tr("Radio %1").arg(n) : tr("%1: %2").arg(n).arg(data.rigType);
    r.group->setTitle(caption);
    r.choice->setText(caption);
    setIfDifferent(r.frequency, data.online ? data.frequencyText : kOffline);
    setIfDifferent(r.mode, data.online ? data.mode : kOffline);
}

void RadioPanel::radiohowhide(bool s1, bool s2)
{
    radios_[0].group->setVisible(s1);
    radios_[1].group->setVisible(s2);
    // The active-radio choice shows while at least one radio is shown, and radiosShown reports the
    // same condition.
    Panel1activeradio->setVisible(s1 || s2);
    emit radiosShown(s1 || s2);
}

void RadioPanel::setActiveRadio(int n)
{
    // Any n other than 2 selects radio 1. setChecked does not emit idClicked, so the handler is
    // called explicitly.
    radios_[n == 2 ? 1 : 0].choice->setChecked(true);
    RadioGroupactiveradioClick();
}

void RadioPanel::RadioGroupactiveradioClick()
{
    // With no button checked (id -1), radio 1 counts as active.
    const int active = choices_->checkedId() == 2 ? 2 : 1;
    st_.activeradio = active;
    // The window setting stores the index from 0, so radio 2 is stored as 1.
    st_.window.RadioGroupactiveradioIndex = active - 1;
    for (int n = 1; n <= 2; ++n) {
        // The active radio's boxes take clactiveradio, and the other radio's boxes take the plain
        // window colour.
        const Colour colour = n == active ? st_.clactiveradio : clWindow;
        setBackground(radios_[n - 1].frequency, colour);
        setBackground(radios_[n - 1].mode, colour);
    }
    emit activeRadioChosen(active);
}

QString RadioPanel::frequencyText(int n) const
{
    // Any n other than 2 reads radio 1.
    return radios_[n == 2 ? 1 : 0].frequency->text();
}

QString RadioPanel::modeText(int n) const
{
    return radios_[n == 2 ? 1 : 0].mode->text();
}

} // namespace qeb
