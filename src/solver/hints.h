// What a hint offers and what Finish plays, from the rules alone: the legal moves in a
// plain order of what they do, and the moves that end a game that has no choice left.
#pragma once

#include <optional>
#include <vector>

#include "engine/game_rules.h"
#include "engine/move.h"
#include "engine/position.h"

namespace kelto::solver {

// What a move does, best first, as a hint ranks it.
enum class MoveWorth : int {
  // A card goes home: fewer cards are left to play.
  Home = 0,
  // A face-down card is turned up, or laid bare by the cards carried off it.
  Turned = 1,
  // A pile is emptied: one more space.
  Space = 2,
  // Any other carry.
  Carry = 3,
  // Any other click: the stock turned or a row dealt (even where the stock's card then
  // goes home, as in Golf).
  Click = 4,
};

// What move does in p (a legal move).
MoveWorth WorthOf(const GameRules& rules, const Position& p, const Move& move);

// Every legal move of p, best first by WorthOf and in the rules' order among equals; first,
// when it is one of them, before all.
std::vector<Move> HintOrder(const GameRules& rules, const Position& p,
                            std::optional<Move> first = std::nullopt);

// The moves that win from p when no choice is left to make: while a card can go home the
// first that can goes, else the only move there is that takes no card back from home; none
// when that does not end in a won game, or when p is won already.
std::optional<std::vector<Move>> FinishingMoves(const GameRules& rules, const Position& p);

}  // namespace kelto::solver
