// Shrinking pictures the halftone way, for the drawing service: every target pixel is the
// average of exactly the source area under it.
#pragma once

#include <QImage>
#include <cstdint>

namespace kelto {

// Shrinks an RGB32, RGB888 or two-colour image to width x height (neither larger than the
// source, both at least 1) into a new RGB32 image. Each target pixel averages exactly the
// source area under it, so a stroke thinner than a target pixel survives as a tint of its
// colour instead of vanishing between samples or turning grey. Every source row is first
// averaged across, to channel averages in 1/256 steps, and those rows are then averaged
// down; the result is the same on every processor. halfTurned tells that the source is
// the same turned through 180 degrees (IsHalfTurnSymmetric), which saves half the work.
QImage AreaAverage(const QImage& source, std::int32_t width, std::int32_t height,
                   bool halfTurned = false);
// The same, written straight into the RGB32 image target with its top-left at (left, top);
// the shrunk picture must fit inside target whole.
void AreaAverageInto(const QImage& source, std::int32_t width, std::int32_t height, bool halfTurned,
                     QImage& target, std::int32_t left, std::int32_t top);
// Whether a 24- or 32-bit image is the same turned through 180 degrees, pixel for pixel
// (the double-ended court portraits are).
bool IsHalfTurnSymmetric(const QImage& image);

}  // namespace kelto
