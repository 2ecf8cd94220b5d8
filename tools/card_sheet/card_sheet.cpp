// card_sheet: draws every face and the back at size indexes 80, 40, 24 and 1 (or the ones
// given) on the default table colour, composed exactly as the table composes a card
// (scratch bitmap, outline, AND with the mask, OR with the face or back), and writes the
// sheet as a PNG.
//
//   card_sheet [output.png] [scale] [size,size,...]
//
// A scale above 1 enlarges every pixel into a square block, for looking at small sizes.
#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cards/card.h"
#include "faces/card_renderer.h"
#include "platform/graphics.h"
#include "platform/graphics_qt.h"

namespace {

using namespace kelto;

constexpr int DefaultSizes[] = {80, 40, 24, 1};
constexpr int Gap = 8;
constexpr int Margin = 12;
constexpr Colour TableColour = Rgb(63, 127, 63);

// One card over whatever the sheet shows at (x, y), the way the table paints a card.
void DrawCard(DeviceContext& sheet, const Bitmap& mask, const Bitmap& picture, std::int32_t x,
              std::int32_t y) {
  const std::int32_t w = CardWidth();
  const std::int32_t h = CardHeight();
  DeviceContext scratch(*ScratchBitmap());
  scratch.Copy(0, 0, w, h, sheet, x, y);
  DrawRoundedCard(scratch, OutlinePen(), FaceBrush(), h, w);
  scratch.CopyBitmap(0, 0, mask, RasterOp::And);
  scratch.CopyBitmap(0, 0, picture, RasterOp::Or);
  sheet.Copy(x, y, w, h, scratch, 0, 0);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const std::string output = argc > 1 ? argv[1] : "card_sheet.png";
  const int scale = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
  std::vector<int> sizes(std::begin(DefaultSizes), std::end(DefaultSizes));
  if (argc > 3) {
    sizes.clear();
    std::istringstream list(argv[3]);
    for (std::string item; std::getline(list, item, ',');) {
      const int size = std::atoi(item.c_str());
      if (size < 1 || size > CardSizeCount) {
        std::fprintf(stderr, "card_sheet: size indexes run from 1 to %d, not %s\n", CardSizeCount,
                     item.c_str());
        return 2;
      }
      sizes.push_back(size);
    }
  }

  // Each size gets four rows, one per suit, of Ace to King; the back ends the first row.
  std::int32_t sheetWidth = 0;
  std::int32_t sheetHeight = Margin;
  for (const int size : sizes) {
    const std::int32_t w = TheCardRenderer().CardWidthAt(size);
    const std::int32_t h = TheCardRenderer().CardHeightAt(size);
    sheetWidth = std::max(sheetWidth, 2 * Margin + 14 * w + 13 * Gap);
    sheetHeight += 4 * (h + Gap) + Margin;
  }
  Bitmap sheet(sheetWidth, sheetHeight);
  DeviceContext dc(sheet);
  dc.FillRect(Rect{0, 0, sheetWidth, sheetHeight}, SolidBrush(TableColour));

  std::int32_t top = Margin;
  for (const int size : sizes) {
    SelectCardSize(size);
    const std::int32_t w = CardWidth();
    const std::int32_t h = CardHeight();
    const std::unique_ptr<Bitmap> mask = MaskFor(size);
    const std::unique_ptr<Bitmap> back = BackFor(size);
    for (int suit = 0; suit < 4; ++suit) {
      const std::int32_t y = top + suit * (h + Gap);
      for (int rank = 0; rank < 13; ++rank) {
        const std::unique_ptr<Bitmap> face = FaceFor(size, FaceKey(rank, suit));
        DrawCard(dc, *mask, *face, Margin + rank * (w + Gap), y);
      }
      if (suit == 0) DrawCard(dc, *mask, *back, Margin + 13 * (w + Gap), y);
    }
    top += 4 * (h + Gap) + Margin;
  }

  QImage image = ImageOf(sheet);
  if (scale > 1) image = image.scaled(image.width() * scale, image.height() * scale);
  if (!image.save(QString::fromStdString(output), "PNG")) {
    std::fprintf(stderr, "card_sheet: cannot write %s\n", output.c_str());
    return 1;
  }
  std::printf("%s: %d x %d\n", output.c_str(), image.width(), image.height());
  return 0;
}
