/*
 * Turns the events of play into at most one counted result for each deal. The deal in play gathers
 * moves, clock and verdict until EndDeal hands them to the store; a deal kept for the next run is
 * dropped without that. What ended last is remembered apart, because a verdict may arrive after
 * the count.
 */
#include "app/statistics_keeper.h"

#include <limits>

#include "app/statistics_store.h"
#include "platform/clock.h"
#include "platform/modal_wait.h"

namespace kelto {

StatisticsKeeper::StatisticsKeeper(StatisticsStore& store) : store_(store) {
  AddMoveWatcher(this);
  // The listener hears only of changes, so a modal already waiting has to be asked about here.
  modalWaiting_ = ModalsWaiting() > 0;
  deal_.clock.Hold(modalWaiting_, TickCount());
  SetModalWaitListener([this](bool waiting) {
    modalWaiting_ = waiting;
    Hold();
  });
}

StatisticsKeeper::~StatisticsKeeper() {
  // The listener holds this object's address and must be gone before the object is.
  SetModalWaitListener({});
  RemoveMoveWatcher(this);
}

void StatisticsKeeper::Changed() const {
  if (changed_) changed_();
}

void StatisticsKeeper::Hold() {
  // Two reasons can hold the clock at once, so listeners are told only when the outcome differs.
  const bool wasRunning = ClockRunning();
  deal_.clock.Hold(minimized_ || modalWaiting_, TickCount());
  if (ClockRunning() != wasRunning) Changed();
}

void StatisticsKeeper::SetMinimized(bool minimized) {
  minimized_ = minimized;
  Hold();
}

std::uint32_t StatisticsKeeper::PlayedMs() const {
  return deal_.clock.Elapsed(TickCount());
}

void StatisticsKeeper::OnActionRecorded(const CardGame& game) {
  if (!deal_.active || &game != deal_.game) return;
  // Stops at the maximum: wrapping to 0 would make a played deal look untouched to EndDeal.
  if (deal_.moves < std::numeric_limits<std::uint32_t>::max()) ++deal_.moves;
  deal_.clock.Start(TickCount());
  Changed();
}

void StatisticsKeeper::OnDealStarted(const CardGame& game) {
  // Must come before the fields are overwritten, as it counts the old deal from them. After a win
  // the deal is inactive already, and this does nothing.
  EndDeal(false);
  deal_.active = true;
  deal_.game = &game;
  deal_.key = StatsKey{game.GameIdOf(), game.CurrentVariation()};
  deal_.number = game.DealNumber();
  deal_.moves = 0;
  deal_.clock.Reset();
  deal_.verdict = DealVerdict::Unknown;
  Changed();
}

void StatisticsKeeper::OnWon(const CardGame& game) {
  if (&game == deal_.game) EndDeal(true);
}

void StatisticsKeeper::OnGameClosing(const CardGame& game) {
  if (&game == deal_.game) EndDeal(false);
  deal_.game = nullptr;
}

void StatisticsKeeper::EndOfRun(bool dealKept) {
  if (dealKept) {
    // Made inactive without EndDeal, so a later closing of the game finds nothing to count as
    // lost.
    deal_.active = false;
  } else {
    EndDeal(false);
  }
  deal_.game = nullptr;
}

void StatisticsKeeper::Continue(const CardGame& game, std::uint32_t playedMs, std::uint32_t moves) {
  if (!deal_.active || &game != deal_.game) return;
  deal_.moves = moves;
  if (moves > 0 || playedMs > 0) deal_.clock.Continue(playedMs, TickCount());
  Changed();
}

void StatisticsKeeper::SetVerdict(const StatsKey& key, std::uint32_t deal, DealVerdict verdict) {
  if (deal_.active && deal_.key == key && deal_.number == deal) {
    deal_.verdict = verdict;
    Changed();
    return;
  }
  // The flag lets a winnable verdict count once, whether it came before the end or is repeated
  // after it.
  if (lastEnded_ && lastEnded_->key == key && lastEnded_->number == deal &&
      verdict == DealVerdict::Winnable && !lastEnded_->countedWinnable) {
    lastEnded_->countedWinnable = true;
    store_.CountProvedWinnable(key, lastEnded_->won);
  }
}

void StatisticsKeeper::EndDeal(bool won) {
  if (!deal_.active) return;
  deal_.active = false;
  // One reading serves both the stop and the elapsed time.
  const std::uint32_t now = TickCount();
  deal_.clock.Stop(now);
  // Dealt and left untouched: it counts for nothing.
  if (won || deal_.moves > 0) {
    DealResult result;
    result.won = won;
    result.timeMs = deal_.clock.Elapsed(now);
    result.moves = deal_.moves;
    result.verdict = deal_.verdict;
    store_.Count(deal_.key, result);
    lastEnded_ = Ended{deal_.key, deal_.number, won, deal_.verdict == DealVerdict::Winnable};
  }
  Changed();
}

}  // namespace kelto
