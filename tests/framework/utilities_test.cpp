/*
 * Checks the small helpers for arithmetic, text, rectangles and waiting, mostly at their edges:
 * 32-bit limits, empty text, rectangles that only touch, a tick count that wraps. The Delay tests
 * switch between a virtual and the real clock, a setting shared by the whole process, so their
 * fixture puts the real one back.
 */
#include <gtest/gtest.h>
#include <time.h>

#include <limits>

#include "framework/utilities.h"
#include "platform/clock.h"

namespace kelto {
namespace {

TEST(Numeric, CentreInTreatsTheRangeAsInclusive) {
  struct Case {
    int size, lo, hi, expected;
  };
  constexpr int Least = std::numeric_limits<int>::min();
  constexpr int Most = std::numeric_limits<int>::max();
  // The results follow lo + (hi - lo + 1 - size) / 2, with the half cut toward zero. For 5 in
  // 10..20 that is 10 + (11 - 5) / 2 = 13; for 1000 in 0..800 it is -199 / 2 = -99.
  for (const Case& c :
       {Case{5, 10, 20, 13}, Case{6, 10, 20, 12}, Case{30, 0, 19, -5}, Case{800, 0, 1024, 112},
        Case{1000, 0, 800, -99},
        // Sizes and ranges at the ends of 32 bits: no overflow on the way,
        // and an answer beyond 32 bits stops at the end.
        Case{Most, 0, 1023, -1073741311}, Case{Least, 0, 1023, 1073742336}, Case{0, Least, Most, 0},
        Case{Least, Most, Most, Most}, Case{Most, Least, Least, Least}}) {
    EXPECT_EQ(CentreIn(c.size, c.lo, c.hi), c.expected) << c.size << " in " << c.lo << ".." << c.hi;
  }
}

TEST(Numeric, PackingAndSmallArithmetic) {
  // The low half comes first: 5 and 2 give 2 * 65536 + 5 = 131077. A low half of 0x8000 must not
  // spread its sign into the high half.
  EXPECT_EQ(MakeLong(0xFFFF, -1), -1);
  EXPECT_EQ(MakeLong(5, 2), 131077);
  EXPECT_EQ(MakeLong(0x8000, 0), 0x8000);
  EXPECT_EQ(MinWord(0xFFFF, 1), 1);  // compared unsigned
  EXPECT_EQ(MinInt(-3, 2), -3);
  EXPECT_EQ(MaxInt(-3, 2), 2);
  EXPECT_EQ(MulSmall(-300, 300), -90000);
  // Cut toward zero; rounding down would give -4.
  EXPECT_EQ(DivSmall(-7, 2), -3);
  EXPECT_EQ(MakeOdd(4), 5);
  EXPECT_EQ(MakeOdd(5), 5);
  EXPECT_EQ(Choose(true, 1, 0), 1);
  bool flag = false;
  FlipFlag(flag);
  EXPECT_TRUE(flag);
}

TEST(Text, IntTextAndEndsWith) {
  EXPECT_EQ(IntText(0), "0");
  EXPECT_EQ(IntText(-42), "-42");
  EXPECT_EQ(IntText(-2147483647 - 1), "-2147483648");
  // Room for the longest text, "-2147483648": 11 characters and the terminator.
  char buffer[12];
  IntText(1234, buffer);
  EXPECT_STREQ(buffer, "1234");

  EXPECT_TRUE(EndsWith("\\GAMES\\X.EXE", ".EXE"));
  EXPECT_FALSE(EndsWith("\\GAMES\\X.exe", ".EXE"));
  EXPECT_FALSE(EndsWith("EXE", ".EXE"));
  // An empty suffix never matches here, unlike std::string's ends_with.
  EXPECT_FALSE(EndsWith("abc", ""));
  // Both are cut to 255 characters first: a suffix past that point is not seen.
  EXPECT_FALSE(EndsWith(std::string(255, 'a') + ".bmp", ".bmp"));
}

TEST(Text, PathParts) {
  struct Case {
    const char* path;
    const char* directory;
    const char* name;
  };
  // The directory keeps its final slash, so directory and name joined give the path again.
  for (const Case& c : {Case{"/home/p/pictures/felt.bmp", "/home/p/pictures/", "felt.bmp"},
                        Case{"felt.bmp", "", "felt.bmp"}, Case{"/felt.bmp", "/", "felt.bmp"},
                        Case{"/home/p/", "/home/p/", ""}}) {
    EXPECT_EQ(DirectoryOf(c.path), c.directory) << c.path;
    EXPECT_EQ(FileNameOf(c.path), c.name) << c.path;
  }
}

TEST(Rectangles, TextSizeAndIntersection) {
  EXPECT_EQ(RectText(Rect{-5, 3, 10, 20}), "L:-5,T:3,R:10,B:20,W:15,H:17");
  EXPECT_EQ(RectText(RectFromExtent(0, 0, 71, 96)), "L:0,T:0,R:71,B:96,W:71,H:96");
  Rect out{1, 1, 1, 1};
  EXPECT_TRUE(Intersect(Rect{0, 0, 10, 10}, Rect{5, 5, 20, 20}, out));
  EXPECT_EQ(out, (Rect{5, 5, 10, 10}));
  EXPECT_FALSE(Intersect(Rect{0, 0, 10, 10}, Rect{10, 0, 20, 10}, out));  // edges only touch
  // A failed intersection also empties out; the rectangle from the call before must not remain.
  EXPECT_EQ(out, Rect{});
}

class DelayTest : public ::testing::Test {
 protected:
  // Runs after a failed check too, so no later test inherits the virtual clock.
  void TearDown() override { SetVirtualClock(false); }
};

TEST_F(DelayTest, VirtualClockServesTheWaitAtOnce) {
  SetVirtualClock(true, 1000);
  Delay(12);
  EXPECT_EQ(TickCount(), 1012u);
  Delay(0);
  // Taken as unsigned, -5 would be a wait of over four billion ticks.
  Delay(-5);
  EXPECT_EQ(TickCount(), 1012u);
}

TEST_F(DelayTest, WrapOfTheTickCountDoesNotLengthenTheWait) {
  SetVirtualClock(true, 0xFFFFFFF8u);
  // The clock starts 8 ticks before the wrap, so a wait of 20 ends at 20 - 8 = 12.
  Delay(20);
  EXPECT_EQ(TickCount(), 12u);
}

TEST_F(DelayTest, RealClockWaitsAtLeastTheTime) {
  SetVirtualClock(false);
  const std::uint32_t start = TickCount();
  Delay(3);
  EXPECT_GE(static_cast<std::uint32_t>(TickCount() - start), 3u);
}

// The wait ends on the tick it would end on spinning, but sleeps until then: a pause of an
// animation must not hold a processor for its whole length.
TEST_F(DelayTest, RealClockWaitSleepsInsteadOfSpinning) {
  SetVirtualClock(false);
  auto threadCpuMs = [] {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
  };
  const double cpuBefore = threadCpuMs();
  const std::uint32_t start = TickCount();
  // Ten waits of 6 make the 60 expected below. Spinning would use nearly that much processor time,
  // far above the limit of 15, while sleep does not count in the thread's clock.
  for (int i = 0; i < 10; ++i) Delay(6);
  const auto elapsed = static_cast<std::uint32_t>(TickCount() - start);
  EXPECT_GE(elapsed, 60u);
  EXPECT_LT(threadCpuMs() - cpuBefore, 15.0);
}

}  // namespace
}  // namespace kelto
