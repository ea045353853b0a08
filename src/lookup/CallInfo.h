// What the call info panel tells while a call is typed: the call's country, zones, beam heading
// and distance; the known calls that hold the typed text (check partial) and those one typing
// error away (n+1); and, as the log grows, the QSO rate and the claimed score.
//
// It follows the open log by LogGrid::changeCount(): QSOs added at the end are taken one by one,
// any other change (opening, editing, deleting, sorting) reads the log again. Nothing here
// changes the log or any file.
#pragma once

#include "lookup/CheckPartial.h"
#include "lookup/CtyDatabase.h"
#include "lookup/Locator.h"
#include "lookup/RateMeter.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace qeb {

class Clock;
class LogGrid;

struct CountryTexts {
    bool found = false;
    QString country; // "Fiji (3D2), OC, CQ 32, ITU 56"
    QString whyNot;  // without a country: why ("no prefix matches", "no country file" ...)
    QString heading; // "16062 km, 64°" (empty without a country or an own position)
    QString from;    // where the heading is measured from: "IO91WM", "England"
};

class CallInfo {
public:
    explicit CallInfo(const Clock& clock);

    // Reads the call list and the country file (paths resolved by the caller). What could not be
    // read is returned, one text per file (empty: both read whole); what was read stays usable,
    // a file that could not be read leaves its panel empty.
    QStringList loadReferenceFiles(const QString& scpPath, const QString& ctyPath);
    bool hasCallList() const { return scpCalls_ > 0; }
    bool hasCountries() const { return !cty_.isEmpty(); }

    // Where headings are measured from: the own locator when it is a valid one, else the own
    // call's country (by the country file), else nowhere.
    void setOwnPosition(const QString& locator, const QString& ownCall);
    QString ownPositionName() const { return ownName_; }

    // Brings the log's calls and QSO times up to date with the log.
    void follow(const LogGrid& log);

    CountryTexts countryOf(const QString& call) const;
    CtyResult lookUp(const QString& call) const { return cty_.lookup(call); }
    std::vector<CallMatch> partial(const QString& typed, int limit = CheckPartial::kDefaultLimit) const
    {
        return check_.partial(typed, limit);
    }
    std::vector<CallMatch> nPlusOne(const QString& typed, int limit = CheckPartial::kDefaultLimit) const
    {
        return check_.nPlusOne(typed, limit);
    }

    QsoRates rates() const { return rates_.rates(); }
    int qsoCount() const { return rates_.qsoCount(); }
    // "Rate 120/h (10 min), 95/h (60 min)"
    QString rateText() const;
    // "Score 1234 × 56 = 69104" (× points when a QSO is worth more than one point)
    QString scoreText(int multipliers, int pointsPerQso) const;
    std::int64_t claimedScore(int multipliers, int pointsPerQso) const
    {
        return rates_.claimedScore(multipliers, std::max(1, pointsPerQso));
    }

private:
    CtyDatabase cty_;
    CheckPartial check_;
    RateMeter rates_;
    int scpCalls_ = 0;
    std::optional<LatLon> own_;
    QString ownName_;

    std::uint64_t seenChanges_ = UINT64_MAX;
    int seenQsos_ = 0;
};

} // namespace qeb
