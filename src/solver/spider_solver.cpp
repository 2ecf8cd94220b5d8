// Spider's search. Two packs hold every card twice, and the two copies play alike, so a
// position is its ten columns by the cards' faces, how many cards are left in the hand
// and (following from those) how many suits are discarded. Once the hand is empty the key
// sorts the columns without face-down cards, which then play alike wherever they lie
// (before, each column has its own cards of the rows to come); it packs each card above
// a column's lowest face-up card in two bits when it continues a run of its suit, four
// when it only falls in rank, eight otherwise.
//
// Done at once, as moves that can never hurt:
// - a face-down card on top of a column is turned up (nothing else can be done with it).
// - a whole suit, King down to Ace, on top of a column that keeps cards under it (or once
//   the hand is empty) goes to a discard pile. Its cards can hold others only by splitting
//   it, and what is split off needs a place of the same rank, or a space, which would
//   have held those others as well; and it covers the card under it. A suit that fills a
//   column while rows are still to come stays a choice: it keeps the column from being
//   empty, which a row needs.
// Left out, because it leads where another move does: once the hand is empty, a whole
// column with nothing face down moved into an empty one only swaps two columns that the
// key sorts alike.
// Nothing else is left out, so a search that runs out of positions has shown the deal lost.
//
// A deal has far too many positions to search them all, so the search goes in three
// stages. A depth-first search of every move, a short one, decides the small positions
// and those lost early. Then a beam search that only guesses: from the best few positions
// of each row of the hand, it looks a little way ahead for the best positions from which
// the next row can be dealt, and deals it from those; at each pass it keeps more
// positions and looks further. A win it finds is a win (it plays the rules' own moves and
// is replayed); a pass that finds none proves nothing. What budget is left goes to the
// depth-first search of every move again, which alone may answer that a deal is lost.
#include <algorithm>
#include <array>
#include <cstdint>
#include <queue>
#include <utility>

#include "engine/catalogue.h"
#include "engine/game_rules.h"
#include "solver/games.h"

namespace kelto::solver {

namespace {

constexpr int HandPile = 1;
constexpr int Columns = 10;
constexpr int Piles = 20;
// The pile of column c (0-based).
constexpr int ColumnPile(int c) {
  return 2 + c;
}
constexpr int FirstDiscardPile = 12;
constexpr int LastDiscardPile = 19;
constexpr int DiscardPiles = LastDiscardPile - FirstDiscardPile + 1;
// Every card of both packs fits in one column, as it does on the table.
constexpr int MostInColumn = 104;
constexpr int MostFaceDown = 15;
constexpr int Suit = 13;

// Whether upper may lie on lower: one rank lower, any suit.
constexpr bool Falls(Code lower, Code upper) {
  return RankOfCode(upper) + 1 == RankOfCode(lower);
}
// Whether upper continues lower's run: one rank lower, the same suit.
constexpr bool Continues(Code lower, Code upper) {
  return Falls(lower, upper) && SuitOfCode(upper) == SuitOfCode(lower);
}

class Spider {
 public:
  static constexpr std::size_t KeyWords = 16;
  using SpiderKey = VarKey<KeyWords>;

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
    std::uint8_t hand = 0;
    // Suits discarded.
    std::uint8_t discarded = 0;
  };

  enum class Kind : std::uint8_t { Run, Discard, Deal };
  struct Step {
    Kind kind = Kind::Deal;
    std::uint8_t a = 0;
    std::uint8_t index = 0;
    std::uint8_t b = 0;
  };

  bool Read(const Position& p, State& s) {
    if (p.PileCount() != Piles || p.Count(HandPile) > static_cast<int>(hand_.size())) return false;
    s = State{};
    for (int c = 0; c < Columns; ++c) {
      const int pile = ColumnPile(c);
      if (p.Count(pile) > MostInColumn) return false;
      Column& col = s.column[static_cast<std::size_t>(c)];
      col.count = static_cast<std::uint8_t>(p.Count(pile));
      for (int i = 1; i <= p.Count(pile); ++i) {
        const Card card = p.At(pile, i);
        col.cards[static_cast<std::size_t>(i - 1)] = CodeOf(card);
        if (p.RunStart(pile, i)) return false;
        if (IsFaceDown(card)) {
          if (col.down != i - 1 || i > MostFaceDown) return false;
          col.down = static_cast<std::uint8_t>(i);
        }
      }
      std::copy(col.cards.begin(), col.cards.begin() + col.down,
                down_[static_cast<std::size_t>(c)].begin());
    }
    s.hand = static_cast<std::uint8_t>(p.Count(HandPile));
    for (int i = 1; i <= p.Count(HandPile); ++i) {
      hand_[static_cast<std::size_t>(i - 1)] = CodeOf(p.At(HandPile, i));
    }
    int discarded = 0;
    for (int d = FirstDiscardPile; d <= LastDiscardPile; ++d) {
      if (p.Count(d) % Suit != 0) return false;
      discarded += p.Count(d) / Suit;
      discardCounts_[static_cast<std::size_t>(d - FirstDiscardPile)] = p.Count(d);
    }
    s.discarded = static_cast<std::uint8_t>(discarded);
    return !KeyOf(s).IsZero();
  }

  // The lowest card of the run of one suit on top of a column (its index); count when
  // the top is face down or the column empty.
  static int RunStart(const Column& col) {
    if (col.count == col.down) return col.count;
    int i = col.count - 1;
    while (i > col.down && Continues(col.cards[static_cast<std::size_t>(i - 1)],
                                     col.cards[static_cast<std::size_t>(i)])) {
      --i;
    }
    return i;
  }
  static bool Takes(const Column& col, Code c) {
    if (col.count == 0) return true;
    return col.count > col.down && Falls(col.cards[col.count - 1u], c);
  }
  // Whether a whole suit lies on top of the column.
  static bool WholeSuitOnTop(const Column& col) {
    const int start = RunStart(col);
    return col.count - start >= Suit &&
           RankOfCode(col.cards[static_cast<std::size_t>(col.count - Suit)]) == King;
  }
  static bool AnyEmpty(const State& s) {
    return std::any_of(s.column.begin(), s.column.end(),
                       [](const Column& col) { return col.count == 0; });
  }
  static bool CanDeal(const State& s) { return s.hand > 0 && !AnyEmpty(s); }

  // Every move of the rules but those made at once and those left out (see the top).
  // Discards first, then runs that uncover a face-down card, then runs that build on their
  // own suit, then the others, then a row from the hand.
  void Steps(const State& s, std::vector<Step>& out) const {
    for (int c = 0; c < Columns; ++c) {
      if (WholeSuitOnTop(s.column[static_cast<std::size_t>(c)])) {
        out.push_back(Step{Kind::Discard, static_cast<std::uint8_t>(c), 0, 0});
      }
    }
    for (int pass = 0; pass < 3; ++pass) {
      for (int a = 0; a < Columns; ++a) {
        const Column& from = s.column[static_cast<std::size_t>(a)];
        for (int i = RunStart(from); i < from.count; ++i) {
          const Code c = from.cards[static_cast<std::size_t>(i)];
          const bool uncovers = i == from.down && from.down > 0;
          for (int b = 0; b < Columns; ++b) {
            if (b == a) continue;
            const Column& to = s.column[static_cast<std::size_t>(b)];
            if (!Takes(to, c) || (to.count == 0 && i == 0 && s.hand == 0)) continue;
            const bool builds =
                to.count > 0 && SuitOfCode(to.cards[to.count - 1u]) == SuitOfCode(c);
            const int kind = uncovers ? 0 : builds ? 1 : 2;
            if (kind != pass) continue;
            out.push_back(Step{Kind::Run, static_cast<std::uint8_t>(a),
                               static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(b)});
          }
        }
      }
    }
    if (CanDeal(s)) out.push_back(Step{Kind::Deal, 0, 0, 0});
  }

  // Makes a move and what follows it by itself; with record, writes the rules' moves.
  void Play(State& s, const Step& step, std::vector<Move>* record = nullptr) const {
    Make(s, step, record);
    Settle(s, record);
  }

  void Settle(State& s, std::vector<Move>* record) const {
    for (bool again = true; again;) {
      again = false;
      for (int c = 0; c < Columns; ++c) {
        Column& col = s.column[static_cast<std::size_t>(c)];
        if (col.count == 0) continue;
        if (col.down == col.count) {
          if (record) record->push_back(Move::Click(ColumnPile(c), col.count));
          --col.down;
          again = true;
        }
        if (WholeSuitOnTop(col) && (col.count > Suit || s.hand == 0)) {
          Make(s, Step{Kind::Discard, static_cast<std::uint8_t>(c), 0, 0}, record);
          again = true;
        }
      }
    }
  }

  // How near a win a position looks: suits discarded, cards lying on their own suit,
  // cards turned up, spaces, less cards that lie on one they do not fall on. A card that
  // only falls in rank on another suit counts for nothing: with four suits, runs of one
  // suit are what wins (weights tried on deals 41-80, where these won 26 of 40 against 2
  // for weights that counted such a card and face-down cards twice as much).
  int Score(const State& s) const {
    int score = 1000 * s.discarded;
    for (const Column& col : s.column) {
      score -= 15 * col.down;
      if (col.count == 0) score += 25;
      for (int i = col.down + 1; i < col.count; ++i) {
        const Code lower = col.cards[static_cast<std::size_t>(i - 1)];
        const Code upper = col.cards[static_cast<std::size_t>(i)];
        score += Continues(lower, upper) ? 40 : Falls(lower, upper) ? 0 : -6;
      }
    }
    return score;
  }

  bool Won(const State& s) const { return s.discarded == 8; }

  // The columns in the key's order: canonical[k] is the column at place k. A column with
  // face-down cards keeps its own place, the others are sorted into the places left.
  std::array<int, Columns> Canonical(const State& s) const {
    std::array<int, Columns> order{};
    // While rows are still to come, each column has its own cards of them to take, so
    // the columns keep their places.
    if (s.hand > 0) {
      for (int c = 0; c < Columns; ++c) order[static_cast<std::size_t>(c)] = c;
      return order;
    }
    int loose = 0;
    for (int c = 0; c < Columns; ++c) {
      if (s.column[static_cast<std::size_t>(c)].down == 0) {
        order[static_cast<std::size_t>(loose++)] = c;
      }
    }
    const auto less = [&s](int a, int b) {
      const Column& x = s.column[static_cast<std::size_t>(a)];
      const Column& y = s.column[static_cast<std::size_t>(b)];
      return std::lexicographical_compare(x.cards.begin(), x.cards.begin() + x.count,
                                          y.cards.begin(), y.cards.begin() + y.count);
    };
    SortFew(order.begin(), order.begin() + loose, less);
    std::array<int, Columns> canonical{};
    int next = 0;
    for (int c = 0; c < Columns; ++c) {
      canonical[static_cast<std::size_t>(c)] = s.column[static_cast<std::size_t>(c)].down == 0
                                                   ? order[static_cast<std::size_t>(next++)]
                                                   : c;
    }
    return canonical;
  }

  SpiderKey KeyOf(const State& s) const {
    SpiderKey key;
    int bit = 0;
    bool fits = true;
    const auto put = [&](std::uint64_t value, int bits) {
      if (bit + bits > 64 * static_cast<int>(KeyWords) - 1) {
        fits = false;
        return;
      }
      const int word = bit >> 6;
      const int at = bit & 63;
      key.w[static_cast<std::size_t>(word)] |= value << at;
      if (at + bits > 64) key.w[static_cast<std::size_t>(word + 1)] |= value >> (64 - at);
      bit += bits;
    };
    const std::array<int, Columns> canonical = Canonical(s);
    for (int c = 0; c < Columns; ++c) {
      const Column& col =
          s.column[static_cast<std::size_t>(canonical[static_cast<std::size_t>(c)])];
      put(col.down, 4);
      put(static_cast<std::uint64_t>(col.count - col.down), 7);
      for (int i = col.down; i < col.count; ++i) {
        const Code card = col.cards[static_cast<std::size_t>(i)];
        if (i == col.down) {
          put(card, 6);
        } else if (Continues(col.cards[static_cast<std::size_t>(i - 1)], card)) {
          put(0, 2);
        } else if (Falls(col.cards[static_cast<std::size_t>(i - 1)], card)) {
          put(1u | static_cast<std::uint64_t>(SuitOfCode(card)) << 2, 4);
        } else {
          put(2u | static_cast<std::uint64_t>(card) << 2, 8);
        }
      }
    }
    put(s.hand, 7);
    put(s.discarded, 4);
    put(1, 1);
    if (!fits) return SpiderKey{};
    key.words = static_cast<std::uint32_t>((bit + 63) / 64);
    return key;
  }

  // The position a key packs, its columns in the key's order. The face-down cards of a
  // column with any lie in its own place, as they were read.
  State Decode(const SpiderKey& key) const {
    State s;
    int bit = 0;
    const auto get = [&](int bits) {
      const int word = bit >> 6;
      const int at = bit & 63;
      std::uint64_t v = key.w[static_cast<std::size_t>(word)] >> at;
      if (at + bits > 64) v |= key.w[static_cast<std::size_t>(word + 1)] << (64 - at);
      bit += bits;
      return v & ((std::uint64_t{1} << bits) - 1);
    };
    for (int c = 0; c < Columns; ++c) {
      Column& col = s.column[static_cast<std::size_t>(c)];
      col.down = static_cast<std::uint8_t>(get(4));
      const int up = static_cast<int>(get(7));
      std::copy(down_[static_cast<std::size_t>(c)].begin(),
                down_[static_cast<std::size_t>(c)].begin() + col.down, col.cards.begin());
      col.count = static_cast<std::uint8_t>(col.down + up);
      for (int i = col.down; i < col.count; ++i) {
        Code card = 0;
        if (i == col.down) {
          card = static_cast<Code>(get(6));
        } else {
          const Code below = col.cards[static_cast<std::size_t>(i - 1)];
          if (get(1) != 0) {
            // Falls in rank, of the suit that follows.
            get(1);
            card = static_cast<Code>((RankOfCode(below) - 1) * 4 + static_cast<int>(get(2)));
          } else if (get(1) == 0) {
            card = static_cast<Code>(below - 4);
          } else {
            card = static_cast<Code>(get(6));
          }
        }
        col.cards[static_cast<std::size_t>(i)] = card;
      }
    }
    s.hand = static_cast<std::uint8_t>(get(7));
    s.discarded = static_cast<std::uint8_t>(get(4));
    return s;
  }

  // The discard piles as they stood when the position was read, for writing the moves of
  // a win from there.
  void RestartDiscards() const { filled_ = discardCounts_; }

 private:
  void Make(State& s, const Step& step, std::vector<Move>* record) const {
    switch (step.kind) {
      case Kind::Run: {
        Column& from = s.column[step.a];
        Column& to = s.column[step.b];
        if (record) {
          record->push_back(Move::Carry(ColumnPile(step.a), step.index + 1, ColumnPile(step.b)));
        }
        for (int i = step.index; i < from.count; ++i) {
          to.cards[to.count++] = from.cards[static_cast<std::size_t>(i)];
        }
        from.count = step.index;
        break;
      }
      case Kind::Discard: {
        Column& col = s.column[step.a];
        if (record) {
          record->push_back(Move::Carry(ColumnPile(step.a), col.count - Suit + 1, NextDiscard()));
        }
        col.count = static_cast<std::uint8_t>(col.count - Suit);
        ++s.discarded;
        break;
      }
      case Kind::Deal:
        // A row: the hand's top card onto the first column, and so on.
        if (record) record->push_back(Move::Click(HandPile, s.hand));
        for (int c = 0; c < Columns && s.hand > 0; ++c) {
          Column& col = s.column[static_cast<std::size_t>(c)];
          col.cards[col.count++] = hand_[--s.hand];
        }
        break;
    }
  }
  // The discard pile a whole suit is written to: the first with room.
  int NextDiscard() const {
    for (std::size_t d = 0; d < filled_.size(); ++d) {
      if (filled_[d] + Suit <= 4 * Suit) {
        filled_[d] += Suit;
        return FirstDiscardPile + static_cast<int>(d);
      }
    }
    return FirstDiscardPile;
  }

  std::array<Code, 104> hand_{};
  // The face-down cards of each column as read: they never move but to be turned up.
  std::array<std::array<Code, MostFaceDown>, Columns> down_{};
  std::array<int, DiscardPiles> discardCounts_{};
  mutable std::array<int, DiscardPiles> filled_{};
};

// The beam search: every position it reaches is kept once, by its key, with its parent and
// the move that led to it (in its parent's key order of columns), so that a win's moves
// can be read back.
class Beam {
 public:
  Beam(const Spider& game, Budget& budget) : game_(game), budget_(budget) {}
  ~Beam() { budget_.Give(held_); }
  Beam(const Beam&) = delete;
  Beam& operator=(const Beam&) = delete;

  // One pass: width positions kept at each row, looked ahead from for reach positions each.
  // Whether it found a win; its moves (each in the key order of columns of the position it
  // is made in) go to path.
  bool Search(const Spider::State& root, std::size_t width, std::uint64_t reach,
              std::vector<Spider::Step>& path) {
    std::uint32_t node = None;
    if (!Add(game_.KeyOf(root), None, Spider::Step{}, node) || node == None) return false;
    std::vector<std::uint32_t> frontier{node};
    std::vector<Spider::Step> steps;
    std::vector<std::pair<int, std::uint32_t>> dealable;
    using Entry = std::pair<int, std::uint32_t>;
    for (;;) {
      std::priority_queue<Entry> open;
      for (const std::uint32_t n : frontier) open.emplace(0, n);
      dealable.clear();
      const std::uint64_t most = reach * frontier.size();
      for (std::uint64_t expanded = 0; !open.empty() && expanded < most; ++expanded) {
        const std::uint32_t at = open.top().second;
        open.pop();
        const Spider::State state = game_.Decode(KeyAt(at));
        if (Spider::CanDeal(state)) dealable.emplace_back(game_.Score(state), at);
        steps.clear();
        game_.Steps(state, steps);
        for (const Spider::Step& step : steps) {
          if (step.kind == Spider::Kind::Deal) continue;
          Spider::State child = state;
          game_.Play(child, step);
          std::uint32_t added = None;
          if (!Add(game_.KeyOf(child), at, step, added)) return false;
          if (added == None) continue;
          if (game_.Won(child)) return PathTo(added, path);
          open.emplace(game_.Score(child), added);
        }
        if (!Account(open.size())) return false;
      }
      if (dealable.empty()) return false;
      const std::size_t kept = std::min(width, dealable.size());
      std::partial_sort(dealable.begin(), dealable.begin() + static_cast<std::ptrdiff_t>(kept),
                        dealable.end(), std::greater<>());
      frontier.clear();
      for (std::size_t k = 0; k < kept; ++k) {
        Spider::State child = game_.Decode(KeyAt(dealable[k].second));
        const Spider::Step deal{Spider::Kind::Deal, 0, 0, 0};
        game_.Play(child, deal);
        std::uint32_t added = None;
        if (!Add(game_.KeyOf(child), dealable[k].second, deal, added)) return false;
        if (added == None) continue;
        if (game_.Won(child)) return PathTo(added, path);
        frontier.push_back(added);
      }
      if (frontier.empty()) return false;
    }
  }

 private:
  static constexpr std::uint32_t None = 0xFFFFFFFF;
  static constexpr std::size_t BlockWords = std::size_t{1} << 16;
  struct Node {
    std::uint32_t parent;
    Spider::Step step;
    std::uint32_t block;
    std::uint32_t at;
  };
  struct Slot {
    std::uint32_t check = 0;
    std::uint32_t node = None;
  };

  bool PathTo(std::uint32_t node, std::vector<Spider::Step>& path) const {
    for (std::uint32_t n = node; nodes_[n].parent != None; n = nodes_[n].parent) {
      path.push_back(nodes_[n].step);
    }
    std::reverse(path.begin(), path.end());
    return true;
  }
  Spider::SpiderKey KeyAt(std::uint32_t node) const {
    const Node& n = nodes_[node];
    const std::uint64_t* words = blocks_[n.block].data() + n.at;
    Spider::SpiderKey key;
    key.words = static_cast<std::uint32_t>(words[0]);
    std::copy(words + 1, words + 1 + key.words, key.w.begin());
    return key;
  }
  bool SameKey(std::uint32_t node, const Spider::SpiderKey& key) const {
    const Node& n = nodes_[node];
    const std::uint64_t* words = blocks_[n.block].data() + n.at;
    return words[0] == key.words && std::equal(key.w.begin(), key.w.begin() + key.words, words + 1);
  }

  // Keeps a position not reached before (added: its node; None when it was known). False
  // when the key does not fit, memory runs out or a limit is reached.
  bool Add(const Spider::SpiderKey& key, std::uint32_t parent, const Spider::Step& step,
           std::uint32_t& added) {
    added = None;
    if (key.IsZero() || nodes_.size() >= None - 1) {
      budget_.OutOfMemory();
      return false;
    }
    if ((count_ + 1) * 4 > slots_.size() * 3 && !Grow()) return false;
    const std::uint64_t hash = key.Hash();
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = hash & mask;
    const auto check = static_cast<std::uint32_t>(hash >> 32);
    while (slots_[i].node != None) {
      if (slots_[i].check == check && SameKey(slots_[i].node, key)) return true;
      i = (i + 1) & mask;
    }
    const std::size_t need = key.words + 1u;
    if (blocks_.empty() || used_ + need > BlockWords) {
      if (!Take(BlockWords * sizeof(std::uint64_t))) return false;
      blocks_.emplace_back(BlockWords);
      used_ = 0;
    }
    std::vector<std::uint64_t>& block = blocks_.back();
    block[used_] = key.words;
    std::copy(key.w.begin(), key.w.begin() + key.words,
              block.begin() + static_cast<std::ptrdiff_t>(used_ + 1));
    const auto node = static_cast<std::uint32_t>(nodes_.size());
    nodes_.push_back(Node{parent, step, static_cast<std::uint32_t>(blocks_.size() - 1),
                          static_cast<std::uint32_t>(used_)});
    used_ += need;
    slots_[i] = Slot{check, node};
    ++count_;
    added = node;
    return budget_.Visit();
  }
  bool Grow() {
    const std::size_t size = slots_.empty() ? 1u << 12 : slots_.size() * 2;
    if (!Take(size * sizeof(Slot))) return false;
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.assign(size, Slot{});
    const std::size_t mask = size - 1;
    for (const Slot& slot : old) {
      if (slot.node == None) continue;
      std::size_t i = KeyAt(slot.node).Hash() & mask;
      while (slots_[i].node != None) i = (i + 1) & mask;
      slots_[i] = slot;
    }
    Give(old.size() * sizeof(Slot));
    return true;
  }
  bool Take(std::uint64_t bytes) {
    if (!budget_.TryTake(bytes)) {
      budget_.OutOfMemory();
      return false;
    }
    held_ += bytes;
    return true;
  }
  void Give(std::uint64_t bytes) {
    budget_.Give(bytes);
    held_ -= bytes;
  }
  // The nodes and the queue grow as vectors do; what they hold is counted here.
  bool Account(std::size_t open) {
    const std::uint64_t now = BytesOf(nodes_) + open * 16;
    if (now > counted_) {
      if (!Take(now - counted_)) return false;
    } else {
      Give(counted_ - now);
    }
    counted_ = now;
    return true;
  }

  const Spider& game_;
  Budget& budget_;
  std::vector<Node> nodes_;
  std::vector<std::vector<std::uint64_t>> blocks_;
  std::size_t used_ = 0;
  std::vector<Slot> slots_;
  std::size_t count_ = 0;
  std::uint64_t held_ = 0;
  std::uint64_t counted_ = 0;
};

// A depth-first search of every move the search does not leave out; whether it found a
// win (path: its moves, on the columns as they lie).
bool SearchEveryMove(const Spider& game, const Spider::State& root, Budget& budget,
                     std::vector<Spider::Step>& path) {
  VarPositionTable<Spider::KeyWords> seen(budget);
  return SearchDepthFirst(game, root, budget, seen, path);
}

}  // namespace

Outcome SearchSpider(const Position& position, Budget& budget) {
  Spider game;
  Spider::State root;
  Outcome outcome;
  if (!game.Read(position, root)) {
    outcome.unsupported = true;
    return outcome;
  }
  game.RestartDiscards();
  std::vector<Move> opening;
  game.Settle(root, &opening);
  std::vector<Spider::Step> path;
  bool keyOrder = false;
  // The first stage: small positions, and deals lost early.
  budget.CapStage(100000);
  outcome.won = SearchEveryMove(game, root, budget, path);
  if (!outcome.won && budget.Exhausted() && budget.NextStage()) {
    // The beam, wider and further each pass, while the budget lasts.
    for (std::size_t width = 1; width <= 256 && !outcome.won; width *= 2) {
      path.clear();
      {
        Beam beam(game, budget);
        budget.CapStage(std::uint64_t{4000000});
        outcome.won = beam.Search(root, width, 4000 + 500 * width, path);
      }
      keyOrder = outcome.won;
      if (!budget.NextStage()) break;
    }
    if (!outcome.won && !budget.Exhausted()) {
      path.clear();
      outcome.won = SearchEveryMove(game, root, budget, path);
    }
  }
  if (!outcome.won) return outcome;
  outcome.moves = std::move(opening);
  game.RestartDiscards();
  Spider::State s = root;
  for (Spider::Step step : path) {
    // The beam's moves name columns in each position's key order.
    if (keyOrder) {
      const std::array<int, Columns> canonical = game.Canonical(s);
      step.a = static_cast<std::uint8_t>(canonical[step.a]);
      step.b = static_cast<std::uint8_t>(canonical[step.b]);
    }
    game.Play(s, step, &outcome.moves);
  }
  return outcome;
}

bool SpiderKeysAlikeForTesting(const Position& a, const Position& b) {
  Spider game;
  Spider::State x;
  Spider::State y;
  if (!game.Read(a, x) || !game.Read(b, y)) return false;
  const Spider::SpiderKey p = game.KeyOf(x);
  const Spider::SpiderKey q = game.KeyOf(y);
  return p.words == q.words && p.w == q.w;
}

std::vector<ModelStep> SpiderModelSteps(const Position& position, bool) {
  Spider game;
  Spider::State s;
  if (!game.Read(position, s)) return {};
  const GameRules& rules = GameRowOf(SpiderGameId).rules(0);
  const auto agrees = [&](const Spider::State& mine, const std::vector<Move>& moves) {
    Position after = position;
    if (!AppliesAll(rules, after, moves)) return false;
    Spider reread;
    Spider::State theirs;
    if (!reread.Read(after, theirs)) return false;
    // The key read back gives the position it packs.
    const Spider::SpiderKey key = game.KeyOf(mine);
    const Spider::SpiderKey again = game.KeyOf(game.Decode(key));
    const bool decodes = again.words == key.words && again.w == key.w;
    return decodes && theirs.column == mine.column && theirs.hand == mine.hand &&
           theirs.discarded == mine.discarded;
  };
  return ModelStepsOf(game, s, agrees, [&game] { game.RestartDiscards(); });
}

}  // namespace kelto::solver
