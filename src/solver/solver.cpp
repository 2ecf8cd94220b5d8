/*
 * Turns a game id and a position into an answer by handing the position to that game's own search
 * and judging what comes back. Solve first checks the id, its rules and the pile count, then
 * settles positions already won without searching. Otherwise one Budget passes through the search
 * and supplies both the figures and the reason for a cutoff. A win found by a search counts only
 * once ReplaysToWin has played it through the game's rules.
 */
#include "solver/solver.h"

#include "engine/catalogue.h"
#include "engine/game_rules.h"
#include "solver/games.h"

namespace kelto::solver {

std::string_view VerdictName(Verdict verdict) {
  switch (verdict) {
    case Verdict::Winnable:
      return "winnable";
    case Verdict::NotWinnable:
      return "not winnable";
    // Leaves the switch for the return below, which also answers for a value outside the enum.
    case Verdict::Undecided:
      break;
  }
  return "undecided";
}

std::string_view CutoffName(Cutoff cutoff) {
  switch (cutoff) {
    case Cutoff::None:
      return "none";
    case Cutoff::Time:
      return "time";
    case Cutoff::Positions:
      return "positions";
    case Cutoff::Memory:
      return "memory";
    case Cutoff::Stopped:
      return "stopped";
    case Cutoff::Unsupported:
      break;
  }
  return "unsupported";
}

namespace {

// Solitaire and Klondike share one search, which is why it alone is given the id and variation.
// Ids handled here must agree with Solves and ModelSteps.
Outcome SearchGame(int gameId, std::int32_t variation, const Position& position, Budget& budget) {
  switch (gameId) {
    case SolitaireGameId:
    case KlondikeGameId:
      return SearchKlondike(gameId, variation, position, budget);
    case GolfGameId:
      return SearchGolf(position, budget);
    case PyramidGameId:
      return SearchPyramid(position, budget);
    case YukonGameId:
      return SearchYukon(position, budget);
    case GapsGameId:
      return SearchGaps(position, budget);
    case SpiderGameId:
      return SearchSpider(position, budget);
    default:
      break;
  }
  Outcome none;
  none.unsupported = true;
  return none;
}

}  // namespace

std::vector<ModelStep> ModelSteps(int gameId, std::int32_t variation, const Position& position,
                                  bool pruned) {
  switch (gameId) {
    case SolitaireGameId:
    case KlondikeGameId:
      return KlondikeModelSteps(gameId, variation, position, pruned);
    case GolfGameId:
      return GolfModelSteps(position, pruned);
    case PyramidGameId:
      return PyramidModelSteps(position, pruned);
    case YukonGameId:
      return YukonModelSteps(position, pruned);
    case GapsGameId:
      return GapsModelSteps(position, pruned);
    case SpiderGameId:
      return SpiderModelSteps(position, pruned);
    default:
      break;
  }
  // An id without a search gives no steps, not an error.
  return {};
}

bool Solves(int gameId) {
  return gameId == SolitaireGameId || gameId == KlondikeGameId || gameId == GolfGameId ||
         gameId == PyramidGameId || gameId == YukonGameId || gameId == GapsGameId ||
         gameId == SpiderGameId;
}

bool ReplaysToWin(int gameId, std::int32_t variation, const Position& position,
                  const std::vector<Move>& moves) {
  // The id is checked first because the row is looked up by it, and a row may have no rules.
  if (!IsValidGameId(gameId) || GameRowOf(gameId).rules == nullptr) return false;
  const GameRules& rules = GameRowOf(gameId).rules(variation);
  if (position.PileCount() != rules.PileCount()) return false;
  // Moves are applied to a copy, so the caller's position stays as it was. With no moves, the
  // answer is whether the position is already won.
  Position p = position;
  for (const Move& move : moves) {
    if (!rules.Apply(p, move)) return false;
  }
  return rules.Judge(p) == Judgement::Won;
}

Solution Solve(int gameId, std::int32_t variation, const Position& position, const Limits& limits,
               const std::atomic<bool>* stop) {
  Solution solution;
  Budget budget(limits, stop);
  if (!IsValidGameId(gameId) || GameRowOf(gameId).rules == nullptr ||
      position.PileCount() != GameRowOf(gameId).rules(variation).PileCount()) {
    // The verdict keeps its default, undecided.
    solution.cutoff = Cutoff::Unsupported;
    return solution;
  }
  const GameRules& rules = GameRowOf(gameId).rules(variation);
  if (rules.Judge(position) == Judgement::Won) {
    // The moves stay empty: a won position needs none.
    solution.verdict = Verdict::Winnable;
    solution.figures = budget.FiguresSoFar();
    return solution;
  }
  Outcome outcome = SearchGame(gameId, variation, position, budget);
  // Read before the replay, so the figures cover the search alone.
  solution.figures = budget.FiguresSoFar();
  if (outcome.unsupported) {
    solution.cutoff = Cutoff::Unsupported;
  } else if (outcome.won) {
    // A win is only ever reported as the rules play it.
    if (ReplaysToWin(gameId, variation, position, outcome.moves)) {
      solution.verdict = Verdict::Winnable;
      solution.moves = std::move(outcome.moves);
    } else {
      // A win the rules refuse proves nothing either way, so the verdict stays undecided.
      solution.cutoff = Cutoff::Unsupported;
    }
  } else if (budget.Exhausted()) {
    solution.cutoff = budget.cutoff();
  } else {
    // Reached only when the search ended within its budget without a win; a search cut short must
    // never get here.
    solution.verdict = Verdict::NotWinnable;
  }
  return solution;
}

}  // namespace kelto::solver
