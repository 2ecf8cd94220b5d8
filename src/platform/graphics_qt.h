// The Qt side of the drawing service, for the rest of the platform layer only: a bitmap's
// QImage, bitmaps made from QImages, and device contexts that draw into an image owned by
// someone else (a window's framebuffer) and present what they changed.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/graphics.h"

namespace kelto {

struct Bitmap::Impl {
  QImage image;
  // An RGB32 copy of a Mono or Rgb24 image, made on first use as a copy source.
  mutable QImage rgb32;
  // Whether the image is the same turned through 180 degrees: -1 until first asked.
  mutable std::int8_t halfTurned = -1;
};

// Called with the area a drawing call changed, already clipped to the image.
using PresentFunction = std::function<void(const Rect&)>;

// The font of family at pixelSize. A family the desktop lacks is asked for by the installed
// family that stands in for it with the same metrics (Arial by Liberation Sans), so that
// Qt need not search its fallbacks for it.
QFont FontOf(std::string_view family, int pixelSize);

QImage& ImageOf(Bitmap& bitmap);
const QImage& ImageOf(const Bitmap& bitmap);
// The bitmap's pixels as RGB32, converted (and kept) when it is Mono or Rgb24.
const QImage& Rgb32ImageOf(const Bitmap& bitmap);

// A bitmap holding image: Format_Mono and Format_MonoLSB stay Mono, Format_RGB888 and
// Format_BGR888 stay Rgb24, everything else becomes RGB32. A null image gives an empty bitmap.
std::unique_ptr<Bitmap> BitmapFromImage(QImage image);

// A device context drawing into image, which must outlive it. The image is converted to
// Format_RGB32 if it has another format. After every call that changed pixels, present
// (when set) is called with the changed area: a window passes one that repaints it at once.
// Before every call that draws or reads, prepare (when set) is called: a window passes one
// that points image at its pixels anew when they have moved.
std::unique_ptr<DeviceContext> MakeImageDeviceContext(QImage& image, PresentFunction present,
                                                      std::function<void()> prepare = {});

// The image a context draws into.
QImage& ImageOf(DeviceContext& dc);
const QImage& ImageOf(const DeviceContext& dc);

inline QColor ToQColor(Colour c) {
  return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}
inline Colour FromQColor(const QColor& c) {
  return Rgb(static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
             static_cast<std::uint8_t>(c.blue()));
}
inline QRect ToQRect(const Rect& r) {
  return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}
inline Rect FromQRect(const QRect& r) {
  return Rect{r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
}

}  // namespace kelto
