#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "framework/settings_store.h"

namespace kelto {
namespace {

namespace fs = std::filesystem;

TEST(SettingsStore, DefaultsOnAnEmptyStore) {
  SettingsStore store(std::make_unique<MemorySettings>());
  EXPECT_TRUE(store.ReadBool("", "Sound", true));
  EXPECT_EQ(store.ReadIntegerInRange("", "GameId", 0, 6, 0), 0);
  EXPECT_FALSE(ShowVariationDialogSetting(store));
  EXPECT_EQ(store.ReadIntegerInRange("Tabletop", "ColorR", 63, 255, 0), 63);
  EXPECT_FALSE(store.ReadBool("Tabletop", "UseImage", false));
  EXPECT_EQ(store.ReadString("Tabletop", "ImagePath", ""), "");
  EXPECT_EQ(store.ReadString("Tabletop", "ImagePath", "fallback"), "fallback");
  EXPECT_TRUE(store.ReadBool("Tabletop", "Animation", true));
  EXPECT_EQ(store.ReadInteger(GameSectionName(3), "Variation", 0), 0);
  EXPECT_TRUE(store.Backend().All().empty());
}

TEST(SettingsStore, IntegersReadOnlyWholeInRangeNumbers) {
  struct Case {
    const char* stored;
    std::int32_t expected;  // read with default 127, range 0..255
  };
  const Case cases[] = {
      {"200", 200},         {"0", 0},    {"255", 255}, {"300", 127},  {"-1", 127},
      {"", 127},            {"abc", 127}, {"12x", 127}, {"1.5", 127},  {" 5", 127},
      {"99999999999", 127}, {"0x10", 127}, {"+5", 127},
  };
  for (const Case& c : cases) {
    SettingsStore store(std::make_unique<MemorySettings>());
    store.WriteString("Tabletop", "ColorG", c.stored);
    EXPECT_EQ(store.ReadIntegerInRange("Tabletop", "ColorG", 127, 255, 0), c.expected)
        << '"' << c.stored << '"';
  }
  SettingsStore store(std::make_unique<MemorySettings>());
  store.WriteInteger("", "N", -2147483647 - 1);
  EXPECT_EQ(store.ReadInteger("", "N", 5), -2147483647 - 1);
  store.WriteString("", "N", "2147483648");
  EXPECT_EQ(store.ReadInteger("", "N", 5), 5);
}

TEST(SettingsStore, BooleansAreNonZeroIntegers) {
  SettingsStore store(std::make_unique<MemorySettings>());
  for (const char* stored : {"1", "7", "-1"}) {
    store.WriteString("", "Sound", stored);
    EXPECT_TRUE(store.ReadBool("", "Sound", false)) << stored;
  }
  store.WriteString("", "Sound", "0");
  EXPECT_FALSE(store.ReadBool("", "Sound", true));
  store.WriteString("", "Sound", "x");
  EXPECT_TRUE(store.ReadBool("", "Sound", true));
  EXPECT_FALSE(store.ReadBool("", "Sound", false));
  store.WriteBool("", "Sound", false);
  EXPECT_EQ(store.Backend().Get("", "Sound"), "0");
  store.WriteBool("", "Sound", true);
  EXPECT_EQ(store.Backend().Get("", "Sound"), "1");
}

TEST(SettingsStore, TextsKeepEmptyAndLongValues) {
  SettingsStore store(std::make_unique<MemorySettings>());
  store.WriteString("Tabletop", "ImagePath", "");
  EXPECT_EQ(store.ReadString("Tabletop", "ImagePath", "default"), "");
  const std::string longPath = "/home/player/" + std::string(400, 'p') + "/felt.bmp";
  store.WriteString("Tabletop", "ImagePath", longPath);
  EXPECT_EQ(store.ReadString("Tabletop", "ImagePath", ""), longPath);
}

TEST(SettingsStore, PerGameSections) {
  EXPECT_EQ(GameSectionName(3), "Game-3");
  EXPECT_EQ(GameSectionName(0), "Game-0");
  EXPECT_EQ(GameSectionName(-2), "Game--2");
  SettingsStore store(std::make_unique<MemorySettings>());
  StoreVariation(store, 0, 1);
  EXPECT_EQ(store.ReadInteger("Game-0", "Variation", 0), 1);
  store.WriteBool("", "ShowVariationDialog", true);
  EXPECT_TRUE(ShowVariationDialogSetting(store));
}

// The desktop store, on a configuration folder of the test's own.
class DesktopStore : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("kelto-settings-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  SettingsStore Open() { return SettingsStore(MakeDesktopSettings(dir_.string())); }
  fs::path File() const { return DesktopSettingsFile(dir_.string()); }
  void WriteFile(const std::string& bytes) {
    fs::create_directories(File().parent_path());
    std::ofstream(File(), std::ios::binary) << bytes;
  }

  fs::path dir_;
};

TEST_F(DesktopStore, ValuesOutliveTheStoreInTheNamedFile) {
  {
    SettingsStore store = Open();
    store.WriteInteger("Tabletop", "ColorR", 10);
    store.WriteBool("", "Sound", false);
    store.WriteString("Tabletop", "ImagePath", "/pictures/a, b=c [d].bmp");
    store.WriteString("Frame", "Empty", "");
  }
  EXPECT_EQ(File().filename(), "Kelto Solitaire.conf");
  ASSERT_TRUE(fs::exists(File()));
  SettingsStore again = Open();
  EXPECT_EQ(again.ReadIntegerInRange("Tabletop", "ColorR", 63, 255, 0), 10);
  EXPECT_FALSE(again.ReadBool("", "Sound", true));
  EXPECT_EQ(again.ReadString("Tabletop", "ImagePath", ""), "/pictures/a, b=c [d].bmp");
  EXPECT_EQ(again.ReadString("Frame", "Empty", "x"), "");
  EXPECT_EQ(again.Backend().All(),
            (std::vector<std::pair<std::string, std::string>>{{"Frame/Empty", ""},
                                                               {"Sound", "0"},
                                                               {"Tabletop/ColorR", "10"},
                                                               {"Tabletop/ImagePath",
                                                                "/pictures/a, b=c [d].bmp"}}));
}

TEST_F(DesktopStore, AnyTextWeWriteKeepsTheFileSound) {
  // File names may hold any byte but '/' and NUL; storing one must not make the file look
  // damaged, or the next write would throw every other value away.
  const std::string texts[] = {"/p/del\x7f.bmp", "/p/tab\tbell\a.bmp", "/p/\xc3\xa9t\xc3\xa9.bmp",
                               "/p/line\nbreak.bmp", "/p/esc\x1b\x01.bmp", "  /p/spaced.bmp  ",
                               "@Variant(x)", "\"/p/q\";c#.bmp", "a,b, c"};
  for (const std::string& text : texts) {
    SettingsStore store = Open();
    store.WriteInteger("Tabletop", "ColorR", 10);
    store.WriteString("Tabletop", "ImagePath", text);
    store.WriteInteger("Tabletop", "ColorG", 20);
    SettingsStore again = Open();
    EXPECT_EQ(again.ReadString("Tabletop", "ImagePath", ""), text);
    EXPECT_EQ(again.ReadInteger("Tabletop", "ColorR", 0), 10);
    EXPECT_EQ(again.ReadInteger("Tabletop", "ColorG", 0), 20);
  }
}

TEST_F(DesktopStore, DamagedFilesReadAsDefaultsAndAreRepairedByTheNextWrite) {
  std::mt19937 noise(17);
  std::string garbage(4096, '\0');
  for (char& c : garbage) c = static_cast<char>(noise());
  std::string garbageWithoutNul = garbage;
  for (char& c : garbageWithoutNul) c = c == '\0' ? 'x' : c;
  const std::string damaged[] = {
      garbage,
      garbageWithoutNul,
      "[Tabletop]\nColorR=10\n[Fra",                                       // truncated
      std::string("[Tabletop]\nColorR=10\n") + std::string(2 << 20, 'x'),  // huge
      std::string("[Tablet\0op]\nColo", 17),                             // truncated with a NUL
  };
  for (const std::string& bytes : damaged) {
    WriteFile(bytes);
    SettingsStore store = Open();
    EXPECT_EQ(store.ReadIntegerInRange("Tabletop", "ColorR", 63, 255, 0), 63);
    EXPECT_TRUE(store.ReadBool("", "Sound", true));
    EXPECT_TRUE(store.Backend().All().empty());
    store.WriteInteger("Tabletop", "ColorB", 5);
    SettingsStore again = Open();
    EXPECT_EQ(again.ReadInteger("Tabletop", "ColorB", 0), 5);
    EXPECT_EQ(again.Backend().All().size(), 1u);
    EXPECT_LT(fs::file_size(File()), 1000u);
  }
}

TEST_F(DesktopStore, TwoCopiesKeepEachOthersValues) {
  SettingsStore first = Open();
  SettingsStore second = Open();
  first.WriteInteger("", "GameId", 3);
  second.WriteBool("", "Sound", false);
  first.WriteInteger("Tabletop", "ColorR", 1);
  second.WriteInteger("Tabletop", "ColorR", 2);  // same value: the last write wins
  SettingsStore third = Open();
  EXPECT_EQ(third.ReadInteger("", "GameId", 0), 3);
  EXPECT_FALSE(third.ReadBool("", "Sound", true));
  EXPECT_EQ(third.ReadInteger("Tabletop", "ColorR", 0), 2);
  EXPECT_EQ(first.ReadInteger("Tabletop", "ColorR", 0), 2);  // no stale cache
}

TEST_F(DesktopStore, AFailedWriteIsLostQuietly) {
  // A plain file where the settings folder should be: the folder cannot be made, even by
  // root.
  std::ofstream(dir_ / "Orvane") << "not a folder\n";
  SettingsStore store = Open();
  store.WriteInteger("", "GameId", 4);
  EXPECT_EQ(store.ReadInteger("", "GameId", 0), 0);
  EXPECT_TRUE(store.Backend().All().empty());
}

}  // namespace
}  // namespace kelto
