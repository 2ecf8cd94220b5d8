/*
 * Carries a picture of cards over the table without repainting it, and glides cards to where they
 * land. One shared state holds the picture, its mask and the table pixels it covers;
 * BeginDragImage adds the buffer and contexts a step needs, EndDragImage drops them but leaves the
 * bitmaps. Each step puts the covered pixels back, saves those at the new place and draws the
 * picture through its mask. GlideCards instead has the table paint each frame afresh and draws the
 * cards over it.
 */
#include "table/drag.h"

#include <cstdlib>

#include "framework/utilities.h"
#include "platform/sound.h"
#include "platform/threads.h"
#include "platform/window_system.h"
#include "table/card_images.h"
#include "table/layout.h"
#include "table/pile.h"
#include "table/table_window.h"

namespace kelto {
namespace {

std::int16_t animationSteps = AnimationOnSteps;
bool soundOn = true;

Rect ImageRectAt(const DragState& drag, Point at) {
  const std::int32_t w = drag.under ? drag.under->Width() : 0;
  const std::int32_t h = drag.under ? drag.under->Height() : 0;
  return RectFromExtent(at.x, at.y, w, h);
}

Rect Union(const Rect& a, const Rect& b) {
  return Rect{MinInt(a.left, b.left), MinInt(a.top, b.top), MaxInt(a.right, b.right),
              MaxInt(a.bottom, b.bottom)};
}

}  // namespace

std::int16_t AnimationSteps() {
  return animationSteps;
}
void SetAnimationSteps(std::int16_t steps) {
  animationSteps = steps;
}
bool SoundOn() {
  return soundOn;
}
void SetSoundOn(bool on) {
  soundOn = on;
}

void PlayCardSound() {
  if (!soundOn) return;
  PlaySoundResource("CARD_FLICK", SoundMode::Async);
}

DragState& TheDragState() {
  static DragState state;
  return state;
}

// The cards are a view into the drag state, not a copy, so the result must not outlive a change of
// its card or run.
Carried CarriedCards() {
  const DragState& drag = TheDragState();
  if (drag.source == nullptr) return Carried{};
  if (drag.run) return Carried{drag.source, drag.index, drag.run->Cards()};
  return Carried{drag.source, drag.index, {&drag.card, 1}};
}

// Does nothing unless under, mask and image are already made. under must hold the table's pixels
// at (x, y), as the first step writes them back there.
void BeginDragImage(std::int32_t x, std::int32_t y) {
  DragState& drag = TheDragState();
  if (!drag.under || !drag.mask || !drag.image) return;
  // Nothing beside the program takes a frame from the cards while they follow the mouse.
  SetCarrying(true);
  const std::int32_t w = drag.under->Width();
  const std::int32_t h = drag.under->Height();
  drag.shownAt = RectFromExtent(x, y, w, h);
  // Two rectangles of w by h that overlap share at least one pixel each way, so their union is at
  // most 2w - 1 by 2h - 1: for 71 by 96, 141 by 191.
  drag.work = std::make_unique<Bitmap>(2 * w - 1, 2 * h - 1);
  drag.workDc = std::make_unique<DeviceContext>(*drag.work);
  drag.maskDc = std::make_unique<DeviceContext>(*drag.mask);
  drag.underDc = std::make_unique<DeviceContext>(*drag.under);
  drag.imageDc = std::make_unique<DeviceContext>(*drag.image);
}

void MoveDragImage(std::int32_t x, std::int32_t y) {
  DragState& drag = TheDragState();
  if (!drag.workDc) return;
  if (x == drag.shownAt.left && y == drag.shownAt.top) return;
  const Rect next = RectFromExtent(x, y, RectWidth(drag.shownAt), RectHeight(drag.shownAt));
  ImageStep(drag.shownAt, next);
  drag.shownAt = next;
}

void EndDragImage() {
  SetCarrying(false);
  DragState& drag = TheDragState();
  drag.imageDc.reset();
  drag.underDc.reset();
  drag.maskDc.reset();
  drag.workDc.reset();
  drag.work.reset();
}

// from and to must have the same size, since the width and height of to serve both. On entry under
// holds the table beneath from, after the step the table beneath to.
void ImageStep(const Rect& from, const Rect& to) {
  DragState& drag = TheDragState();
  if (!drag.workDc || drag.table == nullptr) return;
  std::unique_ptr<DeviceContext> window = drag.table->WindowDc();
  if (!window) return;
  const std::int32_t w = RectWidth(to);
  const std::int32_t h = RectHeight(to);
  Rect overlap;
  if (Intersect(from, to, overlap)) {
    // Compose the whole change off screen and show it in one transfer.
    const Rect u = Union(from, to);
    const std::int32_t uw = RectWidth(u);
    const std::int32_t uh = RectHeight(u);
    DeviceContext& work = *drag.workDc;
    work.Copy(0, 0, uw, uh, *window, u.left, u.top);
    // The old place is restored first because the next line overwrites under. That line reads work
    // before the picture is drawn there, or the picture itself would be saved as table.
    work.Copy(from.left - u.left, from.top - u.top, w, h, *drag.underDc, 0, 0);
    drag.underDc->Copy(0, 0, w, h, work, to.left - u.left, to.top - u.top);
    // The mask is black on white: And blackens the silhouette, Or then fills it. The picture has
    // to be black outside the silhouette, or it would change the table around it.
    work.Copy(to.left - u.left, to.top - u.top, w, h, *drag.maskDc, 0, 0, RasterOp::And);
    work.Copy(to.left - u.left, to.top - u.top, w, h, *drag.imageDc, 0, 0, RasterOp::Or);
    window->Copy(u.left, u.top, uw, uh, work, 0, 0);
  } else {
    // The old place cleared and the new one drawn appear in one step: the image is never
    // seen gone, nor as its bare silhouette.
    const PresentTogether together;
    window->Copy(from.left, from.top, w, h, *drag.underDc, 0, 0);
    drag.underDc->Copy(0, 0, w, h, *window, to.left, to.top);
    window->Copy(to.left, to.top, w, h, *drag.maskDc, 0, 0, RasterOp::And);
    window->Copy(to.left, to.top, w, h, *drag.imageDc, 0, 0, RasterOp::Or);
  }
}

// The longer of the two axis distances limits the count, so no frame repeats the one before. With
// 16 steps, 5 across and 3 down take 5 frames, 300 across takes 16.
std::int16_t LandingFrames(Point from, Point to) {
  if (from == to) return 0;
  const std::int32_t distance = MaxInt(std::abs(to.x - from.x), std::abs(to.y - from.y));
  return static_cast<std::int16_t>(MaxInt(1, MinInt(distance, animationSteps)));
}

void AnimateImage(Point from, Point to) {
  DragState& drag = TheDragState();
  const std::int16_t frames = LandingFrames(from, to);
  if (frames == 0) return;
  // A program-driven move never followed the mouse: it composes in a buffer of its own.
  const bool ownBuffer = !drag.workDc;
  if (ownBuffer) BeginDragImage(from.x, from.y);
  Rect previous = ImageRectAt(drag, from);
  for (std::int32_t k = 1; k <= frames; ++k) {
    // Reckoned from the start for each k, multiplying before dividing, so rounding does not add up
    // and the last frame lands exactly on to. From 100 to 200 in 16 frames, k = 1 gives 106 and k
    // = 16 gives 200.
    const Point p{from.x + (to.x - from.x) * k / frames, from.y + (to.y - from.y) * k / frames};
    const Rect next = ImageRectAt(drag, p);
    ImageStep(previous, next);
    previous = next;
    // Where a repaint during the pause finds the image (the window may be uncovered or
    // resized meanwhile): it saves the table under it from there and draws it again.
    drag.shownAt = next;
    Delay(FramePause);
  }
  if (ownBuffer) EndDragImage();
}

void GlideCards(TableWindow& table, const std::vector<CardFlight>& flights) {
  std::int16_t frames = 0;
  for (const CardFlight& flight : flights) {
    frames = static_cast<std::int16_t>(MaxInt(frames, LandingFrames(flight.from, flight.to)));
  }
  // Also the way out for an empty list, so front() below has a flight to answer.
  if (frames == 0) return;
  const std::int32_t w = TheCardMetrics().CardWidth();
  const std::int32_t h = TheCardMetrics().CardHeight();
  // One frame count serves the flights together, so a shorter way is covered in smaller steps and
  // the cards arrive at the same time.
  auto at = [frames](const CardFlight& flight, std::int32_t k) {
    return Point{flight.from.x + (flight.to.x - flight.from.x) * k / frames,
                 flight.from.y + (flight.to.y - flight.from.y) * k / frames};
  };
  for (std::int32_t k = 1; k <= frames; ++k) {
    // Where the cards were the frame before and where they are now.
    const Point first = at(flights.front(), k - 1);
    Rect area = RectFromExtent(first.x, first.y, w, h);
    for (const CardFlight& flight : flights) {
      for (const Point p : {at(flight, k - 1), at(flight, k)}) {
        area = Union(area, RectFromExtent(p.x, p.y, w, h));
      }
    }
    // Asked for each frame: the window may have changed size during the pause before.
    std::unique_ptr<DeviceContext> window = table.WindowDc();
    if (!window) return;
    const Rect client{0, 0, table.ClientWidthOf(), table.ClientHeightOf()};
    Rect shown;
    if (Intersect(area, client, shown)) {
      Bitmap frame(RectWidth(shown), RectHeight(shown));
      {
        DeviceContext dc(frame);
        table.PaintItems(dc, shown);
        for (const CardFlight& flight : flights) {
          const Point p = at(flight, k);
          DrawCardImage(dc, flight.card, p.x - shown.left, p.y - shown.top);
        }
      }
      window->CopyBitmap(shown.left, shown.top, frame);
    }
    Delay(FramePause);
  }
}

void CancelDrag() {
  DragState& drag = TheDragState();
  if (!drag.dragging || drag.source == nullptr) return;
  // No button is held for cards lifted with the keys: the next release is the player's.
  const bool byKeys = drag.byKeys;
  EndDragImage();
  drag.source->DropAt(drag.shownAt.left, drag.shownAt.top);
  drag.dragging = false;
  drag.byKeys = false;
  drag.swallowRelease = !byKeys;
}

void AbandonDrag() {
  DragState& drag = TheDragState();
  // Kept aside because the state is emptied before ReleaseMouse is called: whatever that call sets
  // off finds no move in progress.
  TableWindow* table = drag.table;
  EndDragImage();
  if (drag.dragging) drag.swallowRelease = true;
  drag.dragging = false;
  drag.byKeys = false;
  drag.source = nullptr;
  drag.table = nullptr;
  drag.card = NoCard;
  drag.run.reset();
  drag.carryingRun = false;
  drag.image.reset();
  drag.mask.reset();
  drag.under.reset();
  if (table != nullptr) table->ReleaseMouse();
}

void KeepDragImageOver(const TableWindow& table, DeviceContext& dc, const Rect& area) {
  DragState& drag = TheDragState();
  if (drag.table != &table || !drag.workDc) return;
  const Rect& shown = drag.shownAt;
  Rect overlap;
  if (!Intersect(shown, area, overlap)) return;
  const std::int32_t w = RectWidth(overlap);
  const std::int32_t h = RectHeight(overlap);
  // The overlap's corner as dc and as the image count it. With area starting at x = 50 and the
  // image at x = 30, the overlap starts at 50: 0 in dc, 20 in the image.
  const Point inDc{overlap.left - area.left, overlap.top - area.top};
  const Point inImage{overlap.left - shown.left, overlap.top - shown.top};
  drag.underDc->Copy(inImage.x, inImage.y, w, h, dc, inDc.x, inDc.y);
  dc.Copy(inDc.x, inDc.y, w, h, *drag.maskDc, inImage.x, inImage.y, RasterOp::And);
  dc.Copy(inDc.x, inDc.y, w, h, *drag.imageDc, inImage.x, inImage.y, RasterOp::Or);
}

}  // namespace kelto
