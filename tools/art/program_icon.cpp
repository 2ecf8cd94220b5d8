// The program icon: two fanned cards, a red heart behind a black spade.
#include <QPainter>
#include <QPainterPath>

#include "palette.h"
#include "pictures.h"
#include "suit_shapes.h"

namespace kelto::art {
namespace {

// One card drawn in the 256-unit design square, turned by `angle` degrees about `pivot`.
void DrawCard(QPainter& p, QPointF pivot, double angle, int suit, double outline) {
  p.save();
  p.translate(pivot);
  p.rotate(angle);
  const QRectF card(-64, -90, 128, 180);
  QPainterPath shape;
  shape.addRoundedRect(card, 14, 14);
  p.setPen(QPen(Palette::Ink(), outline));
  p.setBrush(Palette::Paper());
  p.drawPath(shape);
  p.fillPath(SuitInBox(suit, QRectF(-46, -52, 92, 104)), SuitInk(suit));
  p.restore();
}

}  // namespace

QImage ProgramIcon(int size) {
  QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
  icon.fill(Qt::transparent);
  QPainter p(&icon);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size / 256.0, size / 256.0);
  // Thin outlines vanish at small sizes: keep them near one pixel wide on every icon.
  const double outline = std::max(5.0, 256.0 / size * 1.2);
  DrawCard(p, QPointF(100, 132), -14, 2, outline);
  DrawCard(p, QPointF(156, 132), 10, 3, outline);
  return icon;
}

}  // namespace kelto::art
