// Maidenhead locators and the great-circle distance and bearing between two places, on a
// spherical earth of radius 6371 km.
#pragma once

#include <QStringView>

#include <optional>

namespace qeb {

struct LatLon {
    double lat = 0; // degrees, north positive
    double lon = 0; // degrees, east positive
};

constexpr double kEarthRadiusKm = 6371.0;

// The centre of a 4- or 6-character locator (field A-R twice, square 0-9 twice, subsquare A-X
// twice), case ignored, surrounding blanks too: "JO62" -> 52.5 N, 13 E; "jo62qm" -> the centre
// of that subsquare. Nothing for any other text.
std::optional<LatLon> locatorCentre(QStringView locator);
inline bool isValidLocator(QStringView locator) { return locatorCentre(locator).has_value(); }

// Great-circle distance in km.
double distanceKm(LatLon from, LatLon to);
// The initial bearing from `from` towards `to`, in degrees true, 0 <= bearing < 360 (0 when the
// two places are the same or `from` is a pole).
double bearingDeg(LatLon from, LatLon to);

} // namespace qeb
