// The forms in which the resource script (resources/) describes menus, keyboard
// accelerators, dialog templates and strings: plain constant data that the menu and dialog
// services build from.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace kelto {

// One item of a menu resource: a command, a separator or a popup with items of its own.
enum class MenuItemKind : std::uint8_t { Command, Separator, Popup };
struct MenuItemTemplate {
  MenuItemKind kind = MenuItemKind::Command;
  std::string_view text;  // "&New\tCtrl+N": & marks the mnemonic, a tab the shortcut text
  std::uint16_t id = 0;
  std::span<const MenuItemTemplate> items;  // of a popup
};
struct MenuTemplate {
  std::int32_t id = 0;
  std::span<const MenuItemTemplate> items;  // the bar's popups
};

// One keyboard accelerator: the key (as WM_KEYDOWN reports it) with exactly these
// modifiers gives the command.
inline constexpr std::uint8_t AccelShift = 0x04;
inline constexpr std::uint8_t AccelControl = 0x08;
inline constexpr std::uint8_t AccelAlt = 0x10;
struct AcceleratorEntry {
  std::uint32_t key = 0;
  std::uint8_t modifiers = 0;
  std::uint16_t command = 0;
};
struct AcceleratorTemplate {
  std::int32_t id = 0;
  std::span<const AcceleratorEntry> entries;
};

// The controls dialog templates are made of.
enum class ControlKind : std::uint8_t {
  DefaultPushButton,  // Enter presses it
  PushButton,
  AutoCheckBox,     // toggles itself when pressed
  AutoRadioButton,  // checks itself and unchecks the others of its group
  LeftText,         // static texts; they wrap at word boundaries
  CentredText,
  RightText,
  GroupBox,  // a labelled frame drawn behind the controls it surrounds
  HorizontalScrollBar,
  Icon,             // text names the icon ("MAINICON")
  SunkenSeparator,  // a grey line with a sunken edge
  ListBox,
  Edit,  // one line of text the user types; its text is the control's text
  // Lines of text to read (a newline starts a line), wrapped, with a scroll bar when they
  // do not fit; the keyboard reaches it to scroll, and nothing in it can be changed.
  ReadOnlyText,
};
// Control flags.
inline constexpr std::uint32_t ControlHidden = 0x01;  // not shown (still there to query)
inline constexpr std::uint32_t ControlDisabled = 0x02;
inline constexpr std::uint32_t ControlGroup = 0x04;     // starts a new group of radio buttons
inline constexpr std::uint32_t ControlNoPrefix = 0x08;  // & in a static text is shown as is

// Dialog units: x and width in quarters, y and height in eighths of the template font's
// average character size, as the desktop's dialog manager has always measured them.
struct DialogControl {
  ControlKind kind = ControlKind::LeftText;
  std::int32_t id = -1;  // -1 for controls nothing addresses
  std::string_view text;
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::int16_t width = 0;
  std::int16_t height = 0;
  std::uint32_t flags = 0;
};

// Dialog styles.
inline constexpr std::uint32_t DialogCaption = 0x01;     // a title bar with the caption
inline constexpr std::uint32_t DialogSystemMenu = 0x02;  // a close box on the title bar
inline constexpr std::uint32_t DialogModalFrame = 0x04;  // a raised dialog frame

struct DialogTemplate {
  std::int32_t id = 0;
  // Position relative to the owner's client area, and the client size, in dialog units.
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::int16_t width = 0;
  std::int16_t height = 0;
  std::uint32_t style = DialogCaption | DialogSystemMenu | DialogModalFrame;
  std::string_view caption;
  std::string_view fontName = "Arial";
  std::int16_t fontSize = 8;  // points
  std::span<const DialogControl> controls;
};

// One string of the string table.
struct StringResource {
  std::int32_t id = 0;
  std::string_view text;
};

// A file of the resource script contributes one of these.
struct ResourceSet {
  std::span<const MenuTemplate> menus;
  std::span<const AcceleratorTemplate> accelerators;
  std::span<const DialogTemplate> dialogs;
  std::span<const StringResource> strings;
};

}  // namespace kelto
