/*
 * Builds the move handling that games share on the questions each answers for itself. Carries are
 * judged by CanCarry, clicks by CanClick and then Click, and IsLegal, Apply and the LegalMoves
 * here all rest on these. PackOfDeal and DealTop supply the cards for a deal.
 */
#include "engine/game_rules.h"

#include "cards/card_stack.h"
#include "cards/random.h"

namespace kelto {

bool GameRules::CanClick(const Position& p, int pile, int index) const {
  return index == p.Count(pile);
}

bool GameRules::CanCarry(const Position& p, int from, int index, int to) const {
  // Pile numbers and index are checked first, so the game's own functions are asked only about
  // places that exist.
  if (from == to || from < 0 || to < 0 || from >= p.PileCount() || to >= p.PileCount()) {
    return false;
  }
  if (index < 1 || index > p.Count(from)) return false;
  // Positions are 1-based: lifting card 5 of 7 carries 7 - 5 + 1 = 3 cards.
  const int carried = p.Count(from) - index + 1;
  return p.Count(to) + carried <= Capacity(to) && CanLift(p, from, index) && IsDropTarget(p, to) &&
         Takes(p, to, from, index);
}

bool GameRules::IsLegal(const Position& p, const Move& move) const {
  if (move.IsCarry()) return CanCarry(p, move.pile, move.index, move.target);
  // Only making the click shows whether it changes anything, so it is tried on a copy.
  Position after = p;
  return Apply(after, move);
}

bool GameRules::Apply(Position& p, const Move& move) const {
  if (move.IsCarry()) {
    if (!CanCarry(p, move.pile, move.index, move.target)) return false;
    p.MoveCards(move.pile, move.index, move.target);
    AfterCarry(p, move.pile, move.target);
    return true;
  }
  if (move.pile >= p.PileCount() || !CanClick(p, move.pile, move.index)) return false;
  return Click(p, move.pile, move.index);
}

std::vector<Move> GameRules::LegalMoves(const Position& p) const {
  std::vector<Move> moves;
  const int piles = p.PileCount();
  for (int from = 0; from < piles; ++from) {
    for (int index = 1; index <= p.Count(from); ++index) {
      // CanCarry asks this again; asking here spares trying every target for a card that cannot be
      // lifted.
      if (!CanLift(p, from, index)) continue;
      for (int to = 0; to < piles; ++to) {
        if (CanCarry(p, from, index, to)) moves.push_back(Move::Carry(from, index, to));
      }
    }
  }
  for (int pile = 0; pile < piles; ++pile) {
    const Move click = Move::Click(pile, p.Count(pile));
    if (IsLegal(p, click)) moves.push_back(click);
  }
  return moves;
}

void GameRules::AfterCarry(Position&, int, int) const {}

std::vector<Card> PackOfDeal(int packs, std::uint32_t deal) {
  FaceDownStack pack(static_cast<std::uint16_t>(packs * 52));
  pack.Fill(false);
  RandomSource random(deal);
  pack.Shuffle(random);
  const std::span<const Card> cards = pack.Cards();
  return std::vector<Card>(cards.begin(), cards.end());
}

// The pack must not be empty, since back and pop_back need a card.
Card DealTop(std::vector<Card>& pack, bool faceUp) {
  const Card card = pack.back();
  pack.pop_back();
  return faceUp ? FaceUp(card) : FaceDown(card);
}

}  // namespace kelto
