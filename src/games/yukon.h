// Yukon: the whole pack dealt onto seven columns, many cards face up; any face-up card
// moves with everything on it, spaces take Kings, and the cards go home to four
// foundations.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/game.h"
#include "engine/game_rules.h"
#include "engine/standard_piles.h"
#include "table/layout.h"

namespace kelto {

// Yukon's rules on a position: the pack, foundations 1-4, tableaus 1-7.
class YukonRules : public GameRules {
 public:
  static constexpr int PackIndex = 0;
  static constexpr int FoundationIndex(int number) { return number; }
  static constexpr int TableauIndex(int column) { return 4 + column; }
  static constexpr int Piles = 12;

  int PileCount() const override { return Piles; }
  int Capacity(int) const override { return 52; }
  bool CanLift(const Position& p, int pile, int index) const override;
  bool Takes(const Position& p, int to, int from, int index) const override;
  bool IsDropTarget(const Position& p, int pile) const override;
  bool CanClick(const Position& p, int pile, int index) const override;
  Judgement Judge(const Position& p) const override;
  int CardsLeft(const Position& p) const override;
  bool IsPossible(const Position& p) const override;
  Position Dealt(std::uint32_t deal) const override;

 protected:
  bool Click(Position& p, int pile, int index) const override;

 private:
  static bool IsTableau(int pile) { return pile >= TableauIndex(1) && pile <= TableauIndex(7); }
  static bool IsFoundation(int pile) {
    return pile >= FoundationIndex(1) && pile <= FoundationIndex(4);
  }
};
const GameRules& TheYukonRules(std::int32_t variation = 0);

class YukonGame;

// A column built down in alternating colours, fanned from a staggered top so that the
// last dealt cards of columns 2 to 7 end level. Any face-up card may be dragged with the
// cards on it, in sequence or not; a space takes a King or a group headed by one.
class YukonTableau : public AlternatingTableauPile {
 public:
  YukonTableau(YukonGame& game, std::int16_t column);

  std::int32_t Relayout(std::int32_t tableWidth, std::int32_t tableHeight) override;
  bool Accepts(const Carried& carried) const override;
  bool CanDragRun(int i) const override;

 private:
  YukonGame& game_;
};

// A foundation in the rightmost column, the four of them centred down the table. Every
// card arriving on it has the game judged.
class YukonFoundation : public InSuitFoundationPile {
 public:
  YukonFoundation(YukonGame& game, std::uint16_t number)
      : InSuitFoundationPile(number), game_(game) {}

  std::int32_t Relayout(std::int32_t tableWidth, std::int32_t tableHeight) override;
  void AfterChange() override;

 private:
  YukonGame& game_;
};

// Yukon. Its piles are made once and put back on the table at every deal, after the new
// pack pile, so every deal leaves the same table: the sizer, the pack pile, tableaus 1-7
// and foundations 1-4.
class YukonGame : public PatienceGame {
 public:
  static constexpr int TableauCount = 7;
  static constexpr int FoundationCount = 4;

  explicit YukonGame(TableWindow& table);

  std::uint16_t LayoutRows() const override { return 5; }
  std::uint16_t LayoutColumns() const override { return 8; }
  void Start() override;
  void Deal() override;

  YukonTableau& Tableau(int column) const { return *tableaus_[Index(column)]; }
  YukonFoundation& Foundation(int number) const { return *foundations_[Index(number)]; }
  // The eight columns centred across the table: the tableaus, then the foundations.
  CardGrid Grid(std::int32_t tableWidth) const;

 private:
  static std::size_t Index(int oneBased) { return static_cast<std::size_t>(oneBased - 1); }

  std::array<YukonFoundation*, FoundationCount> foundations_{};
  std::array<YukonTableau*, TableauCount> tableaus_{};
};

// Yukon's game id: the number of its row in the game registry.
inline constexpr int YukonId = 6;

// The game factory's maker for Yukon; it has no variations to take.
std::unique_ptr<PatienceGame> MakeYukon(TableWindow& table, std::int32_t variation);

}  // namespace kelto
