// Read-only data compiled into the program from resources/: bitmaps, sounds, icons.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace kelto {

// The bytes of the resource file named by its path below resources/, for example
// "bitmaps/8300.bmp" or "sounds/CARD_FLICK.wav"; empty when there is no such file.
std::span<const std::uint8_t> ResourceBytes(std::string_view name);
// Lets the system take back the memory pages that hold nothing but bytes of a resource
// the program has decoded and keeps in its own form (a picture): they are read from the
// program file again should they ever be wanted.
void ReleaseResourcePages(std::span<const std::uint8_t> bytes);

}  // namespace kelto
