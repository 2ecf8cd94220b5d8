#include "app/status_bar.h"

#include <algorithm>

#include "platform/window_system.h"

namespace kelto {

namespace {

const Font& BarFont() {
  static const Font font{"Arial", 9, false};
  return font;
}

constexpr Colour Face = Rgb(240, 240, 240);
constexpr Colour Shadow = Rgb(160, 160, 160);
constexpr Colour Light = Rgb(255, 255, 255);
constexpr Colour Ink = Rgb(0, 0, 0);
// Pixels between a field's text and its frame, and between two fields.
constexpr std::int32_t Padding = 6;
constexpr std::int32_t Margin = 3;

}  // namespace

std::int32_t StatusBar::Height() {
  static const std::int32_t height = [] {
    Bitmap scratch(1, 1);
    DeviceContext dc(scratch);
    dc.SelectFont(BarFont());
    // A line above the bar, then the fields with a margin above and below their text.
    return 1 + 2 * Margin + 2 + dc.TextHeight();
  }();
  return height;
}

WindowHandle StatusBar::Create(WindowHandle parent, std::int32_t y, std::int32_t width,
                               bool shown) {
  return CreateHandle(*this, "", WS_CHILD | (shown ? WS_VISIBLE : 0u), 0,
                      static_cast<std::int16_t>(y), static_cast<std::int16_t>(width),
                      static_cast<std::int16_t>(Height()), parent, MenuHandle{}, ControlId);
}

std::optional<Brush> StatusBar::BackgroundBrush() {
  return SolidBrush(Face);
}

std::string StatusBar::ClassName() const {
  return "com.orvane.zentrik.class.Kelto.StatusBar";
}

void StatusBar::SetFields(std::vector<std::string> fields) {
  if (fields == fields_) return;
  fields_ = std::move(fields);
  if (!Handle()) return;
  InvalidateWindow(Handle(), nullptr, false);
  UpdateWindowNow(Handle());
}

void StatusBar::Paint(DeviceContext& window, const PaintInfo&) {
  const std::int32_t width = window.Width();
  const std::int32_t height = window.Height();
  // Composed out of sight and shown in one step, so that no field flickers as it changes.
  const std::unique_ptr<DeviceContext> composed = window.ComposeArea(Rect{0, 0, width, height});
  DeviceContext& dc = composed ? *composed : window;
  dc.FillRect(Rect{0, 0, width, height}, SolidBrush(Face));
  dc.FillRect(Rect{0, 0, width, 1}, SolidBrush(Shadow));
  dc.SelectFont(BarFont());
  dc.SetTextColour(Ink);
  const std::int32_t top = 1 + Margin;
  const std::int32_t bottom = height - Margin;
  std::int32_t left = Margin;
  for (const std::string& field : fields_) {
    if (left >= width) break;
    const std::int32_t right = std::min(width - Margin, left + dc.TextWidth(field) + 2 * Padding);
    // A sunken frame: shadow above and left, light below and right.
    dc.FillRect(Rect{left, top, right, top + 1}, SolidBrush(Shadow));
    dc.FillRect(Rect{left, top, left + 1, bottom}, SolidBrush(Shadow));
    dc.FillRect(Rect{left, bottom - 1, right, bottom}, SolidBrush(Light));
    dc.FillRect(Rect{right - 1, top, right, bottom}, SolidBrush(Light));
    dc.DrawText(left + Padding, top + 1, field);
    left = right + Margin;
  }
}

}  // namespace kelto
