// Pyramid: 28 cards in seven overlapping rows, a hand turned one card at a time onto a
// waste, and cards discarded in pairs totalling 13 and Kings alone.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/game.h"
#include "engine/standard_piles.h"

namespace kelto {

class PyramidGame;

// Two cards whose ranks total 13, counting Ace 1, Jack 11 and Queen 12. A King pairs with
// nothing: it is discarded alone.
bool MakeThirteen(Card a, Card b);
// The row (1..7) of layout place n (1..28), numbered row by row from the apex.
int PyramidRowOf(int n);

// A place of the pyramid. While the cards of the row below overlap it, it is covered:
// nothing can be done with it. Uncovered, its card pairs with a card dropped on it, and a
// King is discarded by a click.
class PyramidLayoutPile : public TableauPile {
 public:
  PyramidLayoutPile(PyramidGame& game, std::int16_t number);

  std::int32_t Relayout(std::int32_t tableWidth, std::int32_t tableHeight) override;
  bool Accepts(Card card) const override;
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
  bool OnMouseUp(std::int32_t x, std::int32_t y) override;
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
  bool Accepts(Card card) const override;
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
  std::uint16_t CardsLeft() const override;
  void Deal() override;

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

// The game factory's maker for Pyramid.
std::unique_ptr<PatienceGame> MakePyramid(TableWindow& table, std::int32_t variation);

}  // namespace kelto
