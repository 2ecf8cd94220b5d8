// The shell's readings of stored settings: the table colour, the game id, a game's
// variation, and the Animation switch applied from the settings at start.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "app/frame_application.h"
#include "app/solitaire_application.h"
#include "engine/catalogue.h"
#include "framework/settings_store.h"
#include "table/drag.h"

namespace kelto {
namespace {

// Each test starts from its own empty in-memory store, plants raw text in its backend and compares
// what the shell's readers return. Reading goes through SettingsStore, so parsing, range checks
// and defaults are exercised together. The animation tests also look at the step count, which is
// kept outside the store and outlives a test.
class StoredSettings : public ::testing::Test {
 protected:
  StoredSettings() : store(std::make_unique<MemorySettings>()) {}

  // Writes past SettingsStore straight to its backend, so malformed and out-of-range text can be
  // planted too.
  void Store(std::string_view section, std::string_view key, std::string_view value) {
    store.Backend().Set(section, key, value);
  }

  SettingsStore store;
};

TEST_F(StoredSettings, TableColourTakesEachComponentInRangeOrItsDefault) {
  EXPECT_EQ(StoredTableColour(store), PaletteRgb(63, 127, 63));

  struct Case {
    std::optional<std::string> red, green, blue;
    Colour expected;
  };
  // A bad component is replaced by its own default, not clamped, and leaves the others alone: 256,
  // -5, 255 gives 63, 127, 255.
  const Case cases[] = {
      {"0", "255", "10", PaletteRgb(0, 255, 10)},
      {"-1", "300", "63", PaletteRgb(63, 127, 63)},
      {"256", "-5", "255", PaletteRgb(63, 127, 255)},
      {"red", "12", std::nullopt, PaletteRgb(63, 12, 63)},
  };
  for (const Case& c : cases) {
    // A new store for each row: in a shared one the last row's missing blue would still read 255
    // from the row before.
    SettingsStore fresh(std::make_unique<MemorySettings>());
    if (c.red) fresh.Backend().Set("Tabletop", "ColorR", *c.red);
    if (c.green) fresh.Backend().Set("Tabletop", "ColorG", *c.green);
    if (c.blue) fresh.Backend().Set("Tabletop", "ColorB", *c.blue);
    EXPECT_EQ(StoredTableColour(fresh), c.expected)
        << c.red.value_or("-") << " " << c.green.value_or("-") << " " << c.blue.value_or("-");
  }
}

TEST_F(StoredSettings, GameIdIsBroughtIntoTheCatalogue) {
  EXPECT_EQ(ReadGameId(store), 0);
  // Read as an unsigned 16-bit number: one past the last game and above, and negative
  // numbers, give Solitaire.
  const int last = GameCount() - 1;
  // 65537 keeps its low 16 bits, 1, while -1 becomes 65535, past the last game.
  const std::pair<std::string, int> cases[] = {
      {"0", 0},
      {"5", 5},
      {std::to_string(last), last},
      {std::to_string(last + 1), 0},
      {std::to_string(last + 3), 0},
      {"-1", 0},
      {"65537", 1},
      {"x", 0},
  };
  for (const auto& [stored, expected] : cases) {
    Store("", "GameId", stored);
    EXPECT_EQ(ReadGameId(store), expected) << stored;
  }
}

TEST_F(StoredSettings, VariationIsReadPerGameAsSixteenBits) {
  Store("Game-0", "Variation", "1");
  Store("Game-3", "Variation", "65537");
  // Unlike the game id, a variation is signed: -2 stays -2.
  Store("Game-4", "Variation", "-2");
  EXPECT_EQ(ReadVariation(store, 0), 1);
  EXPECT_EQ(ReadVariation(store, 1), 0);
  EXPECT_EQ(ReadVariation(store, 3), 1);
  EXPECT_EQ(ReadVariation(store, 4), -2);
}

TEST_F(StoredSettings, AnimationSwitchAppliesTheStoredValueAndStoresEachToggle) {
  Store("Tabletop", "Animation", "0");
  AnimationToggle animation(store, MenuHandle{});
  EXPECT_FALSE(animation.Value());
  EXPECT_EQ(AnimationSteps(), AnimationOffSteps);

  EXPECT_EQ(animation.Toggle(), 0);
  EXPECT_TRUE(animation.Value());
  EXPECT_EQ(AnimationSteps(), AnimationOnSteps);
  // The fallback is the opposite of the expected value, so a toggle that stored nothing would fail
  // here.
  EXPECT_TRUE(store.ReadBool("Tabletop", "Animation", false));

  animation.Toggle();
  EXPECT_EQ(AnimationSteps(), AnimationOffSteps);
  EXPECT_FALSE(store.ReadBool("Tabletop", "Animation", true));
}

TEST_F(StoredSettings, AnimationSwitchIsOnWithNothingStored) {
  // Starts from off, so the steps checked below can only come from the constructor.
  SetAnimationSteps(AnimationOffSteps);
  AnimationToggle animation(store, MenuHandle{});
  EXPECT_TRUE(animation.Value());
  EXPECT_EQ(AnimationSteps(), AnimationOnSteps);
  // Falling back to the default must not write it to the store.
  EXPECT_TRUE(store.Backend().All().empty());
}

}  // namespace
}  // namespace kelto
