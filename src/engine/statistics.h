// The player's score of each game and variation: games played and won, streaks, the best
// and average winning times, the fewest moves of a win and how many of the deals that
// could be won were won; what one ended deal adds to them; the clock of a deal; and the
// text of the statistics file. None of it needs a window.
#pragma once

#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelto {

// The name of the statistics' file among the program's per-user data files.
inline constexpr std::string_view StatisticsFile = "statistics";

// Whose figures: a game and its variation (Solitaire's two are counted apart).
struct StatsKey {
  int gameId = 0;
  std::int32_t variation = 0;

  friend auto operator<=>(const StatsKey&, const StatsKey&) = default;
};

// What is known of whether a deal can be won at all.
enum class DealVerdict : std::uint8_t { Unknown, Winnable, NotWinnable };

// One deal as it ended: won or left unwon, in how long (milliseconds of play) and in how
// many moves, and what was known then of whether it could be won.
struct DealResult {
  bool won = false;
  std::uint32_t timeMs = 0;
  std::uint32_t moves = 0;
  DealVerdict verdict = DealVerdict::Unknown;
};

// The figures of one game and variation.
struct GameStatistics {
  std::uint32_t played = 0;
  std::uint32_t won = 0;
  // Positive: the wins in a row up to the last deal; negative: the losses.
  std::int32_t streak = 0;
  std::uint32_t longestWinning = 0;
  std::uint32_t longestLosing = 0;
  // Of the wins; none before the first.
  std::optional<std::uint32_t> bestTimeMs;
  std::optional<std::uint32_t> fewestMoves;
  // All the wins' times together, for their average.
  std::uint64_t winningTimeMs = 0;
  // The played deals proved winnable, and how many of them were won.
  std::uint32_t winnablePlayed = 0;
  std::uint32_t winnableWon = 0;

  friend bool operator==(const GameStatistics&, const GameStatistics&) = default;
};

// Adds one ended deal to the figures: a win or a loss, the streaks after it, a best time
// and a fewest moves only where the win beats them. Counts never wrap; they stop at their
// largest value.
void CountDeal(GameStatistics& stats, const DealResult& result);

// A deal counted already has since been proved winnable: it joins the winnable deals
// played (and won, when it was). Nothing when the figures cannot hold one more such deal
// (they were reset since it was counted).
void CountProvedWinnable(GameStatistics& stats, bool won);

// Every game's figures that have any; a game missing has none yet.
using Statistics = std::map<StatsKey, GameStatistics>;

// The statistics as the text of their file: a heading, a version line, one line for each
// game with figures, and an end line.
std::string StatisticsText(const Statistics& statistics);
// The statistics a file's text holds; none for any text that is not whole statistics of
// this version (damaged, cut short, figures that contradict each other, a game twice, a
// game or variation that does not exist, or more than MaxStatisticsGames of them).
// Reading takes time bounded by the text's size and memory bounded by MaxStatisticsGames.
// validGame answers whether a game id and variation are a game the program has.
using IsStatsGame = bool (*)(const StatsKey& key);
std::optional<Statistics> ParseStatistics(std::string_view text, IsStatsGame validGame);
inline constexpr std::size_t MaxStatisticsGames = 64;

// One figure as the statistics show it: a name (as the driver prints it), its label in the
// Statistics dialog and its value as the dialog shows it; plain is the value as the driver
// prints it, the same but for the streak, which it gives as a signed count.
struct Figure {
  std::string name;
  std::string label;
  std::string value;
  std::string plain;
};
// The figures in the order they are shown: played, won, win percentage, current streak,
// longest winning and losing streaks, best time, fewest moves, average time and won of
// winnable. What is not known yet (a time before the first win, won of winnable before a
// deal was proved winnable) shows as "—".
std::vector<Figure> FiguresOf(const GameStatistics& stats);
// "0:07", "12:34", "1:02:03": a duration of play in whole seconds, cut down.
std::string PlayTimeText(std::uint64_t ms);

// The time a deal has been played: it starts with the first move, stands still while it
// is held (the window minimized, a message box or dialog waiting) and stops at the end of
// the deal. Times are readings of a millisecond tick count that may wrap.
class DealClock {
 public:
  // Runs from now on, unless held; nothing when it runs already or has stopped.
  void Start(std::uint32_t now);
  // Holds it, or lets it go on, from now.
  void Hold(bool held, std::uint32_t now);
  // Stands still for good; Elapsed keeps its time.
  void Stop(std::uint32_t now);
  // A fresh clock, not started (held as before).
  void Reset();
  // A clock started earlier that had run for elapsed when it was kept: it runs on from
  // now (unless held), with no time for while it was put away.
  void Continue(std::uint32_t elapsed, std::uint32_t now);
  std::uint32_t Elapsed(std::uint32_t now) const;
  bool Started() const { return started_; }
  // It counts time now: started, not stopped and not held.
  bool Running() const { return started_ && !stopped_ && !held_; }

 private:
  // What has run up to since, where it last began to run.
  void Bank(std::uint32_t now);

  std::uint64_t banked_ = 0;
  std::uint32_t since_ = 0;
  bool started_ = false;
  bool stopped_ = false;
  bool held_ = false;
};

}  // namespace kelto
