/*
 * Plays Golf from the deal to the last card on the foundation. The deal fills the columns from the
 * pack, hands the rest to the stock and turns one card from there onto the foundation. From then
 * on clicks drive play: a column card moves when the foundation accepts it, a stock card moves
 * untested. Either arrival runs the foundation's AfterChange, which has the game check its state.
 * The columns and the stock row take their places from one shared grid, so they stay aligned.
 */
#include "games/golf.h"

#include "engine/catalogue.h"
#include "framework/utilities.h"
#include "table/layout.h"
#include "table/table_window.h"

namespace kelto {

namespace {

// The columns fan down by a quarter card.
std::int16_t ColumnStep() {
  return static_cast<std::int16_t>(TheCardMetrics().CardHeight() / 4);
}

}  // namespace

// A 7 takes a 6 or an 8, a Queen takes a Jack or a King, and an Ace takes just a Two. The King is
// ruled out before the rank test because t - 1 would otherwise let a Queen onto it.
bool GolfFoundationTakes(Card top, Card card) {
  if (IsNoCard(top)) return false;
  const int t = RankOf(top);
  if (t == King) return false;
  const int rank = RankOf(card);
  return rank == t + 1 || (t != Ace && rank == t - 1);
}

GolfColumnPile::GolfColumnPile(GolfGame& game, std::int16_t column) : game_(game) {
  SetNumber(column);
  SetOutlined(false);
  SetRulesText(
      "Cards can be played to the foundation in sequence, up or down, regardless of suit.");
  AppendRulesText("Sequence is not circular and nothing can be built on a King.");
}

std::int32_t GolfColumnPile::Relayout(std::int32_t tableWidth, std::int32_t tableHeight) {
  SetStepY(ColumnStep());
  const CardGrid grid = game_.ColumnGrid(tableWidth, tableHeight);
  return PlacePileAt(*this, grid.ColumnX(Number()), grid.top, tableWidth, tableHeight);
}

bool GolfColumnPile::CanDragCard(int) const {
  return false;
}

bool GolfColumnPile::OnTopCardClick() {
  GolfFoundationPile& foundation = game_.Foundation();
  if (TopCardFaceUp() && foundation.Accepts(TopCard())) MoveTopCardTo(foundation);
  return false;
}

GolfStockPile::GolfStockPile(GolfGame& game) : StockPile("Stock"), game_(game) {
  SetHasEmptyMarker(true);
  SetMarkerLit(false);
  AppendRulesText("When play is blocked select this pile to deal the next card to the foundation.");
}

std::int32_t GolfStockPile::Relayout(std::int32_t tableWidth, std::int32_t tableHeight) {
  const CardGrid grid = game_.ColumnGrid(tableWidth, tableHeight);
  return PlacePileAt(*this, grid.ColumnX(3), game_.StockRowY(tableWidth, tableHeight), tableWidth,
                     tableHeight);
}

// Moves without asking Accepts, so a stock card can cover a King, which no column card can.
bool GolfStockPile::OnTopCardClick() {
  if (!IsEmpty()) MoveTopCardTo(game_.Foundation());
  return false;
}

GolfFoundationPile::GolfFoundationPile(GolfGame& game) : game_(game) {
  OwnStack().SetName("Foundation");
  SetOutlined(false);
  SetStepX(0);
}

std::int32_t GolfFoundationPile::Relayout(std::int32_t tableWidth, std::int32_t tableHeight) {
  return PlacePileAt(*this, CentreIn(TheCardMetrics().CardWidth(), 0, tableWidth),
                     game_.StockRowY(tableWidth, tableHeight), tableWidth, tableHeight);
}

bool GolfFoundationPile::Accepts(Card card) const {
  return HasRoomFor(1) && GolfFoundationTakes(IsEmpty() ? NoCard : TopCard(), card);
}

void GolfFoundationPile::AfterChange() {
  DiscardPile::AfterChange();
  game_.CheckState();
}

GolfGame::GolfGame(TableWindow& table)
    : PatienceGame(table, GolfId),
      stock_(MakePile<GolfStockPile>(*this)),
      foundation_(MakePile<GolfFoundationPile>(*this)) {
  // Put on the table as they are: the columns and the stock enabled, the foundation not.
  for (int column = 1; column <= ColumnCount; ++column) {
    auto& pile = MakePile<GolfColumnPile>(*this, static_cast<std::int16_t>(column));
    columns_[static_cast<std::size_t>(column - 1)] = &pile;
    Table().AddItem(pile);
  }
  Table().AddItem(stock_);
  Table().AddItem(foundation_);
}

CardGrid GolfGame::ColumnGrid(std::int32_t tableWidth, std::int32_t tableHeight) const {
  const std::int32_t h = TheCardMetrics().CardHeight();
  // A full column (h plus four steps), the gap, and the row of stock and foundation below. With h
  // = 96 and a gap of 8 the step is 24 and the block is 296 high.
  const std::int32_t block = 2 * h + CardGap() + (CardsPerColumn - 1) * ColumnStep();
  return CardGrid{*this, CentreIn(GridWidth(ColumnCount), 0, tableWidth),
                  CentreIn(block, 0, tableHeight)};
}

std::int32_t GolfGame::StockRowY(std::int32_t tableWidth, std::int32_t tableHeight) const {
  return ColumnGrid(tableWidth, tableHeight).top + (CardsPerColumn - 1) * ColumnStep() +
         TheCardMetrics().CardHeight() + CardGap();
}

// Cards still in the pack mean that the deal is not finished, so nothing is blocked yet. Empty
// columns are skipped, and with no column card left the answer is true as well.
bool GolfGame::IsBlocked() const {
  const PackPile* pack = PackPileOf();
  if ((pack != nullptr && !pack->IsEmpty()) || !stock_.IsEmpty()) return false;
  for (const GolfColumnPile* column : columns_) {
    if (!column->IsEmpty() && foundation_.Accepts(column->TopCard())) return false;
  }
  return true;
}

std::uint16_t GolfGame::CardsLeft() const {
  return CardsLeftAfter(foundation_.Count());
}

void GolfGame::Deal() {
  PackPile* pack = PackPileOf();
  if (pack == nullptr) return;
  for (int pass = 1; pass <= CardsPerColumn; ++pass) {
    for (GolfColumnPile* column : columns_) {
      if (pack->IsEmpty()) return;
      pack->DealTopCardTo(*column, true);
    }
  }
  // A 52-card pack has 17 cards left here after the 35 dealt, and the stock keeps 16 of them. The
  // starting card is moved directly because an empty foundation accepts nothing.
  pack->MovePileTo(stock_);
  stock_.MoveTopCardTo(foundation_);
}

std::unique_ptr<PatienceGame> MakeGolf(TableWindow& table, std::int32_t) {
  return std::make_unique<GolfGame>(table);
}

}  // namespace kelto
