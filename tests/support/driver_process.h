// A driver process: the whole program as a real process (the scripted driver), fed
// commands through a pipe, for tests about processes (a copy killed, two copies at once).
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelto::testing {

class DriverProcess {
 public:
  // The driver on configDir; before it starts, its process runs prepare (it ends at once
  // with status 77 when prepare fails).
  // realTime runs the driver on the real clock (--real-time).
  explicit DriverProcess(const std::filesystem::path& configDir,
                         const std::function<bool()>& prepare = {}, bool realTime = false) {
    int in[2];
    int out[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return;
    const std::string config = configDir.string();
    std::fflush(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(in[0], STDIN_FILENO);
      ::dup2(out[1], STDOUT_FILENO);
      const int quiet = ::open("/dev/null", O_WRONLY);
      ::dup2(quiet, STDERR_FILENO);
      if (prepare && !prepare()) ::_exit(77);
      if (realTime) {
        ::execl(KELTO_DRIVE, KELTO_DRIVE, "--config", config.c_str(), "--real-time",
                static_cast<char*>(nullptr));
      } else {
        ::execl(KELTO_DRIVE, KELTO_DRIVE, "--config", config.c_str(), static_cast<char*>(nullptr));
      }
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    to_ = in[1];
    from_ = out[0];
  }
  ~DriverProcess() {
    if (pid_ > 0 && !ended_) Kill();
    if (to_ >= 0) ::close(to_);
    if (from_ >= 0) ::close(from_);
  }
  DriverProcess(const DriverProcess&) = delete;
  DriverProcess& operator=(const DriverProcess&) = delete;

  pid_t Pid() const { return pid_; }
  // Sends the lines, then one that always answers, and gives back what was printed up to
  // that answer (the answer left out).
  std::vector<std::string> Run(std::initializer_list<std::string_view> lines) {
    return Run(std::vector<std::string>(lines.begin(), lines.end()));
  }
  std::vector<std::string> Run(const std::vector<std::string>& lines) {
    if (!Send(lines)) return {};
    return Collect();
  }
  // The two halves of Run, for driving two processes at once.
  bool Send(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    text += "userfile answer\n";
    return ::write(to_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  }
  std::vector<std::string> Collect() {
    std::vector<std::string> printed;
    while (std::optional<std::string> line = NextLine()) {
      if (*line == "userfile answer absent") return printed;
      printed.push_back(std::move(*line));
    }
    ADD_FAILURE() << "the driver stopped answering";
    return printed;
  }
  // Ends the script; answers the driver's exit status.
  int Finish() {
    ::close(to_);
    to_ = -1;
    return Wait();
  }
  void Kill() {
    ::kill(pid_, SIGKILL);
    Wait();
  }
  int Wait() {
    int status = 0;
    if (::waitpid(pid_, &status, 0) != pid_) return -1;
    ended_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

 private:
  std::optional<std::string> NextLine() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (true) {
      const std::size_t end = buffer_.find('\n');
      if (end != std::string::npos) {
        std::string line = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        return line;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      pollfd ready{from_, POLLIN, 0};
      if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
        return std::nullopt;
      }
      char chunk[4096];
      const ssize_t got = ::read(from_, chunk, sizeof chunk);
      if (got <= 0) return std::nullopt;
      buffer_.append(chunk, static_cast<std::size_t>(got));
    }
  }

  pid_t pid_ = -1;
  int to_ = -1;
  int from_ = -1;
  bool ended_ = false;
  std::string buffer_;
};

}  // namespace kelto::testing
