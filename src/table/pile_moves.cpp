// The pile's side of moving cards: presses, releases, picking cards up and landing them.
#include <algorithm>
#include <cstdlib>

#include "framework/utilities.h"
#include "table/card_images.h"
#include "table/drag.h"
#include "table/layout.h"
#include "table/pile.h"
#include "table/table_game.h"
#include "table/table_window.h"

namespace kelto {

bool Pile::OnMouseDown(std::int32_t x, std::int32_t y) {
  const int count = Count();
  if (count == 0) return false;
  const Rect& bounds = Bounds();
  const std::int32_t w = TheCardMetrics().CardWidth();
  const std::int32_t h = TheCardMetrics().CardHeight();
  int i = count;
  Rect card;
  for (; i >= 1; --i) {
    card = RectFromExtent(anchorX_ - bounds.left + CardOffsetX(i),
                          anchorY_ - bounds.top + CardOffsetY(i), w, h);
    if (card.Contains(Point{x, y})) break;
  }
  if (i < 1) {
    // Between fanned cards: the press counts as one on the bottom card.
    i = 1;
    card = RectFromExtent(anchorX_ - bounds.left + CardOffsetX(1),
                          anchorY_ - bounds.top + CardOffsetY(1), w, h);
  }
  BeginDrag(x - card.left, y - card.top, i);
  return true;
}

void Pile::BeginDrag(std::int32_t grabX, std::int32_t grabY, int i) {
  // One move at a time: a press while cards are already carried starts nothing.
  if (TheDragState().source != nullptr) return;
  if (CanDragRun(i)) {
    PickUpRun(i);
  } else if (CanDragCard(i)) {
    PickUpCard(i);
  } else {
    return;
  }
  StartDrag(grabX, grabY, i);
}

namespace {

// How far the image may be let go from where it was lifted for a put-back to count as a
// click.
constexpr std::int32_t ClickSlop = 4;

}  // namespace

bool Pile::OnMouseUp(std::int32_t x, std::int32_t y) {
  DragState& drag = TheDragState();
  if (drag.dragging) {
    const Rect& bounds = Bounds();
    LetGoOver(x + bounds.left - drag.grab.x, y + bounds.top - drag.grab.y);
    return false;
  }
  if (IsEmpty()) {
    ClickAt(0);
    return false;
  }
  ClickAt(CardIndexAt(x, y));
  return false;
}

bool Pile::TakesCarried(const Carried& carried) const {
  // A run that would not fit goes back whole rather than losing its top cards.
  return carried.source != this && HasRoomFor(carried.Count()) && Accepts(carried);
}

void Pile::LetGoOver(std::int32_t x, std::int32_t y, bool onlyHere) {
  DragState& drag = TheDragState();
  // The release may come where no move was reported: the image goes there first, so
  // that the landing starts from where it is drawn and leaves nothing behind.
  MoveDragImage(x, y);
  EndDragImage();
  Pile* source = drag.source;
  const Carried carried = CarriedCards();
  Pile* target = TakesCarried(carried) ? this : nullptr;
  const bool clickBack = target == nullptr && source == this && PutBackIsClick() &&
                         std::abs(x - drag.position.x) <= ClickSlop &&
                         std::abs(y - drag.position.y) <= ClickSlop;
  if (target == nullptr && !clickBack && !onlyHere && Table() != nullptr) {
    target = Table()->OverlappedTaker(carried, Point{x, y});
  }
  if (source != nullptr && Table() != nullptr && Table()->Game() != nullptr &&
      (target != nullptr || source != this)) {
    // What the player tried, also when it came to nothing.
    Table()->Game()->OnCarry(*source, drag.index, target != nullptr ? *target : *this);
  }
  (target != nullptr ? target : source)->DropAt(x, y);
  drag.dragging = false;
  if (clickBack) ClickAt(Count());
}

void Pile::ClickAt(int i) {
  if (Table() != nullptr && Table()->Game() != nullptr) Table()->Game()->OnClick(*this, i);
  if (IsEmpty()) {
    OnEmptyClick();
    return;
  }
  if (i <= 0 || !CanClickCard(i)) return;
  if (i == Count()) {
    OnTopCardClick();
    if (!TopClickIsFinal()) OnCardClick(i);
  } else {
    OnCardClick(i);
  }
}

void Pile::CarryTo(int i, Pile& target) {
  BeginDrag(0, 0, i);
  const DragState& drag = TheDragState();
  if (!drag.dragging || drag.source != this) return;
  target.LetGoOver(drag.position.x, drag.position.y);
}

void Pile::OnRightClick(std::int32_t, std::int32_t) {
  if (!IsDragging()) ShowInfo();
}

void Pile::PickUpCard(int i) {
  BeforePickUp();
  DragState& drag = TheDragState();
  drag.card = CardAt(i);
  drag.source = this;
  drag.index = i;
  drag.table = Table();
  drag.mask = NewCardMask();
  const std::int32_t w = TheCardMetrics().CardWidth();
  const std::int32_t h = TheCardMetrics().CardHeight();
  drag.image = std::make_unique<Bitmap>(w, h);
  {
    DeviceContext dc(*drag.image);
    DrawCardImage(dc, drag.card, 0, 0);
  }
  if (Stack() != nullptr && i >= 1 && i <= Count()) Stack()->CardRef(i) = NoCard;
  const Rect r = CardRect(i);
  TableWindow* table = Table();
  if (table != nullptr) table->InvalidateArea(r);
  drag.position = Point{r.left, r.top};
  drag.under = std::make_unique<Bitmap>(w, h);
  if (table != nullptr) {
    if (auto window = table->WindowDc()) {
      DeviceContext under(*drag.under);
      under.Copy(0, 0, w, h, *window, r.left, r.top);
    }
    table->CaptureMouse();
  }
}

void Pile::PickUpRun(int i) {
  BeforePickUp();
  DragState& drag = TheDragState();
  drag.card = CardAt(i);
  drag.source = this;
  drag.index = i;
  drag.table = Table();
  Rect bounds;
  GetBounds(bounds);
  const std::int32_t w = TheCardMetrics().CardWidth();
  const std::int32_t h = bounds.bottom - (anchorY_ + CardOffsetY(i));
  const int count = Count();
  // Room for every carried card, so that even a long run is never cut short. The run
  // becomes the drag's only once its cards are off the pile: until then the fan counts
  // them where they lie, and the image shows them as the pile does.
  const auto capacity = static_cast<std::uint16_t>(std::max(52, count - i + 1));
  auto run = std::make_unique<CardStack>(capacity);
  for (int k = i; k <= count; ++k) run->Push(CardAt(k));

  drag.mask = std::make_unique<Bitmap>(w, h);
  drag.image = std::make_unique<Bitmap>(w, h);
  {
    DeviceContext maskDc(*drag.mask);
    maskDc.FillRect(Rect{0, 0, w, h}, WhiteBrush());
    DeviceContext imageDc(*drag.image);
    const std::unique_ptr<Bitmap> cardMask = NewCardMask();
    for (int k = 1; k <= run->Count(); ++k) {
      const std::int32_t y = CardOffsetY(i + k - 1) - CardOffsetY(i);
      if (cardMask) maskDc.CopyBitmap(0, y, *cardMask, RasterOp::And);
      DrawCardImage(imageDc, run->CardAt(k), 0, y);
    }
  }
  if (Stack() != nullptr) {
    for (int k = count; k >= i; --k) Stack()->TakeTop();
  }
  drag.run = std::move(run);
  drag.position = Point{anchorX_ + CardOffsetX(i), anchorY_ + CardOffsetY(i)};
  drag.under = std::make_unique<Bitmap>(w, h);
  TableWindow* table = Table();
  if (table != nullptr) {
    DeviceContext under(*drag.under);
    table->PaintItems(under, RectFromExtent(drag.position.x, drag.position.y, w, h));
  }
  drag.carryingRun = true;
  if (table != nullptr) table->CaptureMouse();
}

void Pile::StartDrag(std::int32_t grabX, std::int32_t grabY, int i) {
  DragState& drag = TheDragState();
  drag.dragging = true;
  drag.grab = Point{grabX, grabY};
  const std::int32_t x = anchorX_ + CardOffsetX(i);
  const std::int32_t y = anchorY_ + CardOffsetY(i);
  if (TableWindow* table = Table()) {
    if (auto window = table->WindowDc()) {
      if (drag.mask) window->CopyBitmap(x, y, *drag.mask, RasterOp::And);
      if (drag.image) window->CopyBitmap(x, y, *drag.image, RasterOp::Or);
    }
  }
  BeginDragImage(x, y);
}

void Pile::DropAt(std::int32_t x, std::int32_t y) {
  TheDragState().position = Point{x, y};
  LandOnTop();
}

void Pile::LandDrag(int i) {
  DragState& drag = TheDragState();
  if (drag.source == nullptr) return;
  // A fan that closes up for the arriving cards is where they glide to.
  const auto landingPoint = [this, &drag, i] {
    if (drag.source != this) arriving_ = drag.run ? drag.run->Count() : (i > Count() ? 1 : 0);
    const Point at{anchorX_ + CardOffsetX(i), anchorY_ + CardOffsetY(i)};
    arriving_ = 0;
    return at;
  };
  Point landing = landingPoint();
  AnimateImage(drag.position, landing);
  // The table was laid out anew while the cards glided (the window changed size during a
  // pause): they go on to where they land now, rather than come to rest where nothing is.
  for (int again = 0; again < 4; ++again) {
    const Point now = landingPoint();
    if (now == landing) break;
    AnimateImage(landing, now);
    landing = now;
  }
  const bool restsApart = landingPoint() != landing;
  drag.mask.reset();
  drag.under.reset();
  const std::int32_t imageWidth = drag.image ? drag.image->Width() : 0;
  const std::int32_t imageHeight = drag.image ? drag.image->Height() : 0;
  drag.image.reset();
  TableWindow* table = drag.table;
  Pile* source = drag.source;
  const Card card = drag.card;
  drag.table = nullptr;
  drag.card = NoCard;
  drag.byKeys = false;
  if (drag.run) {
    const std::int32_t sourceStep = source->FanStepY(source->FanCount());
    // From here the carried cards count where they land, no longer where they came from.
    const std::unique_ptr<CardStack> run = std::move(drag.run);
    for (int k = 1; k <= run->Count(); ++k) {
      if (Stack() != nullptr) Stack()->Push(run->CardAt(k));
    }
    drag.carryingRun = false;
    Rect bounds;
    GetBounds(bounds);
    SetBounds(bounds);
    if (Table() != nullptr) {
      // The pile's new area and where the image came to rest, which a pile with a
      // different fan may not cover.
      const Rect atAnchor = RectFromExtent(anchorX_, anchorY_, imageWidth, imageHeight);
      const Rect rest = RectFromExtent(landing.x, landing.y, imageWidth, imageHeight);
      Table()->InvalidateArea(Rect{MinInt(MinInt(bounds.left, atAnchor.left), rest.left),
                                   MinInt(MinInt(bounds.top, atAnchor.top), rest.top),
                                   MaxInt(MaxInt(bounds.right, atAnchor.right), rest.right),
                                   MaxInt(MaxInt(bounds.bottom, atAnchor.bottom), rest.bottom)});
    }
    drag.source = nullptr;
    if (source != this) {
      // The cards left behind spread out again when the run made their fan close up.
      if (source->FanStepY(source->FanCount()) != sourceStep) source->Refresh();
      source->AfterCardsLeft();
    }
    AfterChange();
  } else {
    drag.source = nullptr;
    if (i > Count()) {
      source->CloseHole();
      source->AfterCardsLeft();
      AddCard(card);
    } else {
      PutCardAt(i, card);
    }
    // The cards became smaller while this one was carried (the window shrank), or the
    // pile still moved at the end: the card painted in its place does not cover all of
    // the image that came to rest.
    const bool larger =
        imageWidth > TheCardMetrics().CardWidth() || imageHeight > TheCardMetrics().CardHeight();
    if ((larger || restsApart) && Table() != nullptr) {
      Table()->InvalidateArea(RectFromExtent(landing.x, landing.y, imageWidth, imageHeight));
    }
  }
  if (table != nullptr) table->ReleaseMouse();
}

void Pile::MoveCards(int i, Pile& target, std::int16_t pauseUnits, bool turnFaceUp) {
  // One move at a time, and only a card that is there, and only onto a pile with room:
  // a card the target could not hold would be lost.
  if (TheDragState().source != nullptr || i < 1 || i > Count() || IsNoCard(CardAt(i))) return;
  if (&target != this && !target.HasRoomFor(1)) return;
  target.BeforePickUp();
  PickUpCard(i);
  target.LandOnTop();
  if (turnFaceUp) {
    Delay(FlipDelay);
    target.FlipTopCard(0);
  }
  AfterChange();
  Delay(static_cast<std::int16_t>(pauseUnits * PauseUnit));
}

void Pile::MovePileTo(Pile& target) {
  if (TheDragState().source != nullptr || !target.HasRoomFor(Count())) return;
  target.BeforePickUp();
  PickUpRun(1);
  target.LandOnTop();
  Delay(static_cast<std::int16_t>(4 * PauseUnit));
  if (TableWindow* table = Table()) table->RemoveItem(*this);
}

}  // namespace kelto
