/*
 * Stores a whole position flat: the cards of successive piles lie end to end in one vector, a
 * second vector holds a run flag at the same index, and a small record per pile gives its start,
 * count and flags. Code that adds, removes or carries cards must change both vectors alike and
 * shift the starts of the piles behind. Pile numbers count from 0, places within a pile from 1.
 * ChangeBetween picks out differing piles through SamePile and StateOf, and ApplyChange puts them
 * into another position through SetState.
 */
#include "engine/position.h"

#include <algorithm>
#include <functional>

namespace kelto {

Position::Position(int piles) : piles_(static_cast<std::size_t>(piles)) {}

// The span looks straight into cards_, so it holds only until cards are next added or removed in
// this position.
std::span<const Card> Position::Cards(int pile) const {
  return std::span<const Card>(cards_).subspan(Offset(pile), static_cast<std::size_t>(Count(pile)));
}

bool Position::RunStart(int pile, int i) const {
  return i >= 1 && i <= Count(pile) && runs_[Offset(pile) + static_cast<std::size_t>(i - 1)] != 0;
}

void Position::AddPile(std::span<const Card> cards, bool onTable) {
  PileInfo info;
  // The start must be read before the cards go in, while the size is still the index of the first
  // new card. Starts are 16-bit, so a position has to stay within 65535 cards.
  info.start = static_cast<std::uint16_t>(cards_.size());
  info.count = static_cast<std::uint16_t>(cards.size());
  info.flags = onTable ? OnTableFlag : 0;
  piles_.push_back(info);
  cards_.insert(cards_.end(), cards.begin(), cards.end());
  runs_.resize(cards_.size(), 0);
}

// New places go in at the pile's top as NoCard with a clear run flag, for the caller to fill. A
// negative n must not exceed the pile's count, or the erase would reach into the pile below.
void Position::Resize(int pile, int n) {
  PileInfo& info = piles_[Index(pile)];
  const auto end = static_cast<std::ptrdiff_t>(info.start + info.count);
  if (n > 0) {
    cards_.insert(cards_.begin() + end, static_cast<std::size_t>(n), NoCard);
    runs_.insert(runs_.begin() + end, static_cast<std::size_t>(n), 0);
  } else if (n < 0) {
    cards_.erase(cards_.begin() + end + n, cards_.begin() + end);
    runs_.erase(runs_.begin() + end + n, runs_.begin() + end);
  }
  info.count = static_cast<std::uint16_t>(info.count + n);
  // Later piles moved by n in the shared storage. With starts 0, 3, 5, adding one card to pile 0
  // makes them 0, 4, 6.
  for (std::size_t k = Index(pile) + 1; k < piles_.size(); ++k) {
    piles_[k].start = static_cast<std::uint16_t>(piles_[k].start + n);
  }
}

// cards must come from outside this position, because Resize shifts the storage before the copy
// reads it.
void Position::SetCards(int pile, std::span<const Card> cards) {
  Resize(pile, static_cast<int>(cards.size()) - Count(pile));
  const std::size_t at = Offset(pile);
  std::copy(cards.begin(), cards.end(), cards_.begin() + static_cast<std::ptrdiff_t>(at));
  // Resize leaves the flags of surviving places as they were, so they are cleared here along with
  // the new ones.
  std::fill_n(runs_.begin() + static_cast<std::ptrdiff_t>(at), cards.size(), 0);
}

void Position::Push(int pile, Card card) {
  Resize(pile, 1);
  // Count already includes the place Resize made, so this overwrites its NoCard.
  Set(pile, Count(pile), card);
}

Card Position::Pop(int pile) {
  if (IsEmpty(pile)) return NoCard;
  const Card card = Top(pile);
  Resize(pile, -1);
  return card;
}

void Position::FlipTop(int pile) {
  if (IsEmpty(pile)) return;
  const int top = Count(pile);
  const Card card = At(pile, top);
  Set(pile, top, IsFaceUp(card) ? FaceDown(card) : FaceUp(card));
}

// The carried block and the piles between trade places in one rotation, without a temporary copy.
// With counts 3, 2, 1, moving from place 2 of pile 0 to pile 2 gives n = 2, first = 1 and end = 6;
// the block lands at index 4, and the starts go from 0, 3, 5 to 0, 1, 3. An i off the pile, or a
// move onto the same pile, changes nothing.
void Position::MoveCards(int from, int i, int to) {
  if (from == to || i < 1 || i > Count(from)) return;
  const auto n = static_cast<std::ptrdiff_t>(Count(from) - i + 1);
  const auto first = static_cast<std::ptrdiff_t>(Offset(from)) + i - 1;
  const auto end = static_cast<std::ptrdiff_t>(Offset(to) + static_cast<std::size_t>(Count(to)));
  // The carried block moves to the top of the target; the piles between close up.
  std::ptrdiff_t landed = 0;
  if (from < to) {
    std::rotate(cards_.begin() + first, cards_.begin() + first + n, cards_.begin() + end);
    std::rotate(runs_.begin() + first, runs_.begin() + first + n, runs_.begin() + end);
    landed = end - n;
  } else {
    // The target lies below, so the block comes down to just past its top card and the cards
    // between slide up by n.
    std::rotate(cards_.begin() + end, cards_.begin() + first, cards_.begin() + first + n);
    std::rotate(runs_.begin() + end, runs_.begin() + first, runs_.begin() + first + n);
    landed = end;
  }
  std::fill_n(runs_.begin() + landed, n, 0);
  const auto shift = static_cast<int>(n);
  piles_[Index(from)].count = static_cast<std::uint16_t>(piles_[Index(from)].count - shift);
  piles_[Index(to)].count = static_cast<std::uint16_t>(piles_[Index(to)].count + shift);
  // The starts that shift are those after the lower pile, up to and including the higher one.
  // Piles outside that range keep theirs, since the total number of cards is unchanged.
  const int lo = from < to ? from + 1 : to + 1;
  const int hi = from < to ? to : from;
  const int delta = from < to ? -shift : shift;
  for (int k = lo; k <= hi; ++k) {
    piles_[Index(k)].start = static_cast<std::uint16_t>(piles_[Index(k)].start + delta);
  }
}

void Position::TurnOver(int pile) {
  const std::size_t at = Offset(pile);
  const auto count = static_cast<std::size_t>(Count(pile));
  std::reverse(cards_.begin() + static_cast<std::ptrdiff_t>(at),
               cards_.begin() + static_cast<std::ptrdiff_t>(at + count));
  // The flags turn with the cards, so a flag stays beside the card it was set on.
  std::reverse(runs_.begin() + static_cast<std::ptrdiff_t>(at),
               runs_.begin() + static_cast<std::ptrdiff_t>(at + count));
  for (std::size_t k = at; k < at + count; ++k) {
    cards_[k] = IsFaceUp(cards_[k]) ? FaceDown(cards_[k]) : FaceUp(cards_[k]);
  }
}

void Position::SetRunStart(int pile, int i, bool on) {
  if (i < 1 || i > Count(pile)) return;
  runs_[Offset(pile) + static_cast<std::size_t>(i - 1)] = on ? 1 : 0;
}

void Position::SetOnTable(int pile, bool on) {
  std::uint8_t& flags = piles_[Index(pile)].flags;
  // Only this one bit changes, so the marker bit in the same byte survives.
  flags = static_cast<std::uint8_t>(on ? flags | OnTableFlag : flags & ~OnTableFlag);
}

void Position::SetMarkerLit(int pile, bool on) {
  std::uint8_t& flags = piles_[Index(pile)].flags;
  flags = static_cast<std::uint8_t>(on ? flags | MarkerFlag : flags & ~MarkerFlag);
}

PileState Position::StateOf(int pile) const {
  PileState state;
  const std::span<const Card> cards = Cards(pile);
  state.cards.assign(cards.begin(), cards.end());
  // runStarts is indexed by place, from 1, and holds flags up to PileRunFlags; cards above that
  // place are copied without theirs.
  for (int i = 1; i <= Count(pile) && i <= PileRunFlags; ++i) {
    state.runStarts[static_cast<std::size_t>(i)] = RunStart(pile, i);
  }
  state.markerLit = MarkerLit(pile);
  state.extra = Extra(pile);
  return state;
}

void Position::SetState(int pile, const PileState& state) {
  // The cards go in first: SetCards clears the run flags and sets the count that bounds the loop
  // below. Whether the pile is on the table is not in PileState, so that bit is left as it is.
  SetCards(pile, state.cards);
  for (int i = 1; i <= Count(pile) && i <= PileRunFlags; ++i) {
    SetRunStart(pile, i, state.runStarts[static_cast<std::size_t>(i)]);
  }
  SetMarkerLit(pile, state.markerLit);
  SetExtra(pile, state.extra);
}

// The start is left out of the comparison, because a longer or shorter pile earlier on shifts it
// without changing this pile. Equal counts are settled first, so the card ranges compared below
// have the same length.
bool Position::SamePile(const Position& other, int pile) const {
  if (!(piles_[Index(pile)].count == other.piles_[Index(pile)].count &&
        piles_[Index(pile)].flags == other.piles_[Index(pile)].flags &&
        piles_[Index(pile)].extra == other.piles_[Index(pile)].extra)) {
    return false;
  }
  const auto count = static_cast<std::ptrdiff_t>(Count(pile));
  const auto a = static_cast<std::ptrdiff_t>(Offset(pile));
  const auto b = static_cast<std::ptrdiff_t>(other.Offset(pile));
  return std::equal(cards_.begin() + a, cards_.begin() + a + count, other.cards_.begin() + b) &&
         std::equal(runs_.begin() + a, runs_.begin() + a + count, other.runs_.begin() + b);
}

PositionChange ChangeBetween(const Position& base, const Position& target) {
  PositionChange change;
  for (int pile = 0; pile < target.PileCount(); ++pile) {
    // A pile base does not have counts as different. The bound is tested first, since SamePile
    // reads the record in both positions.
    if (pile < base.PileCount() && base.SamePile(target, pile)) continue;
    change.piles.push_back(
        PileChange{static_cast<std::uint16_t>(pile), target.StateOf(pile), target.OnTable(pile)});
  }
  // The values are carried whole even when none differs, so ApplyChange can replace the list
  // outright.
  change.values = target.Values();
  return change;
}

void ApplyChange(Position& p, const PositionChange& change) {
  for (const PileChange& pile : change.piles) {
    if (pile.index >= p.PileCount()) continue;
    p.SetState(pile.index, pile.state);
    p.SetOnTable(pile.index, pile.onTable);
  }
  p.Values() = change.values;
}

std::size_t Position::Hash() const {
  // FNV-1a over the cards, the flags and the per-pile values.
  std::uint64_t h = 1469598103934665603ULL;
  const auto mix = [&h](std::uint64_t v) {
    h ^= v;
    h *= 1099511628211ULL;
  };
  // A card and its flag share one number, the flag in the lowest bit. The starts are not mixed in,
  // as they follow from the counts.
  for (std::size_t k = 0; k < cards_.size(); ++k)
    mix(static_cast<std::uint64_t>(cards_[k]) << 1 | runs_[k]);
  for (const PileInfo& pile : piles_) {
    mix(pile.count);
    mix(pile.flags);
    // Going through 32 bits keeps a negative number from filling the upper half: -1 is mixed as
    // 4294967295.
    mix(static_cast<std::uint32_t>(pile.extra));
  }
  for (const NamedValue& value : values_) mix(static_cast<std::uint32_t>(value.value));
  mix(deal_);
  return static_cast<std::size_t>(h);
}

}  // namespace kelto
