// The solver against the rules: its own form of each game plays exactly as the rules do,
// every win it reports replays through the rules, its "not winnable" agrees with a search
// without any pruning on positions with few cards left, and its limits and its stop hold.
#include "solver/solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <random>
#include <string>
#include <thread>

#include "cards/card_text.h"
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

// A Solitaire or Klondike position with a few cards left to play: the highest cards of
// each suit taken off their foundations and laid out at random, face down in the columns
// and the hand with one face-up card on each column, some face up on the waste.
Position SmallKlondike(const Variant& v, std::mt19937& random) {
  using K = KlondikeFamilyRules;
  // Yukon has the same columns and foundations, at other places, and no talon.
  const bool yukon = v.game == YukonId;
  const auto tableau = [yukon](int c) {
    return yukon ? YukonRules::TableauIndex(c) : K::TableauIndex(c);
  };
  const auto foundationPile = [yukon](int n) {
    return yukon ? YukonRules::FoundationIndex(n) : K::FoundationIndex(n);
  };
  const auto below = [&random](int n) {
    return std::uniform_int_distribution<int>(0, n - 1)(random);
  };
  const GameRules& rules = RulesOf(v);
  Position p = rules.Dealt(1);
  for (int pile = 0; pile < p.PileCount(); ++pile) p.SetCards(pile, {});
  // The cards out of each suit: its highest ones, from a rank up.
  std::array<int, 4> lowestOut = {13, 13, 13, 13};
  // A third of them are lost for sure: a card face up on a column whose way home and
  // both cards it could go onto lie face down under it.
  const bool stuck = below(3) == 0;
  std::vector<Card> stuckColumn;
  if (stuck) {
    const int rank = 10 + below(2);  // a Jack or a Queen
    const int suit = below(4);
    lowestOut[static_cast<std::size_t>(suit)] = rank - 1;
    stuckColumn.push_back(FaceDown(MakeCard(rank - 1, suit)));
    for (int other = Clubs; other <= Spades; ++other) {
      if (IsRed(MakeCard(0, other)) == IsRed(MakeCard(0, suit))) continue;
      lowestOut[static_cast<std::size_t>(other)] = rank + 1;
      stuckColumn.push_back(FaceDown(MakeCard(rank + 1, other)));
    }
    std::shuffle(stuckColumn.begin(), stuckColumn.end(), random);
    stuckColumn.push_back(FaceUp(MakeCard(rank, suit)));
  } else {
    for (int& lowest : lowestOut) lowest = King + 1 - below(3);
  }
  std::vector<Card> out;
  std::array<int, 4> foundation = {1, 2, 3, 4};
  std::shuffle(foundation.begin(), foundation.end(), random);
  for (int suit = Clubs; suit <= Spades; ++suit) {
    std::vector<Card> home;
    for (int rank = Ace; rank <= King; ++rank) {
      const Card card = MakeCard(rank, suit);
      if (rank < lowestOut[static_cast<std::size_t>(suit)]) {
        home.push_back(FaceUp(card));
      } else if (std::find(stuckColumn.begin(), stuckColumn.end(), FaceDown(card)) ==
                     stuckColumn.end() &&
                 std::find(stuckColumn.begin(), stuckColumn.end(), FaceUp(card)) ==
                     stuckColumn.end()) {
        out.push_back(card);
      }
    }
    p.SetCards(foundationPile(foundation[static_cast<std::size_t>(suit)]), home);
  }
  const int stuckAt = below(7) + 1;
  if (stuck) p.SetCards(tableau(stuckAt), stuckColumn);
  std::shuffle(out.begin(), out.end(), random);
  for (const Card card : out) {
    int where = below(yukon ? 7 : 9);
    while (stuck && where + 1 == stuckAt) where = below(yukon ? 7 : 9);
    if (where < 7 && !(stuck && where + 1 == stuckAt)) {
      p.Push(tableau(where + 1), FaceDown(card));
    } else if (where == 7) {
      p.Push(K::WasteIndex, FaceUp(card));
    } else {
      p.Push(K::HandIndex, FaceDown(card));
    }
  }
  const bool klondike = v.game == KlondikeId;
  for (int column = 1; column <= 7; ++column) {
    const int pile = tableau(column);
    if (p.IsEmpty(pile)) continue;
    if (IsFaceDown(p.Top(pile))) p.FlipTop(pile);
    if (klondike) p.SetRunStart(pile, p.Count(pile), true);
  }
  // Klondike turns its hand's top card up before it is played; an Ace would have gone home.
  if (klondike && !p.IsEmpty(K::HandIndex) && RankOf(p.Top(K::HandIndex)) != Ace && below(2) == 0) {
    p.FlipTop(K::HandIndex);
  }
  return p;
}

// A Gaps board with most cards in place: each row holds a run of its suit from its Two,
// and the cards left lie at random after the runs, with the four gaps among them.
Position SmallGaps(std::mt19937& random) {
  const auto below = [&random](int n) {
    return std::uniform_int_distribution<int>(0, n - 1)(random);
  };
  Position p = TheGapsRules().Dealt(random());
  std::array<int, 4> suits = {Clubs, Diamonds, Hearts, Spades};
  std::shuffle(suits.begin(), suits.end(), random);
  std::vector<Card> rest;
  std::vector<int> open;
  for (int row = 1; row <= GapsRows; ++row) {
    const int run = 12 - below(4);
    for (int column = 1; column <= GapsColumns; ++column) {
      const int pile = GapsRules::PositionIndex(GapsPosition(row, column));
      p.SetCards(pile, {});
      if (column <= run) {
        p.Push(pile, FaceUp(MakeCard(column, suits[static_cast<std::size_t>(row - 1)])));
      } else {
        open.push_back(pile);
        if (column <= 12)
          rest.push_back(FaceUp(MakeCard(column, suits[static_cast<std::size_t>(row - 1)])));
      }
    }
  }
  std::shuffle(open.begin(), open.end(), random);
  for (std::size_t k = 0; k < rest.size(); ++k) p.Push(open[k], rest[k]);
  p.SetValue(0, below(2));
  return p;
}

// A Spider with one or two whole suits left in play (the others discarded), laid at
// random over the columns with some cards face down under each top card, and sometimes a
// last row of ten in the hand. A third of them have two suits and every column's top of a
// King, Jack, Nine, Seven or Five, all else face down under them, which leaves few moves
// or none: some are lost.
Position SmallSpider(std::mt19937& random) {
  using S = SpiderRules;
  const auto below = [&random](int n) {
    return std::uniform_int_distribution<int>(0, n - 1)(random);
  };
  Position p = TheSpiderRules().Dealt(1);
  for (int pile = 0; pile < p.PileCount(); ++pile) p.SetCards(pile, {});
  const bool blocked = below(3) == 0;
  const int left = blocked ? 2 : 1 + below(2);
  std::vector<int> suits = {Clubs, Clubs, Diamonds, Diamonds, Hearts, Hearts, Spades, Spades};
  std::shuffle(suits.begin(), suits.end(), random);
  std::vector<Card> play;
  for (int k = 0; k < 8; ++k) {
    const int suit = suits[static_cast<std::size_t>(k)];
    if (k < left) {
      for (int rank = Ace; rank <= King; ++rank) play.push_back(MakeCard(rank, suit));
      continue;
    }
    for (int rank = King; rank >= Ace; --rank) {
      p.Push(S::DiscardIndex(k - left + 1), FaceUp(MakeCard(rank, suit)));
    }
  }
  std::shuffle(play.begin(), play.end(), random);
  std::array<std::vector<Card>, SpiderGame::TableauCount> columns;
  if (blocked) {
    // The tops first, then the rest at random under them; now and then one top swapped.
    std::vector<Card> rest;
    const std::array<int, 5> wanted = {King, King - 2, King - 4, King - 6, King - 8};
    std::vector<Card> tops;
    for (const Card card : play) {
      const bool top = std::find(wanted.begin(), wanted.end(), RankOf(card)) != wanted.end();
      (top ? tops : rest).push_back(card);
    }
    if (below(2) == 0) std::swap(tops[static_cast<std::size_t>(below(10))], rest.back());
    std::shuffle(rest.begin(), rest.end(), random);
    for (const Card card : rest) {
      columns[static_cast<std::size_t>(below(SpiderGame::TableauCount))].push_back(FaceDown(card));
    }
    for (std::size_t c = 0; c < columns.size(); ++c) columns[c].push_back(FaceUp(tops[c]));
  } else {
    std::size_t next = 0;
    // With one suit left its highest cards lie in order under the others of the first
    // column, as play leaves them, which keeps the positions few enough to search them
    // all.
    bool ordered = false;
    if (left == 1) {
      const int run = 4 + below(5);
      std::vector<Card> rest;
      for (int rank = King; rank > King - run; --rank) {
        columns[0].push_back(MakeCard(rank, SuitOf(play.front())));
      }
      for (const Card card : play) {
        if (RankOf(card) <= King - run) rest.push_back(card);
      }
      play = rest;
      ordered = true;
    }
    if (left == 2 && below(2) == 0) {
      for (; next < 10; ++next) p.Push(S::HandIndex, FaceDown(play[next]));
    }
    // Each column gets a card first while there are cards enough, so that a row can be
    // dealt.
    for (std::size_t c = 0; c < columns.size() && next < play.size(); ++c) {
      columns[c].push_back(play[next++]);
    }
    for (; next < play.size(); ++next) {
      columns[static_cast<std::size_t>(below(SpiderGame::TableauCount))].push_back(play[next]);
    }
    for (std::vector<Card>& cards : columns) {
      if (cards.empty()) continue;
      const int down = ordered && &cards == &columns[0] ? 0 : below(static_cast<int>(cards.size()));
      for (int i = 0; i < static_cast<int>(cards.size()); ++i) {
        Card& card = cards[static_cast<std::size_t>(i)];
        card = i < down ? FaceDown(card) : FaceUp(card);
      }
    }
  }
  for (std::size_t c = 0; c < columns.size(); ++c) {
    p.SetCards(S::TableauIndex(static_cast<int>(c) + 1), columns[c]);
  }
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
  if (v.game == GapsId) p = SmallGaps(random);
  if (v.game == SpiderId) p = SmallSpider(random);
  if (v.game == SolitaireId || v.game == KlondikeId || v.game == YukonId) {
    p = SmallKlondike(v, random);
  }
  return p;
}

// Whether card, on top of its foundation, would go home at once: the foundations of the
// other colour hold its rank less one, the other of its colour its rank less two.
bool SafeHome(const Position& p, Card card, bool yukon) {
  int home[4] = {0, 0, 0, 0};
  for (int f = 1; f <= 4; ++f) {
    const int pile =
        yukon ? YukonRules::FoundationIndex(f) : KlondikeFamilyRules::FoundationIndex(f);
    if (!p.IsEmpty(pile)) home[SuitOf(p.At(pile, 1))] = p.Count(pile);
  }
  const int rank = RankOf(card);  // the rank less one, counting the Ace as 1
  for (int suit = Clubs; suit <= Spades; ++suit) {
    if (suit == SuitOf(card)) continue;
    const bool sameColour = IsRed(MakeCard(0, suit)) == IsRed(card);
    if (home[suit] < rank - (sameColour ? 1 : 0)) return false;
  }
  return true;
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
  if (v.game == SolitaireId || v.game == KlondikeId || v.game == YukonId) {
    const bool yukon = v.game == YukonId;
    using K = KlondikeFamilyRules;
    const auto foundation = [yukon](int pile) {
      return yukon
                 ? pile >= YukonRules::FoundationIndex(1) && pile <= YukonRules::FoundationIndex(4)
                 : pile >= K::FoundationIndex(1) && pile <= K::FoundationIndex(4);
    };
    const auto column = [yukon](int pile) {
      return yukon ? pile >= YukonRules::TableauIndex(1) && pile <= YukonRules::TableauIndex(7)
                   : pile >= K::TableauIndex(1) && pile <= K::TableauIndex(7);
    };
    if (move.IsClick()) {
      // A click on a face-up card sends it home as a carry home does. Solitaire's hand is
      // turned only on the way to a card the turning shows, which is then played: turning
      // it for nothing never helps.
      return (!yukon && move.pile == K::WasteIndex) ||
             (column(move.pile) && IsFaceUp(p.Top(move.pile))) ||
             (v.game == SolitaireId && move.pile == K::HandIndex);
    }
    // An Ace goes onto any empty foundation alike: the search takes the last one, as a
    // double click does; nor is it moved from one to another.
    if (foundation(move.target) && p.IsEmpty(move.target)) return true;
    // A whole column with nothing face down under it, moved into an empty column, only
    // swaps the two.
    if (column(move.pile) && column(move.target) && move.index == 1 && p.IsEmpty(move.target)) {
      return true;
    }
    // Klondike's hand card carried onto the waste lands as a click on the hand lays it.
    if (!yukon && move.pile == K::HandIndex && move.target == K::WasteIndex) return true;
    // A card back out of its foundation that never helps there (an Ace, a Two, or one that
    // would go home again at once) is left home: the search without pruning checks that.
    if (foundation(move.pile) && column(move.target)) {
      const Card card = p.Top(move.pile);
      return RankOf(card) <= 1 || SafeHome(p, card, yukon);
    }
    return false;
  }
  if (v.game == SpiderId && move.IsCarry()) {
    // Once the hand is empty, a whole column with nothing face down, moved into an empty
    // one, only swaps the two.
    return p.IsEmpty(SpiderRules::HandIndex) && move.index == 1 && p.IsEmpty(move.target) &&
           move.target != move.pile &&
           std::all_of(p.Cards(move.pile).begin(), p.Cards(move.pile).end(), IsFaceUp);
  }
  return false;
}

std::string PositionText(const Position& p) {
  std::string text;
  for (int pile = 0; pile < p.PileCount(); ++pile) {
    text += std::to_string(pile) + ":";
    for (int i = 1; i <= p.Count(pile); ++i) {
      text += " " + std::string(CardText(p.At(pile, i))) + (p.RunStart(pile, i) ? "*" : "");
    }
    text += "\n";
  }
  return text;
}

// The piles of a game that play alike wherever they lie.
std::vector<testing::PileGroup> GroupsOf(const Variant& v) {
  if (v.game == YukonId) {
    using Y = YukonRules;
    return {{{Y::FoundationIndex(1), Y::FoundationIndex(2), Y::FoundationIndex(3),
              Y::FoundationIndex(4)},
             false},
            {{Y::TableauIndex(1), Y::TableauIndex(2), Y::TableauIndex(3), Y::TableauIndex(4),
              Y::TableauIndex(5), Y::TableauIndex(6), Y::TableauIndex(7)},
             true}};
  }
  if (v.game == SpiderId) {
    // Its columns are alike only once the hand has no rows left to deal, each to its own
    // columns.
    using S = SpiderRules;
    testing::PileGroup columns{{}, true, S::HandIndex};
    for (int c = 1; c <= SpiderGame::TableauCount; ++c) columns.piles.push_back(S::TableauIndex(c));
    testing::PileGroup discards{{}, false};
    for (int d = 1; d <= SpiderGame::DiscardCount; ++d)
      discards.piles.push_back(S::DiscardIndex(d));
    return {columns, discards};
  }
  if (v.game == SolitaireId || v.game == KlondikeId) {
    using K = KlondikeFamilyRules;
    return {{{K::FoundationIndex(1), K::FoundationIndex(2), K::FoundationIndex(3),
              K::FoundationIndex(4)},
             false},
            {{K::TableauIndex(1), K::TableauIndex(2), K::TableauIndex(3), K::TableauIndex(4),
              K::TableauIndex(5), K::TableauIndex(6), K::TableauIndex(7)},
             true}};
  }
  return {};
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
          << "the rules allow " << MovesText({move}) << " which the search never tries in\n"
          << PositionText(p);
    }
    ++compared;
  }
  EXPECT_GT(compared, 1000);
}

// Wins replay through the rules; the deals are not all won, nor all lost, and few are
// left undecided within a few hundred thousand positions each.
TEST_P(SolverTest, DecidesDealsAndEveryWinReplays) {
  const Variant v = GetParam();
  if (v.game == SpiderId) {
    GTEST_SKIP() << "Spider's deals of four suits are beyond these limits: its wins are "
                    "checked on positions with few suits left";
  }
  const GameRules& rules = RulesOf(v);
  int won = 0;
  int lost = 0;
  int undecided = 0;
  solver::Limits limits;
  limits.positions = 400000;
  for (std::uint32_t deal = 1; deal <= 30; ++deal) {
    const Position start = rules.Dealt(deal);
    const solver::Solution s = solver::Solve(v.game, v.variation, start, limits);
    if (s.verdict == Verdict::Winnable) {
      ++won;
      EXPECT_TRUE(solver::ReplaysToWin(v.game, v.variation, start, s.moves)) << deal;
    } else if (s.verdict == Verdict::NotWinnable) {
      ++lost;
      EXPECT_TRUE(s.moves.empty());
    } else {
      ++undecided;
      EXPECT_NE(s.cutoff, Cutoff::Unsupported) << deal;
    }
    EXPECT_GT(s.figures.positions, 0u);
    EXPECT_GT(s.figures.peakBytes, 0u);
  }
  EXPECT_GT(won, 0);
  // Gaps' lost deals take more positions than these limits allow to prove.
  if (v.game != GapsId) {
    EXPECT_GT(lost, 0);
  }
  EXPECT_LE(undecided, v.game == GapsId ? 25 : 15);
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
    ASSERT_TRUE(rules.IsPossible(p)) << PositionText(p);
    if (rules.Judge(p) == Judgement::Won) continue;
    const std::optional<bool> truth = testing::WinnableByBruteForce(rules, p, 20000, GroupsOf(v));
    if (!truth) continue;
    const solver::Solution s = solver::Solve(v.game, v.variation, p, solver::Limits{});
    ASSERT_NE(s.verdict, Verdict::Undecided);
    EXPECT_EQ(s.verdict == Verdict::Winnable, *truth);
    (*truth ? winnable : notWinnable) += 1;
    // Spider's every move is dear to list without pruning: fewer of its positions will do.
    const int enough = v.game == SpiderId ? 15 : 60;
    if (winnable >= enough && notWinnable >= enough) break;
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

// A position where a card that could go home must not go at once: a black Jack stands
// on its own Ten, and only the red Queen that could go home can take it.
Position QueenWantedByJack(const Variant& v, std::mt19937& random) {
  using K = KlondikeFamilyRules;
  const auto below = [&random](int n) {
    return std::uniform_int_distribution<int>(0, n - 1)(random);
  };
  Position p = RulesOf(v).Dealt(1);
  for (int pile = 0; pile < p.PileCount(); ++pile) p.SetCards(pile, {});
  const int black = below(2) == 0 ? Clubs : Spades;
  const int red = below(2) == 0 ? Diamonds : Hearts;
  std::array<int, 4> lowestOut = {13, 13, 13, 13};
  lowestOut[static_cast<std::size_t>(black)] = 9;
  lowestOut[static_cast<std::size_t>(red)] = 11;
  std::array<int, 4> foundation = {1, 2, 3, 4};
  std::shuffle(foundation.begin(), foundation.end(), random);
  for (int suit = Clubs; suit <= Spades; ++suit) {
    std::vector<Card> home;
    for (int rank = Ace; rank < lowestOut[static_cast<std::size_t>(suit)]; ++rank) {
      home.push_back(FaceUp(MakeCard(rank, suit)));
    }
    p.SetCards(K::FoundationIndex(foundation[static_cast<std::size_t>(suit)]), home);
  }
  std::array<int, 7> columns = {1, 2, 3, 4, 5, 6, 7};
  std::shuffle(columns.begin(), columns.end(), random);
  const Card jackOnTen[] = {FaceDown(MakeCard(9, black)), FaceUp(MakeCard(10, black))};
  p.SetCards(K::TableauIndex(columns[0]), jackOnTen);
  const Card queen = FaceUp(MakeCard(11, red));
  p.SetCards(K::TableauIndex(columns[1]), std::span<const Card>(&queen, 1));
  // The Kings and the black Queen lie face down under other cards or in the hand.
  for (const Card card : {MakeCard(12, red), MakeCard(11, black), MakeCard(12, black)}) {
    if (below(2) == 0) {
      p.Push(K::HandIndex, FaceDown(card));
    } else {
      p.Push(K::TableauIndex(columns[2 + static_cast<std::size_t>(below(5))]), FaceDown(card));
    }
  }
  for (int column = 1; column <= 7; ++column) {
    const int pile = K::TableauIndex(column);
    if (!p.IsEmpty(pile) && IsFaceDown(p.Top(pile))) p.FlipTop(pile);
    if (v.game == KlondikeId && !p.IsEmpty(pile)) {
      for (int i = 1; i <= p.Count(pile); ++i) {
        if (IsFaceUp(p.At(pile, i))) {
          p.SetRunStart(pile, i, true);
          break;
        }
      }
    }
  }
  return p;
}

// With the rule of what may go home at once broken (every card that can go home goes),
// the comparison with the search without pruning finds positions it calls lost wrongly.
TEST(SolverChecks, CatchAPruningThatLosesWins) {
  for (const Variant v :
       {Variant{SolitaireId, 0}, Variant{SolitaireId, 1}, Variant{KlondikeId, 0}}) {
    const GameRules& rules = RulesOf(v);
    std::mt19937 random(17);
    int right = 0;
    int wrong = 0;
    for (int tries = 0; tries < 20; ++tries) {
      const Position p = QueenWantedByJack(v, random);
      ASSERT_TRUE(rules.IsPossible(p));
      const std::optional<bool> truth =
          testing::WinnableByBruteForce(rules, p, 100000, GroupsOf(v));
      ASSERT_TRUE(truth.has_value());
      ASSERT_TRUE(*truth);
      // The search as it is wins it; with the broken rule it does not.
      right += solver::Solve(v.game, v.variation, p, solver::Limits{}).verdict == Verdict::Winnable;
      solver::BreakSafeMovesForTesting(true);
      wrong += solver::Solve(v.game, v.variation, p, solver::Limits{}).verdict != Verdict::Winnable;
      solver::BreakSafeMovesForTesting(false);
    }
    EXPECT_EQ(right, 20) << NameOf(v);
    EXPECT_GT(wrong, 0) << NameOf(v);
  }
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

// Spider's columns each take their own cards of the rows to come: two positions that
// differ by which of two columns holds what are one only once the hand is empty.
TEST(SolverSpider, ColumnsAreAlikeOnlyWithNoRowsToCome) {
  using S = SpiderRules;
  Position p = TheSpiderRules().Dealt(9);
  // Two columns of face-up cards only, and a third to swap with one of them.
  p.SetCards(S::TableauIndex(3), {});
  p.SetCards(S::TableauIndex(7), {});
  p.Push(S::TableauIndex(3), FaceUp(MakeCard(King, Spades)));
  p.Push(S::TableauIndex(7), FaceUp(MakeCard(King, Hearts)));
  Position swapped = p;
  const std::vector<Card> third(p.Cards(S::TableauIndex(3)).begin(),
                                p.Cards(S::TableauIndex(3)).end());
  const std::vector<Card> seventh(p.Cards(S::TableauIndex(7)).begin(),
                                  p.Cards(S::TableauIndex(7)).end());
  swapped.SetCards(S::TableauIndex(3), seventh);
  swapped.SetCards(S::TableauIndex(7), third);
  EXPECT_FALSE(solver::SpiderKeysAlikeForTesting(p, swapped));
  EXPECT_TRUE(solver::SpiderKeysAlikeForTesting(p, p));
  for (Position* q : {&p, &swapped}) {
    std::vector<Card> hand(q->Cards(S::HandIndex).begin(), q->Cards(S::HandIndex).end());
    q->SetCards(S::HandIndex, {});
    for (const Card card : hand) q->Push(S::TableauIndex(1), FaceUp(card));
  }
  EXPECT_TRUE(solver::SpiderKeysAlikeForTesting(p, swapped));
}

TEST(SolverInput, APositionOfAnotherGameIsUnsupported) {
  const Position golf = TheGolfRules().Dealt(1);
  const solver::Solution s = solver::Solve(SpiderId, 0, golf, solver::Limits{});
  EXPECT_EQ(s.verdict, Verdict::Undecided);
  EXPECT_EQ(s.cutoff, Cutoff::Unsupported);
}

}  // namespace
}  // namespace kelto
