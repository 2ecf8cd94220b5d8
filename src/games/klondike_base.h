// The Klondike family's table: seven tableaus, four foundations and a waste fanned in
// threes, laid out on a grid of eight columns; shared by Solitaire and Klondike.
#pragma once

#include <array>
#include <cstdint>

#include "engine/game.h"
#include "engine/standard_piles.h"

namespace kelto {

class KlondikeBase;

// Where the family's piles lie: seven columns centred across the table, the top row at
// its margin and the tableau row below it.
CardGrid KlondikeGrid(const TableGame& game, std::int32_t tableWidth);
inline constexpr int KlondikeTopRow = 1;
inline constexpr int KlondikeTableauRow = 2;

// The waste in column 2 of the top row, fanning right in groups of three.
class KlondikeWaste : public WastePile {
 public:
  explicit KlondikeWaste(KlondikeBase& game) : game_(game) {}

  std::int32_t Relayout(std::int32_t tableWidth, std::int32_t tableHeight) override;
  std::int32_t CardOffsetX(int i) const override;

 private:
  KlondikeBase& game_;
};

// A layout column built down in alternating colours whose space takes only a King.
class KlondikeTableau : public AlternatingTableauPile {
 public:
  // partialRuns: any face-up card may be moved with the cards on it, which the rules
  // text says.
  KlondikeTableau(KlondikeBase& game, std::int16_t column, bool partialRuns);

  std::int32_t Relayout(std::int32_t tableWidth, std::int32_t tableHeight) override;
  bool Accepts(Card card) const override;
  void AfterTopCardFlipped() override;

 protected:
  KlondikeBase& Game() const { return game_; }

 private:
  KlondikeBase& game_;
};

// A foundation built up in suit from Ace, in columns 4 to 7 of the top row.
class KlondikeFoundation : public InSuitFoundationPile {
 public:
  KlondikeFoundation(KlondikeBase& game, std::uint16_t number)
      : InSuitFoundationPile(number), game_(game) {}

  std::int32_t Relayout(std::int32_t tableWidth, std::int32_t tableHeight) override;

 protected:
  KlondikeBase& Game() const { return game_; }

 private:
  KlondikeBase& game_;
};

// The game base of Solitaire and Klondike: the waste, the tableaus and the foundations,
// the eight-column grid, cards left counted off the foundations, and the deal.
class KlondikeBase : public PatienceGame {
 public:
  static constexpr int TableauCount = 7;
  static constexpr int FoundationCount = 4;

  KlondikeBase(TableWindow& table, int gameId);

  std::uint16_t LayoutRows() const override { return 4; }
  std::uint16_t LayoutColumns() const override { return 8; }
  std::uint16_t CardsLeft() const override;

  // Whether an Ace turned up on a tableau goes home at once.
  virtual bool SendsAcesHome() const { return false; }

  KlondikeWaste& Waste() const { return waste_; }
  KlondikeTableau& Tableau(int column) const { return *tableaus_[Index(column)]; }
  KlondikeFoundation& Foundation(int number) const { return *foundations_[Index(number)]; }
  // Cards on the four foundations.
  int CardsHome() const;

 protected:
  // Seven columns dealt 1..7 cards with the top one face up, the rest moved onto stock.
  void DealOnto(Pile& stock);
  void SetTableau(int column, KlondikeTableau& pile) { tableaus_[Index(column)] = &pile; }
  void SetFoundation(int number, KlondikeFoundation& pile) { foundations_[Index(number)] = &pile; }

 private:
  static std::size_t Index(int oneBased) { return static_cast<std::size_t>(oneBased - 1); }

  KlondikeWaste& waste_;
  std::array<KlondikeTableau*, TableauCount> tableaus_{};
  std::array<KlondikeFoundation*, FoundationCount> foundations_{};
};

}  // namespace kelto
