// Gaps' search. A position is the card at each of the 52 places (or a gap) and whether the
// redeal is still to come. The redeal is no chance: the cards it gathers are shuffled by
// the deal's own generator, which stands at the same place every time, so the order it
// deals them in depends only on how many it gathers, and is worked out once for each
// count. Once the redeal is spent the four rows play alike in any order, and the key
// sorts them; before, the redeal goes through the rows in order, and they keep their
// places. No move is pruned: a place has at most one card that fits it (any Two at a row's
// start), so there is little to choose from.
#include <algorithm>
#include <array>
#include <cstdint>
#include <map>

#include "cards/card_stack.h"
#include "cards/random.h"
#include "engine/catalogue.h"
#include "engine/game_rules.h"
#include "solver/games.h"

namespace kelto::solver {

namespace {

constexpr int Rows = 4;
constexpr int RowLength = 13;
constexpr int Places = Rows * RowLength;
constexpr int Piles = 2 + Places;
// The pile of place 1..52.
constexpr int PlacePile(int place) {
  return 1 + place;
}
constexpr std::uint8_t Gap = 0xFF;

class Gaps {
 public:
  static constexpr std::size_t KeyWords = 5;

  struct State {
    std::array<Code, Places> board{};
    bool redeal = false;

    friend bool operator==(const State&, const State&) = default;
  };
  // Card from place from into the gap at place to (places 0..51).
  struct Step {
    std::uint8_t from;
    std::uint8_t to;
  };

  explicit Gaps(std::uint32_t deal) : deal_(deal) {}

  bool Read(const Position& p, State& s) const {
    if (p.PileCount() != Piles || p.Values().size() != 1) return false;
    int gaps = 0;
    for (int place = 0; place < Places; ++place) {
      const int pile = PlacePile(place + 1);
      if (p.Count(pile) > 1) return false;
      if (p.IsEmpty(pile)) {
        s.board[static_cast<std::size_t>(place)] = Gap;
        ++gaps;
      } else {
        if (IsFaceDown(p.Top(pile)) || RankOf(p.Top(pile)) == Ace) return false;
        s.board[static_cast<std::size_t>(place)] = CodeOf(p.Top(pile));
      }
    }
    s.redeal = p.Value(0) > 0;
    return gaps == Rows;
  }

  static bool RowStart(int place) { return place % RowLength == 0; }
  // Whether the card belongs at place, whatever lies there now.
  static bool Fits(const State& s, int place, Code c) {
    if (RowStart(place)) return RankOfCode(c) == 1;
    const Code left = s.board[static_cast<std::size_t>(place - 1)];
    return left != Gap && RankOfCode(left) != King && c == left + 4;
  }
  static int RunInPlace(const State& s, int row) {
    int run = 0;
    for (int column = 0; column < RowLength; ++column) {
      const int place = row * RowLength + column;
      const Code c = s.board[static_cast<std::size_t>(place)];
      if (c == Gap || !Fits(s, place, c)) break;
      ++run;
    }
    return run;
  }
  static bool Blocked(const State& s) {
    int gaps = 0;
    int afterKings = 0;
    for (int row = 0; row < Rows; ++row) {
      for (int column = 0; column < RowLength; ++column) {
        const Code c = s.board[static_cast<std::size_t>(row * RowLength + column)];
        if (c == Gap) ++gaps;
      }
      int column = 0;
      while (column < RowLength - 1) {
        const Code c = s.board[static_cast<std::size_t>(row * RowLength + column)];
        ++column;
        if (c == Gap || RankOfCode(c) != King) continue;
        while (column < RowLength &&
               s.board[static_cast<std::size_t>(row * RowLength + column)] == Gap) {
          ++afterKings;
          ++column;
        }
      }
    }
    return gaps > 0 && afterKings == gaps;
  }

  void Steps(const State& s, std::vector<Step>& out) const {
    // Cards that lengthen a row's run in place first.
    const std::size_t first = out.size();
    for (int to = 0; to < Places; ++to) {
      if (s.board[static_cast<std::size_t>(to)] != Gap) continue;
      for (int from = 0; from < Places; ++from) {
        const Code c = s.board[static_cast<std::size_t>(from)];
        if (c != Gap && Fits(s, to, c)) {
          out.push_back(Step{static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to)});
        }
      }
    }
    std::stable_partition(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
                          [&s](const Step& step) {
                            const int row = step.to / RowLength;
                            return RunInPlace(s, row) == step.to % RowLength;
                          });
  }

  void Play(State& s, const Step& step, std::vector<Move>* record = nullptr) const {
    if (record) record->push_back(Move::Carry(PlacePile(step.from + 1), 1, PlacePile(step.to + 1)));
    s.board[step.to] = s.board[step.from];
    s.board[step.from] = Gap;
    if (s.redeal && Blocked(s)) Redeal(s);
  }

  // The cards after each row's run in place gathered, row by row, and dealt again in the
  // order the deal's generator shuffles them into, after the gap each row keeps.
  void Redeal(State& s) const {
    s.redeal = false;
    std::vector<Code> gathered;
    for (int row = 0; row < Rows; ++row) {
      for (int column = RunInPlace(s, row); column < RowLength; ++column) {
        Code& c = s.board[static_cast<std::size_t>(row * RowLength + column)];
        if (c != Gap) gathered.push_back(c);
        c = Gap;
      }
    }
    const std::vector<int>& order = OrderOf(static_cast<int>(gathered.size()));
    // order[k]: which gathered card lies at place k of the shuffled stack; the top (last)
    // is dealt first.
    int next = static_cast<int>(gathered.size());
    const auto layDown = [&](int place) {
      --next;
      s.board[static_cast<std::size_t>(place)] =
          gathered[static_cast<std::size_t>(order[static_cast<std::size_t>(next)])];
    };
    for (int row = 0; row < Rows && next > 0; ++row) {
      int gap = 0;
      while (gap < RowLength && s.board[static_cast<std::size_t>(row * RowLength + gap)] != Gap)
        ++gap;
      for (int column = gap + 1; column < RowLength && next > 0; ++column)
        layDown(row * RowLength + column);
    }
    for (int place = 0; place < Places && next > 0; ++place) {
      if (s.board[static_cast<std::size_t>(place)] == Gap) layDown(place);
    }
  }

  // How the deal's shuffle orders n gathered cards: the index of the card at each place.
  const std::vector<int>& OrderOf(int n) const {
    auto it = orders_.find(n);
    if (it != orders_.end()) return it->second;
    RandomSource random(deal_);
    random.Skip(CardStack::ShuffleDraws(Places));
    CardStack stack(static_cast<std::uint16_t>(std::max(n, 1)));
    // The cards' indices stand for the cards: the shuffle moves places, whatever they hold.
    for (int k = 0; k < n; ++k) stack.Push(static_cast<Card>(k));
    stack.Shuffle(random);
    std::vector<int> order;
    for (const Card c : stack.Cards()) order.push_back(c);
    return orders_.emplace(n, std::move(order)).first->second;
  }

  bool Won(const State& s) const {
    for (int row = 0; row < Rows; ++row) {
      if (RunInPlace(s, row) != RowLength - 1) return false;
    }
    return true;
  }

  Key<5> KeyOf(const State& s) const {
    std::array<int, Rows> order = {0, 1, 2, 3};
    const auto rowLess = [&s](int a, int b) {
      return std::lexicographical_compare(
          s.board.begin() + a * RowLength, s.board.begin() + (a + 1) * RowLength,
          s.board.begin() + b * RowLength, s.board.begin() + (b + 1) * RowLength);
    };
    if (!s.redeal) SortFew(order.begin(), order.end(), rowLess);
    Key<5> key;
    int bit = 0;
    for (const int row : order) {
      for (int column = 0; column < RowLength; ++column) {
        const Code c = s.board[static_cast<std::size_t>(row * RowLength + column)];
        const std::uint64_t v = c == Gap ? 63 : c;
        const int word = bit >> 6;
        const int at = bit & 63;
        key.w[static_cast<std::size_t>(word)] |= v << at;
        if (at + 6 > 64) key.w[static_cast<std::size_t>(word + 1)] |= v >> (64 - at);
        bit += 6;
      }
    }
    key.w[4] |= std::uint64_t{s.redeal} << 62 | std::uint64_t{1} << 63;
    return key;
  }

 private:
  std::uint32_t deal_;
  mutable std::map<int, std::vector<int>> orders_;
};

}  // namespace

Outcome SearchGaps(const Position& position, Budget& budget) {
  return SearchByDepth(Gaps(position.Deal()), position, budget);
}

std::vector<ModelStep> GapsModelSteps(const Position& position, bool) {
  Gaps game(position.Deal());
  Gaps::State s;
  std::vector<ModelStep> out;
  if (!game.Read(position, s)) return out;
  const GameRules& rules = GameRowOf(GapsGameId).rules(0);
  std::vector<Gaps::Step> steps;
  game.Steps(s, steps);
  for (const Gaps::Step& step : steps) {
    ModelStep m;
    Gaps::State mine = s;
    game.Play(mine, step, &m.moves);
    Position after = position;
    Gaps::State theirs;
    m.agrees = rules.Apply(after, m.moves.front()) && game.Read(after, theirs) && theirs == mine;
    out.push_back(std::move(m));
  }
  return out;
}

}  // namespace kelto::solver
