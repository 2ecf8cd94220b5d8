/*
 * Checks the WAVE parser against files built in memory and against the two shipped sounds. The
 * helpers work from the inside out: numbers and tags form chunks, and chunks are wrapped into a
 * RIFF whose sizes are right, so that a case can spoil one field and leave the others true. The
 * parser cases then cover accepted layouts, foreign chunks, refusals, cut files and random damage.
 * The last test decodes real resources to samples and judges their loudness and their ends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/resources.h"
#include "platform/sound_wave.h"

namespace kelto {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Little-endian, as RIFF wants it. The casts keep only the low 16 bits of v, so PutU32 can pass it
// either half.
void PutU16(Bytes& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Low half first: 22050 is 0x5622 and becomes 22 56 00 00.
void PutU32(Bytes& b, std::uint32_t v) {
  PutU16(b, v & 0xFFFF);
  PutU16(b, v >> 16);
}
// Reads exactly four characters, so a shorter name needs its trailing space, as "fmt " has.
void PutTag(Bytes& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(tag[i]));
}
void PutChunk(Bytes& b, const char* tag, const Bytes& body) {
  PutTag(b, tag);
  PutU32(b, static_cast<std::uint32_t>(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  // Chunks start at even offsets. The pad byte is not counted in the size written above: a body of
  // 5 bytes says 5 and takes 6.
  if (body.size() % 2) b.push_back(0);
}

// The fields of a "fmt " chunk, each of which a case may spoil.
struct Fmt {
  std::uint16_t tag = 1;
  std::uint16_t channels = 1;
  std::uint32_t rate = 22050;
  std::uint16_t bits = 16;
  int blockAlign = -1;  // -1: the right one
};

Bytes FmtBody(const Fmt& f) {
  Bytes b;
  PutU16(b, f.tag);
  PutU16(b, f.channels);
  PutU32(b, f.rate);
  // Computed from the spoiled fields too, so a case with three channels or 24 bits still has a
  // block align that agrees with them and can only be refused for the field it names.
  const std::uint32_t align =
      f.blockAlign >= 0 ? static_cast<std::uint32_t>(f.blockAlign) : f.channels * (f.bits / 8u);
  PutU32(b, f.rate * align);
  PutU16(b, align);
  PutU16(b, f.bits);
  return b;
}

// A RIFF WAVE made of the given chunks, with the RIFF size right.
Bytes Riff(const Bytes& chunks) {
  Bytes b;
  b.reserve(12 + chunks.size());
  PutTag(b, "RIFF");
  // The RIFF size counts "WAVE" and the chunks but not the tag and size before them: a file of 108
  // bytes says 100.
  PutU32(b, static_cast<std::uint32_t>(4 + chunks.size()));
  PutTag(b, "WAVE");
  b.insert(b.end(), chunks.begin(), chunks.end());
  return b;
}

Bytes Wave(const Fmt& f, const Bytes& data) {
  Bytes chunks;
  PutChunk(chunks, "fmt ", FmtBody(f));
  PutChunk(chunks, "data", data);
  return Riff(chunks);
}

// Bytes 1, 8, 15 and so on, modulo 256. The pattern repeats only after 256 bytes, so frames taken
// from a shifted offset do not compare equal.
Bytes Sequence(std::size_t n) {
  Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(i * 7 + 1);
  return b;
}

// The cases with rates 1 and 384000 sit on the accepted limits; the refusal test holds the values
// just outside, 0 and 384001.
TEST(ParseWave, ReadsEveryPcmLayout) {
  const struct {
    Fmt fmt;
    std::size_t dataBytes;
    std::uint32_t frames;
  } cases[] = {
      {{1, 1, 11025, 8}, 29839, 29839},  // odd size: the chunk carries a pad byte
      {{1, 1, 22050, 16}, 1328, 664},
      {{1, 2, 44100, 16}, 400, 100},
      {{1, 2, 8000, 8}, 9, 4},  // a trailing partial frame is dropped
      {{1, 1, 1, 16}, 2, 1},
      {{1, 1, 384000, 16}, 20, 10},
  };
  for (const auto& c : cases) {
    const Bytes data = Sequence(c.dataBytes);
    const Bytes bytes = Wave(c.fmt, data);
    const auto wave = ParseWave(bytes);
    ASSERT_TRUE(wave) << c.fmt.rate << " Hz " << c.fmt.bits << " bits";
    EXPECT_EQ(wave->format, (PcmFormat{c.fmt.rate, c.fmt.channels, c.fmt.bits}));
    EXPECT_EQ(wave->FrameCount(), c.frames);
    // Frames hold whole frames only: 9 bytes of 8-bit stereo give 4 frames and 8 bytes, and the
    // ninth byte is left out.
    ASSERT_EQ(wave->frames.size(), c.frames * wave->format.FrameBytes());
    EXPECT_TRUE(std::equal(wave->frames.begin(), wave->frames.end(), data.begin()));
  }
}

TEST(ParseWave, SkipsOtherChunksAndIgnoresBytesAfterTheRiff) {
  Bytes chunks;
  // An odd body, so the parser finds "fmt " only if it also steps over the pad byte.
  PutChunk(chunks, "LIST", Sequence(5));
  PutChunk(chunks, "fmt ", FmtBody({1, 1, 8000, 8}));
  PutChunk(chunks, "fact", Sequence(4));
  PutChunk(chunks, "data", Sequence(10));
  Bytes bytes = Riff(chunks);
  // Added after Riff has fixed the size, so these bytes lie outside what the header declares.
  bytes.insert(bytes.end(), {'j', 'u', 'n', 'k'});
  const auto wave = ParseWave(bytes);
  ASSERT_TRUE(wave);
  EXPECT_EQ(wave->FrameCount(), 10u);
  EXPECT_EQ(wave->DurationMs(), 2u);  // 1.25 ms, rounded up
}

TEST(ParseWave, RefusesWhatIsNotPlayablePcm) {
  const Bytes data = Sequence(64);
  Bytes noFmt;
  PutChunk(noFmt, "data", data);
  Bytes dataFirst = noFmt;
  PutChunk(dataFirst, "fmt ", FmtBody({}));
  Bytes noData;
  PutChunk(noData, "fmt ", FmtBody({}));
  const Bytes fmt = FmtBody({});
  Bytes shortFmt;
  // Drops the last two bytes of the 16-byte body, which hold the bits per sample.
  PutChunk(shortFmt, "fmt ", Bytes(fmt.begin(), fmt.begin() + 14));
  PutChunk(shortFmt, "data", data);
  Bytes notWave = Wave({}, data);
  notWave[8] = 'A';
  Bytes notRiff = Wave({}, data);
  notRiff[0] = 'X';
  Bytes dataTooLong = Wave({}, data);
  // The size field lies just before the data. Its low byte goes from 64 to 255, more than the 64
  // bytes that follow.
  dataTooLong[dataTooLong.size() - data.size() - 4] = 0xFF;  // the data chunk's size
  const struct {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"empty", {}},
      {"not RIFF", notRiff},
      {"not WAVE", notWave},
      {"no fmt", Riff(noFmt)},
      {"data before fmt", Riff(dataFirst)},
      {"no data", Riff(noData)},
      {"short fmt", Riff(shortFmt)},
      {"data chunk past the end", dataTooLong},
      {"float", Wave({3, 1, 22050, 32}, data)},
      {"24-bit", Wave({1, 1, 22050, 24}, data)},
      {"three channels", Wave({1, 3, 22050, 16}, data)},
      {"no channels", Wave({1, 0, 22050, 16}, data)},
      {"rate 0", Wave({1, 1, 0, 16}, data)},
      {"rate too high", Wave({1, 1, 384001, 16}, data)},
      {"wrong block align", Wave({1, 2, 22050, 16, 2}, data)},
  };
  for (const auto& c : cases) EXPECT_FALSE(ParseWave(c.bytes)) << c.what;
}

TEST(ParseWave, EveryCutOfAWaveIsRefusedAndNoDamageReadsOutOfBounds) {
  const Bytes whole = Wave({1, 2, 22050, 16}, Sequence(40));
  ASSERT_TRUE(ParseWave(whole));
  // Stops one byte short of the whole file, so even a single missing data byte must be refused.
  for (std::size_t n = 0; n < whole.size(); ++n) {
    EXPECT_FALSE(ParseWave(std::span(whole).first(n))) << n << " bytes";
  }
  // Damaged headers must be answered calmly (the sanitizer build checks the reads).
  std::mt19937 random(7);
  // The fixed seed makes the rounds repeatable. The first 48 bytes are the 44 header bytes and the
  // first four of data, so most hits land where the parser takes its decisions.
  for (int round = 0; round < 2000; ++round) {
    Bytes damaged = whole;
    for (int k = 0; k < 3; ++k) {
      damaged[random() % 48] = static_cast<std::uint8_t>(random());
    }
    // Damage may leave a file that still parses, so refusal is not demanded. What is demanded is
    // that the frames, a view into the input, end no later than the input does.
    if (const auto wave = ParseWave(damaged)) {
      EXPECT_LE(wave->frames.data() + wave->frames.size(), damaged.data() + damaged.size());
    }
  }
}

// Each sound resource as the program ships it: the declared form, audible but never at
// full scale, and ending in silence so that no click is heard when it stops.
TEST(SoundResources, HaveTheirFormAndEndInSilence) {
  const struct {
    const char* path;
    std::uint32_t rate;
    std::uint16_t bits;
    std::uint32_t frames;
  } cases[] = {
      {"sounds/CARD_FLICK.wav", 22050, 16, 664},
      {"sounds/GOLF_CLAP.wav", 11025, 8, 29839},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const auto wave = ParseWave(ResourceBytes(c.path));
    ASSERT_TRUE(wave);
    EXPECT_EQ(wave->format, (PcmFormat{c.rate, 1, c.bits}));
    ASSERT_EQ(wave->FrameCount(), c.frames);
    std::vector<double> samples;
    for (std::uint32_t i = 0; i < wave->FrameCount(); ++i) {
      // 8-bit samples are unsigned around 128, 16-bit ones signed with the low byte first. Both
      // are scaled to -1 up to just under 1: byte 0 gives -1, byte 128 gives 0.
      if (c.bits == 8) {
        samples.push_back((wave->frames[i] - 128) / 128.0);
      } else {
        const auto v =
            static_cast<std::int16_t>(wave->frames[2 * i] | wave->frames[2 * i + 1] << 8);
        samples.push_back(v / 32768.0);
      }
    }
    double peak = 0;
    for (double v : samples) peak = std::max(peak, std::abs(v));
    EXPECT_LT(peak, 0.95);
    EXPECT_GT(peak, 0.3);
    // The frame count asserted above keeps the subtraction from wrapping. The limit of 0.01 allows
    // an 8-bit sample one step from 128 (about 0.008) but not two.
    for (std::size_t i = samples.size() - 16; i < samples.size(); ++i) {
      EXPECT_LE(std::abs(samples[i]), 0.01) << "sample " << i;
    }
    EXPECT_LE(std::abs(samples.front()), 0.01);
  }
}

}  // namespace
}  // namespace kelto
