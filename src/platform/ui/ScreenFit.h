// Puts a window where its settings file says, but whole on the screen (see core/WindowBounds).
#pragma once

#include <QRect>

class QWidget;

namespace qeb {

void placeOnScreen(QWidget* window, const QRect& wanted);

} // namespace qeb
