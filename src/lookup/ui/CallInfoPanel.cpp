/*
 * A group box that shows, for the call being typed, its country and heading, a multiplier hint,
 * two numbered lists of candidate calls, the rate and score, and a problem line. An entry of
 * either list is chosen by a click, by Alt+n (check partial) or by Ctrl+n (n+1). Each of these
 * emits callChosen with the bare call kept under Qt::UserRole. showCall refills the country, hint
 * and lists together, while showRate and showProblem each set only their own labels.
 */
#include "lookup/ui/CallInfoPanel.h"

#include "core/ui/ColourConvert.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QFontMetrics>
#include <QShortcut>

namespace qeb {

namespace {

// Each label gets an object name so it can be found by that name, and its text can be selected
// with the mouse.
QLabel* label(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

QListWidget* callList(QWidget* parent, const char* name)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setFocusPolicy(Qt::NoFocus); // typing stays in the call field
    list->setFlow(QListView::TopToBottom);
    list->setWrapping(true);           // columns of calls, read across
    list->setResizeMode(QListView::Adjust);
    // One cell size for every entry, wide enough for a number and a long call: the columns
    // line up and nothing is cut.
    const QFontMetrics metrics(list->font());
    // The cell width is measured on a digit, a blank and eight wide letters, plus a small margin.
    list->setGridSize(QSize(metrics.horizontalAdvance(QStringLiteral("9 WWWWWWWW")) + 6, metrics.height() + 4));
    // With no selection a click only fires itemClicked, and no highlight stays behind.
    list->setSelectionMode(QAbstractItemView::NoSelection);
    return list;
}

} // namespace

CallInfoPanel::CallInfoPanel(QWidget* parent) : QGroupBox(tr("Call info"), parent)
{
    setObjectName(QStringLiteral("GroupBoxCallInfo"));
    auto* grid = new QGridLayout(this);
    LabelCountry = label(this, "LabelCountry");
    QFont bold = LabelCountry->font();
    bold.setBold(true);
    LabelCountry->setFont(bold);
    LabelHeading = label(this, "LabelHeading");
    LabelMultiplier = label(this, "LabelMultiplier");
    ListBoxCheckPartial = callList(this, "ListBoxCheckPartial");
    ListBoxNPlusOne = callList(this, "ListBoxNPlusOne");
    ListBoxCheckPartial->setToolTip(tr("Known calls holding what is typed (Alt+number puts one into the call field)"));
    ListBoxNPlusOne->setToolTip(tr("Known calls one typing error away (Ctrl+number puts one into the call field)"));
    LabelRate = label(this, "LabelRate");
    LabelScore = label(this, "LabelScore");
    LabelProblem = label(this, "LabelProblem");
    LabelProblem->setWordWrap(true);
    // Stays hidden until showProblem is given some text.
    LabelProblem->hide();

    grid->addWidget(LabelCountry, 0, 0, 1, 2);
    grid->addWidget(LabelHeading, 1, 0);
    grid->addWidget(LabelMultiplier, 1, 1);
    grid->addWidget(new QLabel(tr("Check partial"), this), 2, 0);
    grid->addWidget(new QLabel(tr("n+1"), this), 2, 1);
    grid->addWidget(ListBoxCheckPartial, 3, 0);
    grid->addWidget(ListBoxNPlusOne, 3, 1);
    grid->addWidget(LabelRate, 4, 0);
    grid->addWidget(LabelScore, 4, 1);
    grid->addWidget(LabelProblem, 5, 0, 1, 2);
    // The left column gets three parts of the spare width to the right's two, and only the row of
    // lists grows in height.
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    grid->setRowStretch(3, 1);

    for (QListWidget* list : {ListBoxCheckPartial, ListBoxNPlusOne})
        connect(list, &QListWidget::itemClicked, this,
                [this](QListWidgetItem* item) { emit callChosen(item->data(Qt::UserRole).toString()); });
    // The keys work wherever the focus is in the window: the call field has it while typing.
    for (int n = 1; n <= 9; ++n) {
        // Qt::Key_0 + n gives the keys 1 to 9; n is captured by value for each lambda.
        auto* pick = new QShortcut(QKeySequence(Qt::ALT | (Qt::Key_0 + n)), this);
        pick->setContext(Qt::WindowShortcut);
        connect(pick, &QShortcut::activated, this, [this, n] {
            // An empty answer means there is no entry n, and then the key does nothing.
            if (const QString call = partialCall(n); !call.isEmpty())
                emit callChosen(call);
        });
        auto* pickNear = new QShortcut(QKeySequence(Qt::CTRL | (Qt::Key_0 + n)), this);
        pickNear->setContext(Qt::WindowShortcut);
        connect(pickNear, &QShortcut::activated, this, [this, n] {
            if (const QString call = nPlusOneCall(n); !call.isEmpty())
                emit callChosen(call);
        });
    }
}

void CallInfoPanel::fill(QListWidget* list, const std::vector<Listed>& calls)
{
    // Updates are off while the list is cleared and refilled, so it is not repainted once per
    // item.
    list->setUpdatesEnabled(false);
    list->clear();
    int number = 0;
    for (const Listed& l : calls) {
        ++number;
        // Only the first nine entries carry a number, the ones that Alt or Ctrl with a digit can
        // reach; a tenth shows just its call.
        const QString text = number <= 9 ? QStringLiteral("%1 %2").arg(number).arg(l.match.call) : l.match.call;
        auto* item = new QListWidgetItem(text, list);
        item->setData(Qt::UserRole, l.match.call);
        // The duplicate colour wins over the in-log colour when an entry is both.
        if (l.duplicate) {
            item->setBackground(toQColor(colours_.duplicate));
            item->setToolTip(tr("%1: a duplicate now").arg(l.match.call));
        } else if (l.match.inLog) {
            item->setBackground(toQColor(colours_.inLog));
            item->setToolTip(tr("%1: in the log").arg(l.match.call));
        }
    }
    list->setUpdatesEnabled(true);
}

void CallInfoPanel::showCall(const QString& call, const CountryTexts& country, const MultiplierHint& hint,
                             const QString& band, const std::vector<Listed>& partial, const std::vector<Listed>& nPlusOne)
{
    // A blank call empties every field and both lists, whatever else is passed.
    const bool empty = call.trimmed().isEmpty();
    LabelCountry->setText(empty ? QString() : country.found ? country.country : tr("No country: %1").arg(country.whyNot));
    LabelHeading->setText(empty || country.heading.isEmpty() ? QString() : tr("%1 from %2").arg(country.heading, country.from));
    QString hintText;
    bool isNew = false;
    if (!empty) {
        switch (hint.kind) {
        case MultiplierHint::Kind::New:
            hintText = tr("New multiplier on %1: %2").arg(band, hint.multiplier);
            isNew = true;
            break;
        case MultiplierHint::Kind::Worked:
            hintText = tr("%1 worked on %2").arg(hint.multiplier, band);
            break;
        case MultiplierHint::Kind::None: break;
        }
    }
    // Only a new multiplier has a colour of its own; otherwise the panel's background shows.
    QPalette palette = LabelMultiplier->parentWidget()->palette();
    if (isNew) {
        const QColor background = toQColor(colours_.newMultiplier);
        palette.setColor(QPalette::Window, background);
        // Text that stays readable on a dark colour as on a light one.
        palette.setColor(QPalette::WindowText, background.lightnessF() < 0.5 ? Qt::white : Qt::black);
    }
    LabelMultiplier->setPalette(palette);
    // The label paints its own background only for a new multiplier.
    LabelMultiplier->setAutoFillBackground(isNew);
    LabelMultiplier->setText(hintText);
    fill(ListBoxCheckPartial, empty ? std::vector<Listed>{} : partial);
    fill(ListBoxNPlusOne, empty ? std::vector<Listed>{} : nPlusOne);
}

void CallInfoPanel::showRate(const QString& rate, const QString& score)
{
    LabelRate->setText(rate);
    LabelScore->setText(score);
}

void CallInfoPanel::showProblem(const QString& text)
{
    LabelProblem->setText(text);
    LabelProblem->setVisible(!text.isEmpty());
}

QString CallInfoPanel::callOf(const QListWidget* list, int number)
{
    // A number outside 1 to 9 or beyond the list's length gives an empty string; otherwise entry
    // number - 1 is read.
    if (number < 1 || number > 9 || number > list->count())
        return {};
    return list->item(number - 1)->data(Qt::UserRole).toString();
}

QString CallInfoPanel::partialCall(int number) const { return callOf(ListBoxCheckPartial, number); }
QString CallInfoPanel::nPlusOneCall(int number) const { return callOf(ListBoxNPlusOne, number); }

} // namespace qeb
