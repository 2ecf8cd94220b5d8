#include "inputs.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "app/frame_application.h"
#include "app/how_to_play.h"
#include "app/select_deal_dialog.h"
#include "app/solitaire_application.h"
#include "app/tabletop_dialog.h"
#include "app/variation_dialog.h"
#include "driver.h"
#include "engine/game.h"
#include "platform/messages.h"
#include "table/drag.h"
#include "table/pile.h"
#include "table/pile_info_dialog.h"
#include "table/table_window.h"
#include "table_view.h"

namespace kelto::monkey {

namespace {

// The modal dialogs of the program and the controls an answer may work on.
struct DialogControls {
  // Written into the answer line as the number after "answer modal".
  int templateId;
  std::vector<int> controls;
};
// The Information box's "Check for Updates ..." button.
constexpr int CheckForUpdatesButton = 101;
const std::array<DialogControls, 6> Dialogs{{
    {500, {IDOK, CheckForUpdatesButton}},
    {PileInfoDialogId, {IDOK, IDCANCEL}},
    {VariationDialogId,
     {IDOK, IDCANCEL, FirstVariationButton, FirstVariationButton + 1, ShowAgainCheckBox}},
    {TabletopDialogId, {IDOK, IDCANCEL, UseImageCheckBox, BrowseButton}},
    {SelectDealDialogId, {IDOK, IDCANCEL}},
    {HowToPlayDialogId, {IDOK, HowToPlayTextId}},
}};

// What a player might type as a deal number: numbers at both ends of the range and
// beyond, and what is no number at all.
constexpr std::array<std::string_view, 10> DealTexts{
    "1", "0", "4294967295", "4294967296", "-1", "abc", "\"\"", "\" 42 \"", "12.5", "007"};

constexpr std::array<std::string_view, 16> Keys{
    "CTRL+N", "CTRL+R", "ESCAPE", "ENTER",  "SPACE",  "F1",       "F2", "TAB",
    "ALT+F4", "N",      "DELETE", "LEFT",   "CTRL+Q", "SHIFT+F1", "H",  "F"};

// The keys that play: moving the focus, choosing how deep to take, picking up and
// putting down, putting back; and the same with a modifier, which leaves them to the
// menus. Repeated by how often a player presses them.
constexpr std::array<std::string_view, 18> PlayKeys{
    "RIGHT",  "RIGHT",      "LEFT",      "TAB",        "SHIFT+TAB",   "UP",
    "DOWN",   "UP",         "SPACE",     "SPACE",      "ENTER",       "SPACE",
    "ESCAPE", "CTRL+RIGHT", "ALT+SPACE", "CTRL+ENTER", "SHIFT+SPACE", "SHIFT+RIGHT"};

}  // namespace

InputMaker::InputMaker(std::uint32_t seed, int game) : random_(seed), game_(game) {}

// Gives 0 to n - 1. For n of 1 or less it returns 0 without a draw, so the distribution never gets
// an upper bound below its lower one. Callers still have to rule out an empty list before using
// the result as an index.
int InputMaker::Below(int n) {
  return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(random_);
}

// Both ends can come up; lo must not be above hi, which the distribution does not allow.
int InputMaker::Between(int lo, int hi) {
  return std::uniform_int_distribution<int>(lo, hi)(random_);
}

bool InputMaker::Chance(double p) {
  return std::bernoulli_distribution(p)(random_);
}

std::vector<std::string> InputMaker::Opening() const {
  return {"resize 800 600", "start", "command " + std::to_string(FirstGameCommand + game_)};
}

std::string InputMaker::Next(const drive::Driver& driver) {
  if (!driver.Running()) return "start";
  const PatienceGame* game = CurrentGame();
  // Away from the game of this pass: back to it soon.
  if (game != nullptr && game->GameIdOf() != game_ && Chance(0.15)) {
    return "command " + std::to_string(FirstGameCommand + game_);
  }
  if (aim_ || keyRun_ > 0) return KeyLine(driver);
  const int roll = Below(1000);
  if (roll < 360) return MouseLine(driver);
  // Keys come in runs, as a player's do: the mouse's next press takes the focus away.
  if (roll < 420) {
    const PatienceGame* played = CurrentGame();
    const std::vector<Move> moves = played != nullptr && played->Rules() != nullptr
                                        ? played->Rules()->LegalMoves(played->Capture())
                                        : std::vector<Move>{};
    if (!moves.empty() && Chance(0.6)) {
      const Move& move = moves[static_cast<std::size_t>(Below(static_cast<int>(moves.size())))];
      aim_ = KeyAim{move.IsClick(), move.pile, move.index, move.target, 0};
    } else {
      keyRun_ = Between(1, 12);
    }
    return KeyLine(driver);
  }
  if (roll < 760) return PileLine(driver);
  if (roll < 820) return PlayLine(driver);
  if (roll < 900) return CommandLine(driver);
  if (roll < 950) return AnswerLine();
  if (roll < 965)
    return std::string("key ") + std::string(Keys[static_cast<std::size_t>(Below(Keys.size()))]);
  if (roll < 980) return "menu " + std::to_string(Below(4) - (Chance(0.1) ? 1 : 0));
  if (roll < 983) return Chance(0.5) ? "quit" : "close";
  return WindowLine();
}

std::string InputMaker::KeyLine(const drive::Driver& driver) {
  if (aim_) {
    if (std::optional<std::string> key = AimedKey(driver)) return "key " + *key;
    aim_.reset();
  }
  if (keyRun_ > 0) --keyRun_;
  return std::string("key ") +
         std::string(PlayKeys[static_cast<std::size_t>(Below(PlayKeys.size()))]);
}

std::optional<std::string> InputMaker::AimedKey(const drive::Driver& driver) {
  KeyAim& aim = *aim_;
  const PatienceGame* game = CurrentGame();
  const TableWindow* table = driver.Table();
  // Gone by the time it is reached (the deal changed, a dialog came), or out of the keys'
  // reach: left for other inputs.
  if (game == nullptr || table == nullptr || ++aim.keys > 60) return std::nullopt;
  const Pile* from = game->PileAt(aim.from);
  const Pile* to = aim.click ? nullptr : game->PileAt(aim.to);
  if (from == nullptr || (!aim.click && to == nullptr)) return std::nullopt;
  // The first key shows the focus.
  if (!table->FocusShown() || table->Focus().pile == nullptr) return "RIGHT";
  const Pile* at = table->Focus().pile;
  const std::vector<Pile*> stops = table->FocusStops();
  const auto toward = [&](const Pile* target) -> std::optional<std::string> {
    const auto place = [&](const Pile* pile) {
      return static_cast<int>(std::find(stops.begin(), stops.end(), pile) - stops.begin());
    };
    const int count = static_cast<int>(stops.size());
    const int here = place(at);
    const int there = place(target);
    if (there == count) return std::nullopt;
    const int ahead = here == count ? 1 : (there - here + count) % count;
    if (ahead <= count - ahead) return Chance(0.8) ? "RIGHT" : "TAB";
    return Chance(0.8) ? "LEFT" : "SHIFT+TAB";
  };
  const DragState& drag = TheDragState();
  const bool lifted = drag.byKeys && drag.dragging;
  const char* act = Chance(0.7) ? "SPACE" : "ENTER";
  if (!lifted) {
    if (at != from) return toward(from);
    const int chosen = table->Focus().index;
    if (!aim.click && chosen > aim.index) return "UP";
    if (!aim.click && chosen < aim.index) return "DOWN";
    // A click is made; a carry goes on once the cards are up.
    if (aim.click || aim.keys > 50) aim_.reset();
    return act;
  }
  if (at != to) return toward(to);
  aim_.reset();
  // Now and then the player thinks better of it.
  return Chance(0.1) ? "ESCAPE" : act;
}

std::string InputMaker::MouseLine(const drive::Driver& driver) {
  const TableWindow* table = driver.Table();
  const int width = table != nullptr ? table->ClientWidthOf() : 800;
  const int height = table != nullptr ? table->ClientHeightOf() : 600;
  int x = 0;
  int y = 0;
  // Mostly on a card of some pile, else anywhere, outside the table too.
  std::vector<Rect> cards;
  if (table != nullptr) {
    table->Items().ForEach([&](TableItem& item) {
      if (const auto* pile = dynamic_cast<const Pile*>(&item)) {
        for (int i = 1; i <= pile->Count(); ++i) cards.push_back(pile->CardRect(i));
        // Card positions count from 1. An empty pile adds the place of its first card, so that
        // empty piles are hit as well.
        if (pile->Count() == 0) cards.push_back(pile->CardRect(1));
      }
    });
  }
  if (!cards.empty() && Chance(0.7)) {
    const Rect& r = cards[static_cast<std::size_t>(Below(static_cast<int>(cards.size())))];
    // The right and bottom edges lie outside the card: left 10 and right 81 give 10 to 80. The max
    // keeps the range valid for a rectangle without width or height.
    x = Between(r.left, std::max(r.left, r.right - 1));
    y = Between(r.top, std::max(r.top, r.bottom - 1));
  } else {
    x = Between(-60, width + 60);
    y = Between(-60, height + 60);
  }
  const std::string at = ' ' + std::to_string(x) + ' ' + std::to_string(y);
  // Each line is drawn without regard to the last, so a release may come with no press before it,
  // and a press may be followed by anything.
  const int roll = Below(100);
  if (roll < 18) return "press" + at;
  if (roll < 50) return "move" + at;
  if (roll < 66) return "release" + at;
  if (roll < 80) return "click" + at;
  if (roll < 96) return "dclick" + at;
  return "rclick" + at;
}

std::string InputMaker::PlayLine(const drive::Driver& driver) {
  const PatienceGame* game = CurrentGame();
  const TableWindow* table = driver.Table();
  if (game == nullptr || table == nullptr || game->Rules() == nullptr || MoveUnderWay()) {
    return PileLine(driver);
  }
  // Mostly a move the rules allow, now and then one they may refuse; piles by their
  // place on the table, which every pile has.
  const std::vector<Move> moves = game->Rules()->LegalMoves(game->Capture());
  const auto ref = [&](int pile) {
    const Pile* at = game->PileAt(pile);
    return std::to_string(at != nullptr ? std::max(table->Items().IndexOf(at), 0) : 0);
  };
  if (moves.empty() || Chance(0.1)) {
    const int items = table->Items().Count();
    return "play " + std::to_string(Below(items)) + ' ' + std::to_string(Between(1, 8)) + ' ' +
           std::to_string(Below(items));
  }
  const Move& move = moves[static_cast<std::size_t>(Below(static_cast<int>(moves.size())))];
  if (move.IsClick()) return "play click " + ref(move.pile);
  return "play " + ref(move.pile) + ' ' + std::to_string(move.index) + ' ' + ref(move.target);
}

std::string InputMaker::PileLine(const drive::Driver& driver) {
  const TableWindow* table = driver.Table();
  if (table == nullptr) return "start";
  const drive::TableView view = drive::ReadTable(*table);
  // Points into view.piles, so view has to outlive it.
  std::vector<const drive::PileView*> shown;
  for (const drive::PileView& pile : view.piles) {
    if (pile.shown && !pile.name.empty()) shown.push_back(&pile);
  }
  if (shown.empty()) return "click 1 1";
  // Draws afresh on each call, so a drag may end on the pile it started from.
  auto any = [&]() -> const drive::PileView& {
    return *shown[static_cast<std::size_t>(Below(static_cast<int>(shown.size())))];
  };
  const drive::PileView& pile = any();
  const int roll = Below(100);
  // An empty pile has no card to drag; its rolls below 55 fall through to the tap.
  if (roll < 55 && !pile.cards.empty()) {
    const int count = static_cast<int>(pile.cards.size());
    // Mostly the face-up part, where moves start.
    int position = count;
    if (Chance(0.5))
      position = Between(1, count);
    else if (Chance(0.7)) {
      position = count;
      // Position counts from 1, so position - 2 is the index of the card beneath. With five cards,
      // the top three face up, the walk can go from 5 to 4 to 3 and stops there, as index 1 is
      // face down. Testing position > 1 first keeps the index from going below 0.
      while (position > 1 && IsFaceUp(pile.cards[static_cast<std::size_t>(position - 2)]) &&
             Chance(0.6)) {
        --position;
      }
    }
    return "drag " + pile.ref + ':' + std::to_string(position) + ' ' + any().ref;
  }
  if (roll < 80) return "tap " + pile.ref;
  if (roll < 96) return "dtap " + pile.ref;
  return "rtap " + pile.ref;
}

std::string InputMaker::CommandLine(const drive::Driver& driver) {
  // New comes often, undo and redo more often still; else any command of the menus as
  // they stand (every game, the variations, the toggles, the dialogs, the addresses, and
  // whatever else they offer), and now and then one that no menu holds.
  if (Chance(0.3)) return Chance(0.5) ? "command " + std::to_string(CmdNewGame) : "key CTRL+N";
  // Undo and redo walk the game back and forth through what was played.
  if (Chance(0.4)) return Chance(0.6) ? "key CTRL+Z" : "key CTRL+Y";
  // A deal of the driver's own choosing, or now and then a number that is none.
  if (Chance(0.05)) {
    return "deal " +
           (Chance(0.8)
                ? std::to_string(random_())
                : std::string(DealTexts[static_cast<std::size_t>(Below(DealTexts.size()))]));
  }
  const std::vector<std::uint16_t> commands = driver.MenuCommands();
  if (commands.empty() || Chance(0.03)) return "command " + std::to_string(Between(0, 1500));
  return "command " +
         std::to_string(
             commands[static_cast<std::size_t>(Below(static_cast<int>(commands.size())))]);
}

std::string InputMaker::AnswerLine() {
  if (Chance(0.3)) return "answer messagebox " + std::to_string(Chance(0.5) ? IDOK : IDCANCEL);
  // The background's file chooser: nothing chosen, or a file that is not there.
  if (Chance(0.1))
    return Chance(0.5) ? "answer filechooser cancel" : "answer filechooser missing.bmp";
  const DialogControls& dialog = Dialogs[static_cast<std::size_t>(Below(Dialogs.size()))];
  std::string line = "answer modal " + std::to_string(dialog.templateId);
  const int actions = Between(1, 3);
  for (int k = 0; k < actions; ++k) {
    const int roll = Below(10);
    if (roll < 2) {
      line += " enter";
    } else if (roll < 4) {
      line += " escape";
    } else if (roll < 5) {
      line += " closebox";
    } else if (dialog.templateId == SelectDealDialogId && roll >= 8) {
      line += " type " + std::to_string(DealNumberField) + ' ' +
              std::string(DealTexts[static_cast<std::size_t>(Below(DealTexts.size()))]);
    } else if (dialog.templateId == TabletopDialogId && roll == 9) {
      // The colour bars take a position, also one beyond their ends.
      line += " scroll " + std::to_string(Between(RedBar, BlueBar)) + ' ' +
              std::to_string(Between(-5, 260));
    } else {
      const int control =
          dialog
              .controls[static_cast<std::size_t>(Below(static_cast<int>(dialog.controls.size())))];
      line += (roll < 8      ? " click "
               : Chance(0.5) ? " check "
                             : " uncheck ") +
              std::to_string(control);
    }
  }
  return line;
}

std::string InputMaker::WindowLine() {
  // Of 100 rolls 30 change the window's state, 45 give an ordinary size, 18 a tiny one and 7 a
  // very large one.
  const int roll = Below(100);
  if (roll < 12) return "minimize";
  if (roll < 24) return "restore";
  if (roll < 30) return "maximize";
  int width = 0;
  int height = 0;
  if (roll < 75) {
    width = Between(300, 1400);
    height = Between(220, 1000);
  } else if (roll < 93) {
    // Below the smallest size the frame allows.
    width = Between(1, 300);
    height = Between(1, 220);
  } else {
    width = Between(1400, 4000);
    height = Between(1000, 3000);
  }
  return "resize " + std::to_string(width) + ' ' + std::to_string(height);
}

}  // namespace kelto::monkey
