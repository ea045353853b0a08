// Window bounds from settings files always give a window that is whole on the screen.
#include "core/WindowBounds.h"

#include <gtest/gtest.h>

#include <climits>

using namespace qeb;

TEST(WindowBounds, HandEditedBoundsAreFittedToTheScreen)
{
    const QRect screen(0, 0, 1920, 1080);
    struct Case {
        const char* what;
        QRect wanted;
        QRect expected;
    };
    const Case cases[] = {
        {"fits", QRect(100, 50, 1064, 742), QRect(100, 50, 1064, 742)},
        {"huge", QRect(0, 0, 100000, 100000), QRect(0, 0, 1920, 1080)},
        {"far off to the left and top", QRect(-2147483646, -5, 800, 600), QRect(0, 0, 800, 600)},
        {"hanging off the right", QRect(1800, 900, 800, 600), QRect(1120, 480, 800, 600)},
        {"too small", QRect(10, 10, -3, 0), QRect(10, 10, 100, 60)},
        {"largest numbers", QRect(INT_MAX - 10, INT_MAX - 10, 10, 10), QRect(1820, 1020, 100, 60)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fitToScreen(c.wanted, screen), c.expected) << c.what;

    // On a second screen to the left of the first, negative positions are fine.
    EXPECT_EQ(fitToScreen(QRect(-1500, 100, 800, 600), QRect(-1920, 0, 1920, 1080)), QRect(-1500, 100, 800, 600));
}
