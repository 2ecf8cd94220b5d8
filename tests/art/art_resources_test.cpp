// Checks the compiled-in card artwork and icons: every bitmap the face renderer loads is
// present under its id, a valid uncompressed bottom-up BMP of the right size, depth and
// colours, and its drawing fills the box the renderer stretches it into.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/resources.h"

namespace kelto {
namespace {

std::uint32_t Le(std::span<const std::uint8_t> b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[at + static_cast<std::size_t>(i)];
  return v;
}

// A decoded BMP: its header fields and pixels as 0xRRGGBB, top row first.
struct Bmp {
  int width = 0;
  int height = 0;
  int bits = 0;
  std::vector<std::uint32_t> palette;
  std::vector<std::uint32_t> pixels;
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// Parses the bitmap forms the artwork uses; a failed expectation explains what is wrong.
std::optional<Bmp> ParseBmp(std::span<const std::uint8_t> b, const std::string& name) {
  SCOPED_TRACE(name);
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') {
    ADD_FAILURE() << "not a BMP";
    return std::nullopt;
  }
  EXPECT_EQ(Le(b, 2, 4), b.size()) << "file size field";
  EXPECT_EQ(Le(b, 14, 4), 40u) << "BITMAPINFOHEADER";
  Bmp bmp;
  bmp.width = static_cast<std::int32_t>(Le(b, 18, 4));
  bmp.height = static_cast<std::int32_t>(Le(b, 22, 4));
  bmp.bits = static_cast<int>(Le(b, 28, 2));
  EXPECT_GT(bmp.height, 0) << "rows are stored bottom-up";
  EXPECT_EQ(Le(b, 26, 2), 1u) << "planes";
  EXPECT_EQ(Le(b, 30, 4), 0u) << "BI_RGB, no compression";
  if (bmp.width <= 0 || bmp.height <= 0 || (bmp.bits != 1 && bmp.bits != 24)) {
    ADD_FAILURE() << "unexpected size or depth " << bmp.bits;
    return std::nullopt;
  }
  const std::size_t entries = bmp.bits == 1 ? 2 : 0;
  if (bmp.bits == 1) {
    EXPECT_TRUE(Le(b, 46, 4) == 0 || Le(b, 46, 4) == 2) << "palette length";
  }
  for (std::size_t i = 0; i < entries; ++i) {
    const std::size_t at = 54 + 4 * i;
    bmp.palette.push_back(Le(b, at + 2, 1) << 16 | Le(b, at + 1, 1) << 8 | Le(b, at, 1));
  }
  const std::size_t offset = Le(b, 10, 4);
  EXPECT_EQ(offset, 54 + 4 * entries) << "pixel data follows the palette";
  const std::size_t rowBytes = (static_cast<std::size_t>(bmp.width) * bmp.bits + 31) / 32 * 4;
  if (offset + rowBytes * static_cast<std::size_t>(bmp.height) != b.size()) {
    ADD_FAILURE() << "pixel data is not height rows of 4-byte padded width";
    return std::nullopt;
  }
  bmp.pixels.resize(static_cast<std::size_t>(bmp.width) * static_cast<std::size_t>(bmp.height));
  for (int y = 0; y < bmp.height; ++y) {
    const std::size_t row = offset + rowBytes * static_cast<std::size_t>(bmp.height - 1 - y);
    for (int x = 0; x < bmp.width; ++x) {
      std::uint32_t rgb;
      if (bmp.bits == 1) {
        const int bit = b[row + static_cast<std::size_t>(x / 8)] >> (7 - x % 8) & 1;
        rgb = bmp.palette[static_cast<std::size_t>(bit)];
      } else {
        const std::size_t at = row + 3 * static_cast<std::size_t>(x);
        rgb = Le(b, at + 2, 1) << 16 | Le(b, at + 1, 1) << 8 | Le(b, at, 1);
      }
      bmp.pixels[static_cast<std::size_t>(y * bmp.width + x)] = rgb;
    }
  }
  return bmp;
}

std::optional<Bmp> LoadArt(int id) {
  const std::string name = "bitmaps/" + std::to_string(id) + ".bmp";
  const auto bytes = ResourceBytes(name);
  if (bytes.empty()) {
    ADD_FAILURE() << name << " is missing";
    return std::nullopt;
  }
  return ParseBmp(bytes, name);
}

constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kRed = 0xBA1612;  // RGB(186, 22, 18)
constexpr std::uint32_t kWhite = 0xFFFFFF;

// The smallest box holding every pixel of colour `ink`: left, top, right, bottom (inclusive).
struct InkBox {
  int left, top, right, bottom;
};
InkBox InkBoxOf(const Bmp& bmp, std::uint32_t ink) {
  InkBox box{bmp.width, bmp.height, -1, -1};
  for (int y = 0; y < bmp.height; ++y) {
    for (int x = 0; x < bmp.width; ++x) {
      if (bmp.At(x, y) != ink) continue;
      box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
             std::max(box.bottom, y)};
    }
  }
  return box;
}

TEST(ArtResources, RankGlyphsAreTwoColourAndFillTheirBox) {
  for (int rank = 0; rank < 13; ++rank) {
    for (const auto& [base, ink] : {std::pair{8301, kBlack}, std::pair{8321, kRed}}) {
      const int id = base + rank;
      SCOPED_TRACE(id);
      const auto bmp = LoadArt(id);
      if (!bmp) continue;
      EXPECT_EQ(bmp->bits, 1);
      EXPECT_GE(bmp->width, 62);
      EXPECT_LE(bmp->width, 71);
      EXPECT_GE(bmp->height, 104);
      EXPECT_LE(bmp->height, 110);
      EXPECT_EQ(bmp->palette, (std::vector<std::uint32_t>{ink, kWhite}));
      // The renderer stretches the whole bitmap onto the corner index: the glyph has to
      // reach from top to bottom, with white left around it.
      const InkBox box = InkBoxOf(*bmp, ink);
      EXPECT_LE(box.top, 4);
      EXPECT_GE(box.bottom, bmp->height - 5);
      EXPECT_GE(box.left, 1);
      EXPECT_LE(box.right, bmp->width - 2);
      EXPECT_EQ(bmp->At(0, 0), kWhite);
    }
  }
}

TEST(ArtResources, SameRankHasTheSameGlyphInBothColours) {
  for (int rank = 0; rank < 13; ++rank) {
    const auto black = LoadArt(8301 + rank);
    const auto red = LoadArt(8321 + rank);
    if (!black || !red) continue;
    ASSERT_EQ(black->pixels.size(), red->pixels.size()) << rank;
    for (std::size_t i = 0; i < black->pixels.size(); ++i) {
      ASSERT_EQ(black->pixels[i] == kBlack, red->pixels[i] == kRed) << rank << " pixel " << i;
    }
  }
}

// The small cards' ten: a "1" and a "0", each stretched over whole pixel columns, so each
// fills its bitmap from side to side, stands as tall as the glyphs, and is in both colours.
TEST(ArtResources, TheSmallCardsTenPiecesFillTheirWidthInBothColours) {
  for (const int piece : {0, 1}) {
    const auto black = LoadArt(8314 + piece);
    const auto red = LoadArt(8334 + piece);
    if (!black || !red) continue;
    for (const auto& [bmp, ink] : {std::pair{&*black, kBlack}, std::pair{&*red, kRed}}) {
      SCOPED_TRACE(testing::Message() << "piece " << piece << " ink " << ink);
      EXPECT_EQ(bmp->bits, 1);
      EXPECT_EQ(bmp->height, 106);
      EXPECT_EQ(bmp->palette, (std::vector<std::uint32_t>{ink, kWhite}));
      const InkBox box = InkBoxOf(*bmp, ink);
      EXPECT_EQ(box.left, 0);
      EXPECT_EQ(box.right, bmp->width - 1);
      EXPECT_EQ(box.top, 2);
      EXPECT_EQ(box.bottom, bmp->height - 3);
      // Turned through 180 degrees each piece is itself, as the corner turned shows it.
      for (int y = 0; y < bmp->height; ++y) {
        for (int x = 0; x < bmp->width; ++x) {
          ASSERT_EQ(bmp->At(x, y), bmp->At(bmp->width - 1 - x, bmp->height - 1 - y));
        }
      }
    }
    ASSERT_EQ(black->pixels.size(), red->pixels.size());
    for (std::size_t i = 0; i < black->pixels.size(); ++i) {
      ASSERT_EQ(black->pixels[i] == kBlack, red->pixels[i] == kRed) << piece << " pixel " << i;
    }
  }
  // The "1" is a plain bar; the "0" is open in the middle.
  if (const auto zero = LoadArt(8315)) {
    EXPECT_EQ(zero->At(zero->width / 2, zero->height / 2), kWhite);
    EXPECT_EQ(zero->At(0, zero->height / 2), kBlack);
  }
}

TEST(ArtResources, SuitSymbolsHaveTheirSizesAndColours) {
  struct Expect {
    int id, width, height;
    std::uint32_t ink;
  };
  for (const Expect& e : {Expect{8355, 189, 188, kBlack}, Expect{8356, 149, 200, kRed},
                          Expect{8357, 159, 195, kRed}, Expect{8358, 154, 199, kBlack}}) {
    SCOPED_TRACE(e.id);
    const auto bmp = LoadArt(e.id);
    if (!bmp) continue;
    EXPECT_EQ(bmp->bits, 1);
    EXPECT_EQ(bmp->width, e.width);
    EXPECT_EQ(bmp->height, e.height);
    EXPECT_EQ(bmp->palette, (std::vector<std::uint32_t>{e.ink, kWhite}));
    // A pip fills its bitmap across one dimension at least, and is centred in the other.
    const InkBox box = InkBoxOf(*bmp, e.ink);
    const bool fillsWidth = box.left <= 4 && box.right >= e.width - 5;
    const bool fillsHeight = box.top <= 4 && box.bottom >= e.height - 5;
    EXPECT_TRUE(fillsWidth || fillsHeight);
    EXPECT_LE(std::abs(box.left - (e.width - 1 - box.right)), 2);
    EXPECT_LE(std::abs(box.top - (e.height - 1 - box.bottom)), 2);
  }
}

TEST(ArtResources, PicturesAreTrueColourAndCourtsAreDoubleEnded) {
  for (int id : {8300, 8378, 8379, 8380, 8381, 8382, 8383, 8384, 8385, 8386, 8387, 8388, 8389}) {
    SCOPED_TRACE(id);
    const auto bmp = LoadArt(id);
    if (!bmp) continue;
    EXPECT_EQ(bmp->bits, 24);
    EXPECT_EQ(bmp->width, 165);
    EXPECT_EQ(bmp->height, 269);
    int coloured = 0;
    for (std::uint32_t px : bmp->pixels) coloured += px != kWhite;
    EXPECT_GT(coloured, static_cast<int>(bmp->pixels.size()) / 8) << "picture is nearly empty";
    if (id == 8300) continue;
    // A court figure is turned through 180 degrees about the centre for its lower half.
    int differing = 0;
    for (int y = 0; y < bmp->height; ++y) {
      for (int x = 0; x < bmp->width; ++x) {
        differing += bmp->At(x, y) != bmp->At(bmp->width - 1 - x, bmp->height - 1 - y);
      }
    }
    EXPECT_EQ(differing, 0);
  }
}

TEST(ArtResources, CourtsOfOneSuitOrRankAreAllDifferent) {
  std::vector<std::vector<std::uint32_t>> seen;
  for (int id = 8378; id <= 8389; ++id) {
    const auto bmp = LoadArt(id);
    if (!bmp) continue;
    for (const auto& other : seen) EXPECT_NE(other, bmp->pixels) << id << " repeats a picture";
    seen.push_back(bmp->pixels);
  }
}

// The program reads the artwork through its bitmap service; the files must come out of it
// in their own form and with their own colours (the renderer copies them, never recolours).
TEST(ArtResources, BitmapServiceReadsEveryFileInItsOwnColours) {
  std::vector<int> ids = {8300, 8355, 8356, 8357, 8358};
  for (int id = 8301; id <= 8313; ++id) ids.push_back(id);
  for (int id = 8321; id <= 8333; ++id) ids.push_back(id);
  for (int id = 8378; id <= 8389; ++id) ids.push_back(id);
  for (int id : ids) {
    SCOPED_TRACE(id);
    const auto file = LoadArt(id);
    const auto bitmap = LoadResourceBitmap(id);
    ASSERT_TRUE(file && bitmap);
    EXPECT_EQ(bitmap->Width(), file->width);
    EXPECT_EQ(bitmap->Height(), file->height);
    EXPECT_EQ(bitmap->Format(), file->bits == 1 ? BitmapFormat::Mono : BitmapFormat::Rgb24);
    // Compare a column through the middle, which crosses ink and paper in every picture.
    const int x = file->width / 2;
    for (int y = 0; y < file->height; ++y) {
      const std::uint32_t rgb = file->At(x, y);
      ASSERT_EQ(bitmap->PixelAt(x, y),
                Rgb(static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                    static_cast<std::uint8_t>(rgb)))
          << "row " << y;
    }
  }
}

TEST(ArtResources, IconIsPngAtEverySize) {
  for (int size : {16, 24, 32, 48, 64, 128, 256}) {
    const std::string name = "icons/mainicon-" + std::to_string(size) + ".png";
    SCOPED_TRACE(name);
    const auto b = ResourceBytes(name);
    ASSERT_GE(b.size(), 33u);
    const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    EXPECT_TRUE(std::equal(signature, signature + 8, b.begin()));
    const auto be32 = [&](std::size_t at) {
      return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 |
             std::uint32_t{b[at + 2]} << 8 | b[at + 3];
    };
    EXPECT_EQ(std::string(b.begin() + 12, b.begin() + 16), "IHDR");
    EXPECT_EQ(be32(16), static_cast<std::uint32_t>(size));
    EXPECT_EQ(be32(20), static_cast<std::uint32_t>(size));
  }
}

}  // namespace
}  // namespace kelto
