// The Table Background dialog's pictures: what it loads is its own until OK hands the
// chosen one to the table's host; Cancel, and every later Browse, release it, and the
// table never shows a released one. The colour bars' steps.
#include "app/tabletop_dialog.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <QImage>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/program.h"
#include "app/solitaire_application.h"
#include "framework/window_utilities.h"
#include "platform/dialogs.h"
#include "platform/modal_responder.h"
#include "platform/resource_script.h"
#include "platform/settings_backend.h"
#include "platform/window_system.h"
#include "table/table_window.h"

namespace kelto {
namespace {

TEST(TabletopResourcesTest, Dialog502AndItsStringsAreThere) {
  const DialogTemplate* dialog = FindDialogTemplate(TabletopDialogId);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->caption, "Table Background");
  EXPECT_EQ(dialog->width, 311);
  EXPECT_EQ(dialog->height, 153);
  EXPECT_EQ(LoadText(NoImageString),
            "no image selected, press the Browse button to select an image file");
  EXPECT_EQ(LoadText(ImageProblemCaption), "Image File Problem");
  EXPECT_EQ(LoadText(ImageProblemString),
            "Not a valid image. Must be a Windows BMP file (.bmp extension).");
  EXPECT_EQ(LoadText(SelectImageString), "Select an Image");
}

TEST(ColourBarTest, StepsAndThumbPositionsStayWithin0To255) {
  struct Case {
    std::int32_t position;
    std::uint16_t code;
    std::uint16_t thumb;
    std::optional<std::int32_t> expected;
  };
  const Case cases[] = {
      {250, SB_PAGERIGHT, 0, 255},  {5, SB_PAGELEFT, 0, 0},          {255, SB_LINERIGHT, 0, 255},
      {0, SB_LINELEFT, 0, 0},       {100, SB_LINERIGHT, 0, 101},     {100, SB_PAGELEFT, 0, 90},
      {7, SB_THUMBTRACK, 200, 200}, {7, SB_THUMBPOSITION, 300, 255}, {7, SB_ENDSCROLL, 0, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScrolledColourPosition(c.position, c.code, c.thumb), c.expected)
        << c.position << " code " << c.code;
  }
}

// The whole program with its settings in memory, and pictures in a folder of the test's.
// Each dialog 502 is worked by dialogActions; file choosers take the paths of chosen in
// turn; every other modal closes as it opens.
class TabletopDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartProgramModules();
    folder = std::filesystem::temp_directory_path() /
             ("kelto-tabletop-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
    SetModalResponder([this](ModalView& modal) {
      if (modal.Kind() == ModalKind::FileChooser && !chosen.empty()) {
        modal.ChooseFile(chosen.front());
        chosen.pop_front();
      } else if (modal.Kind() == ModalKind::Dialog && modal.TemplateId() == TabletopDialogId) {
        dialogActions(modal);
      }
    });
  }
  void TearDown() override {
    app.reset();
    SetModalResponder({});
    DiscardMessages();
    std::filesystem::remove_all(folder);
  }

  void Start() {
    app = std::make_unique<SolitaireApplication>(std::move(settings));
    app->Start();
  }
  std::string Picture(const char* name, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(qRgb(10, 20, 30));
    const std::string path = (folder / name).string();
    EXPECT_TRUE(image.save(QString::fromStdString(path), "BMP"));
    return path;
  }
  // Presses a button of the open dialog as the button itself does.
  static void Press(ModalView& modal, std::int32_t id) {
    SendWindowMessage(modal.Handle(), WM_COMMAND, MakeWParam(static_cast<std::uint16_t>(id), 0), 0);
  }
  void OpenDialog() {
    SendWindowMessage(FrameHandle(), WM_COMMAND, MakeWParam(CmdBackground, 0), 0);
  }
  TableWindow& Table() const { return *TableWindowOf(MainHost()); }

  std::unique_ptr<SettingsBackend> settings = std::make_unique<MemorySettings>();
  std::unique_ptr<SolitaireApplication> app;
  std::filesystem::path folder;
  std::deque<std::string> chosen;
  std::function<void(ModalView&)> dialogActions = [](ModalView&) {};
};

TEST_F(TabletopDialogTest, OkHandsThePictureChosenLastToTheTablesHost) {
  Start();
  chosen = {Picture("first.bmp", 320, 240), Picture("second.bmp", 64, 48)};
  dialogActions = [](ModalView& modal) {
    Press(modal, BrowseButton);
    Press(modal, BrowseButton);
    Press(modal, IDOK);
  };
  OpenDialog();
  ASSERT_NE(Table().Picture(), nullptr);
  EXPECT_EQ(Table().Picture()->Width(), 64);
  EXPECT_EQ(MainHost()->Picture(), Table().Picture()) << "kept for as long as the table shows it";
  EXPECT_EQ(app->ReadString("Tabletop", "ImagePath", ""), (folder / "second.bmp").string());
  EXPECT_TRUE(app->ReadBool("Tabletop", "UseImage", false));

  // The next OK without a Browse keeps it.
  dialogActions = [](ModalView& modal) { Press(modal, IDOK); };
  OpenDialog();
  EXPECT_EQ(MainHost()->Picture(), Table().Picture());
  EXPECT_EQ(Table().Picture()->Width(), 64);
}

TEST_F(TabletopDialogTest, CancelAfterBrowsingPutsBackThePictureTheTableHad) {
  settings->Set("Tabletop", "ImagePath", Picture("stored.bmp", 100, 80));
  settings->Set("Tabletop", "UseImage", "1");
  Start();
  const Bitmap* stored = Table().Picture();
  ASSERT_NE(stored, nullptr);
  chosen = {Picture("first.bmp", 320, 240), Picture("second.bmp", 64, 48)};
  dialogActions = [](ModalView& modal) {
    Press(modal, BrowseButton);
    Press(modal, BrowseButton);
    Press(modal, IDCANCEL);
  };
  OpenDialog();
  EXPECT_EQ(Table().Picture(), stored);
  EXPECT_EQ(MainHost()->Picture(), stored);
  EXPECT_EQ(TheFrameApplication->ImagePath(), (folder / "stored.bmp").string());
  // The table paints the picture it shows (a released one would be read after its end).
  const auto pixels = WindowPixels(Table().Handle());
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(pixels->PixelAt(1, 1), Rgb(10, 20, 30));
}

}  // namespace
}  // namespace kelto
