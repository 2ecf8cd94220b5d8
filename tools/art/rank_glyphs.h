// The thirteen corner-index glyphs "A", "2" ... "10", "J", "Q", "K".
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace kelto::art {

// Text of rank 0..12.
QString RankText(int rank);

// Bitmap size of rank 0..12's glyph.
QSize RankGlyphSize(int rank);

// Loads the face the glyphs are cut from: the given font file, or Liberation Sans Bold
// when it is empty. False when that face cannot be had.
bool LoadGlyphFont(const QString& fontFile);

// Grey coverage image (black glyph on white) of rank 0..12 at RankGlyphSize(rank). The
// renderer stretches the whole bitmap onto the corner index box, so the glyph fills it.
QImage RankGlyph(int rank);

// The ten of small cards comes in two pieces, a plain "1" (piece 0) and a narrow "0"
// (piece 1), which the renderer stretches over whole pixel columns of the corner with a
// column of paper between them: squeezed into a corner four to nine pixels wide, the two
// digits of the regular "10" turn grey and run together. Each piece fills its bitmap from
// side to side, so that its strokes land on whole columns.
QSize NarrowTenPieceSize(int piece);
QImage NarrowTenPiece(int piece);

}  // namespace kelto::art
