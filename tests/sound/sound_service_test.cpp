#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/sound.h"

namespace kelto {
namespace {

// Runs first in the program, before anything has reached for a sound server: with the
// server pointed at nowhere, sounds are silent and the failure is kept.
TEST(SoundService, IsSilentWithoutASoundServer) {
  ::setenv("PULSE_SERVER", "unix:/nonexistent/kelto-no-sound-server", 1);
  EXPECT_FALSE(PlaySoundResource("GOLF_CLAP", SoundMode::Sync));
  EXPECT_FALSE(PlaySoundResource("CARD_FLICK", SoundMode::Async));
  EXPECT_FALSE(PlaySoundResource("GOLF_CLAP", SoundMode::Sync));
  StopSound();
}

TEST(SoundService, ARecorderTakesEveryRequestByName) {
  SoundLog log;
  EXPECT_TRUE(PlaySoundResource("CARD_FLICK", SoundMode::Async));
  StopSound();
  EXPECT_TRUE(PlaySoundResource("GOLF_CLAP", SoundMode::Sync));
  EXPECT_FALSE(PlaySoundResource("NO_SUCH_SOUND", SoundMode::Async));
  const std::vector<SoundLog::Entry> expected = {{"CARD_FLICK", SoundMode::Async},
                                                 {"GOLF_CLAP", SoundMode::Sync},
                                                 {"NO_SUCH_SOUND", SoundMode::Async}};
  EXPECT_EQ(log.Plays(), expected);
  EXPECT_EQ(log.Stops(), 1);
  EXPECT_STREQ(SoundModeName(SoundMode::Async), "async");
  EXPECT_STREQ(SoundModeName(SoundMode::Sync), "sync");
  log.Clear();
  EXPECT_TRUE(log.Plays().empty());
  EXPECT_EQ(log.Stops(), 0);
}

}  // namespace
}  // namespace kelto
