#include "games/spider.h"

#include "engine/catalogue.h"
#include "faces/card_renderer.h"
#include "table/drag.h"
#include "table/layout.h"

namespace kelto {

namespace {

// The cards of a complete run, King down to Ace.
constexpr int SuitLength = 13;

// Whether upper lies on lower within one run: both face up, of one suit, upper one rank
// lower.
bool ContinuesSuitRun(Card lower, Card upper) {
  if (IsNoCard(lower) || IsNoCard(upper) || !IsFaceUp(lower) || !IsFaceUp(upper)) return false;
  return SuitOf(lower) == SuitOf(upper) && RankOf(lower) == RankOf(upper) + 1;
}

}  // namespace

SpiderTableauPile::SpiderTableauPile(SpiderGame& game, std::int16_t column)
    : DownTableauPile(column, Capacity), game_(game) {
  AppendRulesText("in rank regardless of suit.");
  AppendRulesText("A descending sequence in suit can be moved in whole or in part.");
  AppendRulesText(
      "A space made by removal of an entire pile may be filled with any available card or "
      "group.");
}

std::int32_t SpiderTableauPile::Relayout(std::int32_t tableWidth, std::int32_t tableHeight) {
  SetStepY(IndexDepth());
  const CardGrid grid = game_.Grid(tableWidth);
  // A long column closes up above the discard row rather than slide under it, where it
  // would be painted over and could not be pressed.
  const std::int32_t fanBottom = game_.DiscardRowY(tableHeight) - game_.CardGap();
  return PlacePileAt(*this, grid.ColumnX(Number() + 1), grid.RowY(1), tableWidth, tableHeight,
                     fanBottom);
}

bool SpiderTableauPile::Accepts(Card card) const {
  if (IsEmpty()) return HasRoomFor(1);
  return DownTableauPile::Accepts(card);
}

bool SpiderTableauPile::CanDragRun(int i) const {
  const int count = Count();
  if (i < 1 || i >= count) return false;
  for (int p = count - 1; p >= i; --p) {
    if (!ContinuesSuitRun(CardAt(p), CardAt(p + 1))) return false;
  }
  return true;
}

SpiderHandPile::SpiderHandPile(SpiderGame& game) : StockPile("Hand"), game_(game) {
  SetHasEmptyMarker(true);
  SetMarkerLit(false);
  AppendRulesText(
      "After play is blocked you can select this pile to deal another 10 cards to the "
      "tableau. ");
  AppendRulesText("Every space in the Tableau must be filled before a new row can be dealt. ");
}

std::int32_t SpiderHandPile::Relayout(std::int32_t tableWidth, std::int32_t tableHeight) {
  const CardGrid grid = game_.Grid(tableWidth);
  return PlacePileAt(*this, grid.ColumnX(1), grid.RowY(1), tableWidth, tableHeight);
}

bool SpiderHandPile::OnTopCardClick() {
  for (int column = 1; column <= SpiderGame::TableauCount; ++column) {
    if (game_.Tableau(column).IsEmpty()) {
      // The popup says that every space must be filled first.
      ShowInfo();
      return false;
    }
  }
  for (int column = 1; column <= SpiderGame::TableauCount && !IsEmpty(); ++column) {
    DealTopCardTo(game_.Tableau(column), true);
  }
  return false;
}

SpiderDiscardPile::SpiderDiscardPile(SpiderGame& game, std::int16_t number) : game_(game) {
  SetNumber(number);
  AppendRulesText(
      "Completed tableau piles in suit from Kings down to Aces can be discarded to this pile.");
  AppendRulesText("Game is won if all the cards are discarded in this way.");
}

std::int32_t SpiderDiscardPile::Relayout(std::int32_t tableWidth, std::int32_t tableHeight) {
  return PlacePileAt(*this, game_.DiscardX(Number(), tableWidth), game_.DiscardRowY(tableHeight),
                     tableWidth, tableHeight);
}

bool SpiderDiscardPile::Accepts(Card card) const {
  // Only runs in one suit can be carried, so thirteen cards from a King up to an Ace are a
  // complete suit.
  const DragState& drag = TheDragState();
  return drag.carryingRun && drag.run && drag.run->Count() == SuitLength && RankOf(card) == King &&
         RankOf(drag.run->Top()) == Ace && HasRoomFor(SuitLength);
}

bool SpiderDiscardPile::CanDragCard(int) const {
  return false;
}

void SpiderDiscardPile::AfterChange() {
  game_.CheckState();
}

SpiderGame::SpiderGame(TableWindow& table)
    : PatienceGame(table, SpiderId), hand_(MakePile<SpiderHandPile>(*this)) {
  for (int column = 1; column <= TableauCount; ++column) {
    auto& tableau = MakePile<SpiderTableauPile>(*this, static_cast<std::int16_t>(column));
    tableaus_[Index(column)] = &tableau;
    AddPile(tableau);
  }
  AddPile(hand_);
  for (int number = 1; number <= DiscardCount; ++number) {
    auto& discard = MakePile<SpiderDiscardPile>(*this, static_cast<std::int16_t>(number));
    discards_[Index(number)] = &discard;
    AddPile(discard);
  }
}

std::uint16_t SpiderGame::CardsLeft() const {
  int home = 0;
  for (const SpiderDiscardPile* discard : discards_) home += discard->Count();
  return CardsLeftAfter(home);
}

void SpiderGame::Deal() {
  PackPile* pack = PackPileOf();
  if (pack == nullptr) return;
  // Four rounds face down, a fifth face-down card on the first four columns, then one
  // face up on each: 6, 6, 6, 6, 5, 5, 5, 5, 5, 5.
  for (int pass = 1; pass <= 4; ++pass) {
    for (int column = 1; column <= TableauCount; ++column) pack->DealTopCardTo(Tableau(column));
  }
  for (int column = 1; column <= 4; ++column) pack->DealTopCardTo(Tableau(column));
  for (int column = 1; column <= TableauCount; ++column) pack->DealTopCardTo(Tableau(column), true);
  pack->MovePileTo(hand_);
}

void SpiderGame::Start() {
  PatienceGame::Start();
  for (SpiderDiscardPile* discard : discards_) discard->Refresh();
}

CardGrid SpiderGame::Grid(std::int32_t tableWidth) const {
  return CardGrid::CentredAcross(*this, GridColumns, tableWidth);
}

std::int32_t SpiderGame::DiscardRowY(std::int32_t tableHeight) const {
  return tableHeight - TableMargin - CardHeight();
}

std::int32_t SpiderGame::DiscardX(int number, std::int32_t tableWidth) const {
  // Spread evenly along the bottom edge: the first at the left margin, the last as near
  // the right edge as whole even steps allow.
  const std::int32_t spread = (tableWidth - TableMargin - CardWidth()) / (DiscardCount - 1);
  return TableMargin + (number - 1) * spread;
}

std::unique_ptr<PatienceGame> MakeSpider(TableWindow& table, std::int32_t) {
  return std::make_unique<SpiderGame>(table);
}

}  // namespace kelto
