// The version block: the product name, version and copyright line that every program
// linking the library carries in its own file, and the reading of such a block back from
// an executable file by path.
//
// A block is a 16-byte mark, the payload length and an FNV-1a checksum of the payload
// (each 32-bit little-endian), then the payload: pairs of zero-terminated texts, a
// sub-block path such as "\StringFileInfo\040904B0\ProductName" and its value.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelto {

// One text of a version block.
struct VersionEntry {
  std::string path;
  std::string value;
};

// The payload of the first well-formed block in the file at path; empty when the file
// cannot be read or carries no block.
std::vector<std::uint8_t> ReadVersionData(const std::string& path);

// The text stored under path in a payload (paths compare without regard to ASCII case);
// nothing when the payload holds no such text or is not well formed.
std::optional<std::string_view> QueryVersionValue(std::span<const std::uint8_t> payload,
                                                  std::string_view path);

// A complete block (mark, header and payload) holding entries, laid out exactly as the
// embedded one. Paths must not be empty and no text may hold a zero byte.
std::vector<std::uint8_t> EncodeVersionBlock(std::span<const VersionEntry> entries);

// The running program's own file, as the system reports it.
std::string ExecutablePath();

}  // namespace kelto
