#include "rank_glyphs.h"

#include <QFont>
#include <QPainter>
#include <QPainterPathStroker>
#include <QRawFont>
#include <QTransform>

#include <algorithm>

namespace kelto::art {
namespace {

QRawFont& Font() {
  static QRawFont font;
  return font;
}

// The ink of `text` set on one baseline, with `tracking` em units between letters.
QPainterPath TextPath(const QString& text, double tracking) {
  QRawFont& font = Font();
  const QList<quint32> glyphs = font.glyphIndexesForString(text);
  const QList<QPointF> advances = font.advancesForGlyphIndexes(glyphs);
  QPainterPath path;
  double x = 0;
  for (qsizetype i = 0; i < glyphs.size(); ++i) {
    QPainterPath glyph = font.pathForGlyph(glyphs[i]);
    const QRectF ink = glyph.boundingRect();
    if (i > 0) {
      // Set letters by their ink, not their advance, so "10" stays compact.
      x -= ink.left();
    }
    path.addPath(glyph.translated(x, 0));
    x += (i + 1 < glyphs.size() ? ink.right() + tracking * font.pixelSize() : advances[i].x());
  }
  return path;
}

// `path` scaled to the full height of `box` and centred in it; squeezed sideways, never
// widened, when it would be wider. `squeeze` receives the sideways factor relative to the
// height's.
QPainterPath FitToBox(const QPainterPath& path, const QRectF& box, double* squeeze) {
  const QRectF b = path.boundingRect();
  const double sy = box.height() / b.height();
  const double sx = std::min(sy, box.width() / b.width());
  if (squeeze != nullptr) *squeeze = sx / sy;
  QTransform t;
  t.translate(box.center().x(), box.center().y());
  t.scale(sx, sy);
  t.translate(-b.center().x(), -b.center().y());
  return t.map(path);
}

}  // namespace

QString RankText(int rank) {
  static const char* const kTexts[13] = {"A", "2", "3",  "4", "5", "6", "7",
                                         "8", "9", "10", "J", "Q", "K"};
  return QString::fromLatin1(kTexts[std::clamp(rank, 0, 12)]);
}

QSize RankGlyphSize(int rank) {
  static const QSize kSizes[13] = {{68, 106}, {64, 106}, {64, 106}, {66, 106}, {64, 106},
                                   {64, 106}, {64, 106}, {64, 106}, {64, 106}, {71, 106},
                                   {62, 106}, {68, 110}, {68, 106}};
  return kSizes[std::clamp(rank, 0, 12)];
}

bool LoadGlyphFont(const QString& fontFile) {
  if (!fontFile.isEmpty()) {
    Font() = QRawFont(fontFile, 400.0);
    return Font().isValid();
  }
  // Liberation Sans Bold (Debian's fonts-liberation2), found through the font database; a
  // substitute face would change every glyph, so anything else is refused.
  QFont face("Liberation Sans");
  face.setBold(true);
  face.setPixelSize(400);
  Font() = QRawFont::fromFont(face);
  return Font().isValid() && Font().familyName() == "Liberation Sans" &&
         Font().weight() >= QFont::Bold;
}

QImage RankGlyph(int rank) {
  const QSize size = RankGlyphSize(rank);
  const QRectF box(2.0, 2.5, size.width() - 4.0, size.height() - 5.0);
  const QPainterPath ink = TextPath(RankText(rank), 0.08);
  double squeeze = 1.0;
  QPainterPath placed = FitToBox(ink, box, &squeeze);
  if (squeeze < 1.0) {
    // A squeezed glyph loses weight in its upright strokes; give some back and fit again.
    QPainterPathStroker stroker;
    stroker.setWidth(std::min(3.5, (1.0 - squeeze) * 7.0));
    stroker.setJoinStyle(Qt::MiterJoin);
    placed = FitToBox(placed.united(stroker.createStroke(placed)).simplified(), box, nullptr);
  }
  QImage image(size, QImage::Format_Grayscale8);
  image.fill(255);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillPath(placed, Qt::black);
  return image;
}

QSize NarrowTenPieceSize(int piece) {
  return piece == 0 ? QSize(20, 106) : QSize(49, 106);
}

QImage NarrowTenPiece(int piece) {
  const QSize size = NarrowTenPieceSize(piece);
  // Rows 2 to 103 hold ink, as in the other glyphs, so the ten stands as tall as they do.
  const QRectF box(0.0, 2.0, size.width(), size.height() - 4.0);
  QPainterPath ink;
  if (piece == 0) {
    ink.addRect(box);
  } else {
    // Each side 15 of the 49 columns: a "0" stretched to three pixels is then stroke,
    // counter, stroke at nine tenths of ink; at four, each side fills its column and leaves
    // the counter a fifth grey; at five and six the counter stays paper. Top and bottom
    // are about a pixel deep in the smallest corner, eight rows high.
    const double side = 15.0;
    const double cap = 14.0;
    QPainterPath outer;
    outer.addRoundedRect(box, box.width() / 2.0, box.width() / 2.0);
    const QRectF counter = box.adjusted(side, cap, -side, -cap);
    QPainterPath inner;
    inner.addRoundedRect(counter, counter.width() / 2.0, counter.width() / 2.0);
    ink = outer.subtracted(inner);
  }
  QImage image(size, QImage::Format_Grayscale8);
  image.fill(255);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillPath(ink, Qt::black);
  return image;
}

}  // namespace kelto::art
