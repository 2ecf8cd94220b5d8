/*
 * Small helpers that put the platform's text measuring, window placement, menu, string resource
 * and bitmap calls into the forms the framework uses, narrowing or cutting results where needed.
 */
#include "framework/window_utilities.h"

#include <algorithm>
#include <limits>

#include "framework/utilities.h"
#include "platform/menus.h"
#include "platform/resource_script.h"
#include "platform/window_system.h"

namespace kelto {

std::int16_t TextWidth(const DeviceContext& dc, std::string_view text) {
  const std::int32_t width = dc.TextWidth(text);
  // Clamped rather than cut to 16 bits: a width of 40000 gives 32767, where a plain cast would
  // turn negative.
  return static_cast<std::int16_t>(std::clamp<std::int32_t>(
      width, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
}

void CentreWindowOver(WindowHandle window, WindowHandle over) {
  if (!IsWindow(window) || !IsWindow(over)) return;
  const Rect mine = WindowRect(window);
  const Rect theirs = WindowRect(over);
  // A window 200 wide over one spanning 100 to 500 gets left 100 + (401 - 200) / 2 = 200.
  SetWindowPosition(window, CentreIn(RectWidth(mine), theirs.left, theirs.right),
                    CentreIn(RectHeight(mine), theirs.top, theirs.bottom));
}

void CheckItem(MenuHandle menu, std::uint16_t id, bool on) {
  CheckMenuCommand(menu, id, on);
}

std::string LoadText(std::int32_t id) {
  const StringResource* found = FindStringResource(id);
  // An unknown id gives an empty text, not a failure.
  if (found == nullptr) return {};
  std::string_view text = found->text;
  if (text.size() <= ShortTextLimit) return std::string(text);
  std::size_t end = ShortTextLimit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0u) == 0x80u) --end;
  return std::string(text.substr(0, end));
}

std::unique_ptr<Bitmap> LoadBitmapFile(const std::string& path) {
  // The picture the player names may be anything: the loader looks at what it opened.
  return LoadBmpFile(path);
}

}  // namespace kelto
