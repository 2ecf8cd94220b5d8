// The levels of the frame window: the program's one top-level window, with the menu bar,
// whose client area the table window covers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/window.h"
#include "platform/graphics.h"

namespace kelto {

// The frame's window class.
inline constexpr const char* FrameClassName = "com.orvane.zentrik.class.Kelto.Frame";
// The frame's outer size when none is stored.
inline constexpr std::int32_t DefaultFrameWidth = 800;
inline constexpr std::int32_t DefaultFrameHeight = 600;

// A frame that ends the program: Quit, and the destruction of its window, post the quit
// message.
class AppWindow : public PlacedWindow {
 public:
  std::int32_t OnCommand(std::uint16_t id) override;
  std::int32_t WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override;
  std::int32_t OnCreate() override { return 0; }
};

// A frame carrying the table: keeps the table window over its whole client area, keeps a
// minimum size, and answers Sound Effects and Information.
class TableFrame : public AppWindow {
 public:
  std::int32_t OnCommand(std::uint16_t id) override;
  std::int32_t WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override;
  std::int32_t OnSize(std::int32_t kind, std::int16_t width, std::int16_t height) override;

  // The smallest outer size the frame can be given.
  virtual std::int32_t MinTrackHeight() const { return 600; }
  virtual std::int32_t MinTrackWidth() const { return 800; }
  // The height of a bar of the frame's own across the bottom of its client area, under
  // the table (none here): the table covers the rest.
  virtual std::int32_t BottomBarHeight() const { return 0; }
  // Lays that bar across the bottom of a client area width x height.
  virtual void PlaceBottomBar(std::int16_t, std::int16_t) {}

 private:
  // Set while a key is with the table, so a key it hands back is the frame's own.
  bool keyWithTable_ = false;
};

// The product's frame: Background, Animation, Home Page and Make a Donation. Its class
// has no background brush, since the table paints the whole client area.
class FrameWindow : public TableFrame {
 public:
  // The stored placement where it is usable (UsablePlacement), else 800 x 600 centred on
  // the screen.
  FrameWindow();

  std::optional<Brush> BackgroundBrush() override { return std::nullopt; }
  std::int32_t OnCommand(std::uint16_t id) override;
  std::string ClassName() const override { return FrameClassName; }

  virtual std::int32_t ToggleAnimation();
  virtual std::int32_t EditTableBackground();
};

// Where the frame is made, from the stored placement (NotStored where nothing is): a
// stored side that is no window's (not positive, or beyond 16 bits) or a position beyond
// 16 bits counts as missing, and a missing size is the default one; a side larger than
// the work area of the screen it lies on is cut to it; a missing position, or one that
// would leave the window mostly (more than half of it) off every screen, centres it on
// the screen of that size as on a first start.
WindowPlacement UsablePlacement(WindowPlacement stored, Point screen,
                                const std::vector<Rect>& workAreas);

// Makes the frame's window: titled with the application's name, overlapped and visible,
// at the frame's placement, with menu bar 101.
WindowHandle CreateFrameWindow(FrameWindow& frame, std::string_view title);

// Whether the frame may be resized to fit image: it is not maximized, the image is to be
// used and there is one.
bool CanFitToImage(WindowHandle frame, bool useImage, const Bitmap* image);
// Resizes the frame (keeping its place) so that its table is the image's size (its client
// area, with the frame's bottom bar under it), but never beyond the size of the screen's
// work area.
void FitClientToImage(WindowHandle frame, const Bitmap& image);

}  // namespace kelto
