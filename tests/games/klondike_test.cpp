#include <gtest/gtest.h>

#include <random>
#include <set>

#include "cards/random.h"
#include "engine/catalogue.h"
#include "games/klondike.h"
#include "table/pile_info_dialog.h"
#include "tests/support/game_test.h"

namespace kelto {
namespace {

using testing::Down;
using testing::GameTest;
using testing::ShownModal;
using testing::Up;

// Ranks by name; an Ace is 0.
constexpr int Two = 1, Three = 2, Four = 3, Seven = 6, Eight = 7, Nine = 8, Ten = 9, Jack = 10,
              Queen = 11;

class KlondikeTest : public GameTest {
 protected:
  void Deal() {
    NewGame(table, KlondikeId, 0);
    game = dynamic_cast<KlondikeGame*>(CurrentGame());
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
  // Lays cards on a tableau, the last one face down, and clicks it face up: it then
  // counts as turned up where it lies.
  void TurnUpOn(KlondikeTableau& tableau, std::vector<Card> cards) {
    cards.back() = FaceDown(cards.back());
    SetCards(tableau, cards);
    Click(TopOf(tableau));
    ASSERT_TRUE(tableau.TopCardFaceUp());
  }
  int CardsOnFoundations() const {
    int n = 0;
    for (int f = 1; f <= 4; ++f) n += game->Foundation(f).Count();
    return n;
  }

  KlondikeGame* game = nullptr;
};

TEST_F(KlondikeTest, AFixedSeedDealsExactlyThisTable) {
  // The Ace of Diamonds is laid face up as the top of column 4: it goes home at once, to
  // the last foundation, and leaves its column three face-down cards.
  SeedRandom(1);
  Deal();
  EXPECT_EQ(TableText(),
            "Tableau#1: 9H+\n"
            "Tableau#2: JS- 8C+\n"
            "Tableau#3: 2H- 6H- JC+\n"
            "Tableau#4: 6S- KH- 3H-\n"
            "Tableau#5: 7S- 4S- QD- JH- 6D+\n"
            "Tableau#6: 5H- 3C- 3D- QC- 7C- 7D+\n"
            "Tableau#7: TH- TS- 7H- AC- 3S- 4D- 4C+\n"
            "Foundation#1:\n"
            "Foundation#2:\n"
            "Foundation#3:\n"
            "Foundation#4: AD+\n"
            "Hand#1: 9S- AH- KS- 2S- 8S- QH- TD- AS- 9C- 5C- KD- 2D- TC- 4H- 5S- 6C- 8H- 5D- QS- "
            "8D- JD- 2C- 9D- KC-\n"
            "Waste#1:\n");
  EXPECT_EQ(game->CardsLeft(), 51);
  EXPECT_TRUE(frame.judgements.empty());
}

TEST_F(KlondikeTest, EveryDealLaysSevenColumnsAndAHandOf24WithItsTurnedAcesHome) {
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    SeedRandom(seed);
    Deal();
    std::set<Card> seen;
    int acesHome = 0;
    for (int f = 4; f >= 1; --f) {
      const KlondikeFoundation& foundation = game->Foundation(f);
      // Aces fill the foundations from the last one on.
      if (foundation.Count() == 0) continue;
      ASSERT_EQ(foundation.Count(), 1) << seed;
      EXPECT_EQ(f, 4 - acesHome) << seed;
      EXPECT_EQ(foundation.TopCard(), FaceUp(MakeCard(Ace, SuitOf(foundation.TopCard()))));
      seen.insert(FaceDown(foundation.TopCard()));
      ++acesHome;
    }
    int shortColumns = 0;
    for (int c = 1; c <= 7; ++c) {
      const KlondikeTableau& tableau = game->Tableau(c);
      // A column whose face-up top was an Ace is a card short, with a face-down top.
      const bool isShort = tableau.Count() == c - 1;
      ASSERT_TRUE(isShort || tableau.Count() == c) << seed << " column " << c;
      shortColumns += isShort ? 1 : 0;
      for (int i = 1; i <= tableau.Count(); ++i) {
        EXPECT_EQ(tableau.IsCardFaceUp(i), !isShort && i == c) << seed << " column " << c;
        seen.insert(FaceDown(tableau.CardAt(i)));
      }
      if (!isShort) {
        EXPECT_NE(RankOf(tableau.TopCard()), Ace);
      }
    }
    EXPECT_EQ(shortColumns, acesHome) << seed;
    ASSERT_EQ(game->Hand().Count(), 24);
    for (int i = 1; i <= 24; ++i) {
      EXPECT_FALSE(game->Hand().IsCardFaceUp(i));
      seen.insert(game->Hand().CardAt(i));
    }
    EXPECT_EQ(seen.size(), 52u) << seed;
    EXPECT_EQ(game->Waste().Count(), 0);
  }
}

TEST_F(KlondikeTest, TheTableHasOnlyTheStandardGameInTheFamilyOrder) {
  Deal();
  EXPECT_EQ(game->MaxVariation(), 0);
  EXPECT_EQ(game->CurrentVariation(), 0);
  EXPECT_EQ(game->LayoutColumns(), 8);
  EXPECT_EQ(game->LayoutRows(), 4);
  // The sizer, tableaus 1-7, foundations 1-4, hand, waste; the pack pile is gone.
  const TableItemList& items = table.Items();
  ASSERT_EQ(items.Count(), 14);
  EXPECT_EQ(&items.At(0), &game->Sizer());
  for (int c = 1; c <= 7; ++c) EXPECT_EQ(&items.At(c), &game->Tableau(c));
  for (int f = 1; f <= 4; ++f) EXPECT_EQ(&items.At(7 + f), &game->Foundation(f));
  EXPECT_EQ(&items.At(12), &game->Hand());
  EXPECT_EQ(&items.At(13), &game->Waste());
  // The hand lies where Solitaire's does.
  EXPECT_EQ(game->Hand().Anchor(), (Point{game->Tableau(1).Anchor().x, 5}));
  EXPECT_FALSE(game->Hand().IsMarkerLit());
}

TEST_F(KlondikeTest, ThePopupsTellWhatEachPileIsFor) {
  Deal();
  SetCards(game->Foundation(2), {Up(Ace, Hearts)});
  struct Case {
    Pile* pile;
    const char* title;
    const char* rules;
  };
  const Case cases[] = {
      {&game->Hand(), "Hand Pile",
       "This pile contains the cards remaining after the deal. The top card is available for "
       "play. No redeals are remaining. "},
      {&game->Waste(), "Waste Pile", "The top card is always available for play."},
      {&game->Foundation(2), "Foundation Pile",
       "This pile is to be built up in suit from Ace to King."},
      {&game->Tableau(3), "Tableau Pile",
       "The top card is always available for play to the layout. Tableaus can be built down in "
       "rank and in alternating colors. All faceup cards can be moved as a unit. Spaces can "
       "only be filled with Kings. "},
  };
  for (const Case& c : cases) {
    const std::optional<ShownModal> popup = PopupOf(*c.pile);
    ASSERT_TRUE(popup) << c.title;
    EXPECT_EQ(popup->templateId, PileInfoDialogId);
    EXPECT_EQ(popup->caption, c.title);
    EXPECT_EQ(popup->Text(PileInfoRulesId), c.rules);
  }
}

TEST_F(KlondikeTest, TheHandTurnsOneCardAndADoubleClickLaysItOnTheWaste) {
  Deal();
  KlondikeHand& hand = game->Hand();
  SetCards(hand, {Down(Nine, Hearts), Down(Four, Clubs)});

  Click(TopOf(hand));
  EXPECT_EQ(CardsOf(hand), (std::vector<Card>{Down(Nine, Hearts), Up(Four, Clubs)}));
  // A single click on the face-up card lifts it and puts it back.
  Click(TopOf(hand));
  EXPECT_EQ(CardsOf(hand), (std::vector<Card>{Down(Nine, Hearts), Up(Four, Clubs)}));
  EXPECT_EQ(game->Waste().Count(), 0);
  DoubleClick(TopOf(hand));
  EXPECT_EQ(CardsOf(hand), std::vector<Card>{Down(Nine, Hearts)});
  EXPECT_EQ(CardsOf(game->Waste()), std::vector<Card>{Up(Four, Clubs)});

  // A face-up card of the hand may also be dragged onto the waste.
  Click(TopOf(hand));
  Drag(hand, 1, game->Waste());
  EXPECT_EQ(hand.Count(), 0);
  EXPECT_EQ(CardsOf(game->Waste()), (std::vector<Card>{Up(Four, Clubs), Up(Nine, Hearts)}));

  // The empty hand does nothing when clicked: the waste never goes back.
  Click(TopOf(hand));
  EXPECT_EQ(hand.Count(), 0);
  EXPECT_EQ(game->Waste().Count(), 2);
  EXPECT_FALSE(hand.IsMarkerLit());
}

TEST_F(KlondikeTest, AnAceTurnedUpGoesHomeByItselfToTheLastEmptyFoundation) {
  Deal();
  ClearTable();
  SetCards(game->Foundation(4), {Up(Ace, Spades)});
  // In the hand.
  SetCards(game->Hand(), {Down(Four, Clubs), Down(Ace, Hearts)});
  Click(TopOf(game->Hand()));
  EXPECT_EQ(CardsOf(game->Foundation(3)), std::vector<Card>{Up(Ace, Hearts)});
  EXPECT_EQ(CardsOf(game->Hand()), std::vector<Card>{Down(Four, Clubs)});
  // On a tableau.
  KlondikeTableau& tableau = game->Tableau(6);
  SetCards(tableau, {Down(Seven, Clubs), Down(Ace, Diamonds)});
  Click(TopOf(tableau));
  EXPECT_EQ(CardsOf(game->Foundation(2)), std::vector<Card>{Up(Ace, Diamonds)});
  EXPECT_EQ(CardsOf(tableau), std::vector<Card>{Down(Seven, Clubs)});
  // Any other card turned up stays.
  Click(TopOf(tableau));
  EXPECT_EQ(CardsOf(tableau), std::vector<Card>{Up(Seven, Clubs)});
  EXPECT_EQ(game->Foundation(1).Count(), 0);
  EXPECT_EQ(game->CardsLeft(), 49);
}

TEST_F(KlondikeTest, OnlyWholeRunsMoveFromTheCardTurnedUpAtTheirHead) {
  Deal();
  ClearTable();
  KlondikeTableau& nine = game->Tableau(1);
  TurnUpOn(nine, {Up(Nine, Spades)});
  SetCards(game->Tableau(2), {Up(Eight, Hearts)});
  SetCards(game->Tableau(3), {Up(Seven, Clubs)});
  Drag(game->Tableau(2), 1, nine);
  Drag(game->Tableau(3), 1, nine);
  ASSERT_EQ(CardsOf(nine),
            (std::vector<Card>{Up(Nine, Spades), Up(Eight, Hearts), Up(Seven, Clubs)}));

  // The Eight with the Seven cannot be dragged, not even onto a Nine that takes it...
  KlondikeTableau& other = game->Tableau(4);
  TurnUpOn(other, {Down(Three, Clubs), Up(Nine, Clubs)});
  Drag(nine, 2, other);
  EXPECT_EQ(nine.Count(), 3);
  EXPECT_EQ(other.Count(), 2);
  // ...the Seven alone can...
  KlondikeTableau& eight = game->Tableau(5);
  TurnUpOn(eight, {Up(Eight, Diamonds)});
  Drag(nine, 3, eight);
  EXPECT_EQ(CardsOf(eight), (std::vector<Card>{Up(Eight, Diamonds), Up(Seven, Clubs)}));
  Drag(eight, 2, nine);
  ASSERT_EQ(nine.Count(), 3);
  // ...and the Nine with the Eight and the Seven moves whole.
  TurnUpOn(other, {Down(Three, Clubs), Up(Ten, Hearts)});
  Drag(nine, 1, other);
  EXPECT_EQ(CardsOf(other),
            (std::vector<Card>{Down(Three, Clubs), Up(Ten, Hearts), Up(Nine, Spades),
                               Up(Eight, Hearts), Up(Seven, Clubs)}));
  EXPECT_EQ(nine.Count(), 0);
}

TEST_F(KlondikeTest, RunFlagsNeverOutliveTheirCards) {
  Deal();
  ClearTable();
  KlondikeTableau& column = game->Tableau(1);
  KlondikeTableau& other = game->Tableau(2);
  KlondikeTableau& spare = game->Tableau(3);
  // The Nine turned up at position 3 heads a run that leaves whole.
  TurnUpOn(column, {Down(Two, Clubs), Down(Jack, Hearts), Up(Nine, Spades)});
  SetCards(spare, {Up(Eight, Hearts)});
  Drag(spare, 1, column);
  TurnUpOn(other, {Up(Ten, Diamonds)});
  Drag(column, 3, other);
  ASSERT_EQ(CardsOf(other),
            (std::vector<Card>{Up(Ten, Diamonds), Up(Nine, Spades), Up(Eight, Hearts)}));
  EXPECT_FALSE(column.RunStart(3)) << "the flag left with its Nine";

  // The Jack below is turned up; a Ten with a Nine put on it lands where the Nine was, and
  // only the whole run from the Jack may be dragged.
  Click(TopOf(column));
  SetCards(spare, {Up(Ten, Clubs), Up(Nine, Hearts)});
  spare.SetRunStart(1, true);
  Drag(spare, 1, column);
  ASSERT_EQ(CardsOf(column), (std::vector<Card>{Down(Two, Clubs), Up(Jack, Hearts), Up(Ten, Clubs),
                                                Up(Nine, Hearts)}));
  EXPECT_FALSE(column.CanDragRun(3));
  EXPECT_TRUE(column.CanDragRun(2));

  // A card sent home off the card turned up below it leaves that card its flag: the Ten's
  // run still moves whole once another card is put on it.
  KlondikeTableau& ten = game->Tableau(4);
  TurnUpOn(ten, {Down(Two, Diamonds), Up(Ten, Hearts)});
  SetCards(spare, {Up(Nine, Clubs)});
  Drag(spare, 1, ten);
  SetCards(game->Foundation(2), Suit(Clubs, Eight));
  DoubleClick(TopOf(ten));
  ASSERT_EQ(game->Foundation(2).Count(), 9);
  SetCards(spare, {Up(Nine, Spades)});
  Drag(spare, 1, ten);
  KlondikeTableau& jack = game->Tableau(5);
  TurnUpOn(jack, {Up(Jack, Clubs)});
  Drag(ten, 2, jack);
  EXPECT_EQ(CardsOf(jack), (std::vector<Card>{Up(Jack, Clubs), Up(Ten, Hearts), Up(Nine, Spades)}));
  EXPECT_EQ(CardsOf(ten), std::vector<Card>{Down(Two, Diamonds)});
}

TEST_F(KlondikeTest, ANewDealStartsWithNoFlagFromTheLastGame) {
  Deal();
  for (int c = 1; c <= 7; ++c) {
    KlondikeTableau& tableau = game->Tableau(c);
    for (int i = 1; i < RunPile::RunFlagCount; ++i) tableau.SetRunStart(i, true);
  }
  game->ClearPilesSlowly();
  game->Start();
  game->DealQuietly();
  for (int c = 1; c <= 7; ++c) {
    const KlondikeTableau& tableau = game->Tableau(c);
    for (int i = 1; i < RunPile::RunFlagCount; ++i) {
      // Only a face-up top card was turned up where it lies.
      EXPECT_EQ(tableau.RunStart(i), i == tableau.Count() && tableau.TopCardFaceUp())
          << "column " << c << " position " << i;
    }
  }
}

TEST_F(KlondikeTest, ColumnsBuildDownInAlternatingColoursAndSpacesTakeKings) {
  Deal();
  ClearTable();
  struct Case {
    std::vector<Card> onto;
    Card card;
    bool taken;
  };
  const Case cases[] = {
      {{Up(Nine, Spades)}, Up(Eight, Hearts), true},
      {{Up(Nine, Spades)}, Up(Eight, Diamonds), true},
      {{Up(Nine, Hearts)}, Up(Eight, Clubs), true},
      {{Up(Nine, Spades)}, Up(Eight, Clubs), false},
      {{Up(Nine, Hearts)}, Up(Eight, Diamonds), false},
      {{Up(Nine, Spades)}, Up(Seven, Hearts), false},
      {{Up(Nine, Spades)}, Up(Ten, Hearts), false},
      {{Up(Ace, Spades)}, Up(King, Hearts), false},
      {{Down(Nine, Spades)}, Up(Eight, Hearts), false},
      {{}, Up(King, Hearts), true},
      {{}, Up(King, Clubs), true},
      {{}, Up(Queen, Hearts), false},
  };
  KlondikeTableau& target = game->Tableau(1);
  KlondikeTableau& source = game->Tableau(2);
  for (const Case& c : cases) {
    SetCards(target, c.onto);
    SetCards(source, {c.card});
    Drag(source, 1, target);
    EXPECT_EQ(target.Count(), static_cast<int>(c.onto.size()) + (c.taken ? 1 : 0))
        << CardText(c.card) << " onto " << CardsText(c.onto);
    EXPECT_EQ(source.Count(), c.taken ? 0 : 1);
  }
  // A run headed by a King goes into a space whole.
  SetCards(target, {});
  TurnUpOn(source, {Down(Four, Clubs), Up(King, Diamonds)});
  SetCards(game->Tableau(3), {Up(Queen, Spades)});
  Drag(game->Tableau(3), 1, source);
  Drag(source, 2, target);
  EXPECT_EQ(CardsOf(target), (std::vector<Card>{Up(King, Diamonds), Up(Queen, Spades)}));
  EXPECT_EQ(CardsOf(source), std::vector<Card>{Down(Four, Clubs)});
}

TEST_F(KlondikeTest, RandomPlayKeepsThePackWholeAndMovesOnlyWholeRuns) {
  frame.answering = true;
  std::mt19937 random(5);
  for (std::uint32_t seed = 1; seed <= 3; ++seed) {
    SeedRandom(seed);
    Deal();
    for (int step = 0; step < 300; ++step) {
      const std::string did = PlayAtRandom(random);
      Pump();
      ASSERT_TRUE(HoldsWholePacks(1)) << did;
      for (Pile* pile : Piles()) {
        for (int i = 1; i <= pile->Count(); ++i) {
          const bool up = pile->IsCardFaceUp(i);
          // Face-down cards lie only in the hand and under a column's face-up cards; only
          // the hand's top card may be face up.
          if (pile == &game->Hand()) {
            ASSERT_TRUE(!up || i == pile->Count()) << did;
          } else if (pile->Name() == "Tableau") {
            ASSERT_TRUE(up || i == 1 || !pile->IsCardFaceUp(i - 1)) << did;
          } else {
            ASSERT_TRUE(up) << did << ": " << pile->Name();
          }
        }
      }
      for (int c = 1; c <= 7; ++c) {
        const KlondikeTableau& tableau = game->Tableau(c);
        for (int i = 1; i < tableau.Count(); ++i) {
          if (!tableau.CanDragRun(i)) continue;
          ASSERT_TRUE(tableau.IsCardFaceUp(i) && (i == 1 || !tableau.IsCardFaceUp(i - 1)))
              << did << ": a part of the run in column " << c << " from " << i;
        }
      }
    }
  }
}

// How the last card goes home.
enum class Finish { DropFromTableau, DoubleClickOnTableau, DropFromHand, DoubleClickOnWaste };

class KlondikeWinTest : public KlondikeTest, public ::testing::WithParamInterface<Finish> {};

TEST_P(KlondikeWinTest, TheLastCardHomeIsAnnouncedOnceWithOneClapAndANewDeal) {
  Deal();
  ClearTable();
  SetCards(game->Foundation(1), Suit(Clubs));
  SetCards(game->Foundation(2), Suit(Diamonds));
  SetCards(game->Foundation(3), Suit(Hearts));
  SetCards(game->Foundation(4), Suit(Spades, Queen));
  Pile* holder = &game->Tableau(5);
  if (GetParam() == Finish::DropFromHand) holder = &game->Hand();
  if (GetParam() == Finish::DoubleClickOnWaste) holder = &game->Waste();
  SetCards(*holder, {Up(King, Spades)});
  frame.answering = true;
  SoundLog log;
  SetSoundOn(true);

  if (GetParam() == Finish::DropFromTableau || GetParam() == Finish::DropFromHand) {
    Drag(*holder, 1, game->Foundation(4));
  } else {
    DoubleClick(TopOf(*holder));
  }
  ASSERT_EQ(game->Foundation(4).Count(), 13);
  EXPECT_TRUE(modals.empty());
  Pump();

  ExpectWonOnce(log);
  EXPECT_EQ(CurrentGame(), game);
  EXPECT_EQ(game->Hand().Count(), 24);
  EXPECT_EQ(game->CardsLeft(), 52 - CardsOnFoundations());
  EXPECT_LE(CardsOnFoundations(), 4);
}

INSTANTIATE_TEST_SUITE_P(EveryWayHome, KlondikeWinTest,
                         ::testing::Values(Finish::DropFromTableau, Finish::DoubleClickOnTableau,
                                           Finish::DropFromHand, Finish::DoubleClickOnWaste),
                         [](const ::testing::TestParamInfo<Finish>& info) {
                           switch (info.param) {
                             case Finish::DropFromTableau:
                               return "DropFromTableau";
                             case Finish::DoubleClickOnTableau:
                               return "DoubleClickOnTableau";
                             case Finish::DropFromHand:
                               return "DropFromHand";
                             case Finish::DoubleClickOnWaste:
                               break;
                           }
                           return "DoubleClickOnWaste";
                         });

}  // namespace
}  // namespace kelto
