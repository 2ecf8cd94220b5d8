// The resource script: the program's menus, accelerator tables, dialogs and strings.
#include "platform/resource_script.h"

#include <array>

#include "framework/command_ids.h"
#include "platform/messages.h"
#include "resources/dialog_500.h"
#include "resources/dialog_502.h"
#include "resources/dialog_509.h"
#include "resources/dialog_9800.h"
#include "resources/dialog_9801.h"
#include "resources/dialog_9810.h"
#include "resources/dialog_9820.h"

namespace kelto {
namespace {

using Kind = MenuItemKind;

// Menu 101, the frame's menu bar. The Game popup gets the game items at run time.
constexpr MenuItemTemplate ProductItems[] = {
    {Kind::Command, "&Home Page", CmdHomePage, {}},
    {Kind::Command, "Make a &Donation", CmdDonation, {}},
    {Kind::Separator, "", 0, {}},
    {Kind::Command, "&Information...", CmdInformation, {}},
    {Kind::Separator, "", 0, {}},
    {Kind::Command, "&Quit\tCtrl+Q", CmdQuit, {}},
    // Added after the items that were there first, which keep their places.
    {Kind::Separator, "", 0, {}},
    {Kind::Command, "How to &Play...\tF1", CmdHowToPlay, {}},
};
constexpr MenuItemTemplate TableItems[] = {
    {Kind::Command, "&Background...", CmdBackground, {}},
    {Kind::Command, "&Animation", CmdAnimation, {}},
    {Kind::Command, "&Status Bar", CmdStatusBar, {}},
    {Kind::Command, "&Full Screen\tF11", CmdFullScreen, {}},
};
// The game names go in at position 3 and a separator before Sound Effects at run time;
// what came later than the first items follows them, so that those keep their places.
constexpr MenuItemTemplate GameItems[] = {
    {Kind::Command, "&New\tCtrl+N", CmdNewGame, {}},
    {Kind::Command, "New &Variation...", CmdNewVariation, {}},
    {Kind::Separator, "", 0, {}},
    {Kind::Command, "Sound &Effects", CmdSoundEffects, {}},
    {Kind::Command, "&Keep Game at Exit", CmdKeepGame, {}},
    {Kind::Separator, "", 0, {}},
    {Kind::Command, "&Undo\tCtrl+Z", CmdUndo, {}},
    {Kind::Command, "&Redo\tCtrl+Y", CmdRedo, {}},
    {Kind::Command, "Re&start Deal", CmdRestartDeal, {}},
    {Kind::Command, "Select &Deal...", CmdSelectDeal, {}},
    {Kind::Command, "S&tatistics...", CmdStatistics, {}},
    {Kind::Separator, "", 0, {}},
    {Kind::Command, "&Hint\tH", CmdHint, {}},
    {Kind::Command, "&Finish\tF", CmdFinish, {}},
    {Kind::Command, "Back to &Last Winnable Position", CmdBackToWinnable, {}},
    {Kind::Command, "&Winnable Deals Only", CmdWinnableDeals, {}},
};
constexpr MenuItemTemplate FrameBar[] = {
    {Kind::Popup, "Pro&duct", 0, ProductItems},
    {Kind::Popup, "&Table", 0, TableItems},
    {Kind::Popup, "&Game", 0, GameItems},
};
constexpr MenuTemplate Menus[] = {{FrameMenuId, FrameBar}};

// Accelerator table 101. Ctrl+R gives command 204, which no window handles; it is kept so
// that the key stays reserved. Redo answers both keys players know it by.
constexpr AcceleratorEntry FrameKeys[] = {
    {'N', AccelControl, CmdNewGame},
    {'R', AccelControl, CmdReserved},
    {'Z', AccelControl, CmdUndo},
    {'Y', AccelControl, CmdRedo},
    {'Z', AccelControl | AccelShift, CmdRedo},
    {'Q', AccelControl, CmdQuit},
    {KeyF1, 0, CmdHowToPlay},
    {KeyF1 + 10, 0, CmdFullScreen},
    {'H', 0, CmdHint},
    {'F', 0, CmdFinish},
};
constexpr AcceleratorTemplate Accelerators[] = {{FrameMenuId, FrameKeys}};

constexpr ResourceSet ProgramResources{Menus, Accelerators, {}, {}};

constexpr std::array Sets = {&ProgramResources,    &Dialog500Resources,  &Dialog502Resources,
                             &Dialog509Resources,  &Dialog9800Resources, &Dialog9801Resources,
                             &Dialog9810Resources, &Dialog9820Resources};

template <typename T, typename Member>
const T* Lookup(Member member, std::int32_t id) {
  for (const ResourceSet* set : Sets) {
    for (const T& item : set->*member) {
      if (item.id == id) return &item;
    }
  }
  return nullptr;
}

}  // namespace

const MenuTemplate* FindMenuTemplate(std::int32_t id) {
  return Lookup<MenuTemplate>(&ResourceSet::menus, id);
}

const AcceleratorTemplate* FindAcceleratorTemplate(std::int32_t id) {
  return Lookup<AcceleratorTemplate>(&ResourceSet::accelerators, id);
}

const DialogTemplate* FindDialogTemplate(std::int32_t id) {
  return Lookup<DialogTemplate>(&ResourceSet::dialogs, id);
}

const StringResource* FindStringResource(std::int32_t id) {
  return Lookup<StringResource>(&ResourceSet::strings, id);
}

}  // namespace kelto
