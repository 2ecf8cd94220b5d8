// The contact sheet: every bitmap at full size and small, and sample faces put together the
// way the card faces are laid out, so the artwork can be judged where players see it.
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "palette.h"
#include "pictures.h"

namespace kelto::art {
namespace {

// The face layout of one card size, in pixels.
struct FaceGeometry {
  int w, h, radius;
  int frameLeft, frameTop, frameW, frameH;
  // indexDepth is the y at which the small suit symbol below the corner index starts; glyph and
  // symbol share the width indexW.
  int cornerX, cornerY, indexW, indexH, indexDepth, pipW, pipH, suitH;
};

// Rounds an even size up by one and leaves an odd one alone: 62 becomes 63, 77 stays 77. Card,
// frame and pip sizes are all odd, so each has a middle pixel and one can be centred exactly on
// another.
int Odd(int v) {
  return v | 1;
}
// Both ends of lo..hi belong to the range, hence the + 1: CentreIn(0, 54, 39) gives 8, which
// leaves 8 pixels on either side.
int CentreIn(int lo, int hi, int size) {
  return lo + (hi - lo + 1 - size) / 2;
}

// Scales a 629 x 883 layout in whole-number arithmetic, with minimums that keep the margins from
// vanishing on small cards. Later fields are built from earlier ones, so the order matters. Index
// 1 gives a 55 x 77 card with a 39 x 63 frame at (8, 7); index 80 gives a 213 x 299 card.
FaceGeometry GeometryAt(int sizeIndex) {
  FaceGeometry g{};
  g.w = 2 * sizeIndex + 53;
  g.h = Odd(g.w * 883 / 629);
  g.radius = g.w / 9;
  g.frameW = Odd(g.w * 439 / 629);
  g.frameH = Odd(g.h * 713 / 883);
  g.frameLeft = CentreIn(0, g.w - 1, g.frameW);
  g.frameTop = CentreIn(0, g.h - 1, g.frameH);
  g.cornerX = std::max(2, g.w * 17 / 629);
  g.cornerY = std::max(2, g.h * 27 / 883);
  // The index gets what remains between the corner margin and the frame after a small gap: 8 - 2 -
  // 2 = 4 pixels at size index 1, 32 - 5 - 7 = 20 at 80.
  g.indexW = g.frameLeft - g.cornerX - std::max(1, g.w * 23 / 629);
  g.indexH = g.h * 95 / 883;
  g.indexDepth = g.cornerY + g.indexH + std::max(2, g.h * 15 / 883);
  g.pipW = Odd(g.w * 132 / 629);
  g.pipH = Odd(g.h * 158 / 883);
  g.suitH = g.indexW * 12 / 10;
  return g;
}

// Fills the target exactly, giving up the image's own proportions; a width or height of zero or
// less draws nothing.
void Stretch(QPainter& p, const QImage& image, int x, int y, int w, int h) {
  if (w <= 0 || h <= 0) return;
  p.drawImage(x, y,
              image.convertToFormat(QImage::Format_RGB32)
                  .scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

// A face assembled like the card renderer does: corner indices, pips or picture.
QImage SampleFace(const QMap<int, QImage>& bmp, int sizeIndex, int rank, int suit) {
  const FaceGeometry g = GeometryAt(sizeIndex);
  QImage face(g.w, g.h, QImage::Format_RGB32);
  face.fill(QColor(0, 128, 0));
  QPainter p(&face);
  {
    QPainterPath card;
    // The half-pixel offset puts the one-pixel outline on pixel centres, so its straight edges
    // stay sharp under antialiasing.
    card.addRoundedRect(QRectF(0.5, 0.5, g.w - 1, g.h - 1), g.radius / 2.0, g.radius / 2.0);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(128, 128, 128));
    p.setBrush(Qt::white);
    p.drawPath(card);
    p.setRenderHint(QPainter::Antialiasing, false);
  }
  const bool red = suit == 1 || suit == 2;
  // Ranks run from 0 for the ace to 12 for the king, and the red glyphs lie 20 ids above the
  // black: the red ten is 8321 + 9 = 8330.
  const QImage glyph = bmp.value((red ? 8321 : 8301) + rank);
  const QImage pip = bmp.value(8355 + suit);
  // Flipping both ways is a half turn, which the far corner and the lower pips need.
  const QImage glyphT = glyph.mirrored(true, true);
  const QImage pipT = pip.mirrored(true, true);
  if (rank == 9 && g.indexW < 10) {
    // The small cards' ten: its two pieces a column apart, over at least five columns.
    const int base = red ? 8334 : 8314;
    const QImage one = bmp.value(base);
    const QImage zero = bmp.value(base + 1);
    const int width = std::max(g.indexW, 5);
    // At size index 1 the width is 5: one column for the one, one blank and three for the zero.
    const int oneW = std::max(1, (width - 1) / 3);
    const int zeroW = width - 1 - oneW;
    const int farX = g.w - g.cornerX - width;
    const int farY = g.h - g.cornerY - g.indexH;
    Stretch(p, one, g.cornerX, g.cornerY, oneW, g.indexH);
    Stretch(p, zero, g.cornerX + oneW + 1, g.cornerY, zeroW, g.indexH);
    // The half turn also reverses the order of the pieces, so the zero comes first and the one
    // ends at the right margin.
    Stretch(p, zero.mirrored(true, true), farX, farY, zeroW, g.indexH);
    Stretch(p, one.mirrored(true, true), farX + zeroW + 1, farY, oneW, g.indexH);
  } else {
    Stretch(p, glyph, g.cornerX, g.cornerY, g.indexW, g.indexH);
    Stretch(p, glyphT, g.w - g.cornerX - g.indexW, g.h - g.cornerY - g.indexH, g.indexW, g.indexH);
  }
  Stretch(p, pip, g.cornerX, g.indexDepth, g.indexW, g.suitH);
  Stretch(p, pipT, g.w - g.cornerX - g.indexW, g.h - g.indexDepth - g.suitH, g.indexW, g.suitH);
  const int left = g.frameLeft + 1;
  const int right = g.w - g.pipW - (g.frameLeft + 1);
  const int centre = (g.w >> 1) - (g.pipW >> 1);
  const int q = (g.h - 2 * g.frameTop) / 4;
  const int top = g.frameTop;
  const int bottom = g.h - g.frameTop - g.pipH;
  // Centres the pip in the second quarter of the frame's height. At size index 1, q is 15 and the
  // range 22..36, so a 13-pixel pip starts at 23.
  const int upper = CentreIn(g.frameTop + q, g.frameTop + 2 * q - 1, g.pipH);
  // Lower positions are reflected from the upper ones instead of being worked out afresh, so
  // rounding cannot make the two halves differ.
  const int lower = g.h - upper - g.pipH;
  const int upperMiddle = CentreIn(g.frameTop, upper + g.pipH - 1, g.pipH);
  const int lowerMiddle = g.h - upperMiddle - g.pipH;
  const int middle = (g.h >> 1) - (g.pipH >> 1);
  const int third = g.h / 3 - g.pipH / 2;
  const int lowerThird = g.h - third - g.pipH;
  auto U = [&](int x, int y) { Stretch(p, pip, x, y, g.pipW, g.pipH); };
  auto T = [&](int x, int y) { Stretch(p, pipT, x, y, g.pipW, g.pipH); };
  if (rank == 1 || rank == 2) {
    U(centre, top);
    T(centre, bottom);
  }
  // The four to the ten share these outer pips, and the blocks below add the rest. The ten gets 4
  // here, 4 at upper and lower, and 2 in the middle column.
  if (rank >= 3 && rank <= 9) {
    U(left, top);
    U(right, top);
    T(left, bottom);
    T(right, bottom);
  }
  if (rank >= 5 && rank <= 7) {
    U(left, middle);
    U(right, middle);
  }
  if (rank == 6 || rank == 7) U(centre, third);
  if (rank == 7) T(centre, lowerThird);
  if (rank == 8 || rank == 9) {
    U(left, upper);
    U(right, upper);
    T(left, lower);
    T(right, lower);
  }
  if (rank == 9) {
    U(centre, upperMiddle);
    T(centre, lowerMiddle);
  }
  const int fx = (g.w >> 1) - (g.frameW >> 1);
  const int fy = (g.h >> 1) - (g.frameH >> 1);
  if (rank == 0 && suit == 3) {
    Stretch(p, bmp.value(8300), fx, fy, g.frameW, g.frameH);
  } else if (rank == 0 || rank == 2 || rank == 4 || rank == 8) {
    U(centre, middle);
  }
  if (rank >= 10) {
    // The picture is two pixels smaller than the frame each way, leaving room for the blue line
    // around it.
    const int x = (g.w >> 1) - ((g.frameW - 2) >> 1);
    const int y = (g.h >> 1) - ((g.frameH - 2) >> 1);
    // Each court rank takes four ids in suit order: the queen of hearts is 8378 + 1 * 4 + 2 =
    // 8384.
    Stretch(p, bmp.value(8378 + (rank - 10) * 4 + suit), x, y, g.frameW - 2, g.frameH - 2);
    p.setPen(QColor(0, 0, 255));
    p.setBrush(Qt::NoBrush);
    // A one-pixel pen covers one pixel more than the given width and height, so this outline spans
    // the full frameW by frameH.
    p.drawRect(x - 1, y - 1, g.frameW - 1, g.frameH - 1);
  }
  return face;
}

// Lays images out left to right in rows, moving a cursor over the sheet. The sheet must outlive
// the writer, whose painter stays open on it until destruction.
class SheetWriter {
 public:
  explicit SheetWriter(QImage& sheet) : p_(&sheet) { p_.setFont(QFont("Liberation Sans", 11)); }
  void Heading(const QString& text) {
    NewRow();
    y_ += 8;
    p_.setPen(Qt::black);
    p_.drawText(10, y_ + 14, text);
    y_ += 22;
  }
  void Put(const QImage& image, const QString& label = {}) {
    if (x_ + image.width() > 2600) NewRow();
    p_.drawImage(x_, y_, image);
    if (!label.isEmpty()) {
      p_.setPen(Qt::black);
      p_.drawText(x_, y_ + image.height() + 13, label);
    }
    // The tallest item sets the row's height; a label adds 16 pixels beneath its image.
    rowHeight_ = std::max(rowHeight_, image.height() + (label.isEmpty() ? 0 : 16));
    x_ += image.width() + 8;
  }
  void NewRow() {
    // An empty row adds no height, so repeated calls leave no extra gap.
    if (rowHeight_ > 0) y_ += rowHeight_ + 8;
    x_ = 10;
    rowHeight_ = 0;
  }
  int Bottom() const { return y_ + rowHeight_ + 10; }

 private:
  QPainter p_;
  int x_ = 10;
  int y_ = 0;
  int rowHeight_ = 0;
};

QImage Small(const QImage& image, int width) {
  return image.convertToFormat(QImage::Format_RGB32).scaledToWidth(width, Qt::SmoothTransformation);
}

}  // namespace

QImage FaceStrip(const QMap<int, QImage>& bitmaps, int sizeIndex) {
  const FaceGeometry g = GeometryAt(sizeIndex);
  const int gap = 4;
  // Sixteen columns by two rows hold four suits of eight ranks, two suits to a row. Changing the
  // rank list means changing this size and the 16 below.
  QImage strip(4 * (g.w + gap) * 4 + gap, 2 * (g.h + gap) + gap, QImage::Format_RGB32);
  strip.fill(QColor(0, 128, 0));
  QPainter p(&strip);
  int n = 0;
  for (int suit = 0; suit < 4; ++suit) {
    for (int rank : {0, 1, 6, 9, 10, 11, 12, 7}) {
      const int col = n % 16;
      const int row = n / 16;
      p.drawImage(gap + col * (g.w + gap), gap + row * (g.h + gap),
                  SampleFace(bitmaps, sizeIndex, rank, suit));
      ++n;
    }
  }
  return strip;
}

QImage ContactSheet(const QMap<int, QImage>& bitmaps, const QList<QImage>& icons) {
  QImage sheet(2620, 4200, QImage::Format_RGB32);
  sheet.fill(QColor(200, 200, 200));
  int bottom = 0;
  {
    SheetWriter out(sheet);
    out.Heading("Rank glyphs 8301-8313, 8321-8333 and the small cards' ten 8314-8315, 8334-8335");
    for (int id = 8301; id <= 8315; ++id) out.Put(bitmaps.value(id), QString::number(id));
    out.NewRow();
    for (int id = 8321; id <= 8335; ++id) out.Put(bitmaps.value(id), QString::number(id));
    out.Heading("Suits 8355-8358");
    for (int id = 8355; id <= 8358; ++id) out.Put(bitmaps.value(id), QString::number(id));
    out.Heading("Ace of spades 8300, courts 8378-8389");
    out.Put(bitmaps.value(8300), "8300");
    for (int id = 8378; id <= 8389; ++id) out.Put(bitmaps.value(id), QString::number(id));
    out.Heading("All at 40 pixels wide");
    for (auto it = bitmaps.begin(); it != bitmaps.end(); ++it) out.Put(Small(it.value(), 40));
    for (int sizeIndex : {1, 24, 80}) {
      out.Heading(QString("Faces at size index %1").arg(sizeIndex));
      for (int suit = 0; suit < 4; ++suit) {
        for (int rank : {0, 6, 9, 10, 11, 12}) out.Put(SampleFace(bitmaps, sizeIndex, rank, suit));
      }
    }
    out.Heading("Icons");
    for (const QImage& icon : icons) out.Put(icon, QString::number(icon.width()));
    bottom = out.Bottom();
  }
  return sheet.copy(0, 0, sheet.width(), std::min(sheet.height(), bottom));
}

}  // namespace kelto::art
