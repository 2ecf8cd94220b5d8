// The piles: table items that hold cards (Pile), the card-owning kinds every concrete pile
// derives from (CardPile, PlainPile, RunPile).
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cards/card.h"
#include "cards/card_stack.h"
#include "table/table_item.h"

namespace kelto {

// How many cards a run pile keeps run flags for.
inline constexpr int PileRunFlags = 104;

// What a pile holds that play depends on: its cards with their faces, its lit marker, and
// what a kind keeps beside them. Taken and put back exactly, it is the pile's part of a
// game's position.
struct PileState {
  std::vector<Card> cards;
  bool markerLit = false;
  // The run flags of a run pile, by position (1..PileRunFlags); none for other kinds.
  std::bitset<PileRunFlags + 1> runStarts;
  // A number a kind keeps (a hand's redeals left); 0 for the others.
  std::int32_t extra = 0;

  friend bool operator==(const PileState&, const PileState&) = default;
};

class Pile;

// A paint of the table in bands, from start to end: nothing on the table changes while it
// lasts, so each pile works out where its cards lie and which of them show once for all
// the bands it is drawn in. Outside one, a pile works them out at every draw.
class PilePaintPass {
 public:
  PilePaintPass();
  ~PilePaintPass();
  PilePaintPass(const PilePaintPass&) = delete;
  PilePaintPass& operator=(const PilePaintPass&) = delete;
  // The pass under way; 0 when none is.
  static std::uint64_t Current();
};

// Cards on their way to a pile: lifted by the mouse, or moved by the game itself. The
// pile they come from (none when they come from nowhere on the table), the place on it
// the bottom card was taken from, and the cards, bottom first.
struct Carried {
  const Pile* source = nullptr;
  int index = 0;
  std::span<const Card> cards;

  Card Bottom() const { return cards.empty() ? NoCard : cards.front(); }
  Card Top() const { return cards.empty() ? NoCard : cards.back(); }
  int Count() const { return static_cast<int>(cards.size()); }
  // More than one card: a run, which some piles take only one card of at a time.
  bool IsRun() const { return cards.size() > 1; }
};

// A table item that shows a stack of cards fanned from its anchor, answers the questions
// of the move machinery and offers the hooks the concrete kinds give their rules with.
// Positions are 1-based: 1 is the bottom card, Count the top card.
class Pile : public TableItem {
 public:
  Pile(CardStack* stack, bool outlined, std::int16_t stepX, std::int16_t stepY);
  // A pile that goes away while its cards are carried takes the move with it.
  ~Pile() override;

  std::int32_t Height() const override;
  std::int32_t Width() const override;
  std::uint8_t Kind() const override { return PileKind; }
  // Picks up the card under (x, y) (or card 1 when none is) and starts a drag.
  bool OnMouseDown(std::int32_t x, std::int32_t y) override;
  // Ends a drag over this pile, or runs the click actions when no drag is going on.
  bool OnMouseUp(std::int32_t x, std::int32_t y) override;
  void GetBounds(Rect& out) const override;
  void Draw(DeviceContext& dc, std::int32_t x, std::int32_t y) override;
  // Opens the information popup unless a drag is in progress.
  void OnRightClick(std::int32_t x, std::int32_t y) override;

  virtual bool StackIsValid() const;
  // Whether the pile takes the carried cards (judged by their bottom card unless the kind
  // says otherwise). By default: room for one more card.
  virtual bool Accepts(const Carried& carried) const;
  virtual bool CanDragCard(int i) const;
  virtual bool CanDragRun(int i) const;
  virtual bool CanClickCard(int i) const;
  virtual Card CardAt(int i) const;
  virtual std::int32_t AnchorX() const { return anchorX_; }
  virtual std::int32_t AnchorY() const { return anchorY_; }
  virtual std::int32_t CardOffsetX(int i) const;
  virtual std::int32_t CardOffsetY(int i) const;
  virtual bool IsAutoMoveTarget() const { return false; }
  // No cards, or only NoCard placeholders.
  virtual bool IsEmpty() const;
  virtual bool OnCardClick(int i);
  virtual bool TopClickIsFinal() const { return false; }
  virtual Card RemoveTopCard();
  // 0 when the pile has no stack.
  virtual int Count() const;
  virtual bool TopCardFaceDown() const;
  virtual bool TopCardFaceUp() const;
  // Empties the pile; cards the mouse is carrying from it go back first.
  virtual void Clear();
  // Lands the carried cards on this pile from the image at (x, y).
  virtual void DropAt(std::int32_t x, std::int32_t y);
  // Reverses the cards and turns every one over.
  virtual void TurnOver();
  virtual void ShowInfo() {}
  virtual void BeginDrag(std::int32_t grabX, std::int32_t grabY, int i);
  // Called after cards were added, and on the source after a program-driven move.
  virtual void AfterChange() {}
  virtual void AfterCardFlipped(int i);
  virtual void BeforePickUp() {}
  // A reserved hook; nothing calls it.
  virtual void SpareHook() {}
  // Called once cards have left the pile for good: carried off and landed on another
  // pile, taken off its top, gathered elsewhere or cleared away. Not for cards that are
  // only carried and may yet come back.
  virtual void AfterCardsLeft() {}
  virtual void AfterTopCardFlipped() {}
  virtual void TransferTopCardTo(Pile& target);
  // Animated move of the top card.
  virtual void MoveTopCardTo(Pile& target);
  // Sends the top card to the last auto-move target on the table that accepts it.
  virtual void AutoMoveTopCard();
  virtual void Shuffle(RandomSource& random);
  virtual bool OnTopCardClick();
  // The pile's part of the position. SaveState is exact; RestoreState puts a state back
  // and recomputes the bounds without painting (the caller repaints the table). CanTake
  // says whether a state could be this pile's: room for its cards, real cards only, and
  // nothing a kind does not keep.
  virtual void SaveState(PileState& state) const;
  virtual void RestoreState(const PileState& state);
  virtual bool CanTake(const PileState& state) const;
  // What a player calls the pile aloud, without its number: its name, unless the kind
  // knows a better word (a pile without a name).
  virtual std::string SpokenName() const { return Name(); }

  CardStack* Stack() const { return stack_; }
  // Points the pile at cards it does not own (a game's pack).
  void SetStack(CardStack* stack) { stack_ = stack; }
  std::int16_t StepX() const { return stepX_; }
  std::int16_t StepY() const { return stepY_; }
  void SetStepX(std::int16_t n) { stepX_ = n; }
  void SetStepY(std::int16_t n) { stepY_ = n; }
  // The lowest table y a fan's cards may reach. A fan that would reach further lies
  // closer, its steps shrunk evenly just enough for its top card to end there; one that
  // fits keeps its steps. No limit until the pile is laid out on a table.
  std::int32_t FanBottom() const { return fanBottom_; }
  void SetFanBottom(std::int32_t y) { fanBottom_ = y; }
  // The step down between neighbouring cards when the fan holds count cards.
  std::int32_t FanStepY(int count) const;
  bool IsOutlined() const { return outlined_; }
  void SetOutlined(bool on) { outlined_ = on; }
  bool HasEmptyMarker() const { return hasEmptyMarker_; }
  void SetHasEmptyMarker(bool on) { hasEmptyMarker_ = on; }
  bool IsMarkerLit() const { return markerLit_; }
  void SetMarkerLit(bool on) { markerLit_ = on; }
  const std::string& RulesText() const { return rulesText_; }
  // What the pile's information popup says of its rules, as it would say it now.
  virtual std::string InfoText() const { return rulesText_; }
  // An empty text clears the rules text.
  void SetRulesText(std::string_view text);
  // Appends text, with one space after a full stop; an empty text changes nothing.
  void AppendRulesText(std::string_view text);

  Card TopCard() const { return CardAt(Count()); }
  // Whether the pile takes card coming on its own from source (none: from nowhere).
  bool TakesCard(Card card, const Pile* source = nullptr) const;
  // The cards, bottom first; none when the pile has no stack.
  std::span<const Card> Cards() const;
  // Takes the top card off, repaints and pauses briefly.
  void TakeTopCard();
  bool IsCardFaceUp(int i) const { return IsFaceUp(CardAt(i)); }
  // Where card i lies on the table: one card's size at its offset from the anchor.
  Rect CardRect(int i) const;
  void InvalidateCard(int i) const;
  void PutCardAt(int i, Card card);
  void AddCard(Card card);
  void FlipCard(int i, std::int16_t pauseUnits);
  void FlipTopCard(std::int16_t pauseUnits);
  void FlipTopCardSlowly() { FlipTopCard(6); }
  // Moves every card onto target's cards, keeping their order; nothing when target has no
  // room for them all.
  void GatherInto(Pile& target);
  // The stack can take n more cards.
  bool HasRoomFor(int n) const;
  // The topmost card whose rectangle contains (x, y), relative to the bounds; 0 if none.
  int CardIndexAt(std::int32_t x, std::int32_t y) const;
  // The marker square of an empty pile, relative to the anchor.
  Rect MarkerSquare() const;

  // The move machinery.
  // Lifts the cards at i as a press on card i would, and lets them go over target as a
  // release there would: they land if target takes them, else they glide back.
  void CarryTo(int i, Pile& target);
  // What a release that started no drag does on card i (0: on the empty pile).
  void ClickAt(int i);
  // The carried cards are let go with their image's top-left at (x, y) over this pile:
  // they land here when this pile takes them, else (unless only this pile is meant, as
  // when the keys put them down) on the pile that takes them and that they overlap most
  // by half a card or more, else on their source.
  void LetGoOver(std::int32_t x, std::int32_t y, bool onlyHere = false);
  // The carried cards could land here: they come from another pile, fit, and are taken.
  bool TakesCarried(const Carried& carried) const;
  // Whether cards lifted off this pile and let go where they were lifted count as a click
  // on its top card (a pile whose top card both lifts and answers a single click).
  virtual bool PutBackIsClick() const { return false; }
  void PickUpCard(int i);
  void PickUpRun(int i);
  void StartDrag(std::int32_t grabX, std::int32_t grabY, int i);
  void LandDrag(int i);
  void LandOnTop() { LandDrag(FirstHole()); }
  // The first NoCard position, else Count + 1.
  int FirstHole() const;
  void CloseHole();
  void MoveCards(int i, Pile& target, std::int16_t pauseUnits, bool turnFaceUp);
  // Carries all cards to target, then takes this pile off the table.
  void MovePileTo(Pile& target);

 protected:
  // The card at position i, if any card exactly covers it from above.
  bool IsCoveredExactly(int i) const;
  // The stack has room for the state's cards and none of them is a placeholder.
  bool CardsFit(const PileState& state) const;

 private:
  // The horizontal and vertical extents of the cards: smallest and largest edges.
  Rect CardsExtent() const;

  // How many cards the fan is laid out for: those on the pile, a run carried off it (the
  // cards left keep their places until it has landed elsewhere), and cards about to land.
  int FanCount() const;

  bool hasEmptyMarker_ = false;
  bool markerLit_ = false;
  bool outlined_;
  CardStack* stack_;
  std::string rulesText_;
  std::int16_t stepX_;
  std::int16_t stepY_;
  std::int32_t fanBottom_ = std::numeric_limits<std::int32_t>::max();
  // Cards of the landing in progress that are not on the stack yet.
  int arriving_ = 0;
  // Where each card lies (from the anchor) and whether it shows, by position, as worked
  // out for the paint pass placesPass_ (0: for none).
  std::uint64_t placesPass_ = 0;
  std::vector<Point> places_;
  std::vector<char> shown_;
};

// Marks the constructor that fills a pile with whole packs.
struct PackForm {};

// A pile with a stack of its own; its face-up top card can be dragged and a right click
// shows what the pile is for.
class CardPile : public Pile {
 public:
  explicit CardPile(std::uint16_t capacity);
  // The pack form: the pile shows a new face-down stack of packs full packs, which the
  // caller takes over with TakePack.
  CardPile(PackForm, std::uint16_t packs);
  ~CardPile() override;

  bool CanDragCard(int i) const override;
  void ShowInfo() override;

  // Short animated moves of the top card, as when dealing.
  virtual void DealTopCardTo(Pile& target);
  virtual void DealTopCardTo(Pile& target, bool turnFaceUp);

  // The stack made by the pack form; empty once taken.
  std::unique_ptr<CardStack> TakePack() { return std::move(pack_); }
  CardStack& OwnStack() { return *ownStack_; }

 private:
  std::unique_ptr<CardStack> ownStack_;
  std::unique_ptr<CardStack> pack_;
};

// A card pile that adds nothing: the base of the hand, stock, waste and pack piles.
class PlainPile : public CardPile {
 public:
  using CardPile::CardPile;
};

// A card pile from which runs of cards can be dragged, by per-position run flags. While
// another non-empty pile lies over it, it ignores presses, clicks, double clicks and drops.
class RunPile : public CardPile {
 public:
  static constexpr int RunFlagCount = PileRunFlags;

  explicit RunPile(std::uint16_t capacity = 52);

  bool OnMouseDown(std::int32_t x, std::int32_t y) override;
  // Covered: no click, and cards let go over it go back where they came from.
  bool OnMouseUp(std::int32_t x, std::int32_t y) override;
  bool CanDragRun(int i) const override;
  // An emptied pile holds no runs: a new deal onto it starts with every flag clear.
  void Clear() override;
  // The run flags too, also those above the top card: they count again once cards land
  // there.
  void SaveState(PileState& state) const override;
  void RestoreState(const PileState& state) override;
  bool CanTake(const PileState& state) const override;

  // Reserved hooks; nothing calls them.
  virtual void SpareRunHook() {}
  virtual void SecondSpareRunHook() {}

  // Whether play depends on the run flags, so that they are part of the position. Only
  // kinds that drag runs by their flags keep them.
  virtual bool KeepsRunFlags() const { return false; }

  bool RunStart(int i) const;
  void SetRunStart(int i, bool on);
  void ClearRunStarts() { runStart_.fill(false); }
  // A later non-empty pile on the table overlaps this one. A pile whose card is being
  // carried still covers: its place is held until the card has landed elsewhere.
  bool IsCovered() const;

 private:
  std::array<bool, RunFlagCount + 1> runStart_{};
};

}  // namespace kelto
