// The seed pictures of the bitmap fuzzer: one small picture written in every form of the
// Windows bitmap file that the loader accepts. The same 9 x 5 pattern of black, white,
// red and blue (black and white only in the two-colour forms) is encoded each time, so a
// test can check that every form decodes to it. make_seeds writes them to fuzz/seeds/.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kelto::seeds {

inline constexpr int Width = 9;  // odd, so rows are padded in every depth
inline constexpr int Height = 5;

struct Rgb {
  std::uint8_t r, g, b;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};
inline constexpr Rgb Palette[4] = {{0, 0, 0}, {255, 255, 255}, {255, 0, 0}, {0, 0, 255}};

// The palette index of the pixel at column x, row y (row 0 at the top).
constexpr int IndexAt(int x, int y, bool twoColour) {
  return twoColour ? (x + y) % 2 : (x + 2 * y) % 4;
}

namespace detail {

inline void Put16(std::vector<std::uint8_t>& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
inline void Patch32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i)
    b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

enum class Coding { Plain, Rle8, Rle4, BitFields };
enum class Header { Core, Info, V5 };

struct Form {
  int bits;
  Coding coding = Coding::Plain;
  Header header = Header::Info;
  bool topDown = false;
  // Unused bytes between the colours and the pixels, and after the pixels.
  std::uint32_t gap = 0;
  std::uint32_t padding = 0;
};

// 16-bit pixels have 5-6-5 masks when bit fields are given, else 5-5-5.
inline std::uint32_t Pixel16(Rgb c, bool sixFive) {
  if (sixFive) return (c.r >> 3u) << 11 | (c.g >> 2u) << 5 | (c.b >> 3u);
  return (c.r >> 3u) << 10 | (c.g >> 3u) << 5 | (c.b >> 3u);
}

// The rows of the picture, in file order, uncompressed and padded.
inline std::vector<std::uint8_t> PlainRows(const Form& form) {
  const int bits = form.bits;
  const std::size_t stride = (static_cast<std::size_t>(Width) * bits + 31) / 32 * 4;
  std::vector<std::uint8_t> rows;
  for (int i = 0; i < Height; ++i) {
    const int y = form.topDown ? i : Height - 1 - i;
    std::vector<std::uint8_t> row(stride, 0);
    for (int x = 0; x < Width; ++x) {
      const int index = IndexAt(x, y, bits == 1);
      const Rgb c = Palette[index];
      switch (bits) {
        case 1:
          if (index != 0) row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
          break;
        case 4:
          row[x / 2] |= static_cast<std::uint8_t>(x % 2 == 0 ? index << 4 : index);
          break;
        case 8:
          row[x] = static_cast<std::uint8_t>(index);
          break;
        case 16: {
          const std::uint32_t p = Pixel16(c, form.coding == Coding::BitFields);
          row[2 * x] = static_cast<std::uint8_t>(p);
          row[2 * x + 1] = static_cast<std::uint8_t>(p >> 8);
          break;
        }
        default:  // 24 and 32: blue, green, red (and an opaque alpha byte)
          row[(bits / 8) * x] = c.b;
          row[(bits / 8) * x + 1] = c.g;
          row[(bits / 8) * x + 2] = c.r;
          if (bits == 32) row[4 * x + 3] = 0xFF;
      }
    }
    rows.insert(rows.end(), row.begin(), row.end());
  }
  return rows;
}

// Run-length coded rows: each row starts with its first four pixels in absolute mode and
// gives the rest as runs of one, then ends its line; the picture ends with end-of-bitmap.
inline std::vector<std::uint8_t> RleRows(const Form& form) {
  std::vector<std::uint8_t> data;
  const bool four = form.coding == Coding::Rle4;
  for (int i = 0; i < Height; ++i) {
    const int y = Height - 1 - i;
    data.push_back(0);
    data.push_back(4);
    if (four) {
      data.push_back(static_cast<std::uint8_t>(IndexAt(0, y, false) << 4 | IndexAt(1, y, false)));
      data.push_back(static_cast<std::uint8_t>(IndexAt(2, y, false) << 4 | IndexAt(3, y, false)));
    } else {
      for (int x = 0; x < 4; ++x) data.push_back(static_cast<std::uint8_t>(IndexAt(x, y, false)));
    }
    for (int x = 4; x < Width; ++x) {
      const int index = IndexAt(x, y, false);
      data.push_back(1);
      data.push_back(static_cast<std::uint8_t>(four ? index << 4 : index));
    }
    data.push_back(0);
    data.push_back(0);
  }
  data.push_back(0);
  data.push_back(1);
  return data;
}

inline std::vector<std::uint8_t> Encode(const Form& form) {
  const bool rle = form.coding == Coding::Rle8 || form.coding == Coding::Rle4;
  const std::vector<std::uint8_t> pixels = rle ? RleRows(form) : PlainRows(form);
  // OS/2 headers always carry a whole palette; the others only the colours in use.
  int colours = form.bits <= 8 ? (form.bits == 1 ? 2 : 4) : 0;
  if (form.header == Header::Core && form.bits <= 8) colours = 1 << form.bits;
  const std::uint32_t infoSize = form.header == Header::Core ? 12
                                 : form.header == Header::V5 ? 124
                                                             : 40;
  const bool masksAfter = form.coding == Coding::BitFields && form.header == Header::Info;

  std::vector<std::uint8_t> b = {'B', 'M'};
  Put32(b, 0);  // file size, patched below
  Put32(b, 0);
  Put32(b, 0);  // pixel offset, patched below
  Put32(b, infoSize);
  const std::int32_t height = form.topDown ? -Height : Height;
  if (form.header == Header::Core) {
    Put16(b, Width);
    Put16(b, static_cast<std::uint32_t>(height));
    Put16(b, 1);
    Put16(b, static_cast<std::uint32_t>(form.bits));
  } else {
    Put32(b, Width);
    Put32(b, static_cast<std::uint32_t>(height));
    Put16(b, 1);
    Put16(b, static_cast<std::uint32_t>(form.bits));
    const std::uint32_t compression = form.coding == Coding::Rle8        ? 1
                                      : form.coding == Coding::Rle4      ? 2
                                      : form.coding == Coding::BitFields ? 3
                                                                         : 0;
    Put32(b, compression);
    Put32(b, static_cast<std::uint32_t>(pixels.size()));
    Put32(b, 2835);
    Put32(b, 2835);
    Put32(b, static_cast<std::uint32_t>(colours));
    Put32(b, 0);
    if (form.header == Header::V5) {
      const bool sixteen = form.bits == 16;
      Put32(b, sixteen ? 0xF800 : 0x00FF0000);
      Put32(b, sixteen ? 0x07E0 : 0x0000FF00);
      Put32(b, sixteen ? 0x001F : 0x000000FF);
      Put32(b, sixteen ? 0 : 0xFF000000);
      Put32(b, 0x73524742);                      // 'sRGB'
      for (int i = 0; i < 12; ++i) Put32(b, 0);  // end points and gamma, unused for sRGB
      Put32(b, 4);                               // rendering intent: perceptual
      Put32(b, 0);                               // no profile
      Put32(b, 0);
      Put32(b, 0);
    }
  }
  if (masksAfter) {
    const bool sixteen = form.bits == 16;
    Put32(b, sixteen ? 0xF800 : 0x00FF0000);
    Put32(b, sixteen ? 0x07E0 : 0x0000FF00);
    Put32(b, sixteen ? 0x001F : 0x000000FF);
  }
  for (int i = 0; i < colours; ++i) {
    const Rgb c = i < 4 ? Palette[i] : Rgb{0, 0, 0};
    b.push_back(c.b);
    b.push_back(c.g);
    b.push_back(c.r);
    if (form.header != Header::Core) b.push_back(0);
  }
  b.resize(b.size() + form.gap, 0);
  Patch32(b, 10, static_cast<std::uint32_t>(b.size()));
  b.insert(b.end(), pixels.begin(), pixels.end());
  b.resize(b.size() + form.padding, 0);
  Patch32(b, 2, static_cast<std::uint32_t>(b.size()));
  return b;
}

}  // namespace detail

// One seed: its file name and its bytes.
struct Seed {
  std::string name;
  std::vector<std::uint8_t> bytes;
  bool twoColour = false;
  // The bits each colour channel keeps: 16-bit forms hold 5 (green 6 in 5-6-5).
  int channelBits = 8;
};

inline std::vector<Seed> AllSeeds() {
  using detail::Coding;
  using detail::Form;
  using detail::Header;
  const struct {
    const char* name;
    Form form;
  } forms[] = {
      {"1bit.bmp", {1}},
      {"4bit.bmp", {4}},
      {"8bit.bmp", {8}},
      {"16bit-555.bmp", {16}},
      {"16bit-565-bitfields.bmp", {16, Coding::BitFields}},
      {"24bit.bmp", {24}},
      {"32bit.bmp", {32}},
      {"32bit-bitfields.bmp", {32, Coding::BitFields}},
      {"32bit-v5-alpha.bmp", {32, Coding::BitFields, Header::V5}},
      {"rle4.bmp", {4, Coding::Rle4}},
      {"rle8.bmp", {8, Coding::Rle8}},
      {"8bit-topdown.bmp", {8, Coding::Plain, Header::Info, true}},
      {"24bit-topdown.bmp", {24, Coding::Plain, Header::Info, true}},
      {"os2-8bit.bmp", {8, Coding::Plain, Header::Core}},
      {"os2-24bit.bmp", {24, Coding::Plain, Header::Core}},
      // More in the file than the picture: a wide gap before the pixels, and bytes after.
      {"8bit-gap.bmp", {8, Coding::Plain, Header::Info, false, 5000}},
      {"24bit-gap.bmp", {24, Coding::Plain, Header::Info, false, 5000}},
      {"rle8-padded.bmp", {8, Coding::Rle8, Header::Info, false, 0, 1000}},
      {"24bit-padded.bmp", {24, Coding::Plain, Header::Info, false, 0, 1000}},
  };
  std::vector<Seed> seeds;
  for (const auto& [name, form] : forms) {
    seeds.push_back(Seed{name, detail::Encode(form), form.bits == 1, form.bits == 16 ? 5 : 8});
  }
  return seeds;
}

}  // namespace kelto::seeds
