// Solitaire: the seven-column patience turning its hand three cards at a time, or one at
// a time in "Deal Singles".
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "games/klondike_base.h"

namespace kelto {

class SolitaireGame;

// A Solitaire column: any face-up card may be dragged with the cards on it, and every
// change of the column has the game judged.
class SolitaireTableau : public KlondikeTableau {
 public:
  SolitaireTableau(KlondikeBase& game, std::int16_t column) : KlondikeTableau(game, column, true) {}
  void AfterChange() override;
};

// A Solitaire foundation: its cards may be played back to the tableaus.
class SolitaireFoundation : public KlondikeFoundation {
 public:
  SolitaireFoundation(KlondikeBase& game, std::uint16_t number);
};

// The hand in column 1 of the top row: a click turns cards onto the waste, a click on the
// empty hand takes the waste back, as often as the player likes.
class SolitaireHand : public StockPile {
 public:
  explicit SolitaireHand(SolitaireGame& game);

  std::int32_t Relayout(std::int32_t tableWidth, std::int32_t tableHeight) override;
  bool OnTopCardClick() override;
  void OnEmptyClick() override;

 private:
  SolitaireGame& game_;
};

// Solitaire, standard (three cards a turn) or "Deal Singles" (one).
class SolitaireGame : public KlondikeBase {
 public:
  static constexpr std::int32_t DealSingles = 1;

  SolitaireGame(std::int32_t variation, TableWindow& table);

  std::int32_t MaxVariation() const override { return 1; }
  std::string VariationName(std::int32_t index) const override;
  void Deal() override;

  SolitaireHand& Hand() const { return hand_; }
  // How many cards one click on the hand turns over.
  int CardsPerTurn() const;

 private:
  SolitaireHand& hand_;
};

// Solitaire's game id: the number of its row in the game registry.
inline constexpr int SolitaireId = 0;

// Solitaire's rules in a variation: three cards a turn, or one in "Deal Singles".
const GameRules& TheSolitaireRules(std::int32_t variation);

// The game factory's maker for Solitaire, in the variation asked for.
std::unique_ptr<PatienceGame> MakeSolitaire(TableWindow& table, std::int32_t variation);

}  // namespace kelto
