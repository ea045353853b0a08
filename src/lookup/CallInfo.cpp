/*
 * Holds the data behind the call info panel: a country database, the check-partial index and a
 * rate meter. loadReferenceFiles fills the first two, setOwnPosition fixes where headings start,
 * and follow keeps the index and the rates in step with the log. The text methods format results
 * from that state. setOwnPosition falls back to the country file, so it can find a country
 * position only after loadReferenceFiles.
 */
#include "lookup/CallInfo.h"

#include "contest/DupeCheck.h"
#include "core/LogGrid.h"

#include <cmath>

namespace qeb {

CallInfo::CallInfo(const Clock& clock) : rates_(clock) {}

// Both files are tried even when the first fails. The call list goes to check_ whatever load
// returned, because ScpList keeps the lines it could take and is left empty when the file could
// not be read.
QStringList CallInfo::loadReferenceFiles(const QString& scpPath, const QString& ctyPath)
{
    QStringList problems;
    QString error;
    if (!cty_.load(ctyPath, &error))
        problems << error;
    ScpList scp;
    if (!scp.load(scpPath, &error))
        problems << error;
    // Counts the calls actually taken, so hasCallList is true for a file that was only partly
    // read.
    scpCalls_ = scp.count();
    check_.setScp(scp);
    return problems;
}

void CallInfo::setOwnPosition(const QString& locator, const QString& ownCall)
{
    // Cleared first, so a locator that does not read and an unknown own call leave no position at
    // all, not the previous one.
    own_.reset();
    ownName_.clear();
    if (const std::optional<LatLon> at = locatorCentre(locator.trimmed())) {
        own_ = at;
        ownName_ = locator.trimmed().toUpper();
        return;
    }
    const CtyResult home = cty_.lookup(ownCall);
    if (home.found) {
        own_ = LatLon{home.lat, home.lon};
        ownName_ = home.entity;
    }
}

void CallInfo::follow(const LogGrid& log)
{
    const int qsos = log.qsoCount();
    // A different change counter, or fewer rows than last seen, means more happened than
    // appending, so the calls and rates are rebuilt from the whole log. seenChanges_ starts at
    // UINT64_MAX, so the first call takes this branch for any counter below that value.
    if (log.changeCount() != seenChanges_ || qsos < seenQsos_) {
        check_.setLogCalls(log);
        rebuildRateMeter(rates_, log);
    } else {
        // Rows are numbered from 1, so the rows appended since the last call are seenQsos_+1 to
        // qsos. A row without a readable time still counts as a QSO.
        for (int r = seenQsos_ + 1; r <= qsos; ++r) {
            check_.addLogCall(log.cellView(Colcall, r));
            if (const std::optional<std::int64_t> t = qsoTimeMs(log, r))
                rates_.addQso(*t);
            else
                rates_.addQsoWithoutTime();
        }
    }
    seenChanges_ = log.changeCount();
    seenQsos_ = qsos;
}

CountryTexts CallInfo::countryOf(const QString& call) const
{
    CountryTexts texts;
    if (call.trimmed().isEmpty())
        return texts;
    if (cty_.isEmpty()) {
        texts.whyNot = QStringLiteral("no country file");
        return texts;
    }
    const CtyResult c = cty_.lookup(call);
    if (!c.found) {
        texts.whyNot = c.whyNot;
        return texts;
    }
    texts.found = true;
    texts.country = QStringLiteral("%1 (%2), %3, CQ %4, ITU %5")
                        .arg(c.entity, c.primaryPrefix, c.continent)
                        .arg(c.cqZone)
                        .arg(c.ituZone);
    if (own_) {
        const LatLon there{c.lat, c.lon};
        // The bearing is rounded first and then reduced modulo 360, so 359.6° rounds to 360 and
        // shows as 0°.
        texts.heading = QStringLiteral("%1 km, %2\u00b0")
                            .arg(std::lround(distanceKm(*own_, there)))
                            .arg(std::lround(bearingDeg(*own_, there)) % 360);
        texts.from = ownName_;
    }
    return texts;
}

QString CallInfo::rateText() const
{
    const QsoRates r = rates_.rates();
    return QStringLiteral("Rate %1/h (10 min), %2/h (60 min)").arg(r.perHour10).arg(r.perHour60);
}

QString CallInfo::scoreText(int multipliers, int pointsPerQso) const
{
    // A point value below 1 counts as 1. With 0, the text reads "Score 100 QSOs × 5 mults = …"
    // without a points term.
    const int points = std::max(1, pointsPerQso);
    QString text = QStringLiteral("Score %1 QSOs \u00d7 %2 mults").arg(qsoCount()).arg(multipliers);
    if (points > 1)
        text += QStringLiteral(" \u00d7 %1 points").arg(points);
    return text + QStringLiteral(" = %1").arg(claimedScore(multipliers, points));
}

} // namespace qeb
