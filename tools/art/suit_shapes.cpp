#include "suit_shapes.h"

#include <QTransform>

#include <algorithm>

namespace kelto::art {
namespace {

QPainterPath Club() {
  // Three round leaves joined by a solid centre, on a stem that flares into a foot.
  QPainterPath leaves;
  const double r = 23.5;
  leaves.addEllipse(QPointF(50, 25), r, r);
  leaves.addEllipse(QPointF(24.5, 62), r, r);
  leaves.addEllipse(QPointF(75.5, 62), r, r);
  QPainterPath centre;
  centre.moveTo(50, 30);
  centre.lineTo(30, 58);
  centre.lineTo(50, 72);
  centre.lineTo(70, 58);
  centre.closeSubpath();
  QPainterPath stem;
  stem.moveTo(45, 58);
  stem.cubicTo(45, 78, 40, 92, 28, 100);
  stem.lineTo(72, 100);
  stem.cubicTo(60, 92, 55, 78, 55, 58);
  stem.closeSubpath();
  QPainterPath all = leaves.united(centre).united(stem);
  return all.simplified();
}

QPainterPath Diamond() {
  // A lozenge with gently hollowed sides.
  QPainterPath p;
  p.moveTo(36, 0);
  p.quadTo(52, 30, 72, 50);
  p.quadTo(52, 70, 36, 100);
  p.quadTo(20, 70, 0, 50);
  p.quadTo(20, 30, 36, 0);
  p.closeSubpath();
  return p;
}

QPainterPath Heart() {
  QPainterPath p;
  p.moveTo(50, 100);
  p.cubicTo(40, 84, 0, 64, 0, 30);
  p.cubicTo(0, 10, 13, 0, 27, 0);
  p.cubicTo(39, 0, 47, 8, 50, 19);
  p.cubicTo(53, 8, 61, 0, 73, 0);
  p.cubicTo(87, 0, 100, 10, 100, 30);
  p.cubicTo(100, 64, 60, 84, 50, 100);
  p.closeSubpath();
  return p;
}

QPainterPath Spade() {
  // A heart turned over for the blade, with a flared stem.
  QPainterPath p;
  p.moveTo(42, 0);
  p.cubicTo(50, 20, 84, 36, 84, 62);
  p.cubicTo(84, 77, 74, 86, 63, 86);
  p.cubicTo(54, 86, 48, 80, 45.5, 75);
  p.cubicTo(46, 86, 51, 95, 62, 100);
  p.lineTo(22, 100);
  p.cubicTo(33, 95, 38, 86, 38.5, 75);
  p.cubicTo(36, 80, 30, 86, 21, 86);
  p.cubicTo(10, 86, 0, 77, 0, 62);
  p.cubicTo(0, 36, 34, 20, 42, 0);
  p.closeSubpath();
  return p;
}

}  // namespace

QPainterPath SuitPath(int suit) {
  switch (suit) {
    case 0:
      return Club();
    case 1:
      return Diamond();
    case 2:
      return Heart();
    default:
      return Spade();
  }
}

QPainterPath SuitInBox(int suit, const QRectF& box) {
  const QPainterPath path = SuitPath(suit);
  const QRectF b = path.boundingRect();
  const double scale = std::min(box.width() / b.width(), box.height() / b.height());
  QTransform t;
  t.translate(box.center().x(), box.center().y());
  t.scale(scale, scale);
  t.translate(-b.center().x(), -b.center().y());
  return t.map(path);
}

QPainterPath SuitForStretchedBitmap(int suit, QSize size, double displayAspect, double margin) {
  // Lay the symbol out in display units (box displayAspect x 1), then squeeze the display
  // box onto the bitmap; the renderer's stretch undoes the squeeze.
  const QRectF display(displayAspect * margin, margin, displayAspect * (1 - 2 * margin),
                       1 - 2 * margin);
  const QPainterPath shown = SuitInBox(suit, display);
  QTransform toBitmap;
  toBitmap.scale(size.width() / displayAspect, size.height());
  return toBitmap.map(shown);
}

}  // namespace kelto::art
