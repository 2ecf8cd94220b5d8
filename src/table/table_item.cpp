/*
 * Keeps an item's anchor and bounds in step and has its table repaint what a change touches.
 * Showing or hiding sets the shown flag and then calls Refresh, which recomputes the bounds
 * through GetBounds and passes the old and new rectangles to the table. Relayout answers a packed
 * position; the table applies it with MoveTo, which shifts anchor and bounds without painting.
 */
#include "table/table_item.h"

#include "framework/utilities.h"
#include "table/table_window.h"

namespace kelto {

// Each coordinate keeps 16 bits, so values outside -32768 to 32767 are lost. (-3, 20) packs to
// 0x0014FFFD, and unpacking sign-extends both halves to give (-3, 20) again.
std::int32_t PackPosition(std::int32_t x, std::int32_t y) {
  return MakeLong(static_cast<std::uint16_t>(x), static_cast<std::int16_t>(y));
}

Point UnpackPosition(std::int32_t position) {
  const auto bits = static_cast<std::uint32_t>(position);
  return Point{static_cast<std::int16_t>(bits & 0xFFFF), static_cast<std::int16_t>(bits >> 16)};
}

void Showable::Show() {
  BeforeShow();
  shown_ = true;
  Refresh();
  AfterShow();
}

void Showable::Hide() {
  BeforeHide();
  shown_ = false;
  Refresh();
  AfterHide();
}

TableItem::TableItem(std::int32_t width, std::int32_t height) : bounds_{0, 0, width, height} {}

std::string TableItem::Describe() const {
  std::string text = "Anchor:(X:" + IntText(anchorX_) + ",Y:" + IntText(anchorY_) + ")" +
                     ";Span:(" + RectText(bounds_) + ")";
  if (text.size() > ShortTextLimit) text.resize(ShortTextLimit);
  return text;
}

void TableItem::Refresh() {
  const Rect before = bounds_;
  // The default GetBounds measures bounds_ through Width and Height while also writing to it; this
  // works because the new rectangle is built completely before it is assigned.
  GetBounds(bounds_);
  InvalidateChange(before, bounds_);
}

void TableItem::InvalidateChange(const Rect& before, const Rect& after) const {
  if (table_ == nullptr) return;
  Rect overlap;
  if (Intersect(before, after, overlap)) {
    table_->InvalidateArea(Rect{MinInt(before.left, after.left), MinInt(before.top, after.top),
                                MaxInt(before.right, after.right),
                                MaxInt(before.bottom, after.bottom)});
  } else {
    table_->InvalidateArea(before);
    table_->InvalidateArea(after);
  }
}

bool TableItem::SetEnabled(bool flag) {
  const bool was = IsEnabled();
  if (flag) {
    Enable();
  } else {
    Disable();
  }
  return was;
}

std::int32_t TableItem::Relayout(std::int32_t tableWidth, std::int32_t tableHeight) {
  if (layoutMode_ == LayoutBottomCentre) {
    anchorX_ = CentreIn(RectWidth(bounds_), 0, tableWidth);
    // On a table 400 high, an item 96 high gets 400 - 5 - 96 = 299 as its top.
    anchorY_ = tableHeight - TableMargin - RectHeight(bounds_);
  }
  GetBounds(bounds_);
  return PackPosition(anchorX_, anchorY_);
}

std::int32_t TableItem::Height() const {
  return RectHeight(bounds_);
}
std::int32_t TableItem::Width() const {
  return RectWidth(bounds_);
}

bool TableItem::OnMouseDown(std::int32_t, std::int32_t) {
  return false;
}
bool TableItem::OnMouseUp(std::int32_t, std::int32_t) {
  return false;
}
bool TableItem::OnCapturedMouseUp(std::int32_t, std::int32_t) {
  return false;
}

void TableItem::Disable() {
  flags_ = static_cast<std::uint16_t>(flags_ & ~EnabledFlag);
}

void TableItem::Enable() {
  flags_ = static_cast<std::uint16_t>(flags_ | EnabledFlag);
  AfterEnable();
}

void TableItem::GetBounds(Rect& out) const {
  out = Rect{anchorX_, anchorY_, anchorX_ + Width(), anchorY_ + Height()};
}

void TableItem::Draw(DeviceContext&, std::int32_t, std::int32_t) {}
void TableItem::OnRightClick(std::int32_t, std::int32_t) {}

bool TableItem::HitTest(std::int32_t x, std::int32_t y) {
  if (!IsEnabled()) return false;
  // Callers read Bounds() right after a hit to make the mouse position relative, so the bounds are
  // refreshed here first.
  GetBounds(bounds_);
  return bounds_.Contains(Point{x, y});
}

void TableItem::MoveTo(std::int32_t x, std::int32_t y) {
  const std::int32_t dx = x - anchorX_;
  const std::int32_t dy = y - anchorY_;
  // Shifting by the anchor's movement, instead of recomputing, keeps any offset between anchor and
  // bounds.
  bounds_ = Rect{bounds_.left + dx, bounds_.top + dy, bounds_.right + dx, bounds_.bottom + dy};
  anchorX_ = x;
  anchorY_ = y;
}

}  // namespace kelto
