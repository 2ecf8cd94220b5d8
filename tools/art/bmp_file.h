// Writers for the two Windows bitmap forms the card artwork uses.
#pragma once

#include <QColor>
#include <QImage>
#include <QString>

namespace kelto::art {

// Writes a two-colour BMP (1 bit per pixel, BI_RGB, bottom-up, rows padded to 4 bytes).
// Palette entry 0 is `ink`, entry 1 is `paper`; a pixel of `coverage` darker than mid-grey
// becomes ink. Returns false when the file cannot be written.
bool WriteTwoColourBmp(const QString& path, const QImage& coverage, QColor ink, QColor paper);

// Writes a 24-bit BMP (BI_RGB, bottom-up, rows padded to 4 bytes) of `image`.
bool WriteTrueColourBmp(const QString& path, const QImage& image);

}  // namespace kelto::art
