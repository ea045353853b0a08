/*
 * Maps the settings files' 32-bit colours to Qt colours. An ordinary value becomes its RGB bytes.
 * A system colour's low-byte index is switched to a palette role and read from the active group,
 * except grey text, which comes from the disabled group. setBackground applies this across both
 * background roles and all three colour groups of one widget.
 */
#include "core/ui/ColourConvert.h"

#include <QWidget>

#include <cstdint>

namespace qeb {

namespace {

// The desktop's system colour indices as they appear in the low byte of a system colour.
enum SystemColourIndex : int {
    ScrollBar = 0,
    Background = 1,
    ActiveCaption = 2,
    InactiveCaption = 3,
    Menu = 4,
    Window = 5,
    WindowFrame = 6,
    MenuText = 7,
    WindowText = 8,
    CaptionText = 9,
    ActiveBorder = 10,
    InactiveBorder = 11,
    AppWorkspace = 12,
    Highlight = 13,
    HighlightText = 14,
    BtnFace = 15,
    BtnShadow = 16,
    GrayText = 17,
    BtnText = 18,
    InactiveCaptionText = 19,
    BtnHighlight = 20,
    DkShadow3D = 21,
    Light3D = 22,
    InfoText = 23,
    InfoBk = 24,
    // Index 25 has no entry here, so it falls to the default branch like any unknown index.
    HotLight = 26,
    GradientActiveCaption = 27,
    GradientInactiveCaption = 28,
    MenuHighlight = 29,
    MenuBar = 30,
};

int systemIndex(Colour c)
{
    // Only the low byte is kept. isSystemColour, not this function, decides whether the value is a
    // system colour at all.
    return static_cast<int>(static_cast<std::uint32_t>(c) & 0xFFu);
}

} // namespace

QPalette::ColorRole systemColourRole(Colour c)
{
    switch (systemIndex(c)) {
    case Window: return QPalette::Base;
    case BtnFace: return QPalette::Button;
    case WindowText: return QPalette::Text;
    case MenuText:
    case InactiveCaptionText: return QPalette::WindowText;
    case BtnText: return QPalette::ButtonText;
    case GrayText: return QPalette::Text; // from the disabled group, see toQColor()
    case ActiveCaption:
    case GradientActiveCaption:
    case Highlight:
    case MenuHighlight: return QPalette::Highlight;
    case CaptionText:
    case HighlightText: return QPalette::HighlightedText;
    case BtnShadow:
    case InactiveCaption:
    case GradientInactiveCaption: return QPalette::Mid;
    case WindowFrame:
    case DkShadow3D: return QPalette::Shadow;
    case AppWorkspace: return QPalette::Dark;
    case BtnHighlight: return QPalette::Light;
    case Light3D: return QPalette::Midlight;
    case InfoText: return QPalette::ToolTipText;
    case InfoBk: return QPalette::ToolTipBase;
    case HotLight: return QPalette::Link;
    case ScrollBar:
    case Background:
    case Menu:
    case ActiveBorder:
    case InactiveBorder:
    case MenuBar:
    default: return QPalette::Window;
    }
}

QColor toQColor(Colour c, const QPalette& palette)
{
    if (isSystemColour(c)) {
        const QPalette::ColorGroup group = systemIndex(c) == GrayText ? QPalette::Disabled : QPalette::Active;
        return palette.color(group, systemColourRole(c));
    }
    return QColor(colourRed(c), colourGreen(c), colourBlue(c));
}

void setBackground(QWidget* widget, Colour c)
{
    if (widget == nullptr)
        return;
    // The application palette for this widget's class gives the theme's colours, so a custom
    // colour set earlier on the widget does not leak into the result.
    const QPalette themed = QApplication::palette(widget);
    QPalette palette = widget->palette();
    // Two roles times three groups: six entries are set on every call.
    for (const QPalette::ColorRole role : {QPalette::Base, QPalette::Window}) {
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            // A system colour keeps the theme's own shade per group (a disabled field may be
            // drawn a little darker); a chosen colour is the same in every group.
            const QColor colour = !isSystemColour(c) ? toQColor(c, themed)
                : systemIndex(c) == GrayText             ? themed.color(QPalette::Disabled, QPalette::Text)
                                                         : themed.color(group, systemColourRole(c));
            palette.setColor(group, role, colour);
        }
    }
    widget->setPalette(palette);
    // Without auto-fill, Qt does not paint the Window role behind the widget, so a plain panel
    // would not show the new colour.
    widget->setAutoFillBackground(true);
}

} // namespace qeb
