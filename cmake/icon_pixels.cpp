// Build-time helper: decodes one PNG picture and writes its pixels unpacked, so that the
// program can make its window icon without decoding anything as it starts:
//
//   icon_pixels OUT IN.png
//
// OUT holds the width and the height (4 bytes each, least significant first) and then the
// pixels row by row from the top, each as blue, green, red and alpha (alpha not
// premultiplied).
#include <QImage>
#include <QString>
#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: icon_pixels OUT IN.png\n");
    return 2;
  }
  QImage image;
  if (!image.load(QString::fromLocal8Bit(argv[2]), "PNG")) {
    std::fprintf(stderr, "icon_pixels: cannot decode %s\n", argv[2]);
    return 1;
  }
  image = image.convertToFormat(QImage::Format_ARGB32);
  std::string bytes;
  const auto put32 = [&bytes](unsigned value) {
    for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>(value >> shift);
  };
  put32(static_cast<unsigned>(image.width()));
  put32(static_cast<unsigned>(image.height()));
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) put32(row[x]);
  }
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << bytes;
  return out.good() ? 0 : 1;
}
