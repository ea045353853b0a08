// Colour values of the settings files on the screen.
//
// The settings files keep colours as 32-bit values, red in the low byte (see core/Colour.h).
// A value whose top byte is 0xFF names one of the desktop's system colours by its index; on
// this desktop those follow the widget palette, so a window painted with clBtnFace looks like
// every other button face under the current theme.
#pragma once

#include "core/Colour.h"

#include <QApplication>
#include <QColor>
#include <QPalette>

class QWidget;

namespace qeb {

// The palette role that stands for a system colour (index in the low byte). Indices nobody
// here knows give QPalette::Window, the plain background.
QPalette::ColorRole systemColourRole(Colour c);

// An ordinary value becomes its red, green and blue bytes (the top byte is ignored); a system
// colour is looked up in `palette` (the active group; grey text in the disabled group).
QColor toQColor(Colour c, const QPalette& palette = QApplication::palette());

// Paints the background of `widget` in colour `c`: the Base role (text fields, lists) and the
// Window role (panels), in every colour group, so a disabled field keeps its colour. A system
// colour is taken from the application's palette for that kind of widget, which undoes an
// earlier custom colour.
void setBackground(QWidget* widget, Colour c);

} // namespace qeb
