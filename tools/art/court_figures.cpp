// Court portraits: a half figure drawn once in the upper half of the picture and turned
// through 180 degrees about the centre for the lower half, as on printed court cards.
//
// The three ranks are told apart first by their heads (the king's spiked crown and full
// beard, the queen's veil and long hair under a low crown, the jack's slanted cap with a
// plume on a beardless face) and then by what they hold; the suits by their colours.
#include <QPainter>
#include <QPainterPath>

#include <cmath>

#include "palette.h"
#include "pictures.h"
#include "suit_shapes.h"

namespace kelto::art {
namespace {

// The figures mix this axis with literal coordinates whose left and right partners add up to 165,
// such as 68 and 97 or -4 and 169. They are centred on 82.5, so kCx agrees with them only at a
// picture width of 165; another width would shift the parts built from kCx against the rest.
constexpr double kCx = kPictureWidth / 2.0;    // the figure's axis
constexpr double kMid = kPictureHeight / 2.0;  // the line between the two halves
constexpr double kFaceY = 60;                  // centre of the face
constexpr double kFaceRx = 18.5;
constexpr double kFaceRy = 22.5;
constexpr double kShoulderY = 92;   // where the neck meets the garment
// DrawHoldingArm builds the cuff, hand and fingers from this point, and the attributes take their
// axis one unit to its left, at x 121, so moving it carries the grip and the held object together.
constexpr QPointF kHand(122, 120);  // the hand that holds the figure's attribute

// The colours one suit dresses its three figures in.
struct SuitScheme {
  QColor robe;      // outer garment and sleeves
  QColor robeDeep;  // its folds
  QColor panel;     // the tunic down the front
  QColor trim;      // borders, bands and jewels
  QColor kingBeard;
  QColor queenHair;
  QColor queenVeil;
  QColor jackHair;
};

// The values fill SuitScheme by position and are all QColor, so changing the order of the fields
// would recolour the figures without a compile error. Suits outside 0 to 2 get the spades scheme.
SuitScheme SchemeFor(int suit) {
  switch (suit) {
    case 0:  // clubs: green with gold
      return {Palette::Green(),     Palette::DeepGreen(), Palette::Gold(), Palette::Red(),
              Palette::HairBrown(), Palette::HairBlack(), Palette::Gold(), Palette::HairBlond()};
    case 1:  // diamonds: gold with red
      return {Palette::Gold(),      Palette::DeepGold(),   Palette::Red(),   Palette::Blue(),
              Palette::HairBlack(), Palette::HairAuburn(), Palette::Cream(), Palette::HairBrown()};
    case 2:  // hearts: red with gold
      return {Palette::Red(),        Palette::DeepRed(),   Palette::Gold(), Palette::Blue(),
              Palette::HairAuburn(), Palette::HairBrown(), Palette::Gold(), Palette::HairBlack()};
    default:  // spades: blue with gold
      return {Palette::Blue(),     Palette::DeepBlue(),  Palette::Gold(),  Palette::Red(),
              Palette::HairGrey(), Palette::HairBlond(), Palette::Cream(), Palette::HairAuburn()};
  }
}

QColor Steel() {
  return {216, 222, 234};
}
QColor SteelShade() {
  return {148, 156, 176};
}

// Paints filled shapes with the common outline.
class Pen {
 public:
  // Keeps a reference to the painter without owning it, so the painter has to outlive the Pen.
  // DrawHalf makes one Pen per half and passes it through all the drawing functions.
  explicit Pen(QPainter& p) : p_(p) {}
  // The outline is centred on the path, so half its width lies outside the shape: the default 1.5
  // adds 0.75 on each side. Brush and pen are both set on each call, so nothing depends on what
  // was drawn before.
  void Fill(const QPainterPath& path, QColor fill, double outline = 1.5) {
    p_.setBrush(fill);
    // Zero needs its own branch because Qt treats a pen of width 0 as a one-pixel cosmetic line,
    // not as no line.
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
    // Without this an open curve would be filled with the brush left by the last Fill, since
    // drawPath closes open subpaths for filling.
    p_.setBrush(Qt::NoBrush);
    p_.drawPath(path);
  }
  QPainter& Painter() { return p_; }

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
  // The first point has to be a moveTo: a lineTo on a new path would start from the origin and add
  // a stray corner at (0, 0).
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

// ---- the body ----

void DrawGarment(Pen& b, const SuitScheme& s, int rank) {
  // Shoulders running out of the picture at both sides, cut by the frame like a bust.
  QPainterPath robe;
  // The robe runs 4 units past the sides and below the middle, so its outline there falls outside
  // the visible half and no vertical or bottom edge shows.
  robe.moveTo(-4, kMid + 4);
  robe.lineTo(-4, 108);
  robe.cubicTo(0, 99, 14, 96, 32, 95);
  robe.cubicTo(46, 94, 58, kShoulderY - 1, 67, kShoulderY - 2);
  robe.lineTo(98, kShoulderY - 2);
  robe.cubicTo(107, kShoulderY - 1, 119, 94, 133, 95);
  robe.cubicTo(151, 96, 165, 99, 169, 108);
  robe.lineTo(169, kMid + 4);
  robe.closeSubpath();
  b.Fill(robe, s.robe);
  QPainterPath folds;
  folds.moveTo(16, 104);
  folds.cubicTo(20, 114, 22, 124, 21, kMid);
  folds.moveTo(149, 104);
  folds.cubicTo(145, 114, 143, 124, 144, kMid);
  b.Line(folds, s.robeDeep, 1.6);

  // The tunic down the front, bordered and patterned.
  const QPainterPath tunic =
      Polygon({{68, kShoulderY - 2}, {97, kShoulderY - 2}, {108, kMid + 4}, {57, kMid + 4}});
  b.Fill(tunic, s.panel);
  // setClipPath replaces the clip that CourtPicture set, and restore brings it back. Inside this
  // block paint can reach below the centre row, which does no harm because CourtPicture draws the
  // dividing line and the turned copy over it afterwards.
  b.Painter().save();
  b.Painter().setClipPath(tunic);
  QPainterPath pattern;
  // Diamonds 10 units high repeat every 13, at y 100, 113 and so on, leaving gaps of 3. The loop
  // runs past the tunic's lower edge so that the pattern is cut off by the clip instead of
  // stopping short.
  for (double y = kShoulderY + 8; y < kMid + 8; y += 13) {
    pattern.addPath(Polygon({{kCx, y - 5}, {kCx + 5, y}, {kCx, y + 5}, {kCx - 5, y}}));
  }
  b.Fill(pattern, s.trim, 0.9);
  QPainterPath dots;
  // The start is 6.5 further down than that of the diamonds, half their spacing, so the dots at
  // 106.5, 119.5 and so on sit level with the gaps between them.
  for (double y = kShoulderY + 14.5; y < kMid + 8; y += 13) {
    dots.addEllipse(QPointF(kCx - 11, y), 1.8, 1.8);
    dots.addEllipse(QPointF(kCx + 11, y), 1.8, 1.8);
  }
  b.Fill(dots, s.robeDeep, 0);
  b.Painter().restore();
  QPainterPath borders;
  borders.moveTo(68, kShoulderY - 1);
  borders.lineTo(57.5, kMid + 4);
  borders.moveTo(97, kShoulderY - 1);
  borders.lineTo(107.5, kMid + 4);
  // The same path is stroked twice: 4.6 wide in ink, then 2.4 wide in the trim colour, which
  // leaves an ink edge of 1.1 on each side. The necklace and the flower stem get their outlines
  // the same way.
  b.Line(borders, Palette::Ink(), 4.6);
  b.Line(borders, s.trim, 2.4);

  // Any rank other than 12 and 11 is dressed as a jack; DrawHalf and DrawAttribute fall back in
  // the same way, so the three stay consistent.
  if (rank == 12) {
    // The king's ermine cape over the shoulders.
    QPainterPath ermine;
    ermine.moveTo(-4, 106);
    ermine.cubicTo(0, 98, 14, 95, 32, 94);
    ermine.cubicTo(46, 93, 58, kShoulderY - 2, 67, kShoulderY - 3);
    ermine.lineTo(98, kShoulderY - 3);
    ermine.cubicTo(107, kShoulderY - 2, 119, 93, 133, 94);
    ermine.cubicTo(151, 95, 165, 98, 169, 106);
    ermine.lineTo(169, 116);
    ermine.cubicTo(160, 108, 146, 106, 130, 106);
    ermine.cubicTo(118, 106, 110, 104, 104, 104);
    ermine.lineTo(61, 104);
    ermine.cubicTo(55, 104, 47, 106, 35, 106);
    ermine.cubicTo(19, 106, 5, 108, -4, 116);
    ermine.closeSubpath();
    b.Fill(ermine, Palette::Cream());
    QPainterPath tufts;
    // Each point becomes a small triangle with its tip 2.8 above and its base 2.6 below. The
    // points come in pairs about the axis, such as 8 and 157, and are kept clear of the middle,
    // where the head is painted later.
    for (QPointF pt : {QPointF(8, 105), QPointF(26, 100), QPointF(46, 99), QPointF(119, 99),
                       QPointF(139, 100), QPointF(157, 105)}) {
      tufts.moveTo(pt + QPointF(0, -2.8));
      tufts.lineTo(pt + QPointF(1.8, 2.6));
      tufts.lineTo(pt + QPointF(-1.8, 2.6));
      tufts.closeSubpath();
    }
    b.Fill(tufts, Palette::Ink(), 0);
  } else if (rank == 11) {
    // The queen's gold necklace with a pendant.
    QPainterPath chain;
    chain.moveTo(64, kShoulderY);
    chain.cubicTo(70, 110, 95, 110, 101, kShoulderY);
    b.Line(chain, Palette::Ink(), 4.2);
    b.Line(chain, Palette::Gold(), 2.4);
    b.Fill(Ellipse(kCx, 107.5, 4, 4.6), s.trim, 1.2);
  } else {
    // The jack's turned-down collar.
    b.Fill(Polygon({{64, kShoulderY - 3},
                    {kCx, kShoulderY + 12},
                    {101, kShoulderY - 3},
                    {93, kShoulderY - 6},
                    {kCx, kShoulderY + 3},
                    {72, kShoulderY - 6}}),
           Palette::Paper());
  }
}

// The arm that comes in from the right edge to hold the attribute, drawn after it.
void DrawHoldingArm(Pen& b, const SuitScheme& s) {
  // The sleeve starts beyond the right edge, at x 169, and tapers to the wrist. Cuff and hand
  // follow in that order, so the cuff covers the sleeve's end and the hand's straight closing edge
  // lies along the cuff.
  QPainterPath sleeve;
  sleeve.moveTo(169, 110);
  sleeve.cubicTo(158, 110, 140, 112, kHand.x() + 8, kHand.y() - 8);
  sleeve.lineTo(kHand.x() + 11, kHand.y() + 9);
  sleeve.cubicTo(140, 132, 156, kMid + 4, 169, kMid + 4);
  sleeve.closeSubpath();
  b.Fill(sleeve, s.robe);
  QPainterPath cuff = Polygon({{kHand.x() + 6, kHand.y() - 9},
                               {kHand.x() + 13, kHand.y() - 10},
                               {kHand.x() + 16, kHand.y() + 9},
                               {kHand.x() + 9, kHand.y() + 10}});
  b.Fill(cuff, s.panel, 1.2);
  QPainterPath hand;
  hand.moveTo(kHand.x() + 7, kHand.y() - 8);
  hand.cubicTo(kHand.x() - 2, kHand.y() - 10, kHand.x() - 9, kHand.y() - 4, kHand.x() - 8,
               kHand.y() + 2);
  hand.cubicTo(kHand.x() - 7, kHand.y() + 8, kHand.x() + 2, kHand.y() + 10, kHand.x() + 9,
               kHand.y() + 9);
  hand.closeSubpath();
  b.Fill(hand, Palette::Skin(), 1.3);
  QPainterPath fingers;
  // Three strokes at y 116.5, 120.5 and 124.5 run from x 115.5 to 122.5, crossing the attribute's
  // axis at 121, so that the fingers appear to close around it.
  for (double dy : {-3.5, 0.5, 4.5}) {
    fingers.moveTo(kHand.x() - 6.5, kHand.y() + dy);
    fingers.lineTo(kHand.x() + 0.5, kHand.y() + dy);
  }
  b.Line(fingers, Palette::SkinShade(), 1.0);
}

// ---- heads ----

void DrawEye(Pen& b, double x) {
  // The two curves leave an opening 2.8 high at its middle, because a quadratic curve only goes
  // halfway to its control point. The pupil is 3.8 high and so touches both lids, and its offset
  // of 0.3 is the same for both eyes, which keeps them looking the same way.
  QPainterPath white;
  white.moveTo(x - 4, kFaceY - 3);
  white.quadTo(x, kFaceY - 6.2, x + 4, kFaceY - 3);
  white.quadTo(x, kFaceY - 0.6, x - 4, kFaceY - 3);
  white.closeSubpath();
  b.Fill(white, Palette::Paper(), 0.9);
  b.Fill(Ellipse(x + 0.3, kFaceY - 3.2, 1.7, 1.9), Palette::Ink(), 0);
}

// Painted from back to front: neck, ears, face, features. The neck ends at y 94, below the
// garment's upper edge at 90, so no gap opens between them. The callers paint the back hair first
// and add beard, fringe or headgear on top afterwards.
void DrawFace(Pen& b, int rank, QColor brows) {
  b.Fill(
      Polygon({{73, kFaceY + 14}, {92, kFaceY + 14}, {93, kShoulderY + 2}, {72, kShoulderY + 2}}),
      Palette::Skin());
  // The ears go under the face, which hides their inner halves. The queen has none because her
  // hair is already painted by now and they would appear on top of it.
  if (rank != 11) {
    b.Fill(Ellipse(kCx - kFaceRx + 0.5, kFaceY + 2, 3, 5), Palette::Skin(), 1.2);
    b.Fill(Ellipse(kCx + kFaceRx - 0.5, kFaceY + 2, 3, 5), Palette::Skin(), 1.2);
  }
  b.Fill(Ellipse(kCx, kFaceY, kFaceRx, kFaceRy), Palette::Skin());
  DrawEye(b, kCx - 7.5);
  DrawEye(b, kCx + 7.5);
  QPainterPath browLine;
  browLine.moveTo(kCx - 12, kFaceY - 7);
  browLine.quadTo(kCx - 8, kFaceY - 10.5, kCx - 3, kFaceY - 8.5);
  browLine.moveTo(kCx + 3, kFaceY - 8.5);
  browLine.quadTo(kCx + 8, kFaceY - 10.5, kCx + 12, kFaceY - 7);
  // The king passes his beard colour unchanged, so this test catches the grey beard of spades and
  // gives it brows in a darkened skin tone. The queen and the jack pass darkened hair colours, so
  // a grey given to them would not match here.
  b.Line(browLine, brows == Palette::HairGrey() ? Palette::SkinShade().darker(130) : brows, 1.8);
  QPainterPath nose;
  nose.moveTo(kCx - 0.5, kFaceY - 4);
  nose.cubicTo(kCx - 1.5, kFaceY + 1, kCx - 3.5, kFaceY + 5, kCx - 3, kFaceY + 6.5);
  nose.quadTo(kCx, kFaceY + 8, kCx + 3, kFaceY + 6.5);
  b.Line(nose, Palette::SkinShade().darker(115), 1.2);
  QPainterPath lips;
  lips.moveTo(kCx - 5, kFaceY + 12.5);
  lips.quadTo(kCx, kFaceY + 10.5, kCx + 5, kFaceY + 12.5);
  lips.quadTo(kCx, kFaceY + 16, kCx - 5, kFaceY + 12.5);
  lips.closeSubpath();
  b.Fill(lips, rank == 11 ? Palette::Red() : QColor(196, 92, 80), 0.8);
  if (rank == 11) {
    b.Fill(Ellipse(kCx - 11.5, kFaceY + 6, 3.6, 2.4), QColor(244, 168, 150), 0);
    b.Fill(Ellipse(kCx + 11.5, kFaceY + 6, 3.6, 2.4), QColor(244, 168, 150), 0);
  }
}

void DrawKingHead(Pen& b, const SuitScheme& s) {
  const QColor beard = s.kingBeard;
  // Hair down to the shoulders behind the face.
  QPainterPath hair;
  // This mass reaches below the shoulder line and is painted before the face, so only the parts
  // beside the face and neck remain visible.
  hair.moveTo(63, 44);
  hair.cubicTo(56, 62, 56, 80, 60, kShoulderY + 2);
  hair.lineTo(105, kShoulderY + 2);
  hair.cubicTo(109, 80, 109, 62, 102, 44);
  hair.closeSubpath();
  b.Fill(hair, beard);
  DrawFace(b, 12, beard);
  // A full beard from ear to ear, and the moustache over it.
  QPainterPath full;
  // The path goes down the left side to a point at y 108, up the right side, and back under the
  // mouth. On the axis the moustache ends at 71.5 and the beard begins at 77.5, so the lips from
  // DrawFace, between about 71.5 and 74.3, stay visible.
  full.moveTo(kCx - kFaceRx + 0.5, kFaceY);
  full.cubicTo(kCx - kFaceRx - 1, kFaceY + 22, kCx - 12, kFaceY + 42, kCx, kFaceY + 48);
  full.cubicTo(kCx + 12, kFaceY + 42, kCx + kFaceRx + 1, kFaceY + 22, kCx + kFaceRx - 0.5, kFaceY);
  full.cubicTo(kCx + 15, kFaceY + 10, kCx + 9, kFaceY + 11, kCx + 6, kFaceY + 16);
  full.quadTo(kCx, kFaceY + 19, kCx - 6, kFaceY + 16);
  full.cubicTo(kCx - 9, kFaceY + 11, kCx - 15, kFaceY + 10, kCx - kFaceRx + 0.5, kFaceY);
  full.closeSubpath();
  b.Fill(full, beard);
  QPainterPath strands;
  for (double dx : {-8.0, 0.0, 8.0}) {
    strands.moveTo(kCx + dx, kFaceY + 22);
    // Subtracting the distance from the axis shortens the outer strands to fit the pointed beard:
    // the middle one ends at y 102, those at 8 units to either side at 94.
    strands.quadTo(kCx + dx * 1.2, kFaceY + 32, kCx + dx * 0.6, kFaceY + 42 - std::abs(dx));
  }
  b.Line(strands, beard.darker(135), 1.1);
  QPainterPath moustache;
  moustache.moveTo(kCx, kFaceY + 8.5);
  moustache.cubicTo(kCx - 6, kFaceY + 6.5, kCx - 12, kFaceY + 10, kCx - 14, kFaceY + 15);
  moustache.cubicTo(kCx - 9, kFaceY + 12, kCx - 5, kFaceY + 12.5, kCx, kFaceY + 11.5);
  moustache.cubicTo(kCx + 5, kFaceY + 12.5, kCx + 9, kFaceY + 12, kCx + 14, kFaceY + 15);
  moustache.cubicTo(kCx + 12, kFaceY + 10, kCx + 6, kFaceY + 6.5, kCx, kFaceY + 8.5);
  moustache.closeSubpath();
  b.Fill(moustache, beard, 1.1);
  // The crown: a velvet cap inside a gold band with five pearl-tipped points.
  QPainterPath cap;
  // The cap rises to y 20 and is painted before the crown, whose notches go down to 26 and 28, so
  // the velvet shows only between the points.
  cap.moveTo(64, 38);
  cap.cubicTo(62, 14, 103, 14, 101, 38);
  cap.closeSubpath();
  b.Fill(cap, s.trim);
  QPainterPath crown;
  crown.moveTo(61, 43);
  crown.lineTo(57, 13);
  crown.lineTo(68.5, 28);
  crown.lineTo(72.5, 8);
  crown.lineTo(78.5, 26);
  crown.lineTo(kCx, 4);
  crown.lineTo(86.5, 26);
  crown.lineTo(92.5, 8);
  crown.lineTo(96.5, 28);
  crown.lineTo(108, 13);
  crown.lineTo(104, 43);
  crown.closeSubpath();
  b.Fill(crown, Palette::Gold());
  QPainterPath pearls;
  for (QPointF pt :
       {QPointF(57, 12), QPointF(72.5, 7), QPointF(kCx, 3.6), QPointF(92.5, 7), QPointF(108, 12)}) {
    pearls.addEllipse(pt, 2.8, 2.8);
  }
  b.Fill(pearls, Palette::Cream(), 1.0);
  b.Fill(Polygon({{59.5, 34}, {105.5, 34}, {104.5, 44}, {60.5, 44}}), Palette::DeepGold(), 1.3);
  // The trim is red for clubs and spades and blue for diamonds and hearts. Taking the other of the
  // two keeps the jewel different from the velvet cap, which is painted in the trim colour.
  b.Fill(Ellipse(kCx, 39, 4, 3.2), s.trim == Palette::Red() ? Palette::Blue() : Palette::Red(),
         0.9);
  b.Fill(Ellipse(69.5, 39, 2.6, 2.4), Palette::Green(), 0.7);
  b.Fill(Ellipse(95.5, 39, 2.6, 2.4), Palette::Green(), 0.7);
}

// The order makes the layers: veil, hair, face, fringe, crown. The garment is already there, so
// the hair falling to y 98 also covers the ends of the necklace, which start at y 92.
void DrawQueenHead(Pen& b, const SuitScheme& s) {
  // A veil from the crown to the shoulders, behind long hair that frames the face.
  const QColor veil = s.queenVeil;
  QPainterPath veilPath;
  veilPath.moveTo(kCx, 20);
  veilPath.cubicTo(52, 20, 44, 52, 34, 104);
  veilPath.cubicTo(48, 100, 58, 98, 66, kShoulderY);
  veilPath.lineTo(99, kShoulderY);
  veilPath.cubicTo(107, 98, 117, 100, 131, 104);
  veilPath.cubicTo(121, 52, 113, 20, kCx, 20);
  veilPath.closeSubpath();
  b.Fill(veilPath, veil);
  QPainterPath veilFolds;
  veilFolds.moveTo(54, 50);
  veilFolds.cubicTo(50, 66, 46, 84, 42, 100);
  veilFolds.moveTo(111, 50);
  veilFolds.cubicTo(115, 66, 119, 84, 123, 100);
  b.Line(veilFolds, veil.darker(125), 1.6);
  QPainterPath hair;
  // One closed arch: down the outer left side, back up the inner edge to the top, then the same on
  // the right. The face painted next covers the inner edge near the cheeks.
  hair.moveTo(kCx, 34);
  hair.cubicTo(58, 34, 56, 62, 54, 98);
  hair.lineTo(70, 96);
  hair.cubicTo(64, 76, 64, 56, kCx, 44);
  hair.cubicTo(101, 56, 101, 76, 95, 96);
  hair.lineTo(111, 98);
  hair.cubicTo(109, 62, 107, 34, kCx, 34);
  hair.closeSubpath();
  b.Fill(hair, s.queenHair);
  DrawFace(b, 11, s.queenHair.darker(120));
  // Hair parted in the middle over the forehead.
  QPainterPath fringe;
  // The upper edge dips to y 43 on the axis and the lower edge reaches 47, so the hair is thinnest
  // at the parting. It has to follow DrawFace, whose oval starts at 37.5 and would cover it.
  fringe.moveTo(kCx - kFaceRx + 1, kFaceY - 4);
  fringe.cubicTo(kCx - 16, kFaceY - 22, kCx - 5, kFaceY - 24, kCx, kFaceY - 17);
  fringe.cubicTo(kCx + 5, kFaceY - 24, kCx + 16, kFaceY - 22, kCx + kFaceRx - 1, kFaceY - 4);
  fringe.cubicTo(kCx + 12, kFaceY - 14, kCx + 6, kFaceY - 15, kCx, kFaceY - 13);
  fringe.cubicTo(kCx - 6, kFaceY - 15, kCx - 12, kFaceY - 14, kCx - kFaceRx + 1, kFaceY - 4);
  fringe.closeSubpath();
  b.Fill(fringe, s.queenHair, 1.2);
  // A low crown of three arches, each with a pearl.
  QPainterPath crown;
  // The lower edge bows up from y 37 at the sides to 35 on the axis, so the crown seems to curve
  // round the head.
  crown.moveTo(65, 37);
  crown.lineTo(66, 24);
  crown.quadTo(71, 14, 76, 21);
  crown.quadTo(kCx, 7, 89, 21);
  crown.quadTo(94, 14, 99, 24);
  crown.lineTo(100, 37);
  crown.quadTo(kCx, 33, 65, 37);
  crown.closeSubpath();
  b.Fill(crown, Palette::Gold());
  QPainterPath pearls;
  for (QPointF pt : {QPointF(71, 15), QPointF(kCx, 8.5), QPointF(94, 15)}) {
    pearls.addEllipse(pt, 2.5, 2.5);
  }
  b.Fill(pearls, Palette::Cream(), 1.0);
  b.Fill(Ellipse(kCx, 27.5, 3.2, 3.6), s.trim, 0.9);
  b.Fill(Ellipse(72, 30, 1.8, 2), Palette::Green(), 0.6);
  b.Fill(Ellipse(93, 30, 1.8, 2), Palette::Green(), 0.6);
}

// A feather along the curve from `root` through `bend` to `tip`, `width` at its widest.
void DrawPlume(Pen& b, QPointF root, QPointF bend, QPointF tip, double width) {
  QPainterPath spine;
  spine.moveTo(root);
  spine.quadTo(bend, tip);
  QList<QPointF> left;
  QList<QPointF> right;
  QPainterPath fronds;
  const int steps = 24;
  // Takes 25 samples from root to tip inclusive and collects one edge point on each side of the
  // spine, with fronds on some of them.
  for (int i = 0; i <= steps; ++i) {
    const double t = static_cast<double>(i) / steps;
    const QPointF on = spine.pointAtPercent(t);
    const double angle = spine.angleAtPercent(t) * M_PI / 180.0;
    // Qt measures path angles counter-clockwise while y grows downwards in the picture, hence the
    // minus sign on the sine.
    const QPointF along(std::cos(angle), -std::sin(angle));  // angles run counter-clockwise
    // A quarter turn to the left of the direction of travel: heading right, (1, 0), gives (0, -1),
    // which is up on the picture.
    const QPointF normal(along.y(), -along.x());
    // The half width is zero at both ends and fullest near the middle; for a width of 12 the left
    // edge swells to about 6 and the right to about 4.8. The cap at 1.0 matters at the last
    // sample: 1.04 would make the sine negative, and a negative number raised to 0.6 is not a
    // number.
    const double half = width / 2 * std::pow(std::sin(M_PI * std::min(1.0, t * 1.04)), 0.6);
    left.append(on + normal * half);
    right.append(on - normal * (half * 0.8));
    // Selects samples 3, 6, 9 and so on to 21, leaving both narrow ends bare. The shift of 2.5
    // along the spine slants the fronds towards the tip.
    if (i > 2 && i < steps - 2 && i % 3 == 0) {
      fronds.moveTo(on);
      fronds.lineTo(on + normal * half * 0.9 + along * 2.5);
      fronds.moveTo(on);
      fronds.lineTo(on - normal * half * 0.7 + along * 2.5);
    }
  }
  QPainterPath shape;
  shape.moveTo(left.first());
  for (const QPointF& pt : left) shape.lineTo(pt);
  // The right edge is walked backwards, from tip to root, so the outline goes round the feather
  // once. In forward order it would jump from the tip back to the root and cross itself.
  for (qsizetype i = right.size() - 1; i >= 0; --i) shape.lineTo(right[i]);
  shape.closeSubpath();
  b.Fill(shape, Palette::Paper(), 1.2);
  b.Line(fronds, QColor(170, 170, 180), 0.8);
  b.Line(spine, Palette::Ink(), 0.9);
}

// The flag comes from DrawHalf, which sets it for hearts and spades. The moustache is painted
// after the face and uses the plain hair colour, while the brows get a slightly darker one.
void DrawJackHead(Pen& b, const SuitScheme& s, bool moustache) {
  // Short hair curling out below the cap to the jaw.
  QPainterPath hair;
  hair.moveTo(63, 40);
  hair.cubicTo(56, 56, 57, 72, 64, 82);
  hair.cubicTo(68, 70, 67, 56, 70, 46);
  hair.lineTo(95, 46);
  hair.cubicTo(98, 56, 97, 70, 101, 82);
  hair.cubicTo(108, 72, 109, 56, 102, 40);
  hair.closeSubpath();
  b.Fill(hair, s.jackHair);
  DrawFace(b, 10, s.jackHair.darker(115));
  if (moustache) {
    QPainterPath m;
    m.moveTo(kCx, kFaceY + 9.5);
    m.cubicTo(kCx - 4, kFaceY + 8, kCx - 9, kFaceY + 9, kCx - 10, kFaceY + 12.5);
    m.cubicTo(kCx - 6, kFaceY + 11, kCx - 3, kFaceY + 11.5, kCx, kFaceY + 11);
    m.cubicTo(kCx + 3, kFaceY + 11.5, kCx + 6, kFaceY + 11, kCx + 10, kFaceY + 12.5);
    m.cubicTo(kCx + 9, kFaceY + 9, kCx + 4, kFaceY + 8, kCx, kFaceY + 9.5);
    m.closeSubpath();
    b.Fill(m, s.jackHair, 0.8);
  }
  // A broad flat cap worn at a slant, with a band, a brooch and a plume.
  DrawPlume(b, QPointF(60, 40), QPointF(44, 24), QPointF(30, 7), 12.0);
  // The cap and its band come after the plume so that they cover its root at (60, 40); the feather
  // then seems to grow from behind the brooch at (63, 41).
  QPainterPath cap;
  cap.moveTo(51, 37);
  cap.cubicTo(45, 24, 57, 11, 81, 11);
  cap.cubicTo(105, 11, 117, 28, 111, 42);
  cap.cubicTo(93, 35, 69, 33, 51, 37);
  cap.closeSubpath();
  b.Fill(cap, s.robe);
  QPainterPath capFold;
  capFold.moveTo(67, 18);
  capFold.cubicTo(77, 15, 91, 16, 99, 20);
  b.Line(capFold, s.robeDeep, 1.6);
  QPainterPath band;
  band.moveTo(51, 37);
  // The band's upper edge closely follows the cap's lower edge, so a change to one curve needs the
  // same change in the other.
  band.cubicTo(69, 33, 93, 35, 110, 43);
  band.lineTo(108, 49);
  band.cubicTo(93, 42, 69, 40, 52, 44);
  band.closeSubpath();
  b.Fill(band, s.panel);
  b.Fill(Ellipse(63, 41, 3.4, 3.4), s.trim, 0.9);
}

// ---- what each figure holds, on the side away from its suit mark ----

void DrawSword(Pen& b, const SuitScheme& s, double tip) {
  // Height is given by the y of the point, so a smaller value makes a longer sword, and it has to
  // stay well above the guard at y 102. Nothing is painted between the guard and the pommel at
  // 134; the hand drawn later by DrawHoldingArm fills that place.
  const double x = kHand.x() - 1;
  b.Fill(Polygon({{x - 3.5, kHand.y() - 14},
                  {x - 3.5, tip + 9},
                  {x, tip},
                  {x + 3.5, tip + 9},
                  {x + 3.5, kHand.y() - 14}}),
         Steel());
  QPainterPath ridge;
  ridge.moveTo(x, tip + 7);
  ridge.lineTo(x, kHand.y() - 16);
  b.Line(ridge, SteelShade(), 1.0);
  b.Fill(Polygon({{x - 14, kHand.y() - 18},
                  {x + 14, kHand.y() - 18},
                  {x + 12, kHand.y() - 13},
                  {x - 12, kHand.y() - 13}}),
         Palette::Gold());
  b.Fill(Ellipse(x, kHand.y() - 15.5, 2.2, 2.2), s.trim, 0.7);
  b.Fill(Ellipse(x, kHand.y() + 14, 3.8, 3.8), Palette::Gold());
}

void DrawSceptre(Pen& b, const SuitScheme& s, double top) {
  const double x = kHand.x() - 1;
  // The shaft begins at top + 10, where the collar band and finial cover its end, and stops at y
  // 136, just below the hand.
  b.Fill(Polygon({{x - 2.6, kHand.y() + 16},
                  {x - 2.6, top + 10},
                  {x + 2.6, top + 10},
                  {x + 2.6, kHand.y() + 16}}),
         Palette::Gold());
  // A fleur finial.
  QPainterPath fleur;
  fleur.moveTo(x, top - 4);
  fleur.cubicTo(x + 5, top + 1, x + 4, top + 6, x, top + 10);
  fleur.cubicTo(x - 4, top + 6, x - 5, top + 1, x, top - 4);
  // The side petals are left open: filling closes them, but the outline leaves out the short edge
  // beside the axis, so no extra stroke appears where they meet the middle petal.
  fleur.moveTo(x - 1, top + 9);
  fleur.cubicTo(x - 6, top + 2, x - 12, top + 3, x - 10, top + 9);
  fleur.cubicTo(x - 8, top + 12, x - 4, top + 12, x - 1, top + 11);
  fleur.moveTo(x + 1, top + 9);
  fleur.cubicTo(x + 6, top + 2, x + 12, top + 3, x + 10, top + 9);
  fleur.cubicTo(x + 8, top + 12, x + 4, top + 12, x + 1, top + 11);
  b.Fill(fleur, Palette::Gold(), 1.2);
  b.Fill(Polygon({{x - 6, top + 10}, {x + 6, top + 10}, {x + 6, top + 14}, {x - 6, top + 14}}),
         s.trim, 1.0);
  // The knob sits halfway between the top and the hand, so it moves with the length: at y 75 for
  // the king's sceptre with top 30, at 93 for the queen's with top 66.
  b.Fill(Ellipse(x, (top + kHand.y()) / 2, 4, 3), s.trim, 1.0);
}

void DrawAxe(Pen& b, double top) {
  const double x = kHand.x() - 1;
  b.Fill(
      Polygon(
          {{x - 2.6, kHand.y() + 16}, {x - 2.6, top}, {x + 2.6, top}, {x + 2.6, kHand.y() + 16}}),
      Palette::HairBrown());
  QPainterPath blade;
  // The blade is joined to the right edge of the shaft and its upper horn ends 2 units above the
  // shaft's top. The small spike on the other side points towards the head, so widening it would
  // bring it closer to the crown.
  blade.moveTo(x + 2.6, top + 6);
  blade.cubicTo(x + 14, top + 2, x + 22, top + 4, x + 24, top - 2);
  blade.cubicTo(x + 28, top + 12, x + 28, top + 24, x + 24, top + 34);
  blade.cubicTo(x + 22, top + 28, x + 14, top + 28, x + 2.6, top + 24);
  blade.closeSubpath();
  b.Fill(blade, Steel());
  b.Fill(Polygon({{x - 2.6, top + 10}, {x - 11, top + 15}, {x - 2.6, top + 20}}), Steel());
}

void DrawHalberd(Pen& b, const SuitScheme& s, double top) {
  const double x = kHand.x() - 1;
  // The shaft runs past the dividing line, so no lower end is visible; the axe and the sceptre
  // stop just under the hand instead.
  b.Fill(
      Polygon({{x - 2.4, kMid + 4}, {x - 2.4, top + 16}, {x + 2.4, top + 16}, {x + 2.4, kMid + 4}}),
      Palette::HairBrown());
  b.Fill(Polygon({{x, top}, {x + 3.5, top + 16}, {x - 3.5, top + 16}}), Steel());
  QPainterPath blade;
  blade.moveTo(x + 2.4, top + 19);
  blade.cubicTo(x + 16, top + 16, x + 22, top + 26, x + 20, top + 38);
  blade.cubicTo(x + 14, top + 32, x + 8, top + 32, x + 2.4, top + 34);
  blade.closeSubpath();
  b.Fill(blade, Steel());
  b.Fill(Polygon({{x - 2.4, top + 23}, {x - 8, top + 27}, {x - 2.4, top + 30}}), Steel());
  b.Fill(
      Polygon({{x - 4.5, top + 38}, {x + 4.5, top + 38}, {x + 4.5, top + 42}, {x - 4.5, top + 42}}),
      s.trim, 1.0);
}

void DrawSpear(Pen& b, const SuitScheme& s, double top) {
  const double x = kHand.x() - 1;
  b.Fill(
      Polygon({{x - 2.4, kMid + 4}, {x - 2.4, top + 18}, {x + 2.4, top + 18}, {x + 2.4, kMid + 4}}),
      Palette::HairBrown());
  QPainterPath head;
  head.moveTo(x, top);
  head.cubicTo(x + 5, top + 8, x + 5, top + 14, x + 2.4, top + 19);
  head.lineTo(x - 2.4, top + 19);
  head.cubicTo(x - 5, top + 14, x - 5, top + 8, x, top);
  head.closeSubpath();
  b.Fill(head, Steel());
  // A pennant streaming away from the figure.
  QPainterPath pennant;
  // The swallowtail is cut by the corner at x + 26, between tips at x + 34 and x + 32. With x at
  // 121 the longest tip reaches 155.
  pennant.moveTo(x + 2.4, top + 21);
  pennant.cubicTo(x + 12, top + 18, x + 22, top + 26, x + 34, top + 22);
  pennant.lineTo(x + 26, top + 30);
  pennant.lineTo(x + 32, top + 38);
  pennant.cubicTo(x + 22, top + 40, x + 12, top + 34, x + 2.4, top + 37);
  pennant.closeSubpath();
  b.Fill(pennant, s.trim);
}

void DrawTorch(Pen& b, double top) {
  const double x = kHand.x() - 1;
  b.Fill(Polygon({{x - 3, kHand.y() + 14},
                  {x - 4.5, top + 22},
                  {x + 4.5, top + 22},
                  {x + 3, kHand.y() + 14}}),
         Palette::HairBrown());
  b.Fill(Polygon({{x - 7, top + 16}, {x + 7, top + 16}, {x + 5, top + 24}, {x - 5, top + 24}}),
         Palette::Gold());
  QPainterPath flame;
  // The flame rises 8 units above top, so the torch called with 70 reaches y 62. Its foot lies at
  // top + 16, on the upper rim of the gold bowl painted before it.
  flame.moveTo(x, top - 8);
  flame.cubicTo(x + 4, top, x + 12, top + 4, x + 8, top + 16);
  flame.lineTo(x - 8, top + 16);
  flame.cubicTo(x - 12, top + 6, x - 4, top + 2, x, top - 8);
  flame.closeSubpath();
  b.Fill(flame, QColor(238, 96, 24));
  QPainterPath core;
  core.moveTo(x, top + 2);
  core.cubicTo(x + 4, top + 8, x + 5, top + 12, x + 3, top + 16);
  core.lineTo(x - 3, top + 16);
  core.cubicTo(x - 5, top + 11, x - 2, top + 8, x, top + 2);
  core.closeSubpath();
  b.Fill(core, Palette::Gold(), 0);
}

void DrawFlower(Pen& b, QColor petals, double top) {
  const double x = kHand.x() - 1;
  QPainterPath stem;
  stem.moveTo(x, kHand.y() + 10);
  stem.cubicTo(x - 2, kHand.y() - 10, x + 3, top + 30, x, top + 6);
  b.Line(stem, Palette::Ink(), 4.0);
  b.Line(stem, Palette::Green(), 2.0);
  QPainterPath leaf;
  leaf.moveTo(x, top + 34);
  leaf.cubicTo(x + 8, top + 26, x + 16, top + 26, x + 20, top + 22);
  leaf.cubicTo(x + 16, top + 34, x + 8, top + 38, x, top + 36);
  leaf.closeSubpath();
  b.Fill(leaf, Palette::Green(), 1.1);
  QPainterPath bloom;
  for (int i = 0; i < 5; ++i) {
    // Qt applies the rotation first and the translation second, so each petal, drawn just above
    // the origin, turns about the flower's centre in steps of 72 degrees and then moves to the top
    // of the stem.
    QTransform t;
    t.translate(x, top);
    t.rotate(i * 72.0);
    bloom.addPath(t.map(Ellipse(0, -6.5, 5, 7)));
  }
  // Neighbouring petals overlap near the centre. Under the path's default odd-even rule those
  // overlaps would come out as holes, so simplified merges the petals into one outline first.
  b.Fill(bloom.simplified(), petals, 1.2);
  b.Fill(Ellipse(x, top, 3.6, 3.6), Palette::Gold(), 0.9);
}

// The last argument of each call is a y coordinate, so smaller means taller: the king's sword at
// 16 stands 4 units higher than the jack's at 20. A default case has to remain in each switch,
// since it draws the attribute for spades, and for the king of hearts too.
void DrawAttribute(Pen& b, const SuitScheme& s, int rank, int suit) {
  if (rank == 12) {
    switch (suit) {
      case 0:
        DrawSceptre(b, s, 30);
        break;
      case 1:
        DrawAxe(b, 36);
        break;
      default:
        DrawSword(b, s, 16);
        break;
    }
  } else if (rank == 11) {
    switch (suit) {
      case 0:
        DrawFlower(b, Palette::Paper(), 76);
        break;
      case 1:
        DrawFlower(b, Palette::Red(), 76);
        break;
      case 2:
        DrawFlower(b, Palette::Gold(), 76);
        break;
      default:
        DrawSceptre(b, s, 66);
        break;
    }
  } else {
    switch (suit) {
      case 0:
        DrawHalberd(b, s, 12);
        break;
      case 1:
        DrawSpear(b, s, 12);
        break;
      case 2:
        DrawTorch(b, 70);
        break;
      default:
        DrawSword(b, s, 20);
        break;
    }
  }
}

void DrawSuitMark(Pen& b, int suit) {
  // The box covers x 8 to 35 and y 9 to 40 in the upper left corner, away from the attribute on
  // the right.
  b.Fill(SuitInBox(suit, QRectF(8, 9, 27, 31)), SuitInk(suit), 0);
}

// Later parts cover earlier ones, so the order of calls matters: the head overlaps the collar, the
// arm closes over the attribute, and the suit mark comes last so that the tip of the jack's plume,
// at (30, 7), cannot hide any of it.
void DrawHalf(QPainter& p, int rank, int suit) {
  const SuitScheme s = SchemeFor(suit);
  Pen b(p);
  DrawGarment(b, s, rank);
  if (rank == 12) {
    DrawKingHead(b, s);
  } else if (rank == 11) {
    DrawQueenHead(b, s);
  } else {
    DrawJackHead(b, s, suit == 2 || suit == 3);
  }
  DrawAttribute(b, s, rank, suit);
  DrawHoldingArm(b, s);
  DrawSuitMark(b, suit);
}

}  // namespace

QImage CourtPicture(int rank, int suit) {
  // Rows above the centre row hold the figure; the centre row is the dividing line; the
  // rows below are the rows above turned through 180 degrees, pixel for pixel.
  const int centreRow = kPictureHeight / 2;
  QImage picture(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
  // A new QImage holds undefined pixels, so the background has to be filled before anything is
  // blended onto it.
  picture.fill(Palette::Paper());
  {
    // The inner block ends the painter before the loop below works on the pixels directly.
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipRect(QRect(0, 0, kPictureWidth, centreRow));
    DrawHalf(p, rank, suit);
    p.setClipping(false);
    // Without antialiasing the one-pixel line fills exactly the centre row instead of spreading
    // over its neighbours. The end point is part of the line, hence the width minus 1.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Palette::Ink());
    p.drawLine(0, centreRow, kPictureWidth - 1, centreRow);
    QColor shade = Palette::Ink();
    // A half-transparent line softens the row just above the divider. The loop below copies it to
    // the other side, so it has to be drawn before the copying starts.
    shade.setAlphaF(0.45);
    p.setPen(shade);
    p.drawLine(0, centreRow - 1, kPictureWidth - 1, centreRow - 1);
  }
  for (int y = centreRow + 1; y < kPictureHeight; ++y) {
    // Format_RGB32 stores each pixel in 32 bits, which is what allows a row to be read as QRgb.
    // The source rows all lie above the centre row and the loop writes only below it, so no row is
    // read after being overwritten.
    auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
    const auto* source =
        reinterpret_cast<const QRgb*>(picture.constScanLine(kPictureHeight - 1 - y));
    // Reversing the columns as well as the rows makes this a half turn; with the rows alone the
    // lower figure would be a mirror image, holding its attribute on the wrong side.
    for (int x = 0; x < kPictureWidth; ++x) row[x] = source[kPictureWidth - 1 - x];
  }
  return picture;
}

}  // namespace kelto::art
