// The Klondike family's table: seven tableaus, four foundations and a waste fanned in
// threes, laid out on a grid of eight columns; shared by Solitaire and Klondike.
#pragma once

#include <array>
#include <cstdint>

#include "engine/game.h"
#include "engine/game_rules.h"
#include "engine/standard_piles.h"

namespace kelto {

// The rules of Solitaire and Klondike on a position. The piles, as the games keep them:
// the pack, the waste, the hand, tableaus 1-7, foundations 1-4.
class KlondikeFamilyRules : public GameRules {
 public:
  static constexpr int PackIndex = 0;
  static constexpr int WasteIndex = 1;
  static constexpr int HandIndex = 2;
  static constexpr int TableauIndex(int column) { return 2 + column; }
  static constexpr int FoundationIndex(int number) { return 9 + number; }
  static constexpr int Piles = 14;

  // What tells the two games apart.
  struct Style {
    // Any face-up card moves with the cards on it (Solitaire); else a run moves only from
    // where a card was turned up as the top card (Klondike).
    bool partialRuns = true;
    // A click on a face-down hand turns this many cards onto the waste (Solitaire); 0:
    // it turns its top card up, and a face-up top card goes to the waste (Klondike).
    int cardsPerTurn = 3;
    // The waste goes back to the empty hand as often as the player likes (Solitaire).
    bool redeals = true;
    // An Ace turned up goes home at once (Klondike).
    bool acesHome = false;
    int handCapacity = 104;
  };

  explicit KlondikeFamilyRules(Style style) : style_(style) {}

  int PileCount() const override { return Piles; }
  int Capacity(int pile) const override;
  bool CanLift(const Position& p, int pile, int index) const override;
  bool Takes(const Position& p, int to, int from, int index) const override;
  bool IsDropTarget(const Position& p, int pile) const override;
  bool CanClick(const Position& p, int pile, int index) const override;
  Judgement Judge(const Position& p) const override;
  int CardsLeft(const Position& p) const override;
  bool IsPossible(const Position& p) const override;
  Position Dealt(std::uint32_t deal) const override;

  // Whether a run may be dragged from card i of a tableau (below its top card).
  static bool CanDragRunFrom(bool partialRuns, std::span<const Card> cards, bool runStart, int i);

 protected:
  void AfterCarry(Position& p, int from, int to) const override;
  bool Click(Position& p, int pile, int index) const override;

 private:
  static bool IsTableau(int pile) { return pile >= TableauIndex(1) && pile <= TableauIndex(7); }
  static bool IsFoundation(int pile) {
    return pile >= FoundationIndex(1) && pile <= FoundationIndex(4);
  }
  // Sends the top card of pile to the last foundation that takes it; whether one did.
  static bool SendHome(Position& p, int pile);

  Style style_;
};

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
  bool Accepts(const Carried& carried) const override;
  bool CanDragRun(int i) const override;
  void AfterTopCardFlipped() override;
  void AfterChange() override {}
  void AfterCardsLeft() override;
  // Klondike's runs move by their flags, so the flags are part of its position.
  bool KeepsRunFlags() const override { return !partialRuns_; }

 protected:
  KlondikeBase& Game() const { return game_; }

 private:
  KlondikeBase& game_;
  bool partialRuns_;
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
