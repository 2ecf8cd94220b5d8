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
// Places pile at a column and row of that grid, as its Relayout answers.
std::int32_t PlaceOnKlondikeGrid(Pile& pile, const TableGame& game, int column, int row,
                                 std::int32_t tableWidth, std::int32_t tableHeight);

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
// A run may be dragged from where a card was turned face up as the top card, for as long
// as that card lies there: the flags of the positions cards leave are cleared, so cards
// put there later never inherit one, and taking cards off the top leaves the flags of
// the cards below as they were.
class KlondikeTableau : public AlternatingTableauPile {
 public:
  // partialRuns: any face-up card may be moved with the cards on it, which the rules
  // text says.
  KlondikeTableau(KlondikeBase& game, std::int16_t column, bool partialRuns);

  std::int32_t Relayout(std::int32_t tableWidth, std::int32_t tableHeight) override;
  bool Accepts(Card card) const override;
  void AfterTopCardFlipped() override;
  void AfterChange() override {}
  void AfterCardsLeft() override;

 protected:
  KlondikeBase& Game() const { return game_; }

 private:
  KlondikeBase& game_;
};

// A foundation built up in suit from Ace, in columns 4 to 7 of the top row. Every card
// arriving on it has the game judged, so a win is announced however its last card came.
class KlondikeFoundation : public InSuitFoundationPile {
 public:
  KlondikeFoundation(KlondikeBase& game, std::uint16_t number)
      : InSuitFoundationPile(number), game_(game) {}

  std::int32_t Relayout(std::int32_t tableWidth, std::int32_t tableHeight) override;
  void AfterChange() override;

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
  // Makes the columns and foundations of the given kinds (each column made with extra
  // after its game and number) and lays the table in the family's order: tableaus 1-7,
  // foundations 1-4, hand, waste.
  template <typename TableauKind, typename FoundationKind, typename... Extra>
  void LayTable(Pile& hand, Extra... extra) {
    for (int column = 1; column <= TableauCount; ++column) {
      auto& tableau = MakePile<TableauKind>(*this, static_cast<std::int16_t>(column), extra...);
      SetTableau(column, tableau);
      AddPile(tableau);
    }
    for (int number = 1; number <= FoundationCount; ++number) {
      auto& foundation = MakePile<FoundationKind>(*this, static_cast<std::uint16_t>(number));
      SetFoundation(number, foundation);
      AddPile(foundation);
    }
    AddPile(hand);
    AddPile(Waste());
  }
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
