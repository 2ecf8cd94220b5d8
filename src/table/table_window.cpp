#include "table/table_window.h"

#include <algorithm>

#include "framework/utilities.h"
#include "platform/window_system.h"
#include "table/drag.h"
#include "table/layout.h"
#include "table/pile.h"
#include "table/table_game.h"

namespace kelto {
namespace {

Colour tableColour = Rgb(0, 128, 0);
Brush tableBrush = SolidBrush(tableColour);
WindowHandle tableWindowHandle;

// The most bytes of the window's pixels one band of a paint covers: within the
// second-level cache of current processors (and their third-level cache on older ones).
constexpr std::int32_t PaintBandBytes = 512 * 1024;

}  // namespace

void TableItemList::Append(TableItem& item) {
  items_.push_back(&item);
}

bool TableItemList::Remove(const TableItem& item) {
  for (auto it = items_.begin(); it != items_.end(); ++it) {
    if (*it == &item) {
      items_.erase(it);
      return true;
    }
  }
  return false;
}

int TableItemList::IndexOf(const TableItem* item) const {
  for (int i = 0; i < Count(); ++i) {
    if (&At(i) == item) return i;
  }
  return -1;
}

Colour CurrentTableColour() {
  return tableColour;
}

WindowHandle TableWindowHandle() {
  return tableWindowHandle;
}

TableWindow::TableWindow(const Bitmap* picture, bool usePicture) {
  SetPicture(picture, usePicture);
}

TableWindow::~TableWindow() {
  DragState& drag = TheDragState();
  if (drag.table == this) AbandonDrag();
  if (Handle() == tableWindowHandle) tableWindowHandle = WindowHandle{};
}

std::int32_t TableWindow::WindowProc(std::uint32_t message, WParam wParam, LParam lParam) {
  const bool playerInput = message == WM_LBUTTONDOWN || message == WM_LBUTTONUP ||
                           message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDOWN;
  if (playerInput && game_ != nullptr) game_->BeforeInput();
  // Escape lets go of the cards the mouse carries: they go back at once, and the release
  // that follows drops nothing.
  if (message == WM_KEYDOWN && wParam == KeyEscape && IsDragging() &&
      TheDragState().table == this) {
    CancelDrag();
    return 0;
  }
  // Escape with no cards carried is the frame's (it leaves full screen).
  if (message == WM_KEYDOWN && wParam == KeyEscape && parent_) {
    return static_cast<std::int32_t>(SendWindowMessage(parent_, message, wParam, lParam));
  }
  if (message == WM_LBUTTONDBLCLK) {
    TheDragState().swallowRelease = false;
    const auto bits = static_cast<std::uintptr_t>(lParam);
    return OnLeftDoubleClick(static_cast<std::int32_t>(wParam), SignedLowWord(bits),
                             SignedHighWord(bits));
  }
  return Window::WindowProc(message, wParam, lParam);
}

std::int32_t TableWindow::OnEraseBackground(DeviceContext&) {
  if (!hasBackground_) MakeBackground(ClientWidthOf(), ClientHeightOf());
  return 1;
}

TableItem* TableWindow::ItemAt(std::int32_t x, std::int32_t y) {
  return items_.FindLast([x, y](TableItem& item) { return item.HitTest(x, y); });
}

std::int32_t TableWindow::OnLeftButtonDown(std::int32_t, std::int16_t x, std::int16_t y) {
  // A new press: the release of a drag ended earlier came where we did not see it.
  TheDragState().swallowRelease = false;
  TableItem* item = ItemAt(x, y);
  if (item == nullptr) return 0;
  const Rect& bounds = item->Bounds();
  return item->OnMouseDown(x - bounds.left, y - bounds.top) ? 1 : 0;
}

std::int32_t TableWindow::OnLeftButtonUp(std::int32_t, std::int16_t x, std::int16_t y) {
  DragState& drag = TheDragState();
  if (drag.swallowRelease) {
    drag.swallowRelease = false;
    return 0;
  }
  if (TableItem* item = ItemAt(x, y)) {
    const Rect& bounds = item->Bounds();
    item->OnMouseUp(x - bounds.left, y - bounds.top);
  }
  // Released over nothing, or over an item that takes no cards: they go to a pile they
  // lie over that takes them, else back.
  if (drag.dragging && drag.source != nullptr) {
    const std::int32_t imageX = x - drag.grab.x;
    const std::int32_t imageY = y - drag.grab.y;
    MoveDragImage(imageX, imageY);
    EndDragImage();
    Pile* source = drag.source;
    Pile* target = OverlappedTaker(CarriedCards(), Point{imageX, imageY});
    if (target != nullptr && game_ != nullptr) game_->OnCarry(*source, drag.index, *target);
    (target != nullptr ? target : source)->DropAt(imageX, imageY);
    drag.dragging = false;
  }
  return 0;
}

Pile* TableWindow::OverlappedTaker(const Carried& carried, Point topLeft) {
  if (carried.source == nullptr) return nullptr;
  const std::int32_t w = TheCardMetrics().CardWidth();
  const std::int32_t h = TheCardMetrics().CardHeight();
  const Rect card = RectFromExtent(topLeft.x, topLeft.y, w, h);
  const std::int64_t half = static_cast<std::int64_t>(w) * h / 2;
  Pile* best = nullptr;
  std::int64_t most = 0;
  for (int k = items_.Count() - 1; k >= 0; --k) {
    TableItem& item = items_.At(k);
    if (item.Kind() != PileKind || !item.IsEnabled() || !item.IsShown()) continue;
    auto& pile = static_cast<Pile&>(item);
    const auto* runs = dynamic_cast<const RunPile*>(&pile);
    if (runs != nullptr && runs->IsCovered()) continue;
    Rect overlap;
    if (!Intersect(pile.Bounds(), card, overlap)) continue;
    const std::int64_t area = static_cast<std::int64_t>(RectWidth(overlap)) * RectHeight(overlap);
    if (area < half || area <= most || !pile.TakesCarried(carried)) continue;
    best = &pile;
    most = area;
  }
  return best;
}

std::int32_t TableWindow::OnRightButtonDown(std::int32_t, std::int16_t x, std::int16_t y) {
  if (TableItem* item = ItemAt(x, y)) {
    const Rect& bounds = item->Bounds();
    item->OnRightClick(x - bounds.left, y - bounds.top);
  }
  return 0;
}

std::int32_t TableWindow::OnMouseMove(std::int32_t, std::int16_t x, std::int16_t y) {
  const DragState& drag = TheDragState();
  if (drag.dragging) MoveDragImage(x - drag.grab.x, y - drag.grab.y);
  return 0;
}

std::int32_t TableWindow::OnSize(std::int32_t kind, std::int16_t width, std::int16_t height) {
  if (kind != SIZE_RESTORED && kind != SIZE_MAXIMIZED) return 0;
  if (!hasBackground_ || backgroundSize_ != Point{width, height}) MakeBackground(width, height);
  RelayoutItems(width, height);
  return 0;
}

void TableWindow::RelayoutItems(std::int32_t width, std::int32_t height) {
  items_.ForEach([width, height](TableItem& item) {
    const Point at = UnpackPosition(item.Relayout(width, height));
    item.MoveTo(at.x, at.y);
  });
}

void TableWindow::Paint(DeviceContext& dc, const PaintInfo& info) {
  Rect r;
  if (!Intersect(info.paintRect, Rect{0, 0, dc.Width(), dc.Height()}, r)) return;
  // Composed out of sight in the window's own pixels and shown in one step, as a
  // memory bitmap copied over would be, without making and filling one per paint.
  const std::unique_ptr<DeviceContext> area = dc.ComposeArea(r);
  // Painted in bands of rows that stay in the processor's cache, top to bottom: each card
  // laid on the table reads back the pixels the table was just painted with, and after a
  // whole window those would have left the cache. Every pixel goes through the same steps
  // in the same order as in one pass, so the pixels are the same.
  const std::int32_t width = RectWidth(r);
  const std::int32_t bandRows = std::max<std::int32_t>(16, PaintBandBytes / (4 * width));
  for (std::int32_t top = r.top; top < r.bottom; top += bandRows) {
    const Rect band{r.left, top, r.right, std::min(top + bandRows, r.bottom)};
    const std::unique_ptr<DeviceContext> rows =
        area->ComposeArea(Rect{0, top - r.top, width, band.bottom - r.top});
    PaintItems(*rows, band);
  }
  KeepDragImageOver(*this, *area, r);
}

WindowHandle TableWindow::Create(WindowHandle parent, std::int16_t width, std::int16_t height) {
  parent_ = parent;
  const WindowHandle handle =
      CreateHandle(*this, "Tabletop", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, width, height,
                   parent, MenuHandle{}, ControlId);
  // Cards are drawn at their own size in the screen's pixels, never scaled by the desktop.
  UseDevicePixels(handle);
  tableWindowHandle = handle;
  return handle;
}

bool TableWindow::EnlargesCards() const {
  return Handle() && DevicePixelRatioOf(Handle()) > 1.0;
}

bool TableWindow::OnDoubleClick(std::int32_t, std::int32_t) {
  return false;
}

std::int32_t TableWindow::OnLeftDoubleClick(std::int32_t, std::int16_t x, std::int16_t y) {
  return OnDoubleClick(x, y) ? 0 : 1;
}

void TableWindow::SetPicture(const Bitmap* picture, bool usePicture) {
  picture_ = picture;
  usePicture_ = usePicture;
}

void TableWindow::InvalidateArea(const Rect& rect) {
  if (!Handle() || rect.IsEmpty()) return;
  InvalidateWindow(Handle(), &rect, true);
  UpdateWindowNow(Handle());
}

void TableWindow::PaintItems(DeviceContext& dc, const Rect& rect) {
  if (!hasBackground_) MakeBackground(ClientWidthOf(), ClientHeightOf());
  if (background_) {
    dc.CopyBitmap(0, 0, RectWidth(rect), RectHeight(rect), *background_, rect.left, rect.top);
  } else {
    Rect plain;
    if (Intersect(rect, Rect{0, 0, backgroundSize_.x, backgroundSize_.y}, plain)) {
      dc.FillRect(Rect{plain.left - rect.left, plain.top - rect.top, plain.right - rect.left,
                       plain.bottom - rect.top},
                  SolidBrush(backgroundColour_));
    }
  }
  items_.ForEach([&dc, &rect](TableItem& item) {
    Rect overlap;
    if (item.IsShown() && Intersect(item.Bounds(), rect, overlap)) {
      const Point anchor = item.Anchor();
      item.Draw(dc, anchor.x - rect.left, anchor.y - rect.top);
    }
  });
}

void TableWindow::PaintBackground(DeviceContext& dc) {
  const Rect client{0, 0, ClientWidthOf(), ClientHeightOf()};
  dc.FillRect(client, tableBrush);
  if (usePicture_ && picture_ != nullptr && !client.IsEmpty()) dc.StretchBitmap(client, *picture_);
}

void TableWindow::MakeBackground(std::int32_t width, std::int32_t height) {
  hasBackground_ = true;
  backgroundSize_ = Point{width, height};
  backgroundColour_ = tableColour;
  background_.reset();
  // A plain table is only its colour: filling it where it is painted gives the pixels a
  // bitmap of it would, without keeping a client-sized bitmap.
  if (!usePicture_ || picture_ == nullptr) return;
  background_ = std::make_unique<Bitmap>(width, height);
  if (width > 0 && height > 0) {
    DeviceContext dc(*background_);
    PaintBackground(dc);
  }
}

void TableWindow::AddItem(TableItem& item) {
  item.SetTable(this);
  if (layoutHeld_) {
    items_.Append(item);
    return;
  }
  const Point at = UnpackPosition(item.Relayout(ClientWidthOf(), ClientHeightOf()));
  items_.Append(item);
  item.MoveTo(at.x, at.y);
  item.Refresh();
}

void TableWindow::AddItemWithLayout(TableItem& item, std::int32_t mode) {
  item.SetLayoutMode(mode);
  AddItem(item);
}

void TableWindow::RemoveItem(TableItem& item) {
  if (items_.Remove(item)) item.SetTable(nullptr);
}

void TableWindow::RemoveAllItems() {
  CancelDrag();
  items_.ForEach([](TableItem& item) { item.SetTable(nullptr); });
  items_.Clear();
  // Nothing is left waiting for a layout.
  layoutHeld_ = false;
}

void TableWindow::SetBackground(Colour colour, const Bitmap* picture, bool usePicture) {
  usePicture_ = usePicture;
  SetTableColour(colour);
  picture_ = picture;
  MakeBackground(ClientWidthOf(), ClientHeightOf());
}

void TableWindow::SetTableColour(Colour colour) {
  tableColour = colour;
  tableBrush = SolidBrush(colour);
}

std::int32_t TableWindow::ClientWidthOf() const {
  return Handle() ? RectWidth(ClientRect(Handle())) : 0;
}

std::int32_t TableWindow::ClientHeightOf() const {
  return Handle() ? RectHeight(ClientRect(Handle())) : 0;
}

std::unique_ptr<DeviceContext> TableWindow::WindowDc() const {
  if (!Handle()) return nullptr;
  return WindowDeviceContext(Handle());
}

void TableWindow::CaptureMouse() const {
  if (Handle()) SetMouseCapture(Handle());
}

void TableWindow::ReleaseMouse() const {
  if (Handle() && MouseCapture() == Handle()) ReleaseMouseCapture();
}

}  // namespace kelto
