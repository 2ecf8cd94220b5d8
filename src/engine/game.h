// The game base: what every game shares (its catalogue row, variation, table, shuffled
// pack and pack pile), the sequence that replaces one game by the next, and the
// end-of-game judgement with its messages.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cards/card_stack.h"
#include "cards/random.h"
#include "engine/game_history.h"
#include "engine/game_rules.h"
#include "engine/kept_game.h"
#include "engine/move.h"
#include "engine/position.h"
#include "framework/command_ids.h"
#include "platform/messages.h"
#include "table/layout.h"
#include "table/pile.h"
#include "table/table_game.h"

namespace kelto {

class TableWindow;

// What the game posts to the frame window when it judges the game ended.
inline constexpr std::uint32_t GameOverMessage = 1024;
inline constexpr std::uint32_t GameWonMessage = 1025;
inline constexpr std::uint32_t GameBlockedMessage = 1026;

// The texts of the end-of-game boxes.
inline constexpr std::string_view WonText = "You won this game!";
inline constexpr std::string_view WonCaption = "Congratulations!";
inline constexpr std::string_view BlockedText = "Play is blocked.";
inline constexpr std::string_view GameOverCaption = "Game Over";
inline constexpr std::string_view BlockedCaption = "Blocked!";

// The face-down pack lying at the bottom of the table while a game is dealt. It shows
// the game's pack; it does not own it.
class PackPile : public PlainPile {
 public:
  explicit PackPile(std::uint16_t capacity) : PlainPile(capacity) {}
};

class CardGame;

// Told of what the player did, each time the game settles at an input boundary: the
// position before, the moves the player made since (a carry also when the pile let go
// over refused it, a click also when it changed nothing), and the position after with
// everything the game did by itself in answer. Also told of the last action before a won
// or lost game is announced. Each hook does nothing unless a watcher overrides it; any
// number of watchers may watch at once, each told in the order it was added.
class MoveWatcher {
 public:
  virtual ~MoveWatcher() = default;
  virtual void OnSettled(const CardGame& game, const Position& before,
                         const std::vector<Move>& moves, const Position& after);
  // Whether OnSettled is wanted: a watcher that only follows the hooks below says no, and
  // the game captures no positions for it.
  virtual bool WatchesPositions() const { return true; }
  // The undo history has recorded one more action of the player's (what OnSettled is told
  // of when the position changed): a move, as the statistics count them.
  virtual void OnActionRecorded(const CardGame&) {}
  // A new deal has begun on game (New, Restart Deal, a deal by number, a new game, a kept
  // game being taken up): nothing of it has been played.
  virtual void OnDealStarted(const CardGame&) {}
  // The deal in play is won: its last action has been settled and the win is about to be
  // announced.
  virtual void OnWon(const CardGame&) {}
  // The current game is about to be destroyed for another (or for itself in another
  // variation), its deal left where it is. Not at the end of the run, whose game may be
  // kept for the next.
  virtual void OnGameClosing(const CardGame&) {}
};
void AddMoveWatcher(MoveWatcher* watcher);
void RemoveMoveWatcher(MoveWatcher* watcher);
// For a single watcher of the caller's own (a test's): replaces the one set this way
// before, if any, leaving every other watcher watching; set none to stop.
void SetMoveWatcher(MoveWatcher* watcher);

// Chooses the number of each new deal that is shuffled afresh and given no number of its
// own (New, another game, the first deal of a run): none leaves it to the program's
// generator, as when no chooser is set.
using DealChooser = std::function<std::optional<std::uint32_t>(const CardGame& game)>;
void SetDealChooser(DealChooser chooser);

// The root of every game: bound to one table window, it knows its catalogue row and its
// variation, makes and shuffles the pack, and judges the end of the game.
class CardGame : public TableGame {
 public:
  // Binds the game to table and puts the game's CardSizer on it as the first item. The
  // table's layout is held meanwhile: the sizer, and what the game puts on the table while
  // it is made, are placed by LayOutTable.
  CardGame(TableWindow& table, int gameId);
  // Releases the pack, the pack pile, the sizer and every pile the game made. The table
  // must have been emptied first (RemovePiles); the destructor does not touch it.
  ~CardGame() override;

  // The highest variation index; 0 when there is only the standard game.
  virtual std::int32_t MaxVariation() const;
  virtual std::string VariationName(std::int32_t index) const;
  std::uint16_t LayoutRows() const override;
  std::uint16_t LayoutColumns() const override;
  std::uint16_t CardGap() const override;
  // The game's rules as pure functions of its position, in the variation played: those of
  // its registry row, for a game whose piles are the ones they are for; none otherwise
  // (the judgement then comes from the slots below alone).
  virtual const GameRules* Rules() const;
  // The judgement and the cards left answer from the rules when the game has them.
  virtual bool IsGameOver() const;
  virtual bool IsWon() const;
  virtual bool IsBlocked() const;
  // How many cards are still to be played home.
  virtual std::uint16_t CardsLeft() const;
  virtual void Deal() {}
  virtual void OnGameEnd() {}
  // Makes a new shuffled pack (the old one goes) and lays the pack pile on the table.
  // A new deal begins: nothing is left to undo or redo. Its number is the one given for
  // it (SetNextDealNumber), else the next draw from the program's generator.
  virtual void Start();

  // The values the game keeps beside its piles that play depends on, each by its name;
  // none unless the game has such values.
  virtual std::vector<NamedValue> KeptValues() const { return {}; }
  // Whether values could be the game's own: by default, the names KeptValues gives, in
  // its order. A game narrows this to the values each may take.
  virtual bool CanTakeValues(const std::vector<NamedValue>& values) const;
  // Puts back values that CanTakeValues accepts.
  virtual void TakeValues(const std::vector<NamedValue>& values);

  std::int32_t CurrentVariation() const { return variation_; }
  // Stores index, or 0 when it is above MaxVariation (a negative index gives 0 too).
  void SetVariation(std::int32_t index);
  // What is left to play when home cards are home: the catalogue's count less them,
  // never below none.
  std::uint16_t CardsLeftAfter(int home) const;
  // Catalogue look-ups by the game's id.
  std::uint16_t PackCount() const;
  std::uint16_t CatalogueCards() const;
  std::string_view GameName() const;
  int GameIdOf() const { return gameId_; }

  // Puts pile on the table and enables it.
  void AddPile(Pile& pile);
  // Lays the table out for the whole game, once it is made: the card size for its grid,
  // every item at its place, then the whole table painted. Until then the game's grid is
  // not its own (its constructor has not finished), so nothing was placed or painted
  // before: each pile is placed once, at the game's own card size.
  void LayOutTable();
  // Posts won, game over or blocked to the frame window, at most once until the end of
  // the game has been shown or the game is dealt again.
  void CheckState();
  // The clapping sound (with sound on), the won box, then a new deal is posted.
  void ShowWon();
  // Deal with the card sound off; the sound switch is left as it was.
  void DealQuietly();
  // Empties the table one pile after another for a new deal; the items stay on it.
  void ClearPilesSlowly();

  // The position: the pack pile, then every pile the game made in the order it made them,
  // and the game's kept values. Only while no move is under way: carried cards would be
  // missing from it, and the place a single card was taken from holds a placeholder.
  Position Capture() const;
  // The index of pile in the position; -1 for a pile that is not the game's.
  int PileIndex(const Pile& pile) const;
  // The pile of an index of the position; none outside it.
  Pile* PileAt(int index) const;
  // Makes a move as the player would with the mouse, and exactly as after a drop or a
  // click: the same hooks, sound, animation, judgement and one step of the history.
  // Answers false, changing nothing, for a move the rules do not allow here, or while a
  // move is under way or an end of the game is about to be shown.
  bool Play(const Move& move);
  // Shows move without making it, for a hint: the cards it carries are lifted, glide to
  // where they would land and back; the pile it clicks flashes. Nothing changes and
  // nothing is recorded. Answers false, showing nothing, for a move the rules do not allow
  // here, or while a move is under way or an end of the game is about to be shown.
  bool ShowMove(const Move& move);
  // The table tells of the player's moves as they are made.
  void OnCarry(const Pile& from, int index, const Pile& to) override;
  void OnClick(const Pile& pile, int index) override;
  // Plays with the keys on the table (engine/keyboard_play.cpp).
  bool OnKey(std::uint32_t key, std::uint32_t keys) override;
  // Whether position could be one of this game's piles: a state for each that the pile
  // can take, and values the game keeps.
  bool Fits(const Position& position) const;
  // Whether position could be one of this game's play: what a position read from outside
  // must be before it is put on the table. It fits the piles, its piles (the pack pile and
  // any pile out of play among them) hold every card of the packs exactly as often as the
  // packs do, a pile off the table holds none, and each card lies where the game's rules
  // let it lie (its rules' test of a position).
  virtual bool IsPossiblePosition(const Position& position) const;
  // Puts a position of this game back and repaints the table. With glide (and animation
  // on) the cards that change place glide there from where they lie. A move still under
  // way ends first; a position that does not fit changes nothing and answers false.
  bool Restore(const Position& position, bool glide);

  // Called before each input of the player (TableGame): whatever changed since the last
  // input is recorded as one action. Nothing is recorded while cards are carried or while
  // an end of the game is about to be shown, which belongs to the action before.
  void BeforeInput() override { SettleHistory(); }
  void SettleHistory();
  const GameHistory& History() const { return history_; }
  // Changes whenever the positions of the history do (an action recorded, a step back or
  // forward, a new deal, a kept game taken up); no two games ever share one.
  std::uint64_t HistoryStamp() const { return historyStamp_; }
  bool CanUndo() const { return history_.CanUndo() && !judgementPending_; }
  bool CanRedo() const { return history_.CanRedo() && !judgementPending_; }
  // Takes back, or puts back, the player's last action; answers false when there is none.
  bool Undo();
  bool Redo();
  // Takes back the player's last steps actions at once: the cards that change place glide
  // straight to where they lay steps actions ago; Redo puts each back in turn. Answers
  // false, changing nothing, when there are fewer to take back.
  bool Undo(int steps);
  // Deals the cards of this deal again as they were first dealt, under its number;
  // nothing left to undo.
  void RestartDeal();
  // The number of the deal in play (0 before the first Start). The pack is filled and
  // shuffled from a generator of the deal's own, seeded with it, so the number and the
  // moves made give the whole game.
  std::uint32_t DealNumber() const { return dealNumber_; }
  // The next Start deals number rather than a number drawn from the program's generator.
  void SetNextDealNumber(std::uint32_t number) { nextDeal_ = number; }
  // Empties the table one pile after another and deals number in this game, as New does.
  void DealByNumber(std::uint32_t number);
  // The pack deal number gives this game, bottom card first.
  std::vector<Card> PackOfDeal(std::uint32_t number) const;
  // Play begins again where the table lies now, with nothing to undo or redo: for a
  // position laid out by hand (the driver's setpile).
  void RestartHistory();
  // The pack as it was shuffled for this deal, bottom card first; empty before Start.
  const std::vector<Card>& DealtPack() const { return dealtPack_; }
  // Start with pack (face down, bottom first) instead of a new shuffle; a pack that is not
  // this game's packs, each card once per pack, is shuffled afresh instead.
  void StartWithPack(const std::vector<Card>& pack);
  // Whether pack holds exactly the cards Start deals this game from.
  bool IsWholePack(const std::vector<Card>& pack) const;
  // Where play stands and how it got there, to be kept until the next run; none while no
  // deal is in play or an end of the game is about to be shown.
  std::optional<KeptGame> Keep();
  // Takes up a kept game's position and history on a game just started with its pack.
  // Answers false, changing nothing, when any of its positions does not fit.
  bool Resume(const KeptGame& kept);

  TableWindow& Table() const { return table_; }
  // The cards of the current deal; none before the first Start.
  const CardStack* Pack() const { return pack_.get(); }
  PackPile* PackPileOf() const { return packPile_.get(); }
  CardSizer& Sizer() const { return *sizer_; }
  // Whether a judgement has been posted and not yet shown.
  bool JudgementPending() const { return judgementPending_; }

 protected:
  // Makes a pile the game owns for its whole life; the caller puts it on the table.
  template <typename T, typename... Args>
  T& MakePile(Args&&... args) {
    auto pile = std::make_unique<T>(std::forward<Args>(args)...);
    T& made = *pile;
    piles_.push_back(std::move(pile));
    return made;
  }
  // Called by the end-of-game boxes: the judgement has been shown.
  void JudgementShown() { judgementPending_ = false; }

 private:
  int gameId_;
  std::int32_t variation_ = 0;
  TableWindow& table_;
  std::unique_ptr<PackPile> packPile_;
  std::unique_ptr<CardStack> pack_;
  std::uint16_t packs_;
  std::unique_ptr<CardSizer> sizer_;
  std::vector<std::unique_ptr<Pile>> piles_;
  bool judgementPending_ = false;

  // Every pile of a position, in the order of a snapshot.
  std::vector<Pile*> OwnedPiles() const;
  // Undo (back) or Redo.
  bool StepHistory(bool back);

  // Tells the watchers of what happened since the position the history stood at.
  void TellWatcher(const Position& before);
  // The position stands where the history does, with no move made since.
  void Resettle();

  void NoteHistoryChange();

  GameHistory history_;
  std::uint64_t historyStamp_ = 0;
  // The moves the player has made since the last input boundary.
  std::vector<Move> moves_;
  // The position of the last boundary, as the rules see it, while a watcher wants it.
  Position settled_;
  // A deal has ended: the history begins at the next input boundary.
  bool historyDue_ = false;
  std::vector<Card> dealtPack_;
  // The order the next Start lays the pack in, instead of a shuffle.
  std::vector<Card> nextPack_;
  // The deal in play, the same for every position of its history.
  std::uint32_t dealNumber_ = 0;
  std::optional<std::uint32_t> nextDeal_;
};

// Every game is a patience: it can also say that play is blocked or over, and take its
// piles off the table.
class PatienceGame : public CardGame {
 public:
  using CardGame::CardGame;

  // The "Blocked!" box, then a new deal is posted.
  virtual void ShowBlocked();
  // The "Game Over" box, then a new deal is posted.
  virtual void ShowGameOver();
  // Empties and hides every pile and takes every item off the table; destroys nothing.
  virtual void RemovePiles();
};

// The frame window a table's end-of-game messages go to: the table window's parent.
WindowHandle FrameWindowOf(const TableWindow& table);

// Replaces the current game by a new game of gameId on table, lays the table out for it,
// shuffles and deals. An id outside the catalogue leaves no current game.
void NewGame(TableWindow& table, int gameId, std::int32_t variation);
// Replaces the current game by the kept game, exactly where it was left, under its deal
// number (a game kept without one gets a new number). Answers false when the kept game
// cannot be taken up (another game, variation or pack, a pack its deal number does not
// give, or a position that does not fit); the caller then deals a new game.
bool ResumeGame(TableWindow& table, const KeptGame& kept);
// The current game made by NewGame; none before the first and after ReleaseCurrentGame.
PatienceGame* CurrentGame();
// Takes the current game's piles off its table and destroys it; no current game after.
void ReleaseCurrentGame();
// The same at once, for the end of the run: the table forgets the piles without their
// being emptied one after another for the player to watch.
void DropCurrentGame();

}  // namespace kelto
