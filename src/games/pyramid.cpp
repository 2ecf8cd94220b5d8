/*
 * Plays Pyramid in two parallel forms: PyramidRules works on a Position by pile index, while the
 * pile classes act on the table's own piles, so a change to a rule belongs in both. They share
 * MakeThirteen and PyramidLeftChild, which decide what pairs and what is covered. On the table,
 * AfterChange of a layout place or the waste looks for a finished pair and sends it to the discard
 * pile, whose own AfterChange has the game checked. In the rules, AfterCarry does that pairing
 * once a card has landed, and Judge reads the win from the discard count alone.
 */
#include "games/pyramid.h"

#include "engine/catalogue.h"
#include "framework/utilities.h"
#include "table/layout.h"
#include "table/table_window.h"

namespace kelto {

namespace {

// How long a King turned up from the hand stays in sight before it is discarded.
constexpr std::int16_t KingPause = 300;

// Discards the top card of pile and then the card it was put on.
void DiscardTopPair(Pile& pile, Pile& discard) {
  // The partner is noted before the first move, because the count and the top card change with it.
  // The second move is made only if that same card has become the top.
  const Card partner = pile.CardAt(pile.Count() - 1);
  pile.MoveTopCardTo(discard);
  if (!pile.IsEmpty() && pile.TopCard() == partner) pile.MoveTopCardTo(discard);
}

}  // namespace

bool MakeThirteen(Card a, Card b) {
  // A missing card on either side gives false, and the short circuit keeps RankOf from being asked
  // about one.
  return !IsNoCard(a) && !IsNoCard(b) && RankOf(a) + RankOf(b) == 11;
}

int PyramidRowOf(int n) {
  // Row r ends at place r(r + 1) / 2, so the loop stops at the first row that ends at or after n:
  // for n = 5 it passes 1 and 3, stops at 6 and returns row 3.
  int row = 1;
  while (row * (row + 1) / 2 < n) ++row;
  return row;
}

int PyramidLeftChild(int n) {
  const int row = PyramidRowOf(n);
  // Place 5 in row 3 gives 8, with 9 as its right neighbour. Place 22 in row 7 gives 0, which is
  // no place number, so callers test for it before using the result.
  return row < PyramidGame::RowCount ? n + row : 0;
}

bool PyramidRules::IsCovered(const Position& p, int n) {
  const int left = PyramidLeftChild(n);
  return left != 0 && (!p.IsEmpty(LayoutIndex(left)) || !p.IsEmpty(LayoutIndex(left + 1)));
}

bool PyramidRules::CanLift(const Position& p, int pile, int index) const {
  const int count = p.Count(pile);
  // Card indexes count from 1, so only the top card has index equal to count. The test for an
  // empty pile keeps index 0 from reaching At.
  if (index != count || count == 0 || !IsFaceUp(p.At(pile, index))) return false;
  if (pile == HandIndex || pile == WasteIndex) return true;
  // A King pairs with nothing, so it does not lift: pressing it is a click.
  return IsLayout(pile) && !IsCovered(p, pile - LayoutIndex(0)) &&
         RankOf(p.At(pile, index)) != King;
}

bool PyramidRules::Takes(const Position& p, int to, int from, int index) const {
  const Card card = p.At(from, index);
  if (IsLayout(to)) {
    // The place must still hold a card to pair with: once emptied it takes nothing, not even a
    // King.
    return !p.IsEmpty(to) && !IsCovered(p, to - LayoutIndex(0)) && MakeThirteen(card, p.Top(to));
  }
  // The waste takes a hand card whether or not it pairs; AfterCarry looks for the pair once it has
  // landed.
  if (to == WasteIndex) return from == HandIndex;
  if (to == DiscardIndex) return RankOf(card) == King;
  return false;
}

bool PyramidRules::IsDropTarget(const Position&, int pile) const {
  return pile != PackIndex;
}

bool PyramidRules::CanClick(const Position& p, int pile, int index) const {
  // Covering has to be refused here, since Click does not test for it.
  if (pile == PackIndex || (IsLayout(pile) && IsCovered(p, pile - LayoutIndex(0)))) return false;
  return GameRules::CanClick(p, pile, index);
}

void PyramidRules::DiscardTopPair(Position& p, int pile) {
  const Card partner = p.At(pile, p.Count(pile) - 1);
  p.MoveCards(pile, p.Count(pile), DiscardIndex);
  if (!p.IsEmpty(pile) && p.Top(pile) == partner) p.MoveCards(pile, p.Count(pile), DiscardIndex);
}

void PyramidRules::AfterCarry(Position& p, int, int to) const {
  if (IsLayout(to)) {
    // A place is dealt one card, so a count of 2 means that another has just landed on it.
    if (p.Count(to) == 2 && MakeThirteen(p.At(to, 1), p.At(to, 2))) DiscardTopPair(p, to);
  } else if (to == WasteIndex) {
    // The waste is kept face up throughout, which IsPossible insists on.
    if (IsFaceDown(p.Top(to))) p.FlipTop(to);
    const int count = p.Count(to);
    // Cards leave the waste from the top only, so a new pair can arise only between the card that
    // landed and the one under it.
    if (count >= 2 && MakeThirteen(p.At(to, count - 1), p.Top(to))) DiscardTopPair(p, to);
  }
}

bool PyramidRules::Click(Position& p, int pile, int) const {
  if (p.IsEmpty(pile)) return false;
  if (IsLayout(pile)) {
    // Any other uncovered layout card ignores a click and has to be paired by a carry.
    if (RankOf(p.Top(pile)) != King || p.Count(DiscardIndex) >= 52) return false;
    p.MoveCards(pile, p.Count(pile), DiscardIndex);
    return true;
  }
  if (pile != HandIndex) return false;
  if (IsFaceUp(p.Top(pile))) {
    p.MoveCards(HandIndex, p.Count(HandIndex), WasteIndex);
    // Called directly so that a card clicked onto the waste is paired just as a dropped one would
    // be.
    AfterCarry(p, HandIndex, WasteIndex);
    return true;
  }
  p.FlipTop(pile);
  // A King turned up goes to the discard pile by itself.
  if (RankOf(p.Top(pile)) == King) p.MoveCards(HandIndex, p.Count(HandIndex), DiscardIndex);
  return true;
}

Position PyramidRules::Dealt(std::uint32_t deal) const {
  std::vector<Card> pack = PackOfDeal(1, deal);
  Position p(Piles);
  // The layout takes 28 of the 52 cards in place order, and the 24 left in the pack become the
  // hand.
  for (int n = 1; n <= PyramidGame::LayoutCount; ++n) p.Push(LayoutIndex(n), DealTop(pack, true));
  p.SetCards(HandIndex, pack);
  p.SetOnTable(PackIndex, false);
  p.SetDeal(deal);
  return p;
}

Judgement PyramidRules::Judge(const Position& p) const {
  return CardsLeft(p) == 0 ? Judgement::Won : Judgement::Playing;
}

int PyramidRules::CardsLeft(const Position& p) const {
  return 52 - p.Count(DiscardIndex);
}

bool PyramidRules::IsPossible(const Position& p) const {
  if (p.PileCount() != Piles || !HoldsPacksExactly(p, 1)) return false;
  if (!p.IsEmpty(PackIndex) || p.OnTable(PackIndex)) return false;
  for (int pile = WasteIndex; pile < Piles; ++pile) {
    if (!p.OnTable(pile)) return false;
    for (int i = 1; i <= p.Count(pile); ++i) {
      if (p.RunStart(pile, i)) return false;
    }
  }
  if (!AllFaceUp(p.Cards(WasteIndex))) return false;
  // The hand is face down but for a top card turned up, which is never a King.
  const std::span<const Card> hand = p.Cards(HandIndex);
  // The last card of the span is the top of the pile. The emptiness test must come first, as
  // back() on an empty span is undefined.
  const bool turned = !hand.empty() && IsFaceUp(hand.back());
  if (turned && RankOf(hand.back()) == King) return false;
  if (!AllFaceDown(turned ? hand.first(hand.size() - 1) : hand)) return false;
  // Discarded cards go in Kings alone and pairs making 13, the top card first.
  const std::span<const Card> discard = p.Cards(DiscardIndex);
  if (!AllFaceUp(discard)) return false;
  // The step is 1 for a King and 2 for a pair, so King, pair, King is read at k = 0, 1 and 3. A
  // card left without a partner at the end fails, because k + 1 is then past the last card.
  for (std::size_t k = 0; k < discard.size();) {
    if (RankOf(discard[k]) == King) {
      ++k;
    } else if (k + 1 < discard.size() && MakeThirteen(discard[k], discard[k + 1])) {
      k += 2;
    } else {
      return false;
    }
  }
  // A place is emptied only once the places over it are.
  for (int n = 1; n <= 28; ++n) {
    const int pile = LayoutIndex(n);
    // Two cards never stay on a place, since a matching pair is discarded as soon as it is made.
    if (p.Count(pile) > 1 || !AllFaceUp(p.Cards(pile))) return false;
    if (p.IsEmpty(pile) && IsCovered(p, n)) return false;
  }
  return true;
}

const GameRules& ThePyramidRules(std::int32_t) {
  // One stateless object, built on the first call, serves every caller, and the variation number
  // is ignored.
  static const PyramidRules rules;
  return rules;
}

PyramidLayoutPile::PyramidLayoutPile(PyramidGame& game, std::int16_t number)
    : TableauPile(number), game_(game) {
  // An emptied place shows nothing.
  SetOutlined(false);
  AppendRulesText("Uncovered cards are available for discarding.");
  AppendRulesText("Discard Kings singly and all others in pairs totaling 13.");
}

std::int32_t PyramidLayoutPile::Relayout(std::int32_t tableWidth, std::int32_t tableHeight) {
  const Point at = game_.PlaceOf(Number(), tableWidth, tableHeight);
  return PlacePileAt(*this, at.x, at.y, tableWidth, tableHeight);
}

bool PyramidLayoutPile::Accepts(const Carried& carried) const {
  // The emptiness test comes before TopCard is read for the pairing.
  return HasRoomFor(1) && !IsEmpty() && !game_.IsCovered(Number()) &&
         MakeThirteen(carried.Bottom(), TopCard());
}

bool PyramidLayoutPile::CanDragCard(int i) const {
  return TableauPile::CanDragCard(i) && RankOf(CardAt(i)) != King;
}

void PyramidLayoutPile::AfterChange() {
  TableauPile::AfterChange();
  // Once the pair is on its way out the count is below 2, so a further call during the discard
  // finds nothing to do.
  if (Count() == 2 && MakeThirteen(CardAt(1), CardAt(2))) DiscardTopPair(*this, game_.Discard());
}

bool PyramidLayoutPile::OnTopCardClick() {
  // The discard pile is asked whether it takes the card, so a card it refuses falls through to the
  // ordinary tableau click.
  if (!IsEmpty() && game_.Discard().TakesCard(TopCard(), this)) {
    MoveTopCardTo(game_.Discard());
    return false;
  }
  return TableauPile::OnTopCardClick();
}

PyramidHandPile::PyramidHandPile(PyramidGame& game) : HandPile(52, 0), game_(game) {
  AppendRulesText(
      "Discard the top card of this pile with cards from the layout to make pairs totalling 13.");
  AppendRulesText("Kings are discarded automatically when they come up.");
  AppendRulesText("Move unplayable cards to the Waste pile.");
}

std::int32_t PyramidHandPile::Relayout(std::int32_t tableWidth, std::int32_t tableHeight) {
  // LayoutCount - 6 is 22, the first of the seven places in the bottom row. Its x and the apex's y
  // put the hand level with the top of the pyramid.
  const Point bottomLeft = game_.PlaceOf(PyramidGame::LayoutCount - 6, tableWidth, tableHeight);
  const Point apex = game_.PlaceOf(1, tableWidth, tableHeight);
  return PlacePileAt(*this, bottomLeft.x, apex.y, tableWidth, tableHeight);
}

void PyramidHandPile::AfterTopCardFlipped() {
  HandPile::AfterTopCardFlipped();
  // A flip that leaves a card the discard pile refuses ends here, and the card waits for a drag or
  // the next click.
  if (!TopCardFaceUp() || !game_.Discard().TakesCard(TopCard(), this)) return;
  Delay(KingPause);
  MoveTopCardTo(game_.Discard());
}

bool PyramidHandPile::OnTopCardClick() {
  if (TopCardFaceUp()) {
    MoveTopCardTo(game_.Waste());
    return false;
  }
  return HandPile::OnTopCardClick();
}

PyramidWastePile::PyramidWastePile(PyramidGame& game) : game_(game) {
  AppendRulesText(
      "Discard the top card of this pile with cards from the layout to make pairs totalling 13.");
}

std::int32_t PyramidWastePile::Relayout(std::int32_t tableWidth, std::int32_t tableHeight) {
  const Point bottomRight = game_.PlaceOf(PyramidGame::LayoutCount, tableWidth, tableHeight);
  const Point apex = game_.PlaceOf(1, tableWidth, tableHeight);
  return PlacePileAt(*this, bottomRight.x, apex.y, tableWidth, tableHeight);
}

void PyramidWastePile::AfterChange() {
  WastePile::AfterChange();
  // The count test keeps Count() - 1 at 1 or more, the lowest card index.
  if (Count() >= 2 && MakeThirteen(CardAt(Count() - 1), TopCard())) {
    DiscardTopPair(*this, game_.Discard());
  }
}

std::int32_t PyramidDiscardPile::Relayout(std::int32_t tableWidth, std::int32_t tableHeight) {
  // Below the table's visible part: discarded cards leave the view.
  return PlacePileAt(*this, CentreIn(TheCardMetrics().CardWidth(), 0, tableWidth), 2 * tableHeight,
                     tableWidth, tableHeight);
}

bool PyramidDiscardPile::Accepts(const Carried& carried) const {
  // Pairs are not dropped here: DiscardTopPair moves them over one card at a time.
  return HasRoomFor(1) && RankOf(carried.Bottom()) == King;
}

void PyramidDiscardPile::AfterChange() {
  DiscardPile::AfterChange();
  // The game is won by filling this pile, so a change here is the moment to check for it.
  game_.CheckState();
}

PyramidGame::PyramidGame(TableWindow& table)
    : PatienceGame(table, PyramidId),
      waste_(MakePile<PyramidWastePile>(*this)),
      hand_(MakePile<PyramidHandPile>(*this)),
      discard_(MakePile<PyramidDiscardPile>(*this)) {
  // Added in this order, each row covers the row above it, and the hand and the waste
  // are placed after the layout they line up with.
  for (int n = 1; n <= LayoutCount; ++n) {
    auto& pile = MakePile<PyramidLayoutPile>(*this, static_cast<std::int16_t>(n));
    // Places count from 1 and the array from 0; Layout() takes off the same 1.
    layout_[static_cast<std::size_t>(n - 1)] = &pile;
    AddPile(pile);
  }
  AddPile(waste_);
  AddPile(hand_);
  AddPile(discard_);
}

std::uint16_t PyramidGame::CardGap() const {
  return CardGapAt(Table().ClientWidthOf());
}

std::uint16_t PyramidGame::CardGapAt(std::int32_t tableWidth) const {
  // A table 640 wide gives a gap of 16, and from 800 upwards the gap stays at 20.
  return static_cast<std::uint16_t>(MinInt(20, tableWidth / 40));
}

bool PyramidGame::IsCovered(int n) const {
  // A card carried off a place still covers it: its place is held until it lands.
  const int left = PyramidLeftChild(n);
  return left != 0 && (Layout(left).Count() > 0 || Layout(left + 1).Count() > 0);
}

void PyramidGame::Deal() {
  PackPile* pack = PackPileOf();
  if (pack == nullptr) return;
  for (PyramidLayoutPile* pile : layout_) {
    // A pack that runs out early ends the deal, leaving the remaining places and the hand without
    // cards.
    if (pack->IsEmpty()) return;
    pack->DealTopCardTo(*pile, true);
  }
  pack->MovePileTo(hand_);
}

Point PyramidGame::PlaceOf(int n, std::int32_t tableWidth, std::int32_t tableHeight) const {
  const int row = PyramidRowOf(n);
  // The rows above hold row * (row - 1) / 2 places: for n = 5 in row 3 that is 3, so the row
  // starts at 4 and n stands in column 2.
  const int first = row * (row - 1) / 2 + 1;
  // The row of cards centred across; the whole pyramid centred down as a block of four
  // card heights, each row 5/11 of a card height below the one above it.
  const CardGrid grid = CardGrid::Centred(*this, row, LayoutRows(), tableWidth, tableHeight);
  // Multiplying before dividing keeps the precision: a card height of 96 gives 480 / 11 = 43,
  // where 5 / 11 alone would be 0. Six steps and one whole card come to about 3.7 card heights,
  // which fits the block of four.
  const std::int32_t step = 5 * TheCardMetrics().CardHeight() / 11;
  return Point{grid.ColumnX(n - first + 1), grid.top + (row - 1) * step};
}

std::unique_ptr<PatienceGame> MakePyramid(TableWindow& table, std::int32_t) {
  return std::make_unique<PyramidGame>(table);
}

}  // namespace kelto
