// The pile object model without a window: bounds, texts, flags and the small operations.
#include <gtest/gtest.h>

#include "platform/sound.h"
#include "table_fixture.h"

namespace kelto::testing {
namespace {

// Exercises piles and plain table items with no table window, so what a check sees comes from the
// item's own state. SetUp fixes the card size that the literal coordinates are worked out from,
// and starts the process-wide virtual clock at 0 with sound off. Pauses show up on that clock, so
// the timing tests read TickCount before and after a call. TearDown switches the virtual clock
// off, and the two plain tests at the end do without this set-up.
class PileModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsurePlatform();
    SetVirtualClock(true, 0);
    SetSoundOn(false);
    StartTableModule();
    SelectCardSize(9);  // 71 x 99
  }
  void TearDown() override { SetVirtualClock(false); }
};

Rect BoundsOf(Pile& pile) {
  Rect r;
  pile.GetBounds(r);
  return r;
}

TEST_F(PileModelTest, EmptyPileIsOneCardAtItsAnchorWhateverItsSteps) {
  ProbePile pile;
  pile.SetStepX(15);
  pile.SetStepY(30);
  pile.MoveTo(40, 50);
  EXPECT_EQ(BoundsOf(pile), (Rect{40, 50, 40 + 71, 50 + 99}));
  EXPECT_EQ(pile.Width(), 71);
  EXPECT_EQ(pile.Height(), 99);
}

TEST_F(PileModelTest, FannedPileBoundsCoverEveryCard) {
  struct Case {
    std::int16_t stepX, stepY;
    Rect expected;
  };
  // Three cards make two steps plus one whole card. With steps 12 and 20 that is 2 x 12 + 71 = 95
  // wide and 2 x 20 + 99 = 139 high.
  for (const Case& c : {Case{0, 20, Rect{10, 30, 10 + 71, 30 + 40 + 99}},
                        Case{12, 0, Rect{10, 30, 10 + 24 + 71, 30 + 99}},
                        Case{12, 20, Rect{10, 30, 10 + 24 + 71, 30 + 40 + 99}}}) {
    ProbePile pile;
    pile.SetStepX(c.stepX);
    pile.SetStepY(c.stepY);
    pile.MoveTo(10, 30);
    pile.Load({Up(0, 0), Up(1, 0), Up(2, 0)});
    EXPECT_EQ(BoundsOf(pile), c.expected) << c.stepX << "," << c.stepY;
  }
}

TEST_F(PileModelTest, PlaceholdersCountAndTakePlaceButLeaveThePileEmpty) {
  ProbePile pile;
  pile.SetStepY(20);
  // NoCard fills a place without being a card: two of them give one step and one card height, yet
  // IsEmpty holds and neither face test answers true. Places count from 1, so the lowest hole is
  // 1.
  pile.Load({NoCard, NoCard});
  EXPECT_TRUE(pile.IsEmpty());
  EXPECT_EQ(pile.Count(), 2);
  EXPECT_EQ(pile.Height(), 20 + 99);
  EXPECT_FALSE(pile.TopCardFaceUp());
  EXPECT_FALSE(pile.TopCardFaceDown());
  EXPECT_EQ(pile.FirstHole(), 1);
}

TEST_F(PileModelTest, DescribeListsAnchorThenBounds) {
  TableItem item(71, 97);
  item.MoveTo(10, 20);
  EXPECT_EQ(item.Describe(), "Anchor:(X:10,Y:20);Span:(L:10,T:20,R:81,B:117,W:71,H:97)");
}

TEST_F(PileModelTest, AppendRulesTextPutsOneSpaceAfterAFullStopOnly) {
  struct Case {
    const char* before;
    const char* appended;
    const char* after;
  };
  // The second case gets its space because the text before ends in a full stop. The third brings
  // its own, and the last appends nothing, so no space may trail.
  for (const Case& c : {Case{"", "Builds down.", "Builds down."},
                        Case{"Builds down.", "Kings only.", "Builds down. Kings only."},
                        Case{"Builds down", " in suit.", "Builds down in suit."},
                        Case{"Builds down.", "", "Builds down."}}) {
    ProbePile pile;
    pile.SetRulesText(c.before);
    pile.AppendRulesText(c.appended);
    EXPECT_EQ(pile.RulesText(), c.after) << c.before << " + " << c.appended;
  }
}

// Counts AfterEnable.
class EnableProbe : public TableItem {
 public:
  EnableProbe() : TableItem(10, 10) {}
  void AfterEnable() override { ++afterEnable; }
  int afterEnable = 0;
};

TEST_F(PileModelTest, SetEnabledAnswersThePreviousStateAndAlwaysRunsAfterEnable) {
  EnableProbe item;
  EXPECT_FALSE(item.IsEnabled());
  EXPECT_FALSE(item.SetEnabled(true));
  // Enabling what is already enabled still runs the hook, which makes two runs, but the disabling
  // call further down leaves the count at 2.
  EXPECT_TRUE(item.SetEnabled(true));
  EXPECT_EQ(item.afterEnable, 2);
  EXPECT_TRUE(item.SetEnabled(false));
  EXPECT_FALSE(item.IsEnabled());
  EXPECT_EQ(item.afterEnable, 2);
}

TEST_F(PileModelTest, HitTestNeedsEnabledAndExcludesRightAndBottomEdges) {
  ProbePile pile;
  pile.MoveTo(100, 200);
  EXPECT_TRUE(pile.HitTest(100, 200));
  EXPECT_TRUE(pile.HitTest(170, 298));
  EXPECT_FALSE(pile.HitTest(171, 250));
  EXPECT_FALSE(pile.HitTest(150, 299));
  EXPECT_FALSE(pile.HitTest(99, 250));
  pile.Disable();
  EXPECT_FALSE(pile.HitTest(150, 250));
}

TEST_F(PileModelTest, DefaultAcceptsRefusesOnceTheStackIsFull) {
  ProbePile pile(2);
  EXPECT_TRUE(pile.TakesCard(Up(0, 0)));
  pile.Load({Up(0, 0), Up(1, 0)});
  EXPECT_FALSE(pile.TakesCard(Up(2, 0)));
}

TEST_F(PileModelTest, DragAndClickAnswersOfTheCardPileKinds) {
  ProbePile pile;
  pile.Load({Down(0, 0), Up(1, 1), Up(2, 2)});
  EXPECT_TRUE(pile.CanDragCard(3));
  EXPECT_FALSE(pile.CanDragCard(2));
  EXPECT_TRUE(pile.CanClickCard(3));
  EXPECT_FALSE(pile.CanClickCard(2));
  ProbePile faceDown;
  faceDown.Load({Down(0, 0)});
  EXPECT_FALSE(faceDown.CanDragCard(1));

  RunPile runs;
  EXPECT_TRUE(runs.IsEnabled());
  runs.Stack()->Push(Up(5, 0));
  runs.Stack()->Push(Up(4, 1));
  runs.SetRunStart(1, true);
  runs.SetRunStart(2, true);
  EXPECT_TRUE(runs.CanDragRun(1));
  EXPECT_FALSE(runs.CanDragRun(2)) << "the top card alone is no run";
  EXPECT_FALSE(runs.RunStart(0));
  EXPECT_FALSE(runs.RunStart(105));
}

TEST_F(PileModelTest, PackFormHoldsWholeFaceDownPacksTheCallerTakesOver) {
  CardPile pack(PackForm{}, 2);
  EXPECT_EQ(pack.Count(), 104);
  EXPECT_TRUE(pack.TopCardFaceDown());
  EXPECT_EQ(pack.CardAt(1), MakeCard(Ace, Clubs));
  EXPECT_EQ(pack.CardAt(52), MakeCard(King, Spades));
  EXPECT_EQ(pack.CardAt(53), MakeCard(Ace, Clubs));
  // Ownership passes to the caller, yet the pile goes on showing the same stack. Its own stack is
  // a separate, empty one with room for the 104 cards.
  std::unique_ptr<CardStack> taken = pack.TakePack();
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken.get(), pack.Stack());
  EXPECT_EQ(pack.OwnStack().Capacity(), 104);
  EXPECT_EQ(pack.OwnStack().Count(), 0);
}

TEST_F(PileModelTest, GatherIntoPutsAllCardsOnTopInTheirOrder) {
  ProbePile from;
  ProbePile into;
  from.Load({Up(1, 0), Up(2, 0)});
  into.Load({Up(9, 3)});
  from.GatherInto(into);
  EXPECT_EQ(into.Cards(), (std::vector<Card>{Up(9, 3), Up(1, 0), Up(2, 0)}));
  EXPECT_EQ(from.Count(), 0);
  EXPECT_TRUE(from.IsShown());
}

TEST_F(PileModelTest, TurnOverReversesAndFlipsAndPausesSixUnits) {
  ProbePile waste;
  waste.Load({Up(1, 0), Up(2, 1), Up(3, 2)});
  const std::uint32_t start = TickCount();
  // The pile turns as one block: the old top card ends at the bottom and the old bottom card on
  // top, each face down.
  waste.TurnOver();
  EXPECT_EQ(TickCount() - start, 6u * PauseUnit);
  EXPECT_EQ(waste.Cards(), (std::vector<Card>{Down(3, 2), Down(2, 1), Down(1, 0)}));
}

TEST_F(PileModelTest, RemovingAndFlippingTopCards) {
  ProbePile pile;
  pile.Load({Down(4, 0), Down(7, 2)});
  std::uint32_t start = TickCount();
  EXPECT_EQ(pile.RemoveTopCard(), Down(7, 2));
  EXPECT_EQ(TickCount() - start, 2u * PauseUnit);
  EXPECT_EQ(pile.Count(), 1);

  start = TickCount();
  pile.FlipTopCardSlowly();
  EXPECT_EQ(TickCount() - start, 6u * PauseUnit);
  EXPECT_EQ(pile.TopCard(), Up(4, 0));

  ProbePile target;
  pile.TransferTopCardTo(target);
  EXPECT_EQ(target.Cards(), (std::vector<Card>{Up(4, 0)}));
  EXPECT_EQ(target.afterChange, 1);
  EXPECT_EQ(pile.Count(), 0);
}

TEST_F(PileModelTest, EveryFlipClicksWhenSoundIsOn) {
  SoundLog sounds;
  ProbePile pile;
  pile.Load({Down(4, 0), Down(7, 2)});
  pile.FlipTopCard(0);
  SetSoundOn(true);
  pile.FlipCard(1, 0);
  SetSoundOn(false);
  EXPECT_EQ(sounds.Plays(), (std::vector<SoundLog::Entry>{{"CARD_FLICK", SoundMode::Async}}));
  EXPECT_EQ(pile.Cards(), (std::vector<Card>{Up(4, 0), Up(7, 2)}));
}

TEST_F(PileModelTest, MarkerSquareIsCentredInTheCard) {
  ProbePile pile;
  // The square has side 48. Of 71 columns that leaves 11 to the left and 12 to the right, of 99
  // rows 26 above and 25 below.
  EXPECT_EQ(pile.MarkerSquare(), (Rect{11, 26, 59, 74}));
}

TEST_F(PileModelTest, CardIndexAtFindsTheTopmostCardUnderThePoint) {
  ProbePile pile;
  pile.SetStepY(20);
  pile.MoveTo(10, 10);
  pile.Load({Up(1, 0), Up(2, 0), Up(3, 0)});
  // Points are relative to the pile's corner, not to the table. The cards start at y 0, 20 and 40,
  // so y 25 lies on cards 1 and 2 and the upper one wins. The fan ends at 40 + 99 = 139, so 140
  // hits none and gives 0.
  EXPECT_EQ(pile.CardIndexAt(5, 5), 1);
  EXPECT_EQ(pile.CardIndexAt(5, 25), 2);
  EXPECT_EQ(pile.CardIndexAt(5, 100), 3);
  EXPECT_EQ(pile.CardIndexAt(5, 140), 0);
}

TEST(PositionTest, PackedPositionsUnpackAsSigned16BitValues) {
  for (const Point p : {Point{0, 0}, Point{215, 400}, Point{-3, 7}, Point{12, -40}}) {
    // x sits in the low 16 bits and y in the high 16. A negative x such as -3 must not spill its
    // sign bits into y.
    EXPECT_EQ(UnpackPosition(PackPosition(p.x, p.y)), p);
  }
  EXPECT_EQ(PackPosition(1, 2), 0x00020001);
}

TEST(SpanTest, SpanLengthAndOffset) {
  EXPECT_EQ(SpanLength(0, 71, 5), 0);
  EXPECT_EQ(SpanLength(1, 71, 5), 71);
  // Six items have five gaps: 6 x 127 + 5 x 5 = 787. An offset counts a gap after each item, 3 x
  // (71 + 5) = 228, and a length of zero items is 0 rather than -5.
  EXPECT_EQ(SpanLength(6, 127, 5), 787);
  EXPECT_EQ(SpanOffset(0, 71, 5), 0);
  EXPECT_EQ(SpanOffset(3, 71, 5), 228);
}

}  // namespace
}  // namespace kelto::testing
