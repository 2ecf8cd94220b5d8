// Where the per-user settings live. Values are texts addressed by section and name; the
// section "" is the application's own level.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelto {

class FileLock;

class SettingsBackend {
 public:
  virtual ~SettingsBackend() = default;
  // The stored text, or nothing when the value is absent or cannot be read.
  virtual std::optional<std::string> Get(std::string_view section, std::string_view name) = 0;
  // Stores at once; a failed store is dropped silently.
  virtual void Set(std::string_view section, std::string_view name, std::string_view value) = 0;
  // Every stored value as ("section/name", value), sorted; values of section "" have no
  // section part.
  virtual std::vector<std::pair<std::string, std::string>> All() = 0;

  // The program's own per-user files beside the settings (the kept game), each known by
  // a plain name of letters, digits and '-'. A read answers the whole text, or nothing
  // when the file is absent, cannot be read, is not a regular file or is larger than
  // LargestUserFile. A write replaces the file whole and at once and answers whether it
  // was stored; when it fails, what was stored stays as it was. A backend that keeps no
  // files has none to read and stores none.
  virtual std::optional<std::string> ReadUserFile(std::string_view name);
  virtual bool WriteUserFile(std::string_view name, std::string_view text);
  virtual void RemoveUserFile(std::string_view name);
  // Where a per-user file lies when the files are the desktop's own (a thread of its own
  // may then write it, see BackgroundFileWriter); empty for a backend that keeps them
  // otherwise, or none.
  virtual std::string UserFilePath(std::string_view name);
  // Gives a per-user file another name, never replacing a file of that name; answers
  // whether it moved.
  virtual bool RenameUserFile(std::string_view from, std::string_view to);
  // A lock on a per-user name that no other running copy holds at the same time; none
  // while another does. A backend whose files no other copy shares grants it at once.
  virtual std::unique_ptr<FileLock> LockUserFile(std::string_view name);

  // The program's per-user data (the statistics): files with the same operations as the
  // per-user files above, in a folder of their own where the desktop has one. This
  // backend itself, here: its files are kept with the others.
  virtual SettingsBackend& DataFiles() { return *this; }
};

// The largest per-user file the program reads.
inline constexpr std::size_t LargestUserFile = std::size_t{4} << 20;

// The largest settings file the program reads. No write of its own makes the file larger:
// a change that would is kept by the backend for the rest of the run instead.
inline constexpr std::size_t LargestSettingsFile = std::size_t{1} << 20;

// Whether name may name a per-user file: letters, digits and '-', not empty.
bool IsUserFileName(std::string_view name);

// Settings held in memory, for tests.
class MemorySettings : public SettingsBackend {
 public:
  std::optional<std::string> Get(std::string_view section, std::string_view name) override;
  void Set(std::string_view section, std::string_view name, std::string_view value) override;
  std::vector<std::pair<std::string, std::string>> All() override;
  std::optional<std::string> ReadUserFile(std::string_view name) override;
  bool WriteUserFile(std::string_view name, std::string_view text) override;
  void RemoveUserFile(std::string_view name) override;
  bool RenameUserFile(std::string_view from, std::string_view to) override;

 private:
  std::map<std::string, std::string> values_;
  std::map<std::string, std::string, std::less<>> files_;
};

// The desktop's per-user settings for the organisation "Orvane" and the application
// "Kelto Solitaire": on Linux the file $XDG_CONFIG_HOME/Orvane/Kelto Solitaire.conf, on
// Windows the registry key of that name. The per-user files lie in the folder
// $XDG_STATE_HOME/Orvane/Kelto Solitaire (on Windows below the local application data),
// the data files (DataFiles) in $XDG_DATA_HOME/Orvane/Kelto Solitaire. With configDir
// set, that folder stands for every per-user folder: the settings file and the per-user
// and data files all lie below it. A per-user or data file that the user may not write
// (read-only) is never replaced: a write to it fails.
//
// The file is QSettings' INI format, replaced whole at each write that changes it, with
// the values other running copies stored kept (the last write wins, value by value). A
// write changes only the line of its value (or adds one): every other byte, whatever other
// programs keep there and lines that cannot be read, stays as it was. A line that cannot
// be read is skipped on its own; a file that is mostly not a settings text, or is larger
// than LargestSettingsFile, reads what it can, and the next write keeps it whole beside
// the new file as "<name>.damaged-<time>" instead of replacing it.
//
// A write that cannot be stored is lost by itself: what is stored is never deleted or cut
// short because a write failed. A write that would make the file larger than is read
// leaves it as it is and holds for this run only. Only a regular file is read, and never
// waited on; a write that cannot take the file's lock within a second is lost.
std::unique_ptr<SettingsBackend> MakeDesktopSettings(const std::string& configDir = "");

// The file a desktop backend made with configDir uses (for tests and the driver).
std::string DesktopSettingsFile(const std::string& configDir);
// The per-user file name of a desktop backend made with configDir.
std::string DesktopUserFile(const std::string& configDir, std::string_view name);

}  // namespace kelto
