#include "games/pyramid.h"

#include <cstdlib>

#include "engine/catalogue.h"
#include "framework/utilities.h"
#include "table/drag.h"
#include "table/layout.h"
#include "table/table_window.h"

namespace kelto {

namespace {

// How long a King turned up from the hand stays in sight before it is discarded.
constexpr std::int16_t KingPause = 300;
// How far the mouse may move between press and release for the hand to take it as a
// click rather than a drag that came back.
constexpr std::int32_t ClickSlop = 4;

// Discards the top card of pile and then the card it was put on.
void DiscardTopPair(Pile& pile, Pile& discard) {
  const Card partner = pile.CardAt(pile.Count() - 1);
  pile.MoveTopCardTo(discard);
  if (!pile.IsEmpty() && pile.TopCard() == partner) pile.MoveTopCardTo(discard);
}

}  // namespace

bool MakeThirteen(Card a, Card b) {
  return !IsNoCard(a) && !IsNoCard(b) && RankOf(a) + RankOf(b) == 11;
}

int PyramidRowOf(int n) {
  int row = 1;
  while (row * (row + 1) / 2 < n) ++row;
  return row;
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

bool PyramidLayoutPile::Accepts(Card card) const {
  return HasRoomFor(1) && !IsEmpty() && !IsCovered() && MakeThirteen(card, TopCard());
}

bool PyramidLayoutPile::CanDragCard(int i) const {
  return TableauPile::CanDragCard(i) && RankOf(CardAt(i)) != King;
}

void PyramidLayoutPile::AfterChange() {
  TableauPile::AfterChange();
  if (Count() == 2 && MakeThirteen(CardAt(1), CardAt(2))) DiscardTopPair(*this, game_.Discard());
}

bool PyramidLayoutPile::OnTopCardClick() {
  if (!IsEmpty() && game_.Discard().Accepts(TopCard())) {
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
  const Point bottomLeft = game_.PlaceOf(PyramidGame::LayoutCount - 6, tableWidth, tableHeight);
  const Point apex = game_.PlaceOf(1, tableWidth, tableHeight);
  return PlacePileAt(*this, bottomLeft.x, apex.y, tableWidth, tableHeight);
}

bool PyramidHandPile::OnMouseUp(std::int32_t x, std::int32_t y) {
  const DragState& drag = TheDragState();
  // The lifted card's image lies where the mouse let go of it, against where it was lifted.
  const bool putBack = drag.dragging && drag.source == this &&
                       std::abs(x + Bounds().left - drag.grab.x - drag.position.x) <= ClickSlop &&
                       std::abs(y + Bounds().top - drag.grab.y - drag.position.y) <= ClickSlop;
  HandPile::OnMouseUp(x, y);
  if (putBack) OnTopCardClick();
  return false;
}

void PyramidHandPile::AfterTopCardFlipped() {
  HandPile::AfterTopCardFlipped();
  if (!TopCardFaceUp() || !game_.Discard().Accepts(TopCard())) return;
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
  if (Count() >= 2 && MakeThirteen(CardAt(Count() - 1), TopCard())) {
    DiscardTopPair(*this, game_.Discard());
  }
}

std::int32_t PyramidDiscardPile::Relayout(std::int32_t tableWidth, std::int32_t tableHeight) {
  // Below the table's visible part: discarded cards leave the view.
  return PlacePileAt(*this, CentreIn(TheCardMetrics().CardWidth(), 0, tableWidth), 2 * tableHeight,
                     tableWidth, tableHeight);
}

bool PyramidDiscardPile::Accepts(Card card) const {
  return HasRoomFor(1) && RankOf(card) == King;
}

void PyramidDiscardPile::AfterChange() {
  DiscardPile::AfterChange();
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
  return static_cast<std::uint16_t>(MinInt(20, tableWidth / 40));
}

std::uint16_t PyramidGame::CardsLeft() const {
  return CardsLeftAfter(discard_.Count());
}

void PyramidGame::Deal() {
  PackPile* pack = PackPileOf();
  if (pack == nullptr) return;
  for (PyramidLayoutPile* pile : layout_) {
    if (pack->IsEmpty()) return;
    pack->DealTopCardTo(*pile, true);
  }
  pack->MovePileTo(hand_);
}

Point PyramidGame::PlaceOf(int n, std::int32_t tableWidth, std::int32_t tableHeight) const {
  const int row = PyramidRowOf(n);
  const int first = row * (row - 1) / 2 + 1;
  // The row of cards centred across; the whole pyramid centred down as a block of four
  // card heights, each row 5/11 of a card height below the one above it.
  const CardGrid grid = CardGrid::Centred(*this, row, LayoutRows(), tableWidth, tableHeight);
  const std::int32_t step = 5 * TheCardMetrics().CardHeight() / 11;
  return Point{grid.ColumnX(n - first + 1), grid.top + (row - 1) * step};
}

std::unique_ptr<PatienceGame> MakePyramid(TableWindow& table, std::int32_t) {
  return std::make_unique<PyramidGame>(table);
}

}  // namespace kelto
