/*
 * Plays Yukon through the simulated window and compares the piles with what should lie there. A
 * typical test calls Deal(), overwrites some piles with the few cards it needs, sends drags,
 * clicks or commands, and reads the piles back. The table, frame and modals come from the GameTest
 * fixture, while Deal() sets the game pointer, so it has to run before anything touches game.
 * Seeding has to come before dealing wherever the cards matter.
 */
#include <gtest/gtest.h>

#include <random>

#include "cards/random.h"
#include "engine/catalogue.h"
#include "faces/card_renderer.h"
#include "games/yukon.h"
#include "table/pile_info_dialog.h"
#include "tests/support/game_test.h"

namespace kelto {
namespace {

using testing::Down;
using testing::GameTest;
using testing::ShownModal;
using testing::Up;

// Ranks count from zero with the Ace as 0, so Up(7, Hearts) is the Eight and the Queen is 11, one
// below King.
constexpr int Queen = 11;

class YukonTest : public GameTest {
 protected:
  void Deal() {
    NewGame(table, YukonId, 0);
    // The cast gives null when the current game is of another type, which the assertion reports
    // before a test can use the pointer.
    game = dynamic_cast<YukonGame*>(CurrentGame());
    ASSERT_NE(game, nullptr);
    Pump();
  }

  // Not owned here. It is null until Deal() runs, and it stays usable after a redeal, because the
  // New command and a win deal again within the same game object.
  YukonGame* game = nullptr;
};

TEST_F(YukonTest, AFixedSeedDealsExactlyThisTable) {
  // Column c holds c - 1 face-down cards under five face-up ones, column 1 one card; the
  // Aces dealt face up stay where they are. The empty pack pile is the unnamed "#1".
  SeedRandom(7);
  // The seed must be set before this call, since the shuffle draws from it.
  Deal();
  // Piles are written from the bottom card up, with + for face up and - for face down. The columns
  // hold 1 + 6 + 7 + 8 + 9 + 10 + 11 = 52 cards.
  EXPECT_EQ(TableText(),
            "#1:\n"
            "Tableau#1: 7C+\n"
            "Tableau#2: JC- 9C+ KD+ AH+ 3S+ 5H+\n"
            "Tableau#3: 3H- 9H- 9D+ 6H+ 4C+ KH+ 5S+\n"
            "Tableau#4: 6D- JS- 2S- TS+ AC+ TC+ KS+ JH+\n"
            "Tableau#5: 9S- 6C- 3D- QS- AD+ 4H+ 5D+ 4D+ 4S+\n"
            "Tableau#6: QD- 6S- 8D- TD- 3C- KC+ 8H+ 2C+ 2D+ TH+\n"
            "Tableau#7: JD- 5C- QC- 7H- 7D- 7S- 8C+ 8S+ QH+ AS+ 2H+\n"
            "Foundation#1:\n"
            "Foundation#2:\n"
            "Foundation#3:\n"
            "Foundation#4:\n");
  EXPECT_EQ(game->CardsLeft(), 52);
  EXPECT_EQ(game->PackPileOf()->Count(), 0);
  EXPECT_TRUE(frame.judgements.empty());
}

TEST_F(YukonTest, EveryDealLeavesTheSameTableOfPiles) {
  Deal();
  std::vector<const TableItem*> first;
  const TableItemList& items = table.Items();
  // Addresses are kept, not contents, so the later comparison tells a reused pile from a newly
  // made one.
  for (int i = 0; i < items.Count(); ++i) first.push_back(&items.At(i));
  // The sizer, the pack pile, tableaus 1-7, foundations 1-4.
  ASSERT_EQ(first.size(), 13u);
  EXPECT_EQ(first[0], &game->Sizer());
  EXPECT_EQ(first[1], game->PackPileOf());
  // Tableau c sits at index c + 1 behind the sizer and the pack pile, and foundation f at f + 8,
  // so the last one is 12.
  for (int c = 1; c <= 7; ++c) EXPECT_EQ(first[static_cast<std::size_t>(c + 1)], &game->Tableau(c));
  for (int f = 1; f <= 4; ++f) {
    EXPECT_EQ(first[static_cast<std::size_t>(f + 8)], &game->Foundation(f));
  }

  // Two more deals by the New command, and one after a win.
  frame.answering = true;
  for (int deal = 2; deal <= 3; ++deal) {
    SendWindowMessage(frame.Handle(), WM_COMMAND, NewGameCommand, 0);
    Pump();
  }
  // Three suits are complete and the fourth stops at its Queen, so the King of Spades placed below
  // is the one card missing for a win.
  for (int f = 1; f <= 4; ++f) SetCards(game->Foundation(f), Suit(f - 1, f == 4 ? Queen : King));
  SetCards(game->Tableau(1), {Up(King, Spades)});
  DoubleClick(TopOf(game->Tableau(1)));
  Pump();
  ASSERT_EQ(ModalsWithCaption("Congratulations!"), 1);

  ASSERT_EQ(items.Count(), 13);
  // Starts at 2 because the pack pile at index 1 is replaced by each deal; it must only take the
  // same place in the list.
  for (int i = 2; i < 13; ++i) EXPECT_EQ(&items.At(i), first[static_cast<std::size_t>(i)]) << i;
  EXPECT_EQ(&items.At(1), game->PackPileOf()) << "the new pack pile where the old one was";
  for (int c = 1; c <= 7; ++c) EXPECT_EQ(game->Tableau(c).Count(), c == 1 ? 1 : c + 4);
}

TEST_F(YukonTest, ThePilesLieOnTheEightColumnGrid) {
  Deal();
  ASSERT_EQ(game->LayoutRows(), 5);
  ASSERT_EQ(game->LayoutColumns(), 8);
  // At 800 x 600 five card heights fit down: 5 x 113 + 4 x 5 <= 590.
  const std::int32_t w = CardWidth();
  const std::int32_t h = CardHeight();
  ASSERT_EQ(h, 113);
  const std::int32_t d = IndexDepth();
  // Eight cards and seven gaps of 5 are centred; adding 1 before halving rounds an odd remainder
  // up.
  const std::int32_t left = (Width + 1 - (8 * w + 7 * 5)) / 2;
  for (int c = 1; c <= 7; ++c) {
    const YukonTableau& tableau = game->Tableau(c);
    // Each column starts one index depth higher than the one to its left: column 1 lies 6 depths
    // down, column 7 none.
    EXPECT_EQ(tableau.Anchor(), (Point{left + (c - 1) * (w + 5), 5 + d * (7 - c)})) << c;
    EXPECT_EQ(tableau.CardRect(2).top - tableau.CardRect(1).top, d);
    // The last dealt cards of columns 2 to 7 end level.
    if (c >= 2) {
      // Column c holds c + 4 cards, so its last card lies c + 3 steps below an anchor that is 7 -
      // c steps down: 10 steps whatever c is. Column 1 has a single card and ends at step 6.
      EXPECT_EQ(tableau.Bounds().bottom, 5 + 10 * d + h) << c;
    }
  }
  // The four foundations stand in the last column, a block centred down the table.
  const std::int32_t top = (Height + 1 - (4 * h + 3 * 5)) / 2;
  // With a height of 600 the block takes 4 x 113 + 3 x 5 = 467, and (601 - 467) / 2 puts its top
  // at 67.
  for (int f = 1; f <= 4; ++f) {
    EXPECT_EQ(game->Foundation(f).Anchor(), (Point{left + 7 * (w + 5), top + (f - 1) * (h + 5)}));
  }
}

TEST_F(YukonTest, ALongColumnClosesUpToStayOnTheTable) {
  Deal();
  YukonTableau& column = game->Tableau(1);
  std::vector<Card> cards;
  for (int k = 0; k < 30; ++k) cards.push_back(k < 6 ? Down(k, Spades) : Up(k % 13, k % 4));
  SetCards(column, cards);
  table.OnSize(SIZE_RESTORED, Width, Height);
  // At the dealt step of IndexDepth it would reach far below the table; it closes up
  // evenly, just enough for its top card to end inside the margin.
  ASSERT_GT(column.Anchor().y + 29 * IndexDepth() + H(), Height - 5);
  const std::int32_t step = column.FanStepY(30);
  // Thirty cards have 29 gaps between them.
  EXPECT_EQ(column.CardOffsetY(30), 29 * step);
  EXPECT_LE(column.Bounds().bottom, Height - 5);
  EXPECT_GT(column.Anchor().y + 29 * (step + 1) + H(), Height - 5) << "no closer than needed";
  // Its top card can still be played.
  SetCards(game->Tableau(2), {});
  // The top card dealt above, k = 29, is a Four, which an empty column would refuse, so a King
  // replaces it.
  column.Stack()->CardRef(30) = Up(King, Hearts);
  Drag(column, 30, game->Tableau(2));
  EXPECT_EQ(CardsOf(game->Tableau(2)), std::vector<Card>{Up(King, Hearts)});
  EXPECT_EQ(column.Count(), 29);
}

TEST_F(YukonTest, ThePopupsTellWhatEachPileIsFor) {
  Deal();
  const std::optional<ShownModal> tableau = PopupOf(game->Tableau(4));
  ASSERT_TRUE(tableau);
  EXPECT_EQ(tableau->caption, "Tableau Pile");
  // Compared character for character, so any change to the wording in the game has to be repeated
  // here.
  EXPECT_EQ(tableau->Text(PileInfoRulesId),
            "The top card is always available for play to the layout. Tableaus can be built down "
            "in rank and in alternating colors. Partial piles may be moved as a unit. A space by "
            "removal of an entire pile can only filled by a King.");
  const std::optional<ShownModal> foundation = PopupOf(game->Foundation(3));
  ASSERT_TRUE(foundation);
  EXPECT_EQ(foundation->caption, "Foundation Pile");
  EXPECT_EQ(foundation->Text(PileInfoRulesId),
            "This pile is to be built up in suit from Ace to King.");
}

TEST_F(YukonTest, AnyFaceUpCardMovesWithEverythingOnIt) {
  Deal();
  YukonTableau& from = game->Tableau(3);
  YukonTableau& to = game->Tableau(5);
  // Not a sequence: the Eight of Hearts carries a Two and a King with it.
  SetCards(from, {Down(4, Clubs), Up(7, Hearts), Up(1, Spades), Up(King, Diamonds)});
  SetCards(to, {Down(9, Diamonds), Up(8, Clubs)});
  // Positions count from 1 at the bottom; the card at 1 is face down and cannot start a run.
  EXPECT_FALSE(from.CanDragRun(1));
  EXPECT_TRUE(from.CanDragRun(2));
  EXPECT_TRUE(from.CanDragRun(3));
  Drag(from, 1, to);
  EXPECT_EQ(from.Count(), 4) << "a face-down card stays";
  Drag(from, 2, to);
  EXPECT_EQ(CardsOf(to), (std::vector<Card>{Down(9, Diamonds), Up(8, Clubs), Up(7, Hearts),
                                            Up(1, Spades), Up(King, Diamonds)}));
  EXPECT_EQ(CardsOf(from), std::vector<Card>{Down(4, Clubs)});
  // A face-down top card turns up when clicked; no Ace goes home by itself.
  SetCards(from, {Down(Ace, Clubs)});
  Click(TopOf(from));
  EXPECT_EQ(CardsOf(from), std::vector<Card>{Up(Ace, Clubs)});
  for (int f = 1; f <= 4; ++f) EXPECT_EQ(game->Foundation(f).Count(), 0);
  // A double click sends it home.
  DoubleClick(TopOf(from));
  // The Ace of Clubs goes to the fourth foundation, which holds Spades in another test: a
  // foundation takes its suit from its cards.
  EXPECT_EQ(CardsOf(game->Foundation(4)), std::vector<Card>{Up(Ace, Clubs)});
  // Follows the foundations, not the columns: after the overwriting above the columns hold only 41
  // cards.
  EXPECT_EQ(game->CardsLeft(), 51);
}

TEST_F(YukonTest, ColumnsBuildDownInAlternatingColoursAndSpacesTakeKingsOrTheirGroups) {
  Deal();
  struct Case {
    std::vector<Card> onto;
    std::vector<Card> group;
    bool taken;
  };
  // Only the lowest card of a group is judged, so an Eight may bring an unrelated Four along,
  // while a Queen with a King on top cannot fill a space. A King does not go on an Ace, as ranks
  // do not wrap round.
  const Case cases[] = {
      {{Up(8, Spades)}, {Up(7, Hearts)}, true},
      {{Up(8, Hearts)}, {Up(7, Clubs), Up(3, Clubs)}, true},
      {{Up(8, Spades)}, {Up(7, Clubs)}, false},
      {{Up(8, Diamonds)}, {Up(7, Hearts), Up(6, Clubs)}, false},
      {{Up(8, Spades)}, {Up(6, Hearts)}, false},
      {{Down(8, Spades)}, {Up(7, Hearts)}, false},
      {{Up(Ace, Spades)}, {Up(King, Hearts)}, false},
      {{}, {Up(King, Hearts)}, true},
      {{}, {Up(King, Clubs), Up(4, Hearts), Up(Ace, Spades)}, true},
      {{}, {Up(Queen, Hearts)}, false},
      {{}, {Up(Queen, Hearts), Up(King, Clubs)}, false},
  };
  YukonTableau& target = game->Tableau(1);
  YukonTableau& source = game->Tableau(2);
  for (const Case& c : cases) {
    SetCards(target, c.onto);
    // A face-down card under the group makes position 2 the start of the drag in each case, and
    // stays behind when the group is taken.
    std::vector<Card> held{Down(2, Diamonds)};
    held.insert(held.end(), c.group.begin(), c.group.end());
    SetCards(source, held);
    Drag(source, 2, target);
    EXPECT_EQ(target.Count(), static_cast<int>(c.onto.size() + (c.taken ? c.group.size() : 0)))
        << CardsText(c.group) << " onto " << CardsText(c.onto);
    EXPECT_EQ(source.Count(), c.taken ? 1 : static_cast<int>(held.size()));
  }
}

TEST_F(YukonTest, RandomPlayKeepsThePackWhole) {
  frame.answering = true;
  // A fixed seed for the moves, as for the deals, makes a failure repeatable.
  std::mt19937 random(9);
  for (std::uint32_t seed = 1; seed <= 3; ++seed) {
    SeedRandom(seed);
    Deal();
    for (int step = 0; step < 300; ++step) {
      const std::string did = PlayAtRandom(random);
      Pump();
      ASSERT_TRUE(HoldsWholePacks(1)) << did;
      for (Pile* pile : Piles()) {
        // Face-down cards lie only under a column's face-up cards.
        for (int i = 1; i <= pile->Count(); ++i) {
          const bool up = pile->IsCardFaceUp(i);
          if (pile->Name() == "Tableau") {
            // A face-down card must be the lowest or lie on another face-down one; down, up, down
            // fails at the third card.
            ASSERT_TRUE(up || i == 1 || !pile->IsCardFaceUp(i - 1)) << did;
          } else {
            ASSERT_TRUE(up) << did << ": " << pile->Name();
          }
        }
      }
    }
  }
}

// How the last card goes home.
enum class Finish { Drop, DoubleClick };

class YukonWinTest : public YukonTest, public ::testing::WithParamInterface<Finish> {};

TEST_P(YukonWinTest, TheLastCardHomeIsAnnouncedOnceWithOneClapAndANewDeal) {
  Deal();
  for (int c = 1; c <= 7; ++c) SetCards(game->Tableau(c), {});
  // Home are 13 + 12 + 13 + 13 = 51 cards, and the King of Diamonds set next is the last.
  for (int f = 1; f <= 4; ++f) SetCards(game->Foundation(f), Suit(f - 1, f == 2 ? Queen : King));
  SetCards(game->Tableau(6), {Up(King, Diamonds)});
  frame.answering = true;
  SoundLog log;
  SetSoundOn(true);
  if (GetParam() == Finish::Drop) {
    Drag(game->Tableau(6), 1, game->Foundation(2));
  } else {
    DoubleClick(TopOf(game->Tableau(6)));
  }
  ASSERT_EQ(game->Foundation(2).Count(), 13);
  // The card is home but nothing is announced yet; that happens during the Pump() below.
  EXPECT_TRUE(modals.empty());
  Pump();

  ExpectWonOnce(log);
  EXPECT_EQ(CurrentGame(), game);
  // Eleven cards in column 7 show that a fresh deal followed the win.
  EXPECT_EQ(game->Tableau(7).Count(), 11);
  EXPECT_EQ(game->CardsLeft(), 52);
}

INSTANTIATE_TEST_SUITE_P(EveryWayHome, YukonWinTest,
                         ::testing::Values(Finish::Drop, Finish::DoubleClick),
                         [](const ::testing::TestParamInfo<Finish>& info) {
                           return info.param == Finish::Drop ? "Drop" : "DoubleClick";
                         });

}  // namespace
}  // namespace kelto
