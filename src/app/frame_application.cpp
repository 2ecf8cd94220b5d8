/*
 * Carries the application through its start and gives the rest of the shell its way to the frame.
 * Each Start calls the inherited one first and then adds its own level's part: colour, sound and
 * table window, then the Animation switch and the picture path. The application object is itself
 * the settings store, so it hands itself to the menu toggles. The free accessors go from
 * TheApplication to host to table and answer none where a link is missing, so callers test the
 * result.
 */
#include "app/frame_application.h"

#include <algorithm>

#include "cards/random.h"
#include "framework/runtime_error.h"
#include "framework/window_utilities.h"
#include "platform/clock.h"
#include "platform/menus.h"
#include "table/drag.h"
#include "table/table_window.h"

namespace kelto {

TabletopApplication* TheFrameApplication = nullptr;

namespace {

// The product name is kept to 40 characters.
constexpr std::size_t ProductNameLimit = 40;

// The limit counts the joined name, so the family word uses up part of it: after "Kelto" and the
// blank, 34 characters are left for the short name.
std::string MakeProductName(std::string_view familyWord, std::string_view shortName) {
  std::string name(familyWord);
  name += ' ';
  name += shortName;
  if (name.size() > ProductNameLimit) name.resize(ProductNameLimit);
  return name;
}

}  // namespace

MenuToggle::MenuToggle(SettingsStore& store, std::uint16_t commandId, MenuHandle menu,
                       std::string_view section, std::string_view key, bool defaultValue)
    : store_(store),
      commandId_(commandId),
      menu_(menu),
      section_(section),
      key_(key),
      value_(store.ReadBool(section, key, defaultValue)) {
  // OnChange is not called here: while the base is being constructed, the call would reach only
  // the empty version below, never an override.
  CheckItem(menu_, commandId_, value_);
}

// Does nothing, so a plain MenuToggle serves a setting that is merely read when needed, such as
// the one for keeping the game.
void MenuToggle::OnChange(bool) {}

std::int32_t MenuToggle::Toggle() {
  value_ = !value_;
  CheckItem(menu_, commandId_, value_);
  store_.WriteBool(section_, key_, value_);
  // Comes last, when the value, the check mark and the setting already agree.
  OnChange(value_);
  return 0;
}

AnimationToggle::AnimationToggle(SettingsStore& store, MenuHandle menu)
    : MenuToggle(store, CmdAnimation, menu, "Tabletop", "Animation", true) {
  // The base is complete here, so the value it read from the settings can be applied.
  OnChange(Value());
}

void AnimationToggle::OnChange(bool value) {
  SetAnimationSteps(value ? AnimationOnSteps : AnimationOffSteps);
}

FrameApplication::FrameApplication(std::string_view familyWord, std::string_view shortName,
                                   std::unique_ptr<SettingsBackend> settings)
    : GameApplication(MakeProductName(familyWord, shortName), std::move(settings)),
      familyWord_(familyWord),
      shortName_(shortName) {
  SeedRandom(TickCount());
}

FrameApplication::~FrameApplication() = default;

void FrameApplication::Start() {
  GameApplication::Start();
  TableFrameHost* host = MainHost();
  TableWindow* table = TableWindowOf(host);
  const WindowHandle frame = FrameHandle();
  // Set before the table's window is created, so that its first painting already has the stored
  // colour.
  if (table != nullptr) table->SetTableColour(StoredTableColour(*this));
  SetSoundOn(ReadBool("", "Sound", true));
  if (table != nullptr && frame) {
    const Rect client = ClientRect(frame);
    table->Create(frame, static_cast<std::int16_t>(client.right - client.left),
                  static_cast<std::int16_t>(client.bottom - client.top));
  }
  // The mark follows SoundOn, the state in force, not the stored setting.
  CheckItem(WindowMenu(frame), CmdSoundEffects, SoundOn());
}

std::string FrameApplication::ProductName() {
  return Name();
}

std::string FrameApplication::DonationPageAddress() {
  RuntimeError(AbstractOperationError);
}

void FrameApplication::AfterStart() {
  const WindowHandle frame = FrameHandle();
  // Sending waits until the command has been handled, so the box is closed before the start-up
  // message is posted; that one waits in the queue for the message loop.
  SendWindowMessage(frame, WM_COMMAND, MakeWParam(CmdInformation, 0), 0);
  UpdateWindowNow(frame);
  PostWindowMessage(frame, StartUpMessage, 0, 0);
}

TabletopApplication::TabletopApplication(std::string_view shortName,
                                         std::unique_ptr<SettingsBackend> settings)
    : FrameApplication("Kelto", shortName, std::move(settings)) {}

TabletopApplication::~TabletopApplication() {
  // Cleared only if it still points to this object, so another application's pointer is left
  // alone.
  if (TheFrameApplication == this) TheFrameApplication = nullptr;
}

void TabletopApplication::Start() {
  FrameApplication::Start();
  // Set after the inherited start, so whatever runs during that start still finds no
  // TheFrameApplication.
  TheFrameApplication = this;
  animation_ = std::make_unique<AnimationToggle>(*this, WindowMenu(FrameHandle()));
  imagePath_ = ReadString("Tabletop", "ImagePath", "");
  const TableWindow* table = TableWindowOf(MainHost());
  // A path that gave the table no picture is forgotten in memory; the stored setting is not
  // touched here.
  if (table == nullptr || table->Picture() == nullptr) imagePath_.clear();
}

ApplicationHost::ApplicationHost(FrameApplication& application, bool defaultMaximized)
    : FrameHost(application, defaultMaximized, "Frame"), application_(application) {}

TableFrameHost::~TableFrameHost() = default;

void TableFrameHost::SetTable(std::unique_ptr<TableWindow> table) {
  table_ = std::move(table);
}

WindowHandle FrameHandle() {
  return TheApplication != nullptr ? FrameHandleOf(*TheApplication) : WindowHandle{};
}

TableFrameHost* MainHost() {
  return TheApplication != nullptr ? dynamic_cast<TableFrameHost*>(TheApplication->MainFrame())
                                   : nullptr;
}

TableWindow* TableWindowOf(const TableFrameHost* host) {
  return host != nullptr ? host->Table() : nullptr;
}

MenuHandle GameMenuOf(WindowHandle frame) {
  // Positions count from 0, so 2 is the third popup. SolitaireFrame tests for the same position
  // when a menu opens.
  return SubMenu(WindowMenu(frame), 2);
}

Colour StoredTableColour(SettingsStore& store) {
  const auto read = [&store](std::string_view key, std::int32_t defaultValue) {
    // The range check comes before the narrowing: a stored 300 gives the default instead of
    // wrapping to 44.
    return static_cast<std::uint8_t>(
        store.ReadIntegerInRange("Tabletop", key, defaultValue, 255, 0));
  };
  const std::uint8_t blue = read("ColorB", DefaultTableBlue);
  const std::uint8_t green = read("ColorG", DefaultTableGreen);
  const std::uint8_t red = read("ColorR", DefaultTableRed);
  return PaletteRgb(red, green, blue);
}

}  // namespace kelto
