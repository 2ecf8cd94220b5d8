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
  // For a search in stages: a stage ends once cap more positions are reached (0: no cap of
  // its own), as if the positions' limit were reached.
  void CapStage(std::uint64_t cap) { stageEnd_ = cap == 0 ? 0 : positions_ + cap; }
  // Lets the next stage go on after one that ended at its own cap or for want of memory
  // (what it held is given back by then); false when a limit of the whole search is
  // reached, or it was stopped.
  bool NextStage();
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
  std::uint64_t stageEnd_ = 0;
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

// A key of up to Most words, of which a position uses as many as it needs.
template <std::size_t Most>
struct VarKey {
  std::array<std::uint64_t, Most> w{};
  std::uint32_t words = 0;

  bool IsZero() const { return words == 0; }
  std::uint64_t Hash() const {
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ words;
    for (std::uint32_t k = 0; k < words; ++k) {
      h ^= w[k] + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
      h *= 0xBF58476D1CE4E5B9ull;
      h ^= h >> 31;
    }
    return h;
  }
};

// The positions a search has reached, by exact keys of differing lengths: each key's
// words are kept once in blocks, and the table holds its hash and where its words lie.
template <std::size_t Most>
class VarPositionTable {
 public:
  enum class Result { Added, Known, Full };

  explicit VarPositionTable(Budget& budget) : budget_(budget) {}
  ~VarPositionTable() { budget_.Give(held_); }
  VarPositionTable(const VarPositionTable&) = delete;
  VarPositionTable& operator=(const VarPositionTable&) = delete;

  Result Insert(const VarKey<Most>& key) {
    const std::uint64_t hash = key.Hash() | 1;
    if ((count_ + 1) * 4 > slots_.size() * 3 && !Grow()) {
      if ((count_ + 1) * 10 > slots_.size() * 9) return Full(hash, key);
    }
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = hash & mask;
    while (slots_[i].hash != 0) {
      if (slots_[i].hash == hash && Same(slots_[i], key)) return Result::Known;
      i = (i + 1) & mask;
    }
    if (!Store(key, slots_[i])) return Full(hash, key);
    slots_[i].hash = hash;
    ++count_;
    return Result::Added;
  }

 private:
  static constexpr std::size_t BlockWords = std::size_t{1} << 17;
  struct Slot {
    std::uint64_t hash = 0;
    std::uint32_t block = 0;
    std::uint32_t at = 0;
  };

  Result Full(std::uint64_t hash, const VarKey<Most>& key) {
    if (!slots_.empty()) {
      const std::size_t mask = slots_.size() - 1;
      for (std::size_t i = hash & mask; slots_[i].hash != 0; i = (i + 1) & mask) {
        if (slots_[i].hash == hash && Same(slots_[i], key)) return Result::Known;
      }
    }
    budget_.OutOfMemory();
    return Result::Full;
  }
  bool Same(const Slot& slot, const VarKey<Most>& key) const {
    const std::uint64_t* words = blocks_[slot.block].data() + slot.at;
    if (words[0] != key.words) return false;
    return std::equal(key.w.begin(), key.w.begin() + key.words, words + 1);
  }
  bool Store(const VarKey<Most>& key, Slot& slot) {
    const std::size_t need = key.words + 1u;
    if (blocks_.empty() || used_ + need > BlockWords) {
      if (!budget_.TryTake(BlockWords * sizeof(std::uint64_t))) return false;
      held_ += BlockWords * sizeof(std::uint64_t);
      blocks_.emplace_back(BlockWords);
      used_ = 0;
    }
    std::vector<std::uint64_t>& block = blocks_.back();
    block[used_] = key.words;
    std::copy(key.w.begin(), key.w.begin() + key.words,
              block.begin() + static_cast<std::ptrdiff_t>(used_ + 1));
    slot.block = static_cast<std::uint32_t>(blocks_.size() - 1);
    slot.at = static_cast<std::uint32_t>(used_);
    used_ += need;
    return true;
  }
  bool Grow() {
    const std::size_t size = slots_.empty() ? 1u << 12 : slots_.size() * 2;
    if (!budget_.TryTake(size * sizeof(Slot))) return false;
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.assign(size, Slot{});
    const std::size_t mask = size - 1;
    for (const Slot& slot : old) {
      if (slot.hash == 0) continue;
      std::size_t i = slot.hash & mask;
      while (slots_[i].hash != 0) i = (i + 1) & mask;
      slots_[i] = slot;
    }
    budget_.Give(old.size() * sizeof(Slot));
    held_ += (size - old.size()) * sizeof(Slot);
    return true;
  }

  Budget& budget_;
  std::vector<Slot> slots_;
  std::vector<std::vector<std::uint64_t>> blocks_;
  std::size_t used_ = 0;
  std::size_t count_ = 0;
  std::uint64_t held_ = 0;
};

// A depth-first search over a game's positions, each reached once: from root, it tries
// the moves Game lists, best first, and stops at the first won position. Game gives:
//   State, Step (one move), KeyWords;
//   void Steps(const State&, std::vector<Step>&) const: appends the moves to try;
//   void Play(State&, const Step&) const: makes one, with what follows it by itself;
//   bool Won(const State&) const;
//   a key KeyOf(const State&) const, of the kind Table keeps.
// Answers whether a win was found; path then holds its moves from root. The stacks are
// iterative, so a deep search needs no deep call stack.
template <typename Game, typename Table>
bool SearchDepthFirst(const Game& game, const typename Game::State& root, Budget& budget,
                      Table& seen, std::vector<typename Game::Step>& path) {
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
  if (game.KeyOf(root).IsZero() || seen.Insert(game.KeyOf(root)) == Table::Result::Full) {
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
    const auto key = game.KeyOf(child);
    // A position too large for its key (none a deal reaches) cannot be kept: the search
    // stops undecided rather than lose track.
    if (key.IsZero()) {
      budget.OutOfMemory();
      break;
    }
    const auto added = seen.Insert(key);
    if (added == Table::Result::Known) continue;
    if (added == Table::Result::Full || !budget.Visit()) break;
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
