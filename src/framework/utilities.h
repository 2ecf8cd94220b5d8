// Small numeric, text, rectangle and timing helpers used everywhere.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "platform/geometry.h"

namespace kelto {

inline constexpr std::size_t ShortTextLimit = 255;

constexpr std::int32_t MinInt(std::int32_t a, std::int32_t b) { return a < b ? a : b; }
constexpr std::int32_t MaxInt(std::int32_t a, std::int32_t b) { return a > b ? a : b; }
constexpr std::uint16_t MinWord(std::uint16_t a, std::uint16_t b) { return a < b ? a : b; }
template <typename T>
constexpr T Choose(bool flag, T a, T b) {
  return flag ? a : b;
}
inline void FlipFlag(bool& flag) { flag = !flag; }
constexpr std::int32_t MulSmall(std::int16_t a, std::int16_t b) {
  return static_cast<std::int32_t>(a) * b;
}
constexpr std::int16_t DivSmall(std::int32_t a, std::int16_t b) {
  return static_cast<std::int16_t>(a / b);
}
constexpr std::int32_t MakeLong(std::uint16_t low, std::int16_t high) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint16_t>(high)) << 16 |
                                   low);
}
constexpr std::uint16_t MakeOdd(std::uint16_t n) { return static_cast<std::uint16_t>(n | 1); }
// Centres size in the inclusive range lo..hi. Worked out in 64 bits and kept within 32, so
// that no size or range, however large (a window's stored size is outside input), overflows.
constexpr std::int32_t CentreIn(std::int32_t size, std::int32_t lo, std::int32_t hi) {
  const std::int64_t at =
      std::int64_t{lo} + (std::int64_t{hi} - std::int64_t{lo} + 1 - std::int64_t{size}) / 2;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      at, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

std::string IntText(std::int32_t n);
// Writes IntText(n) with a terminating zero into buffer (which holds at least 12 bytes).
void IntText(std::int32_t n, char* buffer);
bool EndsWith(std::string_view text, std::string_view suffix);
inline bool IsEmptyText(std::string_view text) { return text.empty(); }
// The directory part of a path, with its final separator; "" when the path has none.
std::string DirectoryOf(std::string_view path);
// The name and extension part of a path.
std::string FileNameOf(std::string_view path);

constexpr std::int32_t RectWidth(const Rect& r) { return r.right - r.left; }
constexpr std::int32_t RectHeight(const Rect& r) { return r.bottom - r.top; }
constexpr Rect RectFromExtent(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  return Rect{x, y, x + w, y + h};
}
// The intersection of a and b into out; false (and an empty out) when they do not overlap.
bool Intersect(const Rect& a, const Rect& b, Rect& out);
// "L:0,T:0,R:71,B:96,W:71,H:96".
std::string RectText(const Rect& r);

// Busy-waits at least ms milliseconds on the tick count, handling no messages.
void Delay(std::int16_t ms);

}  // namespace kelto
