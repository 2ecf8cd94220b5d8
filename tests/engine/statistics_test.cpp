// The statistics as figures: what each ended deal adds, how the figures read, the text of
// their file read back or refused, and the clock of a deal.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/statistics.h"

namespace kelto {
namespace {

// Times are in milliseconds. The verdict says whether the deal was proved winnable, which is apart
// from whether it was won.
DealResult Win(std::uint32_t ms, std::uint32_t moves, DealVerdict verdict = DealVerdict::Unknown) {
  return DealResult{true, ms, moves, verdict};
}
// The time of 0 and the 3 moves are lower than those of the wins in the streak test, so a loss let
// into the best time or the fewest moves would show there.
DealResult Loss(DealVerdict verdict = DealVerdict::Unknown) {
  return DealResult{false, 0, 3, verdict};
}

// The figures, as the driver prints them.
std::vector<std::string> Plain(const GameStatistics& stats) {
  std::vector<std::string> lines;
  for (const Figure& figure : FiguresOf(stats)) lines.push_back(figure.name + " = " + figure.plain);
  return lines;
}

std::string Value(const GameStatistics& stats, const std::string& name) {
  for (const Figure& figure : FiguresOf(stats)) {
    if (figure.name == name) return figure.value;
  }
  return "<none>";
}

// The check handed to ParseStatistics for the keys it may accept: games 0 to 6, in variations 0
// and 1. It is what makes "game 9" a refused line below.
bool AnyGame(const StatsKey& key) {
  return key.gameId >= 0 && key.gameId < 7 && key.variation >= 0 && key.variation <= 1;
}

TEST(CountDeal, StreaksAndBestsFollowTheResultsInTurn) {
  struct Step {
    DealResult result;
    // Wins in a row count up from 1 and losses down from -1, so a change of result starts afresh:
    // a loss after three wins gives -1, not 2.
    std::int32_t streak;
    std::uint32_t longestWinning;
    std::uint32_t longestLosing;
    // Empty until the first win, so that having no best differs from a best of 0.
    std::optional<std::uint32_t> bestTime;
    std::optional<std::uint32_t> fewestMoves;
    const char* why;
  };
  const Step steps[] = {
      {Loss(), -1, 0, 1, std::nullopt, std::nullopt, "a loss first: no time, no moves"},
      {Win(90'000, 120), 1, 1, 1, 90'000, 120, "the first win sets both"},
      {Win(95'000, 130), 2, 2, 1, 90'000, 120, "a slower win with more moves changes neither"},
      {Win(80'000, 140), 3, 3, 1, 80'000, 120, "a quicker win replaces only the time"},
      {Loss(), -1, 3, 1, 80'000, 120, "a loss ends the winning streak"},
      {Loss(), -2, 3, 2, 80'000, 120, "losses in a row"},
      {Loss(), -3, 3, 3, 80'000, 120, "the longest losing streak grows with it"},
      {Win(85'000, 100), 1, 3, 3, 80'000, 100, "fewer moves replace only the moves"},
      {Loss(), -1, 3, 3, 80'000, 100, "one loss: the longest losing streak stays"},
      {Win(80'000, 100), 1, 3, 3, 80'000, 100, "a tie replaces nothing"},
  };
  // One set of figures runs through the steps, so each row's expectations rest on the rows above
  // it and their order matters.
  GameStatistics stats;
  std::uint32_t played = 0;
  std::uint32_t won = 0;
  // Sums the wins alone, reaching 430'000 by the last step. It is 64 bits wide because a few long
  // times together can pass what 32 bits hold.
  std::uint64_t total = 0;
  for (const Step& step : steps) {
    CountDeal(stats, step.result);
    ++played;
    if (step.result.won) {
      ++won;
      total += step.result.timeMs;
    }
    EXPECT_EQ(stats.played, played) << step.why;
    EXPECT_EQ(stats.won, won) << step.why;
    EXPECT_EQ(stats.streak, step.streak) << step.why;
    EXPECT_EQ(stats.longestWinning, step.longestWinning) << step.why;
    EXPECT_EQ(stats.longestLosing, step.longestLosing) << step.why;
    EXPECT_EQ(stats.bestTimeMs, step.bestTime) << step.why;
    EXPECT_EQ(stats.fewestMoves, step.fewestMoves) << step.why;
    EXPECT_EQ(stats.winningTimeMs, total) << step.why;
  }
}

TEST(CountDeal, WonOfWinnableCountsOnlyTheDealsProvedWinnable) {
  GameStatistics stats;
  // Neither an unknown verdict nor a deal proved not winnable enters this figure, so after both
  // there is still nothing to divide by and a dash is shown.
  CountDeal(stats, Win(1000, 10));
  CountDeal(stats, Loss(DealVerdict::NotWinnable));
  EXPECT_EQ(Value(stats, "won of winnable"), "\u2014") << "no deal proved winnable yet";
  CountDeal(stats, Win(1000, 10, DealVerdict::Winnable));
  CountDeal(stats, Loss(DealVerdict::Winnable));
  EXPECT_EQ(Value(stats, "won of winnable"), "1 of 2");

  // A verdict after the deal counted, as a slow search gives one.
  CountProvedWinnable(stats, true);
  EXPECT_EQ(Value(stats, "won of winnable"), "2 of 3");
  // The figures hold no more winnable wins than wins, nor winnable losses than losses.
  CountProvedWinnable(stats, true);
  // By now two deals are won and two lost. The second true changed nothing, both wins being
  // counted as winnable already. This false counts the second loss, giving 2 of 4, and the next
  // finds no loss left to count.
  CountProvedWinnable(stats, false);
  EXPECT_EQ(Value(stats, "won of winnable"), "2 of 4");
  CountProvedWinnable(stats, false);
  EXPECT_EQ(Value(stats, "won of winnable"), "2 of 4");
}

TEST(CountDeal, CountsStopAtTheirLargestValue) {
  GameStatistics stats;
  // Set directly, as playing up to these limits would take billions of deals. One more would turn
  // the unsigned counts to 0, and overflowing the signed streak is undefined, so each must stay
  // where it is.
  stats.played = stats.won = std::numeric_limits<std::uint32_t>::max();
  stats.streak = std::numeric_limits<std::int32_t>::max();
  stats.longestWinning = stats.won;
  stats.bestTimeMs = 1;
  stats.fewestMoves = 1;
  CountDeal(stats, Win(1000, 10));
  EXPECT_EQ(stats.played, std::numeric_limits<std::uint32_t>::max());
  EXPECT_EQ(stats.streak, std::numeric_limits<std::int32_t>::max());
}

TEST(Figures, ReadAsTheStatisticsShowThem) {
  GameStatistics none;
  EXPECT_EQ(Plain(none),
            (std::vector<std::string>{
                "played = 0", "won = 0", "win percentage = \u2014", "current streak = 0",
                "longest winning streak = 0", "longest losing streak = 0", "best time = \u2014",
                "fewest moves = \u2014", "average time = \u2014", "won of winnable = \u2014"}));
  // The driver's form of the same figure is a plain 0.
  EXPECT_EQ(Value(none, "current streak"), "none");

  GameStatistics some;
  CountDeal(some, Win(65'400, 87));
  CountDeal(some, Loss());
  CountDeal(some, Loss());
  // One win in three deals is 33%. The average divides by the wins and not by the deals: 65.4 s
  // over one win, shown as 1:05 with the fraction dropped.
  EXPECT_EQ(Plain(some),
            (std::vector<std::string>{
                "played = 3", "won = 1", "win percentage = 33%", "current streak = -2",
                "longest winning streak = 1", "longest losing streak = 2", "best time = 1:05",
                "fewest moves = 87", "average time = 1:05", "won of winnable = \u2014"}));
  EXPECT_EQ(Value(some, "current streak"), "2 lost");
  CountDeal(some, Win(3'725'000, 300));
  EXPECT_EQ(Value(some, "current streak"), "1 won");
  // The sum is 3790.4 s and half of it 1895.2 s, which is 31 minutes and 35 seconds.
  EXPECT_EQ(Value(some, "average time"), "31:35") << "(65.4 s + 3725 s) / 2, cut down";
}

TEST(Figures, ThePercentageIsRoundedButNeverToAllOrNone) {
  // 1 of 1000 is 0.1% and would round to 0%, and 999 of 1000 is 99.9% and would round to 100%;
  // they are held at 1% and 99%. The two ends are left for 0 of 5 and 5 of 5, where they are
  // exact.
  const struct {
    std::uint32_t won, played;
    const char* percent;
  } cases[] = {
      {1, 3, "33%"},   {2, 3, "67%"},      {1, 2, "50%"}, {1, 200, "1%"},
      {1, 1000, "1%"}, {999, 1000, "99%"}, {0, 5, "0%"},  {5, 5, "100%"},
  };
  for (const auto& c : cases) {
    GameStatistics stats;
    for (std::uint32_t i = 0; i < c.played; ++i) {
      CountDeal(stats, i < c.won ? Win(1000, 1) : Loss());
    }
    EXPECT_EQ(Value(stats, "win percentage"), c.percent) << c.won << " of " << c.played;
  }
}

TEST(PlayTime, MinutesAndSecondsThenHours) {
  // Parts of a second are dropped, not rounded, so 999 ms is still 0:00 and one millisecond short
  // of an hour is 59:59. Minutes get a leading zero only behind hours: 3723 s is 3600 + 2 * 60 +
  // 3, or 1:02:03.
  EXPECT_EQ(PlayTimeText(0), "0:00");
  EXPECT_EQ(PlayTimeText(999), "0:00");
  EXPECT_EQ(PlayTimeText(7'500), "0:07");
  EXPECT_EQ(PlayTimeText(754'000), "12:34");
  EXPECT_EQ(PlayTimeText(3'599'999), "59:59");
  EXPECT_EQ(PlayTimeText(3'723'000), "1:02:03");
}

Statistics Sample() {
  Statistics statistics;
  GameStatistics& solitaire = statistics[StatsKey{0, 0}];
  CountDeal(solitaire, Win(65'000, 90, DealVerdict::Winnable));
  CountDeal(solitaire, Loss());
  // The same game in another variation has a key of its own, so its figures stay apart from those
  // above.
  GameStatistics& singles = statistics[StatsKey{0, 1}];
  CountDeal(singles, Loss(DealVerdict::Winnable));
  GameStatistics& spider = statistics[StatsKey{5, 0}];
  // Each time fits in 32 bits but the two add up to 8'000'000'000, which does not, so reading this
  // back shows that the total is written and parsed at its full width.
  CountDeal(spider, Win(4'000'000'000u, 1000));
  CountDeal(spider, Win(4'000'000'000u, 900));
  return statistics;
}

TEST(StatisticsText, ReadsBackWhatItWrote) {
  const Statistics statistics = Sample();
  const std::string text = StatisticsText(statistics);
  EXPECT_EQ(ParseStatistics(text, AnyGame), statistics);
  EXPECT_EQ(ParseStatistics(StatisticsText({}), AnyGame), Statistics{});
  // The inner find gives the end of the first line and the outer one the end of the second; the
  // last + 1 takes in that newline, so exactly the two heading lines are compared.
  EXPECT_EQ(text.substr(0, text.find('\n', text.find('\n') + 1) + 1),
            "Kelto Solitaire statistics\nversion 1\n");
}

TEST(StatisticsText, RefusesWhatIsNotWholeStatistics) {
  const std::string good = StatisticsText(Sample());
  // The figures agree with one another: one win and two losses make three deals, the streak of -2
  // equals the longest losing one, and the single win's time is both best and total. A case can
  // then break one rule at a time.
  const std::string line =
      "game 3 variation 0 played 3 won 1 streak -2 longest-won 1 "
      "longest-lost 2 best-time 5000 fewest-moves 20 total-time 5000 "
      "winnable 0 winnable-won 0";
  const auto with = [](const std::string& gameLine) {
    return "Kelto Solitaire statistics\nversion 1\n" + gameLine + "\nend\n";
  };
  // Were this line itself refused, the cases made from it would be refused whatever they changed,
  // and would prove nothing.
  ASSERT_TRUE(ParseStatistics(with(line), AnyGame).has_value()) << "the line the cases change";
  // Changes the first match only. A pattern that is not in the line makes std::string::replace
  // throw, so a case that no longer fits the line fails instead of testing it unchanged.
  const auto replaced = [&line](const std::string& from, const std::string& to) {
    std::string changed = line;
    changed.replace(changed.find(from), from.size(), to);
    return changed;
  };
  const struct {
    std::string text;
    const char* why;
  } cases[] = {
      {"", "empty"},
      {"garbage\n", "not ours"},
      {"Kelto Solitaire statistics\nversion 2\nend\n", "another version"},
      {good + "end\n", "more after the end"},
      {good.substr(0, good.size() - 1), "the last line without its newline"},
      {with(line + " extra 1"), "a word more"},
      {with(replaced(" winnable-won 0", "")), "a figure missing"},
      {with(replaced("won 1 ", "won 4 ")), "more won than played"},
      {with(replaced("streak -2", "streak 2")), "a winning streak longer than the longest"},
      {with(replaced("streak -2", "streak -3")), "a losing streak longer than the longest"},
      {with(replaced("streak -2", "streak 0")), "played, and no streak"},
      {with(replaced("best-time 5000", "best-time -")), "a win without a time"},
      {with(replaced("total-time 5000", "total-time 10")), "all the wins shorter than the best"},
      {with(replaced("winnable 0 winnable-won 0", "winnable 1 winnable-won 2")),
       "more winnable won than winnable"},
      {with(replaced("winnable 0", "winnable 5")), "more winnable than played"},
      {with(replaced("played 3", "played +3")), "a sign"},
      {with(replaced("played 3", "played 99999999999")), "beyond 32 bits"},
      {with(replaced("game 3", "game 9")), "no such game"},
      {with(line + "\n" + line), "the same game twice"},
      {with(std::string(500, 'x')), "a line longer than any the program writes"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(ParseStatistics(c.text, AnyGame).has_value()) << c.why;
  }
  // Every text cut short is refused.
  for (std::size_t n = 0; n < good.size(); ++n) {
    EXPECT_FALSE(ParseStatistics(good.substr(0, n), AnyGame).has_value()) << n;
  }
}

TEST(StatisticsText, RefusesMoreGamesThanAreKept) {
  std::string text = "Kelto Solitaire statistics\nversion 1\n";
  // Counting up to and including the limit writes one game too many, each under a different number
  // so that none is refused as a repeat.
  for (std::size_t n = 0; n <= MaxStatisticsGames; ++n) {
    text += "game " + std::to_string(n) +
            " variation 0 played 0 won 0 streak 0 longest-won 0 longest-lost 0 best-time - "
            "fewest-moves - total-time 0 winnable 0 winnable-won 0\n";
  }
  text += "end\n";
  // This check accepts any key, so the game numbers are no ground for refusal; AnyGame would turn
  // down game 7.
  EXPECT_FALSE(ParseStatistics(text, [](const StatsKey&) { return true; }).has_value());
}

TEST(DealClock, RunsFromTheStartAndStandsStillWhileHeld) {
  // The clock is told the time with each call, so the test sets the moments itself and waits for
  // nothing.
  DealClock clock;
  EXPECT_EQ(clock.Elapsed(500), 0u) << "not started";
  clock.Hold(true, 600);
  clock.Start(1000);
  EXPECT_FALSE(clock.Running()) << "started while held";
  EXPECT_EQ(clock.Elapsed(3000), 0u);
  // Time counts from this release and not from Start at 1000, so at 5000 the clock shows 2000.
  clock.Hold(false, 3000);
  EXPECT_EQ(clock.Elapsed(5000), 2000u);
  clock.Hold(true, 5000);
  EXPECT_EQ(clock.Elapsed(60'000), 2000u) << "held: minimized, or a box waiting";
  // Holds do not add up: after this second one a single release at 62'000 sets the clock going
  // again.
  clock.Hold(true, 61'000);
  clock.Hold(false, 62'000);
  // Starting over here would give 500 at 63'000. Instead the 1000 since the release joins the 2000
  // from before the hold.
  clock.Start(62'500);
  EXPECT_EQ(clock.Elapsed(63'000), 3000u) << "a second Start changes nothing";
  clock.Stop(64'000);
  EXPECT_EQ(clock.Elapsed(99'000), 4000u) << "stopped for good";
  EXPECT_FALSE(clock.Running());
}

TEST(DealClock, TheTickCountMayWrap) {
  DealClock clock;
  // The start lies 0x400 before the 32-bit count returns to zero and the reading 0x400 after it,
  // 2048 ms in all. The later count is the smaller number, and unsigned subtraction still gives
  // the true distance.
  clock.Start(0xFFFF'FC00u);
  EXPECT_EQ(clock.Elapsed(0x0000'0400u), 0x800u);
}

TEST(DealClock, AKeptClockGoesOnFromItsTime) {
  DealClock clock;
  clock.Hold(true, 0);
  // Takes up the 40'000 ms already played as of tick 100. The hold set before it stays in force,
  // so ticks up to the release at 5000 add nothing and the 2000 after it make 42'000.
  clock.Continue(40'000, 100);
  EXPECT_TRUE(clock.Started());
  EXPECT_EQ(clock.Elapsed(5000), 40'000u) << "held as it was";
  clock.Hold(false, 5000);
  EXPECT_EQ(clock.Elapsed(7000), 42'000u);
  // Clears both the start and the time carried over, so a later reading is 0 until the clock is
  // started again.
  clock.Reset();
  EXPECT_FALSE(clock.Started());
  EXPECT_EQ(clock.Elapsed(9000), 0u);
}

}  // namespace
}  // namespace kelto
