/*
 * Answers questions about whether a position can be won on one background thread, while the
 * caller's thread goes on with play. A question travels from Ask into a queue for its priority,
 * through Run and the solver into found_, and from there by Collect or Wait into the remembered
 * answers that Known looks up. lock_ guards what both threads touch: the queues, the running
 * question, the found answers and the flags. The remembered answers and enabled_ are used without
 * it, so Ask, Known, SetEnabled, Collect and Wait must all be called from one thread.
 */
#include "app/solver_service.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "engine/catalogue.h"
#include "engine/game_rules.h"
#include "platform/threads.h"

namespace kelto {
namespace {

// The key only picks a bucket: different questions may share one, so lookups compare the entries
// too. The variation goes through 32 unsigned bits first, so that a negative one does not spread
// its sign over the upper half before the shift.
std::size_t KeyOf(const SolverGame& game, const Position& position) {
  return position.Hash() ^ (static_cast<std::size_t>(game.id) * 0x9E3779B97F4A7C15ull) ^
         (static_cast<std::size_t>(static_cast<std::uint32_t>(game.variation)) << 40);
}

// Null for an invalid id or a game without rules; the id is checked first because it selects the
// row.
const GameRules* RulesOf(const SolverGame& game) {
  if (!IsValidGameId(game.id) || GameRowOf(game.id).rules == nullptr) return nullptr;
  return &GameRowOf(game.id).rules(game.variation);
}

}  // namespace

// Pairs each position on the way with the moves still to play from it. Three moves that all apply
// give four entries, with 3, 2, 1 and 0 moves left; a move the rules refuse ends the list there.
std::vector<std::pair<Position, std::vector<Move>>> PositionsAlong(const SolverGame& game,
                                                                   const Position& position,
                                                                   const std::vector<Move>& moves) {
  std::vector<std::pair<Position, std::vector<Move>>> along;
  const GameRules* rules = RulesOf(game);
  if (rules == nullptr) return along;
  Position p = position;
  for (std::size_t i = 0; i <= moves.size(); ++i) {
    along.emplace_back(
        p, std::vector<Move>(moves.begin() + static_cast<std::ptrdiff_t>(i), moves.end()));
    if (i == moves.size() || !rules->Apply(p, moves[i])) break;
  }
  return along;
}

SolverService::SolverService(WindowHandle window, std::uint32_t message, std::uint64_t timeForNow,
                             std::uint64_t timeForOthers, std::uint64_t bytes,
                             std::size_t mostKnown)
    : window_(window),
      message_(message),
      timeForNow_(timeForNow),
      timeForOthers_(timeForOthers),
      bytes_(bytes),
      mostKnown_(mostKnown) {}

SolverService::~SolverService() {
  {
    // Set under the lock, so that the worker cannot miss the wake between testing its condition
    // and going to sleep. stop_ cuts a running search short, and the join keeps the members alive
    // until the worker has left them.
    const std::lock_guard<std::mutex> hold(lock_);
    quit_ = true;
    stop_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

bool SolverService::Solves(const SolverGame& game) {
  return RulesOf(game) != nullptr && solver::Solves(game.id);
}

// The pointer leads into the remembered answers, so it holds only until the next Collect or Wait,
// which may replace or drop entries.
const SolverAnswer* SolverService::Known(const SolverGame& game, const Position& position) const {
  const auto found = known_.find(KeyOf(game, position));
  if (found == known_.end()) return nullptr;
  for (const Entry& entry : found->second) {
    if (entry.game == game && entry.position == position) return &entry.answer;
  }
  return nullptr;
}

// The caller must hold lock_. A running question that was withdrawn no longer counts as asked.
bool SolverService::IsAsked(const SolverGame& game, const Position& position) const {
  if (running_ && !running_->withdrawn && running_->game == game &&
      running_->position == position) {
    return true;
  }
  for (const auto& questions : waiting_) {
    for (const Question& question : questions) {
      if (question.game == game && question.position == position) return true;
    }
  }
  return false;
}

bool SolverService::Asked(const SolverGame& game, const Position& position) const {
  const std::lock_guard<std::mutex> hold(lock_);
  return IsAsked(game, position);
}

void SolverService::SetEnabled(bool on) {
  enabled_ = on;
  if (on) return;
  for (int level = 0; level < PriorityCount; ++level) Withdraw(static_cast<Priority>(level));
}

// Pausing only keeps the worker from taking another question; a search already running goes on to
// its end.
void SolverService::SetPaused(bool paused) {
  {
    const std::lock_guard<std::mutex> hold(lock_);
    paused_ = paused;
  }
  wake_.notify_all();
}

void SolverService::Ask(const SolverGame& game, const Position& position, Priority priority) {
  if (!enabled_ || !Solves(game) || Known(game, position) != nullptr) return;
  {
    const std::lock_guard<std::mutex> hold(lock_);
    const auto level = static_cast<std::size_t>(priority);
    if (priority == Priority::Now) {
      auto& now = waiting_[level];
      now.clear();
      if (running_ && running_->priority == Priority::Now && !(running_->position == position)) {
        running_->withdrawn = true;
        stop_ = true;
      }
    }
    // Asked already: at the higher of the two priorities.
    if (running_ && running_->game == game && running_->position == position) {
      // Asked again while its search runs: wanted again, should it have been taken back.
      running_->withdrawn = false;
      // If stop_ was already set, the search still ends early, but Run then queues it again at
      // this priority. Otherwise it keeps the time limit it started with.
      running_->priority = std::max(running_->priority, priority);
      return;
    }
    for (auto& questions : waiting_) {
      const auto it = std::find_if(questions.begin(), questions.end(), [&](const Question& q) {
        return q.game == game && q.position == position;
      });
      if (it == questions.end()) continue;
      // A question waits in one queue only: an equal or higher place is kept, a lower one is given
      // up for the back of the new queue.
      if (it->priority >= priority) return;
      questions.erase(it);
      break;
    }
    waiting_[level].push_back(Question{game, position, priority});
    // A less urgent search makes way. Run puts it back at the front of its own queue, and it later
    // starts again from its position.
    if (running_ && running_->priority < priority) stop_ = true;
    if (!thread_.joinable()) StartThread();
  }
  wake_.notify_all();
}

// Only unfinished work is dropped: an answer already found, or a search that completes before it
// notices stop_, is still delivered.
void SolverService::Withdraw(Priority priority) {
  const std::lock_guard<std::mutex> hold(lock_);
  waiting_[static_cast<std::size_t>(priority)].clear();
  if (running_ && running_->priority == priority) {
    running_->withdrawn = true;
    stop_ = true;
  }
}

void SolverService::StartThread() {
  thread_ = std::thread([this] { Run(); });
}

// Takes the oldest question of the highest priority that has one. The caller must hold lock_.
std::optional<SolverService::Question> SolverService::TakeNext() {
  for (std::size_t level = PriorityCount; level-- > 0;) {
    auto& questions = waiting_[level];
    if (questions.empty()) continue;
    Question next = std::move(questions.front());
    questions.pop_front();
    return next;
  }
  return std::nullopt;
}

void SolverService::Run() {
  RunThisThreadInBackground();
  std::unique_lock<std::mutex> hold(lock_);
  for (;;) {
    wake_.wait(hold, [this] {
      return quit_ || (!paused_ && std::any_of(waiting_.begin(), waiting_.end(),
                                               [](const auto& q) { return !q.empty(); }));
    });
    if (quit_) return;
    running_ = TakeNext();
    // Clears a request meant for an earlier search. As the lock is still held, any later request
    // applies to this one.
    stop_ = false;
    // A copy, because Ask and Withdraw may change running_ while the search runs unlocked.
    const Question question = *running_;
    hold.unlock();

    solver::Limits limits;
    limits.milliseconds = question.priority == Priority::Now ? timeForNow_ : timeForOthers_;
    limits.bytes = bytes_;
    limits.hold = &ForegroundBusy();
    solver::Solution solution =
        solver::Solve(question.game.id, question.game.variation, question.position, limits, &stop_);

    Found found{question.game, question.position,
                SolverAnswer{solution.verdict, std::move(solution.moves), solution.cutoff}};
    hold.lock();
    // Read again under the lock, since the priority and the withdrawal may have changed during the
    // search.
    const Question ran = std::move(*running_);
    running_.reset();
    if (quit_) return;
    if (found.answer.cutoff == solver::Cutoff::Stopped) {
      // Stopped for something more wanted: asked again once that is done, unless it was
      // taken back meanwhile.
      if (!ran.withdrawn) waiting_[static_cast<std::size_t>(ran.priority)].push_front(ran);
    } else {
      found_.push_back(std::move(found));
      // Deals tried ahead are told of when none is left to try, all at once.
      const bool tell = ran.priority != Priority::Ahead ||
                        waiting_[static_cast<std::size_t>(Priority::Ahead)].empty();
      // One message at a time is enough, as Collect takes everything found. If posting fails the
      // flag stays down, and the next answer to be told of tries again.
      if (tell && !messagePosted_) {
        messagePosted_ = PostFromAnyThread(window_, message_, 0, 0);
      }
    }
    stop_ = false;
    idle_.notify_all();
  }
}

// A win of 30 moves that all apply is remembered as 31 positions, so following it needs no new
// search; any other verdict holds for the asked position alone.
void SolverService::Remember(Found found) {
  std::vector<std::pair<Position, std::vector<Move>>> along;
  if (found.answer.verdict == solver::Verdict::Winnable) {
    along = PositionsAlong(found.game, found.position, found.answer.moves);
  } else {
    along.emplace_back(std::move(found.position), std::vector<Move>{});
  }
  for (auto& [position, moves] : along) {
    SolverAnswer answer = found.answer;
    answer.moves = std::move(moves);
    const std::size_t key = KeyOf(found.game, position);
    if (auto& entries = known_[key]; !entries.empty()) {
      const auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& entry) {
        return entry.game == found.game && entry.position == position;
      });
      if (it != entries.end()) {
        // A position along the newest win follows that win: wins found at different times
        // may pass the same positions in different orders, and following one here and
        // another there could go round in circles (a card moved to and fro between two
        // piles). Taking the newest along its whole length, one is only ever left for a
        // newer one, and each is followed forward.
        if (found.answer.verdict == solver::Verdict::Winnable) it->answer = std::move(answer);
        // A known position keeps its place in order_, so a renewed answer does not make it last
        // longer.
        continue;
      }
    }
    // The entry copies the position before order_ takes it over on the next line; the other way
    // round it would store a moved-from one.
    known_[key].push_back(Entry{found.game, position, std::move(answer)});
    order_.emplace_back(key, std::move(position));
    ++knownCount_;
  }
  // The oldest go first: with room for 100 and all of it used, 31 new positions push out the 31
  // oldest. A win longer than the room loses its own earliest positions.
  while (knownCount_ > mostKnown_ && !order_.empty()) {
    const std::size_t key = order_.front().first;
    const Position& position = order_.front().second;
    auto bucket = known_.find(key);
    if (bucket != known_.end()) {
      auto& entries = bucket->second;
      const auto it = std::find_if(entries.begin(), entries.end(),
                                   [&](const Entry& entry) { return entry.position == position; });
      if (it != entries.end()) {
        entries.erase(it);
        --knownCount_;
      }
      if (entries.empty()) known_.erase(bucket);
    }
    // Last in the loop, because position refers into this front element.
    order_.pop_front();
  }
}

// The answers are swapped out under the lock and remembered after it, so the worker is not held
// up. Lowering the flag in the same hold lets any later answer post anew. The result counts
// answers, not positions.
int SolverService::Collect() {
  std::vector<Found> taken;
  {
    const std::lock_guard<std::mutex> hold(lock_);
    taken.swap(found_);
    messagePosted_ = false;
  }
  for (Found& found : taken) Remember(std::move(found));
  return static_cast<int>(taken.size());
}

// Questions held back by a pause count as busy too.
bool SolverService::Busy() const {
  const std::lock_guard<std::mutex> hold(lock_);
  return running_.has_value() ||
         std::any_of(waiting_.begin(), waiting_.end(),
                     [](const auto& questions) { return !questions.empty(); });
}

bool SolverService::Wait(std::uint32_t milliseconds) {
  bool idle = false;
  {
    std::unique_lock<std::mutex> hold(lock_);
    idle = idle_.wait_for(hold, std::chrono::milliseconds(milliseconds), [this] {
      const bool waiting = std::any_of(waiting_.begin(), waiting_.end(),
                                       [](const auto& questions) { return !questions.empty(); });
      return !found_.empty() || (!running_ && !waiting);
    });
    // Worked out again, since the wait also ends when one answer is there while other questions
    // are still queued; the result is then false.
    idle = !running_ && std::none_of(waiting_.begin(), waiting_.end(),
                                     [](const auto& questions) { return !questions.empty(); });
  }
  // Called after the lock is released, because Collect takes it itself.
  Collect();
  return idle;
}

}  // namespace kelto
