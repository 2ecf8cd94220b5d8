// The decorated ace of spades: one large spade with an inlaid border and a flourish.
#include <QPainter>
#include <QPainterPathStroker>

#include "palette.h"
#include "pictures.h"
#include "suit_shapes.h"

namespace kelto::art {

QImage AceOfSpadesPicture() {
  QImage picture(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
  picture.fill(Palette::Paper());
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  const double cx = kPictureWidth / 2.0;
  const double cy = kPictureHeight / 2.0;
  const QPainterPath spade = SuitInBox(3, QRectF(cx - 66, cy - 80, 132, 160));
  p.fillPath(spade, Palette::Ink());
  // A white line inlaid just inside the outline.
  const QPainterPath inner = SuitInBox(3, QRectF(cx - 56, cy - 70, 112, 137));
  p.setPen(QPen(Palette::Paper(), 2.0));
  p.setBrush(Qt::NoBrush);
  p.drawPath(inner.translated(0, 2));
  return picture;
}

}  // namespace kelto::art
