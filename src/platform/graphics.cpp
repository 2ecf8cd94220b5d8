#include "platform/graphics.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/graphics_qt.h"
#include "platform/resources.h"
#include "platform/shrink.h"

namespace kelto {

struct DeviceContext::Impl {
  QImage* image = nullptr;
  PresentFunction present;
  Pen pen = BlackPen();
  Brush brush = WhiteBrush();
  Font font;
  Colour textColour = Rgb(0, 0, 0);
  // A context composing part of another's pixels: the view of that part (image points at
  // it), and what shows the part when the composition is done.
  QImage area;
  std::function<void()> whenDone;
  // Called before every call that draws or reads: the image may have to be pointed at
  // the pixels anew (a window's pixels can move while the context lives).
  std::function<void()> prepare;
};

namespace {

constexpr std::uint32_t ToPixel(Colour c) {
  return 0xFF000000u | static_cast<std::uint32_t>(RedOf(c)) << 16 |
         static_cast<std::uint32_t>(GreenOf(c)) << 8 | BlueOf(c);
}

Colour FromPixel(QRgb p) {
  return Rgb(static_cast<std::uint8_t>(qRed(p)), static_cast<std::uint8_t>(qGreen(p)),
             static_cast<std::uint8_t>(qBlue(p)));
}

// One row of a figure: the pixels from left to right - 1.
struct Span {
  std::int32_t left = 0;
  std::int32_t right = 0;
  bool IsEmpty() const { return right <= left; }
};

// The rows of a rectangle whose corners are cut by an ellipse ew x eh. As on the desktop,
// the corner ellipse runs through the centres of the outermost pixels and a pixel belongs
// to the figure when its centre lies on or inside it. An even size is drawn as the odd
// size below it with its middle row or column doubled, so an ellipse always reaches all
// four edges of its bounds. Rows are computed from the nearer edge and cut equally on both
// sides, so the figure is exactly symmetric about both axes whatever its size, and no row
// is left empty.
std::vector<Span> RoundedSpans(const Rect& r, std::int32_t ew, std::int32_t eh) {
  const std::int32_t width = r.right - r.left;
  const std::int32_t height = r.bottom - r.top;
  std::vector<Span> rows(static_cast<std::size_t>(std::max(height, 0)));
  if (width <= 0 || height <= 0) return rows;
  ew = std::clamp(ew, 0, width);
  eh = std::clamp(eh, 0, height);
  const double a = (ew - 1) / 2;  // integer halves: the doubling of even sizes
  const double b = (eh - 1) / 2;
  for (std::int32_t j = 0; j < height; ++j) {
    const std::int32_t k = std::min(j, height - 1 - j);
    std::int32_t inset = 0;
    if (a > 0 && b > 0 && k < b) {
      const double t = (b - k) / b;
      const double half = a * std::sqrt(std::max(0.0, 1.0 - t * t));
      inset = static_cast<std::int32_t>(std::ceil(a - half - 1e-9));
      inset = std::clamp(inset, 0, (width - 1) / 2);
    }
    rows[static_cast<std::size_t>(j)] = Span{r.left + inset, r.right - inset};
  }
  return rows;
}

std::int32_t ISqrt(std::int32_t n) {
  auto s = static_cast<std::int32_t>(std::sqrt(static_cast<double>(n)));
  while (s * s > n) --s;
  while ((s + 1) * (s + 1) <= n) ++s;
  return s;
}

// The figure with a border of the given width taken off: a pixel stays when every pixel
// within that distance of it (a disc) is in the figure. Width 1 removes exactly the pixels
// that have a horizontal or vertical neighbour outside, which gives a thin closed outline.
std::vector<Span> Eroded(const std::vector<Span>& rows, std::int32_t width) {
  const auto height = static_cast<std::int32_t>(rows.size());
  std::vector<Span> inner(rows.size());
  for (std::int32_t y = 0; y < height; ++y) {
    std::int32_t left = INT_MIN;
    std::int32_t right = INT_MAX;
    bool inside = true;
    for (std::int32_t dy = -width; dy <= width && inside; ++dy) {
      const std::int32_t yy = y + dy;
      if (yy < 0 || yy >= height || rows[static_cast<std::size_t>(yy)].IsEmpty()) {
        inside = false;
        break;
      }
      const std::int32_t d = ISqrt(width * width - dy * dy);
      left = std::max(left, rows[static_cast<std::size_t>(yy)].left + d);
      right = std::min(right, rows[static_cast<std::size_t>(yy)].right - d);
    }
    if (inside && left < right) inner[static_cast<std::size_t>(y)] = Span{left, right};
  }
  return inner;
}

Rect ClipTo(const Rect& r, const QImage& image) {
  Rect c{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, image.width()),
         std::min(r.bottom, image.height())};
  if (c.IsEmpty()) return Rect{};
  return c;
}

std::uint32_t* RowOf(QImage& image, std::int32_t y) {
  return reinterpret_cast<std::uint32_t*>(image.scanLine(y));
}

const std::uint32_t* ConstRowOf(const QImage& image, std::int32_t y) {
  return reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
}

// The writable pixels of an RGB32 image, fetched once per drawing call: QImage hands out a
// row only after checking whether it must detach, which costs more than a short span.
class PixelRows {
 public:
  explicit PixelRows(QImage& image)
      : bits(reinterpret_cast<std::uint32_t*>(image.bits())),
        stride(image.bytesPerLine() / static_cast<qsizetype>(sizeof(std::uint32_t))),
        width(image.width()),
        height(image.height()) {}
  std::uint32_t* Row(std::int32_t y) const { return bits + y * stride; }
  std::int32_t Width() const { return width; }
  std::int32_t Height() const { return height; }

 private:
  std::uint32_t* bits;
  qsizetype stride;
  std::int32_t width;
  std::int32_t height;
};

// Four pixels in one value. The compiler turns operations on it into vector instructions
// on every target, where a loop of single pixels at the optimisation level we build with
// stays one pixel per step.
using PixelQuad = std::uint32_t __attribute__((vector_size(16)));

inline PixelQuad LoadQuad(const std::uint32_t* p) {
  PixelQuad q;
  std::memcpy(&q, p, sizeof q);
  return q;
}
inline void StoreQuad(std::uint32_t* p, PixelQuad q) {
  std::memcpy(p, &q, sizeof q);
}

void FillPixels(std::uint32_t* row, std::int32_t count, std::uint32_t pixel) {
  const PixelQuad quad = {pixel, pixel, pixel, pixel};
  std::int32_t i = 0;
  for (; i + 16 <= count; i += 16) {
    StoreQuad(row + i, quad);
    StoreQuad(row + i + 4, quad);
    StoreQuad(row + i + 8, quad);
    StoreQuad(row + i + 12, quad);
  }
  for (; i + 4 <= count; i += 4) StoreQuad(row + i, quad);
  for (; i < count; ++i) row[i] = pixel;
}

void FillSpan(const PixelRows& rows, std::int32_t y, std::int32_t left, std::int32_t right,
              std::uint32_t pixel) {
  if (y < 0 || y >= rows.Height()) return;
  left = std::max(left, 0);
  right = std::min(right, rows.Width());
  if (left >= right) return;
  FillPixels(rows.Row(y) + left, right - left, pixel);
}

// dst[i] = dst[i] op src[i] for count pixels. The two may overlap within one row: every
// step reads its source pixels before it writes, so walking forward is right when dst lies
// before src and walking backward when it lies after; either way each pixel combines with
// the source as it was before the call.
template <typename Op>
void CombinePixels(std::uint32_t* dst, const std::uint32_t* src, std::int32_t count, Op op) {
  if (dst <= src) {
    std::int32_t i = 0;
    for (; i + 4 <= count; i += 4) StoreQuad(dst + i, op(LoadQuad(dst + i), LoadQuad(src + i)));
    for (; i < count; ++i) dst[i] = op(dst[i], src[i]);
  } else {
    std::int32_t i = count;
    for (; i >= 4; i -= 4) StoreQuad(dst + i - 4, op(LoadQuad(dst + i - 4), LoadQuad(src + i - 4)));
    for (; i > 0; --i) dst[i - 1] = op(dst[i - 1], src[i - 1]);
  }
}

void Combine(std::uint32_t* dst, const std::uint32_t* src, std::int32_t count, RasterOp rop) {
  switch (rop) {
    case RasterOp::Copy:
      std::memmove(dst, src, static_cast<std::size_t>(count) * sizeof(std::uint32_t));
      break;
    case RasterOp::And:
      CombinePixels(dst, src, count, [](auto d, auto s) { return d & s; });
      break;
    case RasterOp::Or:
      CombinePixels(dst, src, count, [](auto d, auto s) { return d | s; });
      break;
  }
}

QFont ToQFont(const Font& font) {
  // Points at 96 pixels per inch, rounded as the desktop rounds them.
  QFont f = FontOf(font.family, std::max(1, (font.pointSize * 96 + 36) / 72));
  f.setBold(font.bold);
  return f;
}

// Text needs the font database, which only a GUI application object provides.
bool CanUseFonts() {
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

}  // namespace

QFont FontOf(std::string_view family, int pixelSize) {
  // The families that have a stand-in of the same metrics in the Liberation fonts, which
  // the program depends on.
  static const std::map<std::string, QString, std::less<>> standIns = {
      {"Arial", QStringLiteral("Liberation Sans")},
      {"Times New Roman", QStringLiteral("Liberation Serif")},
      {"Courier New", QStringLiteral("Liberation Mono")},
  };
  // Which one a family is asked for by, once the font database can tell.
  static std::map<std::string, QString, std::less<>> chosen;
  QString name = QString::fromUtf8(family.data(), static_cast<int>(family.size()));
  if (const auto known = chosen.find(family); known != chosen.end()) {
    name = known->second;
  } else if (const auto standIn = standIns.find(family);
             standIn != standIns.end() && CanUseFonts()) {
    const QStringList installed = QFontDatabase::families();
    if (!installed.contains(name, Qt::CaseInsensitive) &&
        installed.contains(standIn->second, Qt::CaseInsensitive)) {
      name = standIn->second;
    }
    chosen.emplace(std::string(family), name);
  }
  QFont font(name);
  font.setPixelSize(std::max(1, pixelSize));
  // Set as the application font is: no kerning, no shaping where a script needs none.
  font.setKerning(false);
  font.setStyleStrategy(QFont::PreferNoShaping);
  return font;
}

// --- Bitmap ---------------------------------------------------------------------------

Bitmap::Bitmap(std::int32_t width, std::int32_t height) : impl(std::make_unique<Impl>()) {
  if (width > 0 && height > 0) {
    impl->image = QImage(width, height, QImage::Format_RGB32);
    impl->image.fill(0xFF000000u);
  }
}

Bitmap::Bitmap(std::unique_ptr<Impl> i) : impl(i ? std::move(i) : std::make_unique<Impl>()) {}

Bitmap::~Bitmap() = default;

std::int32_t Bitmap::Width() const {
  return impl->image.width();
}
std::int32_t Bitmap::Height() const {
  return impl->image.height();
}

BitmapFormat Bitmap::Format() const {
  switch (impl->image.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
      return BitmapFormat::Mono;
    case QImage::Format_RGB888:
    case QImage::Format_BGR888:
      return BitmapFormat::Rgb24;
    default:
      return BitmapFormat::Rgb32;
  }
}

Colour Bitmap::PixelAt(std::int32_t x, std::int32_t y) const {
  const QImage& image = impl->image;
  if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return 0;
  return FromPixel(image.pixel(x, y));
}

std::unique_ptr<Bitmap> Bitmap::Clone() const {
  auto copy = std::make_unique<Impl>();
  copy->image = impl->image.copy();
  return std::make_unique<Bitmap>(std::move(copy));
}

std::unique_ptr<Bitmap> TurnedCopy(const Bitmap& source) {
  auto turned = std::make_unique<Bitmap::Impl>();
  const QImage& image = ImageOf(source);
  if (image.format() == QImage::Format_RGB32) {
    // Each row is the opposite row read backwards (a stretched glyph turned for the lower
    // corner: done directly, without Qt's general mirroring).
    turned->image = QImage(image.size(), QImage::Format_RGB32);
    const std::int32_t w = image.width();
    for (std::int32_t y = 0; y < image.height(); ++y) {
      const auto* from =
          reinterpret_cast<const std::uint32_t*>(image.constScanLine(image.height() - 1 - y));
      std::reverse_copy(from, from + w,
                        reinterpret_cast<std::uint32_t*>(turned->image.scanLine(y)));
    }
  } else {
    turned->image = image.mirrored(true, true);
  }
  return std::make_unique<Bitmap>(std::move(turned));
}

QImage& ImageOf(Bitmap& bitmap) {
  return bitmap.Internal().image;
}
const QImage& ImageOf(const Bitmap& bitmap) {
  return bitmap.Internal().image;
}

const QImage& Rgb32ImageOf(const Bitmap& bitmap) {
  const Bitmap::Impl& impl = bitmap.Internal();
  if (impl.image.format() == QImage::Format_RGB32 || impl.image.isNull()) return impl.image;
  if (impl.rgb32.isNull()) impl.rgb32 = impl.image.convertToFormat(QImage::Format_RGB32);
  return impl.rgb32;
}

std::unique_ptr<Bitmap> BitmapFromImage(QImage image) {
  auto impl = std::make_unique<Bitmap::Impl>();
  switch (image.format()) {
    case QImage::Format_Invalid:
      break;
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
    case QImage::Format_RGB888:
    case QImage::Format_BGR888:
    case QImage::Format_RGB32:
      impl->image = std::move(image);
      break;
    default:
      impl->image = image.convertToFormat(QImage::Format_RGB32);
      break;
  }
  return std::make_unique<Bitmap>(std::move(impl));
}

std::unique_ptr<Bitmap> LoadResourceBitmap(int id) {
  const std::span<const std::uint8_t> bytes =
      ResourceBytes("bitmaps/" + std::to_string(id) + ".bmp");
  if (bytes.empty()) return nullptr;
  std::unique_ptr<Bitmap> bitmap = LoadBmp(bytes);
  ReleaseResourcePages();
  // Whether a picture is the same turned through 180 degrees is worked out once a
  // resource: the large pictures are decoded anew each time a face needs one.
  static std::map<int, std::int8_t> halfTurned;
  if (bitmap != nullptr) {
    const auto known = halfTurned.find(id);
    Bitmap::Impl& impl = bitmap->Internal();
    if (known != halfTurned.end()) {
      impl.halfTurned = known->second;
    } else {
      impl.halfTurned = IsHalfTurnSymmetric(impl.image) ? 1 : 0;
      halfTurned.emplace(id, impl.halfTurned);
    }
  }
  return bitmap;
}

// --- DeviceContext --------------------------------------------------------------------

namespace {

void MakeRgb32(QImage& image) {
  if (!image.isNull() && image.format() != QImage::Format_RGB32) {
    image = image.convertToFormat(QImage::Format_RGB32);
  }
}

// The image a call draws into or reads, made ready first.
QImage& Target(const DeviceContext::Impl& impl) {
  if (impl.prepare) impl.prepare();
  return *impl.image;
}

void Present(const DeviceContext::Impl& impl, const Rect& r) {
  if (impl.present && !r.IsEmpty()) impl.present(r);
}

// The rows of a figure with bounds at (0, 0), and inside them what a border of the pen's
// width leaves (penWidth 0: no border). A table draws the same card outline over and over:
// the few shapes drawn last are kept rather than worked out again each time. Drawing
// happens on the window thread only.
struct FigureShape {
  std::int32_t width = -1;
  std::int32_t height = -1;
  std::int32_t ellipseWidth = -1;
  std::int32_t ellipseHeight = -1;
  std::int32_t penWidth = -1;
  std::vector<Span> rows;
  std::vector<Span> inner;
};

const FigureShape& ShapeOf(std::int32_t width, std::int32_t height, std::int32_t ellipseWidth,
                           std::int32_t ellipseHeight, std::int32_t penWidth) {
  static std::array<FigureShape, 4> kept;
  static std::size_t next = 0;
  for (const FigureShape& shape : kept) {
    if (shape.width == width && shape.height == height && shape.ellipseWidth == ellipseWidth &&
        shape.ellipseHeight == ellipseHeight && shape.penWidth == penWidth) {
      return shape;
    }
  }
  FigureShape& shape = kept[next];
  next = (next + 1) % kept.size();
  shape.width = width;
  shape.height = height;
  shape.ellipseWidth = ellipseWidth;
  shape.ellipseHeight = ellipseHeight;
  shape.penWidth = penWidth;
  shape.rows = RoundedSpans(Rect{0, 0, width, height}, ellipseWidth, ellipseHeight);
  shape.inner = penWidth > 0 ? Eroded(shape.rows, penWidth) : shape.rows;
  return shape;
}

// Draws the rectangle of bounds with its corners cut by an ellipse ew x eh: the selected
// brush fills it and the selected pen covers a border of the pen's width inside it.
void DrawFigure(DeviceContext::Impl& impl, const Rect& bounds, std::int32_t ew, std::int32_t eh) {
  QImage& image = *impl.image;
  const bool fill = !impl.brush.hollow;
  const bool outline = !impl.pen.null;
  if (!fill && !outline) return;
  const Rect changed = ClipTo(bounds, image);
  if (changed.IsEmpty()) return;
  const FigureShape& shape = ShapeOf(bounds.right - bounds.left, bounds.bottom - bounds.top, ew, eh,
                                     outline ? std::max<std::int32_t>(1, impl.pen.width) : 0);
  const std::vector<Span>& rows = shape.rows;
  const std::vector<Span>& inner = shape.inner;
  const std::uint32_t brushPixel = ToPixel(impl.brush.colour);
  const std::uint32_t penPixel = ToPixel(impl.pen.colour);
  const std::int32_t dx = bounds.left;
  const PixelRows pixels(image);
  for (std::size_t j = 0; j < rows.size(); ++j) {
    const std::int32_t y = bounds.top + static_cast<std::int32_t>(j);
    if (y < changed.top || y >= changed.bottom) continue;
    const Span& row = rows[j];
    if (row.IsEmpty()) continue;
    const Span& in = inner[j];
    if (in.IsEmpty()) {
      if (outline) FillSpan(pixels, y, row.left + dx, row.right + dx, penPixel);
      continue;
    }
    if (fill) FillSpan(pixels, y, in.left + dx, in.right + dx, brushPixel);
    if (outline) {
      FillSpan(pixels, y, row.left + dx, in.left + dx, penPixel);
      FillSpan(pixels, y, in.right + dx, row.right + dx, penPixel);
    }
  }
  Present(impl, changed);
}

// Copies from an RGB32 source image; both rectangles are clipped to their images.
void CopyImage(DeviceContext::Impl& impl, std::int32_t x, std::int32_t y, std::int32_t width,
               std::int32_t height, const QImage& source, std::int32_t sx, std::int32_t sy,
               RasterOp rop) {
  QImage& target = *impl.image;
  if (target.isNull() || source.isNull() || width <= 0 || height <= 0) return;
  if (sx < 0) {
    x -= sx;
    width += sx;
    sx = 0;
  }
  if (sy < 0) {
    y -= sy;
    height += sy;
    sy = 0;
  }
  if (x < 0) {
    sx -= x;
    width += x;
    x = 0;
  }
  if (y < 0) {
    sy -= y;
    height += y;
    y = 0;
  }
  width = std::min({width, source.width() - sx, target.width() - x});
  height = std::min({height, source.height() - sy, target.height() - y});
  if (width <= 0 || height <= 0) return;
  // Rows are written in place. Within one image (a window copying within itself) the rows
  // are walked away from the side the source lies on, so no source row is overwritten
  // before it is read, and a row copied onto itself combines in the safe direction
  // (Combine): overlapping areas come out as if copied at once.
  const PixelRows to(target);
  const auto* sourceBits = reinterpret_cast<const std::uint32_t*>(source.constBits());
  const qsizetype sourceStride =
      source.bytesPerLine() / static_cast<qsizetype>(sizeof(std::uint32_t));
  const bool same = sourceBits == to.Row(0);
  auto combineRow = [&](std::int32_t r) {
    Combine(to.Row(y + r) + x, sourceBits + (sy + r) * sourceStride + sx, width, rop);
  };
  if (same && y > sy) {
    for (std::int32_t r = height - 1; r >= 0; --r) combineRow(r);
  } else {
    for (std::int32_t r = 0; r < height; ++r) combineRow(r);
  }
  Present(impl, Rect{x, y, x + width, y + height});
}

}  // namespace

DeviceContext::DeviceContext(Bitmap& target) : impl(std::make_unique<Impl>()) {
  Bitmap::Impl& bitmap = target.Internal();
  MakeRgb32(bitmap.image);
  bitmap.rgb32 = QImage();
  bitmap.halfTurned = -1;
  impl->image = &bitmap.image;
}

DeviceContext::DeviceContext(std::unique_ptr<Impl> i) : impl(std::move(i)) {}

DeviceContext::~DeviceContext() {
  if (impl && impl->whenDone) impl->whenDone();
}

std::unique_ptr<DeviceContext> MakeImageDeviceContext(QImage& image, PresentFunction present,
                                                      std::function<void()> prepare) {
  MakeRgb32(image);
  auto impl = std::make_unique<DeviceContext::Impl>();
  impl->image = &image;
  impl->present = std::move(present);
  impl->prepare = std::move(prepare);
  return std::make_unique<DeviceContext>(std::move(impl));
}

QImage& ImageOf(DeviceContext& dc) {
  return *dc.Internal().image;
}
const QImage& ImageOf(const DeviceContext& dc) {
  return *dc.Internal().image;
}

std::int32_t DeviceContext::Width() const {
  return Target(*impl).width();
}
std::int32_t DeviceContext::Height() const {
  return Target(*impl).height();
}

Pen DeviceContext::SelectPen(const Pen& pen) {
  return std::exchange(impl->pen, pen);
}
Brush DeviceContext::SelectBrush(const Brush& brush) {
  return std::exchange(impl->brush, brush);
}
Font DeviceContext::SelectFont(const Font& font) {
  return std::exchange(impl->font, font);
}
Colour DeviceContext::SetTextColour(Colour colour) {
  return std::exchange(impl->textColour, colour);
}
const Pen& DeviceContext::SelectedPen() const {
  return impl->pen;
}
const Brush& DeviceContext::SelectedBrush() const {
  return impl->brush;
}

void DeviceContext::FillRect(const Rect& r, const Brush& brush) {
  if (brush.hollow) return;
  QImage& image = Target(*impl);
  const Rect c = ClipTo(r, image);
  if (c.IsEmpty()) return;
  const std::uint32_t pixel = ToPixel(brush.colour);
  const PixelRows pixels(image);
  for (std::int32_t y = c.top; y < c.bottom; ++y) {
    FillPixels(pixels.Row(y) + c.left, c.right - c.left, pixel);
  }
  Present(*impl, c);
}

void DeviceContext::Rectangle(const Rect& r) {
  Target(*impl);
  DrawFigure(*impl, r, 0, 0);
}

void DeviceContext::RoundRect(const Rect& r, std::int32_t ellipseWidth,
                              std::int32_t ellipseHeight) {
  Target(*impl);
  DrawFigure(*impl, r, ellipseWidth, ellipseHeight);
}

void DeviceContext::Ellipse(const Rect& r) {
  Target(*impl);
  DrawFigure(*impl, r, r.right - r.left, r.bottom - r.top);
}

void DeviceContext::Copy(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                         const DeviceContext& source, std::int32_t sourceX, std::int32_t sourceY,
                         RasterOp rop) {
  const QImage& from = Target(*source.impl);
  Target(*impl);
  CopyImage(*impl, x, y, width, height, from, sourceX, sourceY, rop);
}

void DeviceContext::CopyBitmap(std::int32_t x, std::int32_t y, std::int32_t width,
                               std::int32_t height, const Bitmap& source, std::int32_t sourceX,
                               std::int32_t sourceY, RasterOp rop) {
  Target(*impl);
  CopyImage(*impl, x, y, width, height, Rgb32ImageOf(source), sourceX, sourceY, rop);
}

void DeviceContext::CopyBitmap(std::int32_t x, std::int32_t y, const Bitmap& source, RasterOp rop) {
  CopyBitmap(x, y, source.Width(), source.Height(), source, 0, 0, rop);
}

void DeviceContext::CopyMasked(std::int32_t x, std::int32_t y, const Bitmap& mask,
                               const Bitmap& picture) {
  QImage& image = Target(*impl);
  const QImage& m = Rgb32ImageOf(mask);
  const QImage& p = Rgb32ImageOf(picture);
  if (image.isNull() || m.isNull() || p.isNull()) return;
  // The part of the pictures that lands inside the image.
  const std::int32_t sx = std::max(0, -x);
  const std::int32_t sy = std::max(0, -y);
  const std::int32_t width = std::min({m.width(), p.width(), image.width() - x}) - sx;
  const std::int32_t height = std::min({m.height(), p.height(), image.height() - y}) - sy;
  if (width <= 0 || height <= 0) return;
  const PixelRows to(image);
  for (std::int32_t r = 0; r < height; ++r) {
    std::uint32_t* d = to.Row(y + sy + r) + x + sx;
    const auto* mr = reinterpret_cast<const std::uint32_t*>(m.constScanLine(sy + r)) + sx;
    const auto* pr = reinterpret_cast<const std::uint32_t*>(p.constScanLine(sy + r)) + sx;
    std::int32_t i = 0;
    for (; i + 4 <= width; i += 4) {
      StoreQuad(d + i, (LoadQuad(d + i) & LoadQuad(mr + i)) | LoadQuad(pr + i));
    }
    for (; i < width; ++i) d[i] = (d[i] & mr[i]) | pr[i];
  }
  Present(*impl, Rect{x + sx, y + sy, x + sx + width, y + sy + height});
}

namespace {

// Whether source is the same turned through 180 degrees, worked out once for a bitmap
// (only a device context changes its pixels, and forgets the answer).
bool HalfTurned(const Bitmap& source) {
  const Bitmap::Impl& impl = source.Internal();
  if (impl.halfTurned < 0) impl.halfTurned = IsHalfTurnSymmetric(impl.image) ? 1 : 0;
  return impl.halfTurned == 1;
}

}  // namespace

void DeviceContext::StretchBitmap(const Rect& target, const Bitmap& source) {
  const std::int32_t width = target.right - target.left;
  const std::int32_t height = target.bottom - target.top;
  QImage& image = Target(*impl);
  if (width <= 0 || height <= 0 || source.Width() <= 0 || source.Height() <= 0) return;
  if (ClipTo(target, image).IsEmpty()) return;
  const QImage& own = ImageOf(source);
  const bool shrinks = width <= own.width() && height <= own.height() && own.height() <= 65535;
  // Shrunk straight into place when the place lies wholly inside; otherwise shrunk apart
  // and copied, clipped.
  const auto shrink = [&](const QImage& from) {
    if (target.left >= 0 && target.top >= 0 && target.right <= image.width() &&
        target.bottom <= image.height()) {
      AreaAverageInto(from, width, height, HalfTurned(source), image, target.left, target.top);
      Present(*impl, target);
      return;
    }
    const QImage scaled = AreaAverage(from, width, height, HalfTurned(source));
    CopyImage(*impl, target.left, target.top, width, height, scaled, 0, 0, RasterOp::Copy);
  };
  // The column sums of the averaging hold 32 bits, enough for sources up to 65535 tall.
  // A 24-bit or two-colour picture (a court portrait, a glyph) is averaged as it is: no
  // 32-bit copy of it is made and kept just to be shrunk.
  if (shrinks && own.format() != QImage::Format_RGB32 &&
      (width != own.width() || height != own.height())) {
    shrink(own);
    return;
  }
  const QImage& rgb = Rgb32ImageOf(source);
  if (width == rgb.width() && height == rgb.height()) {
    CopyImage(*impl, target.left, target.top, width, height, rgb, 0, 0, RasterOp::Copy);
    return;
  }
  if (shrinks) {
    shrink(rgb);
    return;
  }
  // Enlarging: Qt's smooth (bilinear) scaling.
  QImage scaled = rgb.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  if (scaled.format() != QImage::Format_RGB32)
    scaled = scaled.convertToFormat(QImage::Format_RGB32);
  CopyImage(*impl, target.left, target.top, width, height, scaled, 0, 0, RasterOp::Copy);
}

std::int32_t DeviceContext::TextWidth(std::string_view text) const {
  if (!CanUseFonts() || text.empty()) return 0;
  const QFontMetrics metrics(ToQFont(impl->font));
  return metrics.horizontalAdvance(
      QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

std::int32_t DeviceContext::TextHeight() const {
  if (!CanUseFonts()) return 0;
  return QFontMetrics(ToQFont(impl->font)).height();
}

void DeviceContext::DrawText(std::int32_t x, std::int32_t y, std::string_view text) {
  QImage& image = Target(*impl);
  if (!CanUseFonts() || text.empty() || image.isNull()) return;
  const QFont font = ToQFont(impl->font);
  const QFontMetrics metrics(font);
  const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  {
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(ToQColor(impl->textColour));
    painter.drawText(x, y + metrics.ascent(), s);
  }
  Present(*impl, ClipTo(Rect{x, y, x + metrics.horizontalAdvance(s), y + metrics.height()}, image));
}

std::unique_ptr<DeviceContext> DeviceContext::ComposeArea(const Rect& area) {
  QImage& image = Target(*impl);
  const Rect r = ClipTo(area, image);
  auto composer = std::make_unique<Impl>();
  if (!r.IsEmpty()) {
    // A view of the rows of r in place: no pixel is copied in or out.
    const PixelRows rows(image);
    composer->area = QImage(reinterpret_cast<uchar*>(rows.Row(r.top) + r.left), r.right - r.left,
                            r.bottom - r.top, image.bytesPerLine(), QImage::Format_RGB32);
    Impl* owner = impl.get();
    composer->whenDone = [owner, r] { Present(*owner, r); };
  }
  composer->image = &composer->area;
  return std::make_unique<DeviceContext>(std::move(composer));
}

Colour DeviceContext::PixelAt(std::int32_t x, std::int32_t y) const {
  const QImage& image = Target(*impl);
  if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return 0;
  return FromPixel(ConstRowOf(image, y)[x]);
}

void DeviceContext::SetPixel(std::int32_t x, std::int32_t y, Colour colour) {
  QImage& image = Target(*impl);
  if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return;
  RowOf(image, y)[x] = ToPixel(colour);
  Present(*impl, Rect{x, y, x + 1, y + 1});
}

}  // namespace kelto
