// Pyramid's search. The hand and the waste are one row of cards, the talon: the waste is
// the part before a boundary, the hand the part after it, and a card of either leaves the
// row when it is discarded. A position is the cards left of the pyramid (28 bits), the
// cards left of the talon and the boundary.
//
// Two things are done at once, as moves that can never hurt:
// - the hand's top card is turned up as soon as it lies face down (a King turned up goes
//   by itself). A face-down top card can do nothing but be turned; turned up, it takes
//   nothing away: the waste's top card stays where it was, and so does every other move.
// - a free King of the pyramid (or one on top of the waste) is discarded. A King pairs with
// nothing, no card ever
//   covers a free card again, and taking it away only frees the cards it covered.
// Every other move is tried.
#include <array>
#include <bit>
#include <cstdint>

#include "engine/catalogue.h"
#include "engine/game_rules.h"
#include "solver/games.h"

namespace kelto::solver {

namespace {

constexpr int WastePile = 1;
constexpr int HandPile = 2;
constexpr int DiscardPile = 3;
constexpr int Places = 28;
constexpr int Rows = 7;
constexpr int Piles = 32;
constexpr int LayoutPile(int place) {
  return 3 + place;
}

class Pyramid {
 public:
  static constexpr std::size_t KeyWords = 2;

  struct State {
    // Bit n - 1: place n holds its card.
    std::uint32_t layout = 0;
    // Bit i: card i of the talon is still in play.
    std::uint64_t talon = 0;
    // The talon's cards before the boundary are the waste, the rest the hand.
    std::uint8_t boundary = 0;
    // Whether the hand's top card lies face up.
    bool handUp = false;

    friend bool operator==(const State&, const State&) = default;
  };

  enum class Kind : std::uint8_t {
    // Two free cards of the pyramid (a onto b).
    Pair,
    // The hand's card onto a free card of the pyramid.
    HandOnPlace,
    WasteOnPlace,
    // The hand's card onto the waste: it pairs with the waste's top card, or lies there.
    HandOnWaste,
  };
  struct Step {
    Kind kind;
    std::uint8_t a = 0;
    std::uint8_t b = 0;
  };

  bool Read(const Position& p, State& s) {
    if (p.PileCount() != Piles || p.Count(WastePile) + p.Count(HandPile) > 52) return false;
    s = State{};
    for (int n = 1; n <= Places; ++n) {
      const int pile = LayoutPile(n);
      if (p.Count(pile) > 1) return false;
      if (p.Count(pile) == 1) {
        if (IsFaceDown(p.Top(pile))) return false;
        s.layout |= 1u << (n - 1);
        rank_[static_cast<std::size_t>(n)] = static_cast<std::uint8_t>(RankOf(p.Top(pile)));
      }
    }
    talonSize_ = 0;
    for (int i = 1; i <= p.Count(WastePile); ++i) {
      if (IsFaceDown(p.At(WastePile, i))) return false;
      talon_[talonSize_++] = static_cast<std::uint8_t>(RankOf(p.At(WastePile, i)));
    }
    s.boundary = static_cast<std::uint8_t>(talonSize_);
    for (int i = p.Count(HandPile); i >= 1; --i) {
      // Only the hand's top card may lie face up.
      if (i < p.Count(HandPile) && IsFaceUp(p.At(HandPile, i))) return false;
      talon_[talonSize_++] = static_cast<std::uint8_t>(RankOf(p.At(HandPile, i)));
    }
    s.talon = talonSize_ == 64 ? ~0ull : (1ull << talonSize_) - 1;
    s.handUp = !p.IsEmpty(HandPile) && IsFaceUp(p.Top(HandPile));
    for (int n = 1; n <= Places; ++n) {
      const int row = RowOf(n);
      covers_[static_cast<std::size_t>(n)] =
          row < Rows ? (1u << (n + row - 1)) | (1u << (n + row)) : 0u;
    }
    return true;
  }

  static int RowOf(int n) {
    int row = 1;
    while (row * (row + 1) / 2 < n) ++row;
    return row;
  }
  bool Free(const State& s, int n) const {
    return (s.layout >> (n - 1) & 1) != 0 && (s.layout & covers_[static_cast<std::size_t>(n)]) == 0;
  }
  // The waste's top card and the hand's, as talon indices; -1 for none.
  static int WasteTop(const State& s) {
    const std::uint64_t waste = s.talon & ((1ull << s.boundary) - 1);
    return waste == 0 ? -1 : 63 - std::countl_zero(waste);
  }
  int HandTop(const State& s) const {
    const std::uint64_t hand = s.talon & ~((1ull << s.boundary) - 1);
    return hand == 0 ? -1 : std::countr_zero(hand);
  }
  int WasteCount(const State& s) const {
    return std::popcount(s.talon & ((1ull << s.boundary) - 1));
  }
  int HandCount(const State& s) const { return std::popcount(s.talon) - WasteCount(s); }
  static bool Thirteen(int a, int b) { return a + b == 11; }
  // The ranks of the waste, bottom first, and of the hand, top first.
  std::vector<int> WasteRanks(const State& s) const {
    std::vector<int> ranks;
    for (int i = 0; i < s.boundary; ++i) {
      if ((s.talon >> i & 1) != 0) ranks.push_back(talon_[static_cast<std::size_t>(i)]);
    }
    return ranks;
  }
  std::vector<int> HandRanks(const State& s) const {
    std::vector<int> ranks;
    for (int i = s.boundary; i < talonSize_; ++i) {
      if ((s.talon >> i & 1) != 0) ranks.push_back(talon_[static_cast<std::size_t>(i)]);
    }
    return ranks;
  }

  void Steps(const State& s, std::vector<Step>& out) const {
    std::array<std::uint8_t, Places> free{};
    int frees = 0;
    for (int n = 1; n <= Places; ++n) {
      if (Free(s, n)) free[static_cast<std::size_t>(frees++)] = static_cast<std::uint8_t>(n);
    }
    // Pairs within the pyramid first: they free the most.
    for (int i = 0; i < frees; ++i) {
      for (int j = i + 1; j < frees; ++j) {
        const auto a = free[static_cast<std::size_t>(i)];
        const auto b = free[static_cast<std::size_t>(j)];
        if (Thirteen(rank_[a], rank_[b])) out.push_back(Step{Kind::Pair, a, b});
      }
    }
    const int hand = HandTop(s);
    const int waste = WasteTop(s);
    for (int i = 0; i < frees; ++i) {
      const auto n = free[static_cast<std::size_t>(i)];
      if (hand >= 0 && s.handUp && Thirteen(talon_[static_cast<std::size_t>(hand)], rank_[n])) {
        out.push_back(Step{Kind::HandOnPlace, n, 0});
      }
      if (waste >= 0 && Thirteen(talon_[static_cast<std::size_t>(waste)], rank_[n])) {
        out.push_back(Step{Kind::WasteOnPlace, n, 0});
      }
    }
    if (hand >= 0 && s.handUp) out.push_back(Step{Kind::HandOnWaste, 0, 0});
  }

  // Makes step, then what follows by itself and what is done at once; the rules' moves
  // for all of it go to record when one is given.
  void Play(State& s, const Step& step, std::vector<Move>* record = nullptr) const {
    switch (step.kind) {
      case Kind::Pair:
        if (record) record->push_back(Move::Carry(LayoutPile(step.a), 1, LayoutPile(step.b)));
        s.layout &= ~(1u << (step.a - 1));
        s.layout &= ~(1u << (step.b - 1));
        break;
      case Kind::HandOnPlace:
        if (record) record->push_back(Move::Carry(HandPile, HandCount(s), LayoutPile(step.a)));
        s.talon &= ~(1ull << HandTop(s));
        s.layout &= ~(1u << (step.a - 1));
        s.handUp = false;
        break;
      case Kind::WasteOnPlace:
        if (record) record->push_back(Move::Carry(WastePile, WasteCount(s), LayoutPile(step.a)));
        s.talon &= ~(1ull << WasteTop(s));
        s.layout &= ~(1u << (step.a - 1));
        break;
      case Kind::HandOnWaste: {
        if (record) record->push_back(Move::Click(HandPile, HandCount(s)));
        const int hand = HandTop(s);
        const int waste = WasteTop(s);
        s.boundary = static_cast<std::uint8_t>(hand + 1);
        if (waste >= 0 && Thirteen(talon_[static_cast<std::size_t>(hand)],
                                   talon_[static_cast<std::size_t>(waste)])) {
          s.talon &= ~(1ull << hand);
          s.talon &= ~(1ull << waste);
        }
        s.handUp = false;
        break;
      }
    }
    Settle(s, record);
  }

  // Turns the hand's top card up and discards free Kings.
  void Settle(State& s, std::vector<Move>* record) const {
    for (;;) {
      const int hand = HandTop(s);
      if (hand >= 0 && !s.handUp) {
        if (record) record->push_back(Move::Click(HandPile, HandCount(s)));
        if (talon_[static_cast<std::size_t>(hand)] == King) {
          s.talon &= ~(1ull << hand);
        } else {
          s.handUp = true;
        }
        continue;
      }
      bool discarded = false;
      // A King left on the waste (only a position laid out by hand has one) blocks it.
      const int waste = WasteTop(s);
      if (waste >= 0 && talon_[static_cast<std::size_t>(waste)] == King) {
        if (record) record->push_back(Move::Carry(WastePile, WasteCount(s), DiscardPile));
        s.talon &= ~(1ull << waste);
        continue;
      }
      for (int n = 1; n <= Places; ++n) {
        if (Free(s, n) && rank_[static_cast<std::size_t>(n)] == King) {
          if (record) record->push_back(Move::Click(LayoutPile(n), 1));
          s.layout &= ~(1u << (n - 1));
          discarded = true;
        }
      }
      if (!discarded) return;
    }
  }

  bool Won(const State& s) const { return s.layout == 0 && s.talon == 0; }

  Key<2> KeyOf(const State& s) const {
    return Key<2>{{s.talon, (std::uint64_t{1} << 40) | std::uint64_t{s.layout} << 8 |
                                std::uint64_t{s.boundary} << 1 | (s.handUp ? 1u : 0u)}};
  }

 private:
  std::array<std::uint8_t, Places + 1> rank_{};
  std::array<std::uint32_t, Places + 1> covers_{};
  std::array<std::uint8_t, 64> talon_{};
  int talonSize_ = 0;
};

}  // namespace

Outcome SearchPyramid(const Position& position, Budget& budget) {
  return SearchByDepth(Pyramid{}, position, budget);
}

std::vector<ModelStep> PyramidModelSteps(const Position& position, bool) {
  Pyramid game;
  Pyramid::State s;
  if (!game.Read(position, s)) return {};
  const GameRules& rules = GameRowOf(PyramidGameId).rules(0);
  const auto agrees = [&](const Pyramid::State& mine, const std::vector<Move>& moves) {
    Position after = position;
    if (!AppliesAll(rules, after, moves)) return false;
    // The talon is read afresh, in the order the rules leave it.
    Pyramid reread;
    Pyramid::State theirs;
    if (!reread.Read(after, theirs)) return false;
    return theirs.layout == mine.layout && reread.HandRanks(theirs) == game.HandRanks(mine) &&
           reread.WasteRanks(theirs) == game.WasteRanks(mine) && theirs.handUp == mine.handUp;
  };
  // What is done at once is its own step.
  return ModelStepsOf(game, s, agrees, [] {});
}

}  // namespace kelto::solver
