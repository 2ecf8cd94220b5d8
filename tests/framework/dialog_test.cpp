/*
 * Checks how a dialog object and its modal window work together, through a subclass that records
 * what it is asked and can refuse to close. A responder acts on the window while Execute is
 * running, and the result and the records are compared afterwards. The tests also follow the
 * shared dialog stack: construction puts a dialog on it, and it must be empty again after normal
 * use, nesting or a failed start.
 */
#include "framework/dialog.h"

#include <gtest/gtest.h>

#include "framework/runtime_error.h"
#include "framework_fixture.h"

namespace kelto::testing {
namespace {

// A dialog on template 500 whose closing can be refused.
class GuardedDialog : public Dialog {
 public:
  explicit GuardedDialog(WindowHandle parent, std::int32_t resource = 500)
      : Dialog(parent, resource) {}

  bool CanClose(std::int32_t id) override {
    // Recorded before the answer is given, so refused attempts show up in the list too.
    asked.push_back(id);
    return allow;
  }
  std::int32_t OnCommand(std::uint16_t id) override {
    commands.push_back(id);
    return Dialog::OnCommand(id);
  }
  bool OnInitDialog() override {
    // Keeps the handle seen during initialisation, to prove that the object is already tied to its
    // window at that point.
    initialised = Handle();
    return Dialog::OnInitDialog();
  }

  bool allow = true;
  std::vector<std::int32_t> asked;
  std::vector<std::uint16_t> commands;
  WindowHandle initialised;
};

using DialogObjectTest = FrameworkTest;

TEST_F(DialogObjectTest, EnterEscapeAndTheCloseBoxAskCanClose) {
  struct Case {
    const char* name;
    bool (ModalView::*press)();
    std::int32_t id;
  };
  const Case cases[] = {{"enter", &ModalView::PressEnter, IDOK},
                        {"escape", &ModalView::PressEscape, IDCANCEL},
                        {"close box", &ModalView::PressCloseBox, IDCANCEL}};
  for (const Case& c : cases) {
    GuardedDialog dialog({});
    SetModalResponder([&](ModalView& modal) {
      EXPECT_EQ(dialog.Handle(), modal.Handle()) << "the object has its window";
      EXPECT_EQ(TheDialogStack().Top(), &dialog);
      (modal.*c.press)();
    });
    EXPECT_EQ(Execute(dialog), c.id) << c.name;
    EXPECT_EQ(dialog.asked, std::vector<std::int32_t>{c.id}) << c.name;
    // An accepted close ends the dialog without passing through OnCommand.
    EXPECT_TRUE(dialog.commands.empty()) << c.name;
    EXPECT_EQ(dialog.initialised, dialog.Handle());
    EXPECT_EQ(TheDialogStack().Count(), 0) << "its dialog took it off the stack";
  }
}

TEST_F(DialogObjectTest, ARefusedCloseKeepsTheDialogOpenAndHandsTheCommandOn) {
  GuardedDialog dialog({});
  dialog.allow = false;
  SetModalResponder([&](ModalView& modal) {
    modal.PressEnter();
    modal.PressEscape();
    modal.PressCloseBox();
    EXPECT_TRUE(modal.IsOpen());
    // A notification from control 1 is not the OK command: not even asked.
    SendWindowMessage(modal.Handle(), WM_COMMAND, MakeWParam(IDOK, 5), 0);
    EXPECT_TRUE(modal.IsOpen());
    // An ordinary button goes straight to OnCommand without asking CanClose, so 101 appears in
    // commands but not in asked.
    modal.Press(101);
    dialog.allow = true;
    modal.PressEscape();
    EXPECT_FALSE(modal.IsOpen());
  });
  EXPECT_EQ(Execute(dialog), IDCANCEL);
  // Three refusals plus the final accepted Escape make four questions. Only the three refused ids
  // were handed on as commands, followed by 101; the notification left no trace in either list.
  EXPECT_EQ(dialog.asked, (std::vector<std::int32_t>{IDOK, IDCANCEL, IDCANCEL, IDCANCEL}));
  EXPECT_EQ(dialog.commands, (std::vector<std::uint16_t>{IDOK, IDCANCEL, IDCANCEL, 101}));
}

TEST_F(DialogObjectTest, NestedDialogsEachHearTheirOwnMessages) {
  GuardedDialog outer({});
  SetModalResponder([&](ModalView& modal) {
    // The same responder serves both dialogs. The inner one, started from within it, comes back
    // here and is closed at once, which stops the recursion.
    if (modal.Handle() != outer.Handle()) {
      modal.PressEscape();
      return;
    }
    GuardedDialog inner(outer.Handle());
    EXPECT_EQ(TheDialogStack().Count(), 2);
    // Before the inner one runs, the outer's own messages still reach the outer object.
    modal.Press(101);
    EXPECT_EQ(outer.commands, std::vector<std::uint16_t>{101});
    EXPECT_TRUE(inner.commands.empty());
    EXPECT_EQ(Execute(inner), IDCANCEL);
    EXPECT_EQ(inner.asked, std::vector<std::int32_t>{IDCANCEL});
    // The inner object is still in scope, yet Enter must reach the outer one, because running the
    // inner dialog has already taken it off the stack.
    modal.PressEnter();
  });
  EXPECT_EQ(Execute(outer), IDOK);
  EXPECT_EQ(outer.asked, std::vector<std::int32_t>{IDOK});
  EXPECT_EQ(TheDialogStack().Count(), 0);
}

TEST_F(DialogObjectTest, AMissingTemplateAnswersMinusOneAndLeavesNothingOnTheStack) {
  {
    // The block destroys the dialog before the count is read, so a failed Execute followed by the
    // destructor must leave the stack balanced.
    GuardedDialog dialog({}, 4242);
    EXPECT_EQ(Execute(dialog), -1);
    EXPECT_FALSE(dialog.Handle());
  }
  EXPECT_EQ(TheDialogStack().Count(), 0);
}

using DialogStackDeathTest = FrameworkTest;

TEST_F(DialogStackDeathTest, TheHundredAndFirstLiveDialogStopsTheProcessWithError999) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Holds the dialogs alive without running them; construction alone takes up a stack entry.
  std::vector<std::unique_ptr<GuardedDialog>> live;
  for (int i = 0; i < DialogStack::Capacity; ++i)
    live.push_back(std::make_unique<GuardedDialog>(WindowHandle{}));
  EXPECT_EQ(TheDialogStack().Count(), 100);
  // Exit codes are 8-bit here: 999 arrives as 999 mod 256.
  EXPECT_EXIT(GuardedDialog({}), ::testing::ExitedWithCode(999 & 0xFF), "Runtime error 999\n$");
  // Destroying dialogs that never ran must free their entries as well, which leaves the stack
  // empty for the two checks below.
  live.clear();
  EXPECT_EQ(TheDialogStack().Count(), 0);
  // An empty stack is a fatal error for Pop and Top alike, not a null answer; the exit code seen
  // is again 231.
  EXPECT_EXIT(TheDialogStack().Pop(), ::testing::ExitedWithCode(999 & 0xFF),
              "Runtime error 999\n$");
  EXPECT_EXIT(TheDialogStack().Top(), ::testing::ExitedWithCode(999 & 0xFF),
              "Runtime error 999\n$");
}

}  // namespace
}  // namespace kelto::testing
