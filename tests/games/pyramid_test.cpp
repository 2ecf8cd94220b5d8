/*
 * Plays Pyramid through a simulated mouse and checks the piles, messages, dialogs and sounds that
 * result. Tests start from a full deal or from a deal whose piles are emptied and then filled by
 * hand, and the fixture keeps a pointer to the running game for them. After that they click, drag
 * or press at points worked out from the piles' own rectangles, then compare what each pile holds
 * with what the rules allow. The last test replaces the chosen moves with a long pseudo-random run
 * and checks after each step that the 52 cards are all still there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/catalogue.h"
#include "framework/utilities.h"
#include "games/pyramid.h"
#include "table/drag.h"
#include "table/pile_info_dialog.h"
#include "tests/support/game_test.h"

namespace kelto {
namespace {

using testing::Down;
using testing::GameTest;
using testing::Up;

// The game pointer is null until Deal or DealEmpty has run, so each test calls one of them before
// it touches a pile. The table keeps the game; the fixture only points at it.
class PyramidTest : public GameTest {
 protected:
  void Deal() {
    NewGame(table, PyramidId, 0);
    game = dynamic_cast<PyramidGame*>(CurrentGame());
    ASSERT_NE(game, nullptr);
    Pump();
  }
  // The dealt game with every pile emptied.
  void DealEmpty() {
    // Goes through a real deal first, so that the piles exist and are laid out before their cards
    // are taken away. Layout places count from 1, not 0.
    Deal();
    for (int n = 1; n <= PyramidGame::LayoutCount; ++n) SetCards(L(n), {});
    SetCards(game->Hand(), {});
    SetCards(game->Waste(), {});
    SetCards(game->Discard(), {});
  }
  PyramidLayoutPile& L(int n) const { return game->Layout(n); }
  // The part of layout card n that no card of the row below covers.
  static Point ShowingTopOf(const Pile& pile) {
    // Five pixels below the top edge is above the next row, which starts 5/11 of a card height
    // further down. A point nearer the middle of the card could land on a card of that row
    // instead.
    const Rect r = pile.CardRect(1);
    return Point{(r.left + r.right) / 2, r.top + 5};
  }
  // Every card on the table, the discard pile's included, face up or down.
  std::multiset<Card> AllCards() const {
    // A multiset, because a card that got doubled must show up, and because some tests put several
    // equal Kings on the table. The face is part of a card's value here, so a card that was turned
    // over counts as a different one.
    std::multiset<Card> cards;
    const TableItemList& items = table.Items();
    for (int i = 0; i < items.Count(); ++i) {
      // The table also holds an item that is not a pile, the sizer, so the kind must be tested
      // before the cast.
      if (items.At(i).Kind() != PileKind) continue;
      for (Card card : CardsOf(static_cast<const Pile&>(items.At(i)))) cards.insert(card);
    }
    return cards;
  }

  PyramidGame* game = nullptr;
};

TEST_F(PyramidTest, DealsSevenRowsFaceUpAndAHandOf24) {
  Deal();
  // Layout cards are face up and hand cards face down, so the former are turned down before they
  // go in. Then 28 + 24 insertions give a size of 52 only if no card occurs twice.
  std::set<Card> seen;
  for (int n = 1; n <= PyramidGame::LayoutCount; ++n) {
    ASSERT_EQ(L(n).Count(), 1) << n;
    EXPECT_TRUE(L(n).TopCardFaceUp()) << n;
    EXPECT_EQ(L(n).Number(), n);
    seen.insert(FaceDown(L(n).TopCard()));
  }
  ASSERT_EQ(game->Hand().Count(), 24);
  for (int i = 1; i <= 24; ++i) {
    EXPECT_FALSE(game->Hand().IsCardFaceUp(i));
    seen.insert(game->Hand().CardAt(i));
  }
  EXPECT_EQ(seen.size(), 52u);
  EXPECT_EQ(game->Waste().Count(), 0);
  EXPECT_EQ(game->Discard().Count(), 0);
  EXPECT_EQ(game->CardsLeft(), 52);
  EXPECT_TRUE(frame.judgements.empty());

  // Only the bottom row is available.
  for (int n = 1; n <= PyramidGame::LayoutCount; ++n) EXPECT_EQ(L(n).IsCovered(), n < 22) << n;

  // Table order: sizer, layout 1-28, waste, hand, discard; the pack pile is gone.
  const TableItemList& items = table.Items();
  // One sizer, 28 layout places, the waste, the hand and the discard pile make 32. With the sizer
  // at index 0, a layout card's index on the table equals its place number.
  ASSERT_EQ(items.Count(), 32);
  for (int n = 1; n <= 28; ++n) EXPECT_EQ(&items.At(n), &L(n));
  EXPECT_EQ(&items.At(29), &game->Waste());
  EXPECT_EQ(&items.At(30), &game->Hand());
  EXPECT_EQ(&items.At(31), &game->Discard());
}

// Pins the exact cards of one deal, so a change to the shuffle, to the order of dealing or to the
// order of the piles on the table fails here. A plus marks a face-up card and a minus a face-down
// one.
TEST_F(PyramidTest, TheGoldenDeal) {
  Deal();
  // The pack's top card goes to the apex; the 24 left keep their order in the hand.
  EXPECT_EQ(TableText(),
            "Tableau#1: 9H+\n"
            "Tableau#2: JS+\n"
            "Tableau#3: 2H+\n"
            "Tableau#4: 6S+\n"
            "Tableau#5: 7S+\n"
            "Tableau#6: 5H+\n"
            "Tableau#7: TH+\n"
            "Tableau#8: 8C+\n"
            "Tableau#9: 6H+\n"
            "Tableau#10: KH+\n"
            "Tableau#11: 4S+\n"
            "Tableau#12: 3C+\n"
            "Tableau#13: TS+\n"
            "Tableau#14: JC+\n"
            "Tableau#15: 3H+\n"
            "Tableau#16: QD+\n"
            "Tableau#17: 3D+\n"
            "Tableau#18: 7H+\n"
            "Tableau#19: AD+\n"
            "Tableau#20: JH+\n"
            "Tableau#21: QC+\n"
            "Tableau#22: AC+\n"
            "Tableau#23: 6D+\n"
            "Tableau#24: 7C+\n"
            "Tableau#25: 3S+\n"
            "Tableau#26: 7D+\n"
            "Tableau#27: 4D+\n"
            "Tableau#28: 4C+\n"
            "Waste#1:\n"
            "Hand#1: 9S- AH- KS- 2S- 8S- QH- TD- AS- 9C- 5C- KD- 2D- TC- 4H- 5S- 6C- 8H- 5D- QS- "
            "8D- JD- 2C- 9D- KC-\n"
            "Discard#1:\n");
}

TEST_F(PyramidTest, LaysTheRowsOutOverlappingWithTheHandAndWasteLevelWithTheApex) {
  Deal();
  const std::int32_t w = CardWidth();
  const std::int32_t h = CardHeight();
  const std::int32_t g = 20;  // the smaller of 20 and 800 / 40
  ASSERT_EQ(game->CardGap(), g);
  // The block centred on the table is four cards and three gaps high. The seven overlapping rows
  // need six steps of 5/11 and one whole card, about 3.7 card heights, so they fit inside it.
  const std::int32_t top = (Height + 1 - (4 * (h + g) - g)) / 2;
  // The multiplication comes first on purpose of precision: with h = 96 this gives 480 / 11 = 43,
  // while 5 * (96 / 11) would give only 40.
  const std::int32_t step = 5 * h / 11;
  int n = 1;
  for (int row = 1; row <= 7; ++row) {
    // A row of k cards has k - 1 gaps, hence the single g taken off. Each further card widens the
    // row by w + g and so moves its left edge half of that to the left.
    const std::int32_t left = (Width + 1 - (row * (w + g) - g)) / 2;
    for (int k = 0; k < row; ++k, ++n) {
      EXPECT_EQ(PyramidRowOf(n), row);
      EXPECT_EQ(L(n).Anchor(), (Point{left + k * (w + g), top + (row - 1) * step})) << n;
    }
  }
  // Each card lies half a column to the right of the card below it on the left.
  EXPECT_EQ(L(16).Anchor().x - L(22).Anchor().x, (w + g) / 2);
  // The hand stands above the left end of the bottom row and the waste above its right end, both
  // at the height of the apex, where the short upper rows leave room.
  EXPECT_EQ(game->Hand().Anchor(), (Point{L(22).Anchor().x, L(1).Anchor().y}));
  EXPECT_EQ(game->Waste().Anchor(), (Point{L(28).Anchor().x, L(1).Anchor().y}));
  // Twice the table's height puts the discard pile below the visible area, so its cards drop out
  // of sight while still being counted as cards on the table.
  EXPECT_EQ(game->Discard().Anchor(), (Point{(Width + 1 - w) / 2, 2 * Height}));
  // The hand and the waste overlap no layout card.
  for (int k = 1; k <= 28; ++k) {
    Rect overlap;
    EXPECT_FALSE(Intersect(game->Hand().Bounds(), L(k).Bounds(), overlap)) << k;
    EXPECT_FALSE(Intersect(game->Waste().Bounds(), L(k).Bounds(), overlap)) << k;
  }
  EXPECT_EQ(game->LayoutRows(), 4);
  EXPECT_EQ(game->LayoutColumns(), 8);
}

TEST_F(PyramidTest, PairsTotallingThirteenAreDiscardedAndEverythingElseRefused) {
  // Where the dropped card comes from, and what becomes of it.
  enum From { Hand, Waste, Layout23 };
  enum Outcome { Paired, Refused, Moved };
  struct Case {
    const char* why;
    From from;
    Card card;
    int onto;  // a layout place; 0 for the waste
    Card target;
    Outcome outcome;
  };
  // Ranks count from 0 for an Ace to 12 for a King, so a pair makes 13 when its ranks add up to
  // 11: Queen and Ace are 11 + 0, Seven and Six are 6 + 5. The rows about the covered card, the
  // waste and the hand use ranks that do add up to 11, so there the refusal comes from the pile
  // and not from the total.
  const Case cases[] = {
      {"a Queen pairs with an Ace", Hand, Up(11, Hearts), 22, Up(Ace, Clubs), Paired},
      {"a Jack with a Two", Hand, Up(10, Spades), 22, Up(1, Hearts), Paired},
      {"a Ten with a Three", Waste, Up(9, Diamonds), 22, Up(2, Clubs), Paired},
      {"a Nine with a Four", Waste, Up(8, Clubs), 22, Up(3, Spades), Paired},
      {"an Eight with a Five, layout on layout", Layout23, Up(7, Hearts), 22, Up(4, Clubs), Paired},
      {"a Seven with a Six", Hand, Up(6, Clubs), 22, Up(5, Clubs), Paired},
      {"a Queen with a Two makes 14", Hand, Up(11, Hearts), 22, Up(1, Clubs), Refused},
      {"a Six with a Six makes 12", Hand, Up(5, Hearts), 22, Up(5, Clubs), Refused},
      {"a covered card takes nothing", Hand, Up(11, Hearts), 16, Up(Ace, Clubs), Refused},
      {"a hand card on a waste card it makes 13 with", Hand, Up(4, Hearts), 0, Up(7, Clubs),
       Paired},
      {"a hand card on a waste card it does not", Hand, Up(4, Hearts), 0, Up(6, Clubs), Moved},
      {"the waste takes only hand cards", Layout23, Up(4, Hearts), 0, Up(7, Clubs), Refused},
      {"the hand takes nothing", Waste, Up(4, Hearts), -1, Up(7, Clubs), Refused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Every row gets a deal of its own; otherwise the pairs discarded by earlier rows would spoil
    // the checks on the discard pile and on CardsLeft.
    DealEmpty();
    // The bottom row and the row above it stay dealt, so place 16 is covered.
    for (int n = 16; n <= 28; ++n) SetCards(L(n), {Up(King, n % 4)});
    // Besides 0 for the waste, -1 stands for the hand. The casts give the branches the common type
    // Pile, so the result is a reference to the game's own pile.
    Pile& target = c.onto == 0    ? static_cast<Pile&>(game->Waste())
                   : c.onto == -1 ? static_cast<Pile&>(game->Hand())
                                  : L(c.onto);
    SetCards(target, {c.target});
    // Place 23 lies beside place 22 in the bottom row, so neither covers the other and a drag
    // between them is decided by the cards alone.
    Pile& source = c.from == Hand    ? static_cast<Pile&>(game->Hand())
                   : c.from == Waste ? static_cast<Pile&>(game->Waste())
                                     : L(23);
    SetCards(source, {c.card});
    const std::multiset<Card> before = AllCards();

    Drag(source, 1, target);
    EXPECT_EQ(AllCards(), before) << "no card is lost or made";
    if (c.outcome == Paired) {
      // The dropped card first.
      EXPECT_EQ(CardsOf(game->Discard()), (std::vector<Card>{c.card, c.target}));
      EXPECT_TRUE(source.IsEmpty());
      EXPECT_TRUE(target.IsEmpty());
      // 52 less the two discarded, although far fewer cards lie on the table here: the count
      // follows the discard pile, not what is left in the other piles.
      EXPECT_EQ(game->CardsLeft(), 50);
    } else {
      EXPECT_EQ(game->Discard().Count(), 0);
      // Only a move to the waste empties the source without a discard. A refused card must be back
      // where it came from, and a moved one must lie on top of the target.
      const std::vector<Card> onSource =
          c.outcome == Moved ? std::vector<Card>{} : std::vector{c.card};
      const std::vector<Card> onTarget =
          c.outcome == Moved ? std::vector{c.target, c.card} : std::vector{c.target};
      EXPECT_EQ(CardsOf(source), onSource);
      EXPECT_EQ(CardsOf(target), onTarget);
    }
  }
}

// A place n in row r is covered by places n + r and n + r + 1, so place 16 in row 6 lies under 22
// and 23. The Ace there and the Queen in the hand make 13, which leaves the covering as the only
// reason for a refusal.
TEST_F(PyramidTest, APlaceIsUncoveredOnlyWhenBothCardsBelowAreGone) {
  DealEmpty();
  SetCards(L(16), {Up(Ace, Clubs)});
  SetCards(L(22), {Up(3, Hearts)});
  SetCards(L(23), {Up(4, Hearts)});
  SetCards(game->Hand(), {Up(11, Hearts)});
  EXPECT_TRUE(L(16).IsCovered());
  SetCards(L(22), {});
  EXPECT_TRUE(L(16).IsCovered()) << "one card below is left";
  Press(ShowingTopOf(L(16)));
  EXPECT_FALSE(IsDragging()) << "a covered card cannot be lifted";
  Release(ShowingTopOf(L(16)));
  Drag(game->Hand(), 1, L(16));
  EXPECT_EQ(L(16).Count(), 1);
  EXPECT_EQ(game->Hand().Count(), 1);

  SetCards(L(23), {});
  EXPECT_FALSE(L(16).IsCovered());
  // The same drag that was refused above now succeeds, with nothing changed but the card on place
  // 23.
  Drag(game->Hand(), 1, L(16));
  EXPECT_EQ(game->Discard().Count(), 2);
  EXPECT_TRUE(L(16).IsEmpty());
}

TEST_F(PyramidTest, ACardNeverPairsWithTheCardItCovers) {
  DealEmpty();
  // Place 22 alone covers place 16, and the two make 13.
  SetCards(L(16), {Up(4, Clubs)});
  SetCards(L(22), {Up(7, Hearts)});
  // Lifting the Eight leaves nothing lying over the Five, and 8 + 5 is 13, yet the drop must be
  // refused and both cards must end where they began.
  Drag(L(22), 1, L(16));
  EXPECT_EQ(CardsOf(L(16)), std::vector<Card>{Up(4, Clubs)});
  EXPECT_EQ(CardsOf(L(22)), std::vector<Card>{Up(7, Hearts)});
  EXPECT_EQ(game->Discard().Count(), 0);
}

TEST_F(PyramidTest, AClickOnAnUncoveredLayoutKingDiscardsItAndOnACoveredOneDoesNothing) {
  DealEmpty();
  SetCards(L(16), {Up(King, Spades)});
  SetCards(L(22), {Up(3, Hearts)});
  SetCards(L(23), {Up(King, Hearts)});
  SetCards(L(24), {Up(5, Hearts)});

  // Covered: a click, a double click, a press and a release do nothing.
  Click(ShowingTopOf(L(16)));
  DoubleClick(ShowingTopOf(L(16)));
  EXPECT_EQ(CardsOf(L(16)), std::vector<Card>{Up(King, Spades)});
  EXPECT_EQ(game->Discard().Count(), 0);

  // Uncovered, one click discards a King; any other card stays.
  Click(TopOf(L(22)));
  EXPECT_EQ(L(22).Count(), 1);
  EXPECT_FALSE(IsDragging());
  // Press and release are sent apart here to look in between: a King under the button must not
  // start a drag, unlike a card that needs a partner.
  Press(TopOf(L(23)));
  EXPECT_FALSE(IsDragging()) << "a King does not lift";
  Release(TopOf(L(23)));
  EXPECT_TRUE(L(23).IsEmpty());
  EXPECT_EQ(CardsOf(game->Discard()), std::vector<Card>{Up(King, Hearts)});
  // Still covered by place 22.
  Click(ShowingTopOf(L(16)));
  EXPECT_EQ(L(16).Count(), 1);
  SetCards(L(22), {});
  DoubleClick(ShowingTopOf(L(16)));
  EXPECT_TRUE(L(16).IsEmpty());
  // The double click adds the King of Spades once. Its second half must not discard anything more,
  // so the pile holds exactly two cards.
  EXPECT_EQ(CardsOf(game->Discard()), (std::vector<Card>{Up(King, Hearts), Up(King, Spades)}));
  EXPECT_EQ(game->CardsLeft(), 50);
}

TEST_F(PyramidTest, ClicksOnTheHandTurnItsTopCardAndThenMoveItToTheWaste) {
  DealEmpty();
  // The last card in the list is the top of the pile, so the Six of Hearts is turned first, then
  // the King, then the Four of Clubs.
  SetCards(game->Hand(), {Down(3, Clubs), Down(King, Diamonds), Down(5, Hearts)});
  Click(TopOf(game->Hand()));
  EXPECT_EQ(CardsOf(game->Hand()),
            (std::vector<Card>{Down(3, Clubs), Down(King, Diamonds), Up(5, Hearts)}));
  EXPECT_EQ(game->Waste().Count(), 0);
  Click(TopOf(game->Hand()));
  EXPECT_EQ(CardsOf(game->Waste()), std::vector<Card>{Up(5, Hearts)});
  EXPECT_EQ(game->Hand().Count(), 2);

  // A King turned up stays in sight for 300 ms, then goes by itself.
  const std::uint32_t took = TimeOf([this] { Click(TopOf(game->Hand())); });
  // A lower bound only, as the time taken may be longer: the 300 ms for which the King is shown
  // plus six pause units. One click is enough for a King, where other cards need a second one to
  // reach the waste.
  EXPECT_GE(took, 300u + 6 * PauseUnit);
  EXPECT_EQ(CardsOf(game->Discard()), std::vector<Card>{Up(King, Diamonds)});
  EXPECT_EQ(CardsOf(game->Hand()), std::vector<Card>{Down(3, Clubs)});

  // A double click is the two clicks it is.
  DoubleClick(TopOf(game->Hand()));
  // The first click turns the Four up and the second carries it to the waste, so it arrives face
  // up on the Six.
  EXPECT_EQ(game->Hand().Count(), 0);
  EXPECT_EQ(CardsOf(game->Waste()), (std::vector<Card>{Up(5, Hearts), Up(3, Clubs)}));

  // The empty hand has no redeal.
  Click(TopOf(game->Hand()));
  EXPECT_EQ(game->Hand().Count(), 0);
  EXPECT_EQ(game->Waste().Count(), 2);
  EXPECT_FALSE(game->Hand().IsMarkerLit());
}

TEST_F(PyramidTest, TheHandsFaceUpCardDragsAndOnlyAReleaseWhereItWasPressedIsAClick) {
  DealEmpty();
  SetCards(game->Hand(), {Up(9, Clubs)});
  const Point at = TopOf(game->Hand());
  Press(at);
  ASSERT_TRUE(IsDragging());
  // The card is taken 30 pixels away and brought back to within 2 and 3 pixels of the press. The
  // click is judged by where the button is released, not by how far the mouse went in between.
  MoveMouse(Point{at.x + 30, at.y + 30});
  MoveMouse(Point{at.x + 2, at.y - 3});
  Release(Point{at.x + 2, at.y - 3});
  EXPECT_EQ(game->Waste().Count(), 1) << "let go where it was pressed";
  SetCards(game->Hand(), {Up(9, Clubs)});
  SetCards(game->Waste(), {});
  Press(at);
  // Released 20 pixels to the side, the same press is a drag. It reaches no pile that takes the
  // card, so the card returns to the hand and is not sent to the waste.
  MoveMouse(Point{at.x + 20, at.y + 5});
  Release(Point{at.x + 20, at.y + 5});
  EXPECT_EQ(CardsOf(game->Hand()), std::vector<Card>{Up(9, Clubs)}) << "a drag that came back";
  EXPECT_EQ(game->Waste().Count(), 0);
}

TEST_F(PyramidTest, TheFiftySecondCardDiscardedWinsOnceWithTheClapAndANewDealFollows) {
  // How the last card goes.
  enum Finish { LayoutKing, HandKing, Pair };
  for (Finish finish : {LayoutKing, HandKing, Pair}) {
    SCOPED_TRACE(finish);
    DealEmpty();
    std::vector<Card> last;
    // The assignment inside the call records the card in last and passes the same list to the
    // pile, so the two cannot differ.
    if (finish == LayoutKing) SetCards(L(25), last = {Up(King, Spades)});
    if (finish == HandKing) SetCards(game->Hand(), last = {Down(King, Spades)});
    if (finish == Pair) {
      SetCards(L(22), {Up(Ace, Spades)});
      SetCards(game->Hand(), {Up(11, Spades)});
      last = {Up(Ace, Spades), Up(11, Spades)};
    }
    std::vector<Card> gone;
    for (int suit = Clubs; suit <= Spades; ++suit) {
      for (int rank = Ace; rank <= King; ++rank) {
        // The search finds last cards that are face up. The King in the hand is face down and
        // equals no face-up card, so the second comparison is what keeps it out of the discards.
        // For that finish 51 cards are gone and 1 is left; for the pair it is 50 and 2.
        if (std::find(last.begin(), last.end(), Up(rank, suit)) == last.end() &&
            Down(rank, suit) != last[0]) {
          gone.push_back(Up(rank, suit));
        }
      }
    }
    ASSERT_EQ(gone.size() + last.size(), 52u);
    SetCards(game->Discard(), gone);
    frame.answering = true;
    // The records are cleared after the piles are set up, so that what is counted below comes from
    // the final move alone and not from the deal or the previous round.
    frame.judgements.clear();
    frame.commands.clear();
    modals.clear();
    SoundLog log;
    SetSoundOn(true);

    if (finish == LayoutKing) Click(TopOf(L(25)));
    if (finish == HandKing) Click(TopOf(game->Hand()));
    if (finish == Pair) Drag(game->Hand(), 1, L(22));
    EXPECT_EQ(game->Discard().Count(), 52);
    // The win is known as soon as the last card lands, but the dialog must wait until messages are
    // pumped, so it cannot open in the middle of a mouse action.
    EXPECT_TRUE(game->IsWon());
    EXPECT_TRUE(modals.empty()) << "shown once the move is over";
    Pump();

    EXPECT_EQ(frame.judgements, std::vector<std::uint32_t>{GameWonMessage});
    ASSERT_EQ(modals.size(), 1u);
    EXPECT_EQ(modals[0].caption, "Congratulations!");
    EXPECT_EQ(modals[0].Text(-1), "You won this game!");
    int claps = 0;
    for (const SoundLog::Entry& play : log.Plays()) claps += play.name == "GOLF_CLAP" ? 1 : 0;
    EXPECT_EQ(claps, 1);
    EXPECT_EQ(frame.commands, std::vector<std::uint16_t>{NewGameCommand});
    // The new deal reuses the same game object. Pointers to the game and its piles therefore stay
    // good after a win, which the random play below relies on.
    EXPECT_EQ(CurrentGame(), game);
    EXPECT_EQ(game->Hand().Count(), 24);
    for (int n = 1; n <= 28; ++n) EXPECT_EQ(L(n).Count(), 1);
    EXPECT_EQ(game->CardsLeft(), 52);
    SetSoundOn(false);
    frame.answering = false;
  }
}

// Discarded cards never come back: a press on the discard pile below the table (no mouse
// reaches there, but a synthetic press does) picks nothing up, so no card can be paired
// a second time.
TEST_F(PyramidTest, APressOnTheDiscardPileLiftsNothing) {
  DealEmpty();
  SetCards(game->Discard(), {Up(6, Clubs), Up(5, Hearts)});
  SetCards(L(28), {Up(7, Spades)});
  const Point discarded = TopOf(game->Discard());
  Press(discarded);
  EXPECT_FALSE(IsDragging());
  EXPECT_FALSE(MoveUnderWay());
  Drag(game->Discard(), 2, L(28));
  EXPECT_EQ(CardsOf(game->Discard()), (std::vector<Card>{Up(6, Clubs), Up(5, Hearts)}));
  EXPECT_EQ(CardsOf(L(28)), (std::vector<Card>{Up(7, Spades)}));
}

TEST_F(PyramidTest, ThePopupsTellWhatEachPileIsFor) {
  Deal();
  SetCards(game->Waste(), {Up(5, Hearts)});
  struct Case {
    Pile* pile;
    Point at;
    const char* title;
    const char* count;
    const char* rules;
  };
  // The counts cover both the plural and the singular wording. The rules are compared to the last
  // character, trailing spaces included.
  const Case cases[] = {
      {&game->Hand(), TopOf(game->Hand()), "Hand Pile", "Currently has 24 Cards.",
       "This pile contains the cards remaining after the deal. The top card is available for "
       "play. Discard the top card of this pile with cards from the layout to make pairs "
       "totalling 13. Kings are discarded automatically when they come up. Move unplayable "
       "cards to the Waste pile. No redeals are remaining. "},
      {&game->Waste(), TopOf(game->Waste()), "Waste Pile", "Currently has 1 Card.",
       "The top card is always available for play. Discard the top card of this pile with "
       "cards from the layout to make pairs totalling 13."},
      // A covered place tells what it is for too.
      {&L(1), ShowingTopOf(L(1)), "Tableau Pile", "Currently has 1 Card.",
       "The top card is always available for play to the layout. Uncovered cards are "
       "available for discarding. Discard Kings singly and all others in pairs totaling 13."},
  };
  for (const Case& c : cases) {
    modals.clear();
    RightClick(c.at);
    ASSERT_EQ(modals.size(), 1u) << c.title;
    EXPECT_EQ(modals[0].templateId, PileInfoDialogId);
    EXPECT_EQ(modals[0].caption, c.title);
    EXPECT_EQ(modals[0].Text(PileInfoCountId), c.count);
    EXPECT_EQ(modals[0].Text(PileInfoRulesId), c.rules);
  }
  // The discard pile lies below the table, out of reach of a right click in normal play, so its
  // text is read from the pile directly.
  EXPECT_EQ(game->Discard().RulesText(),
            "This is a static pile. Cards are placed into or drawn from this pile automatically. "
            "These cards are permanently removed from play. ");
}

// Random clicks and drags on every pile: the pack stays whole, no pile overflows, no
// placeholder is left, and only the hand holds face-down cards.
TEST_F(PyramidTest, RandomPlayKeepsThePackWhole) {
  Deal();
  // Faces are turned down before comparing, since play turns cards over while the pack itself
  // stays the same.
  std::set<Card> pack;
  for (Card card : AllCards()) pack.insert(FaceDown(card));
  ASSERT_EQ(pack.size(), 52u);
  frame.answering = true;
  std::uint32_t state = 12345;
  // A fixed starting state makes each run play the same moves, so a failing step can be repeated.
  // Unsigned arithmetic may wrap, and the upper 16 bits are used because the low bits of such a
  // generator repeat quickly. The bound n must be above 0.
  auto next = [&state](int n) {
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state >> 16) % static_cast<std::uint32_t>(n));
  };
  // The discard pile is left out, so that drags neither start nor end there. The pointers are
  // gathered once and outlive the new deals.
  std::vector<Pile*> piles;
  for (int n = 1; n <= 28; ++n) piles.push_back(&L(n));
  piles.push_back(&game->Waste());
  piles.push_back(&game->Hand());
  auto pick = [&next](const std::vector<Pile*>& from) -> Pile& {
    return *from[static_cast<std::size_t>(next(static_cast<int>(from.size())))];
  };
  // The piles whose top card a player can reach.
  auto open = [&piles] {
    std::vector<Pile*> free;
    for (Pile* pile : piles) {
      // The cast gives null for the hand and the waste, which nothing covers, so only layout
      // places are asked whether they are covered.
      const auto* place = dynamic_cast<const PyramidLayoutPile*>(pile);
      if (!pile->IsEmpty() && (place == nullptr || !place->IsCovered())) free.push_back(pile);
    }
    return free;
  };
  int mostDiscarded = 0;
  // New deals are posted at steps 299, 599, 899, 1199 and 1499, five in all, besides those that
  // follow a win.
  for (int step = 0; step < 1500; ++step) {
    // A game played out is dealt anew now and then.
    if (step % 300 == 299) PostWindowMessage(frame.Handle(), WM_COMMAND, NewGameCommand, 0);
    // Mostly what a player does, turning the hand and trying free cards on each other;
    // now and then anything at all, anywhere.
    const int action = next(10);
    const std::vector<Pile*> free = open();
    // Three steps in ten click the hand, five drag between free piles and two try anything. The
    // test for an empty list also keeps pick from dividing by zero.
    if (action < 3 || free.empty()) {
      Click(TopOf(game->Hand()));
    } else if (action < 8) {
      Pile& from = pick(free);
      Drag(from, from.Count(), pick(free));
    } else {
      Pile& pile = pick(piles);
      if (next(2) == 0) {
        // Cards are numbered from 1, so the count is the index of the top card. An empty pile has
        // none, and index 1 is used to try a drag there all the same.
        Drag(pile, pile.Count() > 0 ? pile.Count() : 1, pick(piles));
      } else {
        Click(next(2) == 0 ? TopOf(pile) : ShowingTopOf(pile));
      }
    }
    // Posted commands, such as a new deal, must be carried out before the cards are counted, or
    // the check would look at a table still waiting to change.
    Pump();
    ASSERT_FALSE(IsDragging());
    std::multiset<Card> now;
    const TableItemList& items = table.Items();
    for (int i = 0; i < items.Count(); ++i) {
      if (items.At(i).Kind() != PileKind) continue;
      const auto& p = static_cast<const Pile&>(items.At(i));
      ASSERT_LE(p.Count(), p.Stack()->Capacity());
      for (Card card : CardsOf(p)) {
        ASSERT_FALSE(IsNoCard(card)) << "step " << step;
        if (&p != &game->Hand()) {
          ASSERT_TRUE(IsFaceUp(card)) << "step " << step;
        }
        now.insert(FaceDown(card));
      }
    }
    // Comparing multisets catches a lost card and a doubled one alike; a plain set of what is on
    // the table would hide the double.
    ASSERT_EQ(now, std::multiset<Card>(pack.begin(), pack.end())) << "step " << step;
    // The highest count is kept because each new deal empties the discard pile.
    mostDiscarded = std::max(mostDiscarded, game->Discard().Count());
  }
  // Without this, a run in which every move was refused would pass all the checks above while
  // proving nothing.
  EXPECT_GE(mostDiscarded, 10) << "the play went somewhere";
}

}  // namespace
}  // namespace kelto
