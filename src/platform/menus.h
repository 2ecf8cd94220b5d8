// The menu service: menu bars and popup menus with command items (texts with & mnemonics
// and a tab-separated shortcut shown right-aligned), separators and popups; checking,
// greying and inserting by position or before a command.
//
// Choosing an item posts WM_COMMAND (command id, high word 0) to the window whose bar
// holds it. Before a popup of a window's bar opens, WM_INITMENUPOPUP is sent to that
// window, so that the window can bring check marks and grey items up to date.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/messages.h"

namespace kelto {

// One item as a menu holds it.
struct MenuItemInfo {
  std::uint16_t id = 0;  // command id; 0 for separators and popups
  std::string text;      // as given: "&New\tCtrl+N"
  bool separator = false;
  bool checked = false;
  bool enabled = true;
  MenuHandle popup;  // the popup this item opens, if any
};

MenuHandle CreateMenuBar();
MenuHandle CreatePopupMenu();
// A menu bar built from the menu resource id; none when there is no such resource.
MenuHandle LoadMenuResource(std::int32_t id);
// Destroys the menu and every popup it holds, unless a window carries it.
void DestroyMenu(MenuHandle menu);
bool IsMenu(MenuHandle menu);

// Inserting: position counts items from 0; a position past the end (or -1) appends.
bool InsertCommandItem(MenuHandle menu, std::int32_t position, std::uint16_t id,
                       std::string_view text);
bool InsertSeparator(MenuHandle menu, std::int32_t position);
// Puts popup (which must not sit in another menu) into menu under text.
bool InsertPopup(MenuHandle menu, std::int32_t position, MenuHandle popup, std::string_view text);
bool AppendCommandItem(MenuHandle menu, std::uint16_t id, std::string_view text);
bool AppendSeparator(MenuHandle menu);
bool AppendPopup(MenuHandle menu, MenuHandle popup, std::string_view text);
// Inserts a separator in front of the item with command id (searched in menu and its
// popups).
bool InsertSeparatorBefore(MenuHandle menu, std::uint16_t beforeId);
// Removes the item at position (a popup item destroys its popup).
bool RemoveMenuItemAt(MenuHandle menu, std::int32_t position);

std::int32_t MenuItemCount(MenuHandle menu);
std::vector<MenuItemInfo> MenuItems(MenuHandle menu);
// The popup at position of menu; none when that item opens no popup.
MenuHandle SubMenu(MenuHandle menu, std::int32_t position);
// The item with command id, searched in menu and its popups.
std::optional<MenuItemInfo> FindMenuCommand(MenuHandle menu, std::uint16_t id);

// Check and grey by command id (searched in menu and its popups). Each answers the state
// before, or nothing when no item has the id.
std::optional<bool> CheckMenuCommand(MenuHandle menu, std::uint16_t id, bool checked);
std::optional<bool> EnableMenuCommand(MenuHandle menu, std::uint16_t id, bool enabled);

// The menu bar of a window (none when it has none).
MenuHandle WindowMenu(WindowHandle window);
// Shows changes of a window's menu bar: the bar shows each as it is made already.
void RedrawMenuBar(WindowHandle window);
// The position of popup in the bar of window; -1 when it is not one of the bar's popups.
std::int32_t PopupPositionInBar(WindowHandle window, MenuHandle popup);

// What opening the popup at position of a window's bar does before it shows: sends
// WM_INITMENUPOPUP to the window. Answers the popup (none when there is none there).
MenuHandle PrepareBarPopup(WindowHandle window, std::int32_t position);
// What choosing the item with command id in a window's bar does: posts WM_COMMAND to the
// window when the item exists and is enabled. Answers whether it was posted.
bool ChooseMenuCommand(WindowHandle window, std::uint16_t id);

}  // namespace kelto
