// A game's rules as pure functions of a position: what the player may lift and where it
// may go, what a click does, the position a move leads to with everything the game then
// does by itself, and the judgement. The table, the driver and every other user of the
// rules ask these same functions, so they cannot disagree.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/move.h"
#include "engine/position.h"

namespace kelto {

// Where a game stands.
enum class Judgement : std::uint8_t {
  Playing,
  Won,
  // No move can be made, but the game offers a way on (the Gaps redeal).
  Blocked,
  // No move can be made and none is left: the game is lost.
  Over,
};

// The rules of one game (in one variation). Piles are named by their index in the game's
// position; the pack pile is always index 0.
class GameRules {
 public:
  virtual ~GameRules() = default;

  // How many piles a position of the game holds.
  virtual int PileCount() const = 0;
  // The most cards a pile may hold.
  virtual int Capacity(int pile) const = 0;

  // Whether a press on card index of pile picks it up, with the cards on it.
  virtual bool CanLift(const Position& p, int pile, int index) const = 0;
  // Whether pile to takes the cards lying on from at index and up, as p shows them before
  // they are lifted. This is the pile's own judgement of the cards; where the player can
  // drop at all is IsDropTarget's.
  virtual bool Takes(const Position& p, int to, int from, int index) const = 0;
  // Whether cards let go over pile can land there (it takes input and lies on the table).
  virtual bool IsDropTarget(const Position& p, int pile) const = 0;
  // Whether a click on card index of pile (0: on the pile while it is empty) reaches the
  // pile's click actions: the top card only, and nothing on a pile covered by another.
  virtual bool CanClick(const Position& p, int pile, int index) const;

  // Whether the move is one the player can make here and changes the position.
  bool IsLegal(const Position& p, const Move& move) const;
  // Makes the move on p with everything that follows by itself. Answers false, leaving p
  // as it was, when the move is not legal.
  bool Apply(Position& p, const Move& move) const;
  // Every legal move: the carries in the order of their piles, places and targets, then
  // the clicks in the order of their piles. A game may find them faster its own way, in
  // the same order.
  virtual std::vector<Move> LegalMoves(const Position& p) const;

  virtual Judgement Judge(const Position& p) const = 0;
  // How many cards are still to be played home.
  virtual int CardsLeft(const Position& p) const = 0;
  // Whether p could be a position of this game: its piles, exactly the packs' cards, and
  // each card where its pile's kind allows it (face, order, which piles may hold it).
  virtual bool IsPossible(const Position& p) const = 0;

  // The position numbered deal starts from, exactly as the table deals it: the pack
  // (PackOfDeal) laid out in the game's order, with all the game does by itself while it
  // deals and at once after (Aces sent home, Aces out of play, a redeal of a deal that is
  // blocked from the start).
  virtual Position Dealt(std::uint32_t deal) const = 0;

 protected:
  // The lifted cards have landed on to (p already shows them there): what follows.
  virtual void AfterCarry(Position& p, int from, int to) const;
  // Does what a click on the pile does; answers whether the position changed.
  virtual bool Click(Position& p, int pile, int index) const = 0;

 private:
  bool CanCarry(const Position& p, int from, int index, int to) const;
};

// The pack of numbered deal in a game of packs packs, bottom card first, all face down:
// the packs filled in order and shuffled by a generator of the deal's own, seeded with its
// number, so that the number alone gives the cards.
std::vector<Card> PackOfDeal(int packs, std::uint32_t deal);

// Takes the top card off pack (bottom first) and answers it, face up when asked.
Card DealTop(std::vector<Card>& pack, bool faceUp);

}  // namespace kelto
