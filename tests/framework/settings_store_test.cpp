/*
 * Checks the typed reads and writes of SettingsStore over an in-memory backend. Values are kept as
 * text; a read parses the text and falls back to the caller's default when it is missing or does
 * not parse. Each test makes its own store, so none depends on what another wrote.
 */
#include <gtest/gtest.h>

#include "framework/settings_store.h"

namespace kelto {
namespace {

TEST(SettingsStore, DefaultsOnAnEmptyStore) {
  SettingsStore store(std::make_unique<MemorySettings>());
  EXPECT_TRUE(store.ReadBool("", "Sound", true));
  // The last three arguments are the default, the highest and the lowest value, in that order:
  // here 0 within 0..6.
  EXPECT_EQ(store.ReadIntegerInRange("", "GameId", 0, 6, 0), 0);
  EXPECT_FALSE(ShowVariationDialogSetting(store));
  EXPECT_EQ(store.ReadIntegerInRange("Tabletop", "ColorR", 63, 255, 0), 63);
  EXPECT_FALSE(store.ReadBool("Tabletop", "UseImage", false));
  EXPECT_EQ(store.ReadString("Tabletop", "ImagePath", ""), "");
  EXPECT_EQ(store.ReadString("Tabletop", "ImagePath", "fallback"), "fallback");
  EXPECT_TRUE(store.ReadBool("Tabletop", "Animation", true));
  EXPECT_EQ(store.ReadInteger(GameSectionName(3), "Variation", 0), 0);
  // Reading must not write the defaults back: after all these reads the backend still holds
  // nothing.
  EXPECT_TRUE(store.Backend().All().empty());
}

TEST(SettingsStore, IntegersReadOnlyWholeInRangeNumbers) {
  struct Case {
    const char* stored;
    std::int32_t expected;  // read with default 127, range 0..255
  };
  // A number out of range gives the default and is not clamped: 300 reads as 127, not 255. Blanks,
  // signs such as "+5" and trailing letters spoil the whole text.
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
  // One more than the largest 32-bit value, 2147483647: it must give the default 5 and not wrap to
  // a negative number.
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
  // Both defaults are tried, since a fixed answer for unreadable text would match one of them.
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
  // A stored empty text counts as a value; the default is for a missing name.
  EXPECT_EQ(store.ReadString("Tabletop", "ImagePath", "default"), "");
  const std::string longPath = "/home/player/" + std::string(400, 'p') + "/felt.bmp";
  store.WriteString("Tabletop", "ImagePath", longPath);
  EXPECT_EQ(store.ReadString("Tabletop", "ImagePath", ""), longPath);
}

TEST(SettingsStore, PerGameSections) {
  EXPECT_EQ(GameSectionName(3), "Game-3");
  EXPECT_EQ(GameSectionName(0), "Game-0");
  // The number keeps its own sign after the dash of the prefix, hence two dashes.
  EXPECT_EQ(GameSectionName(-2), "Game--2");
  SettingsStore store(std::make_unique<MemorySettings>());
  StoreVariation(store, 0, 1);
  EXPECT_EQ(store.ReadInteger("Game-0", "Variation", 0), 1);
  store.WriteBool("", "ShowVariationDialog", true);
  EXPECT_TRUE(ShowVariationDialogSetting(store));
}

}  // namespace
}  // namespace kelto
