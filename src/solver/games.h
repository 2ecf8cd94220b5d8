// The searches of the games, one a game, each over a form of its positions of its own that
// plays by the same rules as the game's: the rules are the ground truth, and each search
// answers the moves of a win as the rules' own moves.
#pragma once

#include <cstdint>
#include <vector>

#include "cards/card.h"
#include "engine/game_rules.h"
#include "engine/move.h"
#include "engine/position.h"
#include "solver/search.h"

namespace kelto::solver {

// A card as the searches keep it: rank * 4 + suit.
using Code = std::uint8_t;
constexpr Code CodeOf(Card card) {
  return static_cast<Code>(RankOf(card) * 4 + SuitOf(card));
}
constexpr int RankOfCode(Code c) {
  return c >> 2;
}
constexpr int SuitOfCode(Code c) {
  return c & 3;
}
constexpr bool RedCode(Code c) {
  return SuitOfCode(c) == Diamonds || SuitOfCode(c) == Hearts;
}
// Whether upper may lie on lower in a column of alternate colours: one rank lower, the
// other colour.
constexpr bool Builds(Code lower, Code upper) {
  return RankOfCode(upper) + 1 == RankOfCode(lower) && RedCode(upper) != RedCode(lower);
}

// The games by their ids in the game registry.
inline constexpr int SolitaireGameId = 0;
inline constexpr int KlondikeGameId = 1;
inline constexpr int PyramidGameId = 2;
inline constexpr int GolfGameId = 3;
inline constexpr int GapsGameId = 4;
inline constexpr int SpiderGameId = 5;
inline constexpr int YukonGameId = 6;

// What a game's search answers: whether it found a win (and its moves, as moves of the
// rules), or exhausted the positions, or was cut off (the budget says so).
struct Outcome {
  bool won = false;
  bool unsupported = false;
  std::vector<Move> moves;
};

Outcome SearchGolf(const Position& position, Budget& budget);

// What the tests hold a search's own form of a game against the rules with: one move its
// generator finds, as the moves of the rules that make it, and whether the position the
// rules lead to, read into the search's form, is the one the search's own move makes.
struct ModelStep {
  std::vector<Move> moves;
  bool agrees = false;
  // A move that can never hurt, made at once: the search tries nothing else here.
  bool atOnce = false;
};
// The whole search of a game whose form plays by steps: the position read into the game's
// form (unsupported where it cannot be), what is done at once made first (where the game
// does anything at once), a depth-first search, and a win found played back as the rules'
// moves, with the game's own finish (where it has one) after the last step.
template <class Game>
Outcome SearchByDepth(Game game, const Position& position, Budget& budget) {
  typename Game::State root;
  Outcome outcome;
  if (!game.Read(position, root)) {
    outcome.unsupported = true;
    return outcome;
  }
  std::vector<Move> opening;
  if constexpr (requires { game.Settle(root, &opening); }) game.Settle(root, &opening);
  PositionTable<Game::KeyWords> seen(budget);
  std::vector<typename Game::Step> path;
  outcome.won = SearchDepthFirst(game, root, budget, seen, path);
  if (!outcome.won) return outcome;
  outcome.moves = std::move(opening);
  typename Game::State s = root;
  for (const typename Game::Step& step : path) game.Play(s, step, &outcome.moves);
  if constexpr (requires { game.Finish(s, outcome.moves); }) game.Finish(s, outcome.moves);
  return outcome;
}

// Whether the rules take moves one after another from position, which they leave where
// the moves lead.
inline bool AppliesAll(const GameRules& rules, Position& position, const std::vector<Move>& moves) {
  for (const Move& move : moves) {
    if (!rules.Apply(position, move)) return false;
  }
  return true;
}

// The model steps of a search's game in its state s: what it does at once, if anything,
// as the one step; else each step its generator finds. agrees(state, moves) tells whether
// the rules' moves lead where the search's step led; before() runs ahead of each step.
template <class Game, class Agrees, class Before>
std::vector<ModelStep> ModelStepsOf(Game& game, const typename Game::State& s, const Agrees& agrees,
                                    const Before& before) {
  std::vector<ModelStep> out;
  {
    ModelStep settle;
    typename Game::State mine = s;
    before();
    game.Settle(mine, &settle.moves);
    if (!settle.moves.empty()) {
      settle.atOnce = true;
      settle.agrees = agrees(mine, settle.moves);
      out.push_back(std::move(settle));
      return out;
    }
  }
  std::vector<typename Game::Step> steps;
  game.Steps(s, steps);
  for (const typename Game::Step& step : steps) {
    ModelStep m;
    typename Game::State mine = s;
    before();
    game.Play(mine, step, &m.moves);
    m.agrees = agrees(mine, m.moves);
    out.push_back(std::move(m));
  }
  return out;
}

// Every move a game's generator finds in position: all of them when pruned is false,
// else those the search tries. None for a position the search does not take.
std::vector<ModelStep> ModelSteps(int gameId, std::int32_t variation, const Position& position,
                                  bool pruned);
std::vector<ModelStep> GolfModelSteps(const Position& position, bool pruned);
Outcome SearchKlondike(int gameId, std::int32_t variation, const Position& position,
                       Budget& budget);
std::vector<ModelStep> KlondikeModelSteps(int gameId, std::int32_t variation,
                                          const Position& position, bool pruned);
// For a test that the checks catch a search that prunes what it must not: every card that
// can go home is sent there at once, as if it could never hurt.
void BreakSafeMovesForTesting(bool on);
Outcome SearchYukon(const Position& position, Budget& budget);
std::vector<ModelStep> YukonModelSteps(const Position& position, bool pruned);
Outcome SearchGaps(const Position& position, Budget& budget);
std::vector<ModelStep> GapsModelSteps(const Position& position, bool pruned);
Outcome SearchSpider(const Position& position, Budget& budget);
std::vector<ModelStep> SpiderModelSteps(const Position& position, bool pruned);
// Whether Spider's search keeps two positions as one.
bool SpiderKeysAlikeForTesting(const Position& a, const Position& b);
Outcome SearchPyramid(const Position& position, Budget& budget);
std::vector<ModelStep> PyramidModelSteps(const Position& position, bool pruned);

}  // namespace kelto::solver
