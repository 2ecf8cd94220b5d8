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
  if (TopCardFaceUp()) {
    MoveTopCardTo(game_.Waste());
    return false;
  }
  return HandPile::OnTopCardClick();
}

KlondikeGame::KlondikeGame(TableWindow& table)
    : KlondikeBase(table, KlondikeId), hand_(MakePile<KlondikeHand>(*this)) {
  for (int column = 1; column <= TableauCount; ++column) {
    auto& tableau = MakePile<KlondikeTableau>(*this, static_cast<std::int16_t>(column), false);
    SetTableau(column, tableau);
    AddPile(tableau);
  }
  for (int number = 1; number <= FoundationCount; ++number) {
    auto& foundation = MakePile<KlondikeFoundation>(*this, static_cast<std::uint16_t>(number));
    SetFoundation(number, foundation);
    AddPile(foundation);
  }
  AddPile(hand_);
  AddPile(Waste());
}

void KlondikeGame::Deal() {
  DealOnto(hand_);
}

std::unique_ptr<PatienceGame> MakeKlondike(TableWindow& table, std::int32_t) {
  return std::make_unique<KlondikeGame>(table);
}

}  // namespace kelto
