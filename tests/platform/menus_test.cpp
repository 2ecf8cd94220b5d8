/*
 * Checks the menu functions from three sides: the items read back through a handle, the QMenuBar a
 * window shows, and the messages the window gets. The menus come from resource 101, and a test
 * that needs a window hands the menu to TopLevel. A sent message turns up in Log() through the
 * fixture's recording procedure, while a posted one waits in the queue until Drain() fetches it,
 * so the two can be told apart. Settle() empties the queue but not Log(), which is why tests that
 * look at the log clear it themselves.
 */
#include "platform/menus.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "platform/window_qt.h"
#include "platform_fixture.h"

namespace kelto::testing {
namespace {

// Separators become "-", so a single comparison covers wording, order and grouping. Submenus are
// not entered.
std::vector<std::string> Texts(MenuHandle menu) {
  std::vector<std::string> texts;
  for (const MenuItemInfo& item : MenuItems(menu)) {
    texts.push_back(item.separator ? "-" : item.text);
  }
  return texts;
}

using MenuTest = PlatformTest;

TEST_F(MenuTest, Menu101HasTheFramesPopupsAndCommands) {
  const MenuHandle bar = LoadMenuResource(101);
  ASSERT_TRUE(bar);
  EXPECT_FALSE(LoadMenuResource(4242));
  EXPECT_EQ(Texts(bar), (std::vector<std::string>{"Pro&duct", "&Table", "&Game"}));
  EXPECT_EQ(Texts(SubMenu(bar, 0)),
            (std::vector<std::string>{"&Home Page", "Make a &Donation", "-", "&Information...", "-",
                                      "&Quit\tCtrl+Q", "-", "How to &Play...\tF1"}));
  EXPECT_EQ(Texts(SubMenu(bar, 1)),
            (std::vector<std::string>{"&Background...", "&Animation", "&Status Bar",
                                      "&Full Screen\tF11"}));
  // Items that came later follow the first ones, which keep their places.
  EXPECT_EQ(Texts(SubMenu(bar, 2)),
            (std::vector<std::string>{"&New\tCtrl+N", "New &Variation...", "-", "Sound &Effects",
                                      "&Keep Game at Exit", "-", "&Undo\tCtrl+Z", "&Redo\tCtrl+Y",
                                      "Re&start Deal", "Select &Deal...", "S&tatistics...", "-",
                                      "&Hint\tH", "&Finish\tF", "Back to &Last Winnable Position",
                                      "&Winnable Deals Only"}));
  // The bar itself has just three entries, so finding these twenty ids from its handle means the
  // search goes down into the popups.
  const std::vector<std::uint16_t> ids = {908, 907, 909, 246, 911, 207, 208, 247, 250, 205,
                                          254, 251, 252, 253, 255, 260, 261, 262, 263, 264};
  for (std::uint16_t id : ids) EXPECT_TRUE(FindMenuCommand(bar, id)) << id;
  DestroyMenu(bar);
  EXPECT_FALSE(IsMenu(bar));
}

TEST_F(MenuTest, ItemsGoInByPositionOrBeforeACommandAndKeepTheirMarks) {
  const MenuHandle bar = LoadMenuResource(101);
  const MenuHandle game = SubMenu(bar, 2);
  // Each at position 3: the last inserted ends up first.
  for (int n = 3; n >= 1; --n) {
    // The ids run 1402, 1401, 1400. Each insertion pushes the earlier ones down, so "Game 1"
    // (1400) ends at position 3 and "Game 3" (1402) at position 5.
    InsertCommandItem(game, 3, static_cast<std::uint16_t>(1399 + n), "Game " + std::to_string(n));
  }
  // Command 205 is "Sound &Effects", inside the popup; the separator must land there, at position
  // 6, although the call names the bar.
  EXPECT_TRUE(InsertSeparatorBefore(bar, 205));
  EXPECT_FALSE(InsertSeparatorBefore(bar, 4242));
  EXPECT_EQ(Texts(game),
            (std::vector<std::string>{"&New\tCtrl+N", "New &Variation...", "-", "Game 1", "Game 2",
                                      "Game 3", "-", "Sound &Effects", "&Keep Game at Exit", "-",
                                      "&Undo\tCtrl+Z", "&Redo\tCtrl+Y", "Re&start Deal",
                                      "Select &Deal...", "S&tatistics...", "-", "&Hint\tH",
                                      "&Finish\tF", "Back to &Last Winnable Position",
                                      "&Winnable Deals Only"}));
  // The popup holds 20 items by now, so 99 is well past its end.
  EXPECT_TRUE(InsertCommandItem(game, 99, 1500, "Last")) << "past the end appends";
  EXPECT_EQ(MenuItems(game).back().id, 1500);

  // The result is the state before the call: false at first, then true. An unknown command gives
  // nullopt, which keeps it distinct from "was not checked".
  EXPECT_EQ(CheckMenuCommand(bar, 1401, true), false);
  EXPECT_EQ(CheckMenuCommand(bar, 1401, true), true);
  EXPECT_EQ(EnableMenuCommand(bar, 250, false), true);
  EXPECT_EQ(CheckMenuCommand(bar, 4242, true), std::nullopt);
  EXPECT_TRUE(FindMenuCommand(bar, 1401)->checked);
  EXPECT_FALSE(FindMenuCommand(bar, 250)->enabled);
  EXPECT_FALSE(FindMenuCommand(bar, 1400)->checked);

  // Position 0 is "&New", command 247, so the lookup that follows must fail.
  EXPECT_TRUE(RemoveMenuItemAt(game, 0));
  EXPECT_FALSE(FindMenuCommand(bar, 247));
  EXPECT_FALSE(InsertPopup(bar, 0, SubMenu(bar, 1), "Twice")) << "a popup sits in one menu";
  DestroyMenu(bar);
}

TEST_F(MenuTest, ABarShowsItsChangesAsTheyAreMadeAndRedrawingItPaintsNothingMore) {
  const MenuHandle bar = LoadMenuResource(101);
  const WindowHandle w = TopLevel(400, 300, bar);
  Settle();
  QMenuBar* shown = FindNative(w)->menuBar;
  ASSERT_NE(shown, nullptr);
  // Counting starts after Settle(), so the window's first painting is not included.
  PaintCount count(shown);
  const MenuHandle extra = CreatePopupMenu();
  ASSERT_TRUE(InsertPopup(bar, 1, extra, "&Extra"));
  Settle();
  EXPECT_GE(count.paints, 1) << "the change shows";
  ASSERT_GE(shown->actions().size(), 2);
  EXPECT_EQ(shown->actions().at(1)->text(), QStringLiteral("&Extra"));
  count.paints = 0;
  RedrawMenuBar(w);
  Settle();
  EXPECT_EQ(count.paints, 0);
}

TEST_F(MenuTest, OpeningAPopupSendsInitMenuPopupWithItsPositionInTheBar) {
  const WindowHandle top = TopLevel(400, 300, LoadMenuResource(101));
  Settle();
  Log().clear();
  const MenuHandle bar = WindowMenu(top);
  ASSERT_TRUE(bar);

  const MenuHandle game = PrepareBarPopup(top, 2);
  // Asserted, because the lines below read Log().back(), which needs a non-empty log.
  ASSERT_EQ(CountOf(WM_INITMENUPOPUP, top), 1u);
  EXPECT_EQ(Log().back().wParam, static_cast<WParam>(game.id));
  EXPECT_EQ(LowWord(static_cast<WParam>(Log().back().lParam)), 2);
  EXPECT_EQ(HighWord(static_cast<WParam>(Log().back().lParam)), 0) << "not a system menu";
  EXPECT_EQ(PopupPositionInBar(top, game), 2);
  EXPECT_EQ(PopupPositionInBar(top, MenuHandle{}), -1);

  // The same when the desktop is about to show the popup.
  NativeWindow* native = FindNative(top);
  ASSERT_NE(native, nullptr);
  ASSERT_TRUE(native->menuBar);
  const QList<QAction*> popups = native->menuBar->actions();
  ASSERT_EQ(popups.size(), 3);
  QMenu* tableMenu = popups[1]->menu();
  ASSERT_NE(tableMenu, nullptr);
  // Emitting Qt's signal takes the desktop's route without opening a popup on screen. The log was
  // not cleared, so the count goes from 1 to 2.
  emit tableMenu->aboutToShow();
  EXPECT_EQ(CountOf(WM_INITMENUPOPUP, top), 2u);
  EXPECT_EQ(LowWord(static_cast<WParam>(Log().back().lParam)), 1);
}

TEST_F(MenuTest, ChoosingAnItemPostsItsCommandAndLeavesTheCheckMarkToTheProgram) {
  const WindowHandle top = TopLevel(400, 300, LoadMenuResource(101));
  Settle();
  Drain();
  Log().clear();
  const MenuHandle bar = WindowMenu(top);
  // The mark is set beforehand because triggering a checkable QAction normally toggles it; a click
  // that changed it would show as unchecked.
  CheckMenuCommand(bar, 205, true);

  NativeWindow* native = FindNative(top);
  QMenu* gameMenu = native->menuBar->actions()[2]->menu();
  ASSERT_NE(gameMenu, nullptr);
  QAction* sound = nullptr;
  for (QAction* a : gameMenu->actions()) {
    if (a->text() == "Sound &Effects") sound = a;
  }
  ASSERT_NE(sound, nullptr);
  EXPECT_TRUE(sound->isChecked());
  sound->trigger();
  EXPECT_TRUE(Log().empty()) << "a menu command is only posted";
  EXPECT_TRUE(sound->isChecked()) << "the program, not the click, changes the mark";

  std::vector<Message> got = Drain();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].message, WM_COMMAND);
  EXPECT_EQ(got[0].wParam, MakeWParam(205, 0));

  EnableMenuCommand(bar, 250, false);
  EXPECT_FALSE(ChooseMenuCommand(top, 250)) << "greyed";
  EXPECT_FALSE(ChooseMenuCommand(top, 4242));
  EXPECT_TRUE(ChooseMenuCommand(top, 908));
  // The two refused choices came before this fetch, so a single message also proves that neither
  // of them posted anything.
  got = Drain();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].wParam, MakeWParam(908, 0));
}

}  // namespace
}  // namespace kelto::testing
