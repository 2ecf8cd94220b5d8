/*
 * Feeds driver lines one at a time to a running program and checks the table after each, until a
 * violation, an input limit or a time limit ends the pass. A Session owns the program, its
 * settings folder and the rules watcher. RunPass makes inputs from a seed, and Replay feeds a
 * recorded list to a new Session. ShrinkFailure uses Replay as the test for Shrink, so a trial
 * starts from a new program with the same seed and no state left by the one before.
 */
#include "monkey.h"

#include <QTemporaryDir>
#include <chrono>
#include <fstream>
#include <streambuf>

#include "driver.h"
#include "engine/game.h"
#include "game_rules.h"
#include "inputs.h"
#include "table/drag.h"
#include "table/table_window.h"
#include "table_view.h"
#include "tests/support/rules_check.h"

namespace kelto::monkey {

namespace {

// Drops what the driver prints: the checks read the program, not its report.
class NullBuffer : public std::streambuf {
 protected:
  // An eof result would mean failure and set the stream's bad bit; not_eof turns even an eof
  // argument into some other value.
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

class NullStream : public std::ostream {
 public:
  NullStream() : std::ostream(&buffer_) {}

 private:
  NullBuffer buffer_;
};

}  // namespace

Session::Session(std::uint32_t seed, bool checkPixels)
    : config_(std::make_unique<QTemporaryDir>()),
      out_(std::make_unique<NullStream>()),
      watcher_(std::make_unique<testing::RulesWatcher>()),
      checkPixels_(checkPixels) {
  drive::DriverOptions options;
  options.configDir = config_->path().toStdString();
  options.seed = seed;
  driver_ = std::make_unique<drive::Driver>(options, *out_);
}

Session::~Session() {
  // The driver must go first: by member order watcher_ would be destroyed before it, while the
  // program could still settle an action.
  driver_.reset();
}

int Session::GameId() const {
  const PatienceGame* game = driver_->Running() ? CurrentGame() : nullptr;
  return game != nullptr ? game->GameIdOf() : -1;
}

std::vector<Violation> Session::Run(const std::string& line) {
  driver_->RunLine(line);
  return Check();
}

std::vector<Violation> Session::Check() {
  TableWindow* table = driver_->Table();
  const PatienceGame* game = CurrentGame();
  if (table == nullptr || game == nullptr) return {};
  const GameRules* rules = RulesOf(game->GameIdOf());
  if (rules == nullptr)
    return {{"pile", "the monkey knows no piles of " + ReportName(game->GameIdOf())}};
  std::vector<Violation> found = CheckTable(drive::ReadTable(*table), *rules);
  // Later checks run only on a table that passed the earlier ones, so the first violation names
  // the most basic fault.
  if (found.empty()) found = CheckRules();
  // However the deal came about (new, chosen, restarted, kept from the last run), its
  // number gives its cards.
  if (found.empty() && game->DealtPack() != game->PackOfDeal(game->DealNumber())) {
    found.push_back({"deal", "the pack dealt is not the one deal " +
                                 std::to_string(game->DealNumber()) + " gives"});
  }
  // A minimized window shows nothing; it is checked again once it is restored.
  if (checkPixels_ && found.empty() && !driver_->FrameMinimized()) found = CheckPixels(*table);
  return found;
}

std::vector<Violation> Session::CheckRules() {
  PatienceGame* game = CurrentGame();
  // A table in the middle of a drag or move is not settled, so the comparison waits for a later
  // input.
  if (game == nullptr || game->Rules() == nullptr || IsDragging() || MoveUnderWay()) return {};
  // What the next input would settle first: nothing happens between two inputs.
  game->SettleHistory();
  if (!watcher_->problems.empty()) {
    std::vector<Violation> found{{"rules", watcher_->problems.front()}};
    // Only the first problem is reported; the others are dropped so that they are not blamed on
    // the next input.
    watcher_->problems.clear();
    return found;
  }
  const std::string differ =
      testing::MovesDiffer(*game, testing::RuleCarries(*game), testing::TableCarries(*game));
  if (!differ.empty()) return {{"moves", differ}};
  return {};
}

PassResult RunPass(const PassOptions& options) {
  PassResult result;
  InputMaker maker(options.seed, options.game);
  Session session(options.seed, options.checkPixels);
  std::ofstream log;
  if (!options.log.empty()) log.open(options.log);
  const auto start = std::chrono::steady_clock::now();
  const Inputs opening = maker.Opening();
  std::size_t made = 0;
  for (;;) {
    if (options.inputs > 0 && made >= options.inputs) break;
    // The clock is read before inputs 0, 16, 32 and so on, so a pass may overrun its time by up to
    // 16 inputs.
    if (options.seconds > 0 && made % 16 == 0) {
      const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
      if (spent.count() >= options.seconds) break;
    }
    const std::string line = made < opening.size() ? opening[made] : maker.Next(session.Driver());
    // Read before the line runs: an input that changes the game counts for the game it was made
    // in.
    const int game = session.GameId();
    // The flush comes before the line runs, so after a crash the log ends with the input that
    // caused it.
    if (log.is_open()) log << line << std::endl;
    result.inputs.push_back(line);
    ++result.inputsByGame[game];
    ++made;
    const std::vector<Violation> found = session.Run(line);
    if (!found.empty()) {
      result.failure = Failure{made, found.front()};
      break;
    }
  }
  return result;
}

std::optional<Failure> Replay(const Inputs& inputs, std::uint32_t seed, bool checkPixels,
                              const std::string& check) {
  Session session(seed, checkPixels);
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    for (const Violation& violation : session.Run(inputs[i])) {
      // With a check named, other violations are passed over and the replay goes on; shrinking
      // thus cannot drift to a different kind of failure.
      if (check.empty() || violation.check == check) return Failure{i + 1, violation};
    }
  }
  return std::nullopt;
}

Inputs ShrinkFailure(const Inputs& inputs, const Failure& failure, std::uint32_t seed,
                     bool checkPixels) {
  // Nothing after the failing input plays a part.
  const Inputs upTo(inputs.begin(), inputs.begin() + static_cast<std::ptrdiff_t>(failure.input));
  const std::string check = failure.violation.check;
  return Shrink(upTo, [&](const Inputs& trial) {
    const auto found = Replay(trial, seed, checkPixels, check);
    return found.has_value();
  });
}

}  // namespace kelto::monkey
