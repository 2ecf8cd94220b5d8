// Klondike: the seven-column patience with a one-pass hand turned a card at a time, Aces
// going home by themselves and runs moved only whole.
#pragma once

#include <cstdint>
#include <memory>

#include "games/klondike_base.h"

namespace kelto {

class KlondikeGame;

// The hand in column 1 of the top row, never redealt: a click turns its top card face up,
// an Ace turned up goes home at once, and a double click on a face-up top card lays it
// on the waste.
class KlondikeHand : public HandPile {
 public:
  explicit KlondikeHand(KlondikeGame& game);

  std::int32_t Relayout(std::int32_t tableWidth, std::int32_t tableHeight) override;
  void AfterTopCardFlipped() override;
  bool OnTopCardClick() override;

 private:
  KlondikeGame& game_;
};

// Klondike, which has only its standard game.
class KlondikeGame : public KlondikeBase {
 public:
  explicit KlondikeGame(TableWindow& table);

  bool SendsAcesHome() const override { return true; }
  void Deal() override;

  KlondikeHand& Hand() const { return hand_; }

 private:
  KlondikeHand& hand_;
};

// Klondike's game id: the number of its row in the game registry.
inline constexpr int KlondikeId = 1;

// Klondike's rules.
const GameRules& TheKlondikeRules(std::int32_t variation = 0);

// The game factory's maker for Klondike; it has no variations to take.
std::unique_ptr<PatienceGame> MakeKlondike(TableWindow& table, std::int32_t variation);

}  // namespace kelto
