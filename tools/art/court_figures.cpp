// Court portraits: a half figure drawn once in the upper half of the picture and turned
// through 180 degrees about the centre for the lower half, as on printed court cards.
#include <QPainter>
#include <QPainterPath>

#include "palette.h"
#include "pictures.h"
#include "suit_shapes.h"

namespace kelto::art {
namespace {

constexpr double kCx = kPictureWidth / 2.0;   // the figure's axis
constexpr double kMid = kPictureHeight / 2.0;  // the line between the two halves

// The colours one suit dresses its three figures in.
struct SuitScheme {
  QColor robe;       // the main garment
  QColor robeDeep;   // its shadowed folds
  QColor panel;      // the front panel and sleeves
  QColor trim;       // borders and bands
  QColor kingBeard;
  QColor queenHair;
  QColor jackHair;
};

SuitScheme SchemeFor(int suit) {
  switch (suit) {
    case 0:  // clubs: green with gold
      return {Palette::Green(),     Palette::DeepGreen(), Palette::Gold(),      Palette::Red(),
              Palette::HairBrown(), Palette::HairBlack(), Palette::HairBlond()};
    case 1:  // diamonds: gold with red
      return {Palette::Gold(),       Palette::DeepGold(),  Palette::Red(),      Palette::Blue(),
              Palette::HairBlond(), Palette::HairAuburn(), Palette::HairBrown()};
    case 2:  // hearts: red with gold
      return {Palette::Red(),        Palette::DeepRed(),  Palette::Gold(),     Palette::Blue(),
              Palette::HairAuburn(), Palette::HairBlond(), Palette::HairBlack()};
    default:  // spades: blue with gold
      return {Palette::Blue(),      Palette::DeepBlue(),   Palette::Gold(),      Palette::Red(),
              Palette::HairGrey(), Palette::HairBrown(), Palette::HairAuburn()};
  }
}

// Paints filled shapes with the common outline.
class Brush {
 public:
  explicit Brush(QPainter& p) : p_(p) {}
  void Fill(const QPainterPath& path, QColor fill, double outline = 1.6) {
    p_.setBrush(fill);
    if (outline > 0) {
      QPen pen(Palette::Ink(), outline);
      pen.setJoinStyle(Qt::RoundJoin);
      pen.setCapStyle(Qt::RoundCap);
      p_.setPen(pen);
    } else {
      p_.setPen(Qt::NoPen);
    }
    p_.drawPath(path);
  }
  void Line(const QPainterPath& path, QColor colour, double width) {
    QPen pen(colour, width);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    p_.setPen(pen);
    p_.setBrush(Qt::NoBrush);
    p_.drawPath(path);
  }

 private:
  QPainter& p_;
};

QPainterPath Ellipse(double cx, double cy, double rx, double ry) {
  QPainterPath p;
  p.addEllipse(QPointF(cx, cy), rx, ry);
  return p;
}

QPainterPath Polygon(std::initializer_list<QPointF> points) {
  QPainterPath p;
  bool first = true;
  for (const QPointF& pt : points) {
    if (first) {
      p.moveTo(pt);
      first = false;
    } else {
      p.lineTo(pt);
    }
  }
  p.closeSubpath();
  return p;
}

void DrawShoulders(Brush& b, const SuitScheme& s, int rank) {
  QPainterPath robe;
  robe.moveTo(4, kMid + 2);
  robe.lineTo(4, 112);
  robe.cubicTo(4, 94, 22, 84, 48, 82);
  robe.lineTo(117, 82);
  robe.cubicTo(143, 84, 161, 94, 161, 112);
  robe.lineTo(161, kMid + 2);
  robe.closeSubpath();
  b.Fill(robe, s.robe);
  // Folds of the sleeves.
  QPainterPath folds;
  folds.moveTo(26, 100);
  folds.cubicTo(22, 112, 22, 124, 24, kMid);
  folds.moveTo(139, 100);
  folds.cubicTo(143, 112, 143, 124, 141, kMid);
  b.Line(folds, s.robeDeep, 2.2);
  // Front panel with its border.
  QPainterPath panel = Polygon({{64, 84}, {101, 84}, {107, kMid + 2}, {58, kMid + 2}});
  b.Fill(panel, s.panel);
  QPainterPath band;
  for (double y : {100.0, 116.0, 130.0}) {
    band.addRect(QRectF(60.5 + (y - 84) * 0.02, y, 44 - (y - 84) * 0.04, 4));
  }
  b.Fill(band, s.trim, 0.8);
  // Ornament on the panel: a small lozenge between the bands.
  b.Fill(Polygon({{kCx, 104}, {kCx + 5, 110}, {kCx, 116}, {kCx - 5, 110}}), s.trim, 0.8);
  b.Fill(Polygon({{kCx, 120}, {kCx + 5, 125}, {kCx, 130}, {kCx - 5, 125}}), s.robe, 0.8);
  if (rank == 12) {
    // Ermine collar of the king.
    QPainterPath ermine;
    ermine.moveTo(30, 90);
    ermine.cubicTo(50, 80, 115, 80, 135, 90);
    ermine.lineTo(130, 99);
    ermine.cubicTo(110, 92, 55, 92, 35, 99);
    ermine.closeSubpath();
    b.Fill(ermine, Palette::Cream());
    QPainterPath tufts;
    for (double x : {44.0, 60.0, 105.0, 121.0}) tufts.addEllipse(QPointF(x, 91.5), 1.6, 2.6);
    b.Fill(tufts, Palette::Ink(), 0);
  } else if (rank == 11) {
    // Pleated ruff of the queen.
    QPainterPath ruff;
    ruff.moveTo(52, 86);
    for (int i = 0; i < 8; ++i) {
      const double x0 = 52 + i * 7.625;
      ruff.quadTo(x0 + 3.8, 96, x0 + 7.625, 86);
    }
    ruff.cubicTo(105, 78, 60, 78, 52, 86);
    ruff.closeSubpath();
    b.Fill(ruff, Palette::Paper());
  } else {
    // Small turned-down collar of the jack.
    b.Fill(Polygon({{66, 82}, {82.5, 96}, {99, 82}, {92, 80}, {82.5, 88}, {73, 80}}),
           Palette::Paper());
  }
}

void DrawFace(Brush& b, int rank) {
  b.Fill(Polygon({{74, 66}, {91, 66}, {92, 84}, {73, 84}}), Palette::Skin());
  b.Fill(Ellipse(kCx, 54, 16, 20), Palette::Skin());
  // Eyes, brows, nose and mouth.
  b.Fill(Ellipse(kCx - 6.5, 52, 2.2, 1.6), Palette::Ink(), 0);
  b.Fill(Ellipse(kCx + 6.5, 52, 2.2, 1.6), Palette::Ink(), 0);
  QPainterPath brows;
  brows.moveTo(kCx - 10, 47.5);
  brows.quadTo(kCx - 6.5, 45, kCx - 3, 47);
  brows.moveTo(kCx + 3, 47);
  brows.quadTo(kCx + 6.5, 45, kCx + 10, 47.5);
  b.Line(brows, Palette::Ink(), 1.2);
  QPainterPath nose;
  nose.moveTo(kCx, 53);
  nose.lineTo(kCx - 2, 61);
  nose.lineTo(kCx + 1.5, 62);
  b.Line(nose, Palette::SkinShade(), 1.3);
  if (rank != 12) {
    QPainterPath mouth;
    mouth.moveTo(kCx - 4, 66.5);
    mouth.quadTo(kCx, 69, kCx + 4, 66.5);
    b.Line(mouth, Palette::Red(), 1.8);
  }
  if (rank == 11) {
    // Rosy cheeks.
    b.Fill(Ellipse(kCx - 10, 60, 3, 2), QColor(240, 160, 150), 0);
    b.Fill(Ellipse(kCx + 10, 60, 3, 2), QColor(240, 160, 150), 0);
  }
}

void DrawKingHead(Brush& b, const SuitScheme& s) {
  // Hair behind the ears, then the beard and moustache over the lower face.
  QPainterPath hair;
  hair.moveTo(66, 40);
  hair.cubicTo(60, 56, 62, 70, 66, 78);
  hair.lineTo(99, 78);
  hair.cubicTo(103, 70, 105, 56, 99, 40);
  hair.closeSubpath();
  b.Fill(hair, s.kingBeard);
  DrawFace(b, 12);
  QPainterPath beard;
  beard.moveTo(66.5, 56);
  beard.cubicTo(66, 72, 72, 92, kCx, 98);
  beard.cubicTo(93, 92, 99, 72, 98.5, 56);
  beard.cubicTo(96, 64, 90, 66, kCx, 64);
  beard.cubicTo(75, 66, 69, 64, 66.5, 56);
  beard.closeSubpath();
  b.Fill(beard, s.kingBeard);
  QPainterPath moustache;
  moustache.moveTo(kCx, 64);
  moustache.cubicTo(76, 62, 71, 66, 68, 70);
  moustache.cubicTo(74, 69, 78, 68, kCx, 67);
  moustache.cubicTo(87, 68, 91, 69, 97, 70);
  moustache.cubicTo(94, 66, 89, 62, kCx, 64);
  moustache.closeSubpath();
  b.Fill(moustache, s.kingBeard, 1.2);
  // Crown: a red cap inside a gold band with five points, each with a pearl.
  QPainterPath cap;
  cap.moveTo(66, 34);
  cap.cubicTo(64, 14, 101, 14, 99, 34);
  cap.closeSubpath();
  b.Fill(cap, s.trim);
  QPainterPath crown;
  crown.moveTo(62, 38);
  crown.lineTo(60, 12);
  crown.lineTo(69, 26);
  crown.lineTo(74, 8);
  crown.lineTo(78.5, 24);
  crown.lineTo(kCx, 4);
  crown.lineTo(86.5, 24);
  crown.lineTo(91, 8);
  crown.lineTo(96, 26);
  crown.lineTo(105, 12);
  crown.lineTo(103, 38);
  crown.closeSubpath();
  b.Fill(crown, Palette::Gold());
  QPainterPath pearls;
  for (QPointF pt : {QPointF(60, 11), QPointF(74, 7), QPointF(kCx, 3.5), QPointF(91, 7),
                     QPointF(105, 11)}) {
    pearls.addEllipse(pt, 2.6, 2.6);
  }
  b.Fill(pearls, Palette::Cream(), 1.0);
  b.Fill(Polygon({{61.5, 31}, {103.5, 31}, {103, 38}, {62, 38}}), Palette::DeepGold(), 1.2);
  b.Fill(Ellipse(kCx, 34.5, 3.4, 2.6), Palette::Red(), 0.8);
  b.Fill(Ellipse(70, 34.5, 2.2, 2), Palette::Blue(), 0.6);
  b.Fill(Ellipse(95, 34.5, 2.2, 2), Palette::Blue(), 0.6);
}

void DrawQueenHead(Brush& b, const SuitScheme& s) {
  // Veil falling from the crown behind the hair to the shoulders.
  QPainterPath veil;
  veil.moveTo(kCx, 22);
  veil.cubicTo(56, 22, 48, 50, 38, 96);
  veil.lineTo(127, 96);
  veil.cubicTo(117, 50, 109, 22, kCx, 22);
  veil.closeSubpath();
  b.Fill(veil, s.panel);
  // Long hair framing the face.
  QPainterPath hair;
  hair.moveTo(kCx, 32);
  hair.cubicTo(60, 32, 58, 56, 56, 90);
  hair.lineTo(70, 90);
  hair.cubicTo(66, 70, 66, 52, kCx, 42);
  hair.cubicTo(99, 52, 99, 70, 95, 90);
  hair.lineTo(109, 90);
  hair.cubicTo(107, 56, 105, 32, kCx, 32);
  hair.closeSubpath();
  b.Fill(hair, s.queenHair);
  DrawFace(b, 11);
  // Hair parted over the forehead.
  QPainterPath fringe;
  fringe.moveTo(66.5, 48);
  fringe.cubicTo(68, 36, 78, 33, kCx, 40);
  fringe.cubicTo(87, 33, 97, 36, 98.5, 48);
  fringe.cubicTo(94, 40, 88, 38, kCx, 42);
  fringe.cubicTo(77, 38, 71, 40, 66.5, 48);
  fringe.closeSubpath();
  b.Fill(fringe, s.queenHair, 1.2);
  // A low crown of three arches with pearls.
  QPainterPath crown;
  crown.moveTo(66, 33);
  crown.lineTo(67, 22);
  crown.quadTo(71, 14, 75, 20);
  crown.quadTo(kCx, 8, 90, 20);
  crown.quadTo(94, 14, 98, 22);
  crown.lineTo(99, 33);
  crown.closeSubpath();
  b.Fill(crown, Palette::Gold());
  QPainterPath pearls;
  for (QPointF pt : {QPointF(71, 15.5), QPointF(kCx, 9), QPointF(94, 15.5)}) {
    pearls.addEllipse(pt, 2.3, 2.3);
  }
  b.Fill(pearls, Palette::Cream(), 1.0);
  b.Fill(Ellipse(kCx, 27, 3, 3.2), s.trim, 0.8);
}

void DrawJackHead(Brush& b, const SuitScheme& s) {
  // Short hair curling out below the cap.
  QPainterPath hair;
  hair.moveTo(64, 36);
  hair.cubicTo(58, 50, 60, 64, 66, 72);
  hair.cubicTo(68, 62, 67, 50, 70, 42);
  hair.lineTo(95, 42);
  hair.cubicTo(98, 50, 97, 62, 99, 72);
  hair.cubicTo(105, 64, 107, 50, 101, 36);
  hair.closeSubpath();
  b.Fill(hair, s.jackHair);
  DrawFace(b, 10);
  // A broad flat cap worn at a slant, with a band and a plume.
  QPainterPath plume;
  plume.moveTo(104, 28);
  plume.cubicTo(114, 10, 128, 4, 140, 6);
  plume.cubicTo(130, 12, 122, 20, 112, 32);
  plume.closeSubpath();
  b.Fill(plume, Palette::Paper());
  QPainterPath plumeRib;
  plumeRib.moveTo(106, 29);
  plumeRib.cubicTo(116, 16, 126, 9, 138, 7);
  b.Line(plumeRib, Palette::Ink(), 0.9);
  QPainterPath cap;
  cap.moveTo(56, 36);
  cap.cubicTo(52, 26, 62, 12, 84, 12);
  cap.cubicTo(104, 12, 116, 22, 112, 34);
  cap.cubicTo(96, 30, 72, 31, 56, 36);
  cap.closeSubpath();
  b.Fill(cap, s.robe);
  QPainterPath band;
  band.moveTo(57, 37);
  band.cubicTo(72, 31, 96, 30, 112, 34);
  band.lineTo(111, 40);
  band.cubicTo(96, 36, 72, 37, 59, 42);
  band.closeSubpath();
  b.Fill(band, s.panel);
  b.Fill(Ellipse(100, 36.5, 3, 3), s.trim, 0.8);
}

// The object each figure holds, on the side away from its suit mark.
void DrawKingSword(Brush& b, const SuitScheme& s) {
  b.Fill(Polygon({{125, 100}, {125, 28}, {128.5, 20}, {132, 28}, {132, 100}}),
         QColor(214, 220, 232));
  QPainterPath ridge;
  ridge.moveTo(128.5, 26);
  ridge.lineTo(128.5, 98);
  b.Line(ridge, QColor(150, 158, 176), 1.0);
  b.Fill(Polygon({{114, 100}, {143, 100}, {143, 105}, {114, 105}}), Palette::Gold());
  b.Fill(Polygon({{126, 105}, {131, 105}, {131, 122}, {126, 122}}), s.robeDeep);
  b.Fill(Ellipse(128.5, 125, 4, 4), Palette::Gold());
  b.Fill(Ellipse(128.5, 112, 8.5, 7), Palette::Skin());
}

void DrawQueenFlower(Brush& b, const SuitScheme& s) {
  QPainterPath stem;
  stem.moveTo(127, 118);
  stem.cubicTo(124, 100, 130, 84, 128, 66);
  b.Line(stem, Palette::DeepGreen(), 2.4);
  QPainterPath leaf;
  leaf.moveTo(127, 94);
  leaf.cubicTo(136, 88, 142, 90, 146, 86);
  leaf.cubicTo(142, 96, 134, 98, 127, 96);
  leaf.closeSubpath();
  b.Fill(leaf, Palette::Green(), 1.0);
  QPainterPath petals;
  for (int i = 0; i < 5; ++i) {
    QTransform t;
    t.translate(128, 60);
    t.rotate(i * 72.0);
    petals.addPath(t.map(Ellipse(0, -6, 4.5, 6.5)));
  }
  b.Fill(petals.simplified(), s.trim == Palette::Red() ? Palette::Red() : Palette::Red());
  b.Fill(Ellipse(128, 60, 3.4, 3.4), Palette::Gold(), 0.8);
  b.Fill(Ellipse(127, 114, 8, 7), Palette::Skin());
}

void DrawJackHalberd(Brush& b, const SuitScheme& s) {
  b.Fill(Polygon({{126, kMid + 2}, {126, 26}, {131, 26}, {131, kMid + 2}}), Palette::HairBrown());
  QPainterPath blade;
  blade.moveTo(131, 30);
  blade.cubicTo(146, 28, 152, 38, 150, 50);
  blade.cubicTo(144, 44, 138, 44, 131, 46);
  blade.closeSubpath();
  b.Fill(blade, QColor(214, 220, 232));
  b.Fill(Polygon({{126, 34}, {116, 40}, {126, 44}}), QColor(214, 220, 232));
  b.Fill(Polygon({{128.5, 8}, {132, 26}, {125, 26}}), QColor(214, 220, 232));
  b.Fill(Polygon({{123, 48}, {134, 48}, {134, 52}, {123, 52}}), s.trim, 1.0);
  b.Fill(Ellipse(128.5, 112, 8, 7), Palette::Skin());
}

void DrawSuitMark(Brush& b, int suit) {
  b.Fill(SuitInBox(suit, QRectF(9, 10, 26, 30)), SuitInk(suit), 0);
}

void DrawHalf(QPainter& p, int rank, int suit) {
  const SuitScheme s = SchemeFor(suit);
  Brush b(p);
  DrawShoulders(b, s, rank);
  if (rank == 12) {
    DrawKingHead(b, s);
    DrawKingSword(b, s);
  } else if (rank == 11) {
    DrawQueenHead(b, s);
    DrawQueenFlower(b, s);
  } else {
    DrawJackHead(b, s);
    DrawJackHalberd(b, s);
  }
  DrawSuitMark(b, suit);
}

}  // namespace

QImage CourtPicture(int rank, int suit) {
  QImage half(kPictureWidth, kPictureHeight, QImage::Format_ARGB32_Premultiplied);
  half.fill(Qt::transparent);
  {
    QPainter p(&half);
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipRect(QRectF(0, 0, kPictureWidth, kMid));
    DrawHalf(p, rank, suit);
  }
  QImage picture(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
  picture.fill(Palette::Paper());
  QPainter p(&picture);
  p.drawImage(0, 0, half);
  p.drawImage(0, 0, half.mirrored(true, true));
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Palette::Ink(), 1.5));
  p.drawLine(QPointF(0, kMid), QPointF(kPictureWidth, kMid));
  return picture;
}

}  // namespace kelto::art
