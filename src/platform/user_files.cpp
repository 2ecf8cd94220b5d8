#include "platform/user_files.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <random>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace kelto {

namespace fs = std::filesystem;

namespace {

// What a writer leaves beside the file it replaces while it writes: the file's name, this,
// and six letters or digits.
constexpr std::string_view TemporaryMark = ".tmp-";
constexpr std::size_t TemporaryLetters = 6;

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = ::write(fd, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  return true;
}

std::string TemporaryName(const std::string& path) {
  static constexpr char Letters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937 random{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> letter(0, sizeof Letters - 2);
  std::string name = path + std::string(TemporaryMark);
  for (std::size_t i = 0; i < TemporaryLetters; ++i) name += Letters[letter(random)];
  return name;
}

// The lock on an open lock file; the file goes first, then the lock, so that a copy that
// opens the file meanwhile finds its name gone and makes a new one.
class DescriptorLock : public FileLock {
 public:
  DescriptorLock(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
  ~DescriptorLock() override {
    ::unlink(path_.c_str());
    ::close(fd_);
  }

 private:
  std::string path_;
  int fd_;
};

}  // namespace

bool IsTemporaryOf(const std::string& name, const std::string& file) {
  if (name.size() != file.size() + TemporaryMark.size() + TemporaryLetters) return false;
  if (!name.starts_with(file) || name.compare(file.size(), TemporaryMark.size(),
                                              TemporaryMark.data(), TemporaryMark.size()) != 0) {
    return false;
  }
  return std::all_of(name.end() - TemporaryLetters, name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

std::optional<std::string> WriteFileBeside(const std::string& path, std::string_view text,
                                           std::optional<unsigned> mode) {
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    temporary = TemporaryName(path);
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) return std::nullopt;
  }
  if (fd < 0) return std::nullopt;
  // The text is on the disk before it can take a name: whatever ends the program, or the
  // machine, the name then holds the old text or the new one, whole.
  bool ok = (!mode || ::fchmod(fd, static_cast<mode_t>(*mode)) == 0) && WriteAll(fd, text) &&
            ::fdatasync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  if (!ok) {
    ::unlink(temporary.c_str());
    return std::nullopt;
  }
  return temporary;
}

bool ReplaceFileWhole(const std::string& path, std::string_view text) {
  const std::optional<std::string> written = WriteFileBeside(path, text);
  if (!written) return false;
  if (::rename(written->c_str(), path.c_str()) == 0) return true;
  ::unlink(written->c_str());
  return false;
}

void RemoveStrayTemporaries(const std::string& path) {
  const fs::path file(path);
  const std::string name = file.filename().string();
  std::error_code error;
  for (fs::directory_iterator it(file.parent_path(), error), end; !error && it != end;
       it.increment(error)) {
    if (IsTemporaryOf(it->path().filename().string(), name) &&
        it->symlink_status(error).type() == fs::file_type::regular) {
      fs::remove(it->path(), error);
    }
  }
}

bool MoveFileWithoutReplacing(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system that cannot rename so: a second name, made only where there is none,
  // then the first one goes.
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  return ::unlink(from.c_str()) == 0;
}

std::unique_ptr<FileLock> TryLockFile(const std::string& path) {
  // Another copy letting go removes the file between our open and our lock: then the lock
  // is on a file nobody else finds, and we start again.
  for (int attempt = 0; attempt < 8; ++attempt) {
    // Nothing is followed or waited on: a FIFO, a link or a folder there cannot be a lock.
    const int fd =
        ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) return nullptr;
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
      ::close(fd);
      return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const bool interrupted = errno == EINTR;
      ::close(fd);
      if (interrupted) continue;
      return nullptr;
    }
    struct stat named {};
    if (::stat(path.c_str(), &named) == 0 && named.st_dev == opened.st_dev &&
        named.st_ino == opened.st_ino) {
      return std::make_unique<DescriptorLock>(path, fd);
    }
    ::close(fd);
  }
  return nullptr;
}

BackgroundFileWriter::BackgroundFileWriter(std::chrono::milliseconds spacing) : spacing_(spacing) {
  try {
    thread_ = std::thread([this] { Work(); });
  } catch (const std::system_error&) {
    // No thread to be had: every job is done at once, on the caller's thread.
  }
}

BackgroundFileWriter::~BackgroundFileWriter() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void BackgroundFileWriter::Replace(std::string path, std::string text) {
  Add(Job{std::move(path), std::move(text)});
}

void BackgroundFileWriter::Remove(std::string path) {
  Add(Job{std::move(path), std::nullopt});
}

void BackgroundFileWriter::Add(Job job) {
  if (!thread_.joinable()) {
    Do(job);
    const std::lock_guard lock(mutex_);
    ++finished_;
    return;
  }
  {
    const std::lock_guard lock(mutex_);
    // What waits for the same file is overtaken: only the latest of a burst is written.
    if (!jobs_.empty() && jobs_.back().path == job.path) {
      jobs_.back() = std::move(job);
    } else {
      jobs_.push_back(std::move(job));
    }
  }
  wake_.notify_all();
}

void BackgroundFileWriter::Flush() {
  std::unique_lock lock(mutex_);
  ++hurry_;
  wake_.notify_all();
  done_.wait(lock, [this] { return jobs_.empty() && !busy_; });
  --hurry_;
}

std::size_t BackgroundFileWriter::Done() const {
  const std::lock_guard lock(mutex_);
  return finished_;
}

void BackgroundFileWriter::Do(const Job& job) {
  if (job.text) {
    ReplaceFileWhole(job.path, *job.text);
  } else {
    std::error_code ignored;
    fs::remove(job.path, ignored);
  }
}

void BackgroundFileWriter::Work() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (jobs_.empty()) return;
    // The spacing since the last write, unless the owner waits or is going.
    wake_.wait_until(lock, nextWrite_, [this] { return stopping_ || hurry_ > 0; });
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    busy_ = true;
    lock.unlock();
    Do(job);
    lock.lock();
    busy_ = false;
    ++finished_;
    nextWrite_ = std::chrono::steady_clock::now() + spacing_;
    done_.notify_all();
  }
}

}  // namespace kelto
