// The scripted driver's language: one command a line, parsed into Command values, and the
// text forms of what the driver prints (quoted texts, cards, key chords).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cards/card.h"
#include "cards/card_text.h"

namespace kelto::drive {

enum class CommandKind {
  Start,
  Resize,
  Maximize,
  Restore,
  Minimize,
  MenuCommand,  // command ID
  Key,          // key CTRL+N
  Menu,         // menu N
  MenuItem,     // menuitem ID...: those items of the frame's menus, as their popup shows them
  Press,
  Move,
  Release,
  Click,
  DoubleClick,
  RightClick,
  Drag,  // drag I:P J
  Tap,   // tap I, and dtap, rtap: the item's top card
  DoubleTap,
  RightTap,
  Answer,
  SetPile,
  Dump,
  Cards,  // like Dump, without the geometry
  State,
  Window,  // the frame's placement and the table's size
  Settings,
  Store,  // store SECTION/NAME VALUE
  Shot,
  Pixel,       // pixel X Y: the table's colour there
  Picture,     // picture PATH W H: writes a W x H bitmap file
  BadPicture,  // badpicture PATH KIND: makes something at PATH that is no picture
  Quit,
  Close,       // the frame's close box
  EndSession,  // the session manager asks every program to save its work
  Signal,      // signal TERM: the process gets a termination signal (TERM, HUP, INT)
  Moves,       // moves: the legal moves of the position, each as the play line that makes it
  Play,        // play I P J: carry card P of I with what lies on it onto J, without the mouse
  PlayClick,   // play click I [P]: click card P (the top card) of I, without the mouse
  UserFile,    // userfile NAME [cut N | write TEXT | move NEW]: shown or changed
  Deal,        // deal N: deal number N in the current game, as Select Deal does
  Wait,        // wait MS: the clock moves on by MS milliseconds, as if the player waited
  Stats,       // stats [GAME [VARIATION]]: the statistics' figures, one "name = value" a line
  StatusBar,   // statusbar: the status bar's texts, or that it is hidden
  Verdict,     // verdict winnable|unwinnable|unknown: of the deal in play, as the solver's
  Solver,      // solver on|off|pause: the solver runs, asks nothing (at first), or keeps what
               // it is asked without searching until it is on again
  Winnable,    // winnable: the solver's word on the position (winnable, not winnable, undecided)
  WaitSolver,  // wait-solver: until the solver has nothing more to search
  Hint,        // hint [apply]: the move a hint shows, as its play line (or none); apply plays it
  Elapsed,     // elapsed: real milliseconds since the last elapsed (for timing scripts only)
  Focus,       // focus: where the keys are (the pile and its chosen card), or none
};

// What a queued answer is for.
enum class AnswerKind { Modal, MessageBox, FileChooser };

// One action worked on a modal dialog: on a control, or a key (Enter, Escape) or the
// close box; or a look, while it is open, at its controls, at a pixel of the table or at
// the frame's placement.
struct ModalAction {
  enum class Kind {
    Click,
    Check,
    Uncheck,
    Scroll,
    Type,
    Enter,
    Escape,
    CloseBox,
    Show,
    Pixel,
    Window,
    Wait  // the clock moves on by position milliseconds while the modal waits
  };
  Kind kind = Kind::Click;
  std::int32_t control = 0;
  std::uint16_t code = 0;     // Scroll: the SB_ request
  std::int32_t position = 0;  // Scroll: the thumb's position
  std::int32_t x = 0;         // Pixel
  std::int32_t y = 0;
  std::string text;  // Type: what the field holds after
};

// An answer waiting for the next modal of its kind.
struct Answer {
  AnswerKind kind = AnswerKind::Modal;
  std::int32_t templateId = 0;       // Modal
  std::vector<ModalAction> actions;  // Modal
  std::int32_t button = 0;           // MessageBox
  std::int32_t waitMs = 0;           // MessageBox: how long the box is read before
  std::optional<std::string> path;   // FileChooser; nothing for cancel
  std::string line;                  // the script line, for reporting
};

// A key with modifiers, as WM_KEYDOWN reports the key.
struct KeyChord {
  std::uint32_t key = 0;
  bool control = false;
  bool shift = false;
  bool alt = false;
};

// A table item as a script names it: by its index in the table's item list ("3"), or by
// its name and which of the items of that name it is, counted from 1 in table order
// ("Tableau#3", "Foundation#1").
struct ItemRef {
  std::int32_t index = -1;
  std::string name;
  std::int32_t number = 0;
};

std::optional<ItemRef> ParseItemRef(std::string_view word);

struct Command {
  CommandKind kind = CommandKind::Dump;
  std::int32_t a = 0;  // first number: W, ID, N, X
  std::int32_t b = 0;  // second number: H, Y, P
  ItemRef item;        // I: Tap, DoubleTap, RightTap, Drag, SetPile
  ItemRef target;      // J: Drag
  KeyChord chord;
  Answer answer;
  std::vector<Card> cards;
  std::vector<ItemRef> items;             // Dump, Cards: none for every item
  std::vector<std::uint16_t> commandIds;  // MenuItem
  std::string file;                       // Shot, Picture, BadPicture
  std::string section;                    // Store
  std::string name;
  std::string value;  // Store; BadPicture: the kind; Deal: the number as written
};

// What parsing a line gives: nothing for a blank or comment line, a command, or an error.
struct ParseResult {
  std::optional<Command> command;
  bool error = false;
};

ParseResult ParseLine(std::string_view line);

// Splits a line at blanks; a word in double quotes may hold blanks, and in it a backslash
// before a quote or a backslash stands for that character. Answers nothing for an
// unterminated quote.
std::optional<std::vector<std::string>> SplitWords(std::string_view line);

// Whole decimal numbers with an optional sign that fit 32 bits.
std::optional<std::int32_t> ParseNumber(std::string_view word);

// "CTRL+N", "SHIFT+F1", "ESCAPE", case ignored.
std::optional<KeyChord> ParseKeyChord(std::string_view word);

// text in double quotes; ", \ and control characters escaped (\", \\, \n, \t, \xNN).
std::string Quoted(std::string_view text);

}  // namespace kelto::drive
