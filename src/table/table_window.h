// The card table: the child window that shows the table items over a coloured (or
// pictured) background, routes the mouse to them (Escape lets go of a drag) and lays them
// out when it is resized.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/window.h"
#include "platform/graphics.h"
#include "platform/messages.h"
#include "table/table_focus.h"
#include "table/table_item.h"

namespace kelto {

class Pile;
class TableAccess;
class TableGame;
struct Carried;

// The table items in insertion order (first added lies at the bottom). It refers to the
// items; it does not own them.
class TableItemList {
 public:
  TableItemList() { items_.reserve(10); }

  void Append(TableItem& item);
  // Takes item out; the later items move down. Answers whether it was there.
  bool Remove(const TableItem& item);
  TableItem& At(int index) const { return *items_[static_cast<std::size_t>(index)]; }
  // The 0-based index of item; -1 when it is not in the list.
  int IndexOf(const TableItem* item) const;
  int Count() const { return static_cast<int>(items_.size()); }
  // Forgets every item without touching them.
  void Clear() { items_.clear(); }

  template <typename Action>
  void ForEach(Action action) const {
    for (int i = 0; i < Count(); ++i) action(At(i));
  }
  // The item nearest the end for which test holds; none (nullptr) when there is none.
  template <typename Test>
  TableItem* FindLast(Test test) const {
    for (int i = Count() - 1; i >= 0; --i) {
      if (test(At(i))) return &At(i);
    }
    return nullptr;
  }

 private:
  std::vector<TableItem*> items_;
};

// The table colour every table window paints with (RGB(0, 128, 0) at start), kept as
// given: a palette-relative colour stays palette-relative.
Colour CurrentTableColour();

// The child window showing the card table. It paints double buffered: the background is
// kept ready (a client-sized bitmap when a picture covers the table), and each paint is
// composed off screen first.
class TableWindow : public Window {
 public:
  // The control id of the table window in its frame.
  static constexpr std::int32_t ControlId = 191;

  // picture is the caller's; it must outlive its use here.
  explicit TableWindow(const Bitmap* picture = nullptr, bool usePicture = false);
  ~TableWindow() override;

  std::int32_t WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override;
  // Makes the background bitmap if there is none; draws nothing.
  std::int32_t OnEraseBackground(DeviceContext& dc) override;
  std::int32_t OnLeftButtonDown(std::int32_t keys, std::int16_t x, std::int16_t y) override;
  std::int32_t OnLeftButtonUp(std::int32_t keys, std::int16_t x, std::int16_t y) override;
  std::int32_t OnRightButtonDown(std::int32_t keys, std::int16_t x, std::int16_t y) override;
  std::int32_t OnMouseMove(std::int32_t keys, std::int16_t x, std::int16_t y) override;
  // Restored and maximized only: a background of the new size, then every item relaid.
  std::int32_t OnSize(std::int32_t kind, std::int16_t width, std::int16_t height) override;
  void Paint(DeviceContext& dc, const PaintInfo& info) override;

  // Makes the child window "Tabletop" over the whole client area of parent.
  // The table is drawn in the device pixels of a screen that scales: cards larger than the
  // largest size drawn are enlarged from it.
  bool EnlargesCards() const;
  virtual WindowHandle Create(WindowHandle parent, std::int16_t width, std::int16_t height);
  virtual bool OnDoubleClick(std::int32_t x, std::int32_t y);
  // Answers 0 when OnDoubleClick handled the click, 1 otherwise.
  virtual std::int32_t OnLeftDoubleClick(std::int32_t keys, std::int16_t x, std::int16_t y);
  // A reserved hook; nothing calls it.
  virtual bool SpareHook() { return false; }
  // Stores both; repaints nothing and keeps the background bitmap.
  virtual void SetPicture(const Bitmap* picture, bool usePicture);
  // Repaints rect of the table before returning.
  virtual void InvalidateArea(const Rect& rect);
  // Paints the table's rect into dc, whose origin stands for rect's top-left.
  virtual void PaintItems(DeviceContext& dc, const Rect& rect);
  // Fills the client area with the table colour, then stretches the picture over it.
  virtual void PaintBackground(DeviceContext& dc);

  // Puts item on the table where its Relayout wants it, and paints it; while the layout
  // is held, only puts it on the table, for the next layout (OnSize) to place.
  void AddItem(TableItem& item);
  // Holds the layout while a game is being made: its grid, and so the card size, are not
  // known before it is whole, so nothing is placed or painted until then.
  void HoldLayout(bool held) { layoutHeld_ = held; }
  void AddItemWithLayout(TableItem& item, std::int32_t mode);
  // Takes item off the table (used when a pile's cards all went elsewhere).
  void RemoveItem(TableItem& item);
  // Empties the item list without touching the items, and holds the layout no more; a
  // drag still going on ends first, its cards back on their source.
  void RemoveAllItems();
  // New colour and picture; a new background bitmap. The caller repaints.
  void SetBackground(Colour colour, const Bitmap* picture, bool usePicture);
  void SetTableColour(Colour colour);
  Colour TableColour() const { return CurrentTableColour(); }
  const Bitmap* Picture() const { return picture_; }
  bool UsesPicture() const { return usePicture_; }
  // The background bitmap; none before the first one is made and while the table is a
  // plain colour, which needs none.
  const Bitmap* Background() const { return background_.get(); }

  TableItemList& Items() { return items_; }
  const TableItemList& Items() const { return items_; }
  TableGame* Game() const { return game_; }
  // Binds a game to the table (the game does it).
  void SetGame(TableGame* game) { game_ = game; }
  // The topmost enabled item whose bounds contain the table point; none if there is none.
  TableItem* ItemAt(std::int32_t x, std::int32_t y);
  // Where cards let go with their bottom card at topLeft land when the pile under the
  // pointer does not take them: the pile that takes them and that that card overlaps most,
  // by at least half a card's area (the later on the table where two tie); none when no
  // pile does.
  Pile* OverlappedTaker(const Carried& carried, Point topLeft);

  // The keyboard's focus. It shows from the first key the table plays with and goes with
  // the next press of a mouse button; until then the table looks and behaves as if there
  // were no keys.
  bool FocusShown() const { return focusShown_; }
  const TableFocus& Focus() const { return focus_; }
  // The piles the keys stop on: enabled, shown and lying on the table (within its client
  // area), in table order.
  std::vector<Pile*> FocusStops() const;
  // Shows the focus on card index of pile (0 on an empty pile), repainting where the
  // outline was and where it goes, and tells a screen reader.
  void ShowFocus(Pile& pile, int index);
  // Hides the focus; cards lifted with the keys go back first.
  void HideFocus();
  // The pile under the pointer where the table last saw it; none once it left the table.
  Pile* PileUnderPointer();
  // Says text to a screen reader: what was picked up, where it went.
  void Announce(std::string text);
  const std::string& Announcement() const { return announcement_; }

  std::int32_t ClientWidthOf() const;
  std::int32_t ClientHeightOf() const;
  // A context that draws on and reads from the window; none while there is no window.
  std::unique_ptr<DeviceContext> WindowDc() const;
  void CaptureMouse() const;
  void ReleaseMouse() const;

 private:
  // Makes the background of a table of that size from the colour and picture now set.
  void MakeBackground(std::int32_t width, std::int32_t height);
  void RelayoutItems(std::int32_t width, std::int32_t height);

  TableItemList items_;
  TableGame* game_ = nullptr;
  // The background as last made, for the client size of then: a bitmap when a picture
  // covers the table, otherwise only the colour it was made with.
  bool hasBackground_ = false;
  Point backgroundSize_;
  Colour backgroundColour_ = 0;
  std::unique_ptr<Bitmap> background_;
  bool usePicture_ = false;
  WindowHandle parent_;
  const Bitmap* picture_ = nullptr;
  bool layoutHeld_ = false;

  // Paints the part of the window within asked.
  void PaintArea(DeviceContext& dc, const Rect& asked);
  // Where the focus outline lies now; empty while it is not shown. Repaints draw the
  // outline from the focus as it is when they run.
  Rect FocusArea() const;
  // The focus goes when its pile leaves the table; the next key puts it on a pile again.
  void ForgetFocusOn(const TableItem& item);
  // The index the outline is drawn at: the chosen card while the keys are on it, the
  // place cards were lifted from while they are away.
  int OutlineIndex() const;

  TableFocus focus_;
  bool focusShown_ = false;
  // Where the window's paint last drew the outline whole; empty when it drew none.
  Rect drawnFocus_;
  std::optional<Point> pointer_;
  std::string announcement_;
  std::unique_ptr<TableAccess> access_;
};

// The handle of the one table window made with Create; none before.
WindowHandle TableWindowHandle();

}  // namespace kelto
