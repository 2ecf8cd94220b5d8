// Read-only data compiled into the program from resources/: bitmaps, sounds, icons.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace kelto {

// The bytes of the resource file named by its path below resources/, for example
// "bitmaps/8300.bmp" or "sounds/CARD_FLICK.wav"; empty when there is no such file.
std::span<const std::uint8_t> ResourceBytes(std::string_view name);

}  // namespace kelto
