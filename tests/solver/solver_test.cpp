// The solver against the rules: its own form of each game plays exactly as the rules do,
// every win it reports replays through the rules, its "not winnable" agrees with a search
// without any pruning on positions with few cards left, and its limits and its stop hold.
#include "solver/solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <string>
#include <thread>

#include "engine/catalogue.h"
#include "engine/game_rules.h"
#include "games/gaps.h"
#include "games/golf.h"
#include "games/klondike.h"
#include "games/pyramid.h"
#include "games/solitaire.h"
#include "games/spider.h"
#include "games/yukon.h"
#include "solver/games.h"
#include "tests/solver/brute_force.h"

namespace kelto {
namespace {

using solver::Cutoff;
using solver::Verdict;

// A game in a variation.
struct Variant {
  int game;
  std::int32_t variation;
};

std::string NameOf(const Variant& v) {
  std::string name(CatalogueName(v.game));
  std::erase(name, ' ');
  return name + (v.variation != 0 ? std::to_string(v.variation) : "");
}

std::vector<Variant> SolvedVariants() {
  std::vector<Variant> variants;
  for (int id = 0; id < GameCount(); ++id) {
    if (!solver::Solves(id)) continue;
    variants.push_back({id, 0});
    if (id == SolitaireId) variants.push_back({id, SolitaireGame::DealSingles});
  }
  return variants;
}

const GameRules& RulesOf(const Variant& v) {
  return GameRowOf(v.game).rules(v.variation);
}

std::string MovesText(const std::vector<Move>& moves) {
  std::string text;
  for (const Move& m : moves) {
    text += m.IsCarry() ? "carry " + std::to_string(m.pile) + ":" + std::to_string(m.index) + "->" +
                              std::to_string(m.target)
                        : "click " + std::to_string(m.pile) + ":" + std::to_string(m.index);
    text += "; ";
  }
  return text;
}

// The positions of random play from a few deals: each a position the game can reach.
std::vector<Position> PlayedPositions(const Variant& v, int deals, int steps, unsigned seed) {
  const GameRules& rules = RulesOf(v);
  std::mt19937 random(seed);
  std::vector<Position> positions;
  for (int d = 1; d <= deals; ++d) {
    Position p = rules.Dealt(static_cast<std::uint32_t>(d * 7919 + v.variation));
    for (int step = 0; step < steps; ++step) {
      positions.push_back(p);
      const std::vector<Move> moves = rules.LegalMoves(p);
      if (moves.empty()) break;
      rules.Apply(p,
                  moves[std::uniform_int_distribution<std::size_t>(0, moves.size() - 1)(random)]);
    }
  }
  return positions;
}

// A Pyramid with a few cards left in play, in pairs making 13 and Kings alone (as the
// discarded cards must be): the top rows of the pyramid, some cards of the row below them,
// and a short hand and waste.
Position SmallPyramid(std::mt19937& random) {
  const auto below = [&random](int n) {
    return std::uniform_int_distribution<int>(0, n - 1)(random);
  };
  std::vector<Card> pack;
  for (int rank = Ace; rank <= King; ++rank) {
    for (int suit = Clubs; suit <= Spades; ++suit) pack.push_back(MakeCard(rank, suit));
  }
  std::shuffle(pack.begin(), pack.end(), random);
  const int rows = below(3);
  std::vector<int> places;
  for (int n = 1; n <= rows * (rows + 1) / 2; ++n) places.push_back(n);
  for (int n = rows * (rows + 1) / 2 + 1; n <= (rows + 1) * (rows + 2) / 2; ++n) {
    if (below(2) == 0) places.push_back(n);
  }
  const std::size_t wanted = places.size() + static_cast<std::size_t>(below(8));
  // Cards in play, a whole pair or a King at a time; the rest are discarded in pairs.
  std::vector<Card> play;
  std::vector<Card> rest = pack;
  while (play.size() < wanted) {
    const Card card = rest.back();
    rest.pop_back();
    play.push_back(card);
    if (RankOf(card) == King) continue;
    const auto partner = std::find_if(rest.begin(), rest.end(),
                                      [card](Card c) { return RankOf(c) + RankOf(card) == 11; });
    play.push_back(*partner);
    rest.erase(partner);
  }
  std::shuffle(play.begin(), play.end(), random);
  Position p = ThePyramidRules().Dealt(1);
  for (int pile = 0; pile < p.PileCount(); ++pile) p.SetCards(pile, {});
  std::size_t next = 0;
  for (const int n : places) {
    const Card card = FaceUp(play[next++]);
    p.SetCards(PyramidRules::LayoutIndex(n), std::span<const Card>(&card, 1));
  }
  const std::size_t inWaste =
      next + static_cast<std::size_t>(below(static_cast<int>(play.size() - next) + 1));
  for (; next < inWaste; ++next) p.Push(PyramidRules::WasteIndex, FaceUp(play[next]));
  for (; next < play.size(); ++next) p.Push(PyramidRules::HandIndex, FaceDown(play[next]));
  // The discard pile: Kings alone, the other cards each with a partner.
  std::vector<Card> discard;
  while (!rest.empty()) {
    const Card card = rest.back();
    rest.pop_back();
    discard.push_back(FaceUp(card));
    if (RankOf(card) == King) continue;
    const auto partner = std::find_if(rest.begin(), rest.end(),
                                      [card](Card c) { return RankOf(c) + RankOf(card) == 11; });
    discard.push_back(FaceUp(*partner));
    rest.erase(partner);
  }
  p.SetCards(PyramidRules::DiscardIndex, discard);
  return p;
}

// A position of the game with few cards left to play, made from a deal: cards taken off
// the tops of its piles are laid home.
Position SmallPosition(const Variant& v, std::mt19937& random) {
  const GameRules& rules = RulesOf(v);
  Position p = rules.Dealt(random());
  const auto below = [&random](int n) {
    return std::uniform_int_distribution<int>(0, n - 1)(random);
  };
  if (v.game == GolfId) {
    std::vector<Card> home;
    const auto keep = [&](int pile, int most) {
      while (p.Count(pile) > most) home.push_back(FaceUp(p.Pop(pile)));
    };
    for (int column = 1; column <= GolfGame::ColumnCount; ++column) {
      keep(GolfRules::ColumnIndex(column), below(3));
    }
    keep(GolfRules::StockIndex, below(5));
    while (!p.IsEmpty(GolfRules::FoundationIndex))
      home.push_back(p.Pop(GolfRules::FoundationIndex));
    std::shuffle(home.begin(), home.end(), random);
    p.SetCards(GolfRules::FoundationIndex, home);
  }
  if (v.game == PyramidId) p = SmallPyramid(random);
  return p;
}

// A move of the rules that the search leaves out because it leads where another move it
// tries leads.
bool SameAsAnother(const Variant& v, const Position& p, const Move& move) {
  if (v.game == PyramidId && move.IsCarry()) {
    // Two cards of the pyramid pair whichever goes onto the other; the search carries the
    // one of the lower place.
    const bool layoutPair = move.pile > PyramidRules::DiscardIndex &&
                            move.target > PyramidRules::DiscardIndex && move.pile > move.target;
    // The hand's card carried onto the waste lands as a click on the hand lays it.
    const bool handOnWaste =
        move.pile == PyramidRules::HandIndex && move.target == PyramidRules::WasteIndex;
    return layoutPair || handOnWaste;
  }
  (void)p;
  return false;
}

class SolverTest : public ::testing::TestWithParam<Variant> {};

TEST(SolverIds, AreTheRegistrysIds) {
  EXPECT_EQ(solver::SolitaireGameId, SolitaireId);
  EXPECT_EQ(solver::KlondikeGameId, KlondikeId);
  EXPECT_EQ(solver::PyramidGameId, PyramidId);
  EXPECT_EQ(solver::GolfGameId, GolfId);
  EXPECT_EQ(solver::GapsGameId, GapsId);
  EXPECT_EQ(solver::SpiderGameId, SpiderId);
  EXPECT_EQ(solver::YukonGameId, YukonId);
}

// Every move the search's own generator finds leads where the rules lead, and every move
// the rules allow is one it finds.
TEST_P(SolverTest, ItsOwnMovesAreTheRulesMoves) {
  const Variant v = GetParam();
  const GameRules& rules = RulesOf(v);
  int compared = 0;
  for (const Position& p : PlayedPositions(v, 40, 150, 11)) {
    const std::vector<solver::ModelStep> steps = solver::ModelSteps(v.game, v.variation, p, false);
    std::vector<Move> firsts;
    for (const solver::ModelStep& step : steps) {
      ASSERT_FALSE(step.moves.empty());
      ASSERT_TRUE(step.agrees) << MovesText(step.moves);
      firsts.push_back(step.moves.front());
    }
    const bool atOnce =
        std::any_of(steps.begin(), steps.end(), [](const auto& step) { return step.atOnce; });
    const std::vector<Move> legal = rules.LegalMoves(p);
    if (atOnce) {
      // A move that can never hurt is made before any other is tried; it is one of the
      // rules' moves.
      ASSERT_EQ(steps.size(), 1u);
      EXPECT_NE(std::find(legal.begin(), legal.end(), steps.front().moves.front()), legal.end());
      ++compared;
      continue;
    }
    for (const Move& move : legal) {
      if (SameAsAnother(v, p, move)) continue;
      EXPECT_NE(std::find(firsts.begin(), firsts.end(), move), firsts.end())
          << "the rules allow " << MovesText({move}) << " which the search never tries";
    }
    ++compared;
  }
  EXPECT_GT(compared, 1000);
}

// Wins replay through the rules; the deals are not all won, nor all lost.
TEST_P(SolverTest, DecidesDealsAndEveryWinReplays) {
  const Variant v = GetParam();
  const GameRules& rules = RulesOf(v);
  int won = 0;
  int lost = 0;
  for (std::uint32_t deal = 1; deal <= 40; ++deal) {
    const Position start = rules.Dealt(deal);
    const solver::Solution s = solver::Solve(v.game, v.variation, start, solver::Limits{});
    ASSERT_NE(s.verdict, Verdict::Undecided) << "deal " << deal << " " << CutoffName(s.cutoff);
    if (s.verdict == Verdict::Winnable) {
      ++won;
      EXPECT_TRUE(solver::ReplaysToWin(v.game, v.variation, start, s.moves)) << deal;
    } else {
      ++lost;
      EXPECT_TRUE(s.moves.empty());
    }
    EXPECT_GT(s.figures.positions, 0u);
    EXPECT_GT(s.figures.peakBytes, 0u);
  }
  EXPECT_GT(won, 0);
  EXPECT_GT(lost, 0);
}

// Where few cards are left, a search of every move of the rules, without any pruning,
// gives the same verdict.
TEST_P(SolverTest, VerdictsAgreeWithASearchWithoutPruning) {
  const Variant v = GetParam();
  const GameRules& rules = RulesOf(v);
  int winnable = 0;
  int notWinnable = 0;
  std::mt19937 random(5);
  for (int tries = 0; tries < 2000; ++tries) {
    const Position p = SmallPosition(v, random);
    ASSERT_TRUE(rules.IsPossible(p));
    if (rules.Judge(p) == Judgement::Won) continue;
    const std::optional<bool> truth = testing::WinnableByBruteForce(rules, p, 200000);
    if (!truth) continue;
    const solver::Solution s = solver::Solve(v.game, v.variation, p, solver::Limits{});
    ASSERT_NE(s.verdict, Verdict::Undecided);
    EXPECT_EQ(s.verdict == Verdict::Winnable, *truth);
    (*truth ? winnable : notWinnable) += 1;
    if (winnable >= 60 && notWinnable >= 60) break;
  }
  EXPECT_GT(winnable, 10);
  EXPECT_GT(notWinnable, 10);
}

TEST_P(SolverTest, LimitsLeaveTheVerdictUndecided) {
  const Variant v = GetParam();
  const Position start = RulesOf(v).Dealt(1);
  solver::Limits few;
  few.positions = 1;
  // The first thousand positions are counted before a limit is looked at.
  const solver::Solution counted = solver::Solve(v.game, v.variation, start, few);
  if (counted.figures.positions > 1024) {
    EXPECT_EQ(counted.verdict, Verdict::Undecided);
    EXPECT_EQ(counted.cutoff, Cutoff::Positions);
  }
  solver::Limits tiny;
  tiny.bytes = 1024;
  const solver::Solution small = solver::Solve(v.game, v.variation, start, tiny);
  EXPECT_EQ(small.verdict, Verdict::Undecided);
  EXPECT_EQ(small.cutoff, Cutoff::Memory);
  EXPECT_LE(small.figures.peakBytes, 1024u);
}

INSTANTIATE_TEST_SUITE_P(EverySolvedGame, SolverTest, ::testing::ValuesIn(SolvedVariants()),
                         [](const auto& info) { return NameOf(info.param); });

TEST(SolverStop, AnotherThreadStopsASearchAtOnce) {
  // Golf's deal 246 takes a few hundred thousand positions to win.
  const Position start = TheGolfRules().Dealt(246);
  std::atomic<bool> stop{false};
  std::thread stopper([&stop] { stop.store(true); });
  const solver::Solution s = solver::Solve(GolfId, 0, start, solver::Limits{}, &stop);
  stopper.join();
  const solver::Solution whole = solver::Solve(GolfId, 0, start, solver::Limits{});
  EXPECT_EQ(whole.verdict, Verdict::Winnable);
  if (s.verdict == Verdict::Undecided) {
    EXPECT_EQ(s.cutoff, Cutoff::Stopped);
    EXPECT_LT(s.figures.positions, whole.figures.positions);
  } else {
    EXPECT_EQ(s.verdict, Verdict::Winnable);
  }
  std::atomic<bool> stopped{true};
  const solver::Solution none = solver::Solve(GolfId, 0, start, solver::Limits{}, &stopped);
  EXPECT_EQ(none.verdict, Verdict::Undecided);
  EXPECT_EQ(none.cutoff, Cutoff::Stopped);
}

TEST(SolverInput, APositionOfAnotherGameIsUnsupported) {
  const Position golf = TheGolfRules().Dealt(1);
  const solver::Solution s = solver::Solve(SpiderId, 0, golf, solver::Limits{});
  EXPECT_EQ(s.verdict, Verdict::Undecided);
  EXPECT_EQ(s.cutoff, Cutoff::Unsupported);
}

}  // namespace
}  // namespace kelto
