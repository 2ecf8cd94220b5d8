/*
 * Runs dialogs, message boxes and their controls through a responder, simulated keys and Qt
 * events, and compares what the dialog procedure hears with what the caller gets back. The dialog
 * tests share one procedure, which writes each message to the fixture's log and takes its
 * behaviour from flags there. A responder is set first, then the blocking call runs it while the
 * modal is open, and the log is read afterwards. The last two tests set no responder and let a box
 * wait in its event loop, with timers acting on it meanwhile.
 */
#include "platform/dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTimer>
#include <functional>
#include <utility>

#include "platform/dialog_units.h"
#include "platform/graphics_qt.h"
#include "platform/input_simulation.h"
#include "platform/modal_wait.h"
#include "platform/session.h"
#include "platform/window_qt.h"
#include "platform_fixture.h"

namespace kelto::testing {
namespace {

// The order matters: tests read controls by index (7 the scroll bar, 8 the label, 9 the disabled
// button, 10 the hidden list), and NoButtons borrows element 8. ControlGroup on 51 and 61 starts a
// new group, so 51 and 52 exclude each other while 61 stands apart.
constexpr DialogControl TestControls[] = {
    {ControlKind::DefaultPushButton, 1, "OK", 10, 10, 40, 14},
    {ControlKind::PushButton, 2, "Cancel", 60, 10, 40, 14},
    {ControlKind::PushButton, 30, "&Other", 110, 10, 40, 14},
    {ControlKind::AutoCheckBox, 40, "&Check", 10, 30, 60, 10},
    {ControlKind::AutoRadioButton, 51, "One", 10, 45, 40, 10, ControlGroup},
    {ControlKind::AutoRadioButton, 52, "Two", 60, 45, 40, 10},
    {ControlKind::AutoRadioButton, 61, "Elsewhere", 110, 45, 60, 10, ControlGroup},
    {ControlKind::HorizontalScrollBar, 70, "", 10, 60, 100, 10},
    {ControlKind::LeftText, 80, "Fi&le:", 10, 75, 40, 8},
    {ControlKind::PushButton, 90, "Off", 60, 90, 40, 14, ControlDisabled},
    {ControlKind::ListBox, 95, "", 110, 90, 40, 20, ControlHidden},
    {ControlKind::GroupBox, -1, "Frame", 5, 40, 190, 20},
};
// Place 12, 16 and size 200 by 120 are in dialog units; the test of dialog units converts the same
// numbers, so they change together.
constexpr DialogTemplate TestDialog{
    7001,          12,      16, 200,         120, DialogCaption | DialogSystemMenu,
    "Test Dialog", "Arial", 8,  TestControls};
// Its one control is the label "Fi&le:", so Enter finds no default button to press.
constexpr DialogTemplate NoButtons{
    7002,          0,       0,       80, 40,
    DialogCaption, "Plain", "Arial", 8,  std::span<const DialogControl>(TestControls + 8, 1)};

// A label, then an edit field: the field is the first control that takes the focus.
constexpr DialogControl EditControls[] = {
    {ControlKind::LeftText, -1, "&Number:", 5, 5, 60, 8},
    {ControlKind::Edit, 20, "12345", 5, 15, 60, 12},
    {ControlKind::DefaultPushButton, 1, "OK", 5, 30, 40, 14},
};
constexpr DialogTemplate EditDialog{7003,          0,      0,       80, 50,
                                    DialogCaption, "Edit", "Arial", 8,  EditControls};

// Holds what TestProc has heard and how it is to behave. With allowClose off, commands are logged
// but do not end the dialog; with followScroll on, scroll requests move the bar. A closeAnswer of
// 0 leaves WM_CLOSE to the dialog's own handling, which turns it into IDCANCEL.
struct DialogLog {
  std::vector<Seen> seen;
  bool allowClose = true;
  bool followScroll = false;
  LResult closeAnswer = 0;
};
// TestProc is a plain function with no object of its own, so it finds the log here. It is set only
// between SetUp and TearDown, and the procedure reads it without a null check.
DialogLog* current = nullptr;

// Answers 1 for a message it has dealt with and 0 to leave it to the default handling.
LResult TestProc(WindowHandle dialog, std::uint32_t message, WParam wParam, LParam lParam) {
  current->seen.push_back(Seen{dialog, message, wParam, lParam});
  switch (message) {
    case WM_INITDIALOG:
      // The range goes first because a position is clamped to it; 250 has to fit when it is set.
      SetScrollRange(DialogItem(dialog, 70), 0, 255, false);
      SetScrollPosition(DialogItem(dialog, 70), 250, false);
      return 1;
    case WM_CLOSE:
      return current->closeAnswer;
    case WM_COMMAND:
      // BN_CLICKED is 0, so a click on button 1 arrives as plain IDOK. One comparison thus serves
      // both button clicks and the bare commands from Enter and Escape. Other buttons, such as 30,
      // are logged and leave the dialog open.
      if ((wParam == IDOK || wParam == IDCANCEL) && current->allowClose) {
        EndModalDialog(dialog, static_cast<std::int32_t>(wParam));
      }
      return 1;
    case WM_HSCROLL:
      if (current->followScroll) {
        const WindowHandle bar = WindowFromParam(static_cast<std::uintptr_t>(lParam));
        // A page step counts 10 and anything else 1. From 250, a page to the right would give 260
        // and is cut to 255.
        const int step = LowWord(wParam) == SB_PAGERIGHT ? 10 : 1;
        SetScrollPosition(bar, std::min(255, ScrollPosition(bar) + step), true);
      }
      return 1;
    default:
      return 0;
  }
}

class DialogTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    current = &log;
  }
  void TearDown() override {
    current = nullptr;
    PlatformTest::TearDown();
  }
  // Sets the responder, then blocks until the dialog has ended, and answers its result. The 77
  // comes back as the lParam of WM_INITDIALOG.
  std::int32_t Run(const DialogTemplate& source, const ModalResponder& responder,
                   WindowHandle owner = {}) {
    SetModalResponder(responder);
    return RunModalDialogFrom(source, owner, TestProc, 77);
  }
  // The wParam of each WM_COMMAND in order of arrival; the low word is the control's id, the high
  // word its notification code.
  std::vector<WParam> Commands() const {
    std::vector<WParam> commands;
    for (const Seen& s : log.seen) {
      if (s.message == WM_COMMAND) commands.push_back(s.wParam);
    }
    return commands;
  }

  DialogLog log;
};

TEST_F(DialogTest, ItsProcedureHearsInitFirstAndNcDestroyLastAndItsResultIsAnswered) {
  // Kept outside the responder so that the test can ask, once the dialog has ended, whether its
  // windows are gone.
  WindowHandle handle;
  WindowHandle button;
  const std::int32_t result = Run(TestDialog, [&](ModalView& modal) {
    handle = modal.Handle();
    button = DialogItem(handle, 1);
    EXPECT_EQ(modal.Kind(), ModalKind::Dialog);
    EXPECT_EQ(modal.TemplateId(), 7001);
    EXPECT_EQ(modal.Caption(), "Test Dialog");
    EXPECT_EQ(DialogTemplateId(handle), 7001);
    EXPECT_TRUE(modal.Press(1));
    EXPECT_FALSE(modal.IsOpen());
  });
  EXPECT_EQ(result, IDOK);
  ASSERT_GE(log.seen.size(), 4u);
  EXPECT_EQ(log.seen.front().message, WM_INITDIALOG);
  EXPECT_EQ(log.seen.front().lParam, 77);
  // The entry right after WM_INITDIALOG: nothing else may reach the procedure before the press.
  const Seen& press = log.seen[1];
  EXPECT_EQ(press.message, WM_COMMAND);
  EXPECT_EQ(press.wParam, MakeWParam(1, BN_CLICKED));
  EXPECT_EQ(press.lParam, ToParam(button));
  EXPECT_EQ(log.seen[log.seen.size() - 2].message, WM_DESTROY);
  EXPECT_EQ(log.seen.back().message, WM_NCDESTROY);
  EXPECT_FALSE(IsWindow(handle));
  EXPECT_FALSE(IsWindow(button));

  bool asked = false;
  SetModalResponder([&](ModalView&) { asked = true; });
  // No template has the id 4242, so the call answers -1 and opens nothing for the responder to
  // see.
  EXPECT_EQ(RunModalDialog(4242, {}, TestProc), -1);
  EXPECT_FALSE(asked);
}

// Every modal that waits is counted while it waits, and the listener hears when the first
// begins and the last ends, once however they nest.
TEST_F(DialogTest, ModalsWaitingAreCountedAndTheListenerHearsTheFirstAndTheLast) {
  std::vector<bool> told;
  SetModalWaitListener([&told](bool waiting) { told.push_back(waiting); });
  std::vector<int> waiting;
  EXPECT_EQ(ModalsWaiting(), 0);
  // The same responder is called for the nested modals. They note the count and return, which
  // closes them, so the dialog's own part runs once. The counts go 1 for the dialog, 2 in the box,
  // 2 in the file chooser after the box has ended, and 1 again.
  Run(TestDialog, [&waiting](ModalView& modal) {
    waiting.push_back(ModalsWaiting());
    if (modal.Kind() != ModalKind::Dialog) return;
    ShowMessageBox(modal.Handle(), "Inside", "Box", MessageIcon::None);
    OpenFileRequest request;
    request.title = "Choose";
    ChooseFileToOpen(modal.Handle(), request);
    waiting.push_back(ModalsWaiting());
    modal.PressEscape();
  });
  EXPECT_EQ(waiting, (std::vector<int>{1, 2, 2, 1}));
  EXPECT_EQ(told, (std::vector<bool>{true, false}));
  EXPECT_EQ(ModalsWaiting(), 0);
  ShowMessageBox({}, "Alone", "Box", MessageIcon::None);
  EXPECT_EQ(told, (std::vector<bool>{true, false, true, false}));
  // The listener holds a reference to told, so it must be removed before told goes out of scope.
  SetModalWaitListener({});
}

// Enter presses the default button and so gives its click; without one it gives a bare IDOK.
// Escape sends IDCANCEL directly, while the close box sends WM_CLOSE first, which is what closes
// counts.
TEST_F(DialogTest, EnterEscapeAndTheCloseBoxGiveTheirCommands) {
  struct Case {
    const char* name;
    bool (ModalView::*press)();
    const DialogTemplate* source;
    std::vector<WParam> commands;
    std::size_t closes;
  };
  const Case cases[] = {
      {"enter", &ModalView::PressEnter, &TestDialog, {MakeWParam(1, BN_CLICKED)}, 0},
      {"enter without buttons", &ModalView::PressEnter, &NoButtons, {IDOK}, 0},
      {"escape", &ModalView::PressEscape, &TestDialog, {IDCANCEL}, 0},
      {"close box", &ModalView::PressCloseBox, &TestDialog, {IDCANCEL}, 1},
  };
  for (const Case& c : cases) {
    // Assigned in place, since current keeps pointing at this same object.
    log = DialogLog{};
    const std::int32_t result = Run(*c.source, [&](ModalView& modal) { (modal.*c.press)(); });
    EXPECT_EQ(Commands(), c.commands) << c.name;
    EXPECT_EQ(result, static_cast<std::int32_t>(LowWord(c.commands.front()))) << c.name;
    EXPECT_EQ(std::count_if(log.seen.begin(), log.seen.end(),
                            [](const Seen& s) { return s.message == WM_CLOSE; }),
              static_cast<std::ptrdiff_t>(c.closes))
        << c.name;
  }
}

TEST_F(DialogTest, TheKeyboardTakesTheSameWayAsTheResponder) {
  // A refused command is still logged, so the list at the end has three entries: Enter and Escape
  // refused, then the Escape that closes.
  log.allowClose = false;
  Run(TestDialog, [&](ModalView& modal) {
    SimulateKey(modal.Handle(), KeyReturn);
    SimulateKey(modal.Handle(), KeyEscape);
    EXPECT_TRUE(modal.IsOpen()) << "the procedure refused both";
    log.allowClose = true;
    SimulateKey(modal.Handle(), KeyEscape);
    EXPECT_FALSE(modal.IsOpen());
  });
  EXPECT_EQ(Commands(), (std::vector<WParam>{MakeWParam(1, BN_CLICKED), IDCANCEL, IDCANCEL}));
}

TEST_F(DialogTest, TheResponderReadsEveryControl) {
  Run(TestDialog, [&](ModalView& modal) {
    // The controls come in template order, hidden and disabled ones included, so the indexes below
    // are those of TestControls.
    const std::vector<ModalControl> controls = modal.Controls();
    ASSERT_EQ(controls.size(), std::size(TestControls));
    for (std::size_t i = 0; i < controls.size(); ++i) {
      EXPECT_EQ(controls[i].id, TestControls[i].id);
      EXPECT_EQ(controls[i].kind, TestControls[i].kind);
      EXPECT_EQ(controls[i].text, std::string(TestControls[i].text)) << "as given, & and all";
    }
    EXPECT_FALSE(controls[9].enabled);
    EXPECT_FALSE(controls[10].visible);
    EXPECT_TRUE(controls[0].enabled && controls[0].visible);
    EXPECT_EQ(controls[7].scrollPosition, 250);
    EXPECT_EQ(controls[7].scrollMax, 255);
    // None of the three refused presses may send anything: the log ends up holding the closing
    // IDCANCEL alone.
    EXPECT_FALSE(modal.Press(90)) << "disabled";
    EXPECT_FALSE(modal.Press(80)) << "not a button";
    EXPECT_FALSE(modal.Press(4242));

    SetWindowTitle(DialogItem(modal.Handle(), 80), "New text");
    EXPECT_EQ(modal.Controls()[8].text, "New text");
    modal.PressEscape();
  });
  EXPECT_EQ(Commands(), (std::vector<WParam>{IDCANCEL}));
}

TEST_F(DialogTest, AnEditFieldHoldsWhatIsTypedAndStartsWithItsTextSelected) {
  Run(EditDialog, [&](ModalView& modal) {
    const WindowHandle field = DialogItem(modal.Handle(), 20);
    // The field's own Qt widget, so that the test can compare what the user sees with what the
    // message calls report.
    auto* edit = qobject_cast<QLineEdit*>(FindNative(field)->outer.data());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), "12345");
    EXPECT_EQ(edit->selectedText(), "12345") << "typing replaces what it held";
    // Keys typed into it are its text at once, as the dialog reads it.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));
    // With the whole text selected, one typed 7 replaces "12345" instead of being added to it.
    QCoreApplication::sendEvent(edit, &key);
    EXPECT_EQ(WindowTitle(field), "7");
    EXPECT_EQ(modal.Controls()[1].text, "7");
    // TypeText replaces the whole content, and the spaces around 42 are kept.
    EXPECT_TRUE(modal.TypeText(20, " 42 "));
    EXPECT_EQ(edit->text(), " 42 ");
    EXPECT_EQ(WindowTitle(field), " 42 ");
    EXPECT_FALSE(modal.TypeText(1, "x")) << "a button";
    EXPECT_FALSE(modal.TypeText(4242, "x"));
    // The end is exclusive: 1 to 3 in " 42 " takes the characters at 1 and 2. The pair 0 and -1
    // below selects everything.
    SendWindowMessage(field, EM_SETSEL, 1, 3);
    EXPECT_EQ(edit->selectedText(), "42");
    SendWindowMessage(field, EM_SETSEL, 0, -1);
    EXPECT_EQ(edit->selectedText(), " 42 ");
    SetWindowTitle(field, "abc");
    EXPECT_EQ(edit->text(), "abc");
    modal.PressEnter();
  });
  // Typing and setting the text told the dialog nothing; the press of Enter is the one command.
  EXPECT_EQ(Commands(), (std::vector<WParam>{MakeWParam(1, BN_CLICKED)}));
}

TEST_F(DialogTest, RadioButtonsCheckWithinTheirGroupAndCheckBoxesToggle) {
  Run(TestDialog, [&](ModalView& modal) {
    const WindowHandle h = modal.Handle();
    // Checked beforehand in the other group, to show that presses on 51 and 52 leave it as it is.
    SetButtonCheckState(DialogItem(h, 61), BST_CHECKED);
    auto checked = [&](std::int32_t id) {
      return ButtonCheckState(DialogItem(h, id)) == BST_CHECKED;
    };

    EXPECT_TRUE(modal.Press(52));
    EXPECT_TRUE(checked(52));
    EXPECT_FALSE(checked(51));
    EXPECT_TRUE(checked(61)) << "another group";
    EXPECT_TRUE(modal.Press(51));
    EXPECT_TRUE(checked(51));
    EXPECT_FALSE(checked(52));
    EXPECT_TRUE(modal.Press(51));
    EXPECT_TRUE(checked(51)) << "a click never unchecks a radio button";
    // A click cannot uncheck a radio button, so there is no press that would do this and the call
    // answers false.
    EXPECT_FALSE(modal.SetChecked(51, false));

    // Setting a state tells nobody and touches no other button.
    const std::size_t before = Commands().size();
    // Unlike a press, this leaves 51 checked beside 52: clearing the rest of the group belongs to
    // the click, not to the state.
    SendWindowMessage(DialogItem(h, 52), BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_TRUE(checked(52));
    EXPECT_TRUE(checked(51));
    EXPECT_EQ(SendWindowMessage(DialogItem(h, 52), BM_GETCHECK), BST_CHECKED);
    EXPECT_EQ(Commands().size(), before);

    EXPECT_TRUE(modal.SetChecked(40, true));
    EXPECT_TRUE(checked(40));
    // SetChecked presses only when the state differs, so this call adds no command; the two
    // entries for 40 come from the calls before and after it.
    EXPECT_TRUE(modal.SetChecked(40, true));  // already: no press
    EXPECT_TRUE(modal.Press(40));
    EXPECT_FALSE(checked(40));
    modal.PressEscape();
  });
  EXPECT_EQ(Commands(), (std::vector<WParam>{MakeWParam(52, BN_CLICKED), MakeWParam(51, BN_CLICKED),
                                             MakeWParam(51, BN_CLICKED), MakeWParam(40, BN_CLICKED),
                                             MakeWParam(40, BN_CLICKED), IDCANCEL}));
}

TEST_F(DialogTest, AScrollBarMovesOnlyWhereTheDialogPutsIt) {
  Run(TestDialog, [&](ModalView& modal) {
    const WindowHandle bar = DialogItem(modal.Handle(), 70);
    // The answer says that the request was sent, not that the bar moved: with followScroll off the
    // procedure logs it and the position stays at 250.
    EXPECT_TRUE(modal.Scroll(70, SB_LINERIGHT));
    EXPECT_TRUE(modal.Scroll(70, SB_THUMBTRACK, 17));
    EXPECT_EQ(ScrollPosition(bar), 250);
    // The desktop's own scroll bar would step by itself; here it only asks.
    auto* widget = qobject_cast<QScrollBar*>(FindNative(bar)->outer.data());
    ASSERT_NE(widget, nullptr);
    widget->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(ScrollPosition(bar), 250);
    // The widget's value has to stay as well, or the bar would show a place the dialog never set.
    EXPECT_EQ(widget->value(), 250);

    log.followScroll = true;
    // TestProc now follows: a page of 10 from 250 gives 260, cut to 255.
    widget->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(ScrollPosition(bar), 255) << "the dialog clamps to its range";
    EXPECT_EQ(SetScrollPosition(bar, 400, true), 255);
    EXPECT_EQ(ScrollPosition(bar), 255) << "never beyond the range";
    modal.PressEscape();
  });
  // Both page steps are in the list, the ignored one included, but not the direct
  // SetScrollPosition call, which sends no WM_HSCROLL.
  std::vector<WParam> scrolls;
  for (const Seen& s : log.seen) {
    if (s.message == WM_HSCROLL) scrolls.push_back(s.wParam);
  }
  EXPECT_EQ(scrolls,
            (std::vector<WParam>{MakeWParam(SB_LINERIGHT, 0), MakeWParam(SB_THUMBTRACK, 17),
                                 MakeWParam(SB_PAGERIGHT, 0), MakeWParam(SB_PAGERIGHT, 0)}));
}

TEST_F(DialogTest, AModalTheResponderLeavesOpenIsClosedAndNeverWaits) {
  EXPECT_EQ(Run(TestDialog, [](ModalView&) {}), IDCANCEL);
  EXPECT_EQ(Commands(), (std::vector<WParam>{IDCANCEL})) << "by its close box";

  log = DialogLog{};
  // The procedure now refuses the IDCANCEL as well, so the dialog has to be ended without its
  // consent, with the same result.
  log.allowClose = false;
  EXPECT_EQ(Run(TestDialog, [](ModalView&) {}), IDCANCEL);
  EXPECT_EQ(log.seen.back().message, WM_NCDESTROY) << "ended all the same";
}

// A unit is a quarter of the base width across and an eighth of the base height down. With a base
// of 6 by 13, 3 units give 4.5 and 4.875, both rounded to 5. The right edge is then 5 + 5 = 10,
// where converting 6 units at once would give 9.
TEST_F(DialogTest, DialogUnitsFollowTheTemplateFont) {
  struct MulDivCase {
    std::int32_t a, b, c, expected;
  };
  // MulDiv rounds to the nearest, halves away from zero: 10 * 96 / 72 = 13.33 gives 13, 8 * 96 /
  // 72 = 10.67 gives 11, and -1.5 gives -2. A divisor of 0 answers 0.
  const MulDivCase cases[] = {{10, 96, 72, 13}, {8, 96, 72, 11}, {12, 96, 72, 16},
                              {3, 1, 2, 2},     {-3, 1, 2, -2},  {5, 7, 0, 0}};
  for (const MulDivCase& c : cases) EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a;
  // Place and size are converted apart, as the dialog manager does.
  EXPECT_EQ(DialogUnitsToPixels(3, 3, 3, 3, Point{6, 13}), (Rect{5, 5, 10, 10}));

  const WindowHandle owner = TopLevel(600, 400);
  Settle();
  const Point base = DialogBaseUnits("Arial", 8);
  EXPECT_GT(base.x, 3);
  EXPECT_GT(base.y, base.x);
  EXPECT_GT(DialogBaseUnits("Arial", 10).x, base.x - 1);
  Run(
      TestDialog,
      [&](ModalView& modal) {
        const Rect client = ClientRect(modal.Handle());
        const Rect expected = DialogUnitsToPixels(0, 0, 200, 120, base);
        EXPECT_EQ(client, expected);
        const Rect button = WindowRect(DialogItem(modal.Handle(), 1));
        const Point origin = ClientOrigin(modal.Handle());
        // Window rectangles are in screen coordinates, so the client origin is taken off before
        // comparing with the template's place.
        EXPECT_EQ((Rect{button.left - origin.x, button.top - origin.y, button.right - origin.x,
                        button.bottom - origin.y}),
                  DialogUnitsToPixels(10, 10, 40, 14, base));
        const Rect at = DialogUnitsToPixels(12, 16, 0, 0, base);
        EXPECT_EQ(WindowRect(modal.Handle()).left, ClientOrigin(owner).x + at.left)
            << "placed from the owner's client area";
        modal.PressEscape();
      },
      owner);
}

TEST_F(DialogTest, TextIsSetInTheTemplateFontOrItsStandInEachCharacterAtItsOwnAdvance) {
  // A family the desktop lacks is asked for by the installed family Qt would fall back to
  // anyway: the text looks the same, without a search through the fallbacks first.
  const QFont dialogFont = FontOf("Arial", 11);
  // QFontInfo tells the family really used, so this compares the outcome on screen and not the
  // names asked for.
  EXPECT_EQ(QFontInfo(dialogFont).family(), QFontInfo(QFont(QStringLiteral("Arial"))).family());
  EXPECT_TRUE(QFontDatabase::families().contains(dialogFont.family(), Qt::CaseInsensitive))
      << dialogFont.family().toStdString();
  EXPECT_EQ(FontOf("No Such Family", 11).family(), QStringLiteral("No Such Family"));
  EXPECT_EQ(dialogFont.pixelSize(), 11);

  // Dialog units and dialog texts measure each character at its own advance, as the
  // dialogs were laid out: no kerning pulls a pair together, in the template font as in
  // the application's (menus).
  for (const QFont& font : {dialogFont, QApplication::font()}) {
    // The floating-point metrics are used because whole-pixel rounding could hide a small kerning
    // step.
    const QFontMetricsF metrics(font);
    // Pairs that fonts commonly kern; with kerning on, their width would be less than the sum of
    // the two advances.
    for (const char* pair : {"AV", "To", "Ty", "LT", "Yo"}) {
      const QString text = QString::fromLatin1(pair);
      EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(text),
                       metrics.horizontalAdvance(text[0]) + metrics.horizontalAdvance(text[1]))
          << font.family().toStdString() << " " << pair;
    }
  }
}

TEST_F(DialogTest, AButtonPaintsAgainOnGainingFocusOnlyOnceItsFocusShows) {
  // A dialog that opens and then becomes active gives its button focus again: the button
  // looks the same, and is not painted again. Once the keyboard moves focus in the dialog,
  // a button's focus shows, and it is.
  Run(TestDialog, [&](ModalView& modal) {
    QWidget* dialog = FindNative(modal.Handle())->outer;
    QWidget* button = FindNative(DialogItem(modal.Handle(), 1))->outer;
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(button, nullptr);
    // Shown and painted before counting starts, so that the first paint of the button is not taken
    // for one caused by focus.
    dialog->show();
    ProcessDesktopEvents();
    PaintCount count(button);
    QFocusEvent activated(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(button, &activated);
    ProcessDesktopEvents();
    EXPECT_EQ(count.paints, 0);
    // Qt sets this attribute on a window once the keyboard has moved the focus in it; styles use
    // it to decide whether to draw the focus.
    dialog->setAttribute(Qt::WA_KeyboardFocusChange);
    QFocusEvent tabbed(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(button, &tabbed);
    ProcessDesktopEvents();
    EXPECT_GE(count.paints, 1);
    modal.PressEscape();
  });
}

using MessageBoxTest = PlatformTest;

TEST_F(MessageBoxTest, TheResponderSeesTextCaptionIconAndOneOkButton) {
  struct Case {
    MessageIcon icon;
    const char* iconText;
  };
  const Case cases[] = {{MessageIcon::None, nullptr},
                        {MessageIcon::Warning, "warning"},
                        {MessageIcon::Error, "error"}};
  // The controls come as icon text if there is an icon, then the message, then OK: two or three
  // entries, with the message second from the end.
  for (const Case& c : cases) {
    std::vector<ModalControl> shown;
    std::string caption;
    SetModalResponder([&](ModalView& modal) {
      EXPECT_EQ(modal.Kind(), ModalKind::MessageBox);
      caption = modal.Caption();
      shown = modal.Controls();
      // There is no Cancel button to press, so the box must still be open for the press of OK that
      // follows.
      EXPECT_FALSE(modal.Press(2));
      EXPECT_TRUE(modal.Press(IDOK));
    });
    EXPECT_EQ(ShowMessageBox({}, "Play is blocked.", "Blocked!", c.icon), IDOK);
    EXPECT_EQ(caption, "Blocked!");
    ASSERT_EQ(shown.size(), c.iconText ? 3u : 2u);
    if (c.iconText) {
      EXPECT_EQ(shown[0].text, c.iconText);
    }
    EXPECT_EQ(shown[shown.size() - 2].text, "Play is blocked.");
    EXPECT_EQ(shown.back().id, IDOK);
    EXPECT_EQ(shown.back().text, "OK");
  }
  SetModalResponder([](ModalView& modal) { modal.PressEscape(); });
  EXPECT_EQ(ShowMessageBox({}, "x", "y", MessageIcon::None), IDOK) << "every way out is OK";
}

// Calls back when a window of the program first shows.
class ShowWatch : public QObject {
 public:
  explicit ShowWatch(std::function<void()> shown) : shown_(std::move(shown)) {
    // A filter on the application sees the events of all its objects, so the window need not exist
    // yet when the watch begins.
    qApp->installEventFilter(this);
  }
  ~ShowWatch() override { qApp->removeEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow() && shown_) {
      // Emptied before the call, so the callback runs once even if it makes another window show.
      std::exchange(shown_, nullptr)();
    }
    // The event is only watched; answering true would keep it from the window.
    return false;
  }

 private:
  std::function<void()> shown_;
};

TEST_F(MessageBoxTest, WhileABoxWaitsForTheUserWindowsArePaintedAndPostedMessagesWait) {
  const WindowHandle w = TopLevel(200, 100);
  Settle();
  // Messages and log entries from opening the window are cleared first, so the counts below belong
  // to the invalidation and the post that follow.
  Drain();
  Log().clear();
  InvalidateWindow(w, nullptr, true);
  PostWindowMessage(w, WM_USER, 0, 0);
  // Painted before the box shows, so that the box opens over it finished.
  std::size_t paintedAsTheBoxShows = 0;
  const ShowWatch watch([&] { paintedAsTheBoxShows = CountOf(WM_PAINT, w); });
  std::size_t paintedMeanwhile = 0;
  std::size_t userMeanwhile = 0;
  // Fires inside the box's event loop, notes what has arrived by then, and closes the box so that
  // ShowMessageBox can return.
  QTimer::singleShot(100, [&] {
    paintedMeanwhile = CountOf(WM_PAINT, w);
    userMeanwhile = CountOf(WM_USER, w);
    if (QWidget* box = QApplication::activeModalWidget(); box != nullptr) box->close();
  });
  EXPECT_EQ(ShowMessageBox(w, "Waiting", "Box", MessageIcon::None), IDOK);
  EXPECT_EQ(paintedAsTheBoxShows, 1u);
  EXPECT_EQ(paintedMeanwhile, 1u);
  EXPECT_EQ(userMeanwhile, 0u);
  // The WM_USER message is still queued after the box has closed: it was held back, not lost.
  EXPECT_EQ(PendingMessages(), 1u);
  EXPECT_EQ(WindowPixels(w)->PixelAt(5, 5), ClassColour);
}

TEST_F(MessageBoxTest, ATerminationSignalCancelsTheBoxWaitingAndAnyOpenedAfterAndCloses) {
  // Without this the program would wait for the player to close the box before ending.
  const WindowHandle w = TopLevel(200, 100);
  Settle();
  Drain();
  Log().clear();
  bool rescued = false;
  QTimer rescue;  // only if the box stays: the test must not hang
  rescue.setInterval(3000);
  QObject::connect(&rescue, &QTimer::timeout, [&] {
    if (QWidget* box = QApplication::activeModalWidget(); box != nullptr) {
      rescued = true;
      box->close();
    }
  });
  rescue.start();
  // Runs while the first box is waiting; the second is opened after the signal and must come back
  // without waiting for anyone.
  QTimer::singleShot(50, [] { EndForSignal(); });
  EXPECT_EQ(ShowMessageBox(w, "Waiting", "Box", MessageIcon::None), IDOK);
  EXPECT_EQ(ShowMessageBox(w, "Opened on the way out", "Box", MessageIcon::None), IDOK);
  // The cancelling outlasts this test's boxes, so it is turned off again for modals opened later
  // in the process.
  CancelModalsFromNowOn(false);
  EXPECT_FALSE(rescued);
  // The signal also has to close the program's window: exactly one WM_CLOSE is left in the queue
  // for it, however many boxes were cancelled.
  const std::vector<Message> got = Drain();
  EXPECT_EQ(std::count_if(got.begin(), got.end(),
                          [&](const Message& m) { return m.message == WM_CLOSE && m.window == w; }),
            1);
}

}  // namespace
}  // namespace kelto::testing
