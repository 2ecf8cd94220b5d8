// The ten's corner index at every card size: legible beside the other ranks at the small
// sizes, where the regular glyph's two digits run together, and every other pixel of every
// face exactly as it was before the small cards got a ten of their own.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "cards/card.h"
#include "faces/card_renderer.h"
#include "platform/graphics.h"
#include "platform/graphics_qt.h"

namespace kelto {
namespace {

constexpr int TenRank = 9;

// How much ink a pixel holds, 0 (paper) to 1 (the glyph's own colour): red glyphs are
// measured against their red, so that both colours are judged alike.
double InkOf(Colour c, bool red) {
  const auto grey = [](Colour v) {
    return (RedOf(v) * 11 + GreenOf(v) * 16 + BlueOf(v) * 5) / 32.0;
  };
  const double ink = grey(red ? Rgb(186, 22, 18) : Rgb(0, 0, 0));
  return std::clamp((255.0 - grey(c)) / (255.0 - ink), 0.0, 1.0);
}

// The strongest ink of each stroke met along the middle row of the corner index, from the
// margin to the first column of pips; a stroke is a run of pixels holding more than a
// quarter of ink. For the turned corner the row and columns are those of the card turned
// round.
std::vector<double> StrokesAcrossTheMiddle(const Bitmap& face, const CardMeasures& m, bool red,
                                           bool turned) {
  const std::int32_t y = m.cornerY + m.indexHeight / 2;
  std::vector<double> strokes;
  bool inStroke = false;
  for (std::int32_t x = m.cornerX - 1; x < m.pictureFrame.left + 1; ++x) {
    const Colour c = turned ? face.PixelAt(m.width - 1 - x, m.height - 1 - y) : face.PixelAt(x, y);
    const double ink = InkOf(c, red);
    if (ink <= 0.25) {
      inStroke = false;
      continue;
    }
    if (!inStroke) strokes.push_back(0.0);
    inStroke = true;
    strokes.back() = std::max(strokes.back(), ink);
  }
  return strokes;
}

// Across its middle a legible "10" shows the "1" and the left and right sides of the "0",
// each apart from the next by paper and each near full ink, as the strokes of the other
// ranks are. Squeezed into a narrow corner, the regular glyph gave one or two grey strokes.
TEST(TenIndexTest, ReadsAsAOneAndAnOpenZeroAtEverySize) {
  for (int size = 1; size <= CardSizeCount; ++size) {
    const CardMeasures m = MeasureCard(size);
    for (const int suit : {Spades, Hearts}) {
      const auto face = FaceFor(size, FaceKey(TenRank, suit));
      for (const bool turned : {false, true}) {
        SCOPED_TRACE(testing::Message()
                     << "size " << size << " suit " << suit << (turned ? " turned" : " upright"));
        const std::vector<double> strokes =
            StrokesAcrossTheMiddle(*face, m, suit == Hearts, turned);
        ASSERT_EQ(strokes.size(), 3u);
        for (const double ink : strokes) EXPECT_GE(ink, 0.9);
      }
    }
  }
}

// FNV-1a over the colours of every pixel of the faces added, in order.
class PixelDigest {
 public:
  void Add(const Bitmap& face) {
    const QImage rgb = ImageOf(face).convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(rgb.constScanLine(y));
      for (int x = 0; x < rgb.width(); ++x) {
        for (int byte = 0; byte < 3; ++byte) {
          value_ ^= row[x] >> (8 * byte) & 0xFF;
          value_ *= 1099511628211u;
        }
      }
    }
  }
  std::uint64_t Value() const { return value_; }

 private:
  std::uint64_t value_ = 14695981039346656037u;
};

// The digests of the faces of each size as they were drawn before the small cards got a
// ten of their own: the 48 faces other than the tens, in suit and rank order, and the four
// tens, pinned where the regular ten was already legible and stays (0 where it is drawn
// anew).
struct SizeDigests {
  std::uint64_t others;
  std::uint64_t tens;
};
// clang-format off
constexpr SizeDigests Before[CardSizeCount] = {
    {0xdf35c351d6bf5358u, 0},  // 1
    {0x67907d2ab567fa65u, 0},  // 2
    {0x56c805a7f61f6515u, 0},  // 3
    {0x68a321e806658feeu, 0},  // 4
    {0x9644c3fa5a80374bu, 0},  // 5
    {0xda9670fb39f0ef12u, 0},  // 6
    {0x7c84c7f72d7df3d1u, 0},  // 7
    {0x797be456dd90f61au, 0},  // 8
    {0x5408e31bbab08bb6u, 0},  // 9
    {0x653a2d871599af25u, 0},  // 10
    {0x44a6c548b7c5c33du, 0},  // 11
    {0x2e573b5dfff46ce5u, 0},  // 12
    {0xe3b83b9c5b1b606bu, 0},  // 13
    {0xdf7f24fe551c289du, 0},  // 14
    {0xfa603148d7479496u, 0},  // 15
    {0x13f917263098a06du, 0},  // 16
    {0xb2a810098bcd187cu, 0},  // 17
    {0x78ed73755cb3c068u, 0},  // 18
    {0xa75b5ff321712420u, 0},  // 19
    {0x68d71b7fcd604677u, 0},  // 20
    {0xc3829ad480ca6facu, 0},  // 21
    {0x7f0198648f82bf6cu, 0x1a49a37565f7198du},  // 22
    {0x65b6ffdbbe0b3ac9u, 0x2f2cdf13eb137f25u},  // 23
    {0x03dd5286bcad53c2u, 0x7dd8add1b633dce5u},  // 24
    {0x23aaadc2092df0a5u, 0x0e0b9c00e8c154ddu},  // 25
    {0x00ad6739131fe67eu, 0xafd4fbbd5d872f7du},  // 26
    {0x405009486a6c13a0u, 0x180038b463ebc9f9u},  // 27
    {0xb69b7077d091aadau, 0x210b60ced1810505u},  // 28
    {0x8a441c6d361c401bu, 0x844e13167777d215u},  // 29
    {0xc93f9d6dcc4a9d32u, 0xe7196255fdffd609u},  // 30
    {0xd24d40c9122b28dcu, 0x0ff03a8ce7b04d75u},  // 31
    {0x3510be0f5eeb3bffu, 0x9e78d0274941b245u},  // 32
    {0xa70cbb470cc2a2bdu, 0x8a5201f8091054d1u},  // 33
    {0xf3886622cb3b9847u, 0x6517a160edaaeb5du},  // 34
    {0x7cbb958739d29d41u, 0x4d7a146fea6af9b1u},  // 35
    {0xe81770110fb736f6u, 0x854f8b97bc052ea1u},  // 36
    {0x735a89aab5c18ff2u, 0xd93bf4ede380bc4du},  // 37
    {0xc73dd7ae36b12e6bu, 0x7707c2283ab3c601u},  // 38
    {0xf36763e323d64fefu, 0x8aab525d59d38279u},  // 39
    {0xbb0ceca5fb2be822u, 0xb90c948f4364810du},  // 40
    {0x0ce5dedb82c8f86du, 0x2cf01380e22727d1u},  // 41
    {0xdad4a548f4bc9a47u, 0xca470cb9602a34cdu},  // 42
    {0x21fd57e3d8515637u, 0xf5479bdd7967a945u},  // 43
    {0x2e65a9bcaec22d56u, 0x68e9ecb39c0ac4a1u},  // 44
    {0x749ed76ca86ddd4du, 0xae07e4e7349a0fd1u},  // 45
    {0x3014ff9d29e0c5ccu, 0x8942b0019eaae2bdu},  // 46
    {0x2683e957d944fda3u, 0x56dc06793e67ca55u},  // 47
    {0x6c8bca37106e98a1u, 0x454ae11df55f6731u},  // 48
    {0x2fbb5b18e422a4edu, 0x8fbe8f3faa56bce1u},  // 49
    {0x56938e83aabe2062u, 0x8eeeeb9bee863839u},  // 50
    {0x26df5e5d3ef0c3bcu, 0x8734b6e74d542069u},  // 51
    {0x729ce623ee58c779u, 0x6b01c63195594575u},  // 52
    {0x256834b304f72198u, 0xe4a58fd0208799d5u},  // 53
    {0xb5eb962e5ea81104u, 0xa4390a52802c7e99u},  // 54
    {0x6df76d2c83720dfeu, 0x2e233b136b996ab1u},  // 55
    {0xf2a4798ef321bd4cu, 0x62ef5552bfc3d469u},  // 56
    {0x79c0fdcaf233d25du, 0xdf7c735935e19919u},  // 57
    {0xdc901b0952be55bdu, 0x28d395f7ad1448c9u},  // 58
    {0xf3ea0ecee2ee0a30u, 0xe3b8475182716569u},  // 59
    {0x25ac878be691bea0u, 0x669038f90bf7b385u},  // 60
    {0x8071ba3c96f6cb29u, 0x36dc35fed9289a55u},  // 61
    {0x76a8cd8d3ae547adu, 0x25ff15caacf202b5u},  // 62
    {0x28130ce00ad9ede8u, 0x37e765f4fe6c83ddu},  // 63
    {0x2d71587a44b5c31au, 0xe672c402e66b0021u},  // 64
    {0x59097c6781f1fc7cu, 0x39c426f03f024665u},  // 65
    {0x663c50b94da67ce4u, 0xad305adabebff59du},  // 66
    {0xa64bf0b6960dd719u, 0x2689fe83be9f13c5u},  // 67
    {0xede20f50fbcdfe45u, 0x172a67c265e05f79u},  // 68
    {0x977a0a8fbbb0c9a7u, 0xddaf52ca5371c661u},  // 69
    {0xad8f2c5cd3c10d55u, 0x9ecc14c557496bb1u},  // 70
    {0x54de177832b7a5dau, 0x826cd1ca38f35ba1u},  // 71
    {0x0928e44b1510002bu, 0xd2f9ff6d733b8611u},  // 72
    {0x432a28fd90223c25u, 0x4368f785350d24ddu},  // 73
    {0x0c74b66c2fa26c0eu, 0xa415a2739922294du},  // 74
    {0x43fda0ed5ef5008cu, 0x26e5ac78118f46f9u},  // 75
    {0x1367277bd49c9d50u, 0xdffff81f4a0b44a1u},  // 76
    {0xfa9a191c30ae95f3u, 0xc41a5a54a3ab4539u},  // 77
    {0x858eab088c0c6836u, 0x6f79f64efe6c8bc1u},  // 78
    {0x1da826a2d88a52b3u, 0x80ddba10ef352e41u},  // 79
    {0xee48ec8ecafa6e89u, 0x616a31dd21a8fd6du},  // 80
};
// clang-format on

TEST(TenIndexTest, EveryOtherFaceAndTheLargerTensKeepTheirPixels) {
  for (int size = 1; size <= CardSizeCount; ++size) {
    SCOPED_TRACE(testing::Message() << "size " << size);
    PixelDigest others;
    PixelDigest tens;
    for (int suit = 0; suit < 4; ++suit) {
      for (int rank = 0; rank < 13; ++rank) {
        (rank == TenRank ? tens : others).Add(*FaceFor(size, FaceKey(rank, suit)));
      }
    }
    const SizeDigests& before = Before[size - 1];
    EXPECT_EQ(others.Value(), before.others);
    if (before.tens != 0) {
      EXPECT_EQ(tens.Value(), before.tens);
    }
  }
}

}  // namespace
}  // namespace kelto
