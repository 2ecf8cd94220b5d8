// Golf: seven columns of five face-up cards played one by one onto a single foundation,
// one rank up or down regardless of suit, with a stock turned onto it a card a click.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/game.h"
#include "engine/game_rules.h"
#include "engine/standard_piles.h"

namespace kelto {

class GolfGame;

// Whether a foundation whose top card is top takes card: one rank above, or one below
// unless top is an Ace; nothing on a King, no wrap between Ace and King, suits ignored.
// An empty foundation takes nothing.
bool GolfFoundationTakes(Card top, Card card);

// Golf's rules on a position: the pack, the stock, the foundation, columns 1-7. Nothing
// is ever lifted: every move is a click.
class GolfRules : public GameRules {
 public:
  static constexpr int PackIndex = 0;
  static constexpr int StockIndex = 1;
  static constexpr int FoundationIndex = 2;
  static constexpr int ColumnIndex(int column) { return 2 + column; }
  static constexpr int Piles = 10;

  int PileCount() const override { return Piles; }
  int Capacity(int pile) const override { return pile == StockIndex ? 104 : 52; }
  bool CanLift(const Position& p, int pile, int index) const override;
  bool Takes(const Position& p, int to, int from, int index) const override;
  bool IsDropTarget(const Position& p, int pile) const override;
  bool CanClick(const Position& p, int pile, int index) const override;
  Judgement Judge(const Position& p) const override;
  int CardsLeft(const Position& p) const override;
  bool IsPossible(const Position& p) const override;
  Position Dealt(std::uint32_t deal) const override;

  // Whether the top card of column may be played to the foundation.
  static bool Plays(const Position& p, int column);

 protected:
  bool Click(Position& p, int pile, int index) const override;
};
const GameRules& TheGolfRules(std::int32_t variation = 0);

// A column of the layout: a click on its top card plays it to the foundation when it fits.
// No card is ever dragged off it. The columns and the stock act in OnTopCardClick, which
// runs once for each click a release ends (not on the press, not on the second press of a
// double click): rapid clicks each act, and a double click acts twice.
class GolfColumnPile : public RunPile {
 public:
  GolfColumnPile(GolfGame& game, std::int16_t column);

  std::int32_t Relayout(std::int32_t tableWidth, std::int32_t tableHeight) override;
  bool CanDragCard(int i) const override;
  bool OnTopCardClick() override;
  bool TopClickIsFinal() const override { return true; }
  // The columns have no name of their own; a player calls them columns.
  std::string SpokenName() const override { return "Column"; }

 private:
  GolfGame& game_;
};

// The stock under column 3: each click turns its top card onto the foundation, whatever
// the columns hold.
class GolfStockPile : public StockPile {
 public:
  explicit GolfStockPile(GolfGame& game);

  std::int32_t Relayout(std::int32_t tableWidth, std::int32_t tableHeight) override;
  bool OnTopCardClick() override;
  bool TopClickIsFinal() const override { return true; }

 private:
  GolfGame& game_;
};

// The one foundation, centred under the columns. The player never acts on it: it stays
// disabled, so clicks, drops and right clicks pass over it.
class GolfFoundationPile : public DiscardPile {
 public:
  explicit GolfFoundationPile(GolfGame& game);

  std::int32_t Relayout(std::int32_t tableWidth, std::int32_t tableHeight) override;
  bool Accepts(const Carried& carried) const override;
  // Turns an arriving card face up, then has the game judged.
  void AfterChange() override;

 private:
  GolfGame& game_;
};

// Golf: all 52 cards to the foundation to win; over once the stock is empty and no
// column card fits.
class GolfGame : public PatienceGame {
 public:
  static constexpr int ColumnCount = 7;
  static constexpr int CardsPerColumn = 5;

  explicit GolfGame(TableWindow& table);

  std::uint16_t LayoutRows() const override { return 4; }
  std::uint16_t LayoutColumns() const override { return 8; }
  void Deal() override;

  GolfColumnPile& Column(int column) const {
    return *columns_[static_cast<std::size_t>(column - 1)];
  }
  GolfStockPile& Stock() const { return stock_; }
  GolfFoundationPile& Foundation() const { return foundation_; }
  // Where the piles lie for a table of this size: the block of columns with the row of
  // stock and foundation below it, centred together.
  CardGrid ColumnGrid(std::int32_t tableWidth, std::int32_t tableHeight) const;
  // The top of the row of stock and foundation.
  std::int32_t StockRowY(std::int32_t tableWidth, std::int32_t tableHeight) const;

 private:
  std::array<GolfColumnPile*, ColumnCount> columns_{};
  GolfStockPile& stock_;
  GolfFoundationPile& foundation_;
};

// Golf's game id: the number of its row in the game registry.
inline constexpr int GolfId = 3;

// The game factory's maker for Golf.
std::unique_ptr<PatienceGame> MakeGolf(TableWindow& table, std::int32_t variation);

}  // namespace kelto
