// Every form of Windows bitmap file the loader accepts decodes to the picture it holds,
// and the fuzzer's seed corpus holds exactly those forms.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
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
