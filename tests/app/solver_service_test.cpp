// The solver beside play: answers come to the main thread as a posted message and are
// remembered, with every position along a win; the table's position replaces the one asked
// before; more wanted questions go first; off or paused it searches nothing; what it
// remembers is bounded.
#include "app/solver_service.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include "engine/game_rules.h"
#include "games/golf.h"
#include "games/pyramid.h"
#include "platform/threads.h"
#include "platform/window_system.h"

namespace kelto {
namespace {

using solver::Verdict;
using Priority = SolverService::Priority;

constexpr std::uint32_t AnswersMessage = 1130;
// Golf's deal 8 can be won; its stock turned first, it cannot.
constexpr std::uint32_t WinnableDeal = 8;
const SolverGame Golf{GolfId, 0};

class SolverServiceTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsurePlatform(); }
  // What earlier tests' threads handed over is let in, then thrown away.
  static void Clear() {
    ProcessDesktopEvents();
    DiscardMessages();
  }
  void SetUp() override { Clear(); }
  void TearDown() override { Clear(); }

  static Position Dealt(std::uint32_t deal) { return TheGolfRules().Dealt(deal); }

  // Waits (at most a few seconds) for the answers' message and takes the answers.
  static bool AwaitAnswers(SolverService& solver) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < until) {
      Message message;
      while (PeekNextMessage(message)) {
        if (message.message == AnswersMessage) {
          solver.Collect();
          return true;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }

  static void AwaitKnown(SolverService& solver, const Position& position) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (solver.Known(Golf, position) == nullptr && std::chrono::steady_clock::now() < until) {
      solver.Wait(20);
    }
    ASSERT_NE(solver.Known(Golf, position), nullptr);
  }
};

TEST_F(SolverServiceTest, AnAnswerComesByMessageAndEveryPositionAlongTheWinIsKnown) {
  SolverService solver(WindowHandle{}, AnswersMessage, 10000, 10000, 64 << 20);
  const Position deal = Dealt(WinnableDeal);
  EXPECT_EQ(solver.Known(Golf, deal), nullptr);
  solver.Ask(Golf, deal, Priority::Now);
  EXPECT_TRUE(solver.Asked(Golf, deal));
  ASSERT_TRUE(AwaitAnswers(solver));
  const SolverAnswer* answer = solver.Known(Golf, deal);
  ASSERT_NE(answer, nullptr);
  ASSERT_EQ(answer->verdict, Verdict::Winnable);
  ASSERT_FALSE(answer->moves.empty());
  EXPECT_FALSE(solver.Asked(Golf, deal));

  // Along the win, each position is known winnable with the rest of the win.
  const std::vector<Move> win = answer->moves;
  Position p = deal;
  for (std::size_t i = 0; i < win.size(); ++i) {
    ASSERT_TRUE(TheGolfRules().Apply(p, win[i]));
    const SolverAnswer* along = solver.Known(Golf, p);
    ASSERT_NE(along, nullptr) << "after move " << i + 1;
    EXPECT_EQ(along->verdict, Verdict::Winnable);
    EXPECT_EQ(along->moves, std::vector<Move>(win.begin() + static_cast<std::ptrdiff_t>(i) + 1, win.end()));
  }
  EXPECT_EQ(TheGolfRules().Judge(p), Judgement::Won);

  // Asked again, a known position is not searched again.
  solver.Ask(Golf, deal, Priority::Now);
  EXPECT_FALSE(solver.Busy());
  // Another variation of the same game is another game to the solver.
  EXPECT_EQ(solver.Known(SolverGame{GolfId, 1}, deal), nullptr);
}

TEST_F(SolverServiceTest, TheTablesPositionReplacesTheOneAskedBeforeWhileOthersWait) {
  SolverService solver(WindowHandle{}, AnswersMessage, 10000, 10000, 64 << 20);
  solver.SetPaused(true);
  const Position first = Dealt(WinnableDeal);
  const Position second = Dealt(WinnableDeal + 1);
  const Position earlier = Dealt(WinnableDeal + 2);
  solver.Ask(Golf, earlier, Priority::Earlier);
  solver.Ask(Golf, first, Priority::Now);
  solver.Ask(Golf, second, Priority::Now);
  EXPECT_FALSE(solver.Asked(Golf, first)) << "the table moved on";
  EXPECT_TRUE(solver.Asked(Golf, second));
  EXPECT_TRUE(solver.Asked(Golf, earlier));
  // Paused, nothing is searched however long it waits.
  EXPECT_FALSE(solver.Wait(50));
  EXPECT_EQ(solver.Known(Golf, second), nullptr);

  solver.SetPaused(false);
  while (!solver.Wait(50)) {
  }
  EXPECT_NE(solver.Known(Golf, second), nullptr);
  EXPECT_NE(solver.Known(Golf, earlier), nullptr);
  EXPECT_EQ(solver.Known(Golf, first), nullptr);

  // Taken back before it was searched, a question is not searched.
  solver.SetPaused(true);
  const Position ahead = Dealt(WinnableDeal + 3);
  solver.Ask(Golf, ahead, Priority::Ahead);
  solver.Withdraw(Priority::Ahead);
  EXPECT_FALSE(solver.Asked(Golf, ahead));
  solver.SetPaused(false);
  EXPECT_TRUE(solver.Wait(50));
  EXPECT_EQ(solver.Known(Golf, ahead), nullptr);
}

TEST_F(SolverServiceTest, AQuestionMoreWantedGoesFirst) {
  SolverService solver(WindowHandle{}, AnswersMessage, 10000, 10000, 64 << 20);
  solver.SetPaused(true);
  std::vector<Position> ahead;
  for (std::uint32_t deal = 100; deal < 110; ++deal) {
    ahead.push_back(Dealt(deal));
    solver.Ask(Golf, ahead.back(), Priority::Ahead);
  }
  const Position now = Dealt(WinnableDeal);
  solver.Ask(Golf, now, Priority::Now);
  solver.SetPaused(false);
  AwaitKnown(solver, now);
  int aheadKnown = 0;
  for (const Position& p : ahead) aheadKnown += solver.Known(Golf, p) != nullptr;
  EXPECT_LT(aheadKnown, 10) << "the table's position waited for every deal tried ahead";
  while (!solver.Wait(50)) {
  }
  for (const Position& p : ahead) EXPECT_NE(solver.Known(Golf, p), nullptr);
}

TEST_F(SolverServiceTest, OffItAsksNothingAndWhatItKnowsIsBounded) {
  SolverService solver(WindowHandle{}, AnswersMessage, 10000, 10000, 64 << 20, 60);
  solver.SetEnabled(false);
  solver.Ask(Golf, Dealt(1), Priority::Now);
  EXPECT_FALSE(solver.Asked(Golf, Dealt(1)));
  EXPECT_FALSE(solver.Busy());

  solver.SetEnabled(true);
  for (std::uint32_t deal = 1; deal <= 12; ++deal) solver.Ask(Golf, Dealt(deal), Priority::Ahead);
  while (!solver.Wait(50)) {
  }
  EXPECT_LE(solver.KnownCount(), 60u);
  EXPECT_NE(solver.Known(Golf, Dealt(12)), nullptr) << "the newest stays known";
  EXPECT_EQ(solver.Known(Golf, Dealt(1)), nullptr) << "the oldest went first";
}

TEST_F(SolverServiceTest, WhileTheMouseCarriesCardsTheSearchWaits) {
  SolverService solver(WindowHandle{}, AnswersMessage, 10000, 10000, 64 << 20);
  // Pyramid's deal 6 takes some 140,000 positions to be found not winnable.
  const SolverGame pyramid{PyramidId, 0};
  const Position deal = ThePyramidRules().Dealt(6);
  SetCarrying(true);
  solver.Ask(pyramid, deal, Priority::Now);
  EXPECT_FALSE(solver.Wait(300)) << "searched while the cards were carried";
  EXPECT_EQ(solver.Known(pyramid, deal), nullptr);
  SetCarrying(false);
  while (!solver.Wait(50)) {
  }
  ASSERT_NE(solver.Known(pyramid, deal), nullptr);
  EXPECT_EQ(solver.Known(pyramid, deal)->verdict, Verdict::NotWinnable);
}

TEST_F(SolverServiceTest, AMessageHandedOverFromAnotherThreadArrivesInOrder) {
  constexpr std::uint32_t HandedOver = 1131;
  std::thread poster([] {
    for (int i = 0; i < 50; ++i) {
      PostFromAnyThread(WindowHandle{}, HandedOver, static_cast<WParam>(i), 0);
    }
  });
  poster.join();
  std::vector<WParam> seen;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (seen.size() < 50 && std::chrono::steady_clock::now() < until) {
    Message message;
    if (PeekNextMessage(message) && message.message == HandedOver) seen.push_back(message.wParam);
  }
  ASSERT_EQ(seen.size(), 50u);
  for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], i);
}

}  // namespace
}  // namespace kelto
