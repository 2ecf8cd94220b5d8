// kelto-art: draws the card bitmaps and the program icon and writes them under resources/.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QMap>
#include <QPainter>

#include <cstdio>
#include <cstdlib>

#include "bmp_file.h"
#include "palette.h"
#include "pictures.h"
#include "rank_glyphs.h"
#include "suit_shapes.h"

namespace kelto::art {
namespace {

// Suit bitmap sizes, clubs, diamonds, hearts, spades.
constexpr QSize kSuitSizes[4] = {{189, 188}, {149, 200}, {159, 195}, {154, 199}};

// The renderer stretches pips to about 0.85 of their height wide (45 x 53 on the largest
// card, 20 x 24 for the corner symbol); the symbols are drawn for that shape.
constexpr double kPipAspect = 0.85;

// Draws the symbol black on white with smoothed edges, leaving one percent of the box free at each
// side. `suit` indexes `kSuitSizes` directly, so it has to be 0 to 3.
QImage SuitCoverage(int suit) {
  QImage image(kSuitSizes[suit], QImage::Format_Grayscale8);
  image.fill(255);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillPath(SuitForStretchedBitmap(suit, kSuitSizes[suit], kPipAspect, 0.01), Qt::black);
  return image;
}

// The coverage image as the program sees the two-colour file: ink where it is dark.
QImage TwoColour(const QImage& coverage, QColor ink) {
  // One byte per pixel is what lets the loop below index a scan line by x.
  QImage grey = coverage.convertToFormat(QImage::Format_Grayscale8);
  QImage out(grey.size(), QImage::Format_RGB32);
  for (int y = 0; y < grey.height(); ++y) {
    for (int x = 0; x < grey.width(); ++x) {
      // A grey of 127 becomes ink and 128 becomes paper, so smoothed edge pixels fall to one side
      // or the other.
      out.setPixelColor(x, y, grey.constScanLine(y)[x] < 128 ? ink : Palette::Paper());
    }
  }
  return out;
}

const char* const kUsage =
    "usage: kelto-art RESOURCES_DIR [--sheet FILE.png] [--preview DIR] [--font FONT.ttf]";

int Fail(const QString& what) {
  std::fprintf(stderr, "kelto-art: %s\n", qPrintable(what));
  return 1;
}

int Run(const QStringList& args) {
  QString outDir;
  QString sheetPath;
  QString previewDir;
  QString fontFile;  // empty: Liberation Sans Bold from the installed fonts
  for (qsizetype i = 1; i < args.size(); ++i) {
    if (args[i] == "--sheet" && i + 1 < args.size()) {
      sheetPath = args[++i];
    } else if (args[i] == "--preview" && i + 1 < args.size()) {
      previewDir = args[++i];
    } else if (args[i] == "--font" && i + 1 < args.size()) {
      fontFile = args[++i];
    } else if (outDir.isEmpty() && !args[i].startsWith("--")) {
      outDir = args[i];
    } else {
      return Fail(kUsage);
    }
  }
  if (outDir.isEmpty()) return Fail(kUsage);
  if (!LoadGlyphFont(fontFile))
    return Fail("cannot load the glyph font " +
                (fontFile.isEmpty() ? "Liberation Sans Bold" : fontFile));
  const QDir root(outDir);
  if (!root.mkpath("bitmaps") || !root.mkpath("icons")) return Fail("cannot create " + outDir);
  auto bitmap = [&](int id) { return root.filePath(QString("bitmaps/%1.bmp").arg(id)); };

  QMap<int, QImage> shown;  // each bitmap as the program will load it
  for (int rank = 0; rank < 13; ++rank) {
    const QImage glyph = RankGlyph(rank);
    if (!WriteTwoColourBmp(bitmap(8301 + rank), glyph, QColor(0, 0, 0), Palette::Paper()) ||
        !WriteTwoColourBmp(bitmap(8321 + rank), glyph, Palette::CardRed(), Palette::Paper())) {
      return Fail("cannot write a rank glyph");
    }
    shown[8301 + rank] = TwoColour(glyph, QColor(0, 0, 0));
    shown[8321 + rank] = TwoColour(glyph, Palette::CardRed());
  }
  // The two pieces of the small cards' ten follow the thirteen glyphs of each colour.
  for (int piece = 0; piece < 2; ++piece) {
    const QImage glyph = NarrowTenPiece(piece);
    if (!WriteTwoColourBmp(bitmap(8314 + piece), glyph, QColor(0, 0, 0), Palette::Paper()) ||
        !WriteTwoColourBmp(bitmap(8334 + piece), glyph, Palette::CardRed(), Palette::Paper())) {
      return Fail("cannot write a piece of the narrow ten");
    }
    shown[8314 + piece] = TwoColour(glyph, QColor(0, 0, 0));
    shown[8334 + piece] = TwoColour(glyph, Palette::CardRed());
  }
  for (int suit = 0; suit < 4; ++suit) {
    const QImage suitImage = SuitCoverage(suit);
    if (!WriteTwoColourBmp(bitmap(8355 + suit), suitImage, SuitInk(suit), Palette::Paper())) {
      return Fail("cannot write a suit symbol");
    }
    shown[8355 + suit] = TwoColour(suitImage, SuitInk(suit));
  }
  for (int rank = 10; rank <= 12; ++rank) {
    for (int suit = 0; suit < 4; ++suit) {
      const int id = 8378 + (rank - 10) * 4 + suit;
      const QImage picture = CourtPicture(rank, suit);
      if (!WriteTrueColourBmp(bitmap(id), picture)) return Fail("cannot write a court picture");
      shown[id] = picture;
    }
  }
  const QImage ace = AceOfSpadesPicture();
  if (!WriteTrueColourBmp(bitmap(8300), ace)) return Fail("cannot write the ace of spades");
  shown[8300] = ace;

  QList<QImage> icons;
  for (int size : {16, 24, 32, 48, 64, 128, 256}) {
    const QImage icon = ProgramIcon(size);
    if (!icon.save(root.filePath(QString("icons/mainicon-%1.png").arg(size)), "PNG")) {
      return Fail("cannot write an icon");
    }
    icons.append(icon);
  }
  if (!sheetPath.isEmpty() && !ContactSheet(shown, icons).save(sheetPath, "PNG")) {
    return Fail("cannot write the contact sheet " + sheetPath);
  }
  if (!previewDir.isEmpty()) {
    // Close-up views: faces at a few sizes and each picture small, enlarged without smoothing.
    const QDir preview(previewDir);
    for (int sizeIndex : {1, 12, 24, 40, 80}) {
      const QImage strip = FaceStrip(shown, sizeIndex);
      const int zoom = sizeIndex <= 12 ? 3 : (sizeIndex <= 24 ? 2 : 1);
      strip.scaled(strip.size() * zoom)
          .save(preview.filePath(QString("faces-%1.png").arg(sizeIndex)));
    }
    for (int i = 0; i < icons.size(); ++i) {
      const int zoom = std::max(1, 256 / icons[i].width());
      icons[i]
          .scaled(icons[i].size() * zoom)
          .save(preview.filePath(QString("icon-%1.png").arg(icons[i].width())));
    }
  }
  return 0;
}

}  // namespace
}  // namespace kelto::art

int main(int argc, char** argv) {
  // Qt picks its platform plugin while the application object is built, so this has to come first.
  // A value already set in the environment is kept.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  return kelto::art::Run(QGuiApplication::arguments());
}
