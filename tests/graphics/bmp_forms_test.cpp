// Every form of Windows bitmap file the loader accepts decodes to the picture it holds,
// also from a file that holds far more than its header declares, and the fuzzer's seed
// corpus holds exactly those forms.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/bmp_seeds.h"
#include "platform/graphics.h"

namespace kelto {
namespace {

TEST(BmpFormsTest, EveryFormDecodesToThePatternItHolds) {
  for (const seeds::Seed& seed : seeds::AllSeeds()) {
    SCOPED_TRACE(seed.name);
    const auto picture = LoadBmp(seed.bytes);
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->Width(), seeds::Width);
    ASSERT_EQ(picture->Height(), seeds::Height);
    for (int y = 0; y < seeds::Height; ++y) {
      for (int x = 0; x < seeds::Width; ++x) {
        const seeds::Rgb c = seeds::Palette[seeds::IndexAt(x, y, seed.twoColour)];
        const Colour got = picture->PixelAt(x, y);
        // Within what the form's channels can hold.
        const int tolerance = 1 << (8 - seed.channelBits);
        EXPECT_LT(std::abs(RedOf(got) - c.r), tolerance) << x << "," << y;
        EXPECT_LT(std::abs(GreenOf(got) - c.g), tolerance) << x << "," << y;
        EXPECT_LT(std::abs(BlueOf(got) - c.b), tolerance) << x << "," << y;
      }
    }
  }
}

// The bytes this process has read through read(2) and its kin so far; nothing where the
// system does not count them.
std::optional<std::uint64_t> BytesReadSoFar() {
  std::ifstream io("/proc/self/io");
  std::string name;
  std::uint64_t value = 0;
  while (io >> name >> value) {
    if (name == "rchar:") return value;
  }
  return std::nullopt;
}

std::uint32_t U32At(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

void PutU32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

using Piece = std::pair<std::uint64_t, const std::vector<std::uint8_t>*>;

// A picture file is read no further than its header declares (the headers and the pixel
// data), so a file padded far beyond that, or with a wide gap before its pixels, costs
// what the bare picture costs, and loads the same picture. The files are sparse: they
// take no room on the disk, but reading them whole would read every byte.
TEST(BmpFormsTest, AFileIsReadOnlyAsFarAsItsHeaderDeclares) {
  if (!BytesReadSoFar()) GTEST_SKIP() << "this system does not count the bytes a process reads";
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("kelto-bmp-forms-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "picture.bmp").string();
  // A sparse file of the size holding the pieces at their offsets.
  const auto write = [&](std::uint64_t size, const std::vector<Piece>& pieces) {
    std::filesystem::remove(path);
    std::ofstream(path, std::ios::binary).close();
    std::filesystem::resize_file(path, size);
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    for (const auto& [at, bytes] : pieces) {
      file.seekp(static_cast<std::streamoff>(at));
      file.write(reinterpret_cast<const char*>(bytes->data()),
                 static_cast<std::streamsize>(bytes->size()));
    }
  };
  constexpr std::uint64_t kPadded = std::uint64_t{511} << 20;
  constexpr std::uint32_t kGap = 100u << 20;
  for (const seeds::Seed& seed : seeds::AllSeeds()) {
    SCOPED_TRACE(seed.name);
    const auto bare = LoadBmp(seed.bytes);
    ASSERT_NE(bare, nullptr);
    // The rows moved kGap further on, behind a header that says so.
    std::vector<std::uint8_t> head(seed.bytes.begin(), seed.bytes.begin() + U32At(seed.bytes, 10));
    const std::vector<std::uint8_t> rows(seed.bytes.begin() + head.size(), seed.bytes.end());
    PutU32(head, 10, static_cast<std::uint32_t>(head.size()) + kGap);
    PutU32(head, 2, static_cast<std::uint32_t>(seed.bytes.size()) + kGap);
    struct Layout {
      const char* name;
      std::uint64_t size;
      std::vector<Piece> pieces;
    };
    // Runs said to take 500 MiB: no picture this size needs more than a few hundred bytes.
    std::vector<std::uint8_t> longRuns = seed.bytes;
    PutU32(longRuns, 34, 500u << 20);
    std::vector<Layout> layouts = {
        {"padded to 511 MiB", kPadded, {{0, &seed.bytes}}},
        {"a gap of 100 MiB before the pixels",
         head.size() + kGap + rows.size(),
         {{0, &head}, {head.size() + kGap, &rows}}},
    };
    const std::uint32_t compression = U32At(seed.bytes, 30);
    if (U32At(seed.bytes, 14) >= 40 && (compression == 1 || compression == 2)) {
      layouts.push_back({"run-length coded, said to take 500 MiB", kPadded, {{0, &longRuns}}});
    }
    for (const Layout& layout : layouts) {
      SCOPED_TRACE(layout.name);
      write(layout.size, layout.pieces);
      const std::uint64_t before = *BytesReadSoFar();
      const auto picture = LoadBmpFile(path);
      const std::uint64_t read = *BytesReadSoFar() - before;
      EXPECT_LT(read, std::uint64_t{1} << 20);
      ASSERT_NE(picture, nullptr);
      ASSERT_EQ(picture->Width(), bare->Width());
      ASSERT_EQ(picture->Height(), bare->Height());
      EXPECT_EQ(picture->Format(), bare->Format());
      for (int y = 0; y < bare->Height(); ++y) {
        for (int x = 0; x < bare->Width(); ++x) {
          ASSERT_EQ(picture->PixelAt(x, y), bare->PixelAt(x, y)) << x << "," << y;
        }
      }
    }
  }
  std::filesystem::remove_all(folder);
}

TEST(BmpFormsTest, TheSeedCorpusIsWhatTheSeedsAre) {
  const char* source = std::getenv("KELTO_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  for (const seeds::Seed& seed : seeds::AllSeeds()) {
    std::ifstream file(std::string(source) + "/fuzz/seeds/" + seed.name, std::ios::binary);
    ASSERT_TRUE(file) << seed.name << " is missing: run make_seeds";
    const std::vector<std::uint8_t> stored{std::istreambuf_iterator<char>(file), {}};
    EXPECT_EQ(stored, seed.bytes) << seed.name << " differs: run make_seeds";
  }
}

}  // namespace
}  // namespace kelto
