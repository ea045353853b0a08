/*
 * Tests Maidenhead locators and the distance and bearing between points. locatorCentre gives the
 * centre of a four- or six-character square, and isValidLocator rejects malformed text. distanceKm
 * and bearingDeg work on the resulting LatLon values, including the edge cases of equal points,
 * the equator, north and the date line.
 */
#include "lookup/Locator.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace qeb;

TEST(Locator, CentreOfFourAndSixCharacterLocators)
{
    struct Case {
        const char* locator;
        double lat;
        double lon;
    };
    // Take "jo62qm". J gives lon -180 + 9·20 = 0 and O gives lat -90 + 14·10 = 50. The digits add
    // 6·2 = 12 and 2, giving 12, 52. Subsquare q (16) adds 16/12 plus a half step, 0.5/12, for lon
    // 13.375. Subsquare m (12) adds 12.5/24 for lat 52.5208. A four-character locator takes the
    // middle of its 2°×1° square, so JO62 gives 52.5, 13.0.
    const Case cases[] = {
        {"JO62", 52.5, 13.0},
        {"jo62qm", 52.0 + 12.5 / 24.0, 12.0 + 16.5 / 12.0}, // 52.5208, 13.3750
        {"FN31pr", 41.0 + 17.5 / 24.0, -74.0 + 15.5 / 12.0}, // 41.7292, -72.7083
        {" QF56OD ", -34.0 + 3.5 / 24.0, 150.0 + 14.5 / 12.0},
        {"AA00AA", -90.0 + 0.5 / 24.0, -180.0 + 0.5 / 12.0},
        {"RR99XX", 90.0 - 0.5 / 24.0, 180.0 - 0.5 / 12.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locator);
        const std::optional<LatLon> p = locatorCentre(QString::fromLatin1(c.locator));
        ASSERT_TRUE(p.has_value());
        EXPECT_NEAR(p->lat, c.lat, 1e-9);
        EXPECT_NEAR(p->lon, c.lon, 1e-9);
    }
    // Rejected: wrong lengths, field letters past R (JS, SO), a letter in a digit place, subsquare
    // letters past X, an inner blank, eight characters, and a non-ASCII letter.
    for (const char* bad : {"", "JO6", "JO62Q", "JO62QMA", "JS62", "SO62", "JOA2", "JO62QY", "JO62Y1", "JO 62", "JO62QM12"})
        EXPECT_FALSE(isValidLocator(QString::fromLatin1(bad))) << bad;
    EXPECT_FALSE(isValidLocator(QString::fromUtf8("JÖ62")));
}

// Expected figures from a separate computation (unit vectors: distance from the angle between
// them, bearing from the great circle's direction against local north and east), python3.
TEST(Locator, DistanceAndBearingBetweenLocators)
{
    struct Case {
        const char* from;
        const char* to;
        double km;
        double bearing;
    };
    // Swapping the ends keeps the distance but not the bearing (296.087 against 47.076), as
    // expected on a great circle.
    const Case cases[] = {
        {"JO62QM", "FN31PR", 6226.637, 296.087},
        {"FN31PR", "JO62QM", 6226.637, 47.076},
        {"JO62", "FN31", 6239.945, 295.847},
        {"QF56OD", "JO62QM", 16095.224, 314.953},
        {"IO91WM", "QF56OD", 16991.743, 60.675},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + c.to);
        const LatLon a = *locatorCentre(QString::fromLatin1(c.from));
        const LatLon b = *locatorCentre(QString::fromLatin1(c.to));
        EXPECT_NEAR(distanceKm(a, b), c.km, 0.01);
        EXPECT_NEAR(bearingDeg(a, b), c.bearing, 0.001);
    }
}

TEST(Locator, DistanceAndBearingEdges)
{
    const LatLon equator{0, 0};
    // A quarter and a half of the equator are kEarthRadiusKm·π/2 and kEarthRadiusKm·π.
    EXPECT_NEAR(distanceKm(equator, {0, 90}), kEarthRadiusKm * M_PI / 2, 1e-6);
    EXPECT_NEAR(distanceKm(equator, {0, 180}), kEarthRadiusKm * M_PI, 1e-6);
    EXPECT_NEAR(distanceKm({10, 20}, {10, 20}), 0.0, 1e-9);
    EXPECT_NEAR(bearingDeg(equator, {0, 90}), 90.0, 1e-9);
    EXPECT_NEAR(bearingDeg(equator, {0, -90}), 270.0, 1e-9);
    EXPECT_NEAR(bearingDeg(equator, {45, 0}), 0.0, 1e-9);
    EXPECT_NEAR(bearingDeg(equator, {-45, 0}), 180.0, 1e-9);
    // Equal points give exactly 0, not an undefined direction.
    EXPECT_EQ(bearingDeg({10, 20}, {10, 20}), 0.0);
    // Just west of north stays below 360.
    const double b = bearingDeg(equator, {45, -1e-9});
    EXPECT_GE(b, 0.0);
    EXPECT_LT(b, 360.0);
    // Across the date line the short way.
    EXPECT_NEAR(distanceKm({0, 179.5}, {0, -179.5}), kEarthRadiusKm * M_PI / 180, 1e-6);
    EXPECT_NEAR(bearingDeg({0, 179.5}, {0, -179.5}), 90.0, 1e-9);
}
