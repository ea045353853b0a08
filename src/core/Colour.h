// Colours as the settings files store them: a 32-bit value whose low three bytes are red
// (lowest), green and blue. A value whose top byte is 0xFF names one of the desktop's system
// colours; such values are kept as they are and mapped to palette roles by the windows.
#pragma once

#include <cstdint>

namespace qeb {

using Colour = std::int32_t;

constexpr Colour rgbColour(int red, int green, int blue)
{
    return static_cast<Colour>((static_cast<std::uint32_t>(blue & 0xFF) << 16)
                               | (static_cast<std::uint32_t>(green & 0xFF) << 8)
                               | static_cast<std::uint32_t>(red & 0xFF));
}

constexpr bool isSystemColour(Colour c)
{
    return (static_cast<std::uint32_t>(c) >> 24) == 0xFF;
}

constexpr int colourRed(Colour c) { return static_cast<int>(static_cast<std::uint32_t>(c) & 0xFF); }
constexpr int colourGreen(Colour c) { return static_cast<int>((static_cast<std::uint32_t>(c) >> 8) & 0xFF); }
constexpr int colourBlue(Colour c) { return static_cast<int>((static_cast<std::uint32_t>(c) >> 16) & 0xFF); }

// The face colour of buttons and panels (a system colour).
constexpr Colour clBtnFace = static_cast<Colour>(0xFF00000Fu);
// The desktop's window background (a system colour).
constexpr Colour clWindow = static_cast<Colour>(0xFF000005u);

} // namespace qeb
