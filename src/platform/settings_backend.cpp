#include "platform/settings_backend.h"

#include <algorithm>

#include "platform/user_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QStandardPaths>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <thread>

#include "platform/settings_backend_ini.h"

namespace kelto {

namespace {

std::string Key(std::string_view section, std::string_view name) {
  if (section.empty()) return std::string(name);
  return std::string(section) + "/" + std::string(name);
}

namespace fs = std::filesystem;

// How long a write waits for another running copy to finish its own.
constexpr std::chrono::milliseconds kLockWait{1000};

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int Get() const { return fd_; }
  bool Valid() const { return fd_ >= 0; }
  // Closes now, answering whether everything written reached the file system.
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

struct StoredFile {
  enum class State {
    Missing,  // nothing there yet: a write creates it
    Sound,    // read; lines that cannot be read are skipped, and kept as they are
    // A regular file that is too large, or is mostly not a settings text: what can be
    // read of it is read, and a write sets it aside and starts the file afresh.
    Damaged,
    Unusable,  // cannot be read, or is not a regular file: reads as empty, writes are lost
  };
  State state = State::Unusable;
  IniFile file;
  mode_t mode = 0;
};

// What reading a file of ours gave.
struct FileBytes {
  enum class Outcome {
    Read,      // all of it, within the limit
    Missing,   // nothing there
    TooLarge,  // a regular file larger than the limit; bytes holds its first limit + 1
    Unusable,  // cannot be read, or is not a regular file
  };
  Outcome outcome = Outcome::Unusable;
  std::string bytes;
  mode_t mode = 0;
};

// Reads a file of ours without ever waiting on it: it is opened without blocking (a FIFO
// would block the open), only a regular file is read (checked on what was opened), and no
// more of it than limit + 1 bytes.
FileBytes ReadRegularFile(const std::string& path, std::size_t limit) {
  FileBytes read;
  Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!file.Valid()) {
    if (errno == ENOENT) read.outcome = FileBytes::Outcome::Missing;
    return read;
  }
  struct stat info {};
  if (::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return read;
  std::string bytes;
  char chunk[16384];
  while (bytes.size() <= limit) {
    const std::size_t wanted = std::min(sizeof chunk, limit + 1 - bytes.size());
    const ssize_t got = ::read(file.Get(), chunk, wanted);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return read;
    if (got == 0) break;
    bytes.append(chunk, static_cast<std::size_t>(got));
  }
  read.mode = info.st_mode & 07777;
  read.outcome = bytes.size() <= limit ? FileBytes::Outcome::Read : FileBytes::Outcome::TooLarge;
  read.bytes = std::move(bytes);
  return read;
}

// Reads the settings file: see ReadRegularFile.
StoredFile ReadStoredFile(const std::string& path) {
  StoredFile stored;
  FileBytes read = ReadRegularFile(path, LargestSettingsFile);
  using Outcome = FileBytes::Outcome;
  if (read.outcome == Outcome::Missing) stored.state = StoredFile::State::Missing;
  if (read.outcome == Outcome::Missing || read.outcome == Outcome::Unusable) return stored;
  stored.mode = read.mode;
  if (read.outcome == Outcome::TooLarge) {
    stored.state = StoredFile::State::Damaged;
    return stored;
  }
  stored.file = ParseIni(std::move(read.bytes));
  stored.state = stored.file.damaged ? StoredFile::State::Damaged : StoredFile::State::Sound;
  return stored;
}

bool Holds(const StoredFile& stored, const std::string& key, const std::string& encoded) {
  const auto it = stored.file.entries.find(key);
  return it != stored.file.entries.end() && it->second == encoded;
}

// A file that grants nobody write permission is kept as it is, also by the superuser:
// whoever made it read-only wants these settings to stay.
bool MayReplace(const std::string& path, mode_t mode) {
  return (mode & 0222) != 0 && ::access(path.c_str(), W_OK) == 0;
}

// Held while the settings file is read, changed and replaced, so that two running copies
// never lose each other's values. It is a kernel lock on a file beside the store, so a
// killed holder releases it; the file is removed by the holder on release and by the
// next one to take it after a kill.
class StoreLock {
 public:
  StoreLock(std::string path, std::chrono::milliseconds wait) : path_(std::move(path)) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (true) {
      // Nothing is followed or waited on: a FIFO, a link or a folder under the lock's name
      // means the lock cannot be taken.
      const int fd =
          ::open(path_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
      if (fd < 0) return;
      struct stat opened {};
      if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        return;
      }
      if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        // The holder before may have removed the file between our open and our lock: then
        // we hold a lock on a file nobody else will find, and start again.
        struct stat named {};
        if (::stat(path_.c_str(), &named) == 0 && named.st_dev == opened.st_dev &&
            named.st_ino == opened.st_ino) {
          fd_ = fd;
          return;
        }
      } else if (errno != EWOULDBLOCK && errno != EINTR) {
        ::close(fd);
        return;
      }
      ::close(fd);
      if (std::chrono::steady_clock::now() >= deadline) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;
  ~StoreLock() {
    if (fd_ < 0) return;
    ::unlink(path_.c_str());
    ::close(fd_);
  }
  bool Held() const { return fd_ >= 0; }

 private:
  std::string path_;
  int fd_ = -1;
};

// Where a write lands: the end of the chain of symbolic links, so that a linked settings
// file stays a link. Nothing for a chain that does not end.
std::optional<fs::path> FinalPath(const fs::path& path) {
  fs::path current = path;
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(current, error))) return current;
    const fs::path target = fs::read_symlink(current, error);
    if (error) return std::nullopt;
    current = target.is_absolute() ? target : current.parent_path() / target;
  }
  return std::nullopt;
}

// The new file takes the name of the old one at once; when it cannot, it goes.
bool PutInPlace(const std::string& written, const fs::path& path) {
  if (::rename(written.c_str(), path.c_str()) == 0) return true;
  ::unlink(written.c_str());
  return false;
}

// Replaces the file at once and whole: the text goes to a new file beside it, reaches the
// disk, and only then takes the old file's name. A failure at any step leaves the old
// file as it was and no new file behind.
bool ReplaceFile(const fs::path& path, std::string_view text, std::optional<mode_t> mode) {
  const auto written = WriteFileBeside(path.string(), text, mode);
  return written && PutInPlace(*written, path);
}

// "<name>.damaged-<time>": the name a damaged file is kept under, with the time (UTC) it
// was set aside, and a number after it when that name is taken.
std::string SetAsideName(const fs::path& path, int attempt) {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  ::gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  std::string name = path.string() + ".damaged-" + stamp;
  if (attempt > 0) name += "-" + std::to_string(attempt + 1);
  return name;
}

// Keeps the file at path, byte for byte, under a name of its own beside it and never in
// place of another file: a second link to it, so that it stays at path too until the new
// file takes its name, or where the file system has no links, a rename that refuses to
// replace.
bool SetAside(const fs::path& path) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string aside = SetAsideName(path, attempt);
    if (::link(path.c_str(), aside.c_str()) == 0) return true;
    if (errno == EEXIST) continue;
    if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

// Replaces a damaged file with the text, keeping the damaged one under a name of its own
// (see SetAside). Nothing changes unless the new text is on the disk first.
bool ReplaceDamagedFile(const fs::path& path, std::string_view text, mode_t mode) {
  const auto written = WriteFileBeside(path.string(), text, mode);
  if (!written) return false;
  if (!SetAside(path)) {
    ::unlink(written->c_str());
    return false;
  }
  return PutInPlace(*written, path);
}

// $XDG_STATE_HOME when it names a folder, else its default below the home folder.
std::string DesktopStateHome() {
  const QByteArray state = qgetenv("XDG_STATE_HOME");
  if (!state.isEmpty() && state.startsWith('/')) return state.toStdString();
  return QDir::homePath().toStdString() + "/.local/state";
}

// $XDG_DATA_HOME when it names a folder, else its default below the home folder.
std::string DesktopDataHome() {
  const QByteArray data = qgetenv("XDG_DATA_HOME");
  if (!data.isEmpty() && data.startsWith('/')) return data.toStdString();
  return QDir::homePath().toStdString() + "/.local/share";
}

// Removes what writers killed while replacing file left beside it. Another copy's write
// under way may lose its file that way; its write then fails, as if ours had come last.
void RemoveStrayTemporariesOf(const fs::path& file) {
  kelto::RemoveStrayTemporaries(file.string());
}

class DesktopSettings : public SettingsBackend {
 public:
  explicit DesktopSettings(const std::string& configDir) {
    const std::string home =
        configDir.empty()
            ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString()
            : configDir;
    file_ = DesktopSettingsFile(home);
    stateHome_ = configDir.empty() ? DesktopStateHome() : configDir;
    RemoveStrayTemporaries();
    data_.reset(new DesktopSettings(file_, configDir.empty() ? DesktopDataHome() : configDir));
  }

  SettingsBackend& DataFiles() override { return data_ ? *data_ : *this; }

  std::optional<std::string> ReadUserFile(std::string_view name) override {
    if (!IsUserFileName(name)) return std::nullopt;
    FileBytes read = ReadRegularFile(DesktopUserFile(stateHome_, name), LargestUserFile);
    if (read.outcome != FileBytes::Outcome::Read) return std::nullopt;
    return std::move(read.bytes);
  }

  bool WriteUserFile(std::string_view name, std::string_view text) override {
    if (!IsUserFileName(name) || text.size() > LargestUserFile) return false;
    const fs::path path = DesktopUserFile(stateHome_, name);
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    if (error) return false;
    const auto target = FinalPath(path);
    if (!target) return false;
    struct stat stored {};
    std::optional<mode_t> mode;
    if (::stat(target->c_str(), &stored) == 0) {
      if (!MayReplace(*target, stored.st_mode)) return false;
      mode = stored.st_mode & 07777;
    }
    RemoveStrayTemporariesOf(*target);
    return ReplaceFile(*target, text, mode);
  }

  void RemoveUserFile(std::string_view name) override {
    if (!IsUserFileName(name)) return;
    std::error_code ignored;
    fs::remove(DesktopUserFile(stateHome_, name), ignored);
  }

  std::string UserFilePath(std::string_view name) override {
    return IsUserFileName(name) ? DesktopUserFile(stateHome_, name) : std::string();
  }

  bool RenameUserFile(std::string_view from, std::string_view to) override {
    return IsUserFileName(from) && IsUserFileName(to) &&
           MoveFileWithoutReplacing(UserFilePath(from), UserFilePath(to));
  }

  std::unique_ptr<FileLock> LockUserFile(std::string_view name) override {
    if (!IsUserFileName(name)) return nullptr;
    const std::string path = UserFilePath(name);
    std::error_code error;
    fs::create_directories(fs::path(path).parent_path(), error);
    if (error) return nullptr;
    return TryLockFile(path);
  }

  std::optional<std::string> Get(std::string_view section, std::string_view name) override {
    const std::string key = Key(section, name);
    if (const auto kept = unstored_.find(key); kept != unstored_.end()) {
      return DecodeIniValue(kept->second);
    }
    const StoredFile stored = ReadStoredFile(file_);
    const auto it = stored.file.entries.find(key);
    if (it == stored.file.entries.end()) return std::nullopt;
    return DecodeIniValue(it->second);
  }

  void Set(std::string_view section, std::string_view name, std::string_view value) override {
    const std::string key = Key(section, name);
    const std::string encoded = EncodeIniValue(value);
    unstored_.erase(key);
    // A value stored already costs no lock and no write: this write may as well have
    // come first.
    if (Holds(ReadStoredFile(file_), key, encoded)) return;
    std::error_code ignored;
    fs::create_directories(fs::path(file_).parent_path(), ignored);
    const StoreLock lock(LockFile(), kLockWait);
    if (!lock.Held()) return;
    // Read again under the lock: the values other running copies stored are kept.
    StoredFile stored = ReadStoredFile(file_);
    using State = StoredFile::State;
    if (stored.state == State::Unusable || Holds(stored, key, encoded)) return;
    if (stored.state != State::Missing && !MayReplace(file_, stored.mode)) return;
    std::string text;
    if (stored.state == State::Damaged) {
      IniEntries entries = std::move(stored.file.entries);
      entries[key] = encoded;
      text = IniText(entries);
    } else {
      text = IniWithEntry(stored.file, key, encoded);
    }
    // A file we could not read back whole would lose every value at the next start: the
    // change stays with this run instead.
    if (text.size() > LargestSettingsFile) {
      unstored_[key] = encoded;
      return;
    }
    const auto target = FinalPath(file_);
    if (!target) return;
    if (stored.state == State::Damaged) {
      ReplaceDamagedFile(*target, text, stored.mode);
    } else {
      std::optional<mode_t> mode;
      if (stored.state != State::Missing) mode = stored.mode;
      ReplaceFile(*target, text, mode);
    }
  }

  std::vector<std::pair<std::string, std::string>> All() override {
    IniEntries entries = ReadStoredFile(file_).file.entries;
    for (const auto& [key, encoded] : unstored_) entries[key] = encoded;
    std::vector<std::pair<std::string, std::string>> all;
    for (const auto& [key, encoded] : entries) {
      if (auto text = DecodeIniValue(encoded)) all.emplace_back(key, std::move(*text));
    }
    return all;
  }

 private:
  std::string LockFile() const { return file_ + ".lock"; }

  // A copy killed while it replaced the file leaves its new file behind: at start, with
  // the lock held so that no running copy is in the middle of a write, such files go.
  // While another copy writes, they are left for the next start.
  void RemoveStrayTemporaries() {
    std::error_code error;
    if (!fs::is_directory(fs::path(file_).parent_path(), error)) return;
    const StoreLock lock(LockFile(), std::chrono::milliseconds(0));
    if (!lock.Held()) return;
    const auto target = FinalPath(file_);
    if (!target) return;
    RemoveStrayTemporariesOf(*target);
  }

  // The data files' backend: the same settings, its per-user files in folder.
  DesktopSettings(std::string file, std::string folder)
      : file_(std::move(file)), stateHome_(std::move(folder)) {}

  std::string file_;
  std::string stateHome_;
  // Changes that would have made the file too large to read back: they hold for this run.
  std::map<std::string, std::string> unstored_;
  std::unique_ptr<DesktopSettings> data_;
};
}  // namespace

std::optional<std::string> SettingsBackend::ReadUserFile(std::string_view) {
  return std::nullopt;
}

bool SettingsBackend::WriteUserFile(std::string_view, std::string_view) {
  return false;
}

void SettingsBackend::RemoveUserFile(std::string_view) {}

std::string SettingsBackend::UserFilePath(std::string_view) {
  return {};
}

bool SettingsBackend::RenameUserFile(std::string_view, std::string_view) {
  return false;
}

std::unique_ptr<FileLock> SettingsBackend::LockUserFile(std::string_view) {
  return std::make_unique<FileLock>();
}

std::optional<std::string> MemorySettings::Get(std::string_view section, std::string_view name) {
  auto it = values_.find(Key(section, name));
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void MemorySettings::Set(std::string_view section, std::string_view name, std::string_view value) {
  values_[Key(section, name)] = std::string(value);
}

std::vector<std::pair<std::string, std::string>> MemorySettings::All() {
  return {values_.begin(), values_.end()};
}

std::optional<std::string> MemorySettings::ReadUserFile(std::string_view name) {
  const auto it = files_.find(name);
  if (it == files_.end()) return std::nullopt;
  return it->second;
}

bool MemorySettings::WriteUserFile(std::string_view name, std::string_view text) {
  if (!IsUserFileName(name) || text.size() > LargestUserFile) return false;
  files_[std::string(name)] = std::string(text);
  return true;
}

void MemorySettings::RemoveUserFile(std::string_view name) {
  const auto it = files_.find(name);
  if (it != files_.end()) files_.erase(it);
}

bool MemorySettings::RenameUserFile(std::string_view from, std::string_view to) {
  const auto it = files_.find(from);
  if (it == files_.end() || !IsUserFileName(to) || files_.count(to) != 0) return false;
  std::string text = std::move(it->second);
  files_.erase(it);
  files_.emplace(std::string(to), std::move(text));
  return true;
}

bool IsUserFileName(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
  });
}

std::unique_ptr<SettingsBackend> MakeDesktopSettings(const std::string& configDir) {
  return std::make_unique<DesktopSettings>(configDir);
}

std::string DesktopSettingsFile(const std::string& configDir) {
  return configDir + "/Orvane/Kelto Solitaire.conf";
}

std::string DesktopUserFile(const std::string& configDir, std::string_view name) {
  return configDir + "/Orvane/Kelto Solitaire/" + std::string(name);
}

}  // namespace kelto
