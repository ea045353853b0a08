// What the DX cluster panel knows without its widgets: how a spot's frequency is shown, the
// cluster program's list of filter tabs, and whether a spot is new enough to retune the radios.
#pragma once

#include <QString>
#include <QStringList>

namespace qeb {

// A spot frequency in MHz as the panel shows it: exactly six digits after the point, cut, not
// rounded (14.0255 -> "14.025500", 14 -> "14.000000", 7.0000009 -> "7.000000").
QString spotFrequencyText(double mhz);

// The cluster program's tab list: a count, a comma, and that many entries each ended by a
// comma; an entry keeps only its part before a "[" ("3,All,DX[1],Local," -> All, DX, Local).
// A missing entry is empty; a count that is not a number gives no tabs.
QStringList loadClusterTabs(const QString& text);

// The latest spot and the calls seen.
class ClusterSpotState {
public:
    struct Change {
        bool callChanged = false;
        bool frequencyChanged = false; // the radios follow and the call is looked up only then
    };
    // A spot of `call` on `mhz` arrives.
    Change spot(const QString& call, double mhz);

    const QString& call() const { return call_; }
    const QString& frequencyText() const { return frequencyText_; }
    // The calls seen, sorted, each once ("Clear list" empties it).
    const QStringList& calls() const { return calls_; }
    void setCall(const QString& call) { call_ = call.toUpper(); }
    void clearCalls() { calls_.clear(); }
    // A call chosen or typed in the call box joins the list.
    void addCall(const QString& call);

private:
    QString call_;
    QString frequencyText_;
    QStringList calls_;
};

} // namespace qeb
