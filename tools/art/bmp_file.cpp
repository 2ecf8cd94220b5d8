/*
 * Turns images into Windows bitmap files by building the whole file in a byte vector and saving it
 * in one write. Both writers compute the padded row size, let the header builder start the vector,
 * append a palette if there is one, and then append the pixel rows from the last to the first. The
 * header's offsets and sizes are worked out beforehand, so the palette and rows that follow must
 * match the counts passed to it.
 */
#include "bmp_file.h"

#include <QFile>

#include <cstdint>
#include <vector>

namespace kelto::art {
namespace {

// Low byte first, as the format requires on any host: 0x1234 becomes 34 12.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// File header and BITMAPINFOHEADER for a bottom-up, uncompressed bitmap.
std::vector<std::uint8_t> Headers(int width, int height, int bits, int paletteEntries,
                                  std::uint32_t rowBytes) {
  // The pixels start after the 14-byte file header, the 40-byte info header and 4 bytes per
  // palette entry: 62 for the two-colour form, 54 for the 24-bit one.
  const std::uint32_t offset = 14 + 40 + 4 * static_cast<std::uint32_t>(paletteEntries);
  const std::uint32_t imageBytes = rowBytes * static_cast<std::uint32_t>(height);
  std::vector<std::uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  Put32(out, offset + imageBytes);
  Put32(out, 0);
  Put32(out, offset);
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(width));
  Put32(out, static_cast<std::uint32_t>(height));  // positive: rows stored bottom-up
  Put16(out, 1);
  Put16(out, static_cast<std::uint32_t>(bits));
  Put32(out, 0);  // BI_RGB
  Put32(out, imageBytes);
  Put32(out, 2835);  // 72 dots per inch
  Put32(out, 2835);
  Put32(out, static_cast<std::uint32_t>(paletteEntries));
  Put32(out, static_cast<std::uint32_t>(paletteEntries));
  return out;
}

// Palette entries are stored blue, green, red and a reserved zero.
void PutColour(std::vector<std::uint8_t>& out, QColor c) {
  out.push_back(static_cast<std::uint8_t>(c.blue()));
  out.push_back(static_cast<std::uint8_t>(c.green()));
  out.push_back(static_cast<std::uint8_t>(c.red()));
  out.push_back(0);
}

bool Save(const QString& path, const std::vector<std::uint8_t>& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  const auto size = static_cast<qint64>(bytes.size());
  // A short write counts as a failure, just like a file that cannot be opened.
  return file.write(reinterpret_cast<const char*>(bytes.data()), size) == size;
}

}  // namespace

bool WriteTwoColourBmp(const QString& path, const QImage& coverage, QColor ink, QColor paper) {
  const QImage grey = coverage.convertToFormat(QImage::Format_Grayscale8);
  const int w = grey.width();
  const int h = grey.height();
  // Bits are rounded up to whole 32-bit units: 32 pixels take 4 bytes, 33 take 8.
  const std::uint32_t rowBytes = ((static_cast<std::uint32_t>(w) + 31) / 32) * 4;
  std::vector<std::uint8_t> out = Headers(w, h, 1, 2, rowBytes);
  PutColour(out, ink);
  PutColour(out, paper);
  for (int y = h - 1; y >= 0; --y) {
    const uchar* line = grey.constScanLine(y);
    std::vector<std::uint8_t> row(rowBytes, 0);
    for (int x = 0; x < w; ++x) {
      // Bit set selects palette entry 1 (paper); padding bits stay 0.
      if (line[x] >= 128) row[static_cast<std::size_t>(x / 8)] |= std::uint8_t(0x80u >> (x % 8));
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return Save(path, out);
}

bool WriteTrueColourBmp(const QString& path, const QImage& image) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  const int w = rgb.width();
  const int h = rgb.height();
  // Three bytes per pixel, rounded up to a multiple of 4: 5 pixels need 15 bytes and get 16.
  const std::uint32_t rowBytes = ((static_cast<std::uint32_t>(w) * 3 + 3) / 4) * 4;
  std::vector<std::uint8_t> out = Headers(w, h, 24, 0, rowBytes);
  for (int y = h - 1; y >= 0; --y) {
    // The cast relies on the conversion above, since Format_RGB32 stores one QRgb per pixel.
    const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    std::vector<std::uint8_t> row(rowBytes, 0);
    for (int x = 0; x < w; ++x) {
      const auto i = static_cast<std::size_t>(x) * 3;
      row[i] = static_cast<std::uint8_t>(qBlue(line[x]));
      row[i + 1] = static_cast<std::uint8_t>(qGreen(line[x]));
      row[i + 2] = static_cast<std::uint8_t>(qRed(line[x]));
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return Save(path, out);
}

}  // namespace kelto::art
