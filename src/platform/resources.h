// Read-only data compiled into the program from resources/: bitmaps, sounds, icons.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace kelto {

// The bytes of the resource file named by its path below resources/, for example
// "bitmaps/8300.bmp" or "sounds/CARD_FLICK.wav"; empty when there is no such file.
std::span<const std::uint8_t> ResourceBytes(std::string_view name);
// Lets the system take back the memory pages that hold the resources, once the program has
// decoded what it needs of them and keeps that in its own form (a picture): they are read
// from the program file again whenever they are next wanted (a sound played in place).
void ReleaseResourcePages();

}  // namespace kelto
