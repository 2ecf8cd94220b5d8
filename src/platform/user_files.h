// The program's own per-user files as files of the desktop: replaced whole and at once,
// written by a thread of their own, held by one running copy at a time, and moved aside
// without ever replacing another file.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace kelto {

// Writes text to a new file beside path (its name, ".tmp-" and six letters or digits),
// with mode when one is given, and brings it to the disk; answers the new file's name, or
// none, leaving nothing behind, when any step fails. Any thread may call it.
std::optional<std::string> WriteFileBeside(const std::string& path, std::string_view text,
                                           std::optional<unsigned> mode = std::nullopt);
// Whether name is that of a new file WriteFileBeside makes beside the file named file.
bool IsTemporaryOf(const std::string& name, const std::string& file);

// Replaces the file at path by text at once and whole: the text goes to a new file beside
// it, is flushed to the disk, and only then takes the name (a link there is replaced, not
// followed). Any failure (a full disk, a folder that cannot be written) leaves what was
// there as it was and no new file behind. Touches nothing but the file system, so any
// thread may call it.
bool ReplaceFileWhole(const std::string& path, std::string_view text);

// Removes the new files that a writer killed while it replaced path left beside it. Only
// the holder of the file may call it: another's write under way would lose its new file.
void RemoveStrayTemporaries(const std::string& path);

// Gives the file at from the name to, unless something already has that name; answers
// whether it moved.
bool MoveFileWithoutReplacing(const std::string& from, const std::string& to);

// A lock that one running copy of the program holds at a time. The system holds it for
// the process, so a copy that is killed lets it go.
class FileLock {
 public:
  virtual ~FileLock() = default;
};

// The lock on the file at path (made when missing; it goes when the lock is let go), or
// none while another running copy holds it, or when path is no regular file or cannot be
// made.
std::unique_ptr<FileLock> TryLockFile(const std::string& path);

// Writes files away from the main thread. The thread takes finished texts and the paths
// they go to and touches nothing else; it writes at most once every spacing, and a text
// that comes for a path before the one waiting for it is written replaces it, so that a
// burst of texts costs one write. Failed writes are dropped: what was there stays.
class BackgroundFileWriter {
 public:
  explicit BackgroundFileWriter(std::chrono::milliseconds spacing);
  // Does what is waiting, at once, then ends the thread.
  ~BackgroundFileWriter();
  BackgroundFileWriter(const BackgroundFileWriter&) = delete;
  BackgroundFileWriter& operator=(const BackgroundFileWriter&) = delete;

  // Replaces the file at path by text (ReplaceFileWhole), soon.
  void Replace(std::string path, std::string text);
  // Removes the file at path, soon, after what was asked for before.
  void Remove(std::string path);
  // Does what is waiting at once and returns when it is done.
  void Flush();
  // How many replaces and removes were done (written or failed) so far.
  std::size_t Done() const;

 private:
  struct Job {
    std::string path;
    std::optional<std::string> text;  // none: remove
  };
  void Add(Job job);
  void Work();
  static void Do(const Job& job);

  std::chrono::milliseconds spacing_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::deque<Job> jobs_;
  bool busy_ = false;
  bool stopping_ = false;
  int hurry_ = 0;
  std::size_t finished_ = 0;
  std::chrono::steady_clock::time_point nextWrite_{};
  // Last, so that it starts once everything it uses is there.
  std::thread thread_;
};

}  // namespace kelto
