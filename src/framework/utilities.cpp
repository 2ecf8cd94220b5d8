/*
 * Gives the out-of-line parts of the shared helpers: number and rectangle text, path splitting,
 * suffix test, rectangle intersection and a blocking wait. Apart from the wait, which follows the
 * tick count, the results depend on the arguments alone.
 */
#include "framework/utilities.h"

#include <cstring>

#include "platform/clock.h"

namespace kelto {

std::string IntText(std::int32_t n) { return std::to_string(n); }

// The longest text, "-2147483648", is 11 characters, so with the zero it fills 12 bytes.
void IntText(std::int32_t n, char* buffer) {
  const std::string text = IntText(n);
  std::memcpy(buffer, text.c_str(), text.size() + 1);
}

// Compares within the first 255 bytes of each argument; an empty suffix answers false.
bool EndsWith(std::string_view text, std::string_view suffix) {
  text = text.substr(0, ShortTextLimit);
  suffix = suffix.substr(0, ShortTextLimit);
  if (suffix.empty() || suffix.size() > text.size()) return false;
  return text.substr(text.size() - suffix.size()) == suffix;
}

namespace {
std::size_t LastSeparator(std::string_view path) { return path.find_last_of('/'); }
}  // namespace

std::string DirectoryOf(std::string_view path) {
  const auto at = LastSeparator(path);
  if (at == std::string_view::npos) return "";
  return std::string(path.substr(0, at + 1));
}

std::string FileNameOf(std::string_view path) {
  const auto at = LastSeparator(path);
  if (at == std::string_view::npos) return std::string(path);
  return std::string(path.substr(at + 1));
}

bool Intersect(const Rect& a, const Rect& b, Rect& out) {
  Rect r{MaxInt(a.left, b.left), MaxInt(a.top, b.top), MinInt(a.right, b.right),
         MinInt(a.bottom, b.bottom)};
  // The result is complete in r before out is written, so out may be a or b itself.
  if (r.IsEmpty()) {
    out = Rect{};
    return false;
  }
  out = r;
  return true;
}

std::string RectText(const Rect& r) {
  return "L:" + IntText(r.left) + ",T:" + IntText(r.top) + ",R:" + IntText(r.right) +
         ",B:" + IntText(r.bottom) + ",W:" + IntText(RectWidth(r)) + ",H:" + IntText(RectHeight(r));
}

void Delay(std::int16_t ms) {
  // Read before ServeBusyWait, so time spent there counts towards the wait. The unsigned
  // difference survives a wrap of the tick count: from 4294967290 to 4 is 10.
  const std::uint32_t start = TickCount();
  if (ms <= 0) return;
  ServeBusyWait(ms);
  // Nothing is handled during the wait, so it may as well sleep to the tick it ends on:
  // the same end as spinning on the clock, without holding a processor.
  while (static_cast<std::uint32_t>(TickCount() - start) < static_cast<std::uint32_t>(ms)) {
    SleepUntilTick(start + static_cast<std::uint32_t>(ms));
  }
}

}  // namespace kelto
