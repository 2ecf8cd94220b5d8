// Moving cards: presses, drags, drops, clicks, program-driven moves and their timing.
#include <gtest/gtest.h>

#include "table_fixture.h"

namespace kelto::testing {
namespace {

using TableMovesTest = TableTest;

// The empty click comes from the release: the press finds no card to pick up, so it neither
// captures the mouse nor records a source.
TEST_F(TableMovesTest, PressOnAnEmptyPileStartsNothingAndItsReleaseIsAnEmptyClick) {
  ProbePile& empty = AddPile(50, 50);
  Press(60, 60);
  EXPECT_FALSE(IsDragging());
  EXPECT_EQ(TheDragState().source, nullptr);
  EXPECT_FALSE(MouseCapture());
  Release(60, 60);
  EXPECT_EQ(empty.emptyClicks, 1);
  EXPECT_EQ(empty.topClicks, 0);
}

TEST_F(TableMovesTest, ACardReleasedOverItsOwnPileReturnsToItsHole) {
  ProbePile& pile = AddPile(50, 50, {Up(0, 0), Up(5, 1), Up(6, 2)}, 20);
  Press(60, 80);  // card 2: the top card lies from y 90 down
  EXPECT_FALSE(IsDragging()) << "card 2 is not the top card";

  // The cards start at y 50, 70 and 90, so this press lands on the top card, 10 pixels in from its
  // left and upper edges. A single lifted card leaves NoCard in its place, which keeps the count
  // and the position it returns to.
  Press(60, 100);
  ASSERT_TRUE(IsDragging());
  EXPECT_EQ(TheDragState().grab, (Point{10, 10}));
  EXPECT_EQ(pile.CardAt(3), NoCard);
  EXPECT_EQ(pile.Count(), 3) << "the card leaves a hole";
  EXPECT_EQ(MouseCapture(), table.Handle());
  MoveMouse(200, 300);
  MoveMouse(70, 110);
  Release(70, 110);
  EXPECT_FALSE(IsDragging());
  EXPECT_EQ(pile.Cards(), (std::vector<Card>{Up(0, 0), Up(5, 1), Up(6, 2)}));
  EXPECT_EQ(pile.afterChange, 0);
  EXPECT_EQ(pile.cardsLeft, 0);
  EXPECT_EQ(pile.topClicks, 0) << "the release of a drag is no click";
  EXPECT_FALSE(MouseCapture());
}

TEST_F(TableMovesTest, ACardDroppedOnAnAcceptingPileMovesThere) {
  ProbePile& source = AddPile(50, 50, {Up(0, 0), Up(5, 1)}, 20);
  ProbePile& target = AddPile(400, 50, {Up(9, 3)}, 20);
  Press(60, 80);
  MoveMouse(300, 80);
  MoveMouse(410, 90);
  Release(410, 90);
  EXPECT_EQ(source.Cards(), (std::vector<Card>{Up(0, 0)}));
  EXPECT_EQ(target.Cards(), (std::vector<Card>{Up(9, 3), Up(5, 1)}));
  EXPECT_EQ(target.afterChange, 1);
  // A drop by mouse tells the source through AfterCardsLeft, not AfterChange. In a program-driven
  // move, tested below, the source gets both.
  EXPECT_EQ(source.afterChange, 0);
  EXPECT_EQ(source.cardsLeft, 1);
  EXPECT_EQ(target.cardsLeft, 0);
  EXPECT_EQ(source.Bounds(), (Rect{50, 50, 50 + W(), 50 + H()}));
  EXPECT_EQ(TheDragState().source, nullptr);
  EXPECT_FALSE(MouseCapture());
}

TEST_F(TableMovesTest, ARefusedRunGlidesBackInTheSameOrder) {
  ProbePile& source = AddPile(50, 50, {Down(0, 0), Up(9, 0), Up(8, 1), Up(7, 0)}, 20);
  source.runs = true;
  ProbePile& target = AddPile(400, 50, {Up(3, 3)});
  target.accepts = false;
  Press(60, 75);  // card 2, the bottom of a run of three
  ASSERT_TRUE(IsCarryingRun());
  // Unlike a single card, a run is taken off the pile at once and kept in the drag state, so just
  // the face-down card is left and there are no holes.
  EXPECT_EQ(source.Count(), 1);
  ASSERT_NE(TheDragState().run, nullptr);
  EXPECT_EQ(TheDragState().run->Count(), 3);
  EXPECT_EQ(TheDragState().image->Height(), 2 * 20 + H());
  MoveMouse(410, 60);
  const std::uint32_t took = TimeOf([&] { Release(410, 60); });
  EXPECT_EQ(source.Cards(), (std::vector<Card>{Down(0, 0), Up(9, 0), Up(8, 1), Up(7, 0)}));
  EXPECT_EQ(target.Cards(), (std::vector<Card>{Up(3, 3)}));
  EXPECT_EQ(source.cardsLeft, 0) << "cards that come back never left";
  EXPECT_FALSE(IsCarryingRun());
  EXPECT_EQ(TheDragState().run, nullptr);
  // The pointer went from (60, 75) to (410, 60), so the way back is 350 pixels along its longer
  // side, which the animation steps cap at 16 frames.
  EXPECT_EQ(took, 16u * FramePause) << "it glides back";
}

TEST_F(TableMovesTest, ARunThatWouldOverfillTheTargetGoesBackWhole) {
  // The target takes the run's bottom card, but only two more cards fit on it.
  struct Case {
    std::int32_t pressY;
    std::vector<Card> source, target;
  };
  const std::vector<Card> all{Down(0, 0), Up(9, 0), Up(8, 1), Up(7, 0)};
  // The target holds two cards and has four places. A press at y 75 lifts cards 2 to 4, and 2 + 3
  // is one too many. At y 95 it lifts cards 3 and 4, which fill the target exactly.
  for (const Case& c :
       {Case{75, all, {Up(3, 3), Up(4, 3)}},
        Case{95, {Down(0, 0), Up(9, 0)}, {Up(3, 3), Up(4, 3), Up(8, 1), Up(7, 0)}}}) {
    piles.push_back(std::make_unique<ProbePile>(4));
    ProbePile& target = *piles.back();
    target.Load({Up(3, 3), Up(4, 3)});
    Put(target, 400, 50);
    ProbePile& source = AddPile(50, 50, {Down(0, 0), Up(9, 0), Up(8, 1), Up(7, 0)}, 20);
    source.runs = true;
    Press(60, static_cast<std::int16_t>(c.pressY));
    ASSERT_TRUE(IsCarryingRun());
    MoveMouse(410, 60);
    Release(410, 60);
    EXPECT_EQ(source.Cards(), c.source) << "pressed at " << c.pressY;
    EXPECT_EQ(target.Cards(), c.target) << "pressed at " << c.pressY;
    table.RemoveItem(source);
    table.RemoveItem(target);
  }
}

TEST_F(TableMovesTest, AReleaseOverNoItemOrADisabledOneReturnsTheCards) {
  ProbePile& source = AddPile(50, 50, {Up(0, 0), Up(5, 1)});
  ProbePile& disabled = AddPile(400, 300);
  disabled.Disable();
  struct Case {
    std::int16_t x, y;
  };
  // One release over bare table, one outside the client area, and one over the disabled pile. In
  // the last the image covers that pile exactly, so lying over it must not count either. Each
  // round needs the card back from the round before.
  for (const Case& c : {Case{600, 50}, Case{-40, 700}, Case{410, 310}}) {
    Press(60, 60);
    ASSERT_TRUE(IsDragging());
    MoveMouse(c.x, c.y);
    Release(c.x, c.y);
    EXPECT_FALSE(IsDragging());
    EXPECT_EQ(source.Cards(), (std::vector<Card>{Up(0, 0), Up(5, 1)})) << c.x << "," << c.y;
    EXPECT_EQ(disabled.Count(), 0);
  }
}

// A table item that takes no cards: a release over it must not keep the drag going.
class Plaque : public TableItem {
 public:
  // Enabled, because hit tests pass over a disabled item and the release would then be one over
  // bare table.
  Plaque() : TableItem(100, 100) { Enable(); }
};

TEST_F(TableMovesTest, AReleaseOverAnItemThatIsNoPileReturnsTheCards) {
  ProbePile& source = AddPile(50, 50, {Up(5, 1)});
  Plaque plaque;
  plaque.MoveTo(400, 300);
  table.AddItem(plaque);
  Press(60, 60);
  Release(420, 320);
  EXPECT_FALSE(IsDragging());
  EXPECT_EQ(source.Cards(), (std::vector<Card>{Up(5, 1)}));
  EXPECT_FALSE(MouseCapture());
  // The plaque is a local object and is gone before TearDown empties the table, so it has to be
  // taken off here.
  table.RemoveItem(plaque);
}

TEST_F(TableMovesTest, TheReleasePointChoosesTheLastAddedPileUnderIt) {
  ProbePile& source = AddPile(50, 300, {Up(0, 0), Up(1, 0)});
  ProbePile& first = AddPile(300, 50);
  ProbePile& second = AddPile(350, 50);
  // Grabbed at its top-left corner, the image lies mostly over the second pile, the
  // pointer over the first only.
  Press(50, 300);
  // With cards 101 wide, the first pile spans x 300 to 400 and the second 350 to 450. An image
  // starting at 340 has 61 columns over the first and 91 over the second, yet the pointer decides.
  MoveMouse(340, 60);
  Release(340, 60);
  EXPECT_EQ(first.Count(), 1);
  EXPECT_EQ(second.Count(), 0);
  // Where both lie under the pointer, the later one wins.
  Press(50, 300);
  Release(380, 60);
  EXPECT_EQ(second.Count(), 1);
  EXPECT_EQ(source.Count(), 0);
}

// Let go a little off the pile that takes them, the cards still land there when they lie
// over it by half a card or more; the pile under the pointer comes first when it takes
// them, and a pile that refuses them is passed over.
TEST_F(TableMovesTest, CardsLetGoJustOffAPileThatTakesThemLandThere) {
  const std::int32_t w = CardWidth();
  const std::int32_t h = CardHeight();
  struct Case {
    const char* why;
    // Where the image's top-left comes to rest, against the target's anchor.
    std::int32_t dx, dy;
    bool underPointerTakes;
    bool targetTakes;
    const char* lands;  // "target", "pointer" or "source"
  };
  // With w = 101 the offsets w / 4 = 25, w / 2 = 50 and w / 2 + 4 = 54 leave 76, 51 and 47 columns
  // of the image over the target. Half a card is 50.5, so the first two land and the third goes
  // back.
  const Case cases[] = {
      {"pointer just right of the target, image over it by 3/4", w / 4, 0, false, true, "target"},
      {"image over the target by just half", w / 2, 0, false, true, "target"},
      {"image over the target by less than half", w / 2 + 4, 0, false, true, "source"},
      {"the target refuses", w / 4, 0, false, false, "source"},
      {"the pile under the pointer takes them first", w / 4, 0, true, true, "pointer"},
      {"let go below the target, over nothing", 0, h / 2, false, true, "target"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The table has to let go of the piles before clear destroys them. Emptying it also takes off
    // the sizer, which is then put back.
    table.RemoveAllItems();
    piles.clear();
    table.AddItem(sizer);
    ProbePile& source = AddPile(10, 300, {Up(4, 1)});
    ProbePile& target = AddPile(200, 40);
    // A second pile just right of the target, where the pointer lets go.
    ProbePile& pointer = AddPile(200 + w + 2, 40);
    target.accepts = c.targetTakes;
    pointer.accepts = c.underPointerTakes;
    // Grabbed at its right edge, so that the pointer lies over the neighbour.
    Press(10 + w - 1, 300 + h / 2);
    // The card was grabbed w - 1 from its left edge and h / 2 down, so adding the same amounts
    // here brings the image's corner to rest at (200 + dx, 40 + dy).
    const std::int32_t x = 200 + c.dx + w - 1;
    const std::int32_t y = 40 + c.dy + h / 2;
    MoveMouse(x, y);
    Release(x, y);
    EXPECT_FALSE(IsDragging());
    const std::string lands = target.Count() == 1    ? "target"
                              : pointer.Count() == 1 ? "pointer"
                              : source.Count() == 1  ? "source"
                                                     : "nowhere";
    EXPECT_EQ(lands, c.lands);
  }
}

// Cards let go over one pile only, as the keys put them down, land on it or go back where
// they came from: never on a neighbour that takes them, however far they lie over it.
TEST_F(TableMovesTest, CardsLetGoOverOnePileOnlyLandThereOrGoBack) {
  const std::int32_t w = CardWidth();
  const std::int32_t h = CardHeight();
  for (const bool onlyHere : {true, false}) {
    for (const bool targetTakes : {true, false}) {
      SCOPED_TRACE(std::string(onlyHere ? "only here" : "as the mouse lets go") +
                   (targetTakes ? ", the target takes them" : ", the target refuses"));
      table.RemoveAllItems();
      piles.clear();
      table.AddItem(sizer);
      ProbePile& source = AddPile(10, 300, {Up(4, 1)});
      ProbePile& target = AddPile(200, 40);
      // A neighbour that takes them, half a card right of the target.
      ProbePile& neighbour = AddPile(200 + w / 2, 40);
      target.accepts = targetTakes;
      neighbour.accepts = true;
      Press(10 + w / 2, 300 + h / 2);
      MoveMouse(300, 200);
      ASSERT_TRUE(IsDragging());
      // The image lies over the neighbour by three quarters of a card.
      target.LetGoOver(200 + 3 * w / 4, 40, onlyHere);
      EXPECT_FALSE(IsDragging());
      const std::string lands = target.Count() == 1      ? "target"
                                : neighbour.Count() == 1 ? "neighbour"
                                : source.Count() == 1    ? "source"
                                                         : "nowhere";
      // The target comes first when it takes the cards, although they lie mostly over the
      // neighbour. When it refuses, onlyHere decides between going back and trying the neighbour.
      EXPECT_EQ(lands, targetTakes ? "target" : onlyHere ? "source" : "neighbour");
    }
  }
}

TEST_F(TableMovesTest, APressBetweenFannedCardsCountsAsOneOnTheBottomCard) {
  ProbePile& pile = AddPile(10, 10, {Up(0, 0), Up(1, 0)});
  pile.SetStepX(200);
  pile.Refresh();
  Press(150, 20);  // between card 1 (10..111) and card 2 (210..311)
  EXPECT_FALSE(IsDragging()) << "card 1 alone may not be dragged";
  pile.runs = true;
  Press(150, 20);
  EXPECT_TRUE(IsCarryingRun());
  Release(150, 20);
  EXPECT_EQ(pile.Cards(), (std::vector<Card>{Up(0, 0), Up(1, 0)}));
}

TEST_F(TableMovesTest, ADoubleClickOnTheTopCardIsATopCardClick) {
  ProbePile& pile = AddPile(50, 50, {Up(0, 0), Up(5, 1)}, 20);
  // The top card can be dragged, so the first press starts a drag and its release ends it without
  // a click. The double-click press starts none, which lets the release after it count as the
  // click.
  Press(60, 80);
  Release(60, 80);
  EXPECT_EQ(pile.topClicks, 0);
  DoubleClickPress(60, 80);
  EXPECT_FALSE(IsDragging()) << "the second press starts nothing";
  Release(60, 80);
  EXPECT_EQ(pile.topClicks, 1);
  EXPECT_EQ(pile.clickedCards, (std::vector<int>{2}));
}

TEST_F(TableMovesTest, ClicksOnCardsThatCannotBeDragged) {
  ProbePile& stock = AddPile(50, 50, {Down(0, 0), Down(5, 1)}, 20);
  Press(60, 80);
  EXPECT_FALSE(IsDragging());
  Release(60, 80);
  EXPECT_EQ(stock.topClicks, 1);
  Press(60, 55);
  Release(60, 55);
  EXPECT_EQ(stock.topClicks, 1) << "only the top card may be clicked by default";
  EXPECT_EQ(stock.clickedCards, (std::vector<int>{2}));
}

// A run pile that takes any card, counting the clicks it gets.
class ClickCountingRunPile : public RunPile {
 public:
  void OnEmptyClick() override { ++clicks; }
  bool OnTopCardClick() override {
    ++clicks;
    return false;
  }
  int clicks = 0;
};

TEST_F(TableMovesTest, ACoveredRunPileIgnoresPressesClicksDoubleClicksAndDrops) {
  ClickCountingRunPile below;
  below.Stack()->Push(Up(4, 2));
  Put(below, 50, 50);
  // Over its lower right quarter; the press points lie on its free upper left part.
  ProbePile& over = AddPile(50 + W() / 2, 50 + H() / 2);
  ProbePile& source = AddPile(50 + 2 * W(), 50, {Up(9, 3)});
  const Point free{60, 60};
  const Point onSource{60 + 2 * W(), 60};
  // The card is grabbed 10 pixels in and let go 10 pixels into below, so its image lies exactly on
  // that pile and also on about a quarter of the pile named over, too little to land there
  // instead.
  auto dropOnBelow = [&] {
    Press(onSource);
    MoveMouse(free);
    Release(free);
  };

  // An empty pile over it covers nothing.
  Press(free);
  EXPECT_TRUE(IsDragging());
  Release(free);
  EXPECT_EQ(below.clicks, 0) << "the release of a drag is no click";

  over.Load({Up(1, 1)});
  Press(free);
  EXPECT_FALSE(IsDragging());
  Release(free);
  DoubleClick(free);
  EXPECT_EQ(below.clicks, 0);
  dropOnBelow();
  EXPECT_EQ(below.Count(), 1);
  EXPECT_EQ(source.Cards(), std::vector<Card>{Up(9, 3)}) << "the card went back";
  EXPECT_FALSE(MouseCapture());

  // Uncovered again, the same input acts.
  over.Stack()->Clear();
  dropOnBelow();
  EXPECT_EQ(below.Count(), 2);
  // Emptied so that the click reaches OnEmptyClick. With a card left, the press would start a drag
  // and the release would be no click.
  below.Stack()->Clear();
  Click(free);
  EXPECT_EQ(below.clicks, 1);
  table.RemoveItem(below);
}

// A pile that holds no card covers nothing, as the test above shows. A pile whose one card is
// being carried must still cover: otherwise the card could be dropped on the very pile it was
// lying over.
TEST_F(TableMovesTest, ACardBeingCarriedStillCoversWhereItCameFrom) {
  ClickCountingRunPile below;
  below.Stack()->Push(Up(4, 2));
  Put(below, 50, 50);
  ProbePile& over = AddPile(50 + W() / 2, 50 + H() / 2, {Up(1, 1)});
  // Lift the only card of the pile over it and let it go on its free part.
  Press(Point{50 + W(), 50 + H()});
  ASSERT_TRUE(IsDragging());
  MoveMouse(Point{60, 60});
  Release(Point{60, 60});
  EXPECT_EQ(below.Count(), 1);
  EXPECT_EQ(over.Cards(), std::vector<Card>{Up(1, 1)});
  table.RemoveItem(below);
}

TEST(LandingFramesTest, OneFramePerPixelOfTheLongerDistanceAtMostAnimationSteps) {
  struct Case {
    Point from, to;
    std::int16_t steps, frames;
  };
  // The frames are the longer of the two distances, capped at the steps: (5, 5) to (5, -4) is 9
  // pixels and 9 frames, (0, 0) to (-30, 12) is 30 cut to 16, and no distance takes no frame.
  for (const Case& c :
       {Case{{0, 0}, {0, 0}, 16, 0}, Case{{0, 0}, {1, 0}, 16, 1}, Case{{5, 5}, {5, -4}, 16, 9},
        Case{{0, 0}, {-30, 12}, 16, 16}, Case{{0, 0}, {1, 1}, 1, 1}, Case{{0, 0}, {300, 0}, 1, 1},
        Case{{0, 0}, {300, 0}, 5, 5}}) {
    SetAnimationSteps(c.steps);
    EXPECT_EQ(LandingFrames(c.from, c.to), c.frames);
  }
  // The step count is process-wide and this test has no fixture to set it, so it is put back for
  // whatever runs next.
  SetAnimationSteps(AnimationOnSteps);
}

TEST_F(TableMovesTest, ProgramDrivenMovesTakeOneFramePauseAFrameAndTheirOwnPause) {
  struct Case {
    std::int32_t distance;
    bool animation;
    bool deal;
    std::uint32_t millis;
  };
  // A frame takes 6 ms, and a move adds a pause of 48 at the end: 300 pixels take 16 x 6 + 48 =
  // 144. A deal is capped at 5 frames and has no such pause, so 300 pixels take 30. With animation
  // off both use one frame.
  for (const Case& c :
       {Case{1, true, false, 1 * 6 + 48}, Case{10, true, false, 10 * 6 + 48},
        Case{300, true, false, 16 * 6 + 48}, Case{300, false, false, 6 + 48},
        Case{300, true, true, 5 * 6}, Case{3, true, true, 3 * 6}, Case{300, false, true, 6}}) {
    ProbePile& from = AddPile(10, 10, {Up(0, 0)});
    ProbePile& to = AddPile(10 + c.distance, 10);
    SetAnimationSteps(c.animation ? AnimationOnSteps : AnimationOffSteps);
    const std::uint32_t took = TimeOf([&] {
      if (c.deal) {
        from.DealTopCardTo(to);
      } else {
        from.MoveTopCardTo(to);
      }
    });
    EXPECT_EQ(took, c.millis) << c.distance << (c.deal ? " dealt" : " moved");
    EXPECT_EQ(to.Cards(), (std::vector<Card>{Up(0, 0)}));
    EXPECT_EQ(from.Count(), 0);
    EXPECT_EQ(AnimationSteps(), c.animation ? AnimationOnSteps : AnimationOffSteps);
    table.RemoveItem(from);
    table.RemoveItem(to);
  }
}

TEST_F(TableMovesTest, MoveCardsRunsTheHooksAndCanTurnTheCardUp) {
  ProbePile& pack = AddPile(10, 10, {Down(0, 0), Down(7, 3)});
  ProbePile& column = AddPile(300, 10);
  const std::uint32_t took = TimeOf([&] { pack.DealTopCardTo(column, true); });
  // The piles are 290 pixels apart, far more than the 5 frames a deal is allowed, so it takes all
  // five, and turning the card up adds FlipDelay.
  EXPECT_EQ(took, 5u * FramePause + FlipDelay);
  EXPECT_EQ(column.Cards(), (std::vector<Card>{Up(7, 3)}));
  EXPECT_EQ(column.beforePickUp, 1);
  EXPECT_EQ(pack.beforePickUp, 1);
  EXPECT_EQ(column.afterChange, 1);
  EXPECT_EQ(pack.afterChange, 1) << "the source hears of a program-driven move";
  EXPECT_EQ(pack.cardsLeft, 1);
  EXPECT_EQ(pack.Cards(), (std::vector<Card>{Down(0, 0)}));
}

TEST_F(TableMovesTest, MovePileToCarriesEveryCardAndTakesThePileOffTheTable) {
  ProbePile& pack = AddPile(300, 400, {Down(0, 0), Down(1, 0), Down(2, 0)});
  ProbePile& stock = AddPile(10, 10, {Down(9, 1)});
  pack.MovePileTo(stock);
  EXPECT_EQ(stock.Cards(), (std::vector<Card>{Down(9, 1), Down(0, 0), Down(1, 0), Down(2, 0)}));
  EXPECT_EQ(table.Items().IndexOf(&pack), -1);
  EXPECT_EQ(pack.Count(), 0);
  // The hook runs once for the whole pile, not once for each of the three cards.
  EXPECT_EQ(pack.cardsLeft, 1);
  EXPECT_EQ(stock.cardsLeft, 0);
  EXPECT_FALSE(IsCarryingRun());
}

TEST_F(TableMovesTest, APileHearsWhenCardsLeaveItForGood) {
  ProbePile& pile = AddPile(10, 10, {Up(0, 0), Up(1, 0), Up(2, 0), Up(3, 0)});
  ProbePile& other = AddPile(300, 10);
  pile.TransferTopCardTo(other);
  EXPECT_EQ(pile.cardsLeft, 1);
  pile.GatherInto(other);
  EXPECT_EQ(pile.cardsLeft, 2);
  pile.GatherInto(pile);
  other.Clear();
  EXPECT_EQ(pile.cardsLeft, 2) << "nothing left it";
  EXPECT_EQ(other.cardsLeft, 1);
  EXPECT_EQ(other.Count(), 0);
}

TEST_F(TableMovesTest, AProgramDrivenMoveNeverOverfillsItsTarget) {
  piles.push_back(std::make_unique<ProbePile>(3));
  ProbePile& target = *piles.back();
  target.Load({Down(0, 0), Down(1, 0)});
  Put(target, 300, 10);
  ProbePile& source = AddPile(10, 10, {Down(2, 0), Down(3, 0), Down(4, 0)});
  // Three cards meet one free place. Both calls have to refuse as a whole, since moving the one
  // that fits would split the pack.
  source.MovePileTo(target);
  source.GatherInto(target);
  EXPECT_EQ(target.Count(), 2) << "three cards do not fit where one does";
  EXPECT_NE(table.Items().IndexOf(&source), -1) << "a pack that cannot move stays on the table";
  source.MoveTopCardTo(target);
  ASSERT_EQ(target.Count(), 3);
  // The target is full now, so each of the three ways to move one card must do nothing. The deal
  // also asks for the card to be turned up, and the source's cards stay face down.
  source.DealTopCardTo(target, true);
  source.MoveTopCardTo(target);
  source.TransferTopCardTo(target);
  EXPECT_EQ(target.Cards(), (std::vector<Card>{Down(0, 0), Down(1, 0), Down(4, 0)}));
  EXPECT_EQ(source.Cards(), (std::vector<Card>{Down(2, 0), Down(3, 0)}));
  EXPECT_EQ(source.cardsLeft, 1) << "only the one card that moved";
  EXPECT_EQ(TheDragState().source, nullptr);
}

TEST_F(TableMovesTest, AutoMoveSendsTheTopCardToTheLastTargetThatAcceptsIt) {
  ProbePile& early = AddPile(300, 10);
  early.autoTarget = true;
  ProbePile& late = AddPile(450, 10);
  late.autoTarget = true;
  ProbePile& refusing = AddPile(600, 10);
  refusing.autoTarget = true;
  refusing.accepts = false;
  ProbePile& source = AddPile(10, 300, {Up(0, 0), Up(0, 1)});
  // The click reaches CardPile::OnTopCardClick, which sends the card. The refusing pile was added
  // last but turns it down, so late is the last target that accepts.
  source.OnTopCardClick();
  EXPECT_EQ(late.Cards(), (std::vector<Card>{Up(0, 1)}));
  late.accepts = false;
  source.AutoMoveTopCard();
  EXPECT_EQ(early.Cards(), (std::vector<Card>{Up(0, 0)}));
  EXPECT_EQ(source.Count(), 0);
  source.Load({Down(3, 3)});
  source.OnTopCardClick();
  EXPECT_EQ(source.Count(), 1) << "a face-down top card is not sent";
}

TEST_F(TableMovesTest, EndingADragFirstSendsTheCardsBackAndSwallowsItsRelease) {
  ProbePile& source = AddPile(50, 50, {Up(0, 0), Up(5, 1)});
  ProbePile& empty = AddPile(400, 50);
  ProbePile& faceUp = AddPile(600, 50, {Up(7, 2)});
  // The release that follows the ending is no click on the pile it comes over, whether
  // that pile is empty or shows a face-up card.
  for (ProbePile* over : {&empty, &faceUp}) {
    const Point at{over->Anchor().x + 10, over->Anchor().y + 10};
    Press(60, 60);
    MoveMouse(at.x, at.y);
    CancelDrag();
    EXPECT_FALSE(IsDragging());
    EXPECT_EQ(source.Cards(), (std::vector<Card>{Up(0, 0), Up(5, 1)}));
    EXPECT_FALSE(MouseCapture());
    // With no drag under way this looks like a plain release, and over an empty pile that is
    // enough for a click. Ending a drag therefore has to be remembered until the next release,
    // which uses it up.
    Release(at.x, at.y);
    EXPECT_EQ(source.Cards(), (std::vector<Card>{Up(0, 0), Up(5, 1)}));
    EXPECT_EQ(over->emptyClicks + over->topClicks, 0) << over->Anchor().x;
  }
  // Only that one release: the next click is a click again.
  Press(410, 60);
  Release(410, 60);
  EXPECT_EQ(empty.emptyClicks, 1);
}

TEST_F(TableMovesTest, ClearingTheTableDuringADragReturnsTheCardsFirst) {
  ProbePile& source = AddPile(50, 50, {Up(0, 0), Up(5, 1)});
  Press(60, 60);
  MoveMouse(300, 300);
  // The carried card must come home before the pile is cleared; if it came after, it would turn up
  // again in a pile that should be empty.
  source.Clear();
  EXPECT_FALSE(IsDragging());
  EXPECT_EQ(TheDragState().source, nullptr);
  EXPECT_EQ(source.Count(), 0);
  source.Load({Up(3, 3)});
  Press(60, 60);
  MoveMouse(200, 200);
  table.RemoveAllItems();
  EXPECT_EQ(source.Cards(), (std::vector<Card>{Up(3, 3)}));
  EXPECT_EQ(table.Items().Count(), 0);
}

TEST_F(TableMovesTest, APileDestroyedDuringADragTakesTheMoveWithIt) {
  // Kept out of piles because the test destroys it halfway, while its card is still being carried.
  auto doomed = std::make_unique<ProbePile>();
  doomed->Load({Up(5, 1)});
  Put(*doomed, 50, 50);
  Press(60, 60);
  ASSERT_TRUE(IsDragging());
  table.RemoveItem(*doomed);
  doomed.reset();
  EXPECT_FALSE(IsDragging());
  EXPECT_EQ(TheDragState().source, nullptr);
  // These messages come in after the pile is gone. The drag state must hold no pointer to it by
  // now, or they would reach a destroyed object.
  MoveMouse(100, 100);
  Release(100, 100);
  EXPECT_FALSE(MouseCapture());
}

}  // namespace
}  // namespace kelto::testing
