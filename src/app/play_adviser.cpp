/*
 * Judges the game in play by asking a solver about its positions and reading the answers once they
 * are there. Follow captures the table's position and its past when the history stamp changes;
 * Review turns the answers known so far into a standing, looks back for the move that lost the
 * game and keeps a stock of winnable deals. Answers come later than the questions, so Review has
 * to run again before a new one shows. While stale_ is set the captured position is no longer the
 * table's, and the hints and verdicts drawn from it are withheld. FindLastWinnable and TakeDeal
 * wait for their answers, in short slices with a callback between them.
 */
#include "app/play_adviser.h"

#include <algorithm>
#include <chrono>

#include "engine/catalogue.h"
#include "engine/game.h"
#include "platform/clock.h"
#include "solver/hints.h"
#include "table/drag.h"

namespace kelto {
namespace {

using solver::Verdict;

// Null stands for an id out of range or a game without rules. The id is checked first because the
// row is looked up by it. The pointer is to rules owned elsewhere, so callers do not free it.
const GameRules* RulesOf(const SolverGame& game) {
  if (!IsValidGameId(game.id) || GameRowOf(game.id).rules == nullptr) return nullptr;
  return &GameRowOf(game.id).rules(game.variation);
}

// The key of the deals found ahead: a deal proved winnable in one variation says nothing of
// another, so each variation has a stock of its own.
std::pair<int, std::int32_t> KeyOf(const SolverGame& game) {
  return {game.id, game.variation};
}

// How long one wait for the solver lasts before the caller serves the windows again.
constexpr std::uint32_t WaitSliceMs = 10;

}  // namespace

// The move is counted from 1, as LostAt gives it: 12 ends the text with "(since move 12)".
std::string CannotBeWonSince(int move) {
  return std::string(CannotBeWonText) + " (since move " + std::to_string(move) + ")";
}

// Ranks count from 0, so 0 is "A", 9 is "10" and 12 is "K". The suits stand in the order of
// SuitOf's numbers: clubs, diamonds, hearts, spades. Either table must change together with the
// card encoding.
std::string CardSign(Card card) {
  static constexpr std::string_view Ranks[] = {"A", "2", "3",  "4", "5", "6", "7",
                                               "8", "9", "10", "J", "Q", "K"};
  static constexpr std::string_view Suits[] = {"\u2663", "\u2666", "\u2665", "\u2660"};
  const int rank = RankOf(card);
  // Tested before the tables are indexed, so a missing card or a rank past the King gives "?" and
  // not a read beyond the end.
  if (IsNoCard(card) || rank > King) return "?";
  return std::string(Ranks[rank]) + std::string(Suits[SuitOf(card)]);
}

// Everything is worded from the position before the move; the one after it serves just to tell
// whether a click turned a card up where it lay. A move that does not fit the position becomes
// "That move" and is not looked up.
std::string MoveDescription(const Position& before, const Move& move, const Position& after,
                            const std::vector<std::string>& pileNames) {
  // A list of names that is too short, or an empty name in it, falls back to "pile", so callers
  // may pass fewer names than there are piles.
  auto name = [&](int pile) {
    const auto i = static_cast<std::size_t>(pile);
    return i < pileNames.size() && !pileNames[i].empty() ? pileNames[i] : std::string("pile");
  };
  if (move.pile >= before.PileCount()) return "That move";
  if (move.IsCarry()) {
    // The index counts cards from 1, so the valid range is 1 to Count, both included. An empty
    // pile has no valid index at all.
    if (move.index < 1 || move.index > before.Count(move.pile) ||
        move.target >= before.PileCount()) {
      return "That move";
    }
    std::string text = "Moving the " + CardSign(before.At(move.pile, move.index));
    const Card onto = before.Top(move.target);
    if (IsNoCard(onto)) return text + " onto an empty " + name(move.target);
    // A face-down card on top of the target is not named, as that would tell the player a hidden
    // card: the pile's name is used instead.
    if (!IsFaceUp(onto)) return text + " onto the " + name(move.target);
    return text + " onto the " + CardSign(onto);
  }
  const Card top = before.Top(move.pile);
  if (IsNoCard(top)) return "Clicking the empty " + name(move.pile);
  if (!IsFaceUp(top)) {
    // Turned in place means that the pile has as many cards as before and its top is now face up.
    // When a click takes a card off a face-down pile the count differs, and the text names the
    // pile without giving the card away.
    const bool turnedInPlace = move.pile < after.PileCount() &&
                               after.Count(move.pile) == before.Count(move.pile) &&
                               IsFaceUp(after.Top(move.pile));
    return turnedInPlace ? "Turning up the " + CardSign(top) : "Clicking the " + name(move.pile);
  }
  return "Playing the " + CardSign(top);
}

std::string WentBackText(int steps, const std::string& lostBy, bool proved) {
  std::string text = steps == 1 ? std::string("1 move was taken back.")
                                : std::to_string(steps) + " moves were taken back.";
  // Without a description of the losing move just the count is told. With one, an unproved loss is
  // worded as "may have lost", so that a guess is not stated as a fact.
  if (!lostBy.empty())
    text += " " + lostBy + (proved ? " lost the game." : " may have lost the game.");
  return text;
}

PlayAdviser::PlayAdviser(SolverService& solver) : solver_(solver) {}

// May be called repeatedly: an unchanged table costs a comparison and a Review, which picks up
// what the solver has answered since. A changed one is captured if it is at rest, and otherwise
// marks the old capture stale.
void PlayAdviser::Follow(const CardGame* game) {
  const SolverGame key =
      game != nullptr ? SolverGame{game->GameIdOf(), game->CurrentVariation()} : SolverGame{};
  if (game == nullptr || game->Rules() == nullptr || game->Pack() == nullptr) {
    // The questions about the position are taken back once, on leaving a game that was followed.
    // Those asked with priority Ahead are left, since they concern future deals and not this
    // position.
    if (followed_) {
      solver_.Withdraw(SolverService::Priority::Now);
      solver_.Withdraw(SolverService::Priority::Earlier);
      solver_.Withdraw(SolverService::Priority::Deal);
    }
    followed_ = false;
    standing_ = Standing::None;
    stamp_ = 0;
    return;
  }
  const bool changed = !followed_ || game->HistoryStamp() != stamp_ || !(key == game_);
  // A position is read only at rest, in play: not while cards are carried (they would be
  // missing from it), nor while the cards are being dealt. Until then what was known is
  // not the table's any more.
  if (changed && (MoveUnderWay() || game->JudgementPending() || !game->History().Active())) {
    // The stamp and the game on record stay as they were, so a later call still sees the
    // difference and captures the position once the cards are at rest.
    standing_ =
        SolverService::Solves(key) && solver_.Enabled() ? Standing::Thinking : Standing::None;
    stale_ = true;
    return;
  }
  if (changed) {
    stale_ = false;
    followed_ = true;
    game_ = key;
    stamp_ = game->HistoryStamp();
    // The position and its past are taken together, and what was found out about the old past is
    // dropped with it: lastWinnable_ is an index into past_ and would point at another position.
    now_ = game->Capture();
    past_ = game->History().PastPositions();
    lastWinnable_.reset();
    noneWinnable_ = false;
    solver_.Withdraw(SolverService::Priority::Earlier);
    solver_.Ask(game_, now_, SolverService::Priority::Now);
  }
  Review();
}

void PlayAdviser::Review() {
  if (!followed_ || stale_) return;
  if (!SolverService::Solves(game_) || !solver_.Enabled()) {
    standing_ = Standing::None;
    ReviewDeals();
    return;
  }
  const SolverAnswer* answer = solver_.Known(game_, now_);
  if (answer == nullptr) {
    standing_ = Standing::Thinking;
    // Asked again should it have been taken back (by a search that found it known since).
    if (!solver_.Asked(game_, now_)) solver_.Ask(game_, now_, SolverService::Priority::Now);
  } else if (answer->verdict == Verdict::Winnable) {
    standing_ = Standing::Winnable;
  } else if (answer->verdict == Verdict::NotWinnable) {
    standing_ = Standing::NotWinnable;
  } else {
    standing_ = Standing::Undecided;
  }

  // Where it was lost: the latest earlier position that can be won, most recent first.
  if (standing_ == Standing::NotWinnable && !lastWinnable_ && !noneWinnable_) {
    bool allNot = true;
    bool searching = false;
    // The test lowers k before the body runs: three past positions are visited as 2, 1, 0, and an
    // empty past not at all.
    for (std::size_t k = past_.size(); k-- > 0;) {
      const SolverAnswer* earlier = solver_.Known(game_, past_[k]);
      if (earlier == nullptr) {
        // One earlier position is asked about at a time. The next Review walks through the
        // answered ones again and gets one step further, so nothing older is asked about when a
        // recent position settles it.
        solver_.Ask(game_, past_[k], SolverService::Priority::Earlier);
        searching = true;
        break;
      }
      if (earlier->verdict == Verdict::Winnable) {
        lastWinnable_ = k;
        break;
      }
      // An undecided position does not stop the search, but it rules out the claim that nothing
      // before could be won.
      if (earlier->verdict != Verdict::NotWinnable) allNot = false;
    }
    // With an empty past the loop leaves allNot true, which is right: the position now lost is the
    // deal itself.
    if (!lastWinnable_ && !searching && allNot) noneWinnable_ = true;
  }

  // The deal's own verdict, for the statistics: winnable as soon as any position of its
  // line is; otherwise as its first position is found.
  if (DealStanding() == DealVerdict::Unknown) {
    const Position& first = past_.empty() ? now_ : past_.front();
    if (solver_.Known(game_, first) == nullptr) {
      solver_.Ask(game_, first, SolverService::Priority::Deal);
    }
  }
  ReviewDeals();
}

std::string PlayAdviser::StandingText() const {
  switch (standing_) {
    case Standing::None:
      return {};
    case Standing::Thinking:
      return std::string(ThinkingText);
    case Standing::Winnable:
      return std::string(WinnableText);
    case Standing::NotWinnable:
      if (const std::optional<int> lost = LostAt()) return CannotBeWonSince(*lost);
      if (NoneWinnable()) return std::string(CannotBeWonText) + " (since the deal)";
      return std::string(CannotBeWonText);
    case Standing::Undecided:
      break;
  }
  return std::string(UndecidedText);
}

// The moves are not copied: the pointer leads into the solver's own answer, so it is for use at
// once and not for keeping. It is null unless the standing is Winnable.
const std::vector<Move>* PlayAdviser::Win() const {
  if (standing_ != Standing::Winnable) return nullptr;
  const SolverAnswer* answer = solver_.Known(game_, now_);
  return answer != nullptr ? &answer->moves : nullptr;
}

std::optional<int> PlayAdviser::LostAt() const {
  if (standing_ != Standing::NotWinnable || !lastWinnable_) return std::nullopt;
  // Past position k is the one before move k + 1. If position 4 is the last that could be won,
  // move 5 lost the game.
  return static_cast<int>(*lastWinnable_) + 1;
}

bool PlayAdviser::NoneWinnable() const {
  if (!followed_ || stale_) return false;
  if (noneWinnable_) return true;
  // A short cut past the walk in Review: if the first position is proved lost, so is whatever was
  // reached from it.
  const Position& first = past_.empty() ? now_ : past_.front();
  const SolverAnswer* answer = solver_.Known(game_, first);
  return answer != nullptr && answer->verdict == Verdict::NotWinnable;
}

DealVerdict PlayAdviser::DealStanding() const {
  if (!followed_ || stale_) return DealVerdict::Unknown;
  // The positions of the line were all reached from the deal, so one that can be won proves that
  // the deal can be, even when the game has been lost since.
  if (standing_ == Standing::Winnable || lastWinnable_) return DealVerdict::Winnable;
  const Position& first = past_.empty() ? now_ : past_.front();
  const SolverAnswer* answer = solver_.Known(game_, first);
  if (answer == nullptr) return DealVerdict::Unknown;
  if (answer->verdict == Verdict::Winnable) return DealVerdict::Winnable;
  if (answer->verdict == Verdict::NotWinnable) return DealVerdict::NotWinnable;
  return DealVerdict::Unknown;
}

std::optional<Move> PlayAdviser::NextHint(const CardGame& game) {
  Follow(&game);
  const GameRules* rules = game.Rules();
  if (rules == nullptr || !followed_ || stale_) return std::nullopt;
  std::optional<Move> first;
  if (const std::vector<Move>* win = Win(); win != nullptr && !win->empty()) first = win->front();
  // The list is made again for a new position, and also when the solver has meanwhile found a win
  // with another first move, so that this move can lead.
  if (hintStamp_ != stamp_ || hintFirst_ != first || hints_.empty()) {
    // The last hint is forgotten only for a new position. When just the order has changed it is
    // kept, so that the list made anew does not open with the hint the player has just seen.
    if (hintStamp_ != stamp_) lastHint_.reset();
    hints_ = solver::HintOrder(*rules, now_, first);
    hintFirst_ = first;
    hintStamp_ = stamp_;
    hintIndex_ = -1;
  }
  if (hints_.empty()) return std::nullopt;
  const int count = static_cast<int>(hints_.size());
  // Starting from -1 the first hint is 0, and after the last one it begins again: with three hints
  // 0, 1, 2, 0. The step below passes over a repeat of the last hint, unless it is the only one.
  hintIndex_ = (hintIndex_ + 1) % count;
  if (lastHint_ && hints_[static_cast<std::size_t>(hintIndex_)] == *lastHint_ && count > 1) {
    hintIndex_ = (hintIndex_ + 1) % count;
  }
  lastHint_ = hints_[static_cast<std::size_t>(hintIndex_)];
  return lastHint_;
}

std::optional<Move> PlayAdviser::LastHint() const {
  if (!followed_ || stale_ || hintStamp_ != stamp_) return std::nullopt;
  return lastHint_;
}

// True once the answer is known, whatever its verdict; false when the question was dropped without
// one.
bool PlayAdviser::AwaitAnswer(const SolverGame& game, const Position& position,
                              const std::function<void()>& waitStep) {
  solver_.Ask(game, position, SolverService::Priority::Waited);
  while (solver_.Known(game, position) == nullptr) {
    // Neither known nor asked any more: the answer may have come in between the two checks, so it
    // is collected and looked up once more before giving up.
    if (!solver_.Asked(game, position)) {
      solver_.Collect();
      if (solver_.Known(game, position) != nullptr) break;
      return false;
    }
    solver_.Wait(WaitSliceMs);
    if (waitStep) waitStep();
  }
  return true;
}

std::optional<int> PlayAdviser::FindLastWinnable(const CardGame& game,
                                                 const std::function<void()>& waitStep) {
  Follow(&game);
  if (!followed_ || stale_ || !SolverService::Solves(game_) || !solver_.Enabled()) {
    return std::nullopt;
  }
  // Counts the moves to take back. With five past positions and position 3 winnable, 5 - 3 = 2
  // moves lead back to it.
  const int steps = static_cast<int>(past_.size());
  for (std::size_t k = past_.size(); k-- > 0;) {
    if (!AwaitAnswer(game_, past_[k], waitStep)) continue;
    const SolverAnswer* answer = solver_.Known(game_, past_[k]);
    if (answer != nullptr && answer->verdict == Verdict::Winnable) {
      lastWinnable_ = k;
      return steps - static_cast<int>(k);
    }
  }
  // The wait has left new answers behind, and this brings the standing and the search for the
  // losing move up to date with them.
  Review();
  return std::nullopt;
}

bool PlayAdviser::ProvedLost(const Position& position) const {
  const SolverAnswer* answer = solver_.Known(game_, position);
  // False means not proved: a position that is unknown or undecided gives it as well as one that
  // can be won.
  return answer != nullptr && answer->verdict == Verdict::NotWinnable;
}

void PlayAdviser::SetWinnableDealsOnly(bool on) {
  winnableOnly_ = on;
  if (!on) {
    // Switching off drops the candidates still being tried, for each game and variation. The deals
    // already proved stay in ready and serve when it is switched on again.
    solver_.Withdraw(SolverService::Priority::Ahead);
    for (auto& [key, deals] : deals_) deals.trying.clear();
  }
  ReviewDeals();
}

void PlayAdviser::ReviewDeals() {
  if (!winnableOnly_ || !followed_ || !draw_ || !SolverService::Solves(game_) ||
      !solver_.Enabled()) {
    return;
  }
  const GameRules* rules = RulesOf(game_);
  if (rules == nullptr) return;
  DealsOfGame& deals = deals_[KeyOf(game_)];
  // What was found of the candidates tried.
  for (auto it = deals.trying.begin(); it != deals.trying.end();) {
    const SolverAnswer* answer = solver_.Known(game_, it->dealt);
    if (answer == nullptr) {
      if (!solver_.Asked(game_, it->dealt)) {
        solver_.Ask(game_, it->dealt, SolverService::Priority::Ahead);
      }
      ++it;
      continue;
    }
    // A candidate with any other verdict is dropped, an undecided one included, so ready holds
    // just deals proved winnable.
    if (answer->verdict == Verdict::Winnable) deals.ready.push_back(it->number);
    it = deals.trying.erase(it);
  }
  // Candidates a batch at a time, while fewer than DealsAhead are ready: the solver tells
  // of a batch once it is through, not of every deal, so that finding deals ahead costs
  // the main thread one look a batch.
  if (deals.ready.size() < DealsAhead && deals.trying.empty()) {
    for (std::size_t i = 0; i < CandidatesAtOnce; ++i) {
      const std::uint32_t number = draw_();
      Position dealt = rules->Dealt(number);
      // Asked before the position is moved into the list. The copy kept there is what the answer
      // is looked up by later.
      solver_.Ask(game_, dealt, SolverService::Priority::Ahead);
      deals.trying.push_back(Candidate{number, std::move(dealt)});
    }
  }
}

std::size_t PlayAdviser::ReadyDeals(const SolverGame& game) const {
  // Looked up with find, since the [] used elsewhere would add an empty entry for a game not met
  // yet.
  const auto found = deals_.find(KeyOf(game));
  return found != deals_.end() ? found->second.ready.size() : 0;
}

// Tries in turn a deal already proved, then the candidates one by one until one is proved or the
// time is up. provedWinnable tells which it was: it stays false for a deal drawn without the
// solver or dealt undecided.
std::uint32_t PlayAdviser::TakeDeal(const SolverGame& game, std::uint32_t waitMs,
                                    const std::function<void()>& waitStep, bool& provedWinnable) {
  provedWinnable = false;
  const GameRules* rules = RulesOf(game);
  // Without a source of deal numbers there is nothing to draw from, so 0 is returned. Where the
  // solver cannot help, a number is drawn and dealt unproved.
  if (!draw_) return 0;
  if (rules == nullptr || !SolverService::Solves(game) || !solver_.Enabled()) return draw_();
  // The position in play is being left: what was asked of it no longer matters, and the
  // deal waited for goes before what else was asked.
  solver_.Withdraw(SolverService::Priority::Now);
  solver_.Withdraw(SolverService::Priority::Earlier);
  solver_.Withdraw(SolverService::Priority::Deal);
  DealsOfGame& deals = deals_[KeyOf(game)];
  // On the program's clock, which stands still in the driver: there the wait ends only
  // with a proved deal, so that what is dealt does not hang on the machine's speed.
  const std::uint32_t start = TickCount();
  for (;;) {
    if (!deals.ready.empty()) {
      const std::uint32_t number = deals.ready.front();
      deals.ready.erase(deals.ready.begin());
      provedWinnable = true;
      return number;
    }
    if (deals.trying.empty()) {
      const std::uint32_t number = draw_();
      deals.trying.push_back(Candidate{number, rules->Dealt(number)});
    }
    // The candidates in the order drawn: the first proved is dealt, whichever the solver
    // happened to finish first.
    const Candidate& candidate = deals.trying.front();
    if (const SolverAnswer* answer = solver_.Known(game, candidate.dealt)) {
      // Copied out first, because candidate refers into the vector and is no longer valid after
      // the erase.
      const std::uint32_t number = candidate.number;
      const bool winnable = answer->verdict == Verdict::Winnable;
      deals.trying.erase(deals.trying.begin());
      if (winnable) {
        provedWinnable = true;
        return number;
      }
      continue;
    }
    solver_.Ask(game, candidate.dealt, SolverService::Priority::Waited);
    // The difference of unsigned ticks stays right when the clock wraps: from 4294967290 to 4 it
    // is 10. A waitMs of 0 deals the first candidate that has no answer yet, without waiting.
    if (TickCount() - start >= waitMs) {
      // Dealt undecided: the player has waited long enough.
      const std::uint32_t number = candidate.number;
      solver_.Withdraw(SolverService::Priority::Waited);
      deals.trying.erase(deals.trying.begin());
      return number;
    }
    solver_.Wait(WaitSliceMs);
    if (waitStep) waitStep();
  }
}

}  // namespace kelto
