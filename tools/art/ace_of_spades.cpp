// The decorated ace of spades: one large spade with an inlaid border, a white fleur in its
// blade and scrollwork around its foot.
#include <QPainter>
#include <QPainterPathStroker>

#include <cmath>

#include "palette.h"
#include "pictures.h"
#include "suit_shapes.h"

namespace kelto::art {
namespace {

constexpr double kCx = kPictureWidth / 2.0;

// `shape` shrunk by `inset` units all round.
QPainterPath Inset(const QPainterPath& shape, double inset) {
  QPainterPathStroker stroker;
  stroker.setWidth(2 * inset);
  stroker.setJoinStyle(Qt::RoundJoin);
  return shape.subtracted(stroker.createStroke(shape)).simplified();
}

QPainterPath MirroredX(const QPainterPath& path) {
  QTransform t;
  t.translate(2 * kCx, 0);
  t.scale(-1, 1);
  return t.map(path);
}

// A spiral curl ending in a ball, starting at `from` and turning about `centre`.
QPainterPath Curl(QPointF from, QPointF centre, double turns, bool clockwise) {
  QPainterPath curl;
  const QPointF d = from - centre;
  const double r0 = std::hypot(d.x(), d.y());
  const double a0 = std::atan2(d.y(), d.x());
  curl.moveTo(from);
  const int steps = 48;
  for (int i = 1; i <= steps; ++i) {
    const double t = static_cast<double>(i) / steps;
    const double a = a0 + (clockwise ? 1 : -1) * t * turns * 2 * M_PI;
    const double r = r0 * (1 - 0.72 * t);
    curl.lineTo(centre + QPointF(std::cos(a), std::sin(a)) * r);
  }
  return curl;
}

QPen Line(QColor colour, double width) {
  QPen pen(colour, width);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  return pen;
}

}  // namespace

QImage AceOfSpadesPicture() {
  QImage picture(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
  picture.fill(Palette::Paper());
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);

  const QRectF box(kCx - 64, 50, 128, 152);
  const QPainterPath spade = SuitInBox(3, box);
  const double footY = box.bottom();

  // Scrollwork springing from the foot, and leaves rising beside the blade.
  QPainterPath scroll;
  scroll.moveTo(kCx - 20, footY + 1);
  scroll.cubicTo(kCx - 34, footY + 4, kCx - 46, footY + 14, kCx - 42, footY + 26);
  scroll.addPath(Curl(QPointF(kCx - 42, footY + 26), QPointF(kCx - 33, footY + 24), 0.85, false));
  scroll.moveTo(kCx - 20, footY + 1);
  scroll.cubicTo(kCx - 40, footY - 1, kCx - 56, footY - 2, kCx - 64, footY - 14);
  scroll.addPath(Curl(QPointF(kCx - 64, footY - 14), QPointF(kCx - 58, footY - 20), 0.9, true));
  QPainterPath scrolls = scroll;
  scrolls.addPath(MirroredX(scroll));
  p.setPen(Line(Palette::Ink(), 2.4));
  p.setBrush(Qt::NoBrush);
  p.drawPath(scrolls);
  // Small lozenges above the tip and below the foot.
  QPainterPath finials;
  for (double y : {box.top() - 13, footY + 16}) {
    finials.moveTo(kCx, y - 9);
    finials.lineTo(kCx + 6, y);
    finials.lineTo(kCx, y + 9);
    finials.lineTo(kCx - 6, y);
    finials.closeSubpath();
  }
  p.setPen(Qt::NoPen);
  p.setBrush(Palette::Ink());
  p.drawPath(finials);
  QPainterPath sprigs;
  sprigs.moveTo(kCx - 8, box.top() - 9);
  sprigs.cubicTo(kCx - 20, box.top() - 14, kCx - 26, box.top() - 6, kCx - 22, box.top());
  sprigs.moveTo(kCx + 8, box.top() - 9);
  sprigs.cubicTo(kCx + 20, box.top() - 14, kCx + 26, box.top() - 6, kCx + 22, box.top());
  p.setPen(Line(Palette::Ink(), 2.0));
  p.setBrush(Qt::NoBrush);
  p.drawPath(sprigs);

  // The spade itself, with a white line inlaid along its edge.
  p.setPen(Qt::NoPen);
  p.setBrush(Palette::Ink());
  p.drawPath(spade);
  p.setPen(Line(Palette::Paper(), 1.8));
  p.setBrush(Qt::NoBrush);
  p.drawPath(Inset(spade, 5.5));

  // A white fleur in the blade: a pointed centre leaf between two curling side leaves.
  const double fy = box.top() + 56;
  QPainterPath centre;
  centre.moveTo(kCx, fy - 30);
  centre.cubicTo(kCx + 10, fy - 18, kCx + 11, fy - 2, kCx, fy + 12);
  centre.cubicTo(kCx - 11, fy - 2, kCx - 10, fy - 18, kCx, fy - 30);
  centre.closeSubpath();
  QPainterPath side;
  side.moveTo(kCx - 4, fy + 10);
  side.cubicTo(kCx - 16, fy - 4, kCx - 32, fy - 6, kCx - 36, fy + 6);
  side.cubicTo(kCx - 38, fy + 14, kCx - 30, fy + 20, kCx - 24, fy + 14);
  side.cubicTo(kCx - 28, fy + 12, kCx - 28, fy + 6, kCx - 24, fy + 5);
  side.cubicTo(kCx - 16, fy + 4, kCx - 10, fy + 12, kCx - 4, fy + 16);
  side.closeSubpath();
  QPainterPath fleur = centre.united(side).united(MirroredX(side));
  p.setPen(Qt::NoPen);
  p.setBrush(Palette::Paper());
  p.drawPath(fleur);
  QPainterPath band;
  band.addRoundedRect(QRectF(kCx - 13, fy + 13, 26, 6), 2, 2);
  p.drawPath(band);
  QPainterPath tail;
  tail.moveTo(kCx - 7, fy + 20);
  tail.cubicTo(kCx - 6, fy + 28, kCx - 3, fy + 32, kCx, fy + 36);
  tail.cubicTo(kCx + 3, fy + 32, kCx + 6, fy + 28, kCx + 7, fy + 20);
  tail.closeSubpath();
  p.drawPath(tail);
  // A black vein down the centre leaf.
  p.setPen(Line(Palette::Ink(), 1.4));
  p.drawLine(QPointF(kCx, fy - 20), QPointF(kCx, fy + 6));
  return picture;
}

}  // namespace kelto::art
