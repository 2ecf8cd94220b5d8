// The full-colour pictures: court portraits, the decorated ace of spades, the program icon,
// and the contact sheet used to look at the whole set.
#pragma once

#include <QImage>
#include <QList>
#include <QMap>
#include <QString>

namespace kelto::art {

// Size of every court portrait and of the ace of spades picture.
inline constexpr int kPictureWidth = 165;
inline constexpr int kPictureHeight = 269;

// Double-ended portrait of rank 10 (Jack), 11 (Queen) or 12 (King) of suit 0..3.
QImage CourtPicture(int rank, int suit);

// The decorated ace of spades: one large ornate spade on white.
QImage AceOfSpadesPicture();

// The program icon, `size` pixels square, with a transparent background.
QImage ProgramIcon(int size);

// Every bitmap (keyed by resource id, as the program loads it) at full size and stretched
// down to about 40 pixels wide, sample faces assembled from them at the smallest, a middle
// and the largest card size, and the icons.
QImage ContactSheet(const QMap<int, QImage>& bitmaps, const QList<QImage>& icons);

// Sample faces of every suit at one card size on the table green, for a close look.
QImage FaceStrip(const QMap<int, QImage>& bitmaps, int sizeIndex);

}  // namespace kelto::art
