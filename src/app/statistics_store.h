// Where the statistics are kept: their own file among the per-user data files, shared by
// every running copy. Each change is made on what the file holds at that moment, under a
// lock of the store's own, and the file is replaced whole, so that two copies playing at
// once never lose each other's counts. A file that cannot be read is moved aside, never
// deleted, and counting starts afresh; a file that cannot be written (read-only, a full
// disk) leaves the counts of this run in memory, and they are written with the next
// change that can be.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/statistics.h"

namespace kelto {

class FileLock;
class SettingsBackend;

// The longest a change waits for another copy to finish its own.
inline constexpr std::chrono::milliseconds StatisticsLockWait{1000};

// A game or variation whose figures the statistics keep, and its name as the window title
// gives it ("Solitaire/Deal Singles").
struct StatisticsGame {
  StatsKey key;
  std::string name;
};
// Every one of them, in the order the Statistics dialog offers them: the games in id order, each
// variation after its game's standard one.
std::vector<StatisticsGame> StatisticsGames();
// Whether key is one of them.
bool IsStatisticsGame(const StatsKey& key);

// What happened to a statistics file that could not be read.
struct SetAsideNotice {
  // The name it was moved to; empty when it could not be moved (it stays where it is,
  // and nothing is stored over it).
  std::string movedTo;
};

class StatisticsStore {
 public:
  // files: the data files (SettingsBackend::DataFiles). Reads the file at once, so that a
  // damaged one is found (and moved aside) as the program starts.
  explicit StatisticsStore(SettingsBackend& files);
  ~StatisticsStore();
  StatisticsStore(const StatisticsStore&) = delete;
  StatisticsStore& operator=(const StatisticsStore&) = delete;

  // Adds an ended deal to the figures of key, and stores them.
  void Count(const StatsKey& key, const DealResult& result);
  // A deal of key counted already has been proved winnable since (CountProvedWinnable).
  void CountProvedWinnable(const StatsKey& key, bool won);
  // Forgets every figure of key, and stores that.
  void Reset(const StatsKey& key);
  // The figures as they stand: the file's (other copies' counts too) with this copy's
  // changes that could not be stored yet.
  Statistics Current();
  GameStatistics Of(const StatsKey& key);

  // A file that could not be read has been moved aside (or could not be): what happened
  // to it, once in the store's life, however often it happens again.
  std::optional<SetAsideNotice> TakeSetAsideNotice();
  // Changes that wait to be stored (for tests).
  std::size_t Unstored() const { return pending_.size(); }

 private:
  // One change, made again on whatever the file holds when it is stored.
  struct Change {
    enum class Kind { Deal, ProvedWinnable, Reset };
    Kind kind = Kind::Deal;
    StatsKey key;
    DealResult result;  // a deal; for a deal proved winnable, only whether it was won
  };
  enum class FileState { Missing, Read, Damaged };
  static void Apply(Statistics& statistics, const Change& change);

  // What the file holds now, into into when it can be read; changes nothing.
  FileState Load(Statistics& into) const;
  bool Exists(const std::string& name) const;
  // The store's lock, waited for StatisticsLockWait at most; none when it cannot be had.
  std::unique_ptr<FileLock> TakeLock() const;
  // With the lock held: moves the file aside, to the first free damaged name, and notes
  // it; counting starts afresh. Answers whether it moved.
  bool SetAside();
  // Stores the changes waiting on what the file holds, under the lock.
  void Store();

  SettingsBackend& files_;
  std::vector<Change> pending_;
  // What the file held when it was last read or written (without the changes waiting),
  // for when it cannot be read again.
  Statistics known_;
  std::optional<SetAsideNotice> notice_;
  bool noticed_ = false;
};

}  // namespace kelto
