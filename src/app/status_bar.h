// The status bar: a child window across the bottom of the frame, under the table, showing
// a row of short texts (the deal, its moves, its clock, the cards left) on the dialog
// colour, each in a field of its own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/window.h"

namespace kelto {

class StatusBar : public Window {
 public:
  // The control id of the status bar in its frame.
  static constexpr std::int32_t ControlId = 192;

  // The bar's height in pixels: a line of its font with a margin above and below.
  static std::int32_t Height();

  // Makes the child window across parent's client area, its top at y, shown or hidden.
  WindowHandle Create(WindowHandle parent, std::int32_t y, std::int32_t width, bool shown);

  std::optional<Brush> BackgroundBrush() override;
  std::string ClassName() const override;
  void Paint(DeviceContext& dc, const PaintInfo& info) override;

  // The texts shown, left to right; the bar repaints at once when they differ from those
  // it shows.
  void SetFields(std::vector<std::string> fields);
  const std::vector<std::string>& Fields() const { return fields_; }

 private:
  std::vector<std::string> fields_;
};

}  // namespace kelto
