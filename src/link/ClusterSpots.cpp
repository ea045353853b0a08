#include "link/ClusterSpots.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace qeb {

QString spotFrequencyText(double mhz)
{
    if (!std::isfinite(mhz))
        return QString();
    // The shortest text that reads back as the same number, then six decimals exactly: padded
    // with zeros or cut (a spot is never moved to a neighbouring frequency by rounding).
    QString text = QString::number(mhz, 'f', QLocale::FloatingPointShortest);
    qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point < 0) {
        text += QLatin1Char('.');
        point = text.size() - 1;
    }
    const qsizetype decimals = text.size() - point - 1;
    if (decimals > 6)
        text.truncate(point + 7);
    else
        text += QString(6 - decimals, QLatin1Char('0'));
    return text;
}

QStringList loadClusterTabs(const QString& text)
{
    QStringList tabs;
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    bool ok = false;
    const int count = (comma < 0 ? text : text.left(comma)).trimmed().toInt(&ok);
    if (!ok || count <= 0)
        return tabs;
    // A hostile count cannot make more tabs than the text has room for.
    QString rest = comma < 0 ? QString() : text.mid(comma + 1);
    for (int i = 0; i < count && i <= text.size(); ++i) {
        const qsizetype next = rest.indexOf(QLatin1Char(','));
        QString entry = next < 0 ? QString() : rest.left(next);
        if (const qsizetype bracket = entry.indexOf(QLatin1Char('[')); bracket >= 0)
            entry.truncate(bracket);
        tabs << entry;
        rest = next < 0 ? QString() : rest.mid(next + 1);
    }
    return tabs;
}

ClusterSpotState::Change ClusterSpotState::spot(const QString& call, double mhz)
{
    Change change;
    const QString upper = call.toUpper();
    if (call_ != upper) {
        call_ = upper;
        addCall(upper);
        change.callChanged = true;
    }
    const QString text = spotFrequencyText(mhz);
    if (!text.isEmpty() && frequencyText_ != text) {
        frequencyText_ = text;
        change.frequencyChanged = true;
    }
    return change;
}

void ClusterSpotState::addCall(const QString& call)
{
    const QString upper = call.trimmed().toUpper();
    if (upper.isEmpty())
        return;
    const auto at = std::lower_bound(calls_.begin(), calls_.end(), upper);
    if (at == calls_.end() || *at != upper)
        calls_.insert(at, upper);
}

} // namespace qeb
