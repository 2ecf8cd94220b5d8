/*
 * Checks what the program asks of the desktop: opening addresses, showing its icon, choosing a
 * file and following the link in its Information box. The fixture routes five URL schemes to a
 * catcher, so a test can read what would have been opened, and fills a folder with small files
 * whose names differ in case and ending. Most modals are answered by a responder set before the
 * blocking call. The column test instead lets the real file dialog run and works on it from a
 * timer.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QTimer>
#include <QTreeView>
#include <QUrl>

#include <filesystem>
#include <fstream>

#include "framework/about_dialog.h"
#include "framework/application.h"
#include "platform/dialogs.h"
#include "platform/resources.h"
#include "platform/settings_backend.h"
#include "platform/window_qt.h"
#include "platform/window_system.h"
#include "platform_fixture.h"

namespace kelto::testing {

// Stands in for the browser and the mail program.
class AddressCatcher : public QObject {
  Q_OBJECT

 public:
  std::vector<std::string> opened;

 public slots:
  // QDesktopServices calls this by the name given in SetUp, so it must stay a slot called Open
  // that takes one QUrl.
  void Open(const QUrl& url) { opened.push_back(url.toString().toStdString()); }
};

namespace {

class DesktopTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    // The file and ftp schemes are caught too, although the program should refuse them: an address
    // wrongly let through is then recorded instead of starting another program.
    for (const char* scheme : {"http", "https", "mailto", "file", "ftp"}) {
      QDesktopServices::setUrlHandler(scheme, &catcher, "Open");
    }
    // CTest runs each test in a process of its own, in parallel: each gets its own folder.
    folder = std::filesystem::temp_directory_path() /
             ("kelto-desktop-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
    // The first three names end in .bmp in some letter case. The other two are there to be
    // refused, e.bmp.txt because its match is not at the end.
    for (const char* name : {"a.bmp", "B.BMP", "c.Bmp", "d.png", "e.bmp.txt"}) {
      std::ofstream(folder / name) << "x";
    }
  }
  void TearDown() override {
    // The handlers refer to catcher, which is destroyed with the fixture, so they are taken out
    // while it still exists.
    for (const char* scheme : {"http", "https", "mailto", "file", "ftp"}) {
      QDesktopServices::unsetUrlHandler(scheme);
    }
    std::filesystem::remove_all(folder);
    PlatformTest::TearDown();
  }
  std::string Path(const char* name) const { return (folder / name).string(); }

  AddressCatcher catcher;
  std::filesystem::path folder;
};

TEST_F(DesktopTest, OnlyWebAndMailAddressesAreOpened) {
  struct Case {
    const char* address;
    bool opened;
  };
  const Case cases[] = {
      {"https://kelto.example/updates", true},
      {"http://kelto.example/", true},
      {"mailto:contact@orvane.example", true},
      {"file:///etc/passwd", false},
      {"ftp://kelto.example/", false},
      {"javascript:alert(1)", false},
      {"http://", false},
      {"/usr/bin/xterm", false},
      {"", false},
  };
  for (const Case& c : cases) {
    catcher.opened.clear();
    EXPECT_EQ(OpenAddress({}, c.address), c.opened) << c.address;
    EXPECT_EQ(catcher.opened.size(), c.opened ? 1u : 0u) << c.address;
  }
}

// The window icon is made from pixels unpacked when the program is built: they are the
// PNG pictures' own, at every size the window carries.
TEST_F(DesktopTest, TheWindowIconShowsThePngPicturesPixelForPixel) {
  const QIcon icon = ProgramIcon();
  ASSERT_EQ(icon.availableSizes().size(), 5);
  for (int size : {16, 24, 32, 48, 64}) {
    SCOPED_TRACE(size);
    const auto png = ResourceBytes("icons/mainicon-" + std::to_string(size) + ".png");
    QImage picture;
    ASSERT_TRUE(picture.loadFromData(png.data(), static_cast<int>(png.size()), "PNG"));
    // The expected picture takes the same way through a QPixmap as the icon's, so a change made by
    // that step affects both sides. QImage equality also looks at the format, hence ARGB32 for
    // both.
    const QImage expected = QPixmap::fromImage(picture.convertToFormat(QImage::Format_ARGB32))
                                .toImage()
                                .convertToFormat(QImage::Format_ARGB32);
    const QImage shown =
        icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
    // QIcon may answer a smaller picture than the one asked for, so the size is checked before the
    // pixels.
    ASSERT_EQ(shown.size(), QSize(size, size));
    EXPECT_EQ(shown, expected);
  }
}

TEST_F(DesktopTest, TheBitmapFilterMatchesInAnyLetterCaseAndTheFlagsHold) {
  OpenFileRequest request{"Select an Image", "Image (BMP)", "*.BMP", true, true};
  // What is there may be named, whatever it is; a folder is opened, not chosen.
  ASSERT_EQ(::mkfifo(Path("fifo.bmp").c_str(), 0600), 0);
  std::filesystem::create_directory(folder / "folder.bmp");
  struct Case {
    std::string path;
    bool fileMustExist;
    bool pathMustExist;
    bool allowed;
  };
  const Case cases[] = {
      {Path("a.bmp"), true, true, true},
      {Path("B.BMP"), true, true, true},
      {Path("c.Bmp"), true, true, true},
      {Path("d.png"), true, true, false},
      {Path("e.bmp.txt"), true, true, false},
      {Path("missing.bmp"), true, true, false},
      {Path("missing.bmp"), false, true, true},
      {Path("fifo.bmp"), true, true, true},
      {Path("folder.bmp"), true, true, false},
      {(folder / "nowhere" / "x.bmp").string(), false, true, false},
      {(folder / "nowhere" / "x.bmp").string(), false, false, true},
      {"", false, false, false},
  };
  for (const Case& c : cases) {
    // The table's flags replace the request's own on each row. A missing file in an existing
    // folder passes once fileMustExist is off; one in a missing folder needs both off. An empty
    // path is refused even then.
    request.fileMustExist = c.fileMustExist;
    request.pathMustExist = c.pathMustExist;
    EXPECT_EQ(FileChoiceAllowed(request, c.path), c.allowed) << c.path;
  }
}

TEST_F(DesktopTest, TheResponderChoosesAFileOrCancels) {
  const OpenFileRequest request{"Select an Image", "Image (BMP)", "*.BMP", true, true};
  SetModalResponder([&](ModalView& modal) {
    EXPECT_EQ(modal.Kind(), ModalKind::FileChooser);
    EXPECT_EQ(modal.Caption(), "Select an Image");
    EXPECT_FALSE(modal.ChooseFile(Path("d.png"))) << "refused; still open";
    EXPECT_TRUE(modal.IsOpen());
    EXPECT_TRUE(modal.ChooseFile(Path("B.BMP")));
  });
  EXPECT_EQ(ChooseFileToOpen({}, request), Path("B.BMP"));

  // Escape chooses nothing, which the caller sees as an empty optional, not as an empty path.
  SetModalResponder([](ModalView& modal) { modal.PressEscape(); });
  EXPECT_EQ(ChooseFileToOpen({}, request), std::nullopt);
}

TEST_F(DesktopTest, TheFileChoosersColumnsShowTheirWholeContent) {
  // A file of some 175 KiB, and a long name: the size, its type and its date, and the
  // name, each wholly in its column once the folder has loaded.
  std::ofstream(folder / "autumn leaves in the park at dusk.bmp") << std::string(179574, 'x');
  const std::filesystem::path before = std::filesystem::current_path();
  // The request names no folder, so the test moves the working directory to the one holding the
  // four pictures it expects to see listed.
  std::filesystem::current_path(folder);
  int checkedColumns = 0;
  int ticksLoaded = 0;
  QTimer poll;
  // ChooseFileToOpen blocks until the dialog ends, so the checks run from a timer that fires
  // inside the dialog's event loop.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* model = dialog->findChild<QFileSystemModel*>();
    if (view == nullptr || model == nullptr) {
      ADD_FAILURE() << "the dialog has no detail view";
      dialog->reject();
      return;
    }
    // The four pictures shown, their sizes and types gathered; a dialog that never shows
    // them fails rather than waits.
    if (model->rowCount(view->rootIndex()) < 4 && ++ticksLoaded < 100) return;
    // If the rows are there from the start, nine ticks return here and the tenth goes on, half a
    // second in. If they never come, the line above counts to 100, about five seconds, and the row
    // count below then fails.
    if (++ticksLoaded < 10) return;
    EXPECT_EQ(model->rowCount(view->rootIndex()), 4);
    poll.stop();
    const QHeaderView* header = view->header();
    for (int column = 0; column < header->count(); ++column) {
      const int width = header->sectionSize(column);
      // QTreeView makes sizeHintForColumn protected; it is public in QAbstractItemView, so the
      // call goes through the base.
      EXPECT_GE(width, static_cast<const QAbstractItemView*>(view)->sizeHintForColumn(column))
          << "column " << column;
      EXPECT_GE(width, header->sectionSizeHint(column)) << "column " << column << "'s title";
      ++checkedColumns;
    }
    dialog->reject();
  });
  poll.start(50);
  const OpenFileRequest request{"Select an Image", "Image (BMP)", "*.BMP", true, true};
  EXPECT_EQ(ChooseFileToOpen({}, request), std::nullopt);
  // Restored before TearDown removes the folder, which would otherwise be the working directory at
  // that moment.
  std::filesystem::current_path(before);
  // Also proves that the timer reached its checks: had the dialog closed without them, the count
  // would still be 0.
  EXPECT_EQ(checkedColumns, 4);
}

// Only what the Information box asks of its application.
class HomePageApplication : public GameApplication {
 public:
  HomePageApplication() : GameApplication("Kelto Solitaire", std::make_unique<MemorySettings>()) {}
  std::string HomePageAddress() override { return "https://kelto.example/updates"; }
};

TEST_F(DesktopTest, CheckForUpdatesOpensTheHomePageAndLeavesTheBoxOpen) {
  HomePageApplication app;
  bool stillOpen = false;
  SetModalResponder([&](ModalView& modal) {
    EXPECT_TRUE(modal.Press(101));
    // Read between the press and Escape, as the box is closed in either case once Execute returns.
    stillOpen = modal.IsOpen();
    modal.PressEscape();
  });
  AboutDialog box({}, app);
  EXPECT_EQ(Execute(box), IDCANCEL);
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(catcher.opened, std::vector<std::string>{"https://kelto.example/updates"});
}

}  // namespace
}  // namespace kelto::testing

#include "desktop_test.moc"
