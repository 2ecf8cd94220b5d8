// The headless set-up every table and game test stands on: the offscreen desktop, the
// virtual clock, sound off and animation on, a table window, mouse input sent to it, and
// the pixel comparisons.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "cards/card.h"
#include "faces/card_renderer.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/messages.h"
#include "platform/sound.h"
#include "platform/window_system.h"
#include "table/drag.h"
#include "table/layout.h"
#include "table/table_window.h"

namespace kelto::testing {

inline Card Up(int rank, int suit) {
  return FaceUp(MakeCard(rank, suit));
}
inline Card Down(int rank, int suit) {
  return MakeCard(rank, suit);
}

// Pixels of a and b that differ inside area (or everywhere outside it when outside).
inline int DifferentPixels(const Bitmap& a, const Bitmap& b, const Rect& area, bool outside) {
  int different = 0;
  for (std::int32_t y = 0; y < a.Height(); ++y) {
    for (std::int32_t x = 0; x < a.Width(); ++x) {
      if (area.Contains(Point{x, y}) == outside) continue;
      if (a.PixelAt(x, y) != b.PixelAt(x, y)) ++different;
    }
  }
  return different;
}

// A table window of Width × Height on the offscreen desktop, on the virtual clock with
// sound off and animation on. The derived fixture makes the window the table lies in.
class HeadlessTableTest : public ::testing::Test {
 protected:
  static constexpr std::int16_t Width = 800;
  static constexpr std::int16_t Height = 600;

  // The process-wide state every table test starts from.
  static void StartHeadless() {
    EnsurePlatform();
    SetVirtualClock(true, 1000);
    SetSoundOn(false);
    SetAnimationSteps(AnimationOnSteps);
    StartTableModule();
  }
  static void StopHeadless() {
    SetVirtualClock(false);
    SetSoundOn(false);
  }

  // Mouse input at table client point (x, y).
  void Press(std::int32_t x, std::int32_t y) { Send(WM_LBUTTONDOWN, MK_LBUTTON, x, y); }
  void MoveMouse(std::int32_t x, std::int32_t y) { Send(WM_MOUSEMOVE, MK_LBUTTON, x, y); }
  void Release(std::int32_t x, std::int32_t y) { Send(WM_LBUTTONUP, 0, x, y); }
  void Click(std::int32_t x, std::int32_t y) {
    Press(x, y);
    Release(x, y);
  }
  // A double click as the desktop reports one: press, release, the double-click press,
  // release.
  void DoubleClick(std::int32_t x, std::int32_t y) {
    Click(x, y);
    Send(WM_LBUTTONDBLCLK, MK_LBUTTON, x, y);
    Release(x, y);
  }
  // Only the double-click press, as the second press of a double click arrives.
  void DoubleClickPress(std::int32_t x, std::int32_t y) {
    Send(WM_LBUTTONDBLCLK, MK_LBUTTON, x, y);
  }
  void RightClick(std::int32_t x, std::int32_t y) { Send(WM_RBUTTONDOWN, MK_RBUTTON, x, y); }
  void Press(Point p) { Press(p.x, p.y); }
  void MoveMouse(Point p) { MoveMouse(p.x, p.y); }
  void Release(Point p) { Release(p.x, p.y); }
  void Click(Point p) { Click(p.x, p.y); }
  void DoubleClick(Point p) { DoubleClick(p.x, p.y); }
  void RightClick(Point p) { RightClick(p.x, p.y); }

  // Milliseconds of busy waiting an action took on the virtual clock.
  template <typename Action>
  std::uint32_t TimeOf(Action action) {
    const std::uint32_t start = TickCount();
    action();
    return TickCount() - start;
  }

  // Paints the whole client area and lets it show.
  void PaintAll() { table.InvalidateArea(Rect{0, 0, Width, Height}); }
  // What a fresh full paint of the table gives.
  std::unique_ptr<Bitmap> FreshPaint() {
    auto bitmap = std::make_unique<Bitmap>(Width, Height);
    DeviceContext dc(*bitmap);
    table.PaintItems(dc, Rect{0, 0, Width, Height});
    return bitmap;
  }
  // What the window shows.
  std::unique_ptr<Bitmap> Screen() { return WindowPixels(table.Handle()); }

  static std::int32_t W() { return CardWidth(); }
  static std::int32_t H() { return CardHeight(); }

  TableWindow table;

 private:
  void Send(std::uint32_t message, WParam keys, std::int32_t x, std::int32_t y) {
    SendWindowMessage(table.Handle(), message, keys, PointParam(x, y));
  }
};

}  // namespace kelto::testing
