// The solver beside play: one thread of its own, run only on processor time nothing else
// wants, that answers whether positions can be won, most wanted first, and remembers what
// it found so that a position asked again (after Undo, say) is answered at once.
//
// Everything here but the thread itself runs on the main thread: questions are asked and
// answers taken there. The thread works on copies of positions and tells the main thread
// by a posted message that answers wait to be taken (Collect).
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/move.h"
#include "engine/position.h"
#include "platform/messages.h"
#include "solver/solver.h"

namespace kelto {

// A game in a variation: every position the solver is asked about is one of these.
struct SolverGame {
  int id = -1;
  std::int32_t variation = 0;
  friend bool operator==(const SolverGame&, const SolverGame&) = default;
};

// What the solver found for a position.
struct SolverAnswer {
  solver::Verdict verdict = solver::Verdict::Undecided;
  // For a winnable position, the moves of one win from it.
  std::vector<Move> moves;
  // Why an undecided search ended.
  solver::Cutoff cutoff = solver::Cutoff::None;
};

class SolverService {
 public:
  // How much an answer is wanted. A question of a higher priority stops the search of a
  // lower one, which is asked again once nothing more wanted waits.
  enum class Priority : std::uint8_t {
    // Deals tried ahead, to find the next winnable one.
    Ahead = 0,
    // The first position of the deal in play, for the statistics.
    Deal = 1,
    // Earlier positions of the deal, to find where it was lost.
    Earlier = 2,
    // A question the player waits for (a deal to be found, an earlier position to go to).
    Waited = 3,
    // The position on the table.
    Now = 4,
  };
  static constexpr int PriorityCount = 5;

  // Answers are told of by posting message (no parameters) to window, at most one
  // message waiting at a time; those of deals tried ahead only once none is left to try. limits bound each search; a search of the table's
  // position (Now) may take timeForNow milliseconds, every other timeForOthers.
  SolverService(WindowHandle window, std::uint32_t message, std::uint64_t timeForNow,
                std::uint64_t timeForOthers, std::uint64_t bytes,
                std::size_t mostKnown = MostKnown);
  // Stops any search and ends the thread.
  ~SolverService();
  SolverService(const SolverService&) = delete;
  SolverService& operator=(const SolverService&) = delete;

  // Whether the solver can answer for game at all.
  static bool Solves(const SolverGame& game);

  // Off, nothing is asked (every question is taken back and a search stops); what is known
  // stays known. On from the start.
  void SetEnabled(bool on);
  bool Enabled() const { return enabled_; }
  // Paused, questions are taken and kept but none is searched until it goes on again (a
  // search under way goes on to its end): for tests that look at what shows meanwhile.
  void SetPaused(bool paused);

  // What is known of position; none while it is not known.
  const SolverAnswer* Known(const SolverGame& game, const Position& position) const;
  // Asks about position, unless it is known. Asked at Now, it replaces the question asked
  // at Now before (whose search stops at once); at any other priority it is added to the
  // questions of that priority, unless it is asked already (then it is asked at the higher
  // of the two priorities).
  void Ask(const SolverGame& game, const Position& position, Priority priority);
  // Takes back every question of priority not answered yet; a search of one stops.
  void Withdraw(Priority priority);
  // Whether position has been asked and is not answered yet.
  bool Asked(const SolverGame& game, const Position& position) const;

  // Takes the answers the thread has found since the last time into what is known, and
  // answers how many there were. The owner calls it when the message comes.
  int Collect();
  // Whether a search runs or a question waits.
  bool Busy() const;
  // Waits at most milliseconds (of the real clock) for the thread to have nothing to do
  // or an answer to be taken, then collects; answers whether it has nothing to do.
  bool Wait(std::uint32_t milliseconds);

  // How many positions are known (tests, and to see that the memory stays bounded).
  std::size_t KnownCount() const { return knownCount_; }
  // The most positions known at once, unless told otherwise: beyond it the oldest are
  // forgotten.
  static constexpr std::size_t MostKnown = 20000;

 private:
  struct Question {
    SolverGame game;
    Position position;
    Priority priority = Priority::Now;
    // Taken back while its search ran: not asked again when the search was stopped.
    bool withdrawn = false;
  };
  struct Found {
    SolverGame game;
    Position position;
    SolverAnswer answer;
  };
  struct Entry {
    SolverGame game;
    Position position;
    SolverAnswer answer;
  };

  void Run();
  // The next question to search, most wanted first; none when none waits. Under lock_.
  std::optional<Question> TakeNext();
  // Whether a question like question waits or runs. Under lock_.
  bool IsAsked(const SolverGame& game, const Position& position) const;
  void Remember(Found found);
  void StartThread();

  WindowHandle window_;
  std::uint32_t message_;
  std::uint64_t timeForNow_;
  std::uint64_t timeForOthers_;
  std::uint64_t bytes_;
  std::size_t mostKnown_;

  // What is known, by the positions' hashes; and the order it came in, to forget the oldest.
  std::unordered_map<std::size_t, std::vector<Entry>> known_;
  std::deque<std::pair<std::size_t, Position>> order_;
  std::size_t knownCount_ = 0;
  bool enabled_ = true;

  mutable std::mutex lock_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::array<std::deque<Question>, PriorityCount> waiting_;
  std::optional<Question> running_;
  std::vector<Found> found_;
  bool messagePosted_ = false;
  bool quit_ = false;
  bool paused_ = false;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// The moves of a win read along: the positions a winning line passes through, each with the
// rest of the line, for remembering them all at once. From position, each move made by the
// rules of game; stops at a move the rules refuse.
std::vector<std::pair<Position, std::vector<Move>>> PositionsAlong(const SolverGame& game,
                                                                   const Position& position,
                                                                   const std::vector<Move>& moves);

}  // namespace kelto
