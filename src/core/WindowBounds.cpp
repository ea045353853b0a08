/*
 * Fits a saved window rectangle onto a screen rectangle. The size is clamped first, and the
 * resulting width and height then fix the allowed range for x and y.
 */
#include "core/WindowBounds.h"

#include <algorithm>

namespace qeb {

QRect fitToScreen(const QRect& wanted, const QRect& screen, const QSize& minimum)
{
    // Work in 64 bits: the values come from files and may be anything an int holds.
    const auto clamp = [](qint64 v, qint64 lo, qint64 hi) { return std::clamp(v, lo, std::max(lo, hi)); };
    if (screen.isEmpty()) {
        const int w = static_cast<int>(clamp(wanted.width(), minimum.width(), 16384));
        const int h = static_cast<int>(clamp(wanted.height(), minimum.height(), 16384));
        return QRect(wanted.x(), wanted.y(), w, h);
    }
    const qint64 w = clamp(wanted.width(), std::min(minimum.width(), screen.width()), screen.width());
    const qint64 h = clamp(wanted.height(), std::min(minimum.height(), screen.height()), screen.height());
    // Example: a screen at 0,0 of 1920x1080 and a wanted x of 1800 with width 400 gives x clamped
    // to 0..1520, so 1520.
    const qint64 x = clamp(wanted.x(), screen.left(), qint64(screen.left()) + screen.width() - w);
    const qint64 y = clamp(wanted.y(), screen.top(), qint64(screen.top()) + screen.height() - h);
    return QRect(static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h));
}

} // namespace qeb
