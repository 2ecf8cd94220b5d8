// kelto-monkey --game NAME [--seed N] [--inputs N] [--seconds S] [--no-pixels]
//              [--log FILE] [--script FILE]
// kelto-monkey --replay SCRIPT [--seed N] [--no-pixels]
// kelto-monkey --list-games
//
// Plays a game of the program at random through the scripted driver, checking the table
// after every input. The seed comes first in what it prints; a violation is then shrunk to
// the shortest script that still shows it, printed (and written to --script FILE) for
// kelto-drive to play again. --replay plays a script with the checks instead;
// --list-games prints the name of every game, one a line. The exit status is 0 when
// nothing was found, 1 for a violation, 2 for bad options.
#include <QByteArray>
#include <QtGlobal>
#include <fstream>
#include <iostream>
#include <random>
#include <string>

#include "engine/catalogue.h"
#include "game_rules.h"
#include "monkey.h"
#include "script.h"

namespace {

using kelto::monkey::Inputs;

void Usage() {
  std::cerr << "usage: kelto-monkey --game NAME [--seed N] [--inputs N] [--seconds S] "
               "[--no-pixels] [--log FILE] [--script FILE]\n"
               "       kelto-monkey --replay SCRIPT [--seed N] [--no-pixels]\n"
               "       kelto-monkey --list-games\n";
}

std::string ScriptText(const Inputs& inputs, std::uint32_t seed) {
  std::string text = "# driver: --seed " + std::to_string(seed) + '\n';
  for (const std::string& line : inputs) text += line + '\n';
  return text;
}

std::string GameName(int id) {
  return kelto::IsValidGameId(id) ? kelto::monkey::ReportName(id) : "none";
}

int Replay(const std::string& path, std::uint32_t seed, bool pixels) {
  std::ifstream file(path);
  if (!file) {
    std::cerr << "kelto-monkey: cannot read " << path << '\n';
    return 2;
  }
  Inputs inputs;
  std::string line;
  while (std::getline(file, line)) inputs.push_back(line);
  const auto failure = kelto::monkey::Replay(inputs, seed, pixels, "");
  if (!failure) {
    std::cout << "monkey: " << inputs.size() << " lines, no violation\n";
    return 0;
  }
  std::cout << "monkey: violation after line " << failure->input << ": ["
            << failure->violation.check << "] " << failure->violation.text << '\n';
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
  kelto::monkey::PassOptions options;
  std::optional<std::uint32_t> seed;
  std::string gameName;
  std::string replay;
  std::string scriptPath;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool more = i + 1 < argc;
    if (arg == "--game" && more) {
      gameName = argv[++i];
    } else if (arg == "--seed" && more) {
      const auto n = kelto::drive::ParseNumber(argv[++i]);
      if (!n) return Usage(), 2;
      seed = static_cast<std::uint32_t>(*n);
    } else if (arg == "--inputs" && more) {
      const auto n = kelto::drive::ParseNumber(argv[++i]);
      if (!n || *n < 0) return Usage(), 2;
      options.inputs = static_cast<std::size_t>(*n);
    } else if (arg == "--seconds" && more) {
      const auto n = kelto::drive::ParseNumber(argv[++i]);
      if (!n || *n < 0) return Usage(), 2;
      options.seconds = *n;
    } else if (arg == "--no-pixels") {
      options.checkPixels = false;
    } else if (arg == "--log" && more) {
      options.log = argv[++i];
    } else if (arg == "--script" && more) {
      scriptPath = argv[++i];
    } else if (arg == "--replay" && more) {
      replay = argv[++i];
    } else if (arg == "--list-games" && argc == 2) {
      for (const kelto::GameRow& row : kelto::GameRegistry()) {
        std::cout << kelto::monkey::ReportName(row.id) << '\n';
      }
      return 0;
    } else {
      return Usage(), 2;
    }
  }
  // Seeds of the driver's form only, so that the script plays again under kelto-drive.
  if (!seed) seed = std::random_device{}() & 0x7FFFFFFF;
  if (!replay.empty()) return Replay(replay, *seed, options.checkPixels);

  const std::optional<int> game = kelto::monkey::GameNamed(gameName);
  if (!game || (options.inputs == 0 && options.seconds <= 0)) return Usage(), 2;
  options.game = *game;
  options.seed = *seed;
  std::cout << "monkey: " << gameName << " seed " << *seed << std::endl;

  const kelto::monkey::PassResult result = kelto::monkey::RunPass(options);
  std::cout << "monkey: " << gameName << ' ' << result.inputs.size() << " inputs (";
  bool first = true;
  for (const auto& [game, count] : result.inputsByGame) {
    std::cout << (first ? "" : ", ") << GameName(game) << ' ' << count;
    first = false;
  }
  std::cout << "), " << (result.failure ? 1 : 0) << " violation(s)" << std::endl;
  if (!result.failure) return 0;

  const kelto::monkey::Failure& failure = *result.failure;
  std::cout << "monkey: violation after input " << failure.input << ": [" << failure.violation.check
            << "] " << failure.violation.text << '\n'
            << "monkey: shrinking " << failure.input << " inputs" << std::endl;
  const Inputs shortest =
      kelto::monkey::ShrinkFailure(result.inputs, failure, *seed, options.checkPixels);
  const auto last =
      kelto::monkey::Replay(shortest, *seed, options.checkPixels, failure.violation.check);
  std::cout << "monkey: shortest failing script, " << shortest.size()
            << " inputs, for kelto-drive --seed " << *seed << ":\n"
            << ScriptText(shortest, *seed);
  if (last) {
    std::cout << "monkey: it ends in [" << last->violation.check << "] " << last->violation.text
              << '\n';
  }
  if (!scriptPath.empty()) std::ofstream(scriptPath) << ScriptText(shortest, *seed);
  return 1;
}
