// The scripted driver: runs the whole program (application object, frame, table, menus
// and dialogs) under script control and prints what happens.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <iosfwd>
#include <memory>
#include <optional>
#include <streambuf>
#include <string>

#include "engine/move.h"
#include "platform/input_simulation.h"
#include "platform/sound.h"
#include "script.h"

class QObject;

namespace kelto {
class ModalView;
class SettingsBackend;
class Pile;
class SolitaireApplication;
class TableItem;
class TableWindow;
struct MenuItemInfo;
struct Point;
}  // namespace kelto

namespace kelto::drive {

// The folder for the driver's temporary files: $TMPDIR's, or the system's own when
// $TMPDIR names none that is there.
std::string TemporaryFolder();

struct DriverOptions {
  // Stands for every per-user folder of the program ($XDG_CONFIG_HOME, $XDG_STATE_HOME).
  std::string configDir;
  std::uint32_t seed = 1;
  bool realTime = false;
};

// Hands what is written on to target a line at a time, with every occurrence of one text
// shown as a name for it: the driver's files folder shows as "@FILES@", so that what it
// prints does not depend on where the folder was made.
class MaskingBuffer : public std::streambuf {
 public:
  explicit MaskingBuffer(std::ostream& target) : target_(target) {}
  void Mask(std::string text, std::string shownAs);

 protected:
  int_type overflow(int_type ch) override;
  int sync() override;

 private:
  void Emit();

  std::ostream& target_;
  std::string line_;
  std::string masked_;
  std::string shownAs_;
};

// Runs one script's commands against the program. In every line "@FILES@" stands for a
// folder of the driver's own, made empty for the run and removed after it, where the
// picture commands make their files.
class Driver : public SoundRecorder {
 public:
  Driver(DriverOptions options, std::ostream& out);
  ~Driver() override;
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

  // Parses and runs one line; a malformed line or a command that cannot be done prints
  // "error: <line>".
  void RunLine(const std::string& line);
  // Shuts a still running program down (as closing it would) at the end of the script.
  void Finish();
  bool HadError() const { return hadError_; }

  // What random play looks at between inputs: whether the program runs, its table (none
  // while it does not run) and whether its frame is minimized.
  bool Running() const { return app_ != nullptr; }
  TableWindow* Table() const;
  bool FrameMinimized() const;
  // Every command of the frame's menus, as they stand.
  std::vector<std::uint16_t> MenuCommands() const;

  // The sound service's report.
  void OnPlay(std::string_view name, SoundMode mode) override;
  // The desktop's report of an address being opened.
  void OnOpenAddress(const std::string& address);

 private:
  bool Execute(const Command& command);
  void Error(const std::string& line);

  bool Start();
  bool Quit();
  // Dispatches every message waiting (and the paints they cause) until the program is
  // idle, or until the quit message arrives.
  void Pump();
  // Prints the frame's title when it changed since it was last printed.
  void PollTitle();

  bool Resize(std::int32_t width, std::int32_t height);
  bool Show(std::int32_t command);
  bool MenuCommand(std::int32_t id);
  // Deals the deal number written (as Select Deal reads it) in the current game.
  bool Deal(const std::string& number);
  // The figures of a game and variation (game -1: the one in play), as the store has them.
  bool Stats(std::int32_t game, std::int32_t variation);
  bool StatusBarText();
  // The solver's verdict on the deal in play, given by hand.
  bool Verdict(const std::string& verdict);
  // The solver beside play runs (it asks nothing until a script wants it, so that what
  // the program shows does not hang on how fast it answers).
  bool SolverOn(bool on);
  bool Winnable();
  bool WaitSolver();
  // The move a hint shows now, as its play line; with apply, the hint shown last on this
  // position (else the one a hint shows now) is played.
  bool Hint(bool apply);
  // The play line of a move.
  std::string PlayLine(const Move& move) const;
  bool Key(const KeyChord& chord);
  bool Menu(std::int32_t position);
  // The items with these command ids, each after what opening its popup does; false when
  // no popup of the frame's menu bar holds one of them.
  bool MenuItem(const std::vector<std::uint16_t>& ids);
  void PrintMenuItem(const MenuItemInfo& item);
  // Mouse input at table client coordinates; a move holds the left button while it is
  // pressed.
  bool MouseInput(MouseAction action, std::int32_t x, std::int32_t y);
  bool Click(std::int32_t x, std::int32_t y);
  bool DoubleClick(std::int32_t x, std::int32_t y);
  bool RightClick(std::int32_t x, std::int32_t y);
  bool Drag(const ItemRef& item, std::int32_t position, const ItemRef& target);
  bool SetPile(const ItemRef& item, const std::vector<Card>& cards);
  // The rules' legal moves, each as the play line that makes it.
  bool Moves();
  // A move made without the mouse; refused when the rules do not allow it.
  bool Play(const Move& move);
  // The move a play line names; none when a pile it names is no pile of the game.
  std::optional<Move> PlayMove(const Command& command) const;
  // How a play line names a pile of the game: its name and number, or its index when it
  // has no name.
  std::string PileRef(int pileIndex) const;
  // The same for a pile on the table.
  std::string PileRef(const Pile& pile) const;
  // Where the keyboard's focus is: "focus Tableau#3 5", or "focus none".
  bool Focus();
  // Every item, or only those listed; with their anchors and bounds, or without.
  bool Dump(const std::vector<ItemRef>& only, bool geometry);
  bool State();
  bool WindowState();
  bool Settings();
  // While the program runs, its own settings and per-user files; else a store on the same
  // folders, kept in own.
  SettingsBackend& PerUserStore(std::unique_ptr<SettingsBackend>& own) const;
  bool Shot(const std::string& file);
  // Shows a per-user file (absent, or its size in lines and its first line), or changes it:
  // "cut" keeps its first n bytes, "write" replaces it by text and a newline, "move" gives
  // it another name (not one a file has).
  bool UserFile(const Command& command);
  bool Signal(const std::string& name);
  // A width x height bitmap file of four coloured quarters: red top left, green top right,
  // blue bottom left, yellow bottom right.
  bool MakePicture(const std::string& path, std::int32_t width, std::int32_t height);
  // Something at path that is no picture: "empty", "truncated", "pastend" (the rows run
  // past the end of the file), "png" (a PNG picture), "fifo", "folder" or "device" (a link
  // to /dev/zero).
  bool MakeBadPicture(const std::string& path, const std::string& kind);
  // The red, green and blue of the table's pixel at (x, y).
  bool Pixel(std::int32_t x, std::int32_t y);

  // The item a script names (none when there is no such item) and the points the item
  // commands aim at: the middle of the shown part of card P, and of the top card (or the
  // empty place).
  TableItem* Item(const ItemRef& ref) const;
  static Point ShownCardCentre(const Pile& pile, int position);
  static Point TopCentre(TableItem& item);

  // The modal responder.
  void OnModal(ModalView& modal);
  void AnswerDialog(ModalView& modal);
  void AnswerMessageBox(ModalView& modal);
  void AnswerFileChooser(ModalView& modal);
  // Every control that shows something as it is now; all false leaves out those that
  // nothing addresses (the fixed labels).
  void PrintControls(const ModalView& modal, bool all);
  // The next queued answer when it is of kind (and, for dialogs, for templateId).
  std::optional<Answer> TakeAnswer(AnswerKind kind, std::int32_t templateId);

  DriverOptions options_;
  MaskingBuffer outBuffer_;
  std::ostream out_;
  std::string filesFolder_;
  std::unique_ptr<SolitaireApplication> app_;
  std::unique_ptr<QObject> addressHandler_;
  std::deque<Answer> answers_;
  std::string lastTitle_;
  bool titleShown_ = false;
  bool hadError_ = false;
  // The quit message has arrived; the program is shut down after the current command.
  bool quitArrived_ = false;
  // The left button is down (between a press and its release).
  bool leftHeld_ = false;
  bool solverOn_ = false;
  bool solverPaused_ = false;
  std::chrono::steady_clock::time_point elapsedFrom_ = std::chrono::steady_clock::now();
  std::optional<std::pair<std::int32_t, std::int32_t>> pendingSize_;
};

}  // namespace kelto::drive
