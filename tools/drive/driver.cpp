/*
 * Runs script lines against the solitaire program inside this process and writes what happens as
 * lines of text. RunLine parses a line and hands it to Execute, and commands that give the program
 * input then call Pump, which works through the message queue until the program is at rest, so the
 * next line meets a settled state. Sounds, opened addresses and modal windows come back through
 * hooks that the constructor installs, and they print in between. A modal opens while the command
 * that caused it is still running, so its answer has to be queued by an earlier line.
 */
#include "driver.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QImage>
#include <QObject>
#include <QUrl>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>

#include "app/kept_game_store.h"
#include "app/play_adviser.h"
#include "app/program.h"
#include "app/select_deal_dialog.h"
#include "app/solver_service.h"
#include "app/solitaire_application.h"
#include "app/statistics_keeper.h"
#include "app/statistics_store.h"
#include "app/status_bar.h"
#include "cards/random.h"
#include "engine/game.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/graphics_qt.h"
#include "platform/input_simulation.h"
#include "platform/menus.h"
#include "platform/modal_responder.h"
#include "platform/session.h"
#include "platform/settings_backend.h"
#include "platform/window_system.h"
#include "table/drag.h"
#include "table/layout.h"
#include "table/pile.h"
#include "table/table_window.h"

namespace kelto::drive {

// Takes the desktop's requests to open an address instead of a browser.
class AddressHandler : public QObject {
  Q_OBJECT

 public:
  explicit AddressHandler(Driver& driver) : driver_(driver) {}

 public slots:
  // The desktop services call this slot by the name "Open" given as a string in the Driver
  // constructor. Renaming it here alone still compiles but breaks the call at run time.
  void Open(const QUrl& url) { driver_.OnOpenAddress(url.toString().toStdString()); }

 private:
  // Not owned. The Driver owns this handler and unregisters it from the desktop services in its
  // destructor, so the reference stays good for as long as the slot can be called.
  Driver& driver_;
};

namespace {

// The steps a drag moves the mouse in between press and release.
constexpr int DragSteps = 8;
// The constructor registers these schemes and the destructor unregisters them from the same list.
// An address with another scheme does not reach AddressHandler.
constexpr std::string_view AddressSchemes[] = {"http", "https", "mailto"};

// Returns one of four fixed words for a message box's icon line. An icon whose text is none of the
// three known names is passed over, which ends in "none".
const char* IconName(const std::vector<ModalControl>& controls) {
  for (const ModalControl& control : controls) {
    if (control.kind == ControlKind::Icon && control.id == -1) {
      if (control.text == "warning") return "warning";
      if (control.text == "error") return "error";
      if (control.text == "information") return "information";
    }
  }
  return "none";
}

// Tells PrintControls where a checked flag deserves an "[x]"; for other kinds of control the flag
// is not printed.
bool IsCheckable(ControlKind kind) {
  return kind == ControlKind::AutoCheckBox || kind == ControlKind::AutoRadioButton;
}

// Writes the four edges, not a position and size: a 71 by 96 card at 10,20 comes out as
// "10,20,81,116".
std::string RectText(const Rect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}

// Halves are cut to whole pixels: edges 10 and 81 give 45.
Point Centre(const Rect& r) {
  return Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Stands for the scratch folder in both directions: RunLine replaces it with the real path, and
// the output buffer turns the path back into it. The folder's name differs from run to run, but
// the printed text does not.
constexpr std::string_view FilesName = "@FILES@";

// An empty `from` is found at every position, so without the early return the loop would not end.
// MaskingBuffer::Emit depends on that return when there is no text to mask.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  if (from.empty()) return;
  // The search goes on behind the inserted text, so a replacement that itself contains `from` is
  // not replaced again.
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

QByteArray Encoded(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

// Replaces an existing file, and writes an empty one for empty bytes, which MakeBadPicture uses.
// The stream's state after the write covers a failed open too, because writing to an unopened
// stream also fails.
bool WriteFile(const std::string& path, const QByteArray& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.constData(), bytes.size());
  return static_cast<bool>(file);
}

}  // namespace

// Uses the overload that reports through an error code, since the plain one would throw when the
// named folder does not exist.
std::string TemporaryFolder() {
  std::error_code error;
  const std::filesystem::path named = std::filesystem::temp_directory_path(error);
  if (!error) return named.string();
  // $TMPDIR names a folder that is not there (or no folder): the system's own will do.
  return P_tmpdir;
}

void MaskingBuffer::Mask(std::string text, std::string shownAs) {
  masked_ = std::move(text);
  shownAs_ = std::move(shownAs);
}

// Gathers characters until the newline, so that a path arriving in several writes is whole when
// Emit searches for it. An eof argument carries no character and is answered with a non-eof value,
// which means success.
MaskingBuffer::int_type MaskingBuffer::overflow(int_type ch) {
  if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
  line_ += traits_type::to_char_type(ch);
  if (ch == '\n') Emit();
  return ch;
}

// Reached through a flush of the stream: sends on even a line that has no newline yet. Returning
// -1 sets the bad bit on the stream that was flushed, so a failure of the target shows there.
int MaskingBuffer::sync() {
  Emit();
  target_.flush();
  return target_ ? 0 : -1;
}

void MaskingBuffer::Emit() {
  ReplaceAll(line_, masked_, shownAs_);
  target_ << line_;
  line_.clear();
}

// Sets up the surroundings only; the program itself is created by Start. The hooks installed here
// hold pointers to this object, so the destructor has to take each of them out again.
Driver::Driver(DriverOptions options, std::ostream& out)
    : options_(std::move(options)), outBuffer_(out), out_(&outBuffer_) {
  // mkdtemp overwrites the six X's in place and creates the folder, so it needs the string's own
  // writable storage. When it fails, filesFolder_ is not set and RunLine leaves @FILES@ in the
  // script line as it stands.
  std::string folder = (std::filesystem::path(TemporaryFolder()) / "kelto-drive-XXXXXX").string();
  if (::mkdtemp(folder.data()) != nullptr) {
    filesFolder_ = folder;
    outBuffer_.Mask(filesFolder_, std::string(FilesName));
  }
  // Chosen before the program modules start. With the virtual clock, scripts move time on
  // themselves through their wait commands and answers.
  SetVirtualClock(!options_.realTime);
  StartProgramModules();
  InstallSoundRecorder(this);
  addressHandler_ = std::make_unique<AddressHandler>(*this);
  for (const std::string_view scheme : AddressSchemes) {
    QDesktopServices::setUrlHandler(
        QString::fromUtf8(scheme.data(), static_cast<int>(scheme.size())), addressHandler_.get(),
        "Open");
  }
  SetModalResponder([this](ModalView& modal) { OnModal(modal); });
}

// The program is ended first, while the hooks are still in place, so a sound or modal window
// during its shutdown is still handled and printed. The hooks go next, and the scratch folder
// last, once the program can no longer use it.
Driver::~Driver() {
  Finish();
  SetModalResponder({});
  for (const std::string_view scheme : AddressSchemes) {
    QDesktopServices::unsetUrlHandler(
        QString::fromUtf8(scheme.data(), static_cast<int>(scheme.size())));
  }
  InstallSoundRecorder(nullptr);
  out_.flush();
  if (!filesFolder_.empty()) {
    std::error_code error;
    // The error code keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(filesFolder_, error);
  }
}

// A line that cannot be parsed and a command that returns false print the same error, with the
// line as it was written rather than with the folder filled in. A line that yields neither an
// error nor a command does nothing.
void Driver::RunLine(const std::string& line) {
  std::string expanded = line;
  if (!filesFolder_.empty()) ReplaceAll(expanded, FilesName, filesFolder_);
  const ParseResult parsed = ParseLine(expanded);
  if (parsed.error) {
    Error(line);
  } else if (parsed.command && !Execute(*parsed.command)) {
    Error(line);
  }
  // Catches a title changed by a command that did not go through Pump.
  PollTitle();
  // The program has ended (Quit, the close box): its destructor chain runs now.
  if (quitArrived_) Finish();
  out_.flush();
}

// Ends the program if there is one and may be called again without harm, as the destructor does
// after a quit. Clearing quitArrived_ is needed for a later Start: Pump does nothing while it is
// set.
void Driver::Finish() {
  quitArrived_ = false;
  leftHeld_ = false;
  if (!app_) return;
  // reset() empties app_ before it runs the destructor, so a PollTitle called from a hook during
  // shutdown returns at once instead of asking a half-destroyed program for its frame. Messages
  // still queued for the old windows are dropped afterwards, so they cannot reach the next
  // program.
  app_.reset();
  DiscardMessages();
  out_.flush();
}

void Driver::Error(const std::string& line) {
  out_ << "error: " << line << '\n';
  hadError_ = true;
}

// Polls the title first, so a title that changed before the sound is also printed before it.
// OnOpenAddress and OnModal keep the same order.
void Driver::OnPlay(std::string_view name, SoundMode mode) {
  PollTitle();
  out_ << "sound " << name << ' ' << SoundModeName(mode) << '\n';
}

void Driver::OnOpenAddress(const std::string& address) {
  PollTitle();
  out_ << "open-address " << Quoted(address) << '\n';
}

// Prints a title once per change. titleShown_ lets the first title of a newly started program
// through even if it equals the last one of the program before. The frame may be gone while app_
// still exists, hence the window check.
void Driver::PollTitle() {
  if (!app_) return;
  const WindowHandle frame = FrameHandleOf(*app_);
  if (!IsWindow(frame)) return;
  const std::string title = WindowTitle(frame);
  if (titleShown_ && title == lastTitle_) return;
  lastTitle_ = title;
  titleShown_ = true;
  out_ << "title " << Quoted(title) << '\n';
}

// Returning false makes RunLine print the error line. Commands that work without a running program
// come first; the check before the switch refuses the others, so the methods called from there may
// use app_ without testing it.
bool Driver::Execute(const Command& command) {
  if (command.kind == CommandKind::Start) return Start();
  if (command.kind == CommandKind::Answer) {
    answers_.push_back(command.answer);
    return true;
  }
  if (command.kind == CommandKind::Settings) return Settings();
  if (command.kind == CommandKind::Store) {
    // While the program runs, its own backend is written, so script and program work on one store.
    // Otherwise a backend is made for this statement and destroyed at its end.
    if (app_) {
      app_->Backend().Set(command.section, command.name, command.value);
    } else {
      MakeDesktopSettings(options_.configDir)->Set(command.section, command.name, command.value);
    }
    return true;
  }
  if (command.kind == CommandKind::UserFile) return UserFile(command);
  if (command.kind == CommandKind::Wait) {
    // A negative wait would turn into a huge one in the unsigned cast: -1 becomes 4294967295.
    if (command.a < 0) return false;
    AdvanceVirtualClock(static_cast<std::uint32_t>(command.a));
    if (app_) Pump();
    return true;
  }
  if (command.kind == CommandKind::Picture) return MakePicture(command.file, command.a, command.b);
  if (command.kind == CommandKind::BadPicture) return MakeBadPicture(command.file, command.value);
  // Before the start there is no window to resize, so the size is kept and Start applies it. A
  // second such line replaces the first.
  if (command.kind == CommandKind::Resize && !app_) {
    if (command.a <= 0 || command.b <= 0) return false;
    pendingSize_ = std::make_pair(command.a, command.b);
    return true;
  }
  // Everything else needs the running program.
  if (!app_) return false;
  switch (command.kind) {
    case CommandKind::Resize:
      return Resize(command.a, command.b);
    case CommandKind::Maximize:
      return Show(SW_SHOWMAXIMIZED);
    case CommandKind::Restore:
      return Show(SW_RESTORE);
    case CommandKind::Minimize:
      return Show(SW_MINIMIZE);
    case CommandKind::MenuCommand:
      return MenuCommand(command.a);
    case CommandKind::Key:
      return Key(command.chord);
    case CommandKind::Menu:
      return Menu(command.a);
    case CommandKind::MenuItem:
      return MenuItem(command.commandIds);
    case CommandKind::Press:
      return MouseInput(MouseAction::LeftDown, command.a, command.b);
    case CommandKind::Move:
      return MouseInput(MouseAction::Move, command.a, command.b);
    case CommandKind::Release:
      return MouseInput(MouseAction::LeftUp, command.a, command.b);
    case CommandKind::Click:
      return Click(command.a, command.b);
    case CommandKind::DoubleClick:
      return DoubleClick(command.a, command.b);
    case CommandKind::RightClick:
      return RightClick(command.a, command.b);
    case CommandKind::Drag:
      return Drag(command.item, command.b, command.target);
    case CommandKind::Tap:
    case CommandKind::DoubleTap:
    case CommandKind::RightTap: {
      TableItem* item = Item(command.item);
      if (item == nullptr) return false;
      // Aims at the top card, or at the middle of the item's bounds when it has no cards, and then
      // goes through the same path as the commands that give coordinates.
      const Point p = TopCentre(*item);
      if (command.kind == CommandKind::Tap) return Click(p.x, p.y);
      if (command.kind == CommandKind::DoubleTap) return DoubleClick(p.x, p.y);
      return RightClick(p.x, p.y);
    }
    case CommandKind::SetPile:
      return SetPile(command.item, command.cards);
    case CommandKind::Dump:
      return Dump(command.items, true);
    case CommandKind::Cards:
      return Dump(command.items, false);
    case CommandKind::State:
      return State();
    case CommandKind::Window:
      return WindowState();
    case CommandKind::Shot:
      return Shot(command.file);
    case CommandKind::Pixel:
      return Pixel(command.a, command.b);
    case CommandKind::Quit:
      return Quit();
    case CommandKind::Close:
      if (!SimulateCloseBox(FrameHandleOf(*app_))) return false;
      Pump();
      return true;
    case CommandKind::EndSession:
      SimulateSessionSave();
      Pump();
      return true;
    case CommandKind::Signal:
      return Signal(command.name);
    case CommandKind::Moves:
      return Moves();
    case CommandKind::Play:
    case CommandKind::PlayClick: {
      const std::optional<Move> move = PlayMove(command);
      return move && Play(*move);
    }
    case CommandKind::Deal:
      return Deal(command.value);
    case CommandKind::Focus:
      return Focus();
    case CommandKind::Stats:
      return Stats(command.a, command.b);
    case CommandKind::StatusBar:
      return StatusBarText();
    case CommandKind::Verdict:
      return Verdict(command.value);
    case CommandKind::Solver:
      // 0 turns the solver off, 1 turns it on and running, 2 turns it on but paused. The pause is
      // set before SolverOn enables the solver, and both settings are kept for the next Start.
      solverPaused_ = command.a == 2;
      if (app_ && app_->Solver() != nullptr) app_->Solver()->SetPaused(solverPaused_);
      return SolverOn(command.a != 0);
    case CommandKind::Winnable:
      return Winnable();
    case CommandKind::WaitSolver:
      return WaitSolver();
    case CommandKind::Hint:
      return Hint(command.a != 0);
    case CommandKind::Elapsed: {
      // Measured on the steady clock and not on the virtual one: the real milliseconds since the
      // previous elapsed command, whatever the script's waits added up to.
      const auto now = std::chrono::steady_clock::now();
      out_ << "elapsed "
           << std::chrono::duration<double, std::milli>(now - elapsedFrom_).count() << '\n';
      elapsedFrom_ = now;
      return true;
    }
    default:
      return false;
  }
}

// Fails while a program is running. The solver settings and the window size given by earlier lines
// can be applied only after app_->Start(), and the closing Pump brings the program to rest before
// the next line.
bool Driver::Start() {
  if (app_) return false;
  DiscardMessages();
  titleShown_ = false;
  app_ = std::make_unique<SolitaireApplication>(MakeDesktopSettings(options_.configDir));
  // Seeded once the application has seeded it from the clock, and before anything its
  // start does can draw from it: the first deal is the first draw.
  SeedRandom(options_.seed);
  app_->Start();
  if (app_->Solver() != nullptr) {
    app_->Solver()->SetEnabled(solverOn_);
    app_->Solver()->SetPaused(solverPaused_);
  }
  // The size is taken out of pendingSize_ before it is used, so it applies to this start and not
  // to a later one.
  if (pendingSize_) {
    const auto [width, height] = *pendingSize_;
    pendingSize_.reset();
    Resize(width, height);
  }
  Pump();
  return true;
}

// Posts the menu's quit command. The result is false if the program is still running once the
// queue is empty, for instance because it asked and was told to stay. The program object itself is
// destroyed afterwards by RunLine.
bool Driver::Quit() {
  PostWindowMessage(FrameHandleOf(*app_), WM_COMMAND, MakeWParam(CmdQuit, 0), 0);
  Pump();
  return quitArrived_;
}

// Stands in for the program's message loop. It returns after one OnIdle with the queue empty, or
// as soon as the quit message has been taken; what OnIdle posts waits for the next Pump. Once
// quitArrived_ is set, further calls return without touching app_.
void Driver::Pump() {
  Message message;
  while (!quitArrived_) {
    while (PeekNextMessage(message)) {
      if (!TranslateAccelerator(FrameHandleOf(*app_), app_->Accelerators(), message)) {
        DispatchWindowMessage(message);
      }
      // Asked after each message, so a title change is printed between the other events in the
      // order it happened.
      PollTitle();
    }
    // Messages still pending although none could be peeked mean that the quit message is next, and
    // that is left to GetNextMessage below.
    if (PendingMessages() == 0) {
      // The program's loop would now wait for input: it is at rest.
      app_->OnIdle();
      return;
    }
    // The quit message is at the head of the queue: take it as the loop would.
    if (GetNextMessage(message)) {
      DispatchWindowMessage(message);
    } else {
      quitArrived_ = true;
    }
  }
}

// The size given is that of the frame's client area, and the outer size is worked out from it, so
// the result does not depend on how thick the window's borders are.
bool Driver::Resize(std::int32_t width, std::int32_t height) {
  if (width <= 0 || height <= 0) return false;
  const WindowHandle frame = FrameHandleOf(*app_);
  const Point outer = OuterSizeForClient(frame, width, height);
  SetWindowSize(frame, outer.x, outer.y);
  Pump();
  return true;
}

bool Driver::Show(std::int32_t command) {
  ShowNativeWindow(FrameHandleOf(*app_), command);
  Pump();
  return true;
}

bool Driver::MenuCommand(std::int32_t id) {
  // The id travels in the low 16 bits of the message parameter. Without this check 0x10001 would
  // be cut to 1 and run another command.
  if (id < 0 || id > 0xFFFF) return false;
  PostWindowMessage(FrameHandleOf(*app_), WM_COMMAND, MakeWParam(static_cast<std::uint16_t>(id), 0),
                    0);
  Pump();
  return true;
}

// Needs a game on the table, since the number picks a deal of that game. Text that is no deal
// number fails before anything changes.
bool Driver::Deal(const std::string& number) {
  const std::optional<std::uint32_t> deal = ParseDealNumber(number);
  SolitaireFrame* frame = app_->Frame();
  if (!deal || frame == nullptr || CurrentGame() == nullptr) return false;
  frame->SelectDeal(*deal);
  Pump();
  return true;
}

bool Driver::Stats(std::int32_t game, std::int32_t variation) {
  StatisticsStore* store = app_->Statistics();
  if (store == nullptr) return false;
  StatsKey key{game, variation};
  // A negative game number means the game being played, in its current variation; the variation
  // passed in is then ignored.
  if (game < 0) {
    const PatienceGame* current = CurrentGame();
    if (current == nullptr) return false;
    key = StatsKey{current->GameIdOf(), current->CurrentVariation()};
  }
  if (!IsStatisticsGame(key)) return false;
  out_ << "stats " << key.gameId << ' ' << key.variation << '\n';
  for (const Figure& figure : FiguresOf(store->Of(key))) {
    out_ << "  " << figure.name << " = " << figure.plain << '\n';
  }
  return true;
}

bool Driver::StatusBarText() {
  const SolitaireFrame* frame = app_->Frame();
  if (frame == nullptr) return false;
  if (!frame->StatusBarShown()) {
    out_ << "statusbar hidden\n";
    return true;
  }
  out_ << "statusbar";
  for (const std::string& field : frame->Bar()->Fields()) out_ << ' ' << Quoted(field);
  out_ << '\n';
  return true;
}

bool Driver::Verdict(const std::string& verdict) {
  StatisticsKeeper* keeper = app_->Keeper();
  const PatienceGame* game = CurrentGame();
  if (keeper == nullptr || game == nullptr) return false;
  // A word other than the two named ones sets the verdict to Unknown, so a script can also take a
  // verdict back.
  const DealVerdict given = verdict == "WINNABLE"     ? DealVerdict::Winnable
                            : verdict == "UNWINNABLE" ? DealVerdict::NotWinnable
                                                      : DealVerdict::Unknown;
  keeper->SetVerdict(StatsKey{game->GameIdOf(), game->CurrentVariation()}, game->DealNumber(),
                     given);
  Pump();
  return true;
}

// The key goes to the window with the keyboard focus, or to the frame if none has it. Accelerators
// work as well, because Pump offers each message to them before dispatching it.
bool Driver::Key(const KeyChord& chord) {
  WindowHandle target = KeyboardFocus();
  if (!target) target = FrameHandleOf(*app_);
  std::uint8_t modifiers = 0;
  if (chord.control) modifiers |= AccelControl;
  if (chord.shift) modifiers |= AccelShift;
  if (chord.alt) modifiers |= AccelAlt;
  if (!SimulateKey(target, chord.key, modifiers)) return false;
  Pump();
  return true;
}

bool Driver::Menu(std::int32_t position) {
  const WindowHandle frame = FrameHandleOf(*app_);
  const MenuHandle popup = PrepareBarPopup(frame, position);
  if (!popup) return false;
  for (const MenuItemInfo& item : MenuItems(popup)) PrintMenuItem(item);
  Pump();
  return true;
}

// Prints the present state of the given commands without running them. The ids are handled in
// order, so those ahead of an unknown id have already been printed when the command fails.
bool Driver::MenuItem(const std::vector<std::uint16_t>& ids) {
  const WindowHandle frame = FrameHandleOf(*app_);
  const MenuHandle bar = WindowMenu(frame);
  for (const std::uint16_t id : ids) {
    std::int32_t position = 0;
    while (position < MenuItemCount(bar) && !FindMenuCommand(SubMenu(bar, position), id)) {
      ++position;
    }
    if (position == MenuItemCount(bar)) return false;
    // The popup is brought up to date as it would be before it shows.
    const MenuHandle popup = PrepareBarPopup(frame, position);
    // Looked up a second time, in the prepared popup, so that text, check mark and grey state are
    // the updated ones. An item that is no longer there after the update fails the command.
    const std::optional<MenuItemInfo> item = FindMenuCommand(popup, id);
    if (!item) return false;
    PrintMenuItem(*item);
    Pump();
  }
  return true;
}

void Driver::PrintMenuItem(const MenuItemInfo& item) {
  if (item.separator) {
    out_ << "menuitem -\n";
    return;
  }
  out_ << "menuitem " << item.id << ' ' << Quoted(item.text);
  if (item.checked) out_ << " [x]";
  if (!item.enabled) out_ << " [grey]";
  out_ << '\n';
}

// Sends one mouse event in the table window's coordinates and pumps, so the program has reacted
// before the next event of a gesture. leftHeld_ outlives the call, because press, move and release
// can be separate script lines.
bool Driver::MouseInput(MouseAction action, std::int32_t x, std::int32_t y) {
  // Once the program has ended, the rest of a gesture goes nowhere.
  if (quitArrived_) return true;
  TableWindow* table = Table();
  if (table == nullptr) return false;
  if (action == MouseAction::LeftDown) leftHeld_ = true;
  if (action == MouseAction::LeftUp) leftHeld_ = false;
  // Only a move reports the left button as held; presses and releases are sent without key flags.
  const std::uint32_t keys = action == MouseAction::Move && leftHeld_ ? MK_LBUTTON : 0;
  if (!SimulateMouse(table->Handle(), action, x, y, keys)) return false;
  Pump();
  return true;
}

bool Driver::Click(std::int32_t x, std::int32_t y) {
  return MouseInput(MouseAction::LeftDown, x, y) && MouseInput(MouseAction::LeftUp, x, y);
}

// Follows the order in which a window system reports a double click: the second press arrives as a
// double-click event in place of another press, and has its own release.
bool Driver::DoubleClick(std::int32_t x, std::int32_t y) {
  return MouseInput(MouseAction::LeftDown, x, y) && MouseInput(MouseAction::LeftUp, x, y) &&
         MouseInput(MouseAction::LeftDoubleClick, x, y) && MouseInput(MouseAction::LeftUp, x, y);
}

bool Driver::RightClick(std::int32_t x, std::int32_t y) {
  return MouseInput(MouseAction::RightDown, x, y) && MouseInput(MouseAction::RightUp, x, y);
}

// Positions count from 1 to the pile's Count(), which is the top card. The press lands on the part
// of the card that is in sight, since the middle of a covered card would hit the one above it.
bool Driver::Drag(const ItemRef& item, std::int32_t position, const ItemRef& target) {
  auto* pile = dynamic_cast<Pile*>(Item(item));
  TableItem* to = Item(target);
  if (pile == nullptr || to == nullptr || position < 1 || position > pile->Count()) return false;
  const Point from = ShownCardCentre(*pile, position);
  if (!MouseInput(MouseAction::LeftDown, from.x, from.y)) return false;
  if (quitArrived_) return true;
  // Where the cards are let go is asked once they are picked up: the target may have moved.
  const Point end = TopCentre(*to);
  for (int step = 1; step <= DragSteps; ++step) {
    // Multiplying before dividing spreads the rounding, and the last step lands exactly on the
    // target: from 100 to 150 the moves go to 106, 112, 118 and so on up to 150.
    const std::int32_t x = from.x + (end.x - from.x) * step / DragSteps;
    const std::int32_t y = from.y + (end.y - from.y) * step / DragSteps;
    if (!MouseInput(MouseAction::Move, x, y)) return false;
  }
  return MouseInput(MouseAction::LeftUp, end.x, end.y);
}

std::string Driver::PileRef(int pileIndex) const {
  const PatienceGame* game = CurrentGame();
  const Pile* pile = game != nullptr ? game->PileAt(pileIndex) : nullptr;
  return pile != nullptr ? PileRef(*pile) : "?";
}

// Builds the reference that Item() resolves: the list index for a nameless pile, otherwise the
// name and its number among the items of that name. With items Row, Row, Deck, Row the last one is
// "Row#3". Items that are not piles count too if they share the name, as they do in Item().
std::string Driver::PileRef(const Pile& pile) const {
  TableWindow* table = Table();
  if (table == nullptr) return "?";
  const TableItemList& items = table->Items();
  const int at = items.IndexOf(&pile);
  if (at < 0) return "?";
  if (pile.Name().empty()) return std::to_string(at);
  int number = 0;
  for (int i = 0; i <= at; ++i) number += items.At(i).Name() == pile.Name() ? 1 : 0;
  return pile.Name() + '#' + std::to_string(number);
}

bool Driver::Focus() {
  const TableWindow* table = Table();
  if (table == nullptr) return false;
  const TableFocus& focus = table->Focus();
  // A focus that is remembered but not drawn, or whose pile is not on this table, counts as no
  // focus.
  if (!table->FocusShown() || focus.pile == nullptr || focus.pile->Table() != table) {
    out_ << "focus none\n";
  } else {
    out_ << "focus " << PileRef(*focus.pile) << ' ' << focus.index << '\n';
  }
  return true;
}

// Turns a script's pile references into the game's own pile numbers, which differ from the table's
// item numbers. Whether the move is legal is not decided here: PatienceGame::Play judges that, and
// its refusal fails the command.
std::optional<Move> Driver::PlayMove(const Command& command) const {
  const PatienceGame* game = CurrentGame();
  if (game == nullptr) return std::nullopt;
  const auto* pile = dynamic_cast<const Pile*>(Item(command.item));
  const int from = pile != nullptr ? game->PileIndex(*pile) : -1;
  if (from < 0) return std::nullopt;
  if (command.kind == CommandKind::PlayClick) {
    // The top card, or the empty pile, unless a card is named.
    const int index = command.b >= 0 ? command.b : pile->Count();
    return Move::Click(from, index);
  }
  const auto* target = dynamic_cast<const Pile*>(Item(command.target));
  const int to = target != nullptr ? game->PileIndex(*target) : -1;
  if (to < 0 || command.b < 1 || command.b > 255) return std::nullopt;
  return Move::Carry(from, command.b, to);
}

// Writes piles in the form that Item() resolves, so a printed hint or legal move names its piles
// the way a script does.
std::string Driver::PlayLine(const Move& move) const {
  if (move.IsCarry()) {
    return "play " + PileRef(move.pile) + ' ' + std::to_string(int{move.index}) + ' ' +
           PileRef(move.target);
  }
  return "play click " + PileRef(move.pile) + ' ' + std::to_string(int{move.index});
}

// Remembers the choice even when there is no solver to tell, and succeeds then too; Start passes
// it on to the next program.
bool Driver::SolverOn(bool on) {
  solverOn_ = on;
  if (!app_ || app_->Solver() == nullptr) return true;
  app_->Solver()->SetEnabled(on);
  app_->FollowSolver();
  return true;
}

// Reports what is known at this moment without waiting, so "undecided" is a normal answer; wait
// for the solver first to get a settled one. It switches the solver on if it was off, and fails
// when there is no standing to report.
bool Driver::Winnable() {
  if (!app_ || app_->Adviser() == nullptr) return false;
  if (!solverOn_) SolverOn(true);
  app_->FollowSolver();
  switch (app_->Adviser()->Now()) {
    case PlayAdviser::Standing::Winnable:
      out_ << "winnable\n";
      return true;
    case PlayAdviser::Standing::NotWinnable:
      out_ << "not winnable\n";
      return true;
    case PlayAdviser::Standing::None:
      return false;
    default:
      break;
  }
  out_ << "undecided\n";
  return true;
}

bool Driver::WaitSolver() {
  if (!app_ || app_->Solver() == nullptr) return false;
  if (!solverOn_) SolverOn(true);
  // Waiting for a paused solver would wait for ever.
  if (solverPaused_) return false;
  SolverService& solver = *app_->Solver();
  // Waits in short slices until the solver has something, then hands the answers to the program.
  // Taking in answers can lead to new work, so the loop runs until the solver is no longer busy.
  do {
    while (!solver.Wait(50)) {
    }
    app_->OnSolverAnswers();
  } while (solver.Busy());
  Pump();
  return true;
}

// Without `apply`, asks for the next hint and shows it on the table; with it, plays a move.
// Finding no hint prints "none" and is not an error. The command is refused while a move is under
// way or a judgement is pending.
bool Driver::Hint(bool apply) {
  PatienceGame* game = CurrentGame();
  if (!app_ || game == nullptr || app_->Adviser() == nullptr || game->Rules() == nullptr ||
      MoveUnderWay() || game->JudgementPending()) {
    return false;
  }
  if (!solverOn_) SolverOn(true);
  game->SettleHistory();
  PlayAdviser& adviser = *app_->Adviser();
  adviser.Follow(game);
  // Playing takes the hint given last, if there still is one, so the move made is the one the
  // script has seen. Otherwise a new hint is fetched and played at once.
  std::optional<Move> move = apply ? adviser.LastHint() : std::nullopt;
  if (!move) move = adviser.NextHint(*game);
  if (!move) {
    out_ << "none\n";
    return true;
  }
  out_ << PlayLine(*move) << '\n';
  if (apply) return Play(*move);
  game->ShowMove(*move);
  Pump();
  return true;
}

bool Driver::Moves() {
  PatienceGame* game = CurrentGame();
  const GameRules* rules = game != nullptr ? game->Rules() : nullptr;
  // The legal moves are worked out from a capture of the position, so a move still under way is
  // refused instead of being judged halfway.
  if (rules == nullptr || MoveUnderWay()) return false;
  const std::vector<Move> moves = rules->LegalMoves(game->Capture());
  out_ << "moves " << moves.size() << '\n';
  for (const Move& move : moves) out_ << PlayLine(move) << '\n';
  return true;
}

bool Driver::Play(const Move& move) {
  PatienceGame* game = CurrentGame();
  if (game == nullptr || !game->Play(move)) return false;
  Pump();
  return true;
}

bool Driver::SetPile(const ItemRef& item, const std::vector<Card>& cards) {
  auto* pile = dynamic_cast<Pile*>(Item(item));
  if (pile == nullptr || pile->Stack() == nullptr) return false;
  CardStack& stack = *pile->Stack();
  // Checked before the stack is cleared, so a list that is too long leaves the pile as it was.
  if (cards.size() > stack.Capacity()) return false;
  stack.Clear();
  for (std::size_t i = 0; i < cards.size(); ++i) {
    stack.Push(cards[i]);
    // Some stacks turn what they receive; the script says exactly what lies there.
    stack.CardRef(static_cast<int>(i) + 1) = cards[i];
  }
  // Nor did any of them come to lie there by being turned up.
  if (auto* runs = dynamic_cast<RunPile*>(pile)) runs->ClearRunStarts();
  pile->Refresh();
  TableWindow* table = Table();
  if (table != nullptr) {
    table->InvalidateArea(Rect{0, 0, table->ClientWidthOf(), table->ClientHeightOf()});
  }
  // A position laid out by the script is where play begins: it is nothing to undo.
  if (PatienceGame* game = CurrentGame()) game->RestartHistory();
  Pump();
  return true;
}

// The listed references are resolved before anything is printed, so one bad reference gives just
// the error line. The items come out in table order, whatever order was asked for, and an empty
// list means the whole table. Without `geometry` the lines do not depend on the window's size.
bool Driver::Dump(const std::vector<ItemRef>& only, bool geometry) {
  TableWindow* table = Table();
  if (table == nullptr) return false;
  const TableItemList& items = table->Items();
  std::vector<const TableItem*> listed;
  for (const ItemRef& ref : only) {
    const TableItem* item = Item(ref);
    if (item == nullptr) return false;
    listed.push_back(item);
  }
  for (int i = 0; i < items.Count(); ++i) {
    TableItem& item = items.At(i);
    if (!listed.empty() && std::find(listed.begin(), listed.end(), &item) == listed.end()) continue;
    const auto* pile = dynamic_cast<const Pile*>(&item);
    const char* kind = pile != nullptr                              ? "pile"
                       : dynamic_cast<CardSizer*>(&item) != nullptr ? "sizer"
                                                                    : "item";
    out_ << "item " << i << ' ' << kind << ' ' << Quoted(item.Name()) << " #" << item.Number();
    if (geometry) {
      const Point anchor = item.Anchor();
      out_ << " at " << anchor.x << ',' << anchor.y << " bounds " << RectText(item.Bounds());
    }
    out_ << ' ' << (item.IsShown() ? "shown" : "hidden") << ' '
         << (item.IsEnabled() ? "enabled" : "disabled") << ' ';
    std::vector<Card> cards;
    if (pile != nullptr) {
      for (int c = 1; c <= pile->Count(); ++c) cards.push_back(pile->CardAt(c));
    }
    out_ << cards.size() << ':';
    if (!cards.empty()) out_ << ' ' << CardsText(cards);
    out_ << '\n';
  }
  return true;
}

bool Driver::State() {
  const PatienceGame* game = CurrentGame();
  if (game == nullptr) {
    out_ << "game none\n";
    return true;
  }
  out_ << "game " << game->GameIdOf() << ' ' << Quoted(game->GameName()) << " variation "
       << game->CurrentVariation() << " cardsleft " << game->CardsLeft() << " won "
       << (game->IsWon() ? 1 : 0) << " blocked " << (game->IsBlocked() ? 1 : 0) << " over "
       << (game->IsGameOver() ? 1 : 0) << " card " << TheCardMetrics().CardWidth() << 'x'
       << TheCardMetrics().CardHeight() << " deal " << game->DealNumber() << '\n';
  return true;
}

bool Driver::WindowState() {
  const WindowHandle frame = FrameHandleOf(*app_);
  const Rect outer = WindowRect(frame);
  const TableWindow* table = Table();
  const Rect client = table != nullptr ? ClientRect(table->Handle()) : Rect{};
  // Minimized is asked first, so a window that reports both states is printed as minimized.
  const char* state = IsMinimized(frame)   ? "minimized"
                      : IsMaximized(frame) ? "maximized"
                                           : "normal";
  out_ << "window " << outer.left << ',' << outer.top << ' ' << outer.right - outer.left << 'x'
       << outer.bottom - outer.top << " table " << client.right - client.left << 'x'
       << client.bottom - client.top << ' ' << state << '\n';
  return true;
}

// Gives the running program's store, or makes one and puts it in `own`. The caller must keep `own`
// alive for as long as it uses the returned reference.
SettingsBackend& Driver::PerUserStore(std::unique_ptr<SettingsBackend>& own) const {
  if (app_) return app_->Backend();
  own = MakeDesktopSettings(options_.configDir);
  return *own;
}

bool Driver::Settings() {
  std::unique_ptr<SettingsBackend> own;
  for (const auto& [key, value] : PerUserStore(own).All()) out_ << key << " = " << value << '\n';
  return true;
}

bool Driver::Shot(const std::string& file) {
  TableWindow* table = Table();
  if (table == nullptr) return false;
  // Takes the table window's pixels alone, so the frame, menu and status bar are not in the
  // picture.
  const auto pixels = WindowPixels(table->Handle());
  if (!pixels) return false;
  return ImageOf(*pixels).save(QString::fromStdString(file), "PNG");
}

bool Driver::UserFile(const Command& command) {
  // What the program has asked its writer for is on the disk first.
  if (app_ && app_->KeptStore() != nullptr) app_->KeptStore()->Flush();
  std::unique_ptr<SettingsBackend> own;
  SettingsBackend& files = PerUserStore(own);
  const std::optional<std::string> text = files.ReadUserFile(command.name);
  if (command.section == "WRITE") return files.WriteUserFile(command.name, command.value + "\n");
  if (command.section == "MOVE") return files.RenameUserFile(command.name, command.value);
  if (command.section == "CUT") {
    if (!text) return false;
    // Keeps the first `a` bytes; a length beyond the end keeps the whole text.
    return files.WriteUserFile(command.name, text->substr(0, static_cast<std::size_t>(command.a)));
  }
  out_ << "userfile " << command.name;
  if (!text) {
    out_ << " absent\n";
    return true;
  }
  // Counts newlines, so a last line without one is not counted: "a\nb" gives 1 line and shows "a".
  // If there is no newline, the whole text is shown.
  const auto lines = std::count(text->begin(), text->end(), '\n');
  out_ << ' ' << lines << " lines " << Quoted(text->substr(0, text->find('\n'))) << '\n';
  return true;
}

// Raises the signal in this very process, so a handler has run by the time raise returns, and Pump
// then carries out what it asked for. A name other than TERM or HUP means SIGINT.
bool Driver::Signal(const std::string& name) {
  const int number = name == "TERM" ? SIGTERM : name == "HUP" ? SIGHUP : SIGINT;
  if (std::raise(number) != 0) return false;
  Pump();
  return true;
}

bool Driver::MakePicture(const std::string& path, std::int32_t width, std::int32_t height) {
  QImage image(width, height, QImage::Format_RGB32);
  // A width or height of zero or less gives a null image, which is refused before a scan line is
  // touched.
  if (image.isNull()) return false;
  const QRgb quarters[2][2] = {{qRgb(200, 40, 40), qRgb(40, 160, 60)},
                               {qRgb(40, 60, 200), qRgb(230, 200, 40)}};
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    // Four different colours show up a flipped, mirrored or cropped picture. With an odd size the
    // larger part falls to the right and bottom: of 5 rows, 0 and 1 are top and 2 to 4 are bottom.
    for (int x = 0; x < width; ++x) row[x] = quarters[y >= height / 2][x >= width / 2];
  }
  std::error_code error;
  // Its error is not looked at because a missing folder makes WriteFile fail, and that result is
  // returned.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
  return WriteFile(path, Encoded(image, "BMP"));
}

// Makes one file the program should not be able to load as a picture, except that "png" is a sound
// image in another format than BMP. An unknown kind fails after the parent folder has been made.
bool Driver::MakeBadPicture(const std::string& path, const std::string& kind) {
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
  QImage image(64, 48, QImage::Format_RGB32);
  image.fill(qRgb(128, 128, 128));
  const QByteArray bmp = Encoded(image, "BMP");
  if (kind == "empty") return WriteFile(path, {});
  if (kind == "truncated") return WriteFile(path, bmp.left(bmp.size() / 2));
  if (kind == "pastend") {
    // Twice the rows the file holds, in a header that gives the file's size right.
    QByteArray taller = bmp;
    // Byte 22 of a BMP file is the lowest byte of the image height, which is stored with the low
    // byte first. The doubled height of 96 fits in that byte, so the other height bytes stay as
    // they are.
    taller[22] = static_cast<char>(2 * 48);
    return WriteFile(path, taller);
  }
  if (kind == "png") return WriteFile(path, Encoded(image, "PNG"));
  // The last three kinds are no regular files: opening a fifo for reading can block until someone
  // writes to it, a folder has no bytes to read, and /dev/zero has no end.
  if (kind == "fifo") return ::mkfifo(path.c_str(), 0600) == 0;
  if (kind == "folder") return std::filesystem::create_directory(path, error);
  if (kind == "device") return ::symlink("/dev/zero", path.c_str()) == 0;
  return false;
}

bool Driver::Pixel(std::int32_t x, std::int32_t y) {
  TableWindow* table = Table();
  if (table == nullptr) return false;
  const auto pixels = WindowPixels(table->Handle());
  if (!pixels || x < 0 || y < 0 || x >= pixels->Width() || y >= pixels->Height()) return false;
  const Colour colour = pixels->PixelAt(x, y);
  out_ << "pixel " << x << ',' << y << " = " << int{RedOf(colour)} << ' ' << int{GreenOf(colour)}
       << ' ' << int{BlueOf(colour)} << '\n';
  return true;
}

// Null when no program runs and also when it has no table, so the callers need just this one test.
TableWindow* Driver::Table() const {
  return app_ ? TableWindowOf(MainHost()) : nullptr;
}

bool Driver::FrameMinimized() const {
  return app_ && IsMinimized(FrameHandleOf(*app_));
}

// Collects the ids of the items directly in each popup of the menu bar. Submenus inside a popup
// are not entered, and separators and items with id 0 are left out.
std::vector<std::uint16_t> Driver::MenuCommands() const {
  std::vector<std::uint16_t> ids;
  if (!app_) return ids;
  const MenuHandle bar = WindowMenu(FrameHandleOf(*app_));
  for (std::int32_t position = 0; position < MenuItemCount(bar); ++position) {
    const MenuHandle popup = SubMenu(bar, position);
    if (!popup) continue;
    for (const MenuItemInfo& item : MenuItems(popup)) {
      if (!item.separator && item.id != 0) ids.push_back(item.id);
    }
  }
  return ids;
}

// Finds an item by list index when the reference has no name, otherwise by name and number,
// counting from 1. The count rises only on a matching name, because the second half of the
// condition is not evaluated otherwise. The table keeps ownership of the result.
TableItem* Driver::Item(const ItemRef& ref) const {
  TableWindow* table = Table();
  if (table == nullptr) return nullptr;
  const TableItemList& items = table->Items();
  if (ref.name.empty()) {
    if (ref.index < 0 || ref.index >= items.Count()) return nullptr;
    return &items.At(ref.index);
  }
  std::int32_t seen = 0;
  for (int i = 0; i < items.Count(); ++i) {
    if (items.At(i).Name() == ref.name && ++seen == ref.number) return &items.At(i);
  }
  return nullptr;
}

// Finds the middle of what the next card leaves visible. For a card from 10,10 to 81,106 with the
// next one 15 pixels lower, the bottom is cut to 25 and the point is 45,17. If the next card
// covers it exactly, nothing is cut and the point is the card's own centre.
Point Driver::ShownCardCentre(const Pile& pile, int position) {
  Rect shown = pile.CardRect(position);
  if (position < pile.Count()) {
    // The next card covers the rest; its offset says which edge stays in sight.
    const Rect next = pile.CardRect(position + 1);
    // The min and max below keep the card whole when the next one lies clear of it, instead of
    // stretching the rectangle across the gap.
    if (next.top > shown.top)
      shown.bottom = std::min(shown.bottom, next.top);
    else if (next.bottom < shown.bottom)
      shown.top = std::max(shown.top, next.bottom);
    // Handled apart from the vertical offset, so a pile spread in both directions is narrowed on
    // both axes.
    if (next.left > shown.left)
      shown.right = std::min(shown.right, next.left);
    else if (next.right < shown.right)
      shown.left = std::max(shown.left, next.right);
  }
  return Centre(shown);
}

Point Driver::TopCentre(TableItem& item) {
  auto* pile = dynamic_cast<Pile*>(&item);
  if (pile != nullptr && pile->Count() > 0) return Centre(pile->CardRect(pile->Count()));
  Rect bounds;
  item.GetBounds(bounds);
  return Centre(bounds);
}

// Looks at the front of the queue only. An answer meant for another kind of window, or for a
// dialog with another template, stays there until its window opens, and the present one gets the
// default treatment.
std::optional<Answer> Driver::TakeAnswer(AnswerKind kind, std::int32_t templateId) {
  if (answers_.empty()) return std::nullopt;
  const Answer& next = answers_.front();
  if (next.kind != kind || (kind == AnswerKind::Modal && next.templateId != templateId)) {
    return std::nullopt;
  }
  // Copied before the pop, because `next` refers to the element that the pop destroys.
  Answer answer = next;
  answers_.pop_front();
  return answer;
}

// Called by the modal responder, usually from inside the Pump of the command that opened the
// window. The window is described first and then answered, so the output shows the state the
// answer met.
void Driver::OnModal(ModalView& modal) {
  PollTitle();
  switch (modal.Kind()) {
    case ModalKind::Dialog:
      AnswerDialog(modal);
      break;
    case ModalKind::MessageBox:
      AnswerMessageBox(modal);
      break;
    case ModalKind::FileChooser:
      AnswerFileChooser(modal);
      break;
  }
  out_.flush();
}

// `all` includes texts without an id; the show action leaves them out and repeats just the
// controls that can be addressed. A scroll bar prints its position and range, as in "12 bar 3
// (0..10)".
void Driver::PrintControls(const ModalView& modal, bool all) {
  for (const ModalControl& control : modal.Controls()) {
    // An icon's text names its picture; it shows no text.
    if (!control.visible || control.kind == ControlKind::Icon) continue;
    if (!all && control.id == -1) continue;
    if (control.kind == ControlKind::HorizontalScrollBar) {
      out_ << "  " << control.id << " bar " << control.scrollPosition << " (" << control.scrollMin
           << ".." << control.scrollMax << ')';
    } else {
      // An empty text shows nothing, unless the control is one the program fills in.
      if (control.text.empty() && control.id == -1) continue;
      out_ << "  " << control.id << ' ' << Quoted(control.text);
      if (IsCheckable(control.kind) && control.checked) out_ << " [x]";
    }
    if (!control.enabled) out_ << " [grey]";
    out_ << '\n';
  }
}

// Prints the dialog, carries out the queued answer's actions in order, and closes whatever is
// still open. The first action that fails ends the list with one error line that quotes the
// answer.
void Driver::AnswerDialog(ModalView& modal) {
  out_ << "modal " << modal.TemplateId() << ' ' << Quoted(modal.Caption()) << '\n';
  PrintControls(modal, true);
  if (const auto answer = TakeAnswer(AnswerKind::Modal, modal.TemplateId())) {
    for (const ModalAction& action : answer->actions) {
      // An earlier action may have closed the dialog; actions left over after that are reported as
      // an error rather than sent to a closed window.
      if (!modal.IsOpen()) {
        Error(answer->line);
        break;
      }
      bool done = false;
      switch (action.kind) {
        case ModalAction::Kind::Click:
          done = modal.Press(action.control);
          break;
        case ModalAction::Kind::Check:
          done = modal.SetChecked(action.control, true);
          break;
        case ModalAction::Kind::Uncheck:
          done = modal.SetChecked(action.control, false);
          break;
        case ModalAction::Kind::Scroll:
          done = modal.Scroll(action.control, action.code, action.position);
          break;
        case ModalAction::Kind::Type:
          done = modal.TypeText(action.control, action.text);
          break;
        case ModalAction::Kind::Show:
          out_ << "modal " << modal.TemplateId() << ' ' << Quoted(modal.Caption()) << " now\n";
          PrintControls(modal, false);
          done = true;
          break;
        case ModalAction::Kind::Window:
          done = WindowState();
          break;
        case ModalAction::Kind::Wait:
          AdvanceVirtualClock(static_cast<std::uint32_t>(action.position));
          done = true;
          break;
        case ModalAction::Kind::Pixel:
          done = Pixel(action.x, action.y);
          break;
        case ModalAction::Kind::Enter:
          done = modal.PressEnter();
          break;
        case ModalAction::Kind::Escape:
          done = modal.PressEscape();
          break;
        case ModalAction::Kind::CloseBox:
          done = modal.PressCloseBox();
          break;
      }
      if (!done) {
        Error(answer->line);
        break;
      }
    }
  }
  // What is still open closes with its default button, as Enter would close it.
  if (modal.IsOpen()) modal.PressEnter();
  if (modal.IsOpen()) modal.PressCloseBox();
  // A dialog can turn down both Enter and the close box. It is then reported as open, since it has
  // no result yet.
  if (modal.IsOpen()) {
    out_ << "-> open\n";
    return;
  }
  out_ << "-> " << modal.Result() << '\n';
}

void Driver::AnswerMessageBox(ModalView& modal) {
  const std::vector<ModalControl> controls = modal.Controls();
  std::string text;
  for (const ModalControl& control : controls) {
    if (control.id == -1 && control.kind != ControlKind::Icon) text = control.text;
  }
  out_ << "messagebox " << Quoted(modal.Caption()) << ' ' << Quoted(text) << ' '
       << IconName(controls) << '\n';
  if (const auto answer = TakeAnswer(AnswerKind::MessageBox, 0)) {
    // The clock moves before the button is pressed, so a script can let time pass while the box is
    // still up.
    AdvanceVirtualClock(static_cast<std::uint32_t>(answer->waitMs));
    if (!modal.Press(answer->button)) Error(answer->line);
  }
  // Reached without an answer, or after a button the box did not take; pressing OK lets the
  // program go on.
  if (modal.IsOpen()) modal.Press(IDOK);
}

// The first half of the line is printed before the answer is known and each path below finishes
// it. An answer without a path cancels on purpose and is not an error.
void Driver::AnswerFileChooser(ModalView& modal) {
  const std::vector<ModalControl> controls = modal.Controls();
  out_ << "filechooser " << Quoted(modal.Caption()) << ' '
       << Quoted(controls.empty() ? std::string() : controls.front().text) << " -> ";
  const auto answer = TakeAnswer(AnswerKind::FileChooser, 0);
  if (answer && answer->path) {
    if (modal.ChooseFile(*answer->path)) {
      out_ << Quoted(*answer->path) << '\n';
      return;
    }
    // The line is finished before the error is printed, so that the error starts on a line of its
    // own.
    out_ << "cancel\n";
    Error(answer->line);
  } else {
    out_ << "cancel\n";
  }
  if (modal.IsOpen()) modal.PressEscape();
  if (modal.IsOpen()) modal.PressCloseBox();
}

}  // namespace kelto::drive

#include "driver.moc"
