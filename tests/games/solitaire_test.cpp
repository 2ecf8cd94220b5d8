/*
 * Plays the Solitaire game through simulated clicks, drags and commands, then checks the piles,
 * the popups, the sounds and the time taken. The fixture starts a game through the catalogue and
 * keeps a pointer to it, so Deal has to run before a test touches a pile. Most rule tests then
 * replace the dealt cards with a small arrangement by SetCards, which lets them work on fewer than
 * 52 cards. The winning test runs once for each way the last card can go home, and handles the
 * waiting messages only after checking that the move alone shows nothing.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/catalogue.h"
#include "games/solitaire.h"
#include "table/pile_info_dialog.h"
#include "tests/support/game_test.h"

namespace kelto {
namespace {

using testing::Down;
using testing::GameTest;
using testing::Up;

// Holds what the tests share: dealing, emptying the table, and pressing on a card that others
// partly cover.
class SolitaireTest : public GameTest {
 protected:
  // Starts the given variation and finds the game again through CurrentGame, because NewGame's
  // result is not used here. Pump then handles the waiting messages, so that a test starts from a
  // settled table. Calling Deal again within one test is fine, as it refreshes the pointer.
  void Deal(std::int32_t variation = 0) {
    NewGame(table, SolitaireId, variation);
    game = dynamic_cast<SolitaireGame*>(CurrentGame());
    ASSERT_NE(game, nullptr);
    Pump();
  }
  // Empties every pile of the dealt game.
  void ClearTable() {
    for (int c = 1; c <= 7; ++c) SetCards(game->Tableau(c), {});
    for (int f = 1; f <= 4; ++f) SetCards(game->Foundation(f), {});
    SetCards(game->Hand(), {});
    SetCards(game->Waste(), {});
  }
  // Presses on card i of a fanned pile where it shows, and lets go at once.
  void PressAndRelease(Pile& pile, int i) {
    // A covered card of a fanned pile shows only a strip along its top edge. The point is
    // therefore 3 pixels below the top; the middle of the rectangle could belong to a card lying
    // over it.
    const Rect r = pile.CardRect(i);
    const Point p{(r.left + r.right) / 2, r.top + 3};
    Press(p);
    Release(p);
  }

  // Null until Deal has run. The fixture only borrows the game and never deletes it.
  SolitaireGame* game = nullptr;
};

TEST_F(SolitaireTest, DealsSevenColumnsAndAHandOf24) {
  Deal();
  // Collects each card without regard to its face, to prove that no card is dealt twice: 1 + 2 +
  // ... + 7 = 28 cards in the columns and 24 in the hand make 52.
  std::set<Card> seen;
  for (int c = 1; c <= 7; ++c) {
    const KlondikeTableau& tableau = game->Tableau(c);
    ASSERT_EQ(tableau.Count(), c);
    for (int i = 1; i <= c; ++i) {
      EXPECT_EQ(tableau.IsCardFaceUp(i), i == c) << "column " << c << " card " << i;
      seen.insert(FaceDown(tableau.CardAt(i)));
    }
  }
  ASSERT_EQ(game->Hand().Count(), 24);
  for (int i = 1; i <= 24; ++i) {
    EXPECT_FALSE(game->Hand().IsCardFaceUp(i));
    // Needs no FaceDown, since the line before expects the card to be face down already.
    seen.insert(game->Hand().CardAt(i));
  }
  EXPECT_EQ(seen.size(), 52u);
  EXPECT_EQ(game->Waste().Count(), 0);
  for (int f = 1; f <= 4; ++f) EXPECT_EQ(game->Foundation(f).Count(), 0);
  EXPECT_EQ(game->CardsLeft(), 52);
  EXPECT_TRUE(frame.judgements.empty());

  // Table order: sizer, tableaus 1-7, foundations 1-4, hand, waste; the pack pile is gone.
  const TableItemList& items = table.Items();
  // One sizer, seven tableaus, four foundations, the hand and the waste: 1 + 7 + 4 + 1 + 1 = 14.
  // The sizer has index 0, which is why tableau c sits at index c.
  ASSERT_EQ(items.Count(), 14);
  for (int c = 1; c <= 7; ++c) EXPECT_EQ(&items.At(c), &game->Tableau(c));
  for (int f = 1; f <= 4; ++f) EXPECT_EQ(&items.At(7 + f), &game->Foundation(f));
  EXPECT_EQ(&items.At(12), &game->Hand());
  EXPECT_EQ(&items.At(13), &game->Waste());
}

TEST_F(SolitaireTest, LaysThePilesOutOnTheGrid) {
  Deal();
  const std::int32_t w = CardWidth();
  const std::int32_t h = CardHeight();
  // Seven cards with six gaps of 5 pixels take 7 * (w + 5) - 5 pixels, and half of what remains
  // lies to the left. The division drops any odd pixel.
  const std::int32_t left = (Width + 1 - (7 * (w + 5) - 5)) / 2;
  auto columnX = [&](int column) { return left + (column - 1) * (w + 5); };
  // The second row starts below a margin of 5, one card height and a gap of 5.
  const std::int32_t tableauY = 5 + h + 5;
  for (int c = 1; c <= 7; ++c) {
    EXPECT_EQ(game->Tableau(c).Anchor(), (Point{columnX(c), tableauY})) << c;
    // Column 1 holds a single card, so there CardRect(2) is the place the next card would take.
    EXPECT_EQ(game->Tableau(c).CardRect(2).top - game->Tableau(c).CardRect(1).top, IndexDepth());
  }
  EXPECT_EQ(game->Hand().Anchor(), (Point{columnX(1), 5}));
  EXPECT_EQ(game->Waste().Anchor(), (Point{columnX(2), 5}));
  // Foundations use columns 4 to 7, which leaves column 3 of the top row free between them and the
  // waste.
  for (int f = 1; f <= 4; ++f) EXPECT_EQ(game->Foundation(f).Anchor(), (Point{columnX(3 + f), 5}));
  // The last column's cards reach down the table.
  EXPECT_EQ(game->Tableau(7).Bounds().bottom, tableauY + 6 * IndexDepth() + h);
}

TEST_F(SolitaireTest, ClickingTheHandTurnsThreeOrOne) {
  struct Case {
    std::int32_t variation;
    int handCards;
    int turned;
  };
  // Variation 0 turns three cards, or whatever is left when the hand has fewer; variation 1 turns
  // one even when more remain.
  const Case cases[] = {{0, 24, 3}, {0, 2, 2}, {0, 1, 1}, {1, 24, 1}, {1, 2, 1}};
  for (const Case& c : cases) {
    Deal(c.variation);
    std::vector<Card> hand = CardsOf(game->Hand());
    // The end of the vector is the top of the pile, so shortening it takes cards off the top and
    // the new last card is the first to be turned.
    hand.resize(static_cast<std::size_t>(c.handCards));
    SetCards(game->Hand(), hand);
    Click(TopOf(game->Hand()));
    ASSERT_EQ(game->Waste().Count(), c.turned) << c.variation << "/" << c.handCards;
    EXPECT_EQ(game->Hand().Count(), c.handCards - c.turned);
    // The hand's top card went first; each card arrived face up.
    for (int i = 1; i <= c.turned; ++i) {
      // With 24 cards in the hand, waste cards 1, 2 and 3 must be hand[23], hand[22] and hand[21].
      EXPECT_EQ(game->Waste().CardAt(i), FaceUp(hand[hand.size() - static_cast<std::size_t>(i)]));
    }
  }
}

TEST_F(SolitaireTest, TheWasteFansInGroupsOfThree) {
  Deal();
  SetCards(game->Waste(), {Up(1, Clubs), Up(2, Clubs), Up(3, Clubs), Up(4, Clubs)});
  const std::int32_t left = game->Waste().CardRect(1).left;
  EXPECT_EQ(game->Waste().CardRect(2).left, left);
  EXPECT_EQ(game->Waste().CardRect(3).left, left);
  // The fourth card opens a new group, one step to the right of the first three. Multiplying
  // before dividing matters in integers: a PictureLeft of 11 gives 55 / 6 = 9, while 11 / 6 * 5
  // would give 5.
  EXPECT_EQ(game->Waste().CardRect(4).left, left + 5 * PictureLeft() / 6);
}

TEST_F(SolitaireTest, TheEmptyHandTakesTheWasteBackInDealingOrder) {
  Deal();
  const std::vector<Card> hand = CardsOf(game->Hand());
  // Eight clicks of three cards use up the 24 cards exactly.
  for (int k = 0; k < 8; ++k) Click(TopOf(game->Hand()));
  ASSERT_EQ(game->Hand().Count(), 0);
  ASSERT_EQ(game->Waste().Count(), 24);
  Click(TopOf(game->Hand()));
  // Compares faces as well as order, so the cards must also have been turned face down again.
  EXPECT_EQ(CardsOf(game->Hand()), hand);
  EXPECT_EQ(game->Waste().Count(), 0);
  EXPECT_TRUE(game->Waste().IsShown());
  // And the hand deals the same cards again.
  Click(TopOf(game->Hand()));
  // The third card turned lies on top, and counting three back from 24 gives index 21.
  EXPECT_EQ(game->Waste().TopCard(), FaceUp(hand[21]));
}

TEST_F(SolitaireTest, ClickingTheEmptyHandWithAnEmptyWasteOnlyPauses) {
  Deal();
  SetCards(game->Hand(), {});
  // After a fresh deal the waste is already empty, so clearing the hand is enough to reach this
  // state.
  const std::uint32_t took = TimeOf([this] { Click(TopOf(game->Hand())); });
  EXPECT_EQ(took, 6u * PauseUnit);
  EXPECT_EQ(game->Hand().Count(), 0);
  EXPECT_EQ(game->Waste().Count(), 0);
  EXPECT_TRUE(game->Hand().IsMarkerLit());
}

TEST_F(SolitaireTest, AnyFaceUpCardMovesWithTheCardsOnIt) {
  Deal();
  ClearTable();
  KlondikeTableau& from = game->Tableau(1);
  KlondikeTableau& to = game->Tableau(2);
  SetCards(from, {Down(4, Spades), Up(8, Hearts), Up(7, Spades), Up(6, Hearts)});
  SetCards(to, {Up(9, Clubs)});
  // A run needs a face-up card with at least one more on it. Position 1 is face down, and position
  // 4 is the top card with nothing to carry along.
  EXPECT_FALSE(from.CanDragRun(1));
  EXPECT_TRUE(from.CanDragRun(2));
  EXPECT_FALSE(from.CanDragRun(4));

  // The face-down card under the run cannot be lifted.
  Drag(from, 1, to);
  EXPECT_EQ(from.Count(), 4);
  EXPECT_EQ(to.Count(), 1);

  Drag(from, 2, to);
  EXPECT_EQ(CardsOf(to),
            (std::vector<Card>{Up(9, Clubs), Up(8, Hearts), Up(7, Spades), Up(6, Hearts)}));
  // Uncovering the 4 does not turn it; it stays face down until it is clicked.
  EXPECT_EQ(CardsOf(from), std::vector<Card>{Down(4, Spades)});

  // A run that does not fit glides back in the same order.
  SetCards(from, {Up(5, Diamonds), Up(4, Clubs)});
  // The target now ends in the 6 of Hearts. The 5 of Diamonds fits it by rank, but both are red,
  // so the drop is refused.
  Drag(from, 1, to);
  EXPECT_EQ(CardsOf(from), (std::vector<Card>{Up(5, Diamonds), Up(4, Clubs)}));
  EXPECT_EQ(to.Count(), 4);
}

TEST_F(SolitaireTest, LettingGoOfADragThatANewDealEndedTurnsNoCard) {
  // New (Ctrl+N), or another deal chosen, while the mouse holds a card: the card goes back
  // before the table is dealt again, and the release over the hand is no click on it.
  frame.answering = true;
  for (const bool chosen : {false, true}) {
    Deal();
    Press(ShowingPartOf(game->Tableau(7), 7));
    MoveMouse(TopOf(game->Hand()));
    // Without a drag in progress here, the rest of the test would pass without proving anything.
    ASSERT_TRUE(IsDragging());
    if (chosen) {
      Deal(SolitaireGame::DealSingles);
    } else {
      frame.OnCommand(NewGameCommand);
    }
    Release(TopOf(game->Hand()));
    // A release taken for a click would have moved three cards to the waste in the standard game,
    // or one when dealing singles.
    EXPECT_EQ(game->Hand().Count(), 24) << chosen;
    EXPECT_EQ(game->Waste().Count(), 0) << chosen;
  }
}

TEST_F(SolitaireTest, SpacesTakeOnlyKings) {
  Deal();
  ClearTable();
  KlondikeTableau& space = game->Tableau(1);
  // Tries a King of each suit, then each lower rank in Hearts, so that rank alone is seen to
  // decide.
  for (int suit = Clubs; suit <= Spades; ++suit) EXPECT_TRUE(space.TakesCard(MakeCard(King, suit)));
  for (int rank = Ace; rank < King; ++rank) EXPECT_FALSE(space.TakesCard(MakeCard(rank, Hearts)));

  KlondikeTableau& from = game->Tableau(2);
  SetCards(from, {Down(3, Clubs), Up(King, Hearts), Up(11, Spades)});
  // The King brings the card lying on it into the space; below, a card of rank 11 on its own is
  // refused.
  Drag(from, 2, space);
  EXPECT_EQ(CardsOf(space), (std::vector<Card>{Up(King, Hearts), Up(11, Spades)}));
  SetCards(from, {Up(11, Diamonds)});
  SetCards(space, {});
  Drag(from, 1, space);
  EXPECT_EQ(space.Count(), 0);
  EXPECT_EQ(from.Count(), 1);
}

TEST_F(SolitaireTest, ClickingAFaceDownTopCardTurnsItSlowlyWithASound) {
  Deal();
  ClearTable();
  KlondikeTableau& tableau = game->Tableau(3);
  SetCards(tableau, {Up(5, Clubs), Down(Ace, Hearts)});
  SoundLog log;
  SetSoundOn(true);
  // TimeOf returns how long the click took, and the turn must last exactly six pause units.
  const std::uint32_t took = TimeOf([&] { Click(TopOf(tableau)); });
  EXPECT_EQ(took, 6u * PauseUnit);
  EXPECT_EQ(log.Plays(), (std::vector<SoundLog::Entry>{{"CARD_FLICK", SoundMode::Async}}));
  // A turned-up Ace stays where it is.
  EXPECT_EQ(CardsOf(tableau), (std::vector<Card>{Up(5, Clubs), Up(Ace, Hearts)}));
  // All four foundations are empty and could take the Ace, yet a single click only turns it.
  for (int f = 1; f <= 4; ++f) EXPECT_EQ(game->Foundation(f).Count(), 0);
}

TEST_F(SolitaireTest, PressingAFaceUpCardChangesNothingAndADoubleClickSendsItHome) {
  Deal();
  ClearTable();
  KlondikeTableau& tableau = game->Tableau(4);
  SetCards(tableau, {Up(9, Spades), Up(8, Hearts), Up(Ace, Clubs)});
  // Card 2 is covered and card 3 is the top card; a press without any movement must leave both in
  // place.
  PressAndRelease(tableau, 2);
  PressAndRelease(tableau, 3);
  EXPECT_EQ(CardsOf(tableau), (std::vector<Card>{Up(9, Spades), Up(8, Hearts), Up(Ace, Clubs)}));

  DoubleClick(TopOf(tableau));
  // The Ace goes to the highest-numbered empty foundation.
  EXPECT_EQ(CardsOf(game->Foundation(4)), std::vector<Card>{Up(Ace, Clubs)});
  EXPECT_EQ(tableau.Count(), 2);
  // No foundation takes the Eight.
  DoubleClick(TopOf(tableau));
  EXPECT_EQ(tableau.Count(), 2);
  for (int f = 1; f <= 3; ++f) EXPECT_EQ(game->Foundation(f).Count(), 0);
  // The table holds just three cards here, so the count is 52 less those on the foundations, not
  // the number still lying in the columns.
  EXPECT_EQ(game->CardsLeft(), 51);
}

TEST_F(SolitaireTest, ThePopupsTellWhatEachPileIsFor) {
  Deal();
  // A single card on the foundation brings out the singular "1 Card." beside the plural and empty
  // wordings.
  SetCards(game->Foundation(2), {Up(Ace, Hearts)});
  struct Case {
    Pile* pile;
    const char* title;
    const char* count;
    const char* rules;
  };
  const Case cases[] = {
      {&game->Hand(), "Hand Pile", "Currently has 24 Cards.",
       "The top card of this pile can be selected for play. "},
      {&game->Waste(), "Waste Pile", "Currently empty!",
       "The top card is always available for play."},
      {&game->Foundation(2), "Foundation Pile", "Currently has 1 Card.",
       "This pile is to be built up in suit from Ace to King. The top card is always available "
       "for play back to the Tableaus."},
      {&game->Tableau(3), "Tableau Pile", "Currently has 3 Cards.",
       "The top card is always available for play to the layout. Tableaus can be built down in "
       "rank and in alternating colors. All faceup cards (in whole or in part) can be moved as "
       "a unit. Spaces can only be filled with Kings. "},
  };
  for (const Case& c : cases) {
    // The list keeps growing from one popup to the next, and each case expects exactly one entry.
    modals.clear();
    RightClick(TopOf(*c.pile));
    ASSERT_EQ(modals.size(), 1u) << c.title;
    EXPECT_EQ(modals[0].templateId, PileInfoDialogId);
    EXPECT_EQ(modals[0].caption, c.title);
    EXPECT_EQ(modals[0].Text(PileInfoCountId), c.count);
    EXPECT_EQ(modals[0].Text(PileInfoRulesId), c.rules);
    // The description is the popup's only: the pile keeps its own text.
    EXPECT_EQ(c.pile->RulesText().find("This pile is to be built"), std::string::npos);
  }

  // A double click on a foundation's top card opens its popup too.
  modals.clear();
  DoubleClick(TopOf(game->Foundation(2)));
  ASSERT_EQ(modals.size(), 1u);
  EXPECT_EQ(modals[0].caption, "Foundation Pile");
  // The double click opens the popup without moving the Ace.
  EXPECT_EQ(game->Foundation(2).Count(), 1);
}

// How the last card goes home.
enum class Finish { DoubleClickOnTableau, DropOnFoundation, DoubleClickOnWaste };

// Joins the Solitaire helpers with a Finish parameter, so that one test body covers every ending.
class SolitaireWinTest : public SolitaireTest, public ::testing::WithParamInterface<Finish> {};

TEST_P(SolitaireWinTest, TheLastCardHomeIsAnnouncedOnceAndTheGameIsDealtAgain) {
  Deal();
  ClearTable();
  SetCards(game->Foundation(1), Suit(Clubs));
  SetCards(game->Foundation(2), Suit(Diamonds));
  SetCards(game->Foundation(3), Suit(Hearts));
  // Leaves only the King of Spades to come; the pile must reach 13 once it arrives.
  SetCards(game->Foundation(4), Suit(Spades, 11));
  // The cast gives both branches the common type Pile, since the waste and a tableau are different
  // classes.
  Pile& holder = GetParam() == Finish::DoubleClickOnWaste ? static_cast<Pile&>(game->Waste())
                                                          : game->Tableau(5);
  SetCards(holder, {Up(King, Spades)});
  frame.answering = true;
  SoundLog log;
  SetSoundOn(true);

  if (GetParam() == Finish::DropOnFoundation) {
    Drag(holder, 1, game->Foundation(4));
  } else {
    DoubleClick(TopOf(holder));
  }
  EXPECT_EQ(game->Foundation(4).Count(), 13);
  // The game counts as won as soon as the card lands, before any message about it has been
  // handled.
  EXPECT_TRUE(game->IsWon());
  // Nothing is shown until the move is over and its messages are handled.
  EXPECT_TRUE(modals.empty());
  Pump();

  ExpectWonOnce(log);

  // The same game object is dealt afresh.
  EXPECT_EQ(CurrentGame(), game);
  for (int c = 1; c <= 7; ++c) EXPECT_EQ(game->Tableau(c).Count(), c);
  EXPECT_EQ(game->Hand().Count(), 24);
  EXPECT_EQ(game->CardsLeft(), 52);
  EXPECT_TRUE(SoundOn());
}

INSTANTIATE_TEST_SUITE_P(EveryWayHome, SolitaireWinTest,
                         ::testing::Values(Finish::DoubleClickOnTableau, Finish::DropOnFoundation,
                                           Finish::DoubleClickOnWaste),
                         [](const ::testing::TestParamInfo<Finish>& info) {
                           switch (info.param) {
                             case Finish::DoubleClickOnTableau:
                               return "DoubleClickOnTableau";
                             case Finish::DropOnFoundation:
                               return "DropOnFoundation";
                             // Leaves the switch for the return after it, so that the function
                             // returns a name on every path.
                             case Finish::DoubleClickOnWaste:
                               break;
                           }
                           return "DoubleClickOnWaste";
                         });

TEST_F(SolitaireTest, VariationsAndTheirNames) {
  Deal(1);
  // MaxVariation is the highest index and not the number of variations: 1 means that 0 and 1
  // exist.
  EXPECT_EQ(game->MaxVariation(), 1);
  EXPECT_EQ(game->VariationName(0), "Standard");
  EXPECT_EQ(game->VariationName(1), "Deal Singles");
  EXPECT_EQ(game->CurrentVariation(), 1);
  EXPECT_EQ(game->LayoutColumns(), 8);
  EXPECT_EQ(game->LayoutRows(), 4);
  EXPECT_EQ(game->CardGap(), 5);
}

}  // namespace
}  // namespace kelto
