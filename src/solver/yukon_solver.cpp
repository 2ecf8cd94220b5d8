// Yukon's search. A position is its seven columns; the cards home follow from them. The
// key sorts the columns without face-down cards (they play alike wherever they lie) and
// packs each card above a column's lowest face-up card in two bits when it continues a
// run (one rank lower, the other colour, and which of the two suits) and seven otherwise.
// Play only ever makes runs, so a position of a deal packs in at most 315 bits.
//
// Done at once, as moves that can never hurt:
// - a face-down card on top of a column is turned up.
// - a column's top card goes home when both foundations of the other colour hold its rank
//   less one and the other foundation of its colour its rank less two. Every card those
//   foundations hold could only ever lie on a card of that same set, so no win needs one
//   of them back on the table, and then nothing ever needs to lie on the card sent home.
// Left out, because they lead where another move does or can only lose: a card that
// would go home at once is not taken back from its foundation, nor an Ace or a Two; a
// whole column with nothing face down is not moved into an empty one.
// A move that only prepares another (cards carried off a face-up card, a column emptied, a
// card taken back from home) is not bound to be followed by its use: a win played so may
// not exist once the cards sent home at once are sent at other moments, and a search that
// leaves out what could still win would call a winnable deal lost.
#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/catalogue.h"
#include "engine/game_rules.h"
#include "solver/games.h"

namespace kelto::solver {

namespace {

constexpr int Columns = 7;
constexpr int Piles = 12;
constexpr int FoundationPileOf(int number) {
  return number;
}
constexpr int ColumnPile(int c) {
  return 4 + c;
}
constexpr int MostInColumn = 52;

class Yukon {
 public:
  static constexpr std::size_t KeyWords = 5;

  struct Column {
    std::uint8_t count = 0;
    std::uint8_t down = 0;
    std::array<Code, MostInColumn> cards{};

    friend bool operator==(const Column& a, const Column& b) {
      return a.count == b.count && a.down == b.down &&
             std::equal(a.cards.begin(), a.cards.begin() + a.count, b.cards.begin());
    }
  };

  struct State {
    std::array<Column, Columns> column{};
    std::array<std::uint8_t, 4> home{};
    std::array<std::uint8_t, 4> foundation{};

    friend bool operator==(const State&, const State&) = default;
  };

  enum class Kind : std::uint8_t { ColumnHome, Group, HomeToColumn };
  struct Step {
    Kind kind;
    std::uint8_t a = 0;
    std::uint8_t index = 0;
    std::uint8_t b = 0;
  };

  bool Read(const Position& p, State& s) const {
    if (p.PileCount() != Piles) return false;
    s = State{};
    for (int c = 0; c < Columns; ++c) {
      const int pile = ColumnPile(c + 1);
      Column& col = s.column[static_cast<std::size_t>(c)];
      col.count = static_cast<std::uint8_t>(p.Count(pile));
      for (int i = 1; i <= p.Count(pile); ++i) {
        const Card card = p.At(pile, i);
        col.cards[static_cast<std::size_t>(i - 1)] = CodeOf(card);
        if (p.RunStart(pile, i)) return false;
        if (IsFaceDown(card)) {
          if (col.down != i - 1) return false;
          col.down = static_cast<std::uint8_t>(i);
        }
      }
      if (col.down > 7) return false;
    }
    for (int f = 1; f <= 4; ++f) {
      const int pile = FoundationPileOf(f);
      if (p.IsEmpty(pile)) continue;
      const int suit = SuitOf(p.At(pile, 1));
      if (s.foundation[static_cast<std::size_t>(suit)] != 0) return false;
      s.foundation[static_cast<std::size_t>(suit)] = static_cast<std::uint8_t>(pile);
      s.home[static_cast<std::size_t>(suit)] = static_cast<std::uint8_t>(p.Count(pile));
    }
    return !KeyOf(s).IsZero();
  }

  static bool GoesHome(const State& s, Code c) {
    return s.home[static_cast<std::size_t>(SuitOfCode(c))] == RankOfCode(c);
  }
  static bool Safe(const State& s, Code c) {
    const int rank = RankOfCode(c) + 1;
    const bool red = RedCode(c);
    for (int suit = 0; suit < 4; ++suit) {
      if (suit == SuitOfCode(c)) continue;
      const bool sameColour = (suit == Diamonds || suit == Hearts) == red;
      if (s.home[static_cast<std::size_t>(suit)] < rank - (sameColour ? 2 : 1)) return false;
    }
    return true;
  }
  static bool Takes(const Column& col, Code c) {
    if (col.count == 0) return RankOfCode(c) == King;
    return col.count > col.down && Builds(col.cards[col.count - 1u], c);
  }
  static int HomeCount(const State& s) { return s.home[0] + s.home[1] + s.home[2] + s.home[3]; }

  static std::pair<int, int> Find(const State& s, Code c) {
    for (int col = 0; col < Columns; ++col) {
      const Column& column = s.column[static_cast<std::size_t>(col)];
      for (int i = column.down; i < column.count; ++i) {
        if (column.cards[static_cast<std::size_t>(i)] == c) return {col, i};
      }
    }
    return {-1, -1};
  }

  void Steps(const State& s, std::vector<Step>& out) const { AllSteps(s, out); }

  void AllSteps(const State& s, std::vector<Step>& out) const {
    for (int c = 0; c < Columns; ++c) {
      const Column& col = s.column[static_cast<std::size_t>(c)];
      if (col.count > col.down && GoesHome(s, col.cards[col.count - 1u])) {
        out.push_back(Step{Kind::ColumnHome, static_cast<std::uint8_t>(c), 0, 0});
      }
    }
    // Groups that uncover a face-down card first, then the others; cards back from home
    // last.
    for (int pass = 0; pass < 2; ++pass) {
      for (int a = 0; a < Columns; ++a) {
        const Column& from = s.column[static_cast<std::size_t>(a)];
        for (int i = from.down; i < from.count; ++i) {
          const bool uncovers = i == from.down && from.down > 0;
          if (uncovers != (pass == 0)) continue;
          const Code c = from.cards[static_cast<std::size_t>(i)];
          for (int b = 0; b < Columns; ++b) {
            if (b == a) continue;
            const Column& to = s.column[static_cast<std::size_t>(b)];
            if (!Takes(to, c) || (to.count == 0 && i == 0)) continue;
            out.push_back(Step{Kind::Group, static_cast<std::uint8_t>(a),
                               static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(b)});
          }
        }
      }
    }
    for (int suit = 0; suit < 4; ++suit) {
      const int home = s.home[static_cast<std::size_t>(suit)];
      if (home < 3) continue;
      const auto c = static_cast<Code>((home - 1) * 4 + suit);
      if (Safe(s, c)) continue;
      for (int b = 0; b < Columns; ++b) {
        if (Takes(s.column[static_cast<std::size_t>(b)], c)) {
          out.push_back(Step{Kind::HomeToColumn, static_cast<std::uint8_t>(suit), 0,
                             static_cast<std::uint8_t>(b)});
        }
      }
    }
  }

  static int FoundationFor(State& s, Code c) {
    const int suit = SuitOfCode(c);
    if (s.foundation[static_cast<std::size_t>(suit)] == 0) {
      for (int f = 4; f >= 1; --f) {
        if (std::find(s.foundation.begin(), s.foundation.end(), f) == s.foundation.end()) {
          s.foundation[static_cast<std::size_t>(suit)] = static_cast<std::uint8_t>(f);
          break;
        }
      }
    }
    return s.foundation[static_cast<std::size_t>(suit)];
  }

  void Play(State& s, const Step& step, std::vector<Move>* record = nullptr) const {
    Make(s, step, record);
    Settle(s, record);
  }

  void Make(State& s, const Step& step, std::vector<Move>* record) const {
    switch (step.kind) {
      case Kind::ColumnHome: {
        Column& col = s.column[step.a];
        const Code c = col.cards[col.count - 1u];
        const int f = FoundationFor(s, c);
        if (record) record->push_back(Move::Carry(ColumnPile(step.a + 1), col.count, f));
        --col.count;
        ++s.home[static_cast<std::size_t>(SuitOfCode(c))];
        break;
      }
      case Kind::Group: {
        Column& from = s.column[step.a];
        Column& to = s.column[step.b];
        if (record) {
          record->push_back(
              Move::Carry(ColumnPile(step.a + 1), step.index + 1, ColumnPile(step.b + 1)));
        }
        for (int i = step.index; i < from.count; ++i) {
          to.cards[to.count++] = from.cards[static_cast<std::size_t>(i)];
        }
        from.count = step.index;
        break;
      }
      case Kind::HomeToColumn: {
        const auto suit = static_cast<std::size_t>(step.a);
        const auto c = static_cast<Code>((s.home[suit] - 1) * 4 + step.a);
        if (record) {
          record->push_back(Move::Carry(s.foundation[suit], s.home[suit], ColumnPile(step.b + 1)));
        }
        --s.home[suit];
        Column& to = s.column[step.b];
        to.cards[to.count++] = c;
        break;
      }
    }
  }

  void Settle(State& s, std::vector<Move>* record) const {
    for (bool again = true; again;) {
      again = false;
      for (int c = 0; c < Columns; ++c) {
        Column& col = s.column[static_cast<std::size_t>(c)];
        if (col.count == 0) continue;
        if (col.down == col.count) {
          if (record) record->push_back(Move::Click(ColumnPile(c + 1), col.count));
          --col.down;
          again = true;
        }
        const Code top = col.cards[col.count - 1u];
        if (GoesHome(s, top) && Safe(s, top)) {
          Make(s, Step{Kind::ColumnHome, static_cast<std::uint8_t>(c), 0, 0}, record);
          again = true;
        }
      }
    }
  }

  // Won, or as good as won: nothing face down, and every column falling in rank to its
  // top, so that the lowest card left is always on top and always goes home.
  bool Won(const State& s) const {
    for (const Column& col : s.column) {
      if (col.down != 0) return false;
      for (int i = 1; i < col.count; ++i) {
        if (RankOfCode(col.cards[static_cast<std::size_t>(i)]) >=
            RankOfCode(col.cards[static_cast<std::size_t>(i - 1)])) {
          return false;
        }
      }
    }
    return true;
  }
  void Finish(State& s, std::vector<Move>& record) const {
    while (HomeCount(s) < 52) {
      int best = -1;
      for (int c = 0; c < Columns; ++c) {
        const Column& col = s.column[static_cast<std::size_t>(c)];
        if (col.count > 0 && GoesHome(s, col.cards[col.count - 1u])) best = c;
      }
      if (best < 0) return;
      Make(s, Step{Kind::ColumnHome, static_cast<std::uint8_t>(best), 0, 0}, &record);
    }
  }

  // An all-zero key stands for a position that does not fit one.
  Key<5> KeyOf(const State& s) const {
    Key<5> key;
    int bit = 0;
    bool fits = true;
    const auto put = [&](std::uint64_t value, int bits) {
      if (bit + bits > 319) {
        fits = false;
        return;
      }
      const int word = bit >> 6;
      const int at = bit & 63;
      key.w[static_cast<std::size_t>(word)] |= value << at;
      if (at + bits > 64) key.w[static_cast<std::size_t>(word + 1)] |= value >> (64 - at);
      bit += bits;
    };
    std::array<int, Columns> order{};
    int loose = 0;
    for (int c = 0; c < Columns; ++c) {
      if (s.column[static_cast<std::size_t>(c)].down == 0)
        order[static_cast<std::size_t>(loose++)] = c;
    }
    const auto less = [&s](int a, int b) {
      const Column& x = s.column[static_cast<std::size_t>(a)];
      const Column& y = s.column[static_cast<std::size_t>(b)];
      return std::lexicographical_compare(x.cards.begin(), x.cards.begin() + x.count,
                                          y.cards.begin(), y.cards.begin() + y.count);
    };
    SortFew(order.begin(), order.begin() + loose, less);
    int next = 0;
    for (int c = 0; c < Columns; ++c) {
      const Column& col = s.column[static_cast<std::size_t>(
          s.column[static_cast<std::size_t>(c)].down == 0 ? order[static_cast<std::size_t>(next++)]
                                                          : c)];
      put(col.down, 3);
      put(static_cast<std::uint64_t>(col.count - col.down), 6);
      for (int i = col.down; i < col.count; ++i) {
        const Code card = col.cards[static_cast<std::size_t>(i)];
        if (i > col.down && Builds(col.cards[static_cast<std::size_t>(i - 1)], card)) {
          put(static_cast<std::uint64_t>(SuitOfCode(card) >> 1) << 1 | 1, 2);
        } else {
          put(static_cast<std::uint64_t>(card) << 1, i > col.down ? 7 : 6);
        }
      }
    }
    put(1, 1);
    if (!fits) return Key<5>{};
    return key;
  }
};

}  // namespace

Outcome SearchYukon(const Position& position, Budget& budget) {
  return SearchByDepth(Yukon{}, position, budget);
}

std::vector<ModelStep> YukonModelSteps(const Position& position, bool) {
  Yukon game;
  Yukon::State s;
  if (!game.Read(position, s)) return {};
  const GameRules& rules = GameRowOf(YukonGameId).rules(0);
  const auto agrees = [&](const Yukon::State& mine, const std::vector<Move>& moves) {
    Position after = position;
    if (!AppliesAll(rules, after, moves)) return false;
    Yukon::State theirs;
    if (!game.Read(after, theirs)) return false;
    return theirs.column == mine.column && theirs.home == mine.home &&
           theirs.foundation == mine.foundation;
  };
  return ModelStepsOf(game, s, agrees, [] {});
}

}  // namespace kelto::solver
