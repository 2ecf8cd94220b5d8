/*
 * Sets up Solitaire on the shared Klondike base, adding a hand that turns cards onto the waste and
 * takes them back when it is empty. The variation picks an entry of TurnLimits, from which both
 * the table's CardsPerTurn and the rules objects take their number of cards, so the two stay in
 * step.
 */
#include "games/solitaire.h"

#include <array>

#include "engine/catalogue.h"

namespace kelto {

namespace {

// The turning loop's limit for each variation: cards turn while a count from 1 stays
// below it, three for the standard game and one for "Deal Singles".
constexpr std::array<int, 2> TurnLimits{4, 2};

}  // namespace

void SolitaireTableau::AfterChange() {
  Game().CheckState();
}

SolitaireFoundation::SolitaireFoundation(KlondikeBase& game, std::uint16_t number)
    : KlondikeFoundation(game, number) {
  AppendRulesText("The top card is always available for play back to the Tableaus.");
}

SolitaireHand::SolitaireHand(SolitaireGame& game) : StockPile("Hand"), game_(game) {
  SetOutlined(true);
  SetHasEmptyMarker(true);
  SetMarkerLit(true);
}

std::int32_t SolitaireHand::Relayout(std::int32_t tableWidth, std::int32_t tableHeight) {
  return PlaceOnKlondikeGrid(*this, game_, 1, KlondikeTopRow, tableWidth, tableHeight);
}

bool SolitaireHand::OnTopCardClick() {
  const int limit = game_.CardsPerTurn() + 1;
  // The loop also ends when the hand runs out: with two cards left, a turn of three moves just
  // those two.
  for (int n = 1; !IsEmpty() && n < limit; ++n) MoveTopCardTo(game_.Waste());
  return false;
}

void SolitaireHand::OnEmptyClick() {
  game_.Waste().GatherInto(*this);
  TurnOver();
}

SolitaireGame::SolitaireGame(std::int32_t variation, TableWindow& table)
    : KlondikeBase(table, SolitaireId), hand_(MakePile<SolitaireHand>(*this)) {
  SetVariation(variation);
  // The hand is made in the initializer list because the table is laid around it.
  LayTable<SolitaireTableau, SolitaireFoundation>(hand_);
}

std::string SolitaireGame::VariationName(std::int32_t index) const {
  return index == DealSingles ? "Deal Singles" : "Standard";
}

int SolitaireGame::CardsPerTurn() const {
  const auto v = static_cast<std::size_t>(CurrentVariation());
  // A negative variation becomes a huge unsigned value, so it fails the size test like any other
  // unknown one and gets the standard 4 - 1 = 3 cards.
  return (v < TurnLimits.size() ? TurnLimits[v] : TurnLimits[0]) - 1;
}

const GameRules& TheSolitaireRules(std::int32_t variation) {
  using Style = KlondikeFamilyRules::Style;
  static const KlondikeFamilyRules standard(Style{.cardsPerTurn = TurnLimits[0] - 1});
  static const KlondikeFamilyRules singles(Style{.cardsPerTurn = TurnLimits[1] - 1});
  return variation == SolitaireGame::DealSingles ? singles : standard;
}

void SolitaireGame::Deal() {
  DealOnto(hand_);
}

std::unique_ptr<PatienceGame> MakeSolitaire(TableWindow& table, std::int32_t variation) {
  return std::make_unique<SolitaireGame>(variation, table);
}

}  // namespace kelto
