/*
 * Keeps menus as plain records in one table keyed by handle number, with the Qt widgets as a view
 * built from them. A change goes into the record first; inserting or removing then rebuilds that
 * menu's widgets, while checking or enabling updates a single action. Widgets appear once
 * AttachMenuBar ties a bar to a window, and until then a rebuild does nothing. Input flows the
 * other way: a popup about to open sends WM_INITMENUPOPUP to the window owning its bar, and a
 * chosen item posts WM_COMMAND there. The table has no lock, and the widgets tie its use to Qt's
 * GUI thread.
 */
#include "platform/menus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <map>
#include <memory>

#include "platform/resource_script.h"
#include "platform/window_qt.h"
#include "platform/window_system.h"

namespace kelto {
namespace {

// A menu as the program sees it; the Qt widgets, once a window shows it, follow it.
struct NativeMenu {
  MenuHandle handle;
  bool bar = false;
  std::vector<MenuItemInfo> items;
  MenuHandle container;  // the menu holding this popup
  WindowHandle owner;    // the window whose bar this is
  // Both widget pointers turn null by themselves when Qt deletes the widget along with its parent,
  // so the record can outlive its view.
  QPointer<QMenuBar> barWidget;
  QPointer<QMenu> popupWidget;
  std::vector<QPointer<QAction>> actions;  // one per item once built
};

// Each record sits in its own allocation, so a pointer from Find stays good while other menus come
// and go, until that menu itself is erased.
std::map<std::uint32_t, std::unique_ptr<NativeMenu>>& Menus() {
  static std::map<std::uint32_t, std::unique_ptr<NativeMenu>> menus;
  return menus;
}
// Counts up and does not go back after a Destroy, so a stale handle finds nothing instead of a
// newer menu, until the 32-bit counter wraps.
std::uint32_t nextMenu = 1;

NativeMenu* Find(MenuHandle handle) {
  if (!handle) return nullptr;
  const auto it = Menus().find(handle.id);
  return it == Menus().end() ? nullptr : it->second.get();
}

MenuHandle Make(bool bar) {
  auto menu = std::make_unique<NativeMenu>();
  menu->handle = MenuHandle{nextMenu++};
  menu->bar = bar;
  const MenuHandle handle = menu->handle;
  Menus()[handle.id] = std::move(menu);
  return handle;
}

// Takes the popups nested in the menu with it, deepest first. It checks neither owner nor
// container; DestroyMenu does that for outside callers.
void Destroy(MenuHandle handle) {
  NativeMenu* menu = Find(handle);
  if (menu == nullptr) return;
  for (const MenuItemInfo& item : menu->items) {
    if (item.popup) Destroy(item.popup);
  }
  // Deletion waits for the event loop, because the call may come from a handler that this popup's
  // own signal started.
  if (menu->popupWidget) menu->popupWidget->deleteLater();
  Menus().erase(handle.id);
}

// The window that hears about a menu: the owner of the bar it sits in.
WindowHandle OwnerOf(const NativeMenu& menu) {
  // Climbs the container links until it meets a bar. A popup that hangs in no bar gives an empty
  // handle, and the limit of 64 steps ends the walk on any chain.
  const NativeMenu* m = &menu;
  for (int depth = 0; m != nullptr && depth < 64; ++depth) {
    if (m->bar) return m->owner;
    m = Find(m->container);
  }
  return {};
}

std::int32_t PositionInContainer(const NativeMenu& popup) {
  const NativeMenu* container = Find(popup.container);
  if (container == nullptr) return -1;
  for (std::size_t i = 0; i < container->items.size(); ++i) {
    if (container->items[i].popup == popup.handle) return static_cast<std::int32_t>(i);
  }
  return -1;
}

void SendInitMenuPopup(const NativeMenu& popup) {
  const WindowHandle owner = OwnerOf(popup);
  const std::int32_t position = PositionInContainer(popup);
  // A popup outside any bar, or a bar without a window, has nobody to tell. Otherwise the message
  // carries the popup's handle number and, in the low word, its position in the menu directly
  // above it.
  if (!owner || position < 0) return;
  SendWindowMessage(owner, WM_INITMENUPOPUP, static_cast<WParam>(popup.handle.id),
                    MakeLParam(static_cast<std::uint16_t>(position), 0));
}

QString QtText(const std::string& text) {
  return QString::fromUtf8(text.c_str());
}

void ShowItemState(QAction* action, const MenuItemInfo& item) {
  if (action == nullptr) return;
  action->setEnabled(item.enabled);
  // Separators and popup entries carry no check mark; for them just the enabled state is passed
  // on.
  if (!item.popup && !item.separator) {
    // Only a checked item is checkable, so unchecked ones show no empty box.
    action->setCheckable(item.checked);
    action->setChecked(item.checked);
  }
}

// Declared early because Rebuild and PopupWidgetFor call each other: rebuilding a menu rebuilds
// the whole tree of popups below it.
void Rebuild(NativeMenu& menu);

QMenu* PopupWidgetFor(NativeMenu& popup, QWidget* parent) {
  // The widget is made once and kept across rebuilds, so aboutToShow is connected a single time
  // and one opening sends one message.
  if (!popup.popupWidget) {
    auto* widget = new QMenu(parent);
    popup.popupWidget = widget;
    const MenuHandle handle = popup.handle;
    // The handle is captured, not the record's address, so a signal that comes after the menu is
    // destroyed finds nothing and does no harm.
    QObject::connect(widget, &QMenu::aboutToShow, [handle] {
      if (NativeMenu* m = Find(handle); m != nullptr) SendInitMenuPopup(*m);
    });
  }
  Rebuild(popup);
  return popup.popupWidget;
}

// Makes the Qt side of menu show its items again.
void Rebuild(NativeMenu& menu) {
  QWidget* widget = menu.bar ? static_cast<QWidget*>(menu.barWidget.data())
                             : static_cast<QWidget*>(menu.popupWidget.data());
  // Not shown yet: the items stay in the record, and the rebuild in AttachMenuBar or
  // PopupWidgetFor brings them all to the screen later.
  if (widget == nullptr) return;
  if (menu.bar) {
    menu.barWidget->clear();
  } else {
    menu.popupWidget->clear();
  }
  // The old pointers must go together with the widget's entries, since SetItemFlag finds an item's
  // action by its index here.
  menu.actions.clear();
  const MenuHandle handle = menu.handle;
  for (std::size_t i = 0; i < menu.items.size(); ++i) {
    const MenuItemInfo item = menu.items[i];
    QAction* action = nullptr;
    if (item.separator) {
      action = menu.bar ? menu.barWidget->addSeparator() : menu.popupWidget->addSeparator();
    } else if (item.popup) {
      NativeMenu* popup = Find(item.popup);
      if (popup == nullptr) continue;
      QMenu* sub = PopupWidgetFor(*popup, widget);
      sub->setTitle(QtText(item.text));
      action = menu.bar ? menu.barWidget->addMenu(sub) : menu.popupWidget->addMenu(sub);
    } else {
      action = new QAction(QtText(item.text), widget);
      if (menu.bar) {
        menu.barWidget->addAction(action);
      } else {
        menu.popupWidget->addAction(action);
      }
      const std::uint16_t id = item.id;
      QObject::connect(action, &QAction::triggered, [handle, id, action] {
        NativeMenu* m = Find(handle);
        if (m == nullptr) return;
        // Qt toggled the check mark; the program decides about it.
        for (std::size_t k = 0; k < m->items.size(); ++k) {
          // Both id and action must match, because two items may share a command id and only the
          // clicked one needs its mark put back.
          if (m->items[k].id == id && k < m->actions.size() && m->actions[k] == action) {
            ShowItemState(action, m->items[k]);
          }
        }
        ChooseMenuCommand(OwnerOf(*m), id);
      });
    }
    ShowItemState(action, item);
    menu.actions.emplace_back(action);
  }
}

// The menu holding the item with command id (searched depth first), and its position.
NativeMenu* FindHolder(NativeMenu& menu, std::uint16_t id, std::size_t& position) {
  // The first match wins, so with a duplicate id the item nearest the start of this walk is the
  // one found. position is written just on success.
  for (std::size_t i = 0; i < menu.items.size(); ++i) {
    const MenuItemInfo& item = menu.items[i];
    if (!item.separator && !item.popup && item.id == id) {
      position = i;
      return &menu;
    }
    if (item.popup) {
      if (NativeMenu* sub = Find(item.popup); sub != nullptr) {
        if (NativeMenu* holder = FindHolder(*sub, id, position); holder != nullptr) return holder;
      }
    }
  }
  return nullptr;
}

bool Insert(MenuHandle handle, std::int32_t position, MenuItemInfo item) {
  NativeMenu* menu = Find(handle);
  if (menu == nullptr) return false;
  if (item.popup) {
    NativeMenu* popup = Find(item.popup);
    // A popup hangs in at most one place: a bar, a popup that already has a container and the menu
    // itself are refused before anything changes.
    if (popup == nullptr || popup->bar || popup->container || popup->handle == handle) {
      return false;
    }
    popup->container = handle;
  }
  const std::size_t count = menu->items.size();
  // A negative position or one past the end appends. With 5 items, -1 and 9 both give index 5,
  // while 2 puts the item before the present third.
  const std::size_t at = position < 0 || static_cast<std::size_t>(position) > count
                             ? count
                             : static_cast<std::size_t>(position);
  menu->items.insert(menu->items.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
  Rebuild(*menu);
  return true;
}

MenuItemInfo CommandItem(std::uint16_t id, std::string_view text) {
  MenuItemInfo item;
  item.id = id;
  item.text = std::string(text);
  return item;
}

MenuItemInfo SeparatorItem() {
  MenuItemInfo item;
  item.separator = true;
  return item;
}

void Fill(MenuHandle menu, std::span<const MenuItemTemplate> items) {
  for (const MenuItemTemplate& t : items) {
    switch (t.kind) {
      case MenuItemKind::Separator:
        AppendSeparator(menu);
        break;
      case MenuItemKind::Popup: {
        const MenuHandle popup = CreatePopupMenu();
        // Filled while it still stands alone, then hung into its parent; Insert accepts it because
        // its container is not set until then.
        Fill(popup, t.items);
        AppendPopup(menu, popup, t.text);
        break;
      }
      case MenuItemKind::Command:
        AppendCommandItem(menu, t.id, t.text);
        break;
    }
  }
}

}  // namespace

MenuHandle CreateMenuBar() {
  return Make(true);
}
MenuHandle CreatePopupMenu() {
  return Make(false);
}

// The bar comes back complete but without a window or widgets; an unknown id gives an empty
// handle.
MenuHandle LoadMenuResource(std::int32_t id) {
  const MenuTemplate* source = FindMenuTemplate(id);
  if (source == nullptr) return {};
  const MenuHandle bar = CreateMenuBar();
  Fill(bar, source->items);
  return bar;
}

void DestroyMenu(MenuHandle handle) {
  NativeMenu* menu = Find(handle);
  if (menu == nullptr) return;
  // A window's bar goes with its window; a popup inside a menu goes with that menu.
  if (menu->bar && IsWindow(menu->owner)) return;
  if (menu->container) return;
  Destroy(handle);
}

void DetachAndDestroyMenu(MenuHandle handle) {
  if (NativeMenu* menu = Find(handle); menu != nullptr) {
    // Skips the living-window test of DestroyMenu by going straight to Destroy, so it suits a
    // window that is giving up its bar.
    menu->owner = {};
    Destroy(handle);
  }
}

bool IsMenu(MenuHandle menu) {
  return Find(menu) != nullptr;
}

bool InsertCommandItem(MenuHandle menu, std::int32_t position, std::uint16_t id,
                       std::string_view text) {
  return Insert(menu, position, CommandItem(id, text));
}

bool InsertSeparator(MenuHandle menu, std::int32_t position) {
  return Insert(menu, position, SeparatorItem());
}

bool InsertPopup(MenuHandle menu, std::int32_t position, MenuHandle popup, std::string_view text) {
  MenuItemInfo item;
  item.text = std::string(text);
  item.popup = popup;
  return Insert(menu, position, std::move(item));
}

bool AppendCommandItem(MenuHandle menu, std::uint16_t id, std::string_view text) {
  return InsertCommandItem(menu, -1, id, text);
}

bool AppendSeparator(MenuHandle menu) {
  return InsertSeparator(menu, -1);
}

bool AppendPopup(MenuHandle menu, MenuHandle popup, std::string_view text) {
  return InsertPopup(menu, -1, popup, text);
}

bool InsertSeparatorBefore(MenuHandle handle, std::uint16_t beforeId) {
  NativeMenu* menu = Find(handle);
  if (menu == nullptr) return false;
  std::size_t position = 0;
  NativeMenu* holder = FindHolder(*menu, beforeId, position);
  if (holder == nullptr) return false;
  // Goes into the menu that holds the command, which may be a nested popup. The new separator
  // takes the command's position and pushes it one down.
  return Insert(holder->handle, static_cast<std::int32_t>(position), SeparatorItem());
}

bool RemoveMenuItemAt(MenuHandle handle, std::int32_t position) {
  NativeMenu* menu = Find(handle);
  if (menu == nullptr || position < 0 || static_cast<std::size_t>(position) >= menu->items.size()) {
    return false;
  }
  // The handle is read out before the erase, which destroys the item holding it. A removed popup
  // is destroyed with everything below it, not handed back to the caller.
  const MenuHandle popup = menu->items[static_cast<std::size_t>(position)].popup;
  menu->items.erase(menu->items.begin() + position);
  if (popup) Destroy(popup);
  if (NativeMenu* still = Find(handle); still != nullptr) Rebuild(*still);
  return true;
}

std::int32_t MenuItemCount(MenuHandle handle) {
  NativeMenu* menu = Find(handle);
  // -1 tells an unknown menu from an empty one, which gives 0.
  return menu != nullptr ? static_cast<std::int32_t>(menu->items.size()) : -1;
}

std::vector<MenuItemInfo> MenuItems(MenuHandle handle) {
  NativeMenu* menu = Find(handle);
  // A copy, so changing the result leaves the menu as it was, and later menu changes do not show
  // in it.
  return menu != nullptr ? menu->items : std::vector<MenuItemInfo>{};
}

MenuHandle SubMenu(MenuHandle handle, std::int32_t position) {
  NativeMenu* menu = Find(handle);
  if (menu == nullptr || position < 0 || static_cast<std::size_t>(position) >= menu->items.size()) {
    return {};
  }
  return menu->items[static_cast<std::size_t>(position)].popup;
}

std::optional<MenuItemInfo> FindMenuCommand(MenuHandle handle, std::uint16_t id) {
  NativeMenu* menu = Find(handle);
  if (menu == nullptr) return std::nullopt;
  std::size_t position = 0;
  NativeMenu* holder = FindHolder(*menu, id, position);
  if (holder == nullptr) return std::nullopt;
  return holder->items[position];
}

namespace {
// Sets one flag of the item with command id and shows it; answers the flag's old value.
std::optional<bool> SetItemFlag(MenuHandle handle, std::uint16_t id, bool MenuItemInfo::*flag,
                                bool value) {
  NativeMenu* menu = Find(handle);
  if (menu == nullptr) return std::nullopt;
  std::size_t position = 0;
  NativeMenu* holder = FindHolder(*menu, id, position);
  if (holder == nullptr) return std::nullopt;
  MenuItemInfo& item = holder->items[position];
  const bool before = item.*flag;
  item.*flag = value;
  // actions is empty until the menu has been built in Qt; the flag is then just stored, and
  // Rebuild shows it later.
  if (position < holder->actions.size()) ShowItemState(holder->actions[position], item);
  return before;
}
}  // namespace

std::optional<bool> CheckMenuCommand(MenuHandle handle, std::uint16_t id, bool checked) {
  return SetItemFlag(handle, id, &MenuItemInfo::checked, checked);
}

std::optional<bool> EnableMenuCommand(MenuHandle handle, std::uint16_t id, bool enabled) {
  return SetItemFlag(handle, id, &MenuItemInfo::enabled, enabled);
}

MenuHandle WindowMenu(WindowHandle window) {
  NativeWindow* native = FindNative(window);
  // The window may still hold the handle of a menu destroyed since, so it is tested against the
  // table first.
  return native != nullptr && IsMenu(native->menu) ? native->menu : MenuHandle{};
}

void RedrawMenuBar(WindowHandle) {
  // Nothing to do: every change of a menu rebuilds its Qt side at once, and Qt's bar paints
  // what that changed. Painting the whole bar again would only show the same.
}

std::int32_t PopupPositionInBar(WindowHandle window, MenuHandle popup) {
  NativeMenu* bar = Find(WindowMenu(window));
  if (bar == nullptr) return -1;
  for (std::size_t i = 0; i < bar->items.size(); ++i) {
    if (bar->items[i].popup == popup) return static_cast<std::int32_t>(i);
  }
  return -1;
}

MenuHandle PrepareBarPopup(WindowHandle window, std::int32_t position) {
  const MenuHandle popup = SubMenu(WindowMenu(window), position);
  // Sends the same message as opening the popup on screen would, so the program can bring its
  // items up to date without the popup being shown.
  if (NativeMenu* menu = Find(popup); menu != nullptr) SendInitMenuPopup(*menu);
  return popup;
}

bool ChooseMenuCommand(WindowHandle window, std::uint16_t id) {
  const std::optional<MenuItemInfo> item = FindMenuCommand(WindowMenu(window), id);
  // Looks only in the window's own bar and its popups. An unknown or disabled command posts
  // nothing, so a call from code obeys the same greying as a click.
  if (!item || !item->enabled) return false;
  return PostWindowMessage(window, WM_COMMAND, MakeWParam(id, 0), 0);
}

QMenuBar* AttachMenuBar(MenuHandle handle, WindowHandle window, QWidget* parent) {
  NativeMenu* menu = Find(handle);
  // A bar serves one living window at a time; once that window is gone, the bar may be attached to
  // another.
  if (menu == nullptr || !menu->bar || IsWindow(menu->owner)) return nullptr;
  menu->owner = window;
  if (!menu->barWidget) menu->barWidget = new QMenuBar(parent);
  // Menus of the program's own bar, not the desktop's global one.
  menu->barWidget->setNativeMenuBar(false);
  // Comes after the widget exists, since Rebuild does nothing without one. This is the step that
  // puts on screen the items added before the bar had a window.
  Rebuild(*menu);
  return menu->barWidget;
}

}  // namespace kelto
