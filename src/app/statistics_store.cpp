/*
 * Keeps the statistics in a user file that several running copies may share. A change is first
 * queued, then Store takes the lock, reads the file again, applies the queue and writes the
 * result, so that counts made by another copy are not lost. A change that cannot be written stays
 * queued for the next attempt, and Current lays the queue over the file's contents so that it
 * shows meanwhile.
 */
#include "app/statistics_store.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <thread>

#include "engine/catalogue.h"
#include "games/solitaire.h"
#include "platform/settings_backend.h"
#include "platform/user_files.h"

namespace kelto {

namespace {

constexpr std::string_view LockName = "statistics-lock";
constexpr std::string_view SetAsideBase = "statistics-damaged";
// The most damaged files kept beside the statistics; beyond that one stays where it is.
constexpr int SetAsideNames = 100;

}  // namespace

// Solitaire gets two rows, one for variation 0 and one for Deal Singles; any other game has
// variation 0 alone. IsStatisticsGame accepts exactly these keys.
std::vector<StatisticsGame> StatisticsGames() {
  std::vector<StatisticsGame> games;
  for (const GameRow& row : GameRegistry()) {
    games.push_back(StatisticsGame{StatsKey{row.id, 0}, std::string(row.name)});
    if (row.id == SolitaireId) {
      games.push_back(StatisticsGame{StatsKey{row.id, SolitaireGame::DealSingles},
                                     std::string(row.name) + "/Deal Singles"});
    }
  }
  return games;
}

bool IsStatisticsGame(const StatsKey& key) {
  const std::vector<StatisticsGame> games = StatisticsGames();
  return std::any_of(games.begin(), games.end(),
                     [&key](const StatisticsGame& game) { return game.key == key; });
}

StatisticsStore::StatisticsStore(SettingsBackend& files) : files_(files) {
  Statistics read;
  switch (Load(read)) {
    case FileState::Read:
      known_ = std::move(read);
      return;
    case FileState::Missing:
      return;
    case FileState::Damaged:
      break;
  }
  // Moved aside under the lock: another copy may be putting a good file in its place.
  if (const std::unique_ptr<FileLock> lock = TakeLock()) {
    // Read again, since the file may have been replaced before the lock was had. If it is now
    // missing, Load leaves read empty, and so known_ too.
    if (Load(read) == FileState::Damaged) {
      SetAside();
    } else {
      known_ = std::move(read);
    }
  }
}

StatisticsStore::~StatisticsStore() = default;

// Used both for what is written and for what is shown, so the two agree. A deal creates its game's
// entry when there is none, while a proved win only adds to an existing one: coming after a reset,
// it finds no entry and changes nothing.
void StatisticsStore::Apply(Statistics& statistics, const Change& change) {
  switch (change.kind) {
    case Change::Kind::Deal:
      CountDeal(statistics[change.key], change.result);
      break;
    case Change::Kind::ProvedWinnable:
      if (const auto it = statistics.find(change.key); it != statistics.end()) {
        // Qualified because the member function of the same name hides the free one.
        kelto::CountProvedWinnable(it->second, change.result.won);
      }
      break;
    case Change::Kind::Reset:
      statistics.erase(change.key);
      break;
  }
}

StatisticsStore::FileState StatisticsStore::Load(Statistics& into) const {
  const std::optional<std::string> text = files_.ReadUserFile(StatisticsFile);
  // A file that is there but cannot be read counts as damaged, not missing; otherwise Store would
  // take it for a fresh start and write over it.
  if (!text) return Exists(std::string(StatisticsFile)) ? FileState::Damaged : FileState::Missing;
  std::optional<Statistics> read = ParseStatistics(*text, IsStatisticsGame);
  if (!read) return FileState::Damaged;
  into = std::move(*read);
  return FileState::Read;
}

bool StatisticsStore::Exists(const std::string& name) const {
  const std::string path = files_.UserFilePath(name);
  // Without a path there is nothing to look up on disk, so being readable is the only test.
  if (path.empty()) return files_.ReadUserFile(name).has_value();
  std::error_code error;
  // Looks at a link itself, not its target, so a link that leads nowhere still counts as existing.
  return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

// Tries at least once, then every 2 milliseconds or so until the deadline. Null means the lock was
// not had, and callers must then leave the file alone.
std::unique_ptr<FileLock> StatisticsStore::TakeLock() const {
  const auto deadline = std::chrono::steady_clock::now() + StatisticsLockWait;
  while (true) {
    if (std::unique_ptr<FileLock> lock = files_.LockUserFile(LockName)) return lock;
    if (std::chrono::steady_clock::now() >= deadline) return nullptr;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// Called with the lock held. Tries statistics-damaged, then statistics-damaged-2 up to
// statistics-damaged-100, until a rename succeeds; false means the damaged file is still in place.
bool StatisticsStore::SetAside() {
  std::string movedTo;
  for (int n = 1; n <= SetAsideNames && movedTo.empty(); ++n) {
    const std::string name =
        n == 1 ? std::string(SetAsideBase) : std::string(SetAsideBase) + "-" + std::to_string(n);
    if (files_.RenameUserFile(StatisticsFile, name)) movedTo = name;
  }
  known_.clear();
  // One notice at most for the life of the store, with an empty name when nothing could be moved.
  if (!noticed_) {
    noticed_ = true;
    notice_ = SetAsideNotice{movedTo};
  }
  return !movedTo.empty();
}

void StatisticsStore::Store() {
  const std::unique_ptr<FileLock> lock = TakeLock();
  // Another copy holds the store for longer than it ever should: the changes wait here.
  if (!lock) return;
  Statistics statistics;
  switch (Load(statistics)) {
    case FileState::Read:
      break;
    case FileState::Missing:
      statistics.clear();
      break;
    case FileState::Damaged:
      // Counting starts afresh; what cannot be moved aside is never written over.
      if (!SetAside()) return;
      statistics.clear();
      break;
  }
  // Holds the file's contents without the queue until the write succeeds. Were the queue included
  // sooner, a failed write would leave Current applying it twice.
  known_ = statistics;
  for (const Change& change : pending_) Apply(statistics, change);
  if (!files_.WriteUserFile(StatisticsFile, StatisticsText(statistics))) return;
  known_ = std::move(statistics);
  // Emptied only after a successful write: if two deals failed to be written, the third goes out
  // with both, in order.
  pending_.clear();
}

void StatisticsStore::Count(const StatsKey& key, const DealResult& result) {
  pending_.push_back(Change{Change::Kind::Deal, key, result});
  Store();
}

void StatisticsStore::CountProvedWinnable(const StatsKey& key, bool won) {
  DealResult result;
  result.won = won;
  pending_.push_back(Change{Change::Kind::ProvedWinnable, key, result});
  Store();
}

// Queued like a count, so order decides: of a deal, a reset and a deal all waiting, only the last
// deal remains.
void StatisticsStore::Reset(const StatsKey& key) {
  pending_.push_back(Change{Change::Kind::Reset, key, {}});
  Store();
}

Statistics StatisticsStore::Current() {
  Statistics statistics;
  // A damaged file is left for the next change to move aside, under the lock.
  if (Load(statistics) == FileState::Damaged) statistics = known_;
  for (const Change& change : pending_) Apply(statistics, change);
  return statistics;
}

GameStatistics StatisticsStore::Of(const StatsKey& key) {
  const Statistics statistics = Current();
  const auto it = statistics.find(key);
  return it != statistics.end() ? it->second : GameStatistics{};
}

// Hands the notice over once; later calls give none.
std::optional<SetAsideNotice> StatisticsStore::TakeSetAsideNotice() {
  return std::exchange(notice_, std::nullopt);
}

}  // namespace kelto
