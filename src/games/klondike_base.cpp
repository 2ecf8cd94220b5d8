/*
 * Supplies what the family's games share: a centred grid on which the piles place themselves, the
 * fan of the waste, the columns' run flags and the deal. The constructor makes just the waste; a
 * derived game calls LayTable to make the columns and foundations, which must happen before
 * DealOnto reaches for a column.
 */
#include "games/klondike_base.h"

#include "faces/card_renderer.h"
#include "framework/utilities.h"
#include "table/layout.h"

namespace kelto {

CardGrid KlondikeGrid(const TableGame& game, std::int32_t tableWidth) {
  return CardGrid::CentredAcross(game, KlondikeBase::TableauCount, tableWidth);
}

std::int32_t PlaceOnKlondikeGrid(Pile& pile, const TableGame& game, int column, int row,
                                 std::int32_t tableWidth, std::int32_t tableHeight) {
  const CardGrid grid = KlondikeGrid(game, tableWidth);
  return PlacePileAt(pile, grid.ColumnX(column), grid.RowY(row), tableWidth, tableHeight);
}

std::int32_t KlondikeWaste::Relayout(std::int32_t tableWidth, std::int32_t tableHeight) {
  return PlaceOnKlondikeGrid(*this, game_, 2, KlondikeTopRow, tableWidth, tableHeight);
}

// Integer division groups the cards: 1 to 3 lie at offset 0, 4 to 6 one step right, 7 to 9 two
// steps. The step is rounded before it is multiplied, so the groups stay evenly spaced; with
// PictureLeft() at 20 it is 16, and card 7 lies at 32.
std::int32_t KlondikeWaste::CardOffsetX(int i) const {
  return ((i - 1) / 3) * ((5 * PictureLeft()) / 6);
}

KlondikeTableau::KlondikeTableau(KlondikeBase& game, std::int16_t column, bool partialRuns)
    : AlternatingTableauPile(column), game_(game) {
  AppendRulesText("All faceup cards ");
  if (partialRuns) AppendRulesText("(in whole or in part) ");
  AppendRulesText("can be moved as a unit. ");
  AppendRulesText("Spaces can only be filled with Kings. ");
}

std::int32_t KlondikeTableau::Relayout(std::int32_t tableWidth, std::int32_t tableHeight) {
  SetStepY(IndexDepth());
  return PlaceOnKlondikeGrid(*this, game_, Number(), KlondikeTableauRow, tableWidth, tableHeight);
}

bool KlondikeTableau::Accepts(Card card) const {
  return AlternatingOrKingAccepts(ViewOf(*this), card);
}

void KlondikeTableau::AfterTopCardFlipped() {
  AlternatingTableauPile::AfterTopCardFlipped();
  if (!TopCardFaceUp()) return;
  if (game_.SendsAcesHome() && TopIsFaceUpAce(*this)) {
    AutoMoveTopCard();
  } else {
    SetStepY(IndexDepth());
  }
}

// With five cards left, the flags from position 6 upward are cleared and those of 1 to 5 stay.
void KlondikeTableau::AfterCardsLeft() {
  for (int i = Count() + 1; i <= RunFlagCount; ++i) SetRunStart(i, false);
}

std::int32_t KlondikeFoundation::Relayout(std::int32_t tableWidth, std::int32_t tableHeight) {
  return PlaceOnKlondikeGrid(*this, game_, 3 + FoundationNumber(), KlondikeTopRow, tableWidth,
                             tableHeight);
}

void KlondikeFoundation::AfterChange() {
  game_.CheckState();
}

KlondikeBase::KlondikeBase(TableWindow& table, int gameId)
    : PatienceGame(table, gameId), waste_(MakePile<KlondikeWaste>(*this)) {}

int KlondikeBase::CardsHome() const {
  int home = 0;
  for (const KlondikeFoundation* foundation : foundations_) {
    // The entries are null until LayTable has set them, so a count taken earlier gives 0.
    if (foundation != nullptr) home += foundation->Count();
  }
  return home;
}

std::uint16_t KlondikeBase::CardsLeft() const {
  return CardsLeftAfter(CardsHome());
}

// Row r gives one card to each column from r to 7, so column 3 gets two face-down cards and then
// its face-up one. That takes 28 cards, and a 52-card pack leaves 24 for stock.
void KlondikeBase::DealOnto(Pile& stock) {
  PackPile* pack = PackPileOf();
  if (pack == nullptr) return;
  for (int row = 1; row <= TableauCount; ++row) {
    for (int column = row; column <= TableauCount; ++column) {
      if (pack->IsEmpty()) return;
      pack->DealTopCardTo(Tableau(column), column == row);
    }
  }
  pack->MovePileTo(stock);
}

}  // namespace kelto
