/*
 * Ties the game on the table to the menus, the status bar, the solver, the statistics and the
 * store that keeps a game between runs. The frame turns commands and window messages into calls on
 * the current game, while the application owns the services, made in Start, and brings them up to
 * date from OnIdle. There the history is settled first, because the solver, the bar and the kept
 * game all read it. Hint, Finish and Back do nothing while an end of the game is pending or a move
 * is under way.
 */
#include "app/solitaire_application.h"

#include <chrono>
#include <cstdlib>

#include "app/how_to_play.h"
#include "app/kept_game_store.h"
#include "app/play_adviser.h"
#include "app/select_deal_dialog.h"
#include "app/solver_service.h"
#include "app/statistics_dialog.h"
#include "app/statistics_keeper.h"
#include "app/statistics_store.h"
#include "app/status_bar.h"
#include "app/variation_dialog.h"
#include "cards/random.h"
#include "engine/catalogue.h"
#include "engine/game.h"
#include "engine/kept_game.h"
#include "framework/utilities.h"
#include "framework/window_utilities.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/menus.h"
#include "platform/timers.h"
#include "platform/window_system.h"
#include "product_settings.h"
#include "solver/hints.h"
#include "table/drag.h"
#include "table/layout.h"
#include "table/table_window.h"

namespace kelto {

namespace {

// Where the game names go in the Game menu: after New, New Variation and a separator.
constexpr std::int32_t GameItemsPosition = 3;
constexpr std::size_t TitleLimit = 255;

// The most a search of the solver may take: of the position on the table, of any other,
// and memory for any one.
constexpr std::uint64_t SearchNowMs = 60000;
constexpr std::uint64_t SearchOtherMs = 10000;
// 256 shifted left by 20 is 268435456 bytes, or 256 MiB.
constexpr std::uint64_t SearchBytes = std::uint64_t{256} << 20;

// Read from a clock that does not follow changes of the system time, so waits are measured
// rightly. Only the difference of two readings has a meaning.
std::uint64_t SteadyMs() {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
}

// Null when there is no application or it is of another type, so callers test the result before
// using it.
SolitaireApplication* App() {
  return dynamic_cast<SolitaireApplication*>(TheApplication);
}

}  // namespace

// Variation 0 is left unnamed. With product "P", game "G", current variation "V" (not 0) and two
// packs the title is "P - G/V (Double Pack)"; without a game it is "P" alone.
std::string GameTitle(const std::string& productName, const CardGame* game) {
  std::string title = productName;
  if (game != nullptr) {
    title += " - ";
    title += game->GameName();
    if (game->MaxVariation() > 0 && game->CurrentVariation() > 0) {
      title += '/';
      title += game->VariationName(game->CurrentVariation());
    }
    title += game->PackCount() == 1 ? " (Single Pack)" : " (Double Pack)";
  }
  // What is cut is the end, so a very long title loses its pack count first.
  if (title.size() > TitleLimit) title.resize(TitleLimit);
  return title;
}

std::string StatisticsSetAsideText(const std::string& movedTo) {
  if (movedTo.empty()) {
    return "Your game statistics could not be read, and the file could not be moved out of "
           "the way. The games you play now are counted while the program runs, but they "
           "cannot be stored.";
  }
  return "Your game statistics could not be read, so they start again from nothing. The "
         "file that could not be read is kept beside the new one, as \"" +
         movedTo + "\".";
}

// Without a keeper the moves and the time read as zero. An empty standing adds no field, so the
// list has four or five entries, or none at all without a game.
std::vector<std::string> StatusFields(const CardGame* game, const StatisticsKeeper* keeper,
                                      const std::string& standing) {
  if (game == nullptr) return {};
  std::vector<std::string> fields;
  fields.push_back("Deal " + std::to_string(game->DealNumber()));
  const std::uint32_t moves = keeper != nullptr ? keeper->Moves() : 0;
  fields.push_back(moves == 1 ? "1 move" : std::to_string(moves) + " moves");
  fields.push_back("Time " + PlayTimeText(keeper != nullptr ? keeper->PlayedMs() : 0));
  fields.push_back("Cards left " + std::to_string(game->CardsLeft()));
  if (!standing.empty()) fields.push_back(standing);
  return fields;
}

int ReadGameId(SettingsStore& store) {
  // Only the low 16 bits count, read as unsigned: 65537 becomes 1, and -1 becomes 65535. An id
  // from GameCount() upwards falls back to game 0.
  const auto id = static_cast<std::uint16_t>(store.ReadInteger("", "GameId", 0));
  return id >= GameCount() ? 0 : id;
}

// Each game stores its variation in a section of its own, so a change of game does not carry over
// the variation of the one before. Nothing stored means variation 0.
std::int32_t ReadVariation(SettingsStore& store, int id) {
  return static_cast<std::int16_t>(
      store.ReadInteger(GameSectionName(static_cast<std::int16_t>(id)), "Variation", 0));
}

// The variation is read from the settings here, so a caller that wants another one stores it
// first, as NewVariation does. The smallest size and the title are worked out from the current
// game and therefore come after NewGame.
void SolitaireFrame::StartGame(int id) {
  TableWindow* table = TableWindowOf(MainHost());
  if (table == nullptr || TheApplication == nullptr) return;
  NewGame(*table, id, ReadVariation(*TheApplication, id));
  // Another grid, another smallest frame: one smaller than that grows.
  UpdateMinimumSize(Handle());
  UpdateTitle();
}

// True only when the kept game is on the table. On false, CompleteStartUp starts the game named in
// the settings instead.
bool SolitaireFrame::ResumeKeptGame() {
  TableWindow* table = TableWindowOf(MainHost());
  auto* app = dynamic_cast<SolitaireApplication*>(TheApplication);
  if (table == nullptr || app == nullptr || app->KeptStore() == nullptr) return false;
  KeptGameStore& kept = *app->KeptStore();
  if (!app->KeepGameOn()) {
    kept.Forget();
    return false;
  }
  const std::optional<std::string> text = kept.TakeForResuming();
  if (!text) return false;
  const std::optional<KeptGame> game = ParseKeptGame(*text);
  if (!game || !ResumeGame(*table, *game)) {
    // Text that cannot be parsed and a game the table will not take up end the same way: what was
    // taken is set aside and the start goes on without it.
    kept.SetAsideTaken();
    return false;
  }
  // The keeper continues the deal of the current game, so this has to wait until ResumeGame has
  // put that game on the table.
  app->ContinueKeptDeal(*game);
  // The kept game names its game and variation, whatever the settings could store last
  // time; from now on they follow it.
  app->WriteInteger("", "GameId", game->gameId);
  if (ReadVariation(*app, game->gameId) != game->variation) {
    StoreVariation(*app, static_cast<std::int16_t>(game->gameId), game->variation);
  }
  UpdateMinimumSize(Handle());
  UpdateTitle();
  // Taken up once it is on the table and shown: should showing it end the program, the
  // next start finds it still marked and deals afresh.
  UpdateWindowNow(table->Handle());
  kept.Resumed();
  return true;
}

// Adds the status bar's height to the smallest table before the window's borders are reckoned in:
// a table of 600 by 400 with a bar of 20 asks for a client area of 600 by 420. Without a game or a
// window the answer is 0 by 0.
Point SolitaireFrame::SmallestFrame() const {
  const PatienceGame* game = CurrentGame();
  if (game == nullptr || !Handle()) return Point{};
  const Point table = SmallestTableFor(*game);
  return OuterSizeForClient(Handle(), table.x, table.y + BottomBarHeight());
}

SolitaireFrame::SolitaireFrame() = default;

SolitaireFrame::~SolitaireFrame() {
  if (Handle()) StopWindowTimer(Handle(), StatusClockTimer);
}

std::int32_t SolitaireFrame::OnSize(std::int32_t kind, std::int16_t width, std::int16_t height) {
  const std::int32_t answer = FrameWindow::OnSize(kind, width, height);
  if (auto* app = dynamic_cast<SolitaireApplication*>(TheApplication)) {
    // The keeper does not exist until Start has made it, hence the test. It is told of both
    // minimizing and coming back, since any other kind of sizing passes false.
    if (app->Keeper() != nullptr) app->Keeper()->SetMinimized(kind == SIZE_MINIMIZED);
  }
  return answer;
}

// Asks the window itself and not the menu's setting, so the layout and the smallest frame go by
// what is really shown.
bool SolitaireFrame::StatusBarShown() const {
  return statusBar_ != nullptr && statusBar_->Handle() && IsWindowVisible(statusBar_->Handle());
}

std::int32_t SolitaireFrame::BottomBarHeight() const {
  return StatusBarShown() ? StatusBar::Height() : 0;
}

void SolitaireFrame::PlaceBottomBar(std::int16_t width, std::int16_t height) {
  if (!StatusBarShown()) return;
  const std::int32_t bar = StatusBar::Height();
  // In a client area of 800 by 600 a bar of height 20 starts at 580 and is 800 wide.
  MoveNativeWindow(statusBar_->Handle(), 0, height - bar, width, bar, true);
}

// Runs the sizing again for a client area that has not changed, so that the table gives room to
// the bar or takes it back. It calls TableFrame's version directly and so passes by OnSize above:
// the keeper is not told of a change of state that did not happen.
void SolitaireFrame::LayOutClient() {
  if (!Handle() || IsMinimized(Handle())) return;
  const Rect client = ClientRect(Handle());
  TableFrame::OnSize(IsMaximized(Handle()) ? SIZE_MAXIMIZED : SIZE_RESTORED,
                     static_cast<std::int16_t>(RectWidth(client)),
                     static_cast<std::int16_t>(RectHeight(client)));
}

// The bar's window is made at the first showing and afterwards only shown or hidden. The order
// counts: BottomBarHeight asks whether the bar is visible, so the layout and the smallest size
// must follow ShowNativeWindow.
void SolitaireFrame::ShowStatusBar(bool shown) {
  if (!Handle() || shown == StatusBarShown()) return;
  if (shown && !statusBar_) {
    statusBar_ = std::make_unique<StatusBar>();
    const Rect client = ClientRect(Handle());
    statusBar_->Create(Handle(), RectHeight(client) - StatusBar::Height(), RectWidth(client),
                       false);
  }
  if (!statusBar_ || !statusBar_->Handle()) return;
  ShowNativeWindow(statusBar_->Handle(), shown ? SW_SHOW : SW_HIDE);
  // Needed when hiding too: the fields are then left alone, but the clock's timer is stopped.
  RefreshStatusBar();
  LayOutClient();
  // The smallest frame has the bar's height more, or less.
  UpdateMinimumSize(Handle());
}

// Reached from idle, from the clock's timer, from the keeper's changes and after the solver's
// answers, so it must bear being repeated with nothing new to show.
void SolitaireFrame::RefreshStatusBar() {
  const auto* app = dynamic_cast<SolitaireApplication*>(TheApplication);
  const StatisticsKeeper* keeper = app != nullptr ? app->Keeper() : nullptr;
  const bool shown = StatusBarShown();
  PlayAdviser* adviser = app != nullptr ? app->Adviser() : nullptr;
  // What the bar says of the position is the position's on the table now.
  if (shown && adviser != nullptr) adviser->Follow(CurrentGame());
  if (shown) {
    statusBar_->SetFields(
        StatusFields(CurrentGame(), keeper, adviser != nullptr ? adviser->StandingText() : ""));
  }
  // The clock ticks on the bar only while it runs.
  const bool ticking = shown && keeper != nullptr && keeper->ClockRunning();
  // The timer is touched only when its state has to change. Starting a running timer afresh at
  // each refresh would put off its next tick again and again.
  if (ticking != WindowTimerRuns(Handle(), StatusClockTimer)) {
    if (ticking) {
      StartWindowTimer(Handle(), StatusClockTimer, StatusClockPeriodMs);
    } else {
      StopWindowTimer(Handle(), StatusClockTimer);
    }
  }
}

void SolitaireFrame::ShowStatistics() {
  auto* app = dynamic_cast<SolitaireApplication*>(TheApplication);
  if (app == nullptr || app->Statistics() == nullptr) return;
  const PatienceGame* game = CurrentGame();
  const StatsKey shown =
      game != nullptr ? StatsKey{game->GameIdOf(), game->CurrentVariation()} : StatsKey{};
  StatisticsDialog dialog(Handle(), *app->Statistics(), shown);
  Execute(dialog);
  app->ShowStatisticsNotice();
}

std::int32_t SolitaireFrame::MinTrackHeight() const {
  // SmallestFrame gives 0 without a game, so 250 holds then; a game that needs 400 gets 400. The
  // width works the same way from 320.
  return MaxInt(250, SmallestFrame().y);
}

std::int32_t SolitaireFrame::MinTrackWidth() const {
  return MaxInt(320, SmallestFrame().x);
}

void SolitaireFrame::UpdateTitle() {
  const TableFrameHost* host = MainHost();
  if (host == nullptr) return;
  SetText(*this, GameTitle(host->Application().ProductName(), CurrentGame()));
}

void SolitaireFrame::InsertGameItems(MenuHandle gameMenu) {
  // Each goes in at the same place, the last game first, so that the menu reads in id order.
  const std::span<const GameRow> games = GameRegistry();
  for (auto row = games.rbegin(); row != games.rend(); ++row) {
    // An id this large has no command in the range that OnCommand takes for games, so it gets no
    // menu item.
    if (row->id >= GameCommandCount) continue;
    const auto slot = static_cast<std::uint16_t>(row->id);
    InsertCommandItem(gameMenu, GameItemsPosition, FirstGameCommand + slot, row->name);
    gameForCommand_[slot] = row->id;
  }
}

void SolitaireFrame::NewVariation() {
  if (TheApplication == nullptr || CurrentGame() == nullptr) return;
  // The choice travels through the settings: it is stored first, and StartGame reads it back. When
  // nothing was chosen the game in play stays as it is.
  if (ChooseAndStoreVariation(*TheApplication)) StartGame(CurrentGame()->GameIdOf());
}

void SolitaireFrame::SelectDeal(std::uint32_t number) {
  if (PatienceGame* game = CurrentGame()) game->DealByNumber(number);
}

void SolitaireFrame::ChooseDeal() {
  const PatienceGame* game = CurrentGame();
  if (game == nullptr) return;
  SelectDealDialog dialog(Handle(), game->DealNumber());
  if (Execute(dialog) == IDOK) SelectDeal(dialog.Chosen());
}

void SolitaireFrame::PlayCommand(std::uint16_t id) {
  PatienceGame* game = CurrentGame();
  if (game == nullptr) return;
  if (id == CmdUndo) {
    game->Undo();
  } else if (id == CmdRedo) {
    game->Redo();
  } else if (!game->JudgementPending()) {
    // Not under an end of the game about to be shown, which deals afresh itself.
    game->RestartDeal();
  }
}

// Commands known here answer 0 even when there is nothing to act on; the rest go on to
// FrameWindow. The toggles are tested for null because they exist only once Start has made them.
std::int32_t SolitaireFrame::OnCommand(std::uint16_t id) {
  if (id == CmdUndo || id == CmdRedo || id == CmdRestartDeal) {
    PlayCommand(id);
    return 0;
  }
  if (id == CmdStatistics) {
    ShowStatistics();
    return 0;
  }
  if (id == CmdStatusBar) {
    auto* app = dynamic_cast<SolitaireApplication*>(TheApplication);
    if (app != nullptr && app->StatusBarToggle() != nullptr) {
      app->StatusBarToggle()->Toggle();
      // Read after Toggle, so this is the new value.
      ShowStatusBar(app->StatusBarToggle()->Value());
    }
    return 0;
  }
  if (id == CmdKeepGame) {
    auto* app = dynamic_cast<SolitaireApplication*>(TheApplication);
    if (app != nullptr && app->KeepGameToggle() != nullptr) {
      app->KeepGameToggle()->Toggle();
      app->AfterKeepGameToggled();
    }
    return 0;
  }
  if (id == CmdNewGame) {
    if (PatienceGame* game = CurrentGame()) {
      game->ClearPilesSlowly();
      game->Start();
      game->DealQuietly();
    }
    return 0;
  }
  if (id == CmdNewVariation) {
    NewVariation();
    return 0;
  }
  if (id == CmdSelectDeal) {
    ChooseDeal();
    return 0;
  }
  if (id == CmdHint) {
    ShowHint();
    return 0;
  }
  if (id == CmdFinish) {
    Finish();
    return 0;
  }
  if (id == CmdBackToWinnable) {
    BackToLastWinnable();
    return 0;
  }
  if (id == CmdWinnableDeals) {
    SolitaireApplication* app = App();
    if (app != nullptr && app->WinnableDealsToggle() != nullptr) {
      app->WinnableDealsToggle()->Toggle();
      if (app->Adviser() != nullptr) {
        app->Adviser()->SetWinnableDealsOnly(app->WinnableDealsToggle()->Value());
      }
    }
    return 0;
  }
  if (id == CmdHowToPlay) {
    if (const PatienceGame* game = CurrentGame()) {
      HowToPlayDialog dialog(Handle(), *game);
      Execute(dialog);
    }
    return 0;
  }
  if (id >= FirstGameCommand && id < FirstGameCommand + GameCommandCount) {
    // The command FirstGameCommand + 4 starts the game noted in gameForCommand_[4]. The current
    // game is fetched anew afterwards, because StartGame puts another one in play, and the
    // variation dialog asks about that new game.
    StartGame(gameForCommand_[id - FirstGameCommand]);
    const PatienceGame* game = CurrentGame();
    if (TheApplication != nullptr && game != nullptr &&
        ShowVariationDialogSetting(*TheApplication) && game->MaxVariation() > 0) {
      NewVariation();
    }
    return 0;
  }
  return FrameWindow::OnCommand(id);
}

// Runs as the Game menu opens. All the games' marks are cleared first and one is set again below,
// so the mark left by an earlier game does not stay.
void SolitaireFrame::UpkeepGameMenu(MenuHandle gameMenu) {
  for (std::uint16_t i = 0; i < GameCommandCount; ++i) {
    CheckMenuCommand(gameMenu, static_cast<std::uint16_t>(FirstGameCommand + i), false);
  }
  PatienceGame* game = CurrentGame();
  // What the last input did counts before the menu says what can be taken back.
  if (game != nullptr) game->SettleHistory();
  const bool canUndo = game != nullptr && game->CanUndo();
  const bool canRedo = game != nullptr && game->CanRedo();
  EnableMenuCommand(gameMenu, CmdUndo, canUndo);
  EnableMenuCommand(gameMenu, CmdRedo, canRedo);
  // Nothing to restart while the table lies as it was dealt.
  EnableMenuCommand(gameMenu, CmdRestartDeal, canUndo || canRedo);
  if (game == nullptr) return;
  CheckMenuCommand(gameMenu, static_cast<std::uint16_t>(FirstGameCommand + game->GameIdOf()), true);
  EnableMenuCommand(gameMenu, CmdNewVariation, game->MaxVariation() > 0);
  const GameRules* rules = game->Rules();
  // ShowHint, Finish and BackToLastWinnable repeat these tests, since their commands can arrive
  // without this menu having been opened.
  const bool atRest = rules != nullptr && !game->JudgementPending() && !MoveUnderWay();
  EnableMenuCommand(gameMenu, CmdHint, atRest);
  // Makes the same search as Finish, so the item is enabled when there are moves to play out.
  // Testing atRest first also keeps a null rules pointer from being used.
  EnableMenuCommand(gameMenu, CmdFinish,
                    atRest && solver::FinishingMoves(*rules, game->Capture()).has_value());
  SolitaireApplication* app = App();
  PlayAdviser* adviser = app != nullptr ? app->Adviser() : nullptr;
  // Brings the adviser to the settled position, or Now would still speak of the one before.
  if (adviser != nullptr) adviser->Follow(game);
  // Going back needs a position proved lost, a deal not known to be hopeless from the start, and
  // at least one move to take back.
  EnableMenuCommand(gameMenu, CmdBackToWinnable,
                    atRest && adviser != nullptr &&
                        adviser->Now() == PlayAdviser::Standing::NotWinnable &&
                        !adviser->NoneWinnable() && game->CanUndo());
}

void SolitaireFrame::ShowHint() {
  PatienceGame* game = CurrentGame();
  SolitaireApplication* app = App();
  if (game == nullptr || app == nullptr || app->Adviser() == nullptr || game->Rules() == nullptr ||
      game->JudgementPending() || MoveUnderWay()) {
    return;
  }
  // The last input becomes part of the history first, so the adviser looks at the position the
  // player sees.
  game->SettleHistory();
  const std::optional<Move> move = app->Adviser()->NextHint(*game);
  if (!move) {
    ShowMessageBox(Handle(), NoMovesText, HintCaption, MessageIcon::Information);
    return;
  }
  game->ShowMove(*move);
}

// Searches for the finishing moves afresh from the captured position and plays them in order. If
// the game refuses one, the moves already played stay on the table and the answer is false.
bool SolitaireFrame::Finish() {
  PatienceGame* game = CurrentGame();
  if (game == nullptr || game->Rules() == nullptr || game->JudgementPending() || MoveUnderWay()) {
    return false;
  }
  game->SettleHistory();
  const std::optional<std::vector<Move>> moves =
      solver::FinishingMoves(*game->Rules(), game->Capture());
  if (!moves) return false;
  for (const Move& move : *moves) {
    if (!game->Play(move)) return false;
  }
  return true;
}

// Finds how far back a win still existed, works out which move threw it away, takes the moves back
// and tells the player. The move must be found before the undo, because both the captured position
// and the number of past positions describe the table as it was.
void SolitaireFrame::BackToLastWinnable() {
  PatienceGame* game = CurrentGame();
  SolitaireApplication* app = App();
  PlayAdviser* adviser = app != nullptr ? app->Adviser() : nullptr;
  if (game == nullptr || adviser == nullptr || game->Rules() == nullptr ||
      game->JudgementPending() || MoveUnderWay()) {
    return;
  }
  game->SettleHistory();
  adviser->Follow(game);
  // While the search still runs or has given up, the position is not known to be lost and nothing
  // is taken back.
  if (adviser->Now() != PlayAdviser::Standing::NotWinnable) return;
  const std::uint64_t started = SteadyMs();
  const std::optional<int> steps =
      adviser->FindLastWinnable(*game, [app, started] { app->WaitStep(started); });
  // Ends the waiting and removes the busy cursor before a message box can appear.
  app->WaitStep(0);
  if (!steps) {
    ShowMessageBox(Handle(), "No earlier position of this game could be proved winnable.",
                   BackCaption, MessageIcon::Information);
    return;
  }
  // The move that lost the game: the one from the position gone back to.
  const std::vector<Position> past = game->History().PastPositions();
  // Past positions are stored oldest first. With 10 of them and 3 steps, back is 7: the win was
  // there at past[7], and past[8] is what the losing move led to. With 1 step, back is 9 and there
  // is no past[10], so the position on the table takes its place. This needs steps to lie between
  // 1 and the size of past.
  const std::size_t back = past.size() - static_cast<std::size_t>(*steps);
  const Position& from = past[back];
  const Position to = back + 1 < past.size() ? past[back + 1] : game->Capture();
  std::string lostBy;
  std::vector<std::string> names;
  for (int i = 0; i < from.PileCount(); ++i) {
    const Pile* pile = game->PileAt(i);
    // An index without a pile still gets an empty name, so that the names stay in step with the
    // pile numbers used by the moves.
    names.push_back(pile != nullptr ? pile->Name() : std::string());
  }
  // What is at hand is positions, not the moves between them. So each legal move is tried on a
  // copy, and the first whose result equals the next position is described. If none matches,
  // lostBy stays empty.
  for (const Move& move : game->Rules()->LegalMoves(from)) {
    Position after = from;
    if (game->Rules()->Apply(after, move) && after == to) {
      lostBy = MoveDescription(from, move, to, names);
      break;
    }
  }
  if (!game->Undo(*steps)) return;
  // The table is drawn in its earlier position before the box opens, so the player sees what the
  // message is about.
  UpdateWindowNow(TableWindowOf(MainHost()) != nullptr ? TableWindowOf(MainHost())->Handle()
                                                       : WindowHandle{});
  ShowMessageBox(Handle(), WentBackText(*steps, lostBy, adviser->ProvedLost(to)), BackCaption,
                 MessageIcon::Information);
}

// The game items go into the menu before a game starts. A kept game comes first; the game named in
// the settings is started only when none could be resumed.
void SolitaireFrame::CompleteStartUp() {
  const MenuHandle gameMenu = GameMenuOf(Handle());
  InsertGameItems(gameMenu);
  InsertSeparatorBefore(gameMenu, CmdSoundEffects);
  if (TheApplication != nullptr) TheApplication->CloseGame();
  UpdateWindowNow(Handle());
  if (TheApplication != nullptr && !ResumeKeptGame()) StartGame(ReadGameId(*TheApplication));
}

std::int32_t SolitaireFrame::WindowProc(std::uint32_t message, WParam wParam, LParam lParam) {
  switch (message) {
    case WM_INITMENUPOPUP: {
      const bool systemMenu = HighWord(static_cast<std::uintptr_t>(lParam)) != 0;
      // The low word is the place of the opened menu, counted from 0, so 2 is the third one, the
      // Game menu. The high word is not 0 for the window's own system menu.
      if (systemMenu || LowWord(static_cast<std::uintptr_t>(lParam)) != 2) return 1;
      UpkeepGameMenu(MenuFromParam(wParam));
      return 0;
    }
    case GameOverMessage:
      // The game is looked up when the message arrives, so nothing is shown if there is none by
      // then. The two cases below do the same.
      if (PatienceGame* game = CurrentGame()) game->ShowGameOver();
      return 0;
    case GameWonMessage:
      if (PatienceGame* game = CurrentGame()) game->ShowWon();
      return 0;
    case GameBlockedMessage:
      if (PatienceGame* game = CurrentGame()) game->ShowBlocked();
      return 0;
    case StartUpMessage:
      CompleteStartUp();
      return 0;
    case WM_TIMER:
      if (wParam == StatusClockTimer) RefreshStatusBar();
      return 0;
    case SolverAnswersMessage:
      if (SolitaireApplication* app = App()) app->OnSolverAnswers();
      return 0;
    case WM_ENDSESSION:
      // Nothing may be lost if the session ends now; should it go on, so does the game.
      if (wParam != 0) {
        if (auto* app = dynamic_cast<SolitaireApplication*>(TheApplication)) app->KeepGame();
      }
      return 0;
    default:
      return FrameWindow::WindowProc(message, wParam, lParam);
  }
}

SolitaireApplication::SolitaireApplication(std::unique_ptr<SettingsBackend> settings)
    : TabletopApplication("Solitaire", std::move(settings)) {}

// The chooser and the listener both hold this object, so they are taken away before anything is
// torn down. KeepGame then reads the time and the moves from the keeper, which is why EndOfRun
// comes after it, and the game itself is dropped last because all of these still read it.
SolitaireApplication::~SolitaireApplication() {
  SetDealChooser({});
  if (keeper_) keeper_->SetChangeListener({});
  if (const PatienceGame* game = CurrentGame()) {
    WriteInteger("", "GameId", game->GameIdOf());
    // A win not yet announced is a win all the same; a deal not kept for the next run is
    // left unwon.
    if (keeper_ && game->JudgementPending() && game->IsWon()) keeper_->OnWon(*game);
    const bool kept = KeepGame();
    if (keeper_) keeper_->EndOfRun(kept);
    DropCurrentGame();
  }
}

// The game gives the position and its history; the time and the moves are the keeper's and are
// added only while it has a deal in play. Otherwise those two stay as Keep left them.
std::optional<KeptGame> SolitaireApplication::KeepCurrent() {
  PatienceGame* game = CurrentGame();
  if (game == nullptr) return std::nullopt;
  std::optional<KeptGame> kept = game->Keep();
  if (kept && keeper_ && keeper_->InPlay()) {
    kept->playedMs = keeper_->PlayedMs();
    kept->moves = keeper_->Moves();
  }
  return kept;
}

// Unlike the keeping at idle, this flushes the store at once, and when there is nothing to keep it
// forgets what was stored, so that no older game is taken up at the next start. The answer says
// whether a game was kept.
bool SolitaireApplication::KeepGame() {
  PatienceGame* game = CurrentGame();
  if (game == nullptr || !keptStore_) return false;
  std::optional<KeptGame> kept;
  if (KeepGameOn() && keptStore_->HasSlot()) kept = KeepCurrent();
  if (kept) {
    keptStore_->Keep(KeptGameText(*kept));
    // Notes the state just kept, so that the next idle does not keep the same one again.
    keptStamp_ = game->HistoryStamp();
  } else {
    keptStore_->Forget();
  }
  keptStore_->Flush();
  return kept.has_value();
}

void SolitaireApplication::OnIdle() {
  PatienceGame* game = CurrentGame();
  // What the last input did is an action now, as it would be at the next input: counted,
  // shown and kept.
  if (game != nullptr) game->SettleHistory();
  FollowSolver();
  if (SolitaireFrame* frame = Frame()) frame->RefreshStatusBar();
  if (game != nullptr) ShowStatisticsNotice();
  if (game != nullptr && winnableNoticeDue_) {
    // Cleared before the box opens, so that coming back here while it is open does not show it a
    // second time.
    winnableNoticeDue_ = false;
    ShowMessageBox(FrameHandle(), NoWinnableDealText, WinnableDealsCaption,
                   MessageIcon::Information);
  }
  if (game == nullptr || !keptStore_ || !KeepGameOn()) return;
  // Idle comes often, so the game is written out as text only when its history has changed since
  // the last keeping.
  if (game->HistoryStamp() == keptStamp_) return;
  // None while no deal is in play or an end of the game is about to be shown: the file
  // keeps the position before, and the new deal that follows is kept in its turn.
  const std::optional<KeptGame> kept = KeepCurrent();
  if (!kept) return;
  keptStamp_ = game->HistoryStamp();
  keptStore_->Keep(KeptGameText(*kept));
}

// Lets the adviser look at the table, then passes on what it knows of the deal. A verdict is
// handed over only while the keeper has none and is on the same deal number as the table, so one
// deal's answer is not booked to another and a known verdict is left alone.
void SolitaireApplication::FollowSolver() {
  if (!adviser_) return;
  const PatienceGame* game = CurrentGame();
  adviser_->Follow(game);
  if (game != nullptr && keeper_ && keeper_->InPlay() &&
      keeper_->DealNumber() == game->DealNumber() && keeper_->Verdict() == DealVerdict::Unknown) {
    const DealVerdict verdict = adviser_->DealStanding();
    if (verdict != DealVerdict::Unknown) {
      keeper_->SetVerdict(StatsKey{game->GameIdOf(), game->CurrentVariation()}, game->DealNumber(),
                          verdict);
    }
  }
}

void SolitaireApplication::OnSolverAnswers() {
  if (!solver_) return;
  // Answers are collected first; only then can the adviser read them and the bar show the new
  // standing.
  solver_->Collect();
  FollowSolver();
  if (SolitaireFrame* frame = Frame()) frame->RefreshStatusBar();
}

// One step of a wait that began at startedMs, as read by SteadyMs; 0 ends the wait and takes the
// cursor away. A wait begun at 1000 shows the busy cursor at the first step from 1000 +
// BusyCursorAfterMs on, so short waits pass without it.
void SolitaireApplication::WaitStep(std::uint64_t startedMs) {
  if (startedMs == 0) {
    busy_.reset();
    return;
  }
  if (!busy_ && SteadyMs() - startedMs >= BusyCursorAfterMs) {
    busy_ = std::make_unique<BusyCursor>();
    busy_->Show();
  }
  // The windows are served meanwhile; the player's input waits. Not as an animation's
  // sleep, which would hold the very search waited for.
  WaitUntilTick(TickCount() + 1);
}

// Gives a number only when the option is on and the enabled solver can answer for this game and
// variation; otherwise it leaves the choice open.
std::optional<std::uint32_t> SolitaireApplication::ChooseDeal(const CardGame& game) {
  if (!adviser_ || !adviser_->WinnableDealsOnly()) return std::nullopt;
  const SolverGame key{game.GameIdOf(), game.CurrentVariation()};
  if (!SolverService::Solves(key) || !solver_ || !solver_->Enabled()) return std::nullopt;
  const std::uint64_t started = SteadyMs();
  bool proved = false;
  const std::uint32_t number = adviser_->TakeDeal(
      key, WinnableDealWaitMs, [this, started] { WaitStep(started); }, proved);
  WaitStep(0);
  // The number is used even when it is not proved. The message about it waits for OnIdle, since
  // the deal is only being chosen here.
  if (!proved) winnableNoticeDue_ = true;
  return number;
}

void SolitaireApplication::ContinueKeptDeal(const KeptGame& kept) {
  const PatienceGame* game = CurrentGame();
  if (game == nullptr || !keeper_) return;
  // A game kept before play was timed has made at least the moves it can undo.
  keeper_->Continue(*game, kept.playedMs.value_or(0),
                    kept.moves.value_or(static_cast<std::uint32_t>(kept.past.size())));
}

void SolitaireApplication::ShowStatisticsNotice() {
  if (!statistics_) return;
  if (const std::optional<SetAsideNotice> notice = statistics_->TakeSetAsideNotice()) {
    ShowMessageBox(FrameHandle(), StatisticsSetAsideText(notice->movedTo), StatisticsCaption,
                   MessageIcon::Information);
  }
}

bool SolitaireApplication::KeepGameOn() const {
  return keepGame_ != nullptr && keepGame_->Value();
}

void SolitaireApplication::AfterKeepGameToggled() {
  // Without this, a game that has not moved since it was last kept would not be kept again when
  // the option is turned back on, because OnIdle would find its stamp unchanged.
  keptStamp_ = 0;
  if (!KeepGameOn() && keptStore_) keptStore_->Forget();
}

// Makes the services in the order they lean on each other: the base comes first because the
// frame's handle is needed, the keeper works on the statistics store, and the adviser works on the
// solver.
void SolitaireApplication::Start() {
  TabletopApplication::Start();
  keptStore_ = std::make_unique<KeptGameStore>(Backend());
  statistics_ = std::make_unique<StatisticsStore>(Backend().DataFiles());
  keeper_ = std::make_unique<StatisticsKeeper>(*statistics_);
  keeper_->SetChangeListener([this] {
    if (SolitaireFrame* frame = Frame()) frame->RefreshStatusBar();
  });
  const WindowHandle frame = FrameHandle();
  keepGame_ = std::make_unique<MenuToggle>(*this, CmdKeepGame, WindowMenu(frame), "",
                                           KeepGameSetting, true);
  statusBar_ = std::make_unique<MenuToggle>(*this, CmdStatusBar, WindowMenu(frame), "",
                                            StatusBarSetting, false);
  winnableDeals_ = std::make_unique<MenuToggle>(*this, CmdWinnableDeals, WindowMenu(frame), "",
                                                WinnableDealsSetting, false);
  solver_ = std::make_unique<SolverService>(frame, SolverAnswersMessage, SearchNowMs, SearchOtherMs,
                                            SearchBytes);
  // KELTO_SOLVER=off runs the program without its solver, to measure what it costs.
  if (const char* solver = std::getenv("KELTO_SOLVER");
      solver != nullptr && std::string_view(solver) == "off") {
    solver_->SetEnabled(false);
  }
  adviser_ = std::make_unique<PlayAdviser>(*solver_);
  adviser_->SetDealNumberSource([] { return NextRandom(); });
  // The adviser starts without this option, so the value the toggle begins with has to be passed
  // on once here; later changes come through OnCommand.
  adviser_->SetWinnableDealsOnly(winnableDeals_->Value());
  SetDealChooser([this](const CardGame& game) { return ChooseDeal(game); });
  // Showing the bar fills its fields from the keeper and the adviser, so it waits until both
  // exist.
  if (statusBar_->Value() && Frame() != nullptr) Frame()->ShowStatusBar(true);
  RedrawMenuBar(frame);
  UpdateWindowNow(frame);
  AfterStart();
}

// Cancelling gives back the variation in play and leaves the setting for showing the dialog
// untouched; that setting is written only on OK.
std::int32_t SolitaireApplication::ChooseVariation() {
  const PatienceGame* game = CurrentGame();
  if (game == nullptr) return 0;
  VariationDialog dialog(FrameHandle(), ShowVariationDialogSetting(*this), *game);
  if (Execute(dialog) != IDOK) return game->CurrentVariation();
  WriteBool("", "ShowVariationDialog", dialog.ShowAgain());
  return dialog.Chosen();
}

void SolitaireApplication::CloseGame() {
  if (CurrentGame() != nullptr) ReleaseCurrentGame();
  TabletopApplication::CloseGame();
}

void SolitaireApplication::InitMainWindow() {
  auto host = std::make_unique<TableFrameHost>(*this, false);
  auto frame = std::make_unique<SolitaireFrame>();
  CreateFrameWindow(*frame, Name());
  const std::string imagePath = ReadString("Tabletop", "ImagePath", "");
  std::unique_ptr<Bitmap> picture = imagePath.empty() ? nullptr : LoadBitmapFile(imagePath);
  const bool useImage = ReadBool("Tabletop", "UseImage", false);
  auto table = std::make_unique<TableWindow>(picture.get(), useImage);
  // The table was given a plain pointer to the picture, so the host takes over the ownership to
  // keep it alive. Moving the unique_ptr does not move the bitmap, and the table's pointer stays
  // valid.
  host->KeepPicture(std::move(picture));
  host->SetWindow(std::move(frame));
  host->SetTable(std::move(table));
  SetMainFrame(std::move(host));
}

std::string SolitaireApplication::HomePageAddress() {
  return KELTO_HOME_PAGE_ADDRESS;
}

std::string SolitaireApplication::DonationPageAddress() {
  return KELTO_DONATION_PAGE_ADDRESS;
}

// Null before the main frame is set, or when its window is of another type; callers here test for
// that.
SolitaireFrame* SolitaireApplication::Frame() const {
  return MainFrame() != nullptr ? dynamic_cast<SolitaireFrame*>(MainFrame()->Window()) : nullptr;
}

}  // namespace kelto
