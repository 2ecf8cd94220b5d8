/*
 * Deals the pack over seven staggered columns and lays four foundations in an eighth, with no hand
 * or waste. The constructor makes the piles, Start puts them on the table around the base class's
 * start, and Deal fills the columns from the pack pile. A card reaching a foundation calls
 * CheckState, and CardsLeft is worked out from the foundations' counts alone.
 */
#include "games/yukon.h"

#include "engine/catalogue.h"
#include "faces/card_renderer.h"
#include "table/layout.h"
#include "table/table_window.h"

namespace kelto {

namespace {

// The foundations' column; the tableaus fill the columns before it.
constexpr int FoundationColumn = 8;
// Face-up cards dealt to each column after its first.
constexpr int ExtraFaceUp = 4;

}  // namespace

YukonTableau::YukonTableau(YukonGame& game, std::int16_t column)
    : AlternatingTableauPile(column), game_(game) {
  AppendRulesText("Partial piles may be moved as a unit.");
  AppendRulesText("A space by removal of an entire pile can only filled by a King.");
}

std::int32_t YukonTableau::Relayout(std::int32_t tableWidth, std::int32_t tableHeight) {
  SetStepY(IndexDepth());
  // Each column starts one index depth higher than the one before it: column 2 starts five steps
  // down and holds six cards, column 7 starts at the margin and holds eleven, so both have their
  // last card ten steps below the margin.
  const std::int32_t y = TableMargin + IndexDepth() * (YukonGame::TableauCount - Number());
  return PlacePileAt(*this, game_.Grid(tableWidth).ColumnX(Number()), y, tableWidth, tableHeight);
}

bool YukonTableau::Accepts(Card card) const {
  return AlternatingOrKingAccepts(ViewOf(*this), card);
}

bool YukonTableau::CanDragRun(int i) const {
  // Only card i is tested; the cards on it need not be in sequence.
  return i < Count() && IsCardFaceUp(i);
}

std::int32_t YukonFoundation::Relayout(std::int32_t tableWidth, std::int32_t tableHeight) {
  // Uses four rows, one per foundation, instead of the five of LayoutRows, so the block is centred
  // on the piles it really holds.
  const CardGrid block = CardGrid::Centred(game_, game_.LayoutColumns(), YukonGame::FoundationCount,
                                           tableWidth, tableHeight);
  return PlacePileAt(*this, block.ColumnX(FoundationColumn), block.RowY(FoundationNumber()),
                     tableWidth, tableHeight);
}

void YukonFoundation::AfterChange() {
  game_.CheckState();
}

YukonGame::YukonGame(TableWindow& table) : PatienceGame(table, YukonId) {
  for (int number = 1; number <= FoundationCount; ++number) {
    foundations_[Index(number)] =
        &MakePile<YukonFoundation>(*this, static_cast<std::uint16_t>(number));
  }
  for (int column = 1; column <= TableauCount; ++column) {
    tableaus_[Index(column)] = &MakePile<YukonTableau>(*this, static_cast<std::int16_t>(column));
  }
}

CardGrid YukonGame::Grid(std::int32_t tableWidth) const {
  return CardGrid::CentredAcross(*this, LayoutColumns(), tableWidth);
}

std::uint16_t YukonGame::CardsLeft() const {
  int home = 0;
  for (const YukonFoundation* foundation : foundations_) home += foundation->Count();
  return CardsLeftAfter(home);
}

void YukonGame::Start() {
  // The new pack pile takes the old one's place at the end of the table; the piles
  // follow it again, as at the first deal.
  TableWindow& table = Table();
  for (YukonTableau* tableau : tableaus_) table.RemoveItem(*tableau);
  for (YukonFoundation* foundation : foundations_) table.RemoveItem(*foundation);
  PatienceGame::Start();
  for (YukonTableau* tableau : tableaus_) table.AddItem(*tableau);
  for (YukonFoundation* foundation : foundations_) table.AddItem(*foundation);
}

void YukonGame::Deal() {
  PackPile* pack = PackPileOf();
  if (pack == nullptr) return;
  for (int column = 1; column <= TableauCount; ++column) {
    for (int card = 1; card <= column && !pack->IsEmpty(); ++card) {
      // Column n gets n cards, the last one face up, which uses 28 cards in all.
      pack->DealTopCardTo(Tableau(column), card == column);
    }
  }
  // Column 1 keeps its single card; the other six take four more each, and these 24 bring the
  // total to 52.
  for (int column = 2; column <= TableauCount; ++column) {
    for (int card = 1; card <= ExtraFaceUp && !pack->IsEmpty(); ++card) {
      pack->DealTopCardTo(Tableau(column), true);
    }
  }
}

std::unique_ptr<PatienceGame> MakeYukon(TableWindow& table, std::int32_t) {
  return std::make_unique<YukonGame>(table);
}

}  // namespace kelto
