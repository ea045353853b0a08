/*
 * Shows the rig control client's view of two radios and lets the operator retune one. Each radio's
 * widgets live in rigs_[n-1], built by buildRig. The three show methods read the client's
 * RadioData for radio n and write it into the labels, with "__" for anything not known. They run
 * on the client's rig type, status and parameter events, and once at construction if the client is
 * already connected.
 */
#include "radio/ui/RigStatusWindow.h"

#include "platform/HamlibRigPort.h"
#include "radio/RigClient.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace qeb {

namespace {

// A placeholder for values not known yet; every value label starts with it.
const QString kUnknown = QStringLiteral("__");

QLabel* valueLabel(QWidget* parent, const QString& name)
{
    auto* label = new QLabel(kUnknown, parent);
    label->setObjectName(name);
    // Values can be selected with the mouse for copying but cannot be edited.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

RigStatusWindow::RigStatusWindow(RigClient& client, QWidget* parent) : QWidget(parent, Qt::Window), client_(client)
{
    setObjectName(QStringLiteral("FormOmniRig"));
    setWindowTitle(tr("Rig control status"));
    auto* column = new QVBoxLayout(this);

    auto* versionRow = new QFormLayout;
    // The Hamlib version is read once, when the window is built.
    softwareVersion_ = new QLineEdit(hamlibVersion(), this);
    softwareVersion_->setObjectName(QStringLiteral("EditSoftwareVersion"));
    softwareVersion_->setReadOnly(true);
    versionRow->addRow(tr("Software version"), softwareVersion_);
    column->addLayout(versionRow);

    auto* rigsRow = new QHBoxLayout;
    rigsRow->addWidget(buildRig(1));
    rigsRow->addWidget(buildRig(2));
    column->addLayout(rigsRow);

    auto* closeRow = new QHBoxLayout;
    closeRow->addStretch(1);
    auto* close = new QPushButton(tr("Close"), this);
    close->setObjectName(QStringLiteral("ButtonClose"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    closeRow->addWidget(close);
    column->addLayout(closeRow);

    connect(&client_, &RigClient::RigTypeChangeEvent, this, &RigStatusWindow::showModel);
    connect(&client_, &RigClient::StatusChangeEvent, this, &RigStatusWindow::showStatus);
    connect(&client_, &RigClient::ParamsChangeEvent, this, &RigStatusWindow::showParams);
    // Without a connection the initial fill is skipped, and the labels keep "__" until the
    // client's events arrive.
    if (client_.connected()) {
        for (int n = 1; n <= 2; ++n) {
            showModel(n);
            showStatus(n);
            showParams(n);
        }
    }
}

QWidget* RigStatusWindow::buildRig(int n)
{
    Rig& r = rigs_[n - 1];
    auto* group = new QGroupBox(QStringLiteral(" RIG #%1 ").arg(n), this);
    group->setObjectName(QStringLiteral("GroupBoxRig%1").arg(n));
    auto* form = new QFormLayout(group);
    r.frequency = valueLabel(group, QStringLiteral("LabelFrequency%1").arg(n));
    r.mode = valueLabel(group, QStringLiteral("LabelMode%1").arg(n));
    r.model = valueLabel(group, QStringLiteral("LabelModel%1").arg(n));
    r.status = valueLabel(group, QStringLiteral("LabelStatus%1").arg(n));
    form->addRow(tr("Frequency, Hz:"), r.frequency);
    form->addRow(tr("Mode:"), r.mode);
    form->addRow(tr("Model:"), r.model);
    form->addRow(tr("Status"), r.status);

    // The field starts at 14000000 Hz. The validator accepts only 1 to 12 digits, so no sign,
    // separator or decimal point can be typed.
    r.newFrequency = new QLineEdit(QStringLiteral("14000000"), group);
    r.newFrequency->setObjectName(QStringLiteral("EditNewFrequency%1").arg(n));
    r.newFrequency->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{1,12}")), r.newFrequency));
    r.set = new QPushButton(tr("Set"), group);
    r.set->setObjectName(QStringLiteral("ButtonSet%1").arg(n));
    connect(r.set, &QPushButton::clicked, this, [this, n] { setClicked(n); });
    auto* setRow = new QHBoxLayout;
    setRow->addWidget(r.newFrequency);
    setRow->addWidget(r.set);
    form->addRow(tr("New frequency, Hz"), setRow);
    return group;
}

void RigStatusWindow::setClicked(int n)
{
    bool ok = false;
    // An unparsable field, a value of zero such as "000", or a radio that is not online sends
    // nothing. Example: "7050000" on an online radio 1 tunes it to 7050000 Hz.
    const qint64 hz = rigs_[n - 1].newFrequency->text().trimmed().toLongLong(&ok);
    if (ok && hz > 0 && client_.radio(n).online)
        client_.SetRadio1frequency(n, hz);
}

void RigStatusWindow::showModel(int n)
{
    if (n != 1 && n != 2)
        return;
    // An empty rig type shows as "__".
    const QString type = client_.radio(n).rigType;
    rigs_[n - 1].model->setText(type.isEmpty() ? kUnknown : type);
}

void RigStatusWindow::showStatus(int n)
{
    if (n != 1 && n != 2)
        return;
    const QString status = client_.radio(n).statusText;
    rigs_[n - 1].status->setText(status.isEmpty() ? kUnknown : status);
}

void RigStatusWindow::showParams(int n)
{
    if (n != 1 && n != 2)
        return;
    const RadioData& d = client_.radio(n);
    // Frequency and mode show only while the radio is online; otherwise both fall back to "__".
    rigs_[n - 1].frequency->setText(d.online ? d.frequencyText : kUnknown);
    rigs_[n - 1].mode->setText(d.online ? d.mode : kUnknown);
}

} // namespace qeb
