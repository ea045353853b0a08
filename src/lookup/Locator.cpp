/*
 * Turns a 4- or 6-character Maidenhead locator into the centre of its square or subsquare, and
 * gives the great-circle distance and initial bearing between two points on a sphere of radius
 * kEarthRadiusKm. All angles come in as degrees and are turned into radians with kRad before any
 * trigonometry.
 */
#include "lookup/Locator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qeb {

namespace {

constexpr double kRad = std::numbers::pi / 180.0;

// Maps a-z to A-Z and keeps other ASCII as it is; any character from 0x80 up becomes 0, which
// fails every range check below, so such a locator is refused.
char upper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char>(c - u'a' + u'A') : static_cast<char>(c < 0x80 ? c : 0); }

} // namespace

std::optional<LatLon> locatorCentre(QStringView locator)
{
    const QStringView t = locator.trimmed();
    if (t.size() != 4 && t.size() != 6)
        return std::nullopt;
    // Zero-filled, so a 4-character locator leaves c[4] and c[5] at 0 without them ever being
    // read.
    char c[6] = {};
    for (qsizetype i = 0; i < t.size(); ++i)
        c[i] = upper(t[i].unicode());
    auto in = [](char ch, char lo, char hi) { return ch >= lo && ch <= hi; };
    if (!in(c[0], 'A', 'R') || !in(c[1], 'A', 'R') || !in(c[2], '0', '9') || !in(c[3], '0', '9'))
        return std::nullopt;
    if (t.size() == 6 && (!in(c[4], 'A', 'X') || !in(c[5], 'A', 'X')))
        return std::nullopt;
    // Field 20 x 10 degrees, square 2 x 1 degree, subsquare 5 x 2.5 minutes.
    double lon = -180.0 + (c[0] - 'A') * 20.0 + (c[2] - '0') * 2.0;
    // Example "JO62": J is 9 and O is 14, so lon = -180 + 180 + 12 = 12 and lat = -90 + 140 + 2 =
    // 52; the square's centre adds 1 and 0.5, giving 52.5 N, 13 E.
    double lat = -90.0 + (c[1] - 'A') * 10.0 + (c[3] - '0') * 1.0;
    if (t.size() == 4)
        return LatLon{lat + 0.5, lon + 1.0};
    // A subsquare is 2/24 degree of longitude by 1/24 of latitude; half of each is added to reach
    // its centre.
    lon += (c[4] - 'A') * (2.0 / 24.0) + 1.0 / 24.0;
    lat += (c[5] - 'A') * (1.0 / 24.0) + 0.5 / 24.0;
    return LatLon{lat, lon};
}

double distanceKm(LatLon from, LatLon to)
{
    // Haversine: well-conditioned for short distances.
    const double p1 = from.lat * kRad, p2 = to.lat * kRad;
    const double dp = p2 - p1, dl = (to.lon - from.lon) * kRad;
    const double a = std::sin(dp / 2) * std::sin(dp / 2) + std::cos(p1) * std::cos(p2) * std::sin(dl / 2) * std::sin(dl / 2);
    // The max keeps rounding from putting a negative number under the root when a comes out a hair
    // above 1 for nearly antipodal places.
    return 2.0 * kEarthRadiusKm * std::atan2(std::sqrt(a), std::sqrt(std::max(0.0, 1.0 - a)));
}

double bearingDeg(LatLon from, LatLon to)
{
    const double p1 = from.lat * kRad, p2 = to.lat * kRad, dl = (to.lon - from.lon) * kRad;
    const double y = std::sin(dl) * std::cos(p2);
    const double x = std::cos(p1) * std::sin(p2) - std::sin(p1) * std::cos(p2) * std::cos(dl);
    // With both components near zero the direction is undefined (same place, or starting at a
    // pole), so 0 is answered.
    if (std::abs(x) < 1e-15 && std::abs(y) < 1e-15)
        return 0.0;
    const double deg = std::atan2(y, x) / kRad;
    const double b = std::fmod(deg + 360.0, 360.0);
    // The fold keeps the result inside 0 <= bearing < 360.
    return b >= 360.0 ? 0.0 : b;
}

} // namespace qeb
