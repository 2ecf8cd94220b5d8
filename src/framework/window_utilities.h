// The window, menu, resource and bitmap-file helpers: text width, centring a window over
// another, menu check marks, string resources and loading a bitmap file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/graphics.h"
#include "platform/messages.h"

namespace kelto {

// Width in pixels of text in the context's font, as a signed 16-bit value.
std::int16_t TextWidth(const DeviceContext& dc, std::string_view text);

// Moves window (keeping its size) so that its outer rectangle is centred over over's
// outer rectangle, with CentreIn on each axis; the result may lie partly off screen.
void CentreWindowOver(WindowHandle window, WindowHandle over);

// Checks (on) or unchecks the menu item with command id.
void CheckItem(MenuHandle menu, std::uint16_t id, bool on);

// String resource id, at most 255 bytes (never cutting a character in two); "" when the
// string table has no such string.
std::string LoadText(std::int32_t id);

// The Windows bitmap file at path at its own size, or none when path is not a regular
// file that can be read, is not a complete BMP file (its size must cover what its header
// describes), or is too large to be a picture we would show (LoadBmpFile).
std::unique_ptr<Bitmap> LoadBitmapFile(const std::string& path);

}  // namespace kelto
