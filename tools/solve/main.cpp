// kelto-solve --game ID [--variation V] --deals A-B [--jobs N] [--limit-ms T]
//             [--limit-nodes K] [--limit-mib M] [--script] [--json]
// kelto-solve --position FILE [limits] [--script] [--json]
//
// Solves numbered deals of a game (by its id or its name) on every core, or the position
// in play of a kept game, and prints a line per deal: its number, the verdict, the moves
// of the win, the positions visited and the milliseconds of processor time; then a
// summary with 95% confidence intervals. --script prints each win as a script the driver
// plays to the win announcement. On a terminal a survey shows its progress; Ctrl+C stops
// it with the summary of the deals done so far. The exit status is 2 for bad arguments.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/catalogue.h"
#include "engine/game_rules.h"
#include "engine/kept_game.h"
#include "framework/command_ids.h"
#include "pile_names.h"
#include "solver/solver.h"
#include "survey.h"

namespace {

using kelto::solve::DealResult;

// Set by the signal handler and polled by the survey loop in SolveDeals. It only ever goes from
// false to true, so a Ctrl+C stays in effect for the rest of the run.
std::atomic<bool> interrupted{false};

// A signal handler may do very little, so it neither prints nor wakes a waiting thread. It stores
// the flag and leaves the survey loop to find it at its next wakeup.
void OnInterrupt(int) {
  interrupted.store(true);
}

// The defaults double as "not given" marks: game -1 is no game, jobs 0 means one thread per core,
// and an unset position selects the survey of numbered deals. The deals flag records that a range
// was given, since the numbers in first and last alone do not tell.
struct Options {
  int game = -1;
  std::int32_t variation = 0;
  std::uint32_t first = 1;
  std::uint32_t last = 0;
  bool deals = false;
  unsigned jobs = 0;
  kelto::solver::Limits limits;
  bool script = false;
  bool json = false;
  std::optional<std::string> position;
};

void Usage() {
  std::cerr
      << "usage: kelto-solve --game ID [--variation V] --deals A-B [--jobs N] [--limit-ms T]\n"
         "                   [--limit-nodes K] [--limit-mib M] [--script] [--json]\n"
         "       kelto-solve --position FILE [--limit-ms T] [--limit-nodes K]\n"
         "                   [--limit-mib M] [--script] [--json]\n"
         "  ID is a game's number (0-6) or name: solitaire, klondike, pyramid, golf, gaps,\n"
         "  spider, yukon. Limits of 0 mean none; the memory limit is 256 MiB unless given.\n";
}

// Accepts plain decimal digits only, so a sign, a space or an empty text gives nothing. The cap of
// 19 digits prevents overflow: the largest such number, 9999999999999999999, is still below 2^64,
// so the loop needs no check of its own.
std::optional<std::uint64_t> Number(const std::string& text) {
  if (text.empty() || text.size() > 19) return std::nullopt;
  std::uint64_t n = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return n;
}

int GameOfName(const std::string& name) {
  // A text of digits is always taken as an id and never compared with the names. Other texts are
  // matched against the catalogue with both sides in lower case, so "Golf" and "golf" are the
  // same.
  if (const auto n = Number(name)) return kelto::IsValidGameId(static_cast<int>(*n)) ? int(*n) : -1;
  for (int id = 0; id < kelto::GameCount(); ++id) {
    std::string own(kelto::CatalogueName(id));
    std::transform(own.begin(), own.end(), own.begin(),
                   [](char c) { return char(std::tolower(c)); });
    std::string asked = name;
    std::transform(asked.begin(), asked.end(), asked.begin(),
                   [](char c) { return char(std::tolower(c)); });
    if (own == asked) return id;
  }
  return -1;
}

// Parses the arguments; a message on standard error and nothing for bad ones.
std::optional<Options> Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Takes the argument after the option and advances the loop's own index, so that the value is
    // not read as an option on the next pass. It reports a missing value itself.
    const auto value = [&](const char* what) -> std::optional<std::string> {
      if (i + 1 >= argc) {
        std::cerr << "kelto-solve: " << arg << " needs " << what << '\n';
        return std::nullopt;
      }
      return std::string(argv[++i]);
    };
    const auto number = [&](const char* what) -> std::optional<std::uint64_t> {
      const auto text = value(what);
      if (!text) return std::nullopt;
      const auto n = Number(*text);
      // Only a value that is present but malformed is reported here; a missing one has already had
      // its message from the lambda above.
      if (!n) std::cerr << "kelto-solve: " << arg << " takes " << what << ", not " << *text << '\n';
      return n;
    };
    if (arg == "--game") {
      const auto text = value("a game");
      if (!text) return std::nullopt;
      o.game = GameOfName(*text);
      if (o.game < 0) {
        std::cerr << "kelto-solve: no game " << *text << '\n';
        return std::nullopt;
      }
    } else if (arg == "--variation") {
      const auto n = number("a variation number");
      // The bound only keeps the cast in range. Whether the game has this variation is checked in
      // main, because --game may come after --variation on the command line.
      if (!n || *n > 100) return std::nullopt;
      o.variation = static_cast<std::int32_t>(*n);
    } else if (arg == "--deals") {
      const auto text = value("a range A-B");
      if (!text) return std::nullopt;
      const auto dash = text->find('-');
      const auto a = Number(text->substr(0, dash));
      // A single number stands for a range of one deal: "7" has no dash, so B is taken from A.
      // "5-9" splits at the first dash, while "-5" and "1-2-3" fail because one side is not a
      // plain number.
      const auto b = dash == std::string::npos ? a : Number(text->substr(dash + 1));
      if (!a || !b || *a > *b || *b > 0xFFFFFFFFull) {
        std::cerr << "kelto-solve: --deals takes A-B with 0 <= A <= B <= 4294967295\n";
        return std::nullopt;
      }
      o.first = static_cast<std::uint32_t>(*a);
      o.last = static_cast<std::uint32_t>(*b);
      o.deals = true;
    } else if (arg == "--jobs") {
      const auto n = number("a number of threads");
      if (!n || *n == 0 || *n > 1024) return std::nullopt;
      o.jobs = static_cast<unsigned>(*n);
    } else if (arg == "--limit-ms") {
      const auto n = number("milliseconds");
      if (!n) return std::nullopt;
      o.limits.milliseconds = *n;
    } else if (arg == "--limit-nodes") {
      const auto n = number("a number of positions");
      if (!n) return std::nullopt;
      o.limits.positions = *n;
    } else if (arg == "--limit-mib") {
      const auto n = number("mebibytes");
      // The ceiling of 2^30 mebibytes keeps the shift below from overflowing: 2^30 << 20 is 2^50
      // bytes.
      if (!n || *n > (std::uint64_t{1} << 30)) return std::nullopt;
      o.limits.bytes = *n << 20;
    } else if (arg == "--script") {
      o.script = true;
    } else if (arg == "--json") {
      o.json = true;
    } else if (arg == "--position") {
      const auto text = value("a file");
      if (!text) return std::nullopt;
      o.position = *text;
    } else {
      std::cerr << "kelto-solve: unknown argument " << arg << '\n';
      return std::nullopt;
    }
  }
  // With --position a range is refused, and the game and variation come from the kept game instead
  // of the options. Without it both the game and the range are required.
  if (o.position ? o.deals : !o.deals || o.game < 0) {
    std::cerr << "kelto-solve: give --game and --deals, or --position\n";
    return std::nullopt;
  }
  return o;
}

// The text of a file of at most limit bytes; nothing for one that cannot be read or is
// larger.
std::optional<std::string> ReadSmallFile(const std::string& path, std::size_t limit) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text;
  std::vector<char> chunk(1 << 16);
  // The last read usually comes up short and fails the stream, yet gcount still tells how many
  // bytes arrived, so they are appended before the loop tests the stream again. Checking the limit
  // after each chunk keeps the text from growing more than 64 KiB past it. An empty file gives an
  // empty text, not nothing.
  while (in) {
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    text.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
    if (text.size() > limit) return std::nullopt;
  }
  return text;
}

// Builds the whole script as one text so that SolveDeals can hold it until the deal's turn to be
// printed. The order matters: the variation is stored before "start", then the game is chosen, the
// deal is set and the moves follow. Variation 0 needs no store line.
std::string DealScript(const Options& o, std::uint32_t deal, const std::vector<kelto::Move>& moves,
                       const std::vector<std::string>& names) {
  std::string text = "# deal " + std::to_string(deal) + ": " + std::to_string(moves.size()) +
                     " moves to the win\n";
  if (o.variation != 0) {
    text +=
        "store Game-" + std::to_string(o.game) + "/Variation " + std::to_string(o.variation) + "\n";
  }
  text += "start\ncommand " + std::to_string(kelto::FirstGameCommand + o.game) + "\n";
  text += "deal " + std::to_string(deal) + "\n";
  for (const kelto::Move& move : moves) text += kelto::solve::PlayLine(names, move) + "\n";
  return text;
}

DealResult ResultOf(std::uint32_t deal, const kelto::solver::Solution& s) {
  return DealResult{deal, s.verdict, s.cutoff, s.moves.size(), s.figures};
}

// Checks the file in stages, each relying on the one before: it must be readable, parse as a kept
// game, and hold a position the game's rules allow. Only then is the solver run. A failed stage
// ends with status 2, while any verdict of the solver, a win or not, ends with 0.
int SolvePosition(const Options& o) {
  const auto text = ReadSmallFile(*o.position, std::size_t{16} << 20);
  if (!text) {
    std::cerr << "kelto-solve: cannot read " << *o.position << " (or it is over 16 MiB)\n";
    return 2;
  }
  const auto kept = kelto::ParseKeptGame(*text);
  if (!kept) {
    std::cerr << "kelto-solve: " << *o.position << " is no kept game\n";
    return 2;
  }
  const kelto::GameRules& rules = kelto::GameRowOf(kept->gameId).rules(kept->variation);
  if (!rules.IsPossible(kept->current)) {
    std::cerr << "kelto-solve: the position in " << *o.position << " is not one of "
              << kelto::CatalogueName(kept->gameId) << "'s\n";
    return 2;
  }
  const kelto::solver::Solution s =
      kelto::solver::Solve(kept->gameId, kept->variation, kept->current, o.limits);
  // A kept game without a deal number is shown as deal 0.
  const DealResult r = ResultOf(kept->deal.value_or(0), s);
  std::cout << (o.json ? kelto::solve::ResultJson(r) : kelto::solve::ResultLine(r)) << '\n';
  if (o.script && s.verdict == kelto::solver::Verdict::Winnable) {
    const auto names = kelto::solve::DriverPileNames(kept->gameId, kept->variation);
    for (const kelto::Move& move : s.moves)
      std::cout << kelto::solve::PlayLine(names, move) << '\n';
  }
  return 0;
}

// Worker threads claim deals and fill in result slots while the calling thread prints them in deal
// order and watches for Ctrl+C. After the workers are joined it prints what is left, then the
// summary.
int SolveDeals(const Options& o) {
  // All workers call Dealt on this one object at the same time, so it must not change unguarded
  // state.
  const kelto::GameRules& rules = kelto::GameRowOf(o.game).rules(o.variation);
  // Counted in 64 bits because the full range 0-4294967295 holds 4294967296 deals, one more than
  // 32 bits can express.
  const std::uint64_t total = std::uint64_t{o.last} - o.first + 1;
  // hardware_concurrency may return 0 when the number of cores is unknown, so at least one thread
  // is asked for.
  const unsigned jobs = o.jobs != 0 ? o.jobs : std::max(1u, std::thread::hardware_concurrency());
  std::vector<std::string> names;
  if (o.script) names = kelto::solve::DriverPileNames(o.game, o.variation);

  std::mutex lock;
  std::condition_variable changed;
  // One slot per deal, indexed by its offset from the first. An empty slot means not finished, or
  // stopped before the end. The lock guards the slots, the scripts and the done count while
  // workers run.
  std::vector<std::optional<DealResult>> results(total);
  std::vector<std::string> scripts(o.script ? total : 0);
  std::atomic<std::uint64_t> next{0};
  std::atomic<bool> stop{false};
  std::uint64_t done = 0;
  const auto work = [&]() {
    for (;;) {
      // The atomic increment gives each index to one worker only, so a slow deal holds up just the
      // thread that has it. Each worker leaves when its index falls past the end.
      const std::uint64_t k = next.fetch_add(1);
      if (k >= total || stop.load()) return;
      const auto deal = static_cast<std::uint32_t>(o.first + k);
      const kelto::Position start = rules.Dealt(deal);
      const kelto::solver::Solution s =
          kelto::solver::Solve(o.game, o.variation, start, o.limits, &stop);
      // A search stopped by Ctrl+C counts for nothing.
      if (s.cutoff == kelto::solver::Cutoff::Stopped) return;
      std::string script;
      if (o.script && s.verdict == kelto::solver::Verdict::Winnable) {
        script = DealScript(o, deal, s.moves, names);
      }
      // The search and the script are finished before the lock is taken, so workers wait for one
      // another only while storing results.
      std::lock_guard<std::mutex> guard(lock);
      results[k] = ResultOf(deal, s);
      if (o.script) scripts[k] = std::move(script);
      ++done;
      changed.notify_all();
    }
  };
  std::vector<std::thread> threads;
  for (unsigned j = 0; j < std::min<std::uint64_t>(jobs, total); ++j) threads.emplace_back(work);

  const bool terminal = isatty(STDERR_FILENO) != 0;
  const auto began = std::chrono::steady_clock::now();
  std::uint64_t printed = 0;
  const auto print = [&](std::uint64_t k) {
    const DealResult& r = *results[k];
    std::cout << (o.json ? kelto::solve::ResultJson(r) : kelto::solve::ResultLine(r)) << '\n';
    if (o.script && !scripts[k].empty()) std::cout << scripts[k];
  };
  {
    // The lock is held except during the wait, so done and the slots cannot change while they are
    // read or printed. If the workers finish before it is taken, the loop is skipped and the final
    // pass prints everything.
    std::unique_lock<std::mutex> guard(lock);
    while (done < total) {
      // The timeout is needed as well as the notification: the signal handler cannot notify, so an
      // interrupt is noticed within about 200 ms even when no deal finishes.
      changed.wait_for(guard, std::chrono::milliseconds(200));
      if (interrupted.load()) {
        stop.store(true);
        break;
      }
      while (printed < total && results[printed]) print(printed++);
      // Standard output is not tied to stdio's buffers, so lines are pushed out here to appear as
      // the survey goes on.
      std::cout.flush();
      if (terminal) {
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        // With 50 of 200 deals done in 10 seconds the rate is 5 a second, and the remaining 150
        // are put at 30 seconds.
        const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0;
        const double left = rate > 0 ? static_cast<double>(total - done) / rate : 0;
        std::fprintf(stderr, "\r%llu of %llu deals, %.1f a second, %.0f s left   ",
                     static_cast<unsigned long long>(done), static_cast<unsigned long long>(total),
                     rate, left);
      }
    }
  }
  // Once the workers have ended, the slots can be read without the lock.
  for (std::thread& t : threads) t.join();
  if (terminal) std::fprintf(stderr, "\r%*s\r", 60, "");
  std::vector<DealResult> finished;
  for (std::uint64_t k = 0; k < total; ++k) {
    if (!results[k]) continue;
    // Prints deals the loop did not reach, such as those finished beyond a gap. If deals 1, 3 and
    // 4 are done when deal 2 is interrupted, the loop stopped after 1, and 3 and 4 appear here.
    if (k >= printed) print(k);
    finished.push_back(*results[k]);
  }
  if (interrupted.load()) {
    std::cout << (o.json ? "{\"interrupted\":true}" : "# interrupted: the deals done so far")
              << '\n';
  }
  std::cout << (o.json ? kelto::solve::SummaryJson(finished) + "\n"
                       : kelto::solve::SummaryText(finished));
  std::cout.flush();
  // 130 is the shell's usual status for a program ended by Ctrl+C: 128 plus signal number 2.
  return interrupted.load() ? 130 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Options> options = Parse(argc, argv);
  if (!options) {
    Usage();
    return 2;
  }
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  // This has to come before any output to the standard streams; a successful Parse has printed
  // nothing.
  std::ios::sync_with_stdio(false);
  if (options->position) return SolvePosition(*options);
  // Only Solitaire has a variation besides the standard game: "Deal Singles".
  if (options->variation != 0 && !(options->game == 0 && options->variation == 1)) {
    std::cerr << "kelto-solve: " << kelto::CatalogueName(options->game) << " has no variation "
              << options->variation << '\n';
    return 2;
  }
  return SolveDeals(*options);
}
