// Gaps: the pack dealt face up in four rows of thirteen with the Aces taken out; a gap
// takes the next higher card in suit of the card on its left, a gap at a row's left end
// any Two. One redeal when play is blocked.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include <vector>

#include "engine/game.h"
#include "engine/game_rules.h"
#include "engine/standard_piles.h"

namespace kelto {

class GapsGame;

inline constexpr int GapsRows = 4;
inline constexpr int GapsColumns = 13;
inline constexpr int GapsPositions = GapsRows * GapsColumns;

// The board as the rules see it: for each position 1..52 (row by row, left to right) the
// face key of the card lying there, 0 for a gap.
struct GapsBoard {
  std::array<std::uint8_t, GapsPositions> keys{};

  std::uint8_t At(int position) const { return keys[static_cast<std::size_t>(position - 1)]; }
  void Set(int position, std::uint8_t key) { keys[static_cast<std::size_t>(position - 1)] = key; }
};

// Position p lies in the first column of its row.
bool IsRowStart(int position);
// The position of a row and column, both counted from 1.
constexpr int GapsPosition(int row, int column) {
  return (row - 1) * GapsColumns + column;
}
// Whether the gap at position takes the card of key: a Two at a row start, elsewhere the
// next higher card in suit of the card on the left. Nothing goes right of a King or of
// another gap, and nothing onto a card.
bool CanFillGap(const GapsBoard& board, int position, int key);
// How many cards of a row (1..4) lie in place: a Two in the first column, then each card
// one higher in suit than the one on its left, unbroken.
int RunInPlace(const GapsBoard& board, int row);
// Every gap lies in an unbroken stretch of gaps that begins right after a King: no card
// can move. A board without gaps is not blocked.
bool IsBlockedBoard(const GapsBoard& board);

// The order the cards gathered at a redeal are dealt again in, the last to be dealt first:
// gathered (face down, in the order they were taken up) shuffled by the deal's own
// generator, so that the same deal always redeals alike.
std::vector<Card> RedealOrder(std::vector<Card> gathered, std::uint32_t deal);

// Gaps' rules on a position: the pack, the Aces out of play, positions 1-52; one kept
// value, the redeals left.
class GapsRules : public GameRules {
 public:
  static constexpr int PackIndex = 0;
  static constexpr int OutOfPlayIndex = 1;
  static constexpr int PositionIndex(int position) { return 1 + position; }
  static constexpr int Piles = 2 + GapsPositions;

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
  // Only the cards that fit one of the four gaps can move: those are looked for.
  std::vector<Move> LegalMoves(const Position& p) const override;

  // The board as the rules see it; without the card of pile skip (lifted from there).
  static GapsBoard BoardOf(const Position& p, int skip = -1);
  // The redeal: the cards not in place gathered, shuffled and dealt again after the gap
  // each row keeps right after its run in place; one redeal fewer left.
  static void Redeal(Position& p);

 protected:
  void AfterCarry(Position& p, int from, int to) const override;
  bool Click(Position& p, int pile, int index) const override;

 private:
  static bool IsBoard(int pile) {
    return pile >= PositionIndex(1) && pile <= PositionIndex(GapsPositions);
  }
};
const GameRules& TheGapsRules(std::int32_t variation = 0);

// One place of the board, holding one card or none.
class GapPile : public RunPile {
 public:
  GapPile(GapsGame& game, std::int16_t position);

  std::int32_t Relayout(std::int32_t tableWidth, std::int32_t tableHeight) override;
  bool Accepts(const Carried& carried) const override;
  // Has the game judged after every change outside the deal and the redeal.
  void AfterChange() override;

 private:
  GapsGame& game_;
};

// Gaps: won when each row reads Two to King of one suit from its left end.
class GapsGame : public PatienceGame {
 public:
  explicit GapsGame(TableWindow& table);

  std::uint16_t LayoutRows() const override { return 4; }
  std::uint16_t LayoutColumns() const override { return 14; }
  std::uint16_t CardGap() const override { return 3; }
  void Deal() override;
  // The first time: the warning, then the cards not in place are shuffled and dealt again.
  // With no redeal left: the game-over box.
  void ShowBlocked() override;
  // The redeal left is part of the position: "RedealsLeft", 0 or 1.
  std::vector<NamedValue> KeptValues() const override;
  bool CanTakeValues(const std::vector<NamedValue>& values) const override;
  void TakeValues(const std::vector<NamedValue>& values) override;

  GapPile& Position(int position) const {
    return *positions_[static_cast<std::size_t>(position - 1)];
  }
  // The four Aces out of play: a pile that is never shown and takes no input, so that the
  // table still holds the whole pack.
  DiscardPile& OutOfPlay() const { return outOfPlay_; }
  // The top card of every position as the rules see it.
  GapsBoard Board() const;
  int RedealsLeft() const { return redealsLeft_; }
  // While the deal or the redeal moves cards, nothing is judged.
  bool Redealing() const { return redealing_; }

 private:
  std::array<GapPile*, GapsPositions> positions_{};
  DiscardPile& outOfPlay_;
  int redealsLeft_ = 1;
  bool redealing_ = false;
};

// The game id of Gaps: the number of its row in the game registry.
inline constexpr int GapsId = 4;

// The game factory's maker for Gaps.
std::unique_ptr<PatienceGame> MakeGaps(TableWindow& table, std::int32_t variation);

}  // namespace kelto
