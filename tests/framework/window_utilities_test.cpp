/*
 * Checks the helpers that need files, windows, menus or a drawing surface. Most tests are about
 * LoadBitmapFile, which must return a bitmap for a complete regular file and null for anything
 * else, without hanging. They build a tiny picture in memory, damage chosen header bytes, and
 * write the results into a folder that the fixture makes and removes for each test. The window
 * tests run against the test application and let the desktop settle before reading positions.
 */
#include "framework/window_utilities.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "framework/utilities.h"
#include "framework_fixture.h"

namespace kelto::testing {
namespace {

// Low byte first, the byte order of BMP headers.
void Put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A 3 x 2 24-bit picture, bottom row first: blue, green, red / white, black, grey.
std::vector<std::uint8_t> SmallBmp() {
  std::vector<std::uint8_t> b = {'B', 'M'};
  const std::uint32_t stride = 12;  // 9 bytes padded to 4
  // The file size: 14 bytes of file header, 40 of picture header and two rows of 12 make 78. The
  // tests below change bytes by offset, so the order and width of these fields matter.
  Put32(b, 54 + stride * 2);
  Put32(b, 0);
  Put32(b, 54);
  Put32(b, 40);
  Put32(b, 3);
  Put32(b, 2);
  Put16(b, 1);
  Put16(b, 24);
  Put32(b, 0);
  Put32(b, stride * 2);
  Put32(b, 2835);
  Put32(b, 2835);
  Put32(b, 0);
  Put32(b, 0);
  // Each pixel is blue, green, red, so 0, 0, 255 is red; the last three bytes of a row are
  // padding.
  const std::uint8_t rows[2][12] = {{255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0},
                                    {255, 255, 255, 0, 0, 0, 128, 128, 128, 0, 0, 0}};
  for (const auto& row : rows) b.insert(b.end(), row, row + 12);
  return b;
}

class BitmapFileTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    // Process id and test name keep runs side by side out of each other's folder.
    folder = std::filesystem::temp_directory_path() /
             ("kelto-bmp-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    // Links are removed as links and not followed, so the devices they point to are left alone.
    std::filesystem::remove_all(folder);
    FrameworkTest::TearDown();
  }
  std::string Write(const char* name, const std::vector<std::uint8_t>& bytes) {
    const auto path = folder / name;
    // The stream is a temporary that closes at the end of this statement, so the bytes are in the
    // file before the path is returned. Folders within name must already exist.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path.string();
  }
  std::filesystem::path folder;
};

TEST_F(BitmapFileTest, AWholeBitmapFileLoadsAtItsOwnSize) {
  const auto bitmap = LoadBitmapFile(Write("small.bmp", SmallBmp()));
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(bitmap->Width(), 3);
  EXPECT_EQ(bitmap->Height(), 2);
  // Rows count from the top here but from the bottom in the file: y = 1 is the first row written,
  // y = 0 the second.
  EXPECT_EQ(bitmap->PixelAt(2, 1), Rgb(255, 0, 0)) << "bottom row, third pixel";
  EXPECT_EQ(bitmap->PixelAt(0, 0), Rgb(255, 255, 255));
}

TEST_F(BitmapFileTest, AnythingButACompleteBitmapFileLoadsAsNone) {
  std::vector<std::uint8_t> cut = SmallBmp();
  // The lost byte is mere padding, yet 77 bytes against the 78 promised must be refused.
  cut.pop_back();
  std::vector<std::uint8_t> promisesMore = SmallBmp();
  promisesMore[2] = 200;  // the header's file size
  std::vector<std::uint8_t> hugeRows = SmallBmp();
  // Byte 18 is the low byte of the width, so 3 becomes 255. A row then needs 765 bytes, padded to
  // 768, and two rows 1536, where the file has 24.
  hugeRows[18] = 0xFF;  // a width the pixels do not cover
  std::vector<std::uint8_t> notBmp = SmallBmp();
  notBmp[0] = 0x89;
  struct Case {
    const char* name;
    std::string path;
  };
  const Case cases[] = {
      {"cut short", Write("cut.bmp", cut)},
      {"promises more", Write("more.bmp", promisesMore)},
      {"rows beyond the end", Write("wide.bmp", hugeRows)},
      {"not a bitmap", Write("png.bmp", notBmp)},
      {"empty", Write("empty.bmp", {})},
      {"missing", (folder / "missing.bmp").string()},
      {"a folder", folder.string()},
      {"no path", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(LoadBitmapFile(c.path), nullptr) << c.name;
}

TEST_F(BitmapFileTest, WhatIsNoRegularFileIsNoneAtOnce) {
  const std::string good = Write("good.bmp", SmallBmp());
  // This device never reports an end, so a loader reading until the end would not return.
  std::filesystem::create_symlink("/dev/zero", folder / "zero.bmp");
  // A relative target is resolved from the link's own folder, which makes this link point to
  // itself.
  std::filesystem::create_symlink("loop.bmp", folder / "loop.bmp");
  std::filesystem::create_directory(folder / "folder.bmp");
  struct Case {
    const char* name;
    std::string path;
  };
  std::vector<Case> cases = {
      {"a device", "/dev/zero"},
      {"a link to a device", (folder / "zero.bmp").string()},
      {"a link to itself", (folder / "loop.bmp").string()},
      {"a folder named .bmp", (folder / "folder.bmp").string()},
      {"inside a file", good + "/x.bmp"},
  };
  // Whoever may read everything reads this too.
  const std::string locked = Write("locked.bmp", SmallBmp());
  // Changed only after writing. The folder can still be removed, as deleting a file needs rights
  // on its folder, not on the file.
  std::filesystem::permissions(locked, std::filesystem::perms::none);
  if (::geteuid() != 0) cases.push_back({"unreadable", locked});
  for (const Case& c : cases) EXPECT_EQ(LoadBitmapFile(c.path), nullptr) << c.name;
  // The intact file still loads, so the refusals above are not due to the folder or the picture.
  EXPECT_NE(LoadBitmapFile(good), nullptr);
}

TEST_F(BitmapFileTest, AFifoIsNoneWithoutWaitingForAWriter) {
  const std::string path = (folder / "fifo.bmp").string();
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  std::promise<void> loaded;
  std::future<void> done = loaded.get_future();
  bool released = false;
  // A loader that waits in open for a writer gets one after five seconds.
  std::thread writer([&] {
    if (done.wait_for(std::chrono::seconds(5)) == std::future_status::ready) return;
    released = true;
    const int fd = ::open(path.c_str(), O_WRONLY);
    if (fd >= 0) ::close(fd);
  });
  const auto bitmap = LoadBitmapFile(path);
  // Signalled before the join, or the thread would sit out its five seconds. The join in turn
  // comes before released is read, which is what makes a plain bool enough.
  loaded.set_value();
  writer.join();
  EXPECT_EQ(bitmap, nullptr);
  EXPECT_FALSE(released) << "the loader waited for a writer";
}

TEST_F(BitmapFileTest, PathsWithBlanksAndLettersBeyondAsciiLoad) {
  std::filesystem::create_directories(folder / "Mes images");
  // The extension is in capitals as well, so its case must not matter.
  const auto bitmap = LoadBitmapFile(Write("Mes images/Forêt d'été 2.BMP", SmallBmp()));
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->Width(), 3);
}

using WindowUtilityTest = FrameworkTest;

TEST_F(WindowUtilityTest, CentringUsesBothOuterRectangles) {
  TestApplication app;
  app.Start();
  const WindowHandle other =
      CreateNativeWindow("com.orvane.zentrik.class", "Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                         0, 200, 100, {}, {});
  ASSERT_TRUE(other);
  Settle();
  MoveNativeWindow(app.Frame(), 100, 50, 640, 480);
  Settle();
  const Rect before = WindowRect(other);
  CentreWindowOver(other, app.Frame());
  Settle();
  const Rect frame = WindowRect(app.Frame());
  const Rect moved = WindowRect(other);
  // With an outer width of 200 and a frame from 100 to 740, the left edge would be 100 + (641 -
  // 200) / 2 = 320.
  EXPECT_EQ(moved.left, CentreIn(RectWidth(before), frame.left, frame.right));
  EXPECT_EQ(moved.top, CentreIn(RectHeight(before), frame.top, frame.bottom));
  EXPECT_EQ(RectWidth(moved), RectWidth(before)) << "size kept";
  EXPECT_EQ(RectHeight(moved), RectHeight(before)) << "size kept";
  EXPECT_NE(moved.left, before.left) << "it did move";
  DestroyNativeWindow(other);
}

TEST_F(WindowUtilityTest, CheckItemAndLoadText) {
  const MenuHandle bar = LoadMenuResource(101);
  CheckItem(bar, 208, true);
  EXPECT_TRUE(FindMenuCommand(bar, 208)->checked);
  CheckItem(bar, 208, false);
  EXPECT_FALSE(FindMenuCommand(bar, 208)->checked);
  // This menu was loaded by the test and given to no window, so the test destroys it.
  DestroyMenu(bar);
  EXPECT_EQ(LoadText(4242), "");
}

TEST_F(WindowUtilityTest, TextWidthGrowsWithTheText) {
  Bitmap bitmap(100, 20);
  DeviceContext dc(bitmap);
  EXPECT_EQ(TextWidth(dc, ""), 0);
  // Compared with each other and not with pixel counts, which depend on the font.
  EXPECT_GT(TextWidth(dc, "WW"), TextWidth(dc, "W"));
  EXPECT_GT(TextWidth(dc, "W"), 0);
}

}  // namespace
}  // namespace kelto::testing
