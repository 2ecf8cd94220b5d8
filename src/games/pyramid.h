// Pyramid: 28 cards in seven overlapping rows, a hand turned one card at a time onto a
// waste, and cards discarded in pairs totalling 13 and Kings alone.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/game.h"
#include "engine/game_rules.h"
#include "engine/standard_piles.h"

namespace kelto {

class PyramidGame;

// Two cards whose ranks total 13, counting Ace 1, Jack 11 and Queen 12. A King pairs with
// nothing: it is discarded alone.
bool MakeThirteen(Card a, Card b);
// The row (1..7) of layout place n (1..28), numbered row by row from the apex.
int PyramidRowOf(int n);
// The two places of the row below that overlap place n (n + row, n + row + 1); none
// (0) for the bottom row.
int PyramidLeftChild(int n);

// Pyramid's rules on a position: the pack, the waste, the hand, the discard pile, layout
// places 1-28.
class PyramidRules : public GameRules {
 public:
  static constexpr int PackIndex = 0;
  static constexpr int WasteIndex = 1;
  static constexpr int HandIndex = 2;
  static constexpr int DiscardIndex = 3;
  static constexpr int LayoutIndex(int n) { return 3 + n; }
  static constexpr int Piles = 32;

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

  // A layout place (1..28) is covered while a place of the row below that overlaps it
  // holds its card.
  static bool IsCovered(const Position& p, int n);

 protected:
  void AfterCarry(Position& p, int from, int to) const override;
  bool Click(Position& p, int pile, int index) const override;

 private:
  static bool IsLayout(int pile) { return pile >= LayoutIndex(1) && pile <= LayoutIndex(28); }
  // Moves the top card of pile to the discard pile, then the card under it when it is the
  // top card's partner.
  static void DiscardTopPair(Position& p, int pile);
};
const GameRules& ThePyramidRules(std::int32_t variation = 0);

// A place of the pyramid. While the cards of the row below overlap it, it is covered:
// nothing can be done with it. Uncovered, its card pairs with a card dropped on it, and a
// King is discarded by a click.
class PyramidLayoutPile : public TableauPile {
 public:
  PyramidLayoutPile(PyramidGame& game, std::int16_t number);

  std::int32_t Relayout(std::int32_t tableWidth, std::int32_t tableHeight) override;
  bool Accepts(const Carried& carried) const override;
  // A King pairs with nothing, so it does not lift: pressing it is a click.
  bool CanDragCard(int i) const override;
  // A pair completed here goes to the discard pile.
  void AfterChange() override;
  bool OnTopCardClick() override;

 private:
  PyramidGame& game_;
};

// The hand above the left end of the bottom row: a click turns its top card up, the next
// click moves it to the waste. A King turned up is discarded by itself after a pause.
class PyramidHandPile : public HandPile {
 public:
  explicit PyramidHandPile(PyramidGame& game);

  std::int32_t Relayout(std::int32_t tableWidth, std::int32_t tableHeight) override;
  // The face-up top card lifts for a drag; let go where it was pressed, it counts as a
  // click.
  bool PutBackIsClick() const override { return true; }
  void AfterTopCardFlipped() override;
  bool OnTopCardClick() override;

 private:
  PyramidGame& game_;
};

// The waste above the right end of the bottom row; a hand card put on a waste card it
// makes 13 with discards both.
class PyramidWastePile : public WastePile {
 public:
  explicit PyramidWastePile(PyramidGame& game);

  std::int32_t Relayout(std::int32_t tableWidth, std::int32_t tableHeight) override;
  void AfterChange() override;

 private:
  PyramidGame& game_;
};

// Where discarded cards go: below the visible table. Every arrival has the game judged.
class PyramidDiscardPile : public DiscardPile {
 public:
  explicit PyramidDiscardPile(PyramidGame& game) : game_(game) {}

  std::int32_t Relayout(std::int32_t tableWidth, std::int32_t tableHeight) override;
  // Only a King is discarded alone.
  bool Accepts(const Carried& carried) const override;
  void AfterChange() override;

 private:
  PyramidGame& game_;
};

// Pyramid: won when all 52 cards are discarded; play is never judged blocked.
class PyramidGame : public PatienceGame {
 public:
  static constexpr int LayoutCount = 28;
  static constexpr int RowCount = 7;

  explicit PyramidGame(TableWindow& table);

  std::uint16_t LayoutRows() const override { return 4; }
  std::uint16_t LayoutColumns() const override { return 8; }
  // A wider gap on a wider table, at most 20 pixels.
  std::uint16_t CardGap() const override;
  std::uint16_t CardGapAt(std::int32_t tableWidth) const override;
  void Deal() override;
  // Layout place n is covered while a place of the row below that overlaps it holds a
  // card.
  bool IsCovered(int n) const;

  PyramidLayoutPile& Layout(int n) const { return *layout_[static_cast<std::size_t>(n - 1)]; }
  PyramidHandPile& Hand() const { return hand_; }
  PyramidWastePile& Waste() const { return waste_; }
  PyramidDiscardPile& Discard() const { return discard_; }

  // The top-left corner of layout place n on a table of this size.
  Point PlaceOf(int n, std::int32_t tableWidth, std::int32_t tableHeight) const;

 private:
  std::array<PyramidLayoutPile*, LayoutCount> layout_{};
  PyramidWastePile& waste_;
  PyramidHandPile& hand_;
  PyramidDiscardPile& discard_;
};

// Pyramid's game id: the number of its row in the game registry.
inline constexpr int PyramidId = 2;

// The game factory's maker for Pyramid.
std::unique_ptr<PatienceGame> MakePyramid(TableWindow& table, std::int32_t variation);

}  // namespace kelto
