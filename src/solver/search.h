// What every game's search stands on: the budget that counts positions, time and memory
// and answers whether the search may go on, and the table of positions already reached.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "solver/solver.h"

namespace kelto::solver {

// Processor time of the calling thread, in milliseconds.
double ThreadMilliseconds();

// What a search may still spend. Memory is what the search holds of its own (its tables
// and stacks), counted as it grows.
class Budget {
 public:
  Budget(const Limits& limits, const std::atomic<bool>* stop);

  // Counts one more position reached; false once a limit is reached or the search is
  // asked to stop (cutoff() then says which).
  bool Visit() {
    ++positions_;
    if ((positions_ & 1023) != 0) return cutoff_ == Cutoff::None;
    return Check();
  }
  // Whether bytes more may be held; they are counted when they may. Take ends the search
  // when they may not; TryTake leaves that to the caller.
  bool Take(std::uint64_t bytes);
  bool TryTake(std::uint64_t bytes);
  // Ends the search for want of memory.
  void OutOfMemory() { cutoff_ = Cutoff::Memory; }
  void Give(std::uint64_t bytes) { held_ -= bytes; }

  bool Exhausted() const { return cutoff_ != Cutoff::None; }
  Cutoff cutoff() const { return cutoff_; }
  Figures FiguresSoFar() const;

 private:
  bool Check();

  Limits limits_;
  const std::atomic<bool>* stop_;
  double start_;
  std::uint64_t positions_ = 0;
  std::uint64_t held_ = 0;
  std::uint64_t peak_ = 0;
  Cutoff cutoff_ = Cutoff::None;
};

// Sorts a few values in place (the columns of a key): for so few, insertion is quickest.
template <typename It, typename Less>
void SortFew(It first, It last, Less less) {
  for (It i = first; i != last; ++i) {
    for (It j = i; j != first && less(*j, *(j - 1)); --j) std::iter_swap(j, j - 1);
  }
}

// Bytes held by a vector's storage, as a budget counts them.
template <typename T>
std::uint64_t BytesOf(const std::vector<T>& v) {
  return static_cast<std::uint64_t>(v.capacity()) * sizeof(T);
}

// A key of words words: a position packed exactly, so that two positions share a key only
// when they are the same (or the same but for piles that play alike).
template <std::size_t Words>
struct Key {
  std::array<std::uint64_t, Words> w{};

  friend bool operator==(const Key&, const Key&) = default;
  bool IsZero() const {
    for (const std::uint64_t x : w) {
      if (x != 0) return false;
    }
    return true;
  }
  std::uint64_t Hash() const {
    std::uint64_t h = 0x9E3779B97F4A7C15ull;
    for (const std::uint64_t x : w) {
      h ^= x + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
      h *= 0xBF58476D1CE4E5B9ull;
      h ^= h >> 31;
    }
    return h;
  }
};

// The positions a search has reached, by their exact keys. The all-zero key is never a
// position's (each game sets a bit in every key). The table is split into shards by the
// keys' hashes, each doubling on its own while the budget lets it, so that growing never
// holds two copies of much; a shard that may not grow fills further, and when it is full
// Insert answers Full.
template <std::size_t Words>
class PositionTable {
 public:
  enum class Result { Added, Known, Full };

  explicit PositionTable(Budget& budget) : budget_(budget) {}
  ~PositionTable() {
    for (const Shard& shard : shards_) budget_.Give(BytesOf(shard.slots));
  }
  PositionTable(const PositionTable&) = delete;
  PositionTable& operator=(const PositionTable&) = delete;

  Result Insert(const Key<Words>& key) {
    const std::uint64_t hash = key.Hash();
    Shard& shard = shards_[hash >> (64 - ShardBits)];
    const std::size_t size = shard.slots.size();
    if ((shard.count + 1) * 4 > size * 3 && !Grow(shard)) {
      // A shard that may not grow fills up to nine tenths.
      if ((shard.count + 1) * 10 > size * 9) {
        if (Contains(shard, hash, key)) return Result::Known;
        budget_.OutOfMemory();
        return Result::Full;
      }
    }
    const std::size_t mask = shard.slots.size() - 1;
    std::size_t i = hash & mask;
    while (!shard.slots[i].IsZero()) {
      if (shard.slots[i] == key) return Result::Known;
      i = (i + 1) & mask;
    }
    shard.slots[i] = key;
    ++shard.count;
    ++count_;
    return Result::Added;
  }
  std::size_t Count() const { return count_; }

 private:
  static constexpr int ShardBits = 6;
  struct Shard {
    std::vector<Key<Words>> slots;
    std::size_t count = 0;
  };

  static bool Contains(const Shard& shard, std::uint64_t hash, const Key<Words>& key) {
    if (shard.slots.empty()) return false;
    const std::size_t mask = shard.slots.size() - 1;
    std::size_t i = hash & mask;
    while (!shard.slots[i].IsZero()) {
      if (shard.slots[i] == key) return true;
      i = (i + 1) & mask;
    }
    return false;
  }
  bool Grow(Shard& shard) {
    const std::size_t size = shard.slots.empty() ? 64 : shard.slots.size() * 2;
    if (!budget_.TryTake(size * sizeof(Key<Words>))) return false;
    std::vector<Key<Words>> old;
    old.swap(shard.slots);
    shard.slots.assign(size, Key<Words>{});
    const std::size_t mask = size - 1;
    for (const Key<Words>& key : old) {
      if (key.IsZero()) continue;
      std::size_t i = key.Hash() & mask;
      while (!shard.slots[i].IsZero()) i = (i + 1) & mask;
      shard.slots[i] = key;
    }
    budget_.Give(old.size() * sizeof(Key<Words>));
    return true;
  }

  Budget& budget_;
  std::array<Shard, std::size_t{1} << ShardBits> shards_;
  std::size_t count_ = 0;
};

// A depth-first search over a game's positions, each reached once: from root, it tries
// the moves Game lists, best first, and stops at the first won position. Game gives:
//   State, Step (one move), KeyWords;
//   void Steps(const State&, std::vector<Step>&) const: appends the moves to try;
//   void Play(State&, const Step&) const: makes one, with what follows it by itself;
//   bool Won(const State&) const;
//   Key<KeyWords> KeyOf(const State&) const.
// Answers whether a win was found; path then holds its moves from root. The stacks are
// iterative, so a deep search needs no deep call stack.
template <typename Game>
bool SearchDepthFirst(const Game& game, const typename Game::State& root, Budget& budget,
                      PositionTable<Game::KeyWords>& seen, std::vector<typename Game::Step>& path) {
  using State = typename Game::State;
  using Step = typename Game::Step;
  struct Frame {
    State state;
    std::size_t first;
    std::size_t end;
    std::size_t next;
  };
  path.clear();
  if (game.Won(root)) return true;
  if (game.KeyOf(root).IsZero() ||
      seen.Insert(game.KeyOf(root)) == PositionTable<Game::KeyWords>::Result::Full) {
    return false;
  }
  if (!budget.Visit()) return false;
  std::vector<Frame> frames;
  std::vector<Step> steps;
  std::uint64_t held = 0;
  const auto account = [&]() {
    const std::uint64_t now = BytesOf(frames) + BytesOf(steps);
    if (now > held) {
      if (!budget.Take(now - held)) return false;
    } else {
      budget.Give(held - now);
    }
    held = now;
    return true;
  };
  // Games that can tell which positions look best have their moves tried best first.
  std::vector<std::pair<int, Step>> scored;
  const auto order = [&](const State& state, std::size_t from) {
    if constexpr (requires { game.Score(state); }) {
      scored.clear();
      for (std::size_t k = from; k < steps.size(); ++k) {
        State next = state;
        game.Play(next, steps[k]);
        scored.emplace_back(-game.Score(next), steps[k]);
      }
      std::stable_sort(scored.begin(), scored.end(),
                       [](const auto& a, const auto& b) { return a.first < b.first; });
      for (std::size_t k = from; k < steps.size(); ++k) steps[k] = scored[k - from].second;
    }
  };
  frames.push_back(Frame{root, 0, 0, 0});
  game.Steps(root, steps);
  order(root, 0);
  frames.back().end = steps.size();
  bool won = false;
  while (!frames.empty() && account()) {
    Frame& frame = frames.back();
    if (frame.next == frame.end) {
      steps.resize(frame.first);
      frames.pop_back();
      continue;
    }
    const Step step = steps[frame.next++];
    State child = frame.state;
    game.Play(child, step);
    if (game.Won(child)) {
      won = true;
      break;
    }
    const Key<Game::KeyWords> key = game.KeyOf(child);
    // A position too large for its key (none a deal reaches) cannot be kept: the search
    // stops undecided rather than lose track.
    if (key.IsZero()) {
      budget.OutOfMemory();
      break;
    }
    const auto added = seen.Insert(key);
    if (added == PositionTable<Game::KeyWords>::Result::Known) continue;
    if (added == PositionTable<Game::KeyWords>::Result::Full || !budget.Visit()) break;
    const std::size_t first = steps.size();
    frames.push_back(Frame{std::move(child), first, first, first});
    game.Steps(frames.back().state, steps);
    order(frames.back().state, first);
    frames.back().end = steps.size();
  }
  if (won) {
    for (const Frame& frame : frames) path.push_back(steps[frame.next - 1]);
  }
  budget.Give(held);
  return won;
}

// The ending of a search, from what stopped it: a win found, the positions exhausted, or
// a limit.
inline Verdict VerdictOf(bool won, const Budget& budget) {
  if (won) return Verdict::Winnable;
  return budget.Exhausted() ? Verdict::Undecided : Verdict::NotWinnable;
}

}  // namespace kelto::solver
