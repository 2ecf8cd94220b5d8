// The solver: whether a position of any game can still be won, and how. It knows every
// card, face-down ones and the stock's order included, as the program does, and searches
// over the same rules the table plays: every win it reports is replayed through the game's
// rules from the position it was given before it is reported.
#pragma once

#include <atomic>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/move.h"
#include "engine/position.h"

namespace kelto::solver {

enum class Verdict : std::uint8_t {
  // With the moves of one win.
  Winnable,
  // Every position reachable was searched (less those a move that can never help leads to)
  // and none is won.
  NotWinnable,
  // A limit was reached, or the search was stopped, before either was shown.
  Undecided,
};

std::string_view VerdictName(Verdict verdict);

// What ended an undecided search.
enum class Cutoff : std::uint8_t {
  None,
  Time,
  Positions,
  Memory,
  Stopped,
  // The game or the position is not one the solver knows.
  Unsupported,
};

std::string_view CutoffName(Cutoff cutoff);

// The most a search may spend; 0 for no limit. Time is the processor time of the thread
// that searches, so that searches running side by side each get their own.
struct Limits {
  std::uint64_t milliseconds = 0;
  std::uint64_t positions = 0;
  std::uint64_t bytes = std::uint64_t{256} << 20;
  // While *hold is set the search waits, taking no processor time, until it is clear again
  // or the search is stopped: for a search beside a program that is busy with what its
  // user watches.
  const std::atomic<bool>* hold = nullptr;
};

// What a search spent.
struct Figures {
  // Distinct positions the search reached.
  std::uint64_t positions = 0;
  double milliseconds = 0;
  // The most memory the search held at once: its table of positions and its stack.
  std::uint64_t peakBytes = 0;
};

struct Solution {
  Verdict verdict = Verdict::Undecided;
  Cutoff cutoff = Cutoff::None;
  // For a winnable position: the moves of one win, each a move of the game's rules, from
  // the position given to a won one.
  std::vector<Move> moves;
  Figures figures;
};

// Searches position of game gameId in variation. A search can be stopped at any moment
// from another thread by setting *stop; it then answers undecided.
Solution Solve(int gameId, std::int32_t variation, const Position& position, const Limits& limits,
               const std::atomic<bool>* stop = nullptr);

// Whether the solver has a search for the game.
bool Solves(int gameId);

// Whether moves, made one after another through the game's rules from position, are all
// legal and end in a won game.
bool ReplaysToWin(int gameId, std::int32_t variation, const Position& position,
                  const std::vector<Move>& moves);

}  // namespace kelto::solver
