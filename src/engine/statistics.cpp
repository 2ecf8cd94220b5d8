/*
 * Counts finished deals per game and variation, stores the counts as text, turns them into figures
 * for display and times a deal. CountDeal updates one record, and CountProvedWinnable later marks
 * a counted deal as winnable. StatisticsText and ParseStatistics are a pair: the words and their
 * order in a line must match between writer and reader. Parsing is all or nothing, and Consistent
 * turns away figures that contradict one another. DealClock banks elapsed time whenever its state
 * changes.
 */
#include "engine/statistics.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "engine/word_reader.h"

namespace kelto {

namespace {

// The first two lines of the statistics' file: what it is and the version of its form.
constexpr std::string_view Heading = "Kelto Solitaire statistics";
constexpr std::string_view VersionLine = "version 1";
// No line the program writes is near this long; a longer one is not read any further.
constexpr std::size_t LongestLine = 400;
// Shown in place of a figure that has no deals to rest on yet.
constexpr std::string_view Unknown = "\u2014";

constexpr std::uint32_t Most = std::numeric_limits<std::uint32_t>::max();

// Stops at the largest value instead of wrapping round to 0.
void Increase(std::uint32_t& count) {
  if (count < Most) ++count;
}

}  // namespace

// The streak is signed: wins count up from 0 and losses down. After three wins it is 3; a loss
// first resets it to 0 and then makes it -1. Times and moves enter the records for won deals only.
void CountDeal(GameStatistics& stats, const DealResult& result) {
  Increase(stats.played);
  const bool winnable = result.verdict == DealVerdict::Winnable;
  if (winnable) Increase(stats.winnablePlayed);
  if (!result.won) {
    if (stats.streak > 0) stats.streak = 0;
    if (stats.streak > std::numeric_limits<std::int32_t>::min()) --stats.streak;
    // Widened before the sign is turned, because the lowest 32-bit value has no positive
    // counterpart in 32 bits.
    stats.longestLosing =
        std::max(stats.longestLosing, static_cast<std::uint32_t>(-std::int64_t{stats.streak}));
    return;
  }
  Increase(stats.won);
  if (winnable) Increase(stats.winnableWon);
  if (stats.streak < 0) stats.streak = 0;
  if (stats.streak < std::numeric_limits<std::int32_t>::max()) ++stats.streak;
  stats.longestWinning = std::max(stats.longestWinning, static_cast<std::uint32_t>(stats.streak));
  if (!stats.bestTimeMs || result.timeMs < *stats.bestTimeMs) stats.bestTimeMs = result.timeMs;
  if (!stats.fewestMoves || result.moves < *stats.fewestMoves) stats.fewestMoves = result.moves;
  stats.winningTimeMs += result.timeMs;
}

// For a deal CountDeal has already counted without knowing it was winnable, so played and won stay
// as they are.
void CountProvedWinnable(GameStatistics& stats, bool won) {
  const std::uint32_t winnableLost = stats.winnablePlayed - stats.winnableWon;
  // Winnable wins may not outnumber wins, nor winnable losses the losses. With 5 played, 2 won, 3
  // winnable and 2 of those won, another win is ignored, but a loss is counted, since 1 winnable
  // loss is below 3 losses. Staying under these bounds also keeps the plain increments from
  // overflowing.
  if (won ? stats.winnableWon >= stats.won : winnableLost >= stats.played - stats.won) return;
  ++stats.winnablePlayed;
  if (won) ++stats.winnableWon;
}

namespace {

// Writes "-" for a value not yet set, which MaybeValue reads back as none; a 0 would pass for a
// real record.
std::string Optional(const std::optional<std::uint32_t>& value) {
  return value ? std::to_string(*value) : std::string("-");
}

}  // namespace

std::string StatisticsText(const Statistics& statistics) {
  std::string text;
  text += Heading;
  text += '\n';
  text += VersionLine;
  text += '\n';
  for (const auto& [key, s] : statistics) {
    text += "game " + std::to_string(key.gameId) + " variation " + std::to_string(key.variation) +
            " played " + std::to_string(s.played) + " won " + std::to_string(s.won) + " streak " +
            std::to_string(s.streak) + " longest-won " + std::to_string(s.longestWinning) +
            " longest-lost " + std::to_string(s.longestLosing) + " best-time " +
            Optional(s.bestTimeMs) + " fewest-moves " + Optional(s.fewestMoves) + " total-time " +
            std::to_string(s.winningTimeMs) + " winnable " + std::to_string(s.winnablePlayed) +
            " winnable-won " + std::to_string(s.winnableWon) + '\n';
  }
  // The closing line lets the reader tell a complete file from one cut off between two games.
  text += "end\n";
  return text;
}

namespace {

// The words of a line, with the figures the statistics file writes after their names.
class Words : public WordReader {
 public:
  using WordReader::WordReader;

  // The next word must be name; answers the number after it.
  template <typename Number>
  std::optional<Number> Value(std::string_view name) {
    // A wrong name still uses up a word, so later reads may be out of step. The caller has to
    // reject the line if one result is missing.
    if (Next() != name) return std::nullopt;
    return NumberOf<Number>(Next());
  }
  // The same for a value that may be "-" (none); ok is false for a bad one.
  struct MaybeNumber {
    // Starts false, so a wrong name or an unreadable number is told apart from a proper "-", where
    // value is empty too.
    bool ok = false;
    std::optional<std::uint32_t> value;
  };
  MaybeNumber MaybeValue(std::string_view name) {
    MaybeNumber read;
    if (Next() != name) return read;
    const std::optional<std::string_view> word = Next();
    if (word == "-") {
      read.ok = true;
      return read;
    }
    read.value = NumberOf<std::uint32_t>(word);
    read.ok = read.value.has_value();
    return read;
  }
};

// Whether the figures could have come from counting deals.
bool Consistent(const GameStatistics& s) {
  // Wraps round if won exceeds played, but the first test below rejects that case before lost is
  // used. The winnable subtraction is likewise reached only after its own order has been checked.
  const std::uint32_t lost = s.played - s.won;
  if (s.won > s.played || s.winnablePlayed > s.played || s.winnableWon > s.winnablePlayed ||
      s.winnableWon > s.won || s.winnablePlayed - s.winnableWon > lost) {
    return false;
  }
  if (s.longestWinning > s.won || s.longestLosing > lost) return false;
  if (s.streak > 0 && static_cast<std::uint32_t>(s.streak) > s.longestWinning) return false;
  if (s.streak < 0 && static_cast<std::uint32_t>(-std::int64_t{s.streak}) > s.longestLosing) {
    return false;
  }
  // Counting a deal leaves the streak at 1 or more, or at -1 or less, so 0 fits only a record with
  // no deals.
  if (s.played > 0 && s.streak == 0) return false;
  if (s.won == 0) {
    return !s.bestTimeMs && !s.fewestMoves && s.winningTimeMs == 0 && s.longestWinning == 0;
  }
  // The total includes the best time, so it cannot be smaller, and each win adds at most Most. The
  // product of two 32-bit numbers fits in 64 bits.
  return s.bestTimeMs && s.fewestMoves && s.longestWinning > 0 &&
         s.winningTimeMs >= *s.bestTimeMs && s.winningTimeMs <= std::uint64_t{Most} * s.won;
}

std::optional<std::pair<StatsKey, GameStatistics>> GameLine(std::string_view line) {
  Words words(line);
  const auto id = words.Value<int>("game");
  const auto variation = words.Value<std::int32_t>("variation");
  if (!id || !variation) return std::nullopt;
  GameStatistics s;
  const auto played = words.Value<std::uint32_t>("played");
  const auto won = words.Value<std::uint32_t>("won");
  const auto streak = words.Value<std::int32_t>("streak");
  const auto longestWon = words.Value<std::uint32_t>("longest-won");
  const auto longestLost = words.Value<std::uint32_t>("longest-lost");
  const auto best = words.MaybeValue("best-time");
  const auto fewest = words.MaybeValue("fewest-moves");
  const auto total = words.Value<std::uint64_t>("total-time");
  const auto winnable = words.Value<std::uint32_t>("winnable");
  const auto winnableWon = words.Value<std::uint32_t>("winnable-won");
  // The fields are checked together once all are read. A word left over after the last one also
  // spoils the line.
  if (!played || !won || !streak || !longestWon || !longestLost || !best.ok || !fewest.ok ||
      !total || !winnable || !winnableWon || words.Next()) {
    return std::nullopt;
  }
  s.played = *played;
  s.won = *won;
  s.streak = *streak;
  s.longestWinning = *longestWon;
  s.longestLosing = *longestLost;
  s.bestTimeMs = best.value;
  s.fewestMoves = fewest.value;
  s.winningTimeMs = *total;
  s.winnablePlayed = *winnable;
  s.winnableWon = *winnableWon;
  if (!Consistent(s)) return std::nullopt;
  return std::make_pair(StatsKey{*id, *variation}, s);
}

}  // namespace

// A single bad line rejects the whole text, so no partly read statistics come back. The heading
// and version must match exactly; a carriage return before the newline is enough to fail.
std::optional<Statistics> ParseStatistics(std::string_view text, IsStatsGame validGame) {
  std::size_t at = 0;
  // The next whole line; nothing at the end, for a last line without its newline, or for
  // a line longer than any the program writes.
  const auto nextLine = [&text, &at]() -> std::optional<std::string_view> {
    const std::size_t end = text.find('\n', at);
    // The newline is not counted: a line of 400 characters passes and one of 401 does not.
    if (end == std::string_view::npos || end - at > LongestLine) return std::nullopt;
    const std::string_view line = text.substr(at, end - at);
    at = end + 1;
    return line;
  };
  if (nextLine() != Heading || nextLine() != VersionLine) return std::nullopt;
  Statistics statistics;
  while (true) {
    const std::optional<std::string_view> line = nextLine();
    if (!line) return std::nullopt;
    if (*line == "end") break;
    // Tested after the end line, so a file with exactly MaxStatisticsGames games is still
    // accepted.
    if (statistics.size() == MaxStatisticsGames) return std::nullopt;
    auto game = GameLine(*line);
    // A key that turns up twice is refused rather than letting one line silently win over the
    // other.
    if (!game || !validGame(game->first) || statistics.count(game->first) != 0) {
      return std::nullopt;
    }
    statistics.insert(std::move(*game));
  }
  // Nothing may follow the end line, not even an empty line.
  if (at != text.size()) return std::nullopt;
  return statistics;
}

// Parts of a second are dropped: 65999 ms gives 1:05. Hours appear only when there are some, and
// then the minutes take two digits, so 3725000 ms gives 1:02:05.
std::string PlayTimeText(std::uint64_t ms) {
  const std::uint64_t seconds = ms / 1000;
  const std::uint64_t hours = seconds / 3600;
  const std::uint64_t minutes = seconds / 60 % 60;
  const std::uint64_t rest = seconds % 60;
  const auto two = [](std::uint64_t n) { return (n < 10 ? "0" : "") + std::to_string(n); };
  if (hours > 0) return std::to_string(hours) + ":" + two(minutes) + ":" + two(rest);
  return std::to_string(minutes) + ":" + two(rest);
}

std::vector<Figure> FiguresOf(const GameStatistics& s) {
  std::vector<Figure> figures;
  const auto add = [&figures](std::string name, std::string label, std::string value) {
    // Both texts of a figure start out the same; a figure that needs a different plain one changes
    // it after being added.
    figures.push_back(Figure{std::move(name), std::move(label), value, value});
  };
  const auto count = [](std::uint32_t n) { return std::to_string(n); };
  const auto known = [](bool is, std::string value) {
    return is ? std::move(value) : std::string(Unknown);
  };
  add("played", "Games played:", count(s.played));
  add("won", "Games won:", count(s.won));
  // Rounded to the nearest whole percent, but never up to 100 short of a clean sheet, nor
  // down to 0 with a win.
  std::string percentage(Unknown);
  if (s.played > 0) {
    // Adding half the divisor rounds to nearest: 2 of 3 gives 403 / 6 = 67. 199 of 200 would give
    // 100 and is held at 99, while 1 of 300 would give 0 and is raised to 1. The sums are 64-bit
    // because won times 200 can outgrow 32 bits.
    std::uint64_t percent = (std::uint64_t{s.won} * 200 + s.played) / (2 * std::uint64_t{s.played});
    if (percent == 100 && s.won < s.played) percent = 99;
    if (percent == 0 && s.won > 0) percent = 1;
    percentage = std::to_string(percent) + "%";
  }
  add("win percentage", "Win percentage:", percentage);
  const std::uint32_t streak =
      static_cast<std::uint32_t>(s.streak < 0 ? -std::int64_t{s.streak} : std::int64_t{s.streak});
  add("current streak", "Current streak:",
      s.streak == 0  ? "none"
      : s.streak > 0 ? count(streak) + " won"
                     : count(streak) + " lost");
  // The plain text keeps the sign, so "3 lost" is -3 there. This must directly follow the add it
  // belongs to, as it changes the last figure.
  figures.back().plain = std::to_string(s.streak);
  add("longest winning streak", "Longest winning streak:", count(s.longestWinning));
  add("longest losing streak", "Longest losing streak:", count(s.longestLosing));
  add("best time",
      "Best time:", known(s.bestTimeMs.has_value(), PlayTimeText(s.bestTimeMs.value_or(0))));
  add("fewest moves",
      "Fewest moves:", known(s.fewestMoves.has_value(), count(s.fewestMoves.value_or(0))));
  // The text is built before known chooses, so the division needs its own guard against zero wins.
  add("average time", "Average winning time:",
      known(s.won > 0, PlayTimeText(s.won > 0 ? s.winningTimeMs / s.won : 0)));
  add("won of winnable", "Won of winnable deals:",
      known(s.winnablePlayed > 0, count(s.winnableWon) + " of " + count(s.winnablePlayed)));
  return figures;
}

// Moves the running stretch into banked_ and starts the next one at now, so no time is counted
// twice. The 32-bit subtraction stays right when the tick counter wraps: from 4294967290 to 4 is
// 10. While the clock is not running, the time passed is simply skipped.
void DealClock::Bank(std::uint32_t now) {
  if (Running()) banked_ += static_cast<std::uint32_t>(now - since_);
  since_ = now;
}

void DealClock::Start(std::uint32_t now) {
  // Later calls are ignored, so the clock keeps counting from the first one.
  if (started_) return;
  started_ = true;
  since_ = now;
}

void DealClock::Hold(bool held, std::uint32_t now) {
  // Banked before held_ changes, so the stretch just ended is judged by the state it passed in.
  Bank(now);
  held_ = held;
}

void DealClock::Stop(std::uint32_t now) {
  Bank(now);
  stopped_ = true;
}

// Clears time and progress but keeps the hold, so a clock reset while held does not start running
// with the next deal.
void DealClock::Reset() {
  const bool held = held_;
  *this = DealClock();
  held_ = held;
}

// Takes up a deal with time already on it. Reset comes first, since it would wipe the values set
// after it; a hold in force stays in force.
void DealClock::Continue(std::uint32_t elapsed, std::uint32_t now) {
  Reset();
  banked_ = elapsed;
  started_ = true;
  since_ = now;
}

// Adds the current stretch without banking it, so asking changes nothing. The sum is made in 64
// bits and capped at Most, so a very long deal does not wrap to a short time.
std::uint32_t DealClock::Elapsed(std::uint32_t now) const {
  std::uint64_t elapsed = banked_;
  if (Running()) elapsed += static_cast<std::uint32_t>(now - since_);
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(elapsed, Most));
}

}  // namespace kelto
