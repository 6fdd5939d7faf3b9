// The tables built into the Tarnel programs that translate Tarnel colours, linetype letters and
// lettering sizes into DXF terms, and the degree sign of Tarnel texts.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace formats {

// A DXF linetype: its name, the description a drawing's LTYPE table gives it, and its standard
// pattern in drawing units at $LTSCALE 1 (dashes positive, gaps negative, dots 0; empty for a
// continuous line).
struct Linetype {
  std::string_view name;
  std::string_view description;
  std::span<const double> pattern;
};

namespace patterns {
inline constexpr double kDot[] = {0, -0.25};
inline constexpr double kHidden[] = {0.25, -0.125};
inline constexpr double kDashed[] = {0.5, -0.25};
inline constexpr double kDashDot[] = {0.5, -0.25, 0, -0.25};
inline constexpr double kCenter[] = {1.25, -0.25, 0.25, -0.25};
inline constexpr double kPhantom[] = {1.25, -0.25, 0.25, -0.25, 0.25, -0.25};
}  // namespace patterns

// The linetypes of the letters "A" to "I", in letter order. H and I are drawn piece by piece by
// sheetcvt's line and arc converters, so their own linetype is CONTINUOUS.
inline constexpr std::array<Linetype, 9> kLinetypes = {{
    {"CONTINUOUS", "Solid line", {}},
    {"DOT", "Dot . . . . . . . . . . . . . . . .", patterns::kDot},
    {"HIDDEN", "Hidden __ __ __ __ __ __ __ __", patterns::kHidden},
    {"DASHED", "Dashed __ __ __ __ __ __ __ __", patterns::kDashed},
    {"DASHDOT", "Dash dot __ . __ . __ . __ . __", patterns::kDashDot},
    {"CENTER", "Center ____ _ ____ _ ____ _ ____", patterns::kCenter},
    {"PHANTOM", "Phantom ____ _ _ ____ _ _ ____", patterns::kPhantom},
    {"CONTINUOUS", "Solid line", {}},
    {"CONTINUOUS", "Solid line", {}},
}};

// The linetype of the letter ("A" to "I"), or null for any other byte.
const Linetype* LinetypeOfLetter(char letter);
// The first linetype of the table named exactly so (capitals), or null.
const Linetype* LinetypeNamed(std::string_view name);

// DXF colour of each Tarnel colour number 0 to 15.
inline constexpr std::array<std::int16_t, 16> kColourMap = {0,  2,  6,  1, 4,  3,  5,  8,
                                                            15, 10, 14, 9, 12, 11, 13, 0};

// The Leroy lettering sizes, ascending.
inline constexpr std::array<std::int16_t, 14> kLeroySizes = {40,  50,  60,  80,  100, 120, 140,
                                                             175, 200, 240, 290, 350, 425, 500};

// The largest Leroy size not above the size (a size of the table is its own); 40 below the
// smallest, 500 above the largest (and for NaN, which is above nothing).
std::int16_t LargestLeroySizeNotAbove(double size);

// The degree sign of the PC character set, and what a DXF text writes for it.
inline constexpr std::string_view kDegreeSign = "\xF8";
inline constexpr std::string_view kDxfDegreeSign = "%%d";

}  // namespace formats
