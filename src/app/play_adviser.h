// The solver at the table: follows the game in play and keeps the solver asking what the
// player may want to know next, so that the answers are there when asked for: whether the
// position on the table can still be won (and since which move it cannot), the hint, the
// last position from which a win existed, and winnable deals found ahead.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/solver_service.h"
#include "engine/move.h"
#include "engine/position.h"
#include "engine/statistics.h"

namespace kelto {

class CardGame;

// The status bar's texts for the standing of the position on the table.
inline constexpr std::string_view WinnableText = "Winnable";
inline constexpr std::string_view ThinkingText = "Thinking...";
inline constexpr std::string_view CannotBeWonText = "Cannot be won now";
inline constexpr std::string_view UndecidedText = "Undecided";
// The message boxes of the solver's commands.
inline constexpr std::string_view NoMovesText = "There are no moves left.";
inline constexpr std::string_view HintCaption = "Hint";
inline constexpr std::string_view BackCaption = "Back to Last Winnable Position";
inline constexpr std::string_view WinnableDealsCaption = "Winnable Deals Only";
inline constexpr std::string_view NoWinnableDealText =
    "No deal could be proved winnable in time, so this deal may not be winnable.";

// "Cannot be won now (since move 23)".
std::string CannotBeWonSince(int move);
// What the player did in the move from before to after: "Moving the 7♥ onto the 8♣",
// "Moving the K♠ onto an empty Tableau", "Turning up the 4♦", "Playing the K♣", "Clicking
// the Hand". The cards by rank and suit sign, the piles by the names in pileNames (by
// index).
std::string MoveDescription(const Position& before, const Move& move, const Position& after,
                            const std::vector<std::string>& pileNames);
// A card by rank and suit sign: "7♥", "10♠".
std::string CardSign(Card card);
// What Back to Last Winnable Position says when it took steps moves back and the move
// lost was made from the position it went back to: lost for certain where the position
// that move led to is proved not winnable, else only perhaps (no win from it was found
// within the search's limits).
std::string WentBackText(int steps, const std::string& lostBy, bool proved = true);

class PlayAdviser {
 public:
  // Where the position on the table stands.
  enum class Standing : std::uint8_t {
    // No game, or a game the solver cannot answer for.
    None,
    Thinking,
    Winnable,
    NotWinnable,
    // The search gave up before it knew.
    Undecided,
  };

  explicit PlayAdviser(SolverService& solver);

  // Follows game (none: no game in play): when its history changed since the last look,
  // the position on the table is asked about at once and what was asked for the position
  // before is taken back; then whatever is known is read again and what is still wanted
  // is asked. Call at idle and whenever answers have come.
  void Follow(const CardGame* game);

  Standing Now() const { return standing_; }
  // The status bar's text for the standing; empty for None.
  std::string StandingText() const;
  // The moves of a win from the position on the table; none unless it is winnable.
  const std::vector<Move>* Win() const;
  // The number of the move that lost the game in play, along the moves that led to the
  // position on the table (the deal's first move is 1); none while not known.
  std::optional<int> LostAt() const;
  // Whether no position of the game in play can be won: its deal cannot.
  bool NoneWinnable() const;
  // What is known of whether the deal in play can be won, for the statistics.
  DealVerdict DealStanding() const;

  // The hint: the move to show next in game. While the position is winnable, the first
  // move of a win; otherwise, and as H is pressed again on the same position, the moves
  // by their worth in turn, never the move just shown again. None when there is no move.
  std::optional<Move> NextHint(const CardGame& game);
  // The hint last shown for the position on the table; none since it changed.
  std::optional<Move> LastHint() const;

  // How many moves back the last winnable position lies, solving earlier positions as
  // needed, most recent first: waitStep is called between the waits for an answer (the
  // caller serves the windows and shows a busy cursor). None when no position of the
  // history is proved winnable.
  std::optional<int> FindLastWinnable(const CardGame& game, const std::function<void()>& waitStep);
  // Whether position of the game followed is proved not winnable.
  bool ProvedLost(const Position& position) const;

  // Winnable Deals Only: while on, numbered deals of the game followed are tried ahead.
  void SetWinnableDealsOnly(bool on);
  bool WinnableDealsOnly() const { return winnableOnly_; }
  // Candidates for deals are drawn with draw (the program's generator).
  void SetDealNumberSource(std::function<std::uint32_t()> draw) { draw_ = std::move(draw); }
  // The number of a deal of game proved winnable, waiting for one at most waitMs
  // (waitStep called between the waits); when none is found in time, a number not proved
  // either way, and provedWinnable says so.
  std::uint32_t TakeDeal(const SolverGame& game, std::uint32_t waitMs,
                         const std::function<void()>& waitStep, bool& provedWinnable);
  // How many winnable deals of game are ready.
  std::size_t ReadyDeals(const SolverGame& game) const;
  // How many winnable deals are found ahead for a game, and how many candidates are tried
  // at once.
  static constexpr std::size_t DealsAhead = 3;
  static constexpr std::size_t CandidatesAtOnce = 16;

 private:
  // Reads what is known again and asks for what is still wanted.
  void Review();
  void ReviewDeals();
  // Waits for an answer about position, asked at priority Waited; false if none came.
  bool AwaitAnswer(const SolverGame& game, const Position& position,
                   const std::function<void()>& waitStep);

  SolverService& solver_;
  SolverGame game_;
  bool followed_ = false;
  // The game changed since now_ was read, and could not be read again yet.
  bool stale_ = false;
  std::uint64_t stamp_ = 0;
  Position now_;
  // The positions before each move that led to now_, oldest first.
  std::vector<Position> past_;
  Standing standing_ = Standing::None;
  // The index in past_ of the last winnable position, once known.
  std::optional<std::size_t> lastWinnable_;
  bool noneWinnable_ = false;

  std::uint64_t hintStamp_ = 0;
  std::vector<Move> hints_;
  std::optional<Move> hintFirst_;
  int hintIndex_ = -1;
  std::optional<Move> lastHint_;

  bool winnableOnly_ = false;
  std::function<std::uint32_t()> draw_;
  struct Candidate {
    std::uint32_t number = 0;
    Position dealt;
  };
  struct DealsOfGame {
    std::vector<Candidate> trying;
    std::vector<std::uint32_t> ready;
  };
  std::map<std::pair<int, std::int32_t>, DealsOfGame> deals_;
};

}  // namespace kelto
