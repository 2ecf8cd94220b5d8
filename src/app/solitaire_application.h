// The application proper: the Solitaire application object, its frame with the Game menu
// and the window title, and the settings that carry the game from one run to the next.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/frame_application.h"
#include "app/frame_window.h"
#include "platform/busy_cursor.h"

namespace kelto {

class CardGame;
class KeptGameStore;
class PlayAdviser;
class SolverService;
class StatisticsKeeper;
class StatisticsStore;
class StatusBar;
struct KeptGame;

// Game > Keep Game at Exit, stored at the application's own level.
inline constexpr std::string_view KeepGameSetting = "KeepGameAtExit";
// Table > Status Bar, stored at the application's own level.
inline constexpr std::string_view StatusBarSetting = "StatusBar";
// Game > Winnable Deals Only, stored at the application's own level.
inline constexpr std::string_view WinnableDealsSetting = "WinnableDealsOnly";
// What the solver's thread posts to the frame when answers wait to be taken.
inline constexpr std::uint32_t SolverAnswersMessage = 1130;
// How long a new deal waits for one proved winnable before it deals one not proved, in
// milliseconds; and how long a wait for the solver goes before the busy cursor shows.
inline constexpr std::uint32_t WinnableDealWaitMs = 5000;
inline constexpr std::uint32_t BusyCursorAfterMs = 200;
// The frame's timer that keeps the status bar's clock going.
inline constexpr std::uintptr_t StatusClockTimer = 1;
// How often the clock of a shown status bar is brought up to date while it runs.
inline constexpr std::uint32_t StatusClockPeriodMs = 250;

// The message box that says a statistics file could not be read.
inline constexpr std::string_view StatisticsCaption = "Statistics";
std::string StatisticsSetAsideText(const std::string& movedTo);

// The status bar's texts for the deal in play: its number, its moves, its time of play,
// the cards left and, once known, whether it can be won; none without a game.
// The standing is the solver's word on the position on the table (empty: none).
std::vector<std::string> StatusFields(const CardGame* game, const StatisticsKeeper* keeper,
                                      const std::string& standing = {});

// The frame of the seven games: the Game menu's commands and upkeep, the end-of-game
// messages and the completion of start-up.
class SolitaireFrame : public FrameWindow {
 public:
  SolitaireFrame();
  ~SolitaireFrame() override;

  std::int32_t OnCommand(std::uint16_t id) override;
  // The inherited sizes, then the statistics' clock is told whether the frame is
  // minimized.
  std::int32_t OnSize(std::int32_t kind, std::int16_t width, std::int16_t height) override;
  // The status bar's height while it is shown.
  std::int32_t BottomBarHeight() const override;
  void PlaceBottomBar(std::int16_t width, std::int16_t height) override;
  std::int32_t WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override;
  // At least 320 x 250, and as large as the current game's grid needs with the smallest
  // cards, so that every pile can always be seen and reached.
  std::int32_t MinTrackHeight() const override;
  std::int32_t MinTrackWidth() const override;

  // A new game of id with its stored variation, then the title.
  void StartGame(int id);
  // The game kept in this copy's slot, taken up exactly where it was left (its own game
  // and variation, which the settings then store), then the title. Answers false when
  // Keep Game at Exit is off (the kept game is forgotten), or no game was kept, or the
  // kept game cannot be taken up (damaged, of another version, or not a position of its
  // game: it is moved aside).
  bool ResumeKeptGame();
  void UpdateTitle();
  // Deals number in the current game, as Select Deal's OK does: the table is emptied one
  // pile after another, then dealt; nothing is left to undo.
  void SelectDeal(std::uint32_t number);
  // Inserts an item for every game of the registry at position 3 of gameMenu, in id order.
  void InsertGameItems(MenuHandle gameMenu);
  // Shows the status bar under the table, or hides it; the table gives up (or takes back)
  // its height, and the smallest frame grows (or shrinks) by it.
  void ShowStatusBar(bool shown);
  bool StatusBarShown() const;
  // Brings the status bar's texts up to date, and keeps its clock ticking while the deal's
  // clock runs.
  void RefreshStatusBar();
  // The status bar; none before it is first shown.
  const StatusBar* Bar() const { return statusBar_.get(); }
  // Game > Hint: shows the next hinted move, or says that there are no moves.
  void ShowHint();
  // Game > Finish: plays every card home while no choice is left; false when it cannot.
  bool Finish();
  // Game > Back to Last Winnable Position: takes back the moves since the last position a
  // win existed from, then says how many and which move lost the game.
  void BackToLastWinnable();

 private:
  void NewVariation();
  // Game > Select Deal: the dialog, then the deal it names.
  void ChooseDeal();
  // Undo, Redo and Restart Deal on the current game.
  void PlayCommand(std::uint16_t id);
  // The smallest outer size for the current game's table.
  Point SmallestFrame() const;
  void UpkeepGameMenu(MenuHandle gameMenu);
  void CompleteStartUp();
  // Game > Statistics: the dialog, over the figures of the game in play.
  void ShowStatistics();
  // Lays the table and the status bar out again over the client area as it is.
  void LayOutClient();

  std::array<std::int32_t, GameCommandCount> gameForCommand_{};
  std::unique_ptr<StatusBar> statusBar_;
};

// The one application object of the program.
class SolitaireApplication : public TabletopApplication {
 public:
  explicit SolitaireApplication(std::unique_ptr<SettingsBackend> settings);
  // Stores the id of the game played last and keeps the game in play (KeepGame), then
  // releases that game and its slot for a kept game.
  ~SolitaireApplication() override;

  // The inherited start, then the Keep Game at Exit switch, the menu bar redrawn, the
  // frame updated and AfterStart.
  void Start() override;
  // Runs the variation dialog for the current game and answers the variation chosen.
  std::int32_t ChooseVariation() override;
  void CloseGame() override;
  void InitMainWindow() override;
  std::string HomePageAddress() override;
  std::string DonationPageAddress() override;
  // Keeps the game in play whenever its history changed since it was last kept (an
  // action recorded, Undo, Redo, a new deal): written away from the main thread, a few
  // times a second at most, so that however the program ends at most the last move is
  // lost. With Keep Game at Exit off nothing is kept.
  void OnIdle() override;

  SolitaireFrame* Frame() const;
  // Game > Keep Game at Exit; none before Start.
  MenuToggle* KeepGameToggle() const { return keepGame_.get(); }
  bool KeepGameOn() const;
  // Game > Keep Game at Exit was just switched: on, the game is kept at the next rest;
  // off, the kept game is forgotten.
  void AfterKeepGameToggled();
  // With Keep Game at Exit on, writes the game in play with its history to the kept game's
  // file at once; otherwise (or with no deal in play) forgets any kept game. Nothing
  // without a current game. Returns when the file is written; answers whether the game
  // was kept.
  bool KeepGame();
  // This copy's slot for its kept game; none before Start.
  KeptGameStore* KeptStore() const { return keptStore_.get(); }
  // The statistics and the keeper of the deal in play's score; none before Start.
  StatisticsStore* Statistics() const { return statistics_.get(); }
  StatisticsKeeper* Keeper() const { return keeper_.get(); }
  // Table > Status Bar; none before Start.
  MenuToggle* StatusBarToggle() const { return statusBar_.get(); }
  // The kept game just taken up goes on with its deal's time and moves.
  void ContinueKeptDeal(const KeptGame& kept);
  // Says once, in a message box, that a statistics file could not be read, when one could
  // not since the last time.
  void ShowStatisticsNotice();

  // The solver beside play, and what it tells the player; none before Start.
  SolverService* Solver() const { return solver_.get(); }
  PlayAdviser* Adviser() const { return adviser_.get(); }
  // Game > Winnable Deals Only; none before Start.
  MenuToggle* WinnableDealsToggle() const { return winnableDeals_.get(); }
  // The solver's answers have come: taken, then whatever they change is shown.
  void OnSolverAnswers();
  // The solver follows the game in play, and the statistics and the status bar what it
  // says.
  void FollowSolver();
  // Waits one short step for the solver: the windows are served, and the busy cursor
  // shows once waiting has lasted BusyCursorAfterMs since start.
  void WaitStep(std::uint64_t startedMs);

 private:
  // The game in play as it is kept, with its deal's time and moves.
  std::optional<KeptGame> KeepCurrent();
  // The number of a new deal while Winnable Deals Only is on; none otherwise.
  std::optional<std::uint32_t> ChooseDeal(const CardGame& game);

  std::unique_ptr<MenuToggle> keepGame_;
  std::unique_ptr<KeptGameStore> keptStore_;
  // Declared before the keeper, which counts into it, so that it goes after.
  std::unique_ptr<StatisticsStore> statistics_;
  std::unique_ptr<StatisticsKeeper> keeper_;
  std::unique_ptr<MenuToggle> statusBar_;
  std::unique_ptr<MenuToggle> winnableDeals_;
  // Declared before the adviser, which asks it, so that it goes after.
  std::unique_ptr<SolverService> solver_;
  std::unique_ptr<PlayAdviser> adviser_;
  std::unique_ptr<BusyCursor> busy_;
  // A deal was dealt that could not be proved winnable in time: said at the next rest.
  bool winnableNoticeDue_ = false;
  // The current game's HistoryStamp when it was last kept.
  std::uint64_t keptStamp_ = 0;
};

// "Kelto Solitaire - Solitaire/Deal Singles (Single Pack)": the product name, then the
// game's name, its variation when it has one in force, and its pack count.
std::string GameTitle(const std::string& productName, const CardGame* game);
// The stored game id; 0 when, as an unsigned 16-bit number, it is no id of a game.
int ReadGameId(SettingsStore& store);
// The stored variation of game id, as a signed 16-bit number.
std::int32_t ReadVariation(SettingsStore& store, int id);

}  // namespace kelto
