// Where a running copy keeps its game in play among the per-user files: a slot of its own
// ("kept-game", "kept-game-2", ...), held for the whole run, so that two copies running
// at once each keep their own game, and the next start takes up one of them.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kelto {

class BackgroundFileWriter;
class FileLock;
class SettingsBackend;

// How many copies running at once may each keep a game.
inline constexpr int KeptGameSlots = 16;
// The least time between two writes of the kept game: a few a second at most, however
// fast the moves come.
inline constexpr std::chrono::milliseconds KeptGameSpacing{250};

// A running copy's slot for its kept game. The game kept in it is marked while it is
// being taken up (its file is renamed "<slot>-resuming"), so that a game that ends the
// program as it is resumed is found still marked at the next start, moved aside and not
// tried again.
class KeptGameStore {
 public:
  // Takes the first slot no other running copy holds, then moves aside a game found still
  // marked as being taken up (as "<slot>-crashed", never replacing a file) and what a
  // killed write left. Holds no slot when every one is held.
  explicit KeptGameStore(SettingsBackend& files);
  // Writes what is waiting, then lets the slot go.
  ~KeptGameStore();
  KeptGameStore(const KeptGameStore&) = delete;
  KeptGameStore& operator=(const KeptGameStore&) = delete;

  bool HasSlot() const { return lock_ != nullptr; }
  // The slot's file: "kept-game" for the first, "kept-game-n" for the n-th.
  const std::string& FileName() const { return name_; }

  // The text of the game kept in the slot, now marked as being taken up; none when none
  // is kept or it cannot be marked.
  std::optional<std::string> TakeForResuming();
  // The game taken is on the table and shown: it is the slot's kept game again.
  void Resumed();
  // The game taken could not be taken up: it is moved aside (as "<slot>-damaged").
  void SetAsideTaken();

  // Keeps text as the slot's game: replaced whole, away from the main thread, soon.
  void Keep(std::string text);
  // Keeps no game: the slot's file goes.
  void Forget();
  // Returns once what was asked for is on the disk (or has failed).
  void Flush();

 private:
  std::string Marked() const { return name_ + "-resuming"; }
  bool Exists(const std::string& name) const;
  // The writer thread of a slot whose file is a file of the desktop; none otherwise.
  BackgroundFileWriter* Writer();
  // Moves from to the first free name of base, base-2, base-3...
  void SetAside(const std::string& from, const std::string& base);

  SettingsBackend& files_;
  std::string name_;
  // The slot file's path when the files are the desktop's own.
  std::string path_;
  std::unique_ptr<FileLock> lock_;
  std::unique_ptr<BackgroundFileWriter> writer_;
};

// The name of slot n (from 1).
std::string KeptGameSlotName(int slot);

}  // namespace kelto
