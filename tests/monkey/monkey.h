// Random play of the whole program through the scripted driver, with every check after
// every input, and the shrinking of a failing pass to the shortest script that fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "checks.h"
#include "shrink.h"

class QTemporaryDir;

namespace kelto::drive {
class Driver;
}
namespace kelto::testing {
class RulesWatcher;
}

namespace kelto::monkey {

// The program run by the driver, in a settings folder of its own, its output dropped.
class Session {
 public:
  Session(std::uint32_t seed, bool checkPixels);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Runs one input and answers what the checks find once it has been dealt with.
  std::vector<Violation> Run(const std::string& line);
  const drive::Driver& Driver() const { return *driver_; }
  // The game being played; -1 while there is none.
  int GameId() const;

 private:
  std::vector<Violation> Check();
  // The rules model against the table: the actions settled since the last input, and the
  // carries the table lets a player make now.
  std::vector<Violation> CheckRules();

  std::unique_ptr<QTemporaryDir> config_;
  std::unique_ptr<std::ostream> out_;
  std::unique_ptr<drive::Driver> driver_;
  // Checks every action against the rules model as the game settles it.
  std::unique_ptr<testing::RulesWatcher> watcher_;
  bool checkPixels_;
};

struct PassOptions {
  int game = 0;
  std::uint32_t seed = 1;
  std::size_t inputs = 0;  // stop after this many inputs; 0 for no limit
  double seconds = 0;      // stop after this long; 0 for no limit
  bool checkPixels = true;
  std::string log;  // a file that gets every input as it is made, for a crash
};

struct Failure {
  std::size_t input = 0;  // 1-based
  Violation violation;
};

struct PassResult {
  Inputs inputs;
  // Inputs made by the game being played when they were made (-1: none).
  std::map<int, std::size_t> inputsByGame;
  std::optional<Failure> failure;
};

// Plays one pass, stopping at its end or at the first violation.
PassResult RunPass(const PassOptions& options);

// Plays inputs in a fresh program; answers the first violation found by check (by any
// check when check is empty).
std::optional<Failure> Replay(const Inputs& inputs, std::uint32_t seed, bool checkPixels,
                              const std::string& check);

// The shortest script found that still ends in the failure's kind of violation.
Inputs ShrinkFailure(const Inputs& inputs, const Failure& failure, std::uint32_t seed,
                     bool checkPixels);

}  // namespace kelto::monkey
