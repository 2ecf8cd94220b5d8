/*
 * Sets up Klondike on top of the shared family code: the hand's click behaviour, the table with
 * whole-run columns, and the style that makes KlondikeFamilyRules play the same game on a
 * position.
 */
#include "games/klondike.h"

#include "engine/catalogue.h"

namespace kelto {

KlondikeHand::KlondikeHand(KlondikeGame& game) : HandPile(52, 0), game_(game) {}

std::int32_t KlondikeHand::Relayout(std::int32_t tableWidth, std::int32_t tableHeight) {
  return PlaceOnKlondikeGrid(*this, game_, 1, KlondikeTopRow, tableWidth, tableHeight);
}

void KlondikeHand::AfterTopCardFlipped() {
  if (TopIsFaceUpAce(*this)) AutoMoveTopCard();
}

bool KlondikeHand::OnTopCardClick() {
  // A card already turned up goes to the waste; otherwise the base class handles the click.
  if (TopCardFaceUp()) {
    MoveTopCardTo(game_.Waste());
    return false;
  }
  return HandPile::OnTopCardClick();
}

KlondikeGame::KlondikeGame(TableWindow& table)
    : KlondikeBase(table, KlondikeId), hand_(MakePile<KlondikeHand>(*this)) {
  // Columns whose runs move only whole.
  LayTable<KlondikeTableau, KlondikeFoundation>(hand_, false);
}

const GameRules& TheKlondikeRules(std::int32_t) {
  // Zero cardsPerTurn selects the turn-then-play branch of Click, and 52 matches the capacity
  // given to KlondikeHand.
  static const KlondikeFamilyRules rules(KlondikeFamilyRules::Style{.partialRuns = false,
                                                                    .cardsPerTurn = 0,
                                                                    .redeals = false,
                                                                    .acesHome = true,
                                                                    .handCapacity = 52});
  return rules;
}

void KlondikeGame::Deal() {
  DealOnto(hand_);
}

std::unique_ptr<PatienceGame> MakeKlondike(TableWindow& table, std::int32_t) {
  return std::make_unique<KlondikeGame>(table);
}

}  // namespace kelto
