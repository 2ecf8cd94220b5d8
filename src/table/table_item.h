// The root of the objects on the card table: BaseObject, Showable and TableItem.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/geometry.h"

namespace kelto {

class DeviceContext;
class TableWindow;

// Automatic placement rules applied by the default Relayout.
inline constexpr std::int32_t LayoutKeep = 1;
inline constexpr std::int32_t LayoutBottomCentre = 7;
// Pixels kept free between the table's edge and what is laid out along it.
inline constexpr std::int32_t TableMargin = 5;

// What Kind answers.
inline constexpr std::uint8_t PlainItemKind = 0;
inline constexpr std::uint8_t PileKind = 1;

// A position as Relayout answers it: x in the low 16 bits, y in the high 16 bits.
std::int32_t PackPosition(std::int32_t x, std::int32_t y);
Point UnpackPosition(std::int32_t position);

// Common root of the table's objects and of the games.
class BaseObject {
 public:
  BaseObject() = default;
  BaseObject(const BaseObject&) = delete;
  BaseObject& operator=(const BaseObject&) = delete;
  virtual ~BaseObject() = default;

  // A debug text of at most 255 characters; empty unless a kind says more.
  virtual std::string Describe() const { return {}; }
};

// An object that is shown or hidden, with hooks around both.
class Showable : public BaseObject {
 public:
  virtual void AfterHide() {}
  virtual void BeforeHide() {}
  virtual void AfterShow() {}
  virtual void BeforeShow() {}
  virtual void Refresh() {}

  void Show();
  void Hide();
  bool IsShown() const { return shown_; }
  // Free for the kinds to use (a column or foundation number); the table never reads it.
  std::int16_t Number() const { return number_; }
  void SetNumber(std::int16_t number) { number_ = number; }

 private:
  std::int16_t number_ = 1;
  bool shown_ = true;
};

// Anything placed on the card table: an anchor, bounds, an enabled flag and the
// operations through which the table lays it out, paints it and gives it the mouse.
class TableItem : public Showable {
 public:
  TableItem(std::int32_t width, std::int32_t height);
  ~TableItem() override = default;

  std::string Describe() const override;
  // Recomputes the bounds and repaints what changed.
  void Refresh() override;

  // Answers the enabled flag as it was, then enables or disables.
  virtual bool SetEnabled(bool flag);
  // Where the item wants to be on a table of this size, packed (PackPosition).
  virtual std::int32_t Relayout(std::int32_t tableWidth, std::int32_t tableHeight);
  virtual std::int32_t Height() const;
  virtual std::int32_t Width() const;
  virtual std::uint8_t Kind() const { return PlainItemKind; }
  // Mouse operations take x, y relative to the top-left of the bounds.
  virtual bool OnMouseDown(std::int32_t x, std::int32_t y);
  virtual bool OnMouseUp(std::int32_t x, std::int32_t y);
  virtual bool OnCapturedMouseUp(std::int32_t x, std::int32_t y);
  virtual void Disable();
  virtual void Enable();
  virtual void GetBounds(Rect& out) const;
  virtual void AfterEnable() {}
  // Paints the item with its anchor at (x, y) of dc.
  virtual void Draw(DeviceContext& dc, std::int32_t x, std::int32_t y);
  virtual void OnRightClick(std::int32_t x, std::int32_t y);
  virtual void OnEmptyClick() {}

  bool IsEnabled() const { return (flags_ & EnabledFlag) != 0; }
  // Enabled, and (x, y) in table coordinates lies inside the freshly computed bounds.
  bool HitTest(std::int32_t x, std::int32_t y);
  // Sets the anchor and shifts the bounds with it; does not repaint.
  void MoveTo(std::int32_t x, std::int32_t y);

  Point Anchor() const { return Point{anchorX_, anchorY_}; }
  const Rect& Bounds() const { return bounds_; }
  TableWindow* Table() const { return table_; }
  void SetTable(TableWindow* table) { table_ = table; }
  const std::string& Name() const { return name_; }
  void SetName(std::string_view name) { name_ = std::string(name); }
  std::int32_t LayoutMode() const { return layoutMode_; }
  void SetLayoutMode(std::int32_t mode) { layoutMode_ = mode; }

 protected:
  // Invalidates old and new bounds: their union when they overlap, else each.
  void InvalidateChange(const Rect& before, const Rect& after) const;
  void SetBounds(const Rect& bounds) { bounds_ = bounds; }

  std::int32_t anchorX_ = 0;
  std::int32_t anchorY_ = 0;

 private:
  static constexpr std::uint16_t EnabledFlag = 1;

  std::uint16_t flags_ = 0;
  TableWindow* table_ = nullptr;
  std::string name_;
  Rect bounds_;
  std::int32_t layoutMode_ = LayoutKeep;
};

}  // namespace kelto
