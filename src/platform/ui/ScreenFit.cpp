/*
 * Sets a window's geometry to the wanted rectangle as fitToScreen fits it to the primary screen's
 * available area.
 */
#include "platform/ui/ScreenFit.h"

#include "core/WindowBounds.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace qeb {

void placeOnScreen(QWidget* window, const QRect& wanted)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    window->setGeometry(fitToScreen(wanted, screen ? screen->availableGeometry() : QRect()));
}

} // namespace qeb
