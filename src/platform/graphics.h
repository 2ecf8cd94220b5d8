// The drawing service: colours, bitmaps, pens, brushes, fonts and device contexts that
// draw into bitmaps (or, through graphics_qt.h, into a window's framebuffer).
//
// Geometry follows the desktop convention the rest of the program is written in: a
// rectangle covers the pixels from left to right - 1 and top to bottom - 1, and every
// figure (rectangle, rounded rectangle, ellipse) covers exactly the pixels of its bounding
// rectangle's shape, with the pen drawn inside those bounds. A figure drawn with a black
// pen and brush therefore covers precisely the pixels that the same figure drawn with
// any other pen and brush covers, which is what lets a card's mask and its face line up.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/geometry.h"

namespace kelto {

// A 32-bit colour reference: red in the low byte, then green, then blue. The top byte may
// mark a palette-relative colour (0x02); such a colour is drawn as its RGB.
using Colour = std::uint32_t;

constexpr Colour Rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return static_cast<Colour>(red) | static_cast<Colour>(green) << 8 |
         static_cast<Colour>(blue) << 16;
}
constexpr Colour PaletteRgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return 0x02000000u | Rgb(red, green, blue);
}
constexpr std::uint8_t RedOf(Colour c) { return static_cast<std::uint8_t>(c & 0xFF); }
constexpr std::uint8_t GreenOf(Colour c) { return static_cast<std::uint8_t>(c >> 8 & 0xFF); }
constexpr std::uint8_t BlueOf(Colour c) { return static_cast<std::uint8_t>(c >> 16 & 0xFF); }
// The plain RGB a colour is drawn as (the palette flag dropped).
constexpr Colour RgbOf(Colour c) { return c & 0x00FFFFFFu; }

// A pen outlines figures. Width 0 or less draws as width 1. A null pen draws nothing.
struct Pen {
  Colour colour = 0;
  std::int32_t width = 1;
  bool null = false;
  friend bool operator==(const Pen&, const Pen&) = default;
};
constexpr Pen SolidPen(Colour colour, std::int32_t width = 1) { return Pen{colour, width, false}; }
constexpr Pen NullPen() { return Pen{0, 1, true}; }
// The stock black pen, width 1.
constexpr Pen BlackPen() { return SolidPen(Rgb(0, 0, 0)); }

// A brush fills figures. A hollow brush fills nothing.
struct Brush {
  Colour colour = 0;
  bool hollow = false;
  friend bool operator==(const Brush&, const Brush&) = default;
};
constexpr Brush SolidBrush(Colour colour) { return Brush{colour, false}; }
constexpr Brush WhiteBrush() { return SolidBrush(Rgb(255, 255, 255)); }
constexpr Brush BlackBrush() { return SolidBrush(Rgb(0, 0, 0)); }
constexpr Brush HollowBrush() { return Brush{0, true}; }

// A font by family and point size (points at 96 pixels per inch, as dialogs assume).
struct Font {
  std::string family = "Arial";
  std::int32_t pointSize = 10;
  bool bold = false;
  friend bool operator==(const Font&, const Font&) = default;
};

// How a pixel copy combines source with destination.
enum class RasterOp { Copy, And, Or };

// How a bitmap holds its pixels: everything drawn is 32-bit RGB; two-colour and 24-bit
// pictures keep their form as loaded until a device context draws into them.
enum class BitmapFormat { Rgb32, Mono, Rgb24 };

// A rectangular picture in memory; bitmaps made here are 32-bit RGB and start black.
class Bitmap {
 public:
  // Opaque to everything outside the platform layer (defined in graphics_qt.h).
  struct Impl;

  // A width x height RGB32 bitmap, all black. A size of zero or less gives an empty bitmap.
  Bitmap(std::int32_t width, std::int32_t height);
  explicit Bitmap(std::unique_ptr<Impl> impl);
  ~Bitmap();
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;

  std::int32_t Width() const;
  std::int32_t Height() const;
  BitmapFormat Format() const;
  // The RGB of a pixel (as Rgb() builds it); 0 outside the bitmap.
  Colour PixelAt(std::int32_t x, std::int32_t y) const;
  // An independent copy in the same format.
  std::unique_ptr<Bitmap> Clone() const;

  Impl& Internal() const { return *impl; }

 private:
  std::unique_ptr<Impl> impl;
};

// A new bitmap of the same size and format holding the source turned through 180 degrees.
std::unique_ptr<Bitmap> TurnedCopy(const Bitmap& source);

// Decodes a Windows bitmap file held in memory. Only BMP data is accepted, only when the
// data holds every byte its header promises, and only for pictures of at most 32767 pixels
// a side and 8192 x 4096 pixels in all; anything else answers none (nullptr). Two-colour
// files load as Mono, 24-bit files as Rgb24, every other depth as Rgb32.
std::unique_ptr<Bitmap> LoadBmp(std::span<const std::uint8_t> bytes);
// LoadBmp of the regular file at path; none at once for anything else (a FIFO, a device, a
// folder, a path that cannot be opened), and none for a header that does not fit the file
// or describes too large a picture, before the rest of the file is read. Of a file that
// passes, only what its header declares is read: the headers and colours before the
// pixels, and the pixel data; never the rest of the file.
std::unique_ptr<Bitmap> LoadBmpFile(const std::string& path);
// LoadBmp of the compiled-in resource "bitmaps/<id>.bmp"; none when there is no such bitmap.
std::unique_ptr<Bitmap> LoadResourceBitmap(int id);

// A drawing surface with a selected pen, brush, font and text colour. It draws into a
// bitmap (which must outlive it) or, made through graphics_qt.h, into a window's pixels.
// A new context has the black pen, the white brush, Arial 10 and black text selected.
class DeviceContext {
 public:
  struct Impl;

  // Draws into target; a bitmap that is not RGB32 is converted to RGB32 first.
  explicit DeviceContext(Bitmap& target);
  explicit DeviceContext(std::unique_ptr<Impl> impl);
  ~DeviceContext();
  DeviceContext(const DeviceContext&) = delete;
  DeviceContext& operator=(const DeviceContext&) = delete;

  std::int32_t Width() const;
  std::int32_t Height() const;

  // Each Select answers what was selected before, so callers can put it back.
  Pen SelectPen(const Pen& pen);
  Brush SelectBrush(const Brush& brush);
  Font SelectFont(const Font& font);
  Colour SetTextColour(Colour colour);
  const Pen& SelectedPen() const;
  const Brush& SelectedBrush() const;

  // Fills r with brush (the selected pen and brush are not used).
  void FillRect(const Rect& r, const Brush& brush);
  // Figures inside r, outlined with the selected pen and filled with the selected brush.
  void Rectangle(const Rect& r);
  // Corners rounded by an ellipse ellipseWidth x ellipseHeight (limited to r's size).
  void RoundRect(const Rect& r, std::int32_t ellipseWidth, std::int32_t ellipseHeight);
  void Ellipse(const Rect& r);

  // Copies the width x height pixels at (sourceX, sourceY) of source to (x, y) here.
  // Source and destination may be the same context, overlapping or not.
  void Copy(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
            const DeviceContext& source, std::int32_t sourceX, std::int32_t sourceY,
            RasterOp rop = RasterOp::Copy);
  // The same from a bitmap; the whole bitmap when width and height are left out.
  void CopyBitmap(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                  const Bitmap& source, std::int32_t sourceX, std::int32_t sourceY,
                  RasterOp rop = RasterOp::Copy);
  void CopyBitmap(std::int32_t x, std::int32_t y, const Bitmap& source,
                  RasterOp rop = RasterOp::Copy);
  // Lays picture in through mask with their top-left at (x, y): each pixel becomes (pixel
  // AND mask) OR picture, as an AND copy of mask and then an OR copy of picture leave it,
  // in one pass. Where the two differ in size, their common part.
  void CopyMasked(std::int32_t x, std::int32_t y, const Bitmap& mask, const Bitmap& picture);
  // Copies the whole of source into target with halftone (averaging) stretching.
  void StretchBitmap(const Rect& target, const Bitmap& source);

  // Width in pixels of text (UTF-8) in the selected font.
  std::int32_t TextWidth(std::string_view text) const;
  // Height in pixels of a line in the selected font.
  std::int32_t TextHeight() const;
  // Draws text with its top-left at (x, y) in the text colour; the background shows through.
  void DrawText(std::int32_t x, std::int32_t y, std::string_view text);

  Colour PixelAt(std::int32_t x, std::int32_t y) const;
  void SetPixel(std::int32_t x, std::int32_t y, Colour colour);

  // A context for composing area of this one (limited to its pixels) out of sight: it
  // draws into the same pixels, with area's top-left as its origin, presents nothing while
  // it draws, and presents the whole area here in one step when it is destroyed. It must
  // not outlive this context. For a window this is composing off screen without a bitmap
  // of its own.
  std::unique_ptr<DeviceContext> ComposeArea(const Rect& area);

  Impl& Internal() const { return *impl; }

 private:
  std::unique_ptr<Impl> impl;
};

}  // namespace kelto
