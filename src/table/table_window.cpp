#include "table/table_window.h"

#include <algorithm>

#include "framework/utilities.h"
#include "platform/accessibility.h"
#include "platform/key_state.h"
#include "platform/window_system.h"
#include "table/drag.h"
#include "table/layout.h"
#include "table/pile.h"
#include "table/table_game.h"

namespace kelto {
namespace {

// Colour and brush must change together, which SetTableColour sees to: the brush fills behind a
// picture, while a plain table is filled from the colour.
Colour tableColour = Rgb(0, 128, 0);
Brush tableBrush = SolidBrush(tableColour);
WindowHandle tableWindowHandle;

// The most bytes of the window's pixels one band of a paint covers: within the
// second-level cache of current processors (and their third-level cache on older ones).
constexpr std::int32_t PaintBandBytes = 512 * 1024;

}  // namespace

// The table as a screen reader reads it: every pile shown on it, by name and contents, the
// keys' focus and the last announcement.
class TableAccess : public AccessibleContent {
 public:
  explicit TableAccess(const TableWindow& table) : table_(table) {}

  std::string AccessibleName() const override { return "Card table"; }
  std::string AccessibleDescription() const override {
    return "Left and Right arrows or Tab move between the piles, Up and Down choose how many "
           "cards to take, Space or Enter picks cards up and puts them down, Escape puts "
           "them back.";
  }
  int PartCount() const override { return static_cast<int>(Piles().size()); }
  AccessiblePart Part(int index) const override {
    const std::vector<const Pile*> piles = Piles();
    if (index < 0 || index >= static_cast<int>(piles.size())) return {};
    const Pile& pile = *piles[static_cast<std::size_t>(index)];
    const std::vector<Pile*> stops = table_.FocusStops();
    return AccessiblePart{SpokenPileName(table_, pile), SpokenPileContents(pile), pile.Bounds(),
                          std::find(stops.begin(), stops.end(), &pile) != stops.end()};
  }
  int FocusedPart() const override {
    if (!table_.FocusShown() || table_.Focus().pile == nullptr) return -1;
    const std::vector<const Pile*> piles = Piles();
    const auto at = std::find(piles.begin(), piles.end(), table_.Focus().pile);
    return at == piles.end() ? -1 : static_cast<int>(at - piles.begin());
  }
  std::string Announcement() const override { return table_.Announcement(); }

  // The index of pile among the parts; -1 when it is none of them.
  int PartOf(const Pile& pile) const {
    const std::vector<const Pile*> piles = Piles();
    const auto at = std::find(piles.begin(), piles.end(), &pile);
    return at == piles.end() ? -1 : static_cast<int>(at - piles.begin());
  }

 private:
  std::vector<const Pile*> Piles() const {
    std::vector<const Pile*> piles;
    table_.Items().ForEach([&piles](TableItem& item) {
      if (item.Kind() == PileKind && item.IsShown()) piles.push_back(static_cast<Pile*>(&item));
    });
    return piles;
  }

  const TableWindow& table_;
};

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

TableWindow::TableWindow(const Bitmap* picture, bool usePicture)
    : access_(std::make_unique<TableAccess>(*this)) {
  SetPicture(picture, usePicture);
}

TableWindow::~TableWindow() {
  DragState& drag = TheDragState();
  if (drag.table == this) AbandonDrag();
  if (Handle()) SetAccessibleContent(Handle(), nullptr);
  if (Handle() == tableWindowHandle) tableWindowHandle = WindowHandle{};
}

std::int32_t TableWindow::WindowProc(std::uint32_t message, WParam wParam, LParam lParam) {
  const bool press =
      message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDOWN;
  const bool playerInput = press || message == WM_LBUTTONUP;
  if (press || message == WM_MOUSEMOVE) {
    const auto bits = static_cast<std::uintptr_t>(lParam);
    pointer_ = Point{SignedLowWord(bits), SignedHighWord(bits)};
  }
  if (message == WM_MOUSELEAVE) pointer_.reset();
  // The mouse takes over from the keys: what they lifted goes back, and the focus goes.
  if (press && focusShown_) HideFocus();
  if (playerInput && game_ != nullptr) game_->BeforeInput();
  if (message == WM_KEYDOWN) {
    // Escape lets go of the cards the mouse carries: they go back at once, and the release
    // that follows drops nothing.
    if (wParam == KeyEscape && IsDragging() && !TheDragState().byKeys &&
        TheDragState().table == this) {
      CancelDrag();
      return 0;
    }
    if (game_ != nullptr &&
        game_->OnKey(static_cast<std::uint32_t>(wParam), DispatchedKeyState())) {
      return 0;
    }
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
  // Answering 1 tells the system that the background is dealt with; the pixels come later from
  // Paint, which avoids a flash of bare background.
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
  if (drag.dragging && !drag.byKeys && drag.source != nullptr) {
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
  if (drag.dragging && !drag.byKeys) MoveDragImage(x - drag.grab.x, y - drag.grab.y);
  return 0;
}

std::int32_t TableWindow::OnSize(std::int32_t kind, std::int16_t width, std::int16_t height) {
  // Minimizing is ignored, so the items keep their places and the background its size.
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
  PaintArea(dc, info.paintRect);
  // The outline follows the focus and the pile under it, which may have changed since it
  // was drawn (the focus moved or went, cards came or went): it is taken away whole from
  // where it was drawn and drawn whole where it lies now.
  const Rect now = FocusArea();
  if (now == drawnFocus_) return;
  const Rect was = drawnFocus_;
  drawnFocus_ = now;
  PaintArea(dc, was);
  PaintArea(dc, now);
}

void TableWindow::PaintArea(DeviceContext& dc, const Rect& asked) {
  Rect r;
  if (!Intersect(asked, Rect{0, 0, dc.Width(), dc.Height()}, r)) return;
  // Composed out of sight in the window's own pixels and shown in one step, as a
  // memory bitmap copied over would be, without making and filling one per paint.
  const std::unique_ptr<DeviceContext> area = dc.ComposeArea(r);
  // Painted in bands of rows that stay in the processor's cache, top to bottom: each card
  // laid on the table reads back the pixels the table was just painted with, and after a
  // whole window those would have left the cache. Every pixel goes through the same steps
  // in the same order as in one pass, so the pixels are the same.
  const std::int32_t width = RectWidth(r);
  const PilePaintPass pass;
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
  if (handle) SetAccessibleContent(handle, access_.get());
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
  // Items can change before the window exists, and InvalidateChange may pass an empty rectangle;
  // neither needs a repaint.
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
  if (focusShown_ && focus_.pile != nullptr && focus_.pile->Table() == this) {
    const Rect area = FocusOutlineArea(*focus_.pile, OutlineIndex());
    Rect overlap;
    if (Intersect(area, rect, overlap)) {
      DrawFocusOutline(dc, Rect{area.left - rect.left, area.top - rect.top, area.right - rect.left,
                                area.bottom - rect.top});
    }
  }
}

void TableWindow::PaintBackground(DeviceContext& dc) {
  const Rect client{0, 0, ClientWidthOf(), ClientHeightOf()};
  dc.FillRect(client, tableBrush);
  if (usePicture_ && picture_ != nullptr && !client.IsEmpty()) dc.StretchBitmap(client, *picture_);
}

void TableWindow::MakeBackground(std::int32_t width, std::int32_t height) {
  // Set before the early return below, because a plain colour counts as a finished background even
  // though background_ stays null.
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
  if (Handle()) NotifyAccessibleParts(Handle());
}

void TableWindow::AddItemWithLayout(TableItem& item, std::int32_t mode) {
  item.SetLayoutMode(mode);
  AddItem(item);
}

void TableWindow::RemoveItem(TableItem& item) {
  ForgetFocusOn(item);
  if (items_.Remove(item)) item.SetTable(nullptr);
  if (Handle()) NotifyAccessibleParts(Handle());
}

void TableWindow::RemoveAllItems() {
  CancelDrag();
  focus_ = TableFocus{};
  items_.ForEach([](TableItem& item) { item.SetTable(nullptr); });
  items_.Clear();
  // Nothing is left waiting for a layout.
  layoutHeld_ = false;
  if (Handle()) NotifyAccessibleParts(Handle());
}

void TableWindow::ForgetFocusOn(const TableItem& item) {
  if (focus_.pile == &item) focus_ = TableFocus{};
}

std::vector<Pile*> TableWindow::FocusStops() const {
  std::vector<Pile*> stops;
  const Rect client{0, 0, ClientWidthOf(), ClientHeightOf()};
  items_.ForEach([&stops, &client](TableItem& item) {
    Rect overlap;
    // A pile laid below the table's edge (Pyramid's discards) is out of reach.
    if (item.Kind() == PileKind && item.IsEnabled() && item.IsShown() &&
        Intersect(item.Bounds(), client, overlap)) {
      stops.push_back(static_cast<Pile*>(&item));
    }
  });
  return stops;
}

int TableWindow::OutlineIndex() const {
  if (focus_.pile == nullptr) return 0;
  const DragState& drag = TheDragState();
  if (drag.byKeys && drag.source == focus_.pile && drag.index == focus_.index) return drag.index;
  return ChoosableIndex(*focus_.pile, focus_.index);
}

Rect TableWindow::FocusArea() const {
  if (!focusShown_ || focus_.pile == nullptr || focus_.pile->Table() != this) return {};
  return FocusOutlineArea(*focus_.pile, OutlineIndex());
}

void TableWindow::ShowFocus(Pile& pile, int index) {
  focus_ = TableFocus{&pile, index};
  focusShown_ = true;
  // Where the outline lies changes with the focus, and with the pile under it (cards
  // lifted off it a moment ago): the paint takes it from where it was too.
  const Rect now = FocusArea();
  if (!(now == drawnFocus_)) InvalidateArea(now.IsEmpty() ? drawnFocus_ : now);
  if (!Handle()) return;
  // The keys are the table's now: a screen reader follows the focus into it.
  if (KeyboardFocus() != Handle()) SetKeyboardFocus(Handle());
  NotifyAccessibleFocus(Handle(), access_->PartOf(pile));
}

void TableWindow::HideFocus() {
  const DragState& drag = TheDragState();
  if (drag.byKeys && drag.table == this) CancelDrag();
  focusShown_ = false;
  InvalidateArea(drawnFocus_);
}

Pile* TableWindow::PileUnderPointer() {
  if (!pointer_) return nullptr;
  TableItem* item = ItemAt(pointer_->x, pointer_->y);
  return item != nullptr && item->Kind() == PileKind ? static_cast<Pile*>(item) : nullptr;
}

void TableWindow::Announce(std::string text) {
  announcement_ = std::move(text);
  if (Handle()) NotifyAccessibleAnnouncement(Handle());
}

void TableWindow::SetBackground(Colour colour, const Bitmap* picture, bool usePicture) {
  usePicture_ = usePicture;
  // The colour and both picture fields must be stored before MakeBackground, which reads them.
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
  // Capture may have passed to another window meanwhile, and that window must keep it.
  if (Handle() && MouseCapture() == Handle()) ReleaseMouseCapture();
}

}  // namespace kelto
