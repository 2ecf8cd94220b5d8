#include "platform/version_block.h"

#include <QCoreApplication>
#include <QString>
#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <system_error>

#if defined(__linux__)
#include <limits.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "build_config.h"

namespace kelto {
namespace {

constexpr std::string_view kProductName = "Kelto Solitaire";
constexpr std::string_view kCompanyName = "Orvane";
constexpr std::string_view kCopyright = "Copyright \u00a9 2026 Orvane";
constexpr std::string_view kVersion = KELTO_VERSION_TEXT;

static_assert(std::count(kVersion.begin(), kVersion.end(), '.') == 3,
              "the project version must have four numbers");

// A texts pair as the compile-time builder sees it.
struct ConstEntry {
  std::string_view path;
  std::string_view value;
};

constexpr ConstEntry kEntries[] = {
    {"\\StringFileInfo\\040904B0\\CompanyName", kCompanyName},
    {"\\StringFileInfo\\040904B0\\FileDescription", kProductName},
    {"\\StringFileInfo\\040904B0\\FileVersion", kVersion},
    {"\\StringFileInfo\\040904B0\\LegalCopyright", kCopyright},
    {"\\StringFileInfo\\040904B0\\ProductName", kProductName},
    {"\\StringFileInfo\\040904B0\\ProductVersion", kVersion},
};

constexpr std::size_t kMarkSize = 16;
constexpr std::size_t kHeaderSize = kMarkSize + 8;
constexpr std::uint32_t kMaxPayload = 64 * 1024;

constexpr std::uint32_t Fnv1a(const std::uint8_t* data, std::size_t size) {
  std::uint32_t h = 2166136261u;
  for (std::size_t i = 0; i < size; ++i) {
    h ^= data[i];
    h *= 16777619u;
  }
  return h;
}

constexpr void PutU32(std::uint8_t* at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

constexpr std::uint32_t GetU32(const std::uint8_t* at) {
  return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
         static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

constexpr std::size_t EmbeddedPayloadSize() {
  std::size_t n = 0;
  for (const ConstEntry& e : kEntries) n += e.path.size() + e.value.size() + 2;
  return n;
}

}  // namespace

using VersionBlockBytes = std::array<std::uint8_t, kHeaderSize + EmbeddedPayloadSize()>;

namespace {

using Block = VersionBlockBytes;

constexpr Block BuildBlock() {
  // The mark exists only here and in the block itself; the reader takes it from the block,
  // so no second copy of it sits in the program's data to be mistaken for the block.
  constexpr std::string_view mark = "\x89KELTO-VERSION\r\n";
  static_assert(mark.size() == kMarkSize);
  Block b{};
  std::size_t at = 0;
  for (char c : mark) b[at++] = static_cast<std::uint8_t>(c);
  at = kHeaderSize;
  for (const ConstEntry& e : kEntries) {
    for (char c : e.path) b[at++] = static_cast<std::uint8_t>(c);
    b[at++] = 0;
    for (char c : e.value) b[at++] = static_cast<std::uint8_t>(c);
    b[at++] = 0;
  }
  const std::size_t payload = b.size() - kHeaderSize;
  PutU32(b.data() + kMarkSize, static_cast<std::uint32_t>(payload));
  PutU32(b.data() + kMarkSize + 4, Fnv1a(b.data() + kHeaderSize, payload));
  return b;
}

}  // namespace

// Kept even where nothing reads it: the block is found in the executable's file, not
// through a symbol. It has a plain C name so that a link can ask for it by name
// (--undefined=kelto_version_block) in programs that never read their version.
extern "C" {
extern const VersionBlockBytes kelto_version_block;
}
[[gnu::used]] constinit const VersionBlockBytes kelto_version_block = BuildBlock();

namespace {

std::span<const std::uint8_t> Mark() {
  return std::span(kelto_version_block).first(kMarkSize);
}

// Walks the zero-terminated pairs of a payload; false when it is not made only of pairs.
template <typename Visit>
bool ForEachPair(std::span<const std::uint8_t> payload, Visit visit) {
  std::size_t at = 0;
  while (at < payload.size()) {
    std::string_view texts[2];
    for (std::string_view& text : texts) {
      const auto* begin = payload.data() + at;
      const auto* end = std::find(begin, payload.data() + payload.size(), std::uint8_t{0});
      if (end == payload.data() + payload.size()) return false;
      text = std::string_view(reinterpret_cast<const char*>(begin),
                              static_cast<std::size_t>(end - begin));
      at += text.size() + 1;
    }
    if (texts[0].empty()) return false;
    if (!visit(texts[0], texts[1])) return true;
  }
  return true;
}

bool SamePath(std::string_view a, std::string_view b) {
  const auto lower = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

// A file read with the C library's plain calls: no stream machinery (and no locale of
// the C++ library) is set up at every start just to read a few bytes.
using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

bool ReadAt(std::FILE* file, std::uint64_t offset, std::span<std::uint8_t> bytes) {
  if (std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0) return false;
  return std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

// The payload of a well-formed block starting at offset of the file, or nothing.
std::optional<std::vector<std::uint8_t>> BlockAt(std::FILE* file, std::uint64_t offset) {
  std::array<std::uint8_t, kHeaderSize> header{};
  if (!ReadAt(file, offset, header)) return std::nullopt;
  if (!std::equal(header.begin(), header.begin() + kMarkSize, Mark().begin())) {
    return std::nullopt;
  }
  const std::uint32_t size = GetU32(header.data() + kMarkSize);
  const std::uint32_t sum = GetU32(header.data() + kMarkSize + 4);
  if (size == 0 || size > kMaxPayload) return std::nullopt;
  std::vector<std::uint8_t> payload(size);
  if (std::fread(payload.data(), 1, size, file) != size) return std::nullopt;
  if (Fnv1a(payload.data(), payload.size()) != sum) return std::nullopt;
  if (!ForEachPair(payload, [](std::string_view, std::string_view) { return true; })) {
    return std::nullopt;
  }
  return payload;
}

// Where this program's own block lies in the file the program runs from, when the file
// at path is that one: the block is read there at once instead of searched for through
// megabytes of the file. Nothing when it cannot be told.
std::optional<std::uint64_t> OwnBlockOffset([[maybe_unused]] const std::string& path) {
#if defined(__linux__)
  struct stat file {};
  struct stat self {};
  if (::stat(path.c_str(), &file) != 0 || ::stat("/proc/self/exe", &self) != 0 ||
      file.st_dev != self.st_dev || file.st_ino != self.st_ino) {
    return std::nullopt;
  }
  struct Search {
    std::uintptr_t address;
    std::optional<std::uint64_t> offset;
  } search{reinterpret_cast<std::uintptr_t>(kelto_version_block.data()), std::nullopt};
  // The loaded segment of the program that holds the block, and so its place in the file.
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* data) {
        auto& found = *static_cast<Search*>(data);
        for (int i = 0; i < info->dlpi_phnum; ++i) {
          const ElfW(Phdr)& segment = info->dlpi_phdr[i];
          const std::uintptr_t start = info->dlpi_addr + segment.p_vaddr;
          if (segment.p_type == PT_LOAD && found.address >= start &&
              found.address - start < segment.p_filesz) {
            found.offset = segment.p_offset + (found.address - start);
            return 1;
          }
        }
        return 0;
      },
      &search);
  return search.offset;
#else
  return std::nullopt;
#endif
}

}  // namespace

std::vector<std::uint8_t> ReadVersionData(const std::string& path) {
  // Only regular files: a device or a pipe could be read forever.
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return {};
  const File file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) return {};
  if (const std::optional<std::uint64_t> own = OwnBlockOffset(path)) {
    if (auto payload = BlockAt(file.get(), *own)) return std::move(*payload);
  }
  const auto mark = Mark();
  const std::boyer_moore_horspool_searcher searcher(mark.begin(), mark.end());
  constexpr std::size_t kChunk = 1 << 20;
  std::vector<std::uint8_t> buffer;
  std::uint64_t bufferStart = 0;  // file offset of buffer[0]
  for (;;) {
    const std::size_t kept = buffer.size();
    buffer.resize(kept + kChunk);
    if (std::fseek(file.get(), static_cast<long>(bufferStart + kept), SEEK_SET) != 0) return {};
    const std::size_t got = std::fread(buffer.data() + kept, 1, kChunk, file.get());
    buffer.resize(kept + got);
    for (auto it = buffer.begin();;) {
      it = std::search(it, buffer.end(), searcher);
      if (it == buffer.end()) break;
      const std::uint64_t offset = bufferStart + static_cast<std::uint64_t>(it - buffer.begin());
      if (auto payload = BlockAt(file.get(), offset)) return std::move(*payload);
      ++it;
    }
    if (got == 0) return {};
    // Keep the tail that could be the start of a mark cut by the chunk boundary.
    const std::size_t tail = std::min(buffer.size(), kMarkSize - 1);
    bufferStart += buffer.size() - tail;
    buffer.erase(buffer.begin(), buffer.end() - static_cast<std::ptrdiff_t>(tail));
  }
}

std::optional<std::string_view> QueryVersionValue(std::span<const std::uint8_t> payload,
                                                  std::string_view path) {
  std::optional<std::string_view> found;
  const bool wellFormed = ForEachPair(payload, [&](std::string_view key, std::string_view value) {
    if (!SamePath(key, path)) return true;
    found = value;
    return false;
  });
  if (!wellFormed) return std::nullopt;
  return found;
}

std::vector<std::uint8_t> EncodeVersionBlock(std::span<const VersionEntry> entries) {
  const auto mark = Mark();
  std::vector<std::uint8_t> block(mark.begin(), mark.end());
  block.resize(kHeaderSize);
  for (const VersionEntry& e : entries) {
    block.insert(block.end(), e.path.begin(), e.path.end());
    block.push_back(0);
    block.insert(block.end(), e.value.begin(), e.value.end());
    block.push_back(0);
  }
  const std::size_t payload = block.size() - kHeaderSize;
  PutU32(block.data() + kMarkSize, static_cast<std::uint32_t>(payload));
  PutU32(block.data() + kMarkSize + 4, Fnv1a(block.data() + kHeaderSize, payload));
  return block;
}

std::string ExecutablePath() {
#if defined(__linux__)
  std::array<char, PATH_MAX + 1> link{};
  const ssize_t n = readlink("/proc/self/exe", link.data(), PATH_MAX);
  if (n > 0) return std::string(link.data(), static_cast<std::size_t>(n));
#endif
  if (QCoreApplication::instance() == nullptr) return {};
  return QCoreApplication::applicationFilePath().toStdString();
}

}  // namespace kelto
