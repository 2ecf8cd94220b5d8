#include "framework/window_utilities.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <vector>

#include "framework/utilities.h"
#include "platform/menus.h"
#include "platform/resource_script.h"
#include "platform/window_system.h"

namespace kelto {
namespace {

// Bigger than any picture a table would show; a file this large is refused unread.
constexpr std::uint64_t LargestBitmapFile = 256u << 20;

std::uint32_t Read32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
         static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t Read16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

// Whether the file holds everything its headers describe. The desktop's decoder would take
// a cut-off file and show what was never there.
bool CompleteBmp(const std::vector<std::uint8_t>& b) {
  constexpr std::size_t FileHeader = 14;
  if (b.size() < FileHeader + 12 || b[0] != 'B' || b[1] != 'M') return false;
  const std::uint64_t size = b.size();
  const std::uint32_t declared = Read32(b, 2);
  const std::uint32_t pixelsAt = Read32(b, 10);
  const std::uint32_t infoSize = Read32(b, 14);
  if (declared != 0 && declared > size) return false;
  if (infoSize < 12 || FileHeader + infoSize > size || pixelsAt > size) return false;
  std::int64_t width = 0;
  std::int64_t height = 0;
  std::uint32_t bits = 0;
  std::uint32_t compression = 0;
  std::uint32_t imageSize = 0;
  if (infoSize == 12) {
    width = Read16(b, 18);
    height = Read16(b, 20);
    bits = Read16(b, 24);
  } else {
    if (infoSize < 40) return false;
    width = static_cast<std::int32_t>(Read32(b, 18));
    height = static_cast<std::int32_t>(Read32(b, 22));
    bits = Read16(b, 28);
    compression = Read32(b, 30);
    imageSize = Read32(b, 34);
  }
  if (height < 0) height = -height;
  if (width <= 0 || height <= 0 || width > 32767 || height > 32767) return false;
  if (pixelsAt < FileHeader + infoSize) return false;
  switch (compression) {
    case 0:  // plain rows
    case 3:  // bit fields
    case 6: {
      if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
        return false;
      }
      const std::uint64_t stride = (static_cast<std::uint64_t>(width) * bits + 31) / 32 * 4;
      return pixelsAt + stride * static_cast<std::uint64_t>(height) <= size;
    }
    case 1:  // run-length coded: the header says how long the data is, when it says
    case 2:
      return imageSize == 0 || static_cast<std::uint64_t>(pixelsAt) + imageSize <= size;
    default:
      return false;
  }
}

}  // namespace

std::int16_t TextWidth(const DeviceContext& dc, std::string_view text) {
  const std::int32_t width = dc.TextWidth(text);
  return static_cast<std::int16_t>(std::clamp<std::int32_t>(
      width, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
}

void CentreWindowOver(WindowHandle window, WindowHandle over) {
  if (!IsWindow(window) || !IsWindow(over)) return;
  const Rect mine = WindowRect(window);
  const Rect theirs = WindowRect(over);
  SetWindowPosition(window, CentreIn(RectWidth(mine), theirs.left, theirs.right),
                    CentreIn(RectHeight(mine), theirs.top, theirs.bottom));
}

void CheckItem(MenuHandle menu, std::uint16_t id, bool on) {
  CheckMenuCommand(menu, id, on);
}

std::string LoadText(std::int32_t id) {
  const StringResource* found = FindStringResource(id);
  if (found == nullptr) return {};
  std::string_view text = found->text;
  if (text.size() <= ShortTextLimit) return std::string(text);
  std::size_t end = ShortTextLimit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0u) == 0x80u) --end;
  return std::string(text.substr(0, end));
}

std::unique_ptr<Bitmap> LoadBitmapFile(const std::string& path) {
  if (path.empty()) return nullptr;
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return nullptr;
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  if (!file) return nullptr;
  const std::streamoff size = file.tellg();
  if (size <= 0 || static_cast<std::uint64_t>(size) > LargestBitmapFile) return nullptr;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  file.seekg(0);
  if (!file.read(reinterpret_cast<char*>(bytes.data()), size)) return nullptr;
  if (!CompleteBmp(bytes)) return nullptr;
  return LoadBmp(bytes);
}

}  // namespace kelto
