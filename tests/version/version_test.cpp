/*
 * Checks how version texts are read back from the block a file carries, first in the test
 * program's own executable and then in files built on the spot. The built files hold an encoded
 * block, whole, damaged or surrounded by filler, are written to a scratch folder and are read
 * through the same lookup calls. A file without a usable block must give size 0 and empty texts
 * rather than an error. One test works on the shared loaded info instead and releases it before it
 * ends.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "build_config.h"
#include "framework/version_info.h"
#include "platform/version_block.h"

namespace kelto {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Entries are stored under a full path, this prefix plus a name such as ProductName, while queries
// pass the name alone.
const std::string kTable = "\\StringFileInfo\\040904B0\\";

// A scratch folder for files made by one test, removed afterwards.
class VersionFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps two test programs running at once out of each other's folder. Tests
    // within one program reuse the same folder in turn, because TearDown removes it.
    dir_ = fs::temp_directory_path() / ("kelto-version-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Write(const std::string& name, const Bytes& bytes) {
    const fs::path path = dir_ / name;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // The stream is destroyed, and so flushed and closed, before the caller receives the path, so
    // a reader opened on it finds the bytes on disk.
    return path.string();
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  fs::path dir_;
};

Bytes Junk(std::size_t n, std::uint8_t seed) {
  Bytes b(n);
  // Repeatable filler: with seed 3 it starts 3, 34, 65. The i * 31 term alone would repeat every
  // 256 bytes; i >> 7 shifts the pattern by one after each 128.
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(seed + i * 31 + (i >> 7));
  return b;
}

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

TEST(VersionInfo, TheProgramReadsItsBlockBackFromItsOwnFile) {
  const std::string self = ExecutablePath();
  // As the system reports it: no case change, nothing dropped from the end.
  EXPECT_EQ(fs::path(self).filename(), "test_version");

  const VersionInfo info(self);
  EXPECT_GT(info.Size(), 0);
  EXPECT_EQ(ProductNameOf(info), "Kelto Solitaire");
  EXPECT_EQ(ProductVersionOf(info), KELTO_VERSION_TEXT);
  EXPECT_EQ(QueryVersionText(info, "FileVersion"), KELTO_VERSION_TEXT);
  EXPECT_EQ(QueryVersionText(info, "CompanyName"), "Orvane");
  EXPECT_EQ(LegalCopyrightOf(info), "Copyright \u00a9 2026 Orvane");
  EXPECT_EQ(QueryVersionText(info, "Comments"), "");
  EXPECT_EQ(QueryVersionText(info, ""), "");
}

TEST(VersionInfo, TheLoadedInfoServesTheWholeRun) {
  EXPECT_EQ(VersionInfoOf(nullptr).Size(), 0);
  EXPECT_EQ(ProductNameOf(VersionInfoOf(nullptr)), "");
  LoadVersionInfo(ExecutablePath());
  EXPECT_EQ(ProductNameOf(VersionInfoOf(nullptr)), "Kelto Solitaire");
  // Releasing returns the shared info to the empty state checked at the start.
  ReleaseVersionInfo();
  EXPECT_EQ(VersionInfoOf(nullptr).Size(), 0);
}

TEST_F(VersionFiles, FilesWithoutAWellFormedBlockGiveNoTexts) {
  const Bytes block =
      EncodeVersionBlock(std::vector<VersionEntry>{{kTable + "ProductName", "Other"}});
  Bytes badSum = block;
  badSum.at(block.size() - 2) ^= 0x20;  // a text changed under its checksum
  Bytes tooLong = block;
  tooLong.at(16) = 0xFF;  // a payload length past the end of the file
  tooLong.at(17) = 0xFF;
  const Bytes cut(block.begin(), block.end() - 1);
  // Sixteen bytes end just before the payload length, which starts at byte 16, so the mark stands
  // with nothing behind it.
  const Bytes markOnly(block.begin(), block.begin() + 16);
  fs::create_directories(Path("folder"));
  const std::string cases[] = {
      Path("missing"),
      Write("empty", {}),
      Write("junk", Junk(300000, 3)),
      Write("bad checksum", Join({Junk(100, 1), badSum, Junk(100, 2)})),
      Write("payload past the end", Join({Junk(100, 1), tooLong})),
      Write("cut short", Join({Junk(100, 1), cut})),
      Write("mark only", Join({Junk(100, 1), markOnly})),
      Path("folder"),
      "",
  };
  for (const std::string& path : cases) {
    const VersionInfo info(path);
    EXPECT_EQ(info.Size(), 0) << path;
    EXPECT_EQ(ProductNameOf(info), "") << path;
    EXPECT_EQ(ProductVersionOf(info), "") << path;
    EXPECT_EQ(LegalCopyrightOf(info), "") << path;
  }
}

TEST_F(VersionFiles, TheFirstGoodBlockIsFoundWhereverItLies) {
  const std::vector<VersionEntry> entries = {{kTable + "ProductName", "Far Away"},
                                             {kTable + "ProductVersion", "2.0.1.5"}};
  const Bytes block = EncodeVersionBlock(entries);
  Bytes decoy = EncodeVersionBlock(std::vector<VersionEntry>{{kTable + "ProductName", "Decoy"}});
  decoy.back() = 'x';  // no longer a pair of texts, nor matching its checksum
  // Blocks are searched in large pieces: place the good one across a piece's boundary,
  // with a broken one before it.
  for (const std::size_t offset : {std::size_t{0}, std::size_t{1} << 20, (std::size_t{1} << 20) - 7,
                                   (std::size_t{1} << 20) - 30, std::size_t{3} << 20}) {
    // At offset 0 there is no room for anything in front, so junk and decoy are added only for the
    // large offsets.
    const Bytes before = Join({Junk(offset > 500 ? 400 : 0, 9), offset > 500 ? decoy : Bytes{}});
    // The filler makes up the difference, so the block starts exactly at the offset. At 7 bytes
    // below 1 MiB the block's first 16 bytes are split 7 to 9; at 30 below, its 24 leading bytes
    // and 6 of payload come before the boundary.
    const Bytes file = Join({before, Junk(offset - before.size(), 5), block, Junk(1000, 7)});
    const VersionInfo info(Write("at" + std::to_string(offset), file));
    // Size counts the payload alone, without the 24 bytes that precede it in the block.
    EXPECT_EQ(info.Size(), static_cast<std::int32_t>(block.size() - 24)) << offset;
    EXPECT_EQ(ProductNameOf(info), "Far Away") << offset;
    EXPECT_EQ(ProductVersionOf(info), "2.0.1.5") << offset;
    EXPECT_EQ(LegalCopyrightOf(info), "") << offset;
  }
}

TEST_F(VersionFiles, TextsAreCutTo255BytesOnACharacterBoundary) {
  const std::string exact(255, 'a');
  const std::string twoByteAtTheEnd = std::string(254, 'b') + "\u00e9";  // 256 bytes
  const std::vector<VersionEntry> entries = {
      {kTable + "Exact", exact},
      {kTable + "Long", std::string(300, 'c')},
      {kTable + "Wide", twoByteAtTheEnd},
      {"\\StringFileInfo\\040704B0\\ProductName", "Elsewhere"},
  };
  const VersionInfo info(Write("long", EncodeVersionBlock(entries)));
  EXPECT_EQ(QueryVersionText(info, "Exact"), exact);
  EXPECT_EQ(QueryVersionText(info, "Long"), std::string(255, 'c'));
  // A cut at byte 255 would keep half of the two-byte character, so the whole character goes and
  // 254 bytes remain.
  EXPECT_EQ(QueryVersionText(info, "Wide"), std::string(254, 'b'));
  EXPECT_EQ(QueryVersionText(info, "exact"), exact);  // names ignore ASCII case
  EXPECT_EQ(ProductNameOf(info), "");                 // only the 040904B0 table is read
}

}  // namespace
}  // namespace kelto
