// Spider: two packs in ten columns built down regardless of suit. Only cards in one suit
// move as a group, a whole suit from King down to Ace goes to one of eight discard piles,
// and the hand deals a row of ten whenever no column is empty.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/game.h"
#include "engine/game_rules.h"
#include "engine/standard_piles.h"

namespace kelto {

class SpiderGame;

// Whether cards i..top of a column lie in one unbroken run of one suit, each face up and
// one rank below the card under it, so that they move together.
bool IsSuitRunFrom(std::span<const Card> cards, int i);
// Whether carried cards are a whole suit, King (at the bottom) down to Ace.
bool IsWholeSuit(std::span<const Card> cards);

// Spider's rules on a position: the pack, the hand, tableaus 1-10, discard piles 1-8.
class SpiderRules : public GameRules {
 public:
  static constexpr int PackIndex = 0;
  static constexpr int HandIndex = 1;
  static constexpr int TableauIndex(int column) { return 1 + column; }
  static constexpr int DiscardIndex(int number) { return 11 + number; }
  static constexpr int Piles = 20;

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

  // A row can be dealt: no column is empty.
  static bool CanDealRow(const Position& p);

 protected:
  bool Click(Position& p, int pile, int index) const override;

 private:
  static bool IsTableau(int pile) { return pile >= TableauIndex(1) && pile <= TableauIndex(10); }
  static bool IsDiscard(int pile) { return pile >= DiscardIndex(1) && pile <= DiscardIndex(8); }
};
const GameRules& TheSpiderRules(std::int32_t variation = 0);

// A column, fanned down, built down regardless of suit; a space takes any card or group.
// It holds every card of both packs, so no card dealt or dropped onto it is ever lost.
class SpiderTableauPile : public DownTableauPile {
 public:
  static constexpr std::uint16_t Capacity = 104;

  SpiderTableauPile(SpiderGame& game, std::int16_t column);

  std::int32_t Relayout(std::int32_t tableWidth, std::int32_t tableHeight) override;
  bool Accepts(const Carried& carried) const override;
  // A group moves from any card of the unbroken one-suit run that ends at the top,
  // judged from the cards as they lie now.
  bool CanDragRun(int i) const override;

 private:
  SpiderGame& game_;
};

// The hand in the first of the eleven columns: a click deals a row of ten face up, one
// onto every column, once no column is empty.
class SpiderHandPile : public StockPile {
 public:
  explicit SpiderHandPile(SpiderGame& game);

  std::int32_t Relayout(std::int32_t tableWidth, std::int32_t tableHeight) override;
  bool OnTopCardClick() override;

 private:
  SpiderGame& game_;
};

// One of the eight discard piles along the bottom of the table: it takes a complete run
// from King down to Ace in one suit, and gives nothing back.
class SpiderDiscardPile : public DiscardPile {
 public:
  SpiderDiscardPile(SpiderGame& game, std::int16_t number);

  std::int32_t Relayout(std::int32_t tableWidth, std::int32_t tableHeight) override;
  bool Accepts(const Carried& carried) const override;
  bool CanDragCard(int i) const override;
  // Every run put away has the game judged.
  void AfterChange() override;

 private:
  SpiderGame& game_;
};

// Spider, dealt from two packs; won when all 104 cards lie on the discard piles.
class SpiderGame : public PatienceGame {
 public:
  static constexpr int TableauCount = 10;
  static constexpr int DiscardCount = 8;
  // The columns of the layout grid: the hand's, then the ten tableaus'.
  static constexpr int GridColumns = 11;

  explicit SpiderGame(TableWindow& table);

  std::uint16_t LayoutRows() const override { return 6; }
  std::uint16_t LayoutColumns() const override { return GridColumns; }
  void Deal() override;
  void Start() override;

  SpiderTableauPile& Tableau(int column) const { return *tableaus_[Index(column)]; }
  SpiderHandPile& Hand() const { return hand_; }
  SpiderDiscardPile& Discard(int number) const { return *discards_[Index(number)]; }

  // Where the piles lie: the eleven columns centred across the top of the table, the
  // discard row along its bottom.
  CardGrid Grid(std::int32_t tableWidth) const;
  std::int32_t DiscardRowY(std::int32_t tableHeight) const;
  std::int32_t DiscardX(int number, std::int32_t tableWidth) const;

 private:
  static std::size_t Index(int oneBased) { return static_cast<std::size_t>(oneBased - 1); }

  std::array<SpiderTableauPile*, TableauCount> tableaus_{};
  SpiderHandPile& hand_;
  std::array<SpiderDiscardPile*, DiscardCount> discards_{};
};

// Spider's game id: the number of its row in the game registry.
inline constexpr int SpiderId = 5;

// The game factory's maker for Spider; it has no variations.
std::unique_ptr<PatienceGame> MakeSpider(TableWindow& table, std::int32_t variation);

}  // namespace kelto
