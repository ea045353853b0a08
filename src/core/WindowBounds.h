// Window positions and sizes read from settings files: whatever a file says, a window opens
// whole on the screen. A hand-edited "width=100000" would otherwise ask for a window of
// gigabytes, and a negative position would put it where nobody can reach it.
#pragma once

#include <QRect>

namespace qeb {

// `wanted` fitted into `screen`: the size at least `minimum` and at most the screen's, the
// position moved so that the whole window lies on the screen. An empty screen (no display
// known) leaves only the size limits.
QRect fitToScreen(const QRect& wanted, const QRect& screen, const QSize& minimum = QSize(100, 60));

} // namespace qeb
