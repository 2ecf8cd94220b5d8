/*
 * Runs the information box through a modal responder, a callback that gets the open box as a
 * ModalView, reads it and must close it. The first test copies out the box's texts and rectangle
 * and compares them with the version data and the frame's position. The second checks which id
 * each way of closing gives back.
 */
#include "framework/about_dialog.h"

#include <gtest/gtest.h>

#include "build_config.h"
#include "framework/utilities.h"
#include "framework/version_info.h"
#include "framework_fixture.h"

namespace kelto::testing {
namespace {

using AboutTest = FrameworkTest;

std::string TextOf(const std::vector<ModalControl>& controls, std::int32_t id) {
  for (const ModalControl& c : controls) {
    if (c.id == id) return c.text;
  }
  return "<none>";
}

TEST_F(AboutTest, TheInformationBoxShowsNameVersionAndCopyrightCentredOverTheFrame) {
  TestApplication app;
  app.Start();
  Settle();
  // Partly off the screen: the box follows the frame there.
  MoveNativeWindow(app.Frame(), -300, -100, 640, 480);
  Settle();

  // Filled inside the responder, because the box has closed by the time the checks below run.
  std::vector<ModalControl> shown;
  Rect box;
  std::int32_t id = 0;
  SetModalResponder([&](ModalView& modal) {
    id = modal.TemplateId();
    shown = modal.Controls();
    box = WindowRect(modal.Handle());
    modal.PressEscape();
  });
  // The answer is 1 although Escape closes the box, so it does not carry the closing command
  // (IDCANCEL is 2).
  EXPECT_EQ(ShowInformation(*app.frame), 1);
  EXPECT_EQ(id, 500);
  EXPECT_EQ(TextOf(shown, 204), "Kelto Solitaire");
  EXPECT_EQ(TextOf(shown, 202), std::string("Version ") + KELTO_VERSION_TEXT);
  const std::string copyright = LegalCopyrightOf(VersionInfoOf(&app));
  EXPECT_FALSE(copyright.empty());
  EXPECT_EQ(TextOf(shown, 203), copyright);
  EXPECT_EQ(TextOf(shown, 1), "Close");
  EXPECT_EQ(TextOf(shown, 101), "Check for Updates ...");

  const Rect frame = WindowRect(app.Frame());
  EXPECT_EQ(box.left, CentreIn(RectWidth(box), frame.left, frame.right));
  EXPECT_EQ(box.top, CentreIn(RectHeight(box), frame.top, frame.bottom));
  // Guards against clamping to the screen: a frame from -300 to 340 has its centre at 20, so a box
  // wider than 40 must start left of 0.
  EXPECT_LT(box.left, 0);
}

TEST_F(AboutTest, TheCloseButtonAndEscapeEndTheBox) {
  TestApplication app;
  app.Start();
  // Enter presses the default button, Close (IDOK); Esc cancels.
  const std::pair<bool (ModalView::*)(), std::int32_t> cases[] = {
      {&ModalView::PressEnter, IDOK}, {&ModalView::PressEscape, IDCANCEL}};
  for (const auto& [press, expected] : cases) {
    // The init-capture copies the member pointer, since C++17 does not let a lambda capture a
    // structured binding by name.
    SetModalResponder([press = press](ModalView& modal) { EXPECT_TRUE((modal.*press)()); });
    AboutDialog dialog(app.Frame(), app);
    EXPECT_EQ(Execute(dialog), expected);
  }
  // Id 1 is both the Close button and IDOK, so a click must give the same result as Enter.
  SetModalResponder([&](ModalView& modal) { EXPECT_TRUE(modal.Press(1)); });
  AboutDialog dialog(app.Frame(), app);
  EXPECT_EQ(Execute(dialog), IDOK);
}

}  // namespace
}  // namespace kelto::testing
