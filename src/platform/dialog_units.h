// Dialog units: how dialog templates measure, and their conversion to pixels from the
// template font, the way the desktop's dialog manager has always done it.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/geometry.h"

namespace kelto {

// a * b / c rounded to the nearest whole number (halves away from zero); 0 when c is 0.
constexpr std::int32_t MulDiv(std::int32_t a, std::int32_t b, std::int32_t c) {
  if (c == 0) return 0;
  const std::int64_t product = static_cast<std::int64_t>(a) * b;
  const std::int64_t half = (c < 0 ? -c : c) / 2;
  const bool negative = (product < 0) != (c < 0);
  const std::int64_t magnitude = ((product < 0 ? -product : product) + half) / (c < 0 ? -c : c);
  return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

// The base units of a font: x is the average width of its letters, (width of the 52
// letters A-Z a-z / 26 + 1) / 2, and y its line height, with the font at pointSize on a
// 96 pixels-per-inch display.
Point DialogBaseUnits(std::string_view fontName, std::int16_t pointSize);

// The pixel rectangle of a place and size in dialog units: x and width in quarters of
// base.x, y and height in eighths of base.y, each converted on its own.
constexpr Rect DialogUnitsToPixels(std::int32_t x, std::int32_t y, std::int32_t width,
                                   std::int32_t height, Point base) {
  const std::int32_t left = MulDiv(x, base.x, 4);
  const std::int32_t top = MulDiv(y, base.y, 8);
  return Rect{left, top, left + MulDiv(width, base.x, 4), top + MulDiv(height, base.y, 8)};
}

}  // namespace kelto
