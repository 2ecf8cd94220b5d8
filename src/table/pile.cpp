/*
 * Keeps a pile's cards, lays them out as a fan from an anchor, and moves, flips, saves and
 * restores them. Cards count from 1 at the bottom to Count() at the top; a pile without a stack
 * reads as empty. Since a change to the stack can alter the extent, methods such as TakeTopCard
 * note the old bounds, change the stack, set the new bounds and report both, with hooks and pauses
 * after. CardPile owns its stack, and RunPile adds flags for where a draggable run starts.
 */
#include "table/pile.h"

#include "framework/utilities.h"
#include "table/drag.h"
#include "table/layout.h"
#include "table/pile_info_dialog.h"
#include "table/table_window.h"

namespace kelto {

Pile::Pile(CardStack* stack, bool outlined, std::int16_t stepX, std::int16_t stepY)
    : TableItem(TheCardMetrics().CardWidth(), TheCardMetrics().CardHeight()),
      outlined_(outlined),
      stack_(stack),
      stepX_(stepX),
      stepY_(stepY) {}

Pile::~Pile() {
  // The drag state keeps a plain pointer to its source, which would dangle once the pile is gone.
  if (TheDragState().source == this) AbandonDrag();
}

Rect Pile::CardsExtent() const {
  const std::int32_t w = TheCardMetrics().CardWidth();
  const std::int32_t h = TheCardMetrics().CardHeight();
  // Starting from one card at the anchor gives an empty pile a card's place as its extent. Left
  // and top are widened too because steps may be negative. Four cards 71 wide with a step of 15
  // make 3 * 15 + 71 = 116.
  Rect r{anchorX_, anchorY_, anchorX_ + w, anchorY_ + h};
  const int count = Count();
  for (int i = 1; i <= count; ++i) {
    const std::int32_t x = anchorX_ + CardOffsetX(i);
    const std::int32_t y = anchorY_ + CardOffsetY(i);
    r.left = MinInt(r.left, x);
    r.top = MinInt(r.top, y);
    r.right = MaxInt(r.right, x + w);
    r.bottom = MaxInt(r.bottom, y + h);
  }
  return r;
}

std::int32_t Pile::Height() const {
  return RectHeight(CardsExtent());
}
std::int32_t Pile::Width() const {
  return RectWidth(CardsExtent());
}

void Pile::GetBounds(Rect& out) const {
  out = CardsExtent();
}

bool Pile::StackIsValid() const {
  return stack_ == nullptr || stack_->IsValid();
}

bool Pile::Accepts(const Carried&) const {
  return stack_ != nullptr && Count() < stack_->Capacity();
}

// Asks as if card had been lifted from the top of source. The view points at the parameter, so an
// Accepts must not keep it.
bool Pile::TakesCard(Card card, const Pile* source) const {
  return Accepts(Carried{source, source != nullptr ? source->Count() : 0, {&card, 1}});
}

std::span<const Card> Pile::Cards() const {
  return stack_ == nullptr ? std::span<const Card>() : stack_->Cards();
}

bool Pile::CanDragCard(int) const {
  return false;
}
bool Pile::CanDragRun(int) const {
  return false;
}
bool Pile::CanClickCard(int i) const {
  return i == Count();
}

Card Pile::CardAt(int i) const {
  return stack_ == nullptr ? NoCard : stack_->CardAt(i);
}

std::int32_t Pile::CardOffsetX(int i) const {
  return (i - 1) * stepX_;
}
std::int32_t Pile::CardOffsetY(int i) const {
  return (i - 1) * FanStepY(FanCount());
}

// A run carried off this pile still counts, so the fan keeps its spacing meanwhile: 8 cards here
// and a run of 4 in the air lie as 12 would.
int Pile::FanCount() const {
  const DragState& drag = TheDragState();
  const int carried = drag.source == this && drag.run ? drag.run->Count() : 0;
  return Count() + carried + arriving_;
}

// Closes the fan up when it would pass fanBottom_. With a room of 194 and 13 cards stepping 20, 12
// * 20 = 240 is too much, so the step becomes 194 / 12 = 16. Without room it is 0 and the cards
// lie on one another; a step of zero or less is left alone.
std::int32_t Pile::FanStepY(int count) const {
  if (stepY_ <= 0 || count <= 1) return stepY_;
  const std::int64_t room =
      static_cast<std::int64_t>(fanBottom_) - anchorY_ - TheCardMetrics().CardHeight();
  const std::int64_t steps = count - 1;
  if (steps * stepY_ <= room) return stepY_;
  return room > 0 ? static_cast<std::int32_t>(room / steps) : 0;
}

bool Pile::IsEmpty() const {
  return stack_ == nullptr || stack_->HoldsNoCards();
}

bool Pile::OnCardClick(int) {
  return false;
}

Card Pile::RemoveTopCard() {
  const Card card = TopCard();
  TakeTopCard();
  return card;
}

int Pile::Count() const {
  return stack_ == nullptr ? 0 : stack_->Count();
}

bool Pile::TopCardFaceDown() const {
  return !IsEmpty() && IsFaceDown(TopCard());
}
bool Pile::TopCardFaceUp() const {
  return !IsEmpty() && IsFaceUp(TopCard());
}

void Pile::Clear() {
  // The carried cards have to come back before the stack is emptied, or they would land on the
  // cleared pile.
  if (IsDragging() && TheDragState().source == this) CancelDrag();
  const Rect before = Bounds();
  if (stack_ != nullptr) stack_->Clear();
  Rect after;
  GetBounds(after);
  SetBounds(after);
  InvalidateChange(before, after);
  AfterCardsLeft();
  Delay(PauseUnit);
}

void Pile::TurnOver() {
  if (stack_ != nullptr) stack_->TurnOver();
  Refresh();
  Delay(6 * PauseUnit);
}

void Pile::AfterCardFlipped(int) {}

void Pile::TransferTopCardTo(Pile& target) {
  // A card the target could not hold would be lost.
  if (IsEmpty() || &target == this || !target.HasRoomFor(1)) return;
  target.AddCard(RemoveTopCard());
}

void Pile::MoveTopCardTo(Pile& target) {
  MoveCards(Count(), target, 4, false);
}

void Pile::AutoMoveTopCard() {
  TableWindow* table = Table();
  if (table == nullptr || IsEmpty()) return;
  const Card card = TopCard();
  // The last item that qualifies wins, so the order of items on the table decides between several
  // targets. The test of Kind must precede the cast, which holds for piles only.
  TableItem* found = table->Items().FindLast([this, card](TableItem& item) {
    if (item.Kind() != PileKind) return false;
    const auto& pile = static_cast<Pile&>(item);
    return pile.IsAutoMoveTarget() && pile.TakesCard(card, this);
  });
  if (found != nullptr) MoveTopCardTo(static_cast<Pile&>(*found));
}

void Pile::Shuffle(RandomSource& random) {
  if (stack_ != nullptr) stack_->Shuffle(random);
}

bool Pile::OnTopCardClick() {
  if (TopCardFaceUp()) AutoMoveTopCard();
  return false;
}

void Pile::SaveState(PileState& state) const {
  const int count = Count();
  state.cards.resize(static_cast<std::size_t>(count));
  for (int i = 1; i <= count; ++i) state.cards[static_cast<std::size_t>(i - 1)] = CardAt(i);
  state.markerLit = markerLit_;
  state.runStarts.reset();
  state.extra = 0;
}

void Pile::RestoreState(const PileState& state) {
  if (stack_ != nullptr) {
    stack_->Clear();
    for (Card card : state.cards) {
      if (stack_->Count() >= stack_->Capacity()) break;
      stack_->Push(card);
      // A face-down stack turns what it receives; the state says exactly how each lies.
      stack_->CardRef(stack_->Count()) = card;
    }
  }
  markerLit_ = state.markerLit;
  Rect after;
  GetBounds(after);
  SetBounds(after);
}

// A plain pile saves no run flags and no extra, so a state with either is refused as not its own.
bool Pile::CanTake(const PileState& state) const {
  return CardsFit(state) && state.runStarts.none() && state.extra == 0;
}

bool Pile::CardsFit(const PileState& state) const {
  if (stack_ == nullptr) return state.cards.empty();
  if (state.cards.size() > stack_->Capacity()) return false;
  for (Card card : state.cards) {
    if (IsNoCard(card)) return false;
  }
  return true;
}

void Pile::SetRulesText(std::string_view text) {
  rulesText_ = std::string(text);
}

void Pile::AppendRulesText(std::string_view text) {
  if (text.empty()) return;
  if (rulesText_.empty()) {
    SetRulesText(text);
    return;
  }
  if (rulesText_.back() == '.') rulesText_ += ' ';
  rulesText_ += text;
}

void Pile::TakeTopCard() {
  // Copied ahead of the change because SetBounds replaces it; the old area matters as well as the
  // new, since the fan may shrink or spread.
  const Rect before = Bounds();
  if (stack_ != nullptr) stack_->TakeTop();
  Rect after;
  GetBounds(after);
  SetBounds(after);
  InvalidateChange(before, after);
  AfterCardsLeft();
  Delay(2 * PauseUnit);
}

Rect Pile::CardRect(int i) const {
  return RectFromExtent(anchorX_ + CardOffsetX(i), anchorY_ + CardOffsetY(i),
                        TheCardMetrics().CardWidth(), TheCardMetrics().CardHeight());
}

void Pile::InvalidateCard(int i) const {
  if (Table() != nullptr) Table()->InvalidateArea(CardRect(i));
}

void Pile::PutCardAt(int i, Card card) {
  const Rect before = Bounds();
  if (stack_ != nullptr && i >= 1 && i <= stack_->Count()) stack_->CardRef(i) = card;
  Rect after;
  GetBounds(after);
  SetBounds(after);
  InvalidateChange(before, after);
}

void Pile::AddCard(Card card) {
  if (stack_ != nullptr) stack_->Push(card);
  Refresh();
  AfterChange();
}

void Pile::FlipCard(int i, std::int16_t pauseUnits) {
  if (stack_ != nullptr) stack_->Flip(i);
  InvalidateCard(i);
  PlayCardSound();
  Delay(static_cast<std::int16_t>(pauseUnits * PauseUnit));
  AfterCardFlipped(i);
}

void Pile::FlipTopCard(std::int16_t pauseUnits) {
  FlipCard(Count(), pauseUnits);
  AfterTopCardFlipped();
}

bool Pile::HasRoomFor(int n) const {
  return stack_ != nullptr && Count() + n <= stack_->Capacity();
}

void Pile::GatherInto(Pile& target) {
  // A gather is all or nothing. With itself as target the pile passes this test and is merely
  // hidden, shown and refreshed.
  if (&target != this && !target.HasRoomFor(Count())) return;
  Hide();
  // The stacks are compared, not the piles: two piles on one stack have nothing to move.
  const bool moves = stack_ != nullptr && target.stack_ != nullptr && stack_ != target.stack_;
  if (moves) stack_->MoveAllTo(*target.stack_);
  Show();
  target.Refresh();
  if (moves) AfterCardsLeft();
}

// x and y count from the top-left of the bounds, which a negative step moves away from the anchor:
// three cards stepping -20 put card 1 at 40 and card 3 at 0. The search starts at the top because
// upper cards cover lower ones; 0 means no card was hit.
int Pile::CardIndexAt(std::int32_t x, std::int32_t y) const {
  const Rect& bounds = Bounds();
  const std::int32_t w = TheCardMetrics().CardWidth();
  const std::int32_t h = TheCardMetrics().CardHeight();
  for (int i = Count(); i >= 1; --i) {
    const Rect card = RectFromExtent(anchorX_ - bounds.left + CardOffsetX(i),
                                     anchorY_ - bounds.top + CardOffsetY(i), w, h);
    if (card.Contains(Point{x, y})) return i;
  }
  return 0;
}

// Counted from a card's own top-left. A card of 71 by 96 gives left 11, right 71 + 11 - 23 = 59, a
// side of 48 and top (97 - 48) / 2 = 24.
Rect Pile::MarkerSquare() const {
  const std::int32_t w = TheCardMetrics().CardWidth();
  const std::int32_t h = TheCardMetrics().CardHeight();
  const std::int32_t left = w / 6;
  const std::int32_t right = w + w / 6 - w / 3;
  const std::int32_t side = right - left;
  const std::int32_t top = (h + 1 - side) / 2;
  return Rect{left, top, right, top + side};
}

bool Pile::IsCoveredExactly(int i) const {
  const int count = Count();
  for (int j = i + 1; j <= count; ++j) {
    if (!IsNoCard(CardAt(j)) && CardOffsetX(j) == CardOffsetX(i) &&
        CardOffsetY(j) == CardOffsetY(i)) {
      return true;
    }
  }
  return false;
}

int Pile::FirstHole() const {
  const int count = Count();
  for (int i = 1; i <= count; ++i) {
    if (IsNoCard(CardAt(i))) return i;
  }
  return count + 1;
}

void Pile::CloseHole() {
  const int hole = FirstHole();
  // FirstHole answers Count() + 1 when there is no hole. Without a stack that is 1 against a count
  // of 0, so stack_ is not null past this test.
  if (hole > Count()) return;
  const Rect before = Bounds();
  stack_->RemoveAt(hole);
  Rect after;
  GetBounds(after);
  SetBounds(after);
  InvalidateChange(before, after);
}

CardPile::CardPile(std::uint16_t capacity)
    : Pile(nullptr, false, 0, 0), ownStack_(std::make_unique<CardStack>(capacity)) {
  // The base is built before ownStack_ exists, so it starts with no stack and is given one here.
  SetStack(ownStack_.get());
}

CardPile::CardPile(PackForm, std::uint16_t packs)
    : CardPile(static_cast<std::uint16_t>(packs * 52)) {
  pack_ = std::make_unique<FaceDownStack>(static_cast<std::uint16_t>(packs * 52));
  pack_->Fill(false);
  SetStack(pack_.get());
}

// The stacks held here are freed before ~Pile runs, so nothing reached from there may use stack_.
CardPile::~CardPile() = default;

bool CardPile::CanDragCard(int i) const {
  return i == Count() && IsCardFaceUp(i);
}

void CardPile::ShowInfo() {
  ShowPileInfo(*this);
}

void CardPile::DealTopCardTo(Pile& target) {
  DealTopCardTo(target, false);
}

void CardPile::DealTopCardTo(Pile& target, bool turnFaceUp) {
  const std::int16_t steps = AnimationSteps();
  // The shared step count is lowered for this one move and put back after. A setting already below
  // the dealing limit, such as 1 with animation off, stays as it is.
  SetAnimationSteps(MinInt(steps, DealAnimationSteps));
  MoveCards(Count(), target, 0, turnFaceUp);
  SetAnimationSteps(steps);
}

RunPile::RunPile(std::uint16_t capacity) : CardPile(capacity) {
  Enable();
}

bool RunPile::CanDragRun(int i) const {
  // The top card alone is not a run, even when flagged; CanDragCard judges it.
  return i < Count() && RunStart(i);
}

void RunPile::Clear() {
  CardPile::Clear();
  ClearRunStarts();
}

void RunPile::SaveState(PileState& state) const {
  CardPile::SaveState(state);
  if (!KeepsRunFlags()) return;
  // Only the flags of the cards there: the others are cleared as cards leave.
  for (int i = 1; i <= Count() && i <= RunFlagCount; ++i)
    state.runStarts[static_cast<std::size_t>(i)] = RunStart(i);
}

void RunPile::RestoreState(const PileState& state) {
  CardPile::RestoreState(state);
  // A kind that keeps no flags starts clear, whatever a state from elsewhere says: its
  // play never reads them.
  ClearRunStarts();
  if (!KeepsRunFlags()) return;
  for (int i = 1; i <= Count() && i <= RunFlagCount; ++i)
    SetRunStart(i, state.runStarts[static_cast<std::size_t>(i)]);
}

bool RunPile::CanTake(const PileState& state) const {
  // Cards count from 1, so SaveState never sets flag 0 and a state that has it is refused.
  return CardsFit(state) && !state.runStarts[0] && state.extra == 0;
}

bool RunPile::RunStart(int i) const {
  return i >= 1 && i <= RunFlagCount && runStart_[i];
}

void RunPile::SetRunStart(int i, bool on) {
  if (i >= 1 && i <= RunFlagCount) runStart_[static_cast<std::size_t>(i)] = on;
}

bool RunPile::IsCovered() const {
  TableWindow* table = Table();
  if (table == nullptr) return false;
  const TableItemList& items = table->Items();
  const int self = items.IndexOf(this);
  if (self < 0) return false;
  // Later items are taken to lie above this one. Overlapping bounds are enough, however small the
  // overlap, but a pile without cards covers nothing.
  for (int k = self + 1; k < items.Count(); ++k) {
    TableItem& item = items.At(k);
    if (item.Kind() != PileKind || static_cast<Pile&>(item).Count() == 0) continue;
    Rect overlap;
    if (Intersect(item.Bounds(), Bounds(), overlap)) return true;
  }
  return false;
}

bool RunPile::OnMouseDown(std::int32_t x, std::int32_t y) {
  // A press on a covered pile goes no further. The base's answer is dropped, so the result is
  // false either way.
  if (!IsCovered()) Pile::OnMouseDown(x, y);
  return false;
}

bool RunPile::OnMouseUp(std::int32_t x, std::int32_t y) {
  // The table sends cards let go over a pile that does not take them back to their source.
  if (!IsCovered()) Pile::OnMouseUp(x, y);
  return false;
}

}  // namespace kelto
