// The program icon: the ace of spades lying over a card showing the program's red back.
// Large icons fan the two cards; small ones set them upright on whole pixels so their
// edges stay crisp.
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include "palette.h"
#include "pictures.h"
#include "suit_shapes.h"

namespace kelto::art {
namespace {

QColor BackRed() {
  return {220, 24, 24};
}
QColor BackPink() {
  return {255, 150, 150};
}

// A card's white body with its dark outline; `card` is the outline's centre line.
void DrawBody(QPainter& p, const QRectF& card, double radius, double outline) {
  QPainterPath shape;
  shape.addRoundedRect(card, radius, radius);
  p.setPen(QPen(Palette::Ink(), outline));
  p.setBrush(Palette::Paper());
  p.drawPath(shape);
}

// The card back: a red band and a pink field inside a white margin.
void DrawBack(QPainter& p, const QRectF& card, double radius, double outline) {
  DrawBody(p, card, radius, outline);
  const double margin = std::max(outline * 1.5, card.width() * 0.1);
  const QRectF band = card.adjusted(margin, margin, -margin, -margin);
  p.setPen(Qt::NoPen);
  p.setBrush(BackRed());
  p.drawRect(band);
  const double inner = std::max(outline, card.width() * 0.06);
  if (band.width() > 4 * inner) {
    p.setBrush(BackPink());
    p.drawRect(band.adjusted(inner, inner, -inner, -inner));
    // A lattice on the field, as on the back the program draws.
    if (card.width() > 40) {
      p.save();
      p.setClipRect(band.adjusted(inner, inner, -inner, -inner));
      p.setPen(QPen(BackRed(), inner * 0.6));
      const QRectF f = band;
      for (double d = -f.height(); d < f.width(); d += inner * 3) {
        p.drawLine(QPointF(f.left() + d, f.top()), QPointF(f.left() + d + f.height(), f.bottom()));
        p.drawLine(QPointF(f.left() + d, f.bottom()), QPointF(f.left() + d + f.height(), f.top()));
      }
      p.restore();
    }
  }
}

// The ace: a large spade in the middle of a white card.
void DrawAce(QPainter& p, const QRectF& card, double radius, double outline) {
  DrawBody(p, card, radius, outline);
  const double padX = card.width() * 0.16;
  const double padY = card.height() * 0.2;
  p.fillPath(SuitInBox(3, card.adjusted(padX, padY, -padX, -padY)), QColor(0, 0, 0));
}

void DrawFanned(QPainter& p, int size) {
  p.scale(size / 256.0, size / 256.0);
  const double outline = std::max(4.0, 256.0 / size * 1.3);
  const QRectF card(-62, -88, 124, 176);
  p.save();
  p.translate(98, 126);
  p.rotate(-13);
  DrawBack(p, card, 13, outline);
  p.restore();
  p.save();
  p.translate(158, 134);
  p.rotate(9);
  DrawAce(p, card, 13, outline);
  p.restore();
}

void DrawUpright(QPainter& p, int size) {
  // Whole-pixel rectangles; the outline runs along pixel centres.
  auto at = [size](double f) { return std::round(f * size); };
  const QRectF back(at(0.04) + 0.5, at(0.06) + 0.5, at(0.58) - 1, at(0.78) - 1);
  const QRectF front(at(0.36) + 0.5, at(0.2) + 0.5, at(0.6) - 1, at(0.78) - 1);
  const double radius = std::max(1.5, size / 12.0);
  DrawBack(p, back, radius, 1.0);
  DrawAce(p, front, radius, 1.0);
}

}  // namespace

QImage ProgramIcon(int size) {
  QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
  icon.fill(Qt::transparent);
  QPainter p(&icon);
  p.setRenderHint(QPainter::Antialiasing);
  if (size >= 48) {
    DrawFanned(p, size);
  } else {
    DrawUpright(p, size);
  }
  return icon;
}

}  // namespace kelto::art
