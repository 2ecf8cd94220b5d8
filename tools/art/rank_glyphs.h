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

}  // namespace kelto::art
