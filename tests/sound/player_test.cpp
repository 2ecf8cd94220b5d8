/*
 * Runs the sound player against a fake server held in memory. Each test builds small WAVE data and
 * plays it; the player then opens a FakeStream through FakeOutput, and everything it does is
 * recorded in the shared Server under one mutex. Flags in the Server stop a write or a drain
 * midway, so that a test can act at a known moment without sleeping. A test waits for the player
 * to go idle, or destroys it, before it reads the results.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/sound_player.h"

namespace kelto {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A mono 16-bit WAVE of frames frames at rate.
Bytes MonoWave(std::uint32_t rate, std::uint32_t frames) {
  Bytes b;
  // WAVE numbers are little-endian, so the lowest byte is written first.
  const auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  const auto u16 = [&](std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  // The size of all that follows this field: 36 more header bytes and two bytes a frame. For 664
  // frames that is 36 + 1328 = 1364.
  u32(36 + frames * 2);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  u32(16);
  // Format tag 1, plain PCM, followed by one channel.
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  u32(frames * 2);
  // Counting bytes, repeated every 256, let a comparison notice slices that are lost or swapped.
  for (std::uint32_t i = 0; i < frames * 2; ++i) b.push_back(static_cast<std::uint8_t>(i));
  return b;
}

// What a fake server saw, shared between the test and the player's worker thread. Writes
// and drains can be held until the test lets them go, as a busy or hung server would.
struct Server {
  // One stream the player opened.
  struct Stream {
    PcmFormat format;
    std::size_t totalBytes = 0;
    Bytes written;
    bool drained = false;
    bool closed = false;
  };

  // Guards all the members below, which the test and the worker both use.
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<Stream> streams;
  bool reachable = true;
  bool holdWrites = false;  // the first write of each stream waits while set
  bool holdDrain = false;
  // Tells a test that the worker has really reached its first write and is held there.
  int waitingWrites = 0;

  template <typename Predicate>
  void WaitFor(Predicate done) {
    std::unique_lock lock(mutex);
    changed.wait(lock, done);
  }
  // The flag has to be a member of this server. It changes under the lock, so a waiter cannot miss
  // the change between testing its condition and falling asleep.
  void Set(bool& flag, bool value) {
    {
      std::lock_guard lock(mutex);
      flag = value;
    }
    changed.notify_all();
  }
};

class FakeStream : public SoundStream {
 public:
  FakeStream(Server& server, std::size_t index) : server_(server), index_(index) {}
  ~FakeStream() override {
    std::lock_guard lock(server_.mutex);
    server_.streams[index_].closed = true;
    server_.changed.notify_all();
  }
  bool Write(const std::uint8_t* data, std::size_t size) override {
    std::unique_lock lock(server_.mutex);
    Server::Stream& s = server_.streams[index_];
    // Nothing written yet means the first write. Later writes pass freely, so holding affects a
    // stream only at its start.
    if (s.written.empty()) {
      ++server_.waitingWrites;
      server_.changed.notify_all();
      server_.changed.wait(lock, [&] { return !server_.holdWrites; });
      --server_.waitingWrites;
    }
    s.written.insert(s.written.end(), data, data + size);
    return true;
  }
  bool Drain() override {
    std::unique_lock lock(server_.mutex);
    server_.changed.wait(lock, [&] { return !server_.holdDrain; });
    server_.streams[index_].drained = true;
    return true;
  }
  std::uint64_t LatencyUs() override { return 0; }

 private:
  Server& server_;
  std::size_t index_;
};

class FakeOutput : public SoundOutput {
 public:
  explicit FakeOutput(Server& server) : server_(server) {}
  std::unique_ptr<SoundStream> Open(const PcmFormat& format, std::size_t totalBytes) override {
    std::lock_guard lock(server_.mutex);
    // Recorded even when the server cannot be reached, so that tests can count the attempts. No
    // stream object exists then to mark the entry closed, so that is done here.
    server_.streams.push_back({format, totalBytes, {}, false, false});
    if (!server_.reachable) {
      server_.streams.back().closed = true;
      return nullptr;
    }
    return std::make_unique<FakeStream>(server_, server_.streams.size() - 1);
  }

 private:
  Server& server_;
};

class SoundPlayerTest : public ::testing::Test {
 protected:
  std::unique_ptr<SoundPlayer> MakePlayer(std::uint32_t marginMs = 1000) {
    return std::make_unique<SoundPlayer>(std::make_unique<FakeOutput>(server), marginMs);
  }
  // Outlives the players, which are locals of the test bodies. Their streams keep a reference to
  // it.
  Server server;
};

TEST_F(SoundPlayerTest, PlaysTheWholeSoundInItsOwnFormat) {
  auto player = MakePlayer();
  const Bytes flick = MonoWave(22050, 664);
  EXPECT_TRUE(player->Play(flick, SoundMode::Async));
  player->WaitUntilIdle();
  EXPECT_TRUE(player->Play(MonoWave(8000, 100), SoundMode::Sync));
  player->WaitUntilIdle();

  std::lock_guard lock(server.mutex);
  ASSERT_EQ(server.streams.size(), 2u);
  const Server::Stream& first = server.streams[0];
  EXPECT_EQ(first.format, (PcmFormat{22050, 1, 16}));
  EXPECT_EQ(first.totalBytes, 1328u);
  // The last 1328 bytes of the file, 664 frames of two bytes, are the samples alone: the 44 header
  // bytes are not sent.
  EXPECT_EQ(first.written, Bytes(flick.end() - 1328, flick.end()));
  EXPECT_FALSE(first.drained);
  EXPECT_TRUE(first.closed);
  EXPECT_EQ(server.streams[1].format, (PcmFormat{8000, 1, 16}));
  EXPECT_EQ(server.streams[1].written.size(), 200u);
  EXPECT_TRUE(server.streams[1].drained);  // Sync returned only after the drain
}

TEST_F(SoundPlayerTest, ANewSoundOrAStopEndsTheOneThatPlays) {
  auto player = MakePlayer();
  server.Set(server.holdWrites, true);
  ASSERT_TRUE(player->Play(MonoWave(22050, 22050), SoundMode::Async));
  // Without this wait the second sound could replace the first before its stream was even opened,
  // and there would be one stream instead of two.
  server.WaitFor([&] { return server.waitingWrites == 1; });
  ASSERT_TRUE(player->Play(MonoWave(11025, 300), SoundMode::Async));
  // Released only after the new sound was requested, so the held write returns to a player that
  // already knows it must stop. One second of sound is 44100 bytes, and less than a quarter of it
  // may get through.
  server.Set(server.holdWrites, false);
  player->WaitUntilIdle();
  {
    std::lock_guard lock(server.mutex);
    ASSERT_EQ(server.streams.size(), 2u);
    EXPECT_TRUE(server.streams[0].closed);
    EXPECT_LT(server.streams[0].written.size(), 44100u / 4);  // cut off after one slice
    EXPECT_EQ(server.streams[1].written.size(), 600u);
  }

  server.Set(server.holdWrites, true);
  ASSERT_TRUE(player->Play(MonoWave(22050, 22050), SoundMode::Async));
  server.WaitFor([&] { return server.waitingWrites == 1; });
  player->Stop();
  server.Set(server.holdWrites, false);
  player->WaitUntilIdle();
  std::lock_guard lock(server.mutex);
  ASSERT_EQ(server.streams.size(), 3u);
  EXPECT_TRUE(server.streams[2].closed);
  EXPECT_LT(server.streams[2].written.size(), 44100u / 4);
}

TEST_F(SoundPlayerTest, ASyncPlayGivesUpOnAServerThatDoesNotDrain) {
  auto player = MakePlayer(/*marginMs=*/20);
  server.Set(server.holdDrain, true);
  // The sound lasts 80 / 8000 s = 10 ms and the margin is 20 ms, so the call returns false soon,
  // although the drain is still held.
  EXPECT_FALSE(player->Play(MonoWave(8000, 80), SoundMode::Sync));
  // The worker still sits in the drain after the call gave up. It has to be let go, or the wait
  // for idle would not end.
  server.Set(server.holdDrain, false);
  player->WaitUntilIdle();
  std::lock_guard lock(server.mutex);
  ASSERT_EQ(server.streams.size(), 1u);
  EXPECT_TRUE(server.streams[0].closed);
}

TEST_F(SoundPlayerTest, AMissingServerIsAskedOnceAndNothingWaitsForIt) {
  server.reachable = false;
  auto player = MakePlayer();
  EXPECT_FALSE(player->Play(MonoWave(8000, 80), SoundMode::Sync));
  EXPECT_TRUE(player->ServerMissing());
  EXPECT_FALSE(player->Play(MonoWave(8000, 80), SoundMode::Async));
  // Ten seconds of sound. A Sync call must fail at once here instead of waiting for its length.
  EXPECT_FALSE(player->Play(MonoWave(8000, 80000), SoundMode::Sync));
  player->WaitUntilIdle();
  std::lock_guard lock(server.mutex);
  EXPECT_EQ(server.streams.size(), 1u);
}

TEST_F(SoundPlayerTest, BadDataOpensNothing) {
  auto player = MakePlayer();
  Bytes broken = MonoWave(8000, 80);
  // One byte short: the header promises 160 bytes of samples and 159 are there, so the sound is
  // refused before a stream is opened.
  broken.resize(broken.size() - 1);
  EXPECT_FALSE(player->Play(broken, SoundMode::Sync));
  EXPECT_FALSE(player->Play(Bytes{1, 2, 3}, SoundMode::Async));
  EXPECT_TRUE(player->Play(MonoWave(8000, 0), SoundMode::Sync));  // valid, and silent
  player->WaitUntilIdle();
  std::lock_guard lock(server.mutex);
  EXPECT_TRUE(server.streams.empty());
  // The server was not asked at all, so bad data must not mark it as missing.
  EXPECT_FALSE(player->ServerMissing());
}

TEST_F(SoundPlayerTest, ThePlayerCanGoWhileASoundPlays) {
  auto player = MakePlayer();
  server.Set(server.holdWrites, true);
  ASSERT_TRUE(player->Play(MonoWave(22050, 22050), SoundMode::Async));
  server.WaitFor([&] { return server.waitingWrites == 1; });
  // Opened before the player goes, because the held write has no other way to return.
  server.Set(server.holdWrites, false);
  player.reset();
  std::lock_guard lock(server.mutex);
  ASSERT_EQ(server.streams.size(), 1u);
  // Already closed when reset returns: the destructor waits until the worker has let go of its
  // stream.
  EXPECT_TRUE(server.streams[0].closed);
}

}  // namespace
}  // namespace kelto
