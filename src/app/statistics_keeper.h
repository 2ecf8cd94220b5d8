// Keeps score of the deals the player plays: follows the game for the moves the undo
// history records and for the end of each deal, runs the deal's clock, and counts every
// deal that ends in the statistics store.
//
// A deal counts from the player's first move: one dealt and left untouched counts for
// nothing. It is won when the game announces the win; it is lost when it is left unwon
// (a new deal, another game or variation, Restart Deal, the end of a run that does not
// keep it). Undo and Redo take back no move and no count. The clock runs from the first
// move and stands still while the frame is minimized and while a message box or dialog
// waits.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/game.h"
#include "engine/statistics.h"

namespace kelto {

class StatisticsStore;

class StatisticsKeeper : public MoveWatcher {
 public:
  // Watches every game from now on, and the modals (one keeper at a time).
  explicit StatisticsKeeper(StatisticsStore& store);
  ~StatisticsKeeper() override;
  StatisticsKeeper(const StatisticsKeeper&) = delete;
  StatisticsKeeper& operator=(const StatisticsKeeper&) = delete;

  bool WatchesPositions() const override { return false; }
  void OnActionRecorded(const CardGame& game) override;
  void OnDealStarted(const CardGame& game) override;
  void OnWon(const CardGame& game) override;
  void OnGameClosing(const CardGame& game) override;

  // The frame was minimized, or shown again.
  void SetMinimized(bool minimized);
  // The run ends: the deal in play is kept for the next (it is not counted), or it is
  // left, and lost when it was played.
  void EndOfRun(bool dealKept);
  // game has just taken up a kept game: its deal goes on from playedMs and moves.
  void Continue(const CardGame& game, std::uint32_t playedMs, std::uint32_t moves);
  // What is known of whether deal number deal of key can be won (the solver's verdict).
  // For the deal in play it holds until the deal ends, and is counted with it; for the
  // deal that ended last, a verdict that it was winnable counts it among the winnable
  // deals still. Any other deal's verdict changes nothing.
  void SetVerdict(const StatsKey& key, std::uint32_t deal, DealVerdict verdict);

  // The deal in play: whether there is one (none once it has ended, before the next
  // deal), its game, number, moves, time of play and verdict.
  bool InPlay() const { return deal_.active; }
  StatsKey Key() const { return deal_.key; }
  std::uint32_t DealNumber() const { return deal_.number; }
  std::uint32_t Moves() const { return deal_.moves; }
  std::uint32_t PlayedMs() const;
  DealVerdict Verdict() const { return deal_.verdict; }
  // Whether its clock counts time now (so that a shown clock needs ticking).
  bool ClockRunning() const { return deal_.active && deal_.clock.Running(); }

  // Told after any change a status display shows: a deal begun or ended, a move, the
  // clock started, held or let go, a verdict.
  void SetChangeListener(std::function<void()> listener) { changed_ = std::move(listener); }

 private:
  // The deal in play ends, won or not; counted when it was played.
  void EndDeal(bool won);
  void Hold();
  void Changed() const;

  struct Deal {
    bool active = false;
    const CardGame* game = nullptr;
    StatsKey key;
    std::uint32_t number = 0;
    std::uint32_t moves = 0;
    DealClock clock;
    DealVerdict verdict = DealVerdict::Unknown;
  };
  // The deal that ended last, for a verdict that comes after it.
  struct Ended {
    StatsKey key;
    std::uint32_t number = 0;
    bool won = false;
    bool countedWinnable = false;
  };

  StatisticsStore& store_;
  Deal deal_;
  std::optional<Ended> lastEnded_;
  bool minimized_ = false;
  bool modalWaiting_ = false;
  std::function<void()> changed_;
};

}  // namespace kelto
