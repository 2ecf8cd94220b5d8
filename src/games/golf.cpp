/*
 * Plays Golf in two forms that have to agree: piles on a table that move cards when clicked, and
 * GolfRules, which works out the same moves on a Position. A click on a column asks the foundation
 * before moving the card, while a click on the stock moves its card without asking. Both forms
 * compare ranks through GolfFoundationTakes. A change to the foundation ends in CheckState, and
 * Judge settles whether a position is won, over or still in play. Deal and Dealt must hand out
 * cards in the same order.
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
  // The division drops the remainder, so a card 98 high steps 24. Relayout, ColumnGrid and
  // StockRowY share this value; a different step in one of them would put the stock row at the
  // wrong distance from the fans.
  return static_cast<std::int16_t>(TheCardMetrics().CardHeight() / 4);
}

}  // namespace

bool GolfFoundationTakes(Card top, Card card) {
  if (IsNoCard(top)) return false;
  const int t = RankOf(top);
  // A King ends the sequence until a stock card covers it.
  if (t == King) return false;
  const int rank = RankOf(card);
  // A Queen takes a Jack or a King, but an Ace takes only a Two, since the downward half is
  // switched off for it.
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
  // Set again at each relayout because it follows the current card height.
  SetStepY(ColumnStep());
  const CardGrid grid = game_.ColumnGrid(tableWidth, tableHeight);
  return PlacePileAt(*this, grid.ColumnX(Number()), grid.top, tableWidth, tableHeight);
}

bool GolfColumnPile::CanDragCard(int) const {
  return false;
}

bool GolfColumnPile::OnTopCardClick() {
  GolfFoundationPile& foundation = game_.Foundation();
  // The foundation decides; a card that does not fit stays where it is and the click has no other
  // effect.
  if (TopCardFaceUp() && foundation.TakesCard(TopCard(), this)) MoveTopCardTo(foundation);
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

bool GolfStockPile::OnTopCardClick() {
  // The foundation is not asked, so a stock card may land on a King or on a rank that does not
  // follow. This is what gets a blocked game moving again.
  if (!IsEmpty()) MoveTopCardTo(game_.Foundation());
  return false;
}

GolfFoundationPile::GolfFoundationPile(GolfGame& game) : game_(game) {
  OwnStack().SetName("Foundation");
  SetOutlined(false);
  SetStepX(0);
}

std::int32_t GolfFoundationPile::Relayout(std::int32_t tableWidth, std::int32_t tableHeight) {
  // Centring one card across the table puts it under column 4, the middle of the seven, beside the
  // stock in column 3.
  return PlacePileAt(*this, CentreIn(TheCardMetrics().CardWidth(), 0, tableWidth),
                     game_.StockRowY(tableWidth, tableHeight), tableWidth, tableHeight);
}

bool GolfFoundationPile::Accepts(const Carried& carried) const {
  // An empty foundation passes NoCard, which is refused, so no column card can start it; the first
  // card comes from Deal.
  return HasRoomFor(1) && GolfFoundationTakes(IsEmpty() ? NoCard : TopCard(), carried.Bottom());
}

void GolfFoundationPile::AfterChange() {
  // The base class goes first because it turns the new card up, and the game must be judged with
  // that card showing.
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
    // Column numbers start at 1 and array slots at 0, so column 7 sits in slot 6.
    columns_[static_cast<std::size_t>(column - 1)] = &pile;
    Table().AddItem(pile);
  }
  Table().AddItem(stock_);
  Table().AddItem(foundation_);
}

CardGrid GolfGame::ColumnGrid(std::int32_t tableWidth, std::int32_t tableHeight) const {
  const std::int32_t h = TheCardMetrics().CardHeight();
  // Height of a full column, the gap and the stock row together. With cards 96 high and a gap of
  // 10 it is 192 + 10 + 4 * 24 = 298. Full columns are assumed throughout, so the layout does not
  // shift as cards are played.
  const std::int32_t block = 2 * h + CardGap() + (CardsPerColumn - 1) * ColumnStep();
  return CardGrid{*this, CentreIn(GridWidth(ColumnCount), 0, tableWidth),
                  CentreIn(block, 0, tableHeight)};
}

std::int32_t GolfGame::StockRowY(std::int32_t tableWidth, std::int32_t tableHeight) const {
  // With the same numbers the row starts 96 + 10 + 96 = 202 below the top, which is the block's
  // 298 less one card height, so the row ends where the block ends.
  return ColumnGrid(tableWidth, tableHeight).top + (CardsPerColumn - 1) * ColumnStep() +
         TheCardMetrics().CardHeight() + CardGap();
}

void GolfGame::Deal() {
  PackPile* pack = PackPileOf();
  if (pack == nullptr) return;
  for (int pass = 1; pass <= CardsPerColumn; ++pass) {
    // Cards go round the columns one at a time, 35 in all. Dealing column by column would give a
    // different game from Dealt for the same pack.
    for (GolfColumnPile* column : columns_) {
      if (pack->IsEmpty()) return;
      pack->DealTopCardTo(*column, true);
    }
  }
  // The 17 cards left over become the stock, and its top card then starts the foundation, leaving
  // 16.
  pack->MovePileTo(stock_);
  stock_.MoveTopCardTo(foundation_);
}

bool GolfRules::CanLift(const Position&, int, int) const {
  return false;
}

bool GolfRules::Takes(const Position& p, int to, int from, int index) const {
  const Card card = p.At(from, index);
  if (to == FoundationIndex) return GolfFoundationTakes(p.Top(to), card);
  // A column would take what it has room for, but nothing is ever dropped on one.
  return to != StockIndex && to != PackIndex;
}

bool GolfRules::IsDropTarget(const Position&, int pile) const {
  // The foundation takes no input: cards reach it by clicks only.
  return pile != PackIndex && pile != FoundationIndex;
}

bool GolfRules::CanClick(const Position& p, int pile, int index) const {
  // The drop target test also shuts out clicks on the pack and the foundation before the general
  // rule is asked.
  return IsDropTarget(p, pile) && GameRules::CanClick(p, pile, index);
}

bool GolfRules::Plays(const Position& p, int column) {
  // The argument is a pile index from 3 to 9, as ColumnIndex gives, not a column number. The empty
  // test comes first so that no top card is read from an empty column.
  return !p.IsEmpty(column) && IsFaceUp(p.Top(column)) && p.Count(FoundationIndex) < 52 &&
         GolfFoundationTakes(p.Top(FoundationIndex), p.Top(column));
}

bool GolfRules::Click(Position& p, int pile, int) const {
  // False tells the caller that the position is unchanged.
  if (p.IsEmpty(pile) || p.Count(FoundationIndex) >= 52) return false;
  if (pile == StockIndex) {
    // The stock's card goes on the foundation whatever lies there, and is turned up.
    p.MoveCards(StockIndex, p.Count(StockIndex), FoundationIndex);
    if (IsFaceDown(p.Top(FoundationIndex))) p.FlipTop(FoundationIndex);
    return true;
  }
  if (!Plays(p, pile)) return false;
  // Card indexes count from 1 and MoveCards takes everything from the index upwards, so the count
  // itself moves just the top card.
  p.MoveCards(pile, p.Count(pile), FoundationIndex);
  return true;
}

Position GolfRules::Dealt(std::uint32_t deal) const {
  std::vector<Card> pack = PackOfDeal(1, deal);
  Position p(Piles);
  for (int pass = 1; pass <= GolfGame::CardsPerColumn; ++pass) {
    for (int column = 1; column <= GolfGame::ColumnCount; ++column) {
      // Same round order as GolfGame::Deal, and face up as there.
      p.Push(ColumnIndex(column), DealTop(pack, true));
    }
  }
  p.SetCards(StockIndex, pack);
  // IsPossible refuses a position whose pack pile is still on the table.
  p.SetOnTable(PackIndex, false);
  // The stock's top card starts the foundation.
  p.Push(FoundationIndex, FaceUp(p.Pop(StockIndex)));
  p.SetDeal(deal);
  return p;
}

Judgement GolfRules::Judge(const Position& p) const {
  if (CardsLeft(p) == 0) return Judgement::Won;
  // A stock card can be played on anything, so the game cannot be over while one is left. The
  // columns matter only after that.
  if (!p.IsEmpty(PackIndex) || !p.IsEmpty(StockIndex)) return Judgement::Playing;
  for (int column = 1; column <= GolfGame::ColumnCount; ++column) {
    if (Plays(p, ColumnIndex(column))) return Judgement::Playing;
  }
  return Judgement::Over;
}

int GolfRules::CardsLeft(const Position& p) const {
  return 52 - p.Count(FoundationIndex);
}

bool GolfRules::IsPossible(const Position& p) const {
  if (p.PileCount() != Piles || !HoldsPacksExactly(p, 1)) return false;
  // The foundation holds a card from the deal on and no move takes one off, so an empty one cannot
  // arise.
  if (!p.IsEmpty(PackIndex) || p.OnTable(PackIndex) || p.IsEmpty(FoundationIndex)) return false;
  for (int pile = StockIndex; pile < Piles; ++pile) {
    if (!p.OnTable(pile)) return false;
    for (int i = 1; i <= p.Count(pile); ++i) {
      // Golf has no runs, so a run flag on any card marks a position it could not have produced.
      if (p.RunStart(pile, i)) return false;
    }
    const std::span<const Card> cards = p.Cards(pile);
    // The order of the foundation's cards is not tested, because stock cards may break the
    // sequence anywhere.
    if (pile == StockIndex ? !AllFaceDown(cards) : !AllFaceUp(cards)) return false;
    // Columns start with five cards and only lose them.
    if (pile >= ColumnIndex(1) && p.Count(pile) > GolfGame::CardsPerColumn) return false;
  }
  return true;
}

const GameRules& TheGolfRules(std::int32_t) {
  static const GolfRules rules;
  return rules;
}

std::unique_ptr<PatienceGame> MakeGolf(TableWindow& table, std::int32_t) {
  return std::make_unique<GolfGame>(table);
}

}  // namespace kelto
