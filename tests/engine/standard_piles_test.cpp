/*
 * Builds the ready-made kinds of pile, puts them on a table and drives them with clicks, drags and
 * direct moves, then reads back their cards, flags and rules text. Tests make piles through Put,
 * which hands back a reference while the fixture keeps the ownership, fill them with SetCards and
 * act on them through the base fixture's helpers. Popup texts are reached by a right click and
 * read from the modal it opens. The starting flags are checked on piles that have not been through
 * Put, because Put enables what it makes.
 */
#include <gtest/gtest.h>

#include "engine/standard_piles.h"
#include "table/pile_info_dialog.h"
#include "tests/support/game_test.h"

namespace kelto {
namespace {

using testing::Down;
using testing::GameTest;
using testing::Up;

// A plain pile whose top card can be dragged, for sources of every name.
class SourcePile : public PlainPile {
 public:
  // The name is a parameter because a target may judge a card by the pile it comes from: the waste
  // takes a card dragged from a pile named "Hand" and refuses one from "Tableau", though both are
  // of this class.
  explicit SourcePile(std::string_view name) : PlainPile(52) {
    SetName(name);
    Enable();
  }
};

class StandardPileTest : public GameTest {
 protected:
  // The piles belong to this fixture and are destroyed with it, ahead of anything its base class
  // holds, so they leave the table while they still exist.
  void TearDown() override {
    table.RemoveAllItems();
    GameTest::TearDown();
  }

  // Makes a pile, anchors it in column `column` of a row of cards and puts it on the table.
  template <typename T, typename... Args>
  T& Put(int column, Args&&... args) {
    auto pile = std::make_unique<T>(std::forward<Args>(args)...);
    // The reference stays good after the pointer is moved and when the list grows, since the
    // vector moves only pointers and not the piles they own. Tests hold several such references at
    // once.
    T& made = *pile;
    piles.push_back(std::move(pile));
    // Columns lie a card's width and ten units apart, so cards in neighbouring columns do not
    // overlap: with cards 70 wide, column 2 would begin at 10 + 2 * 80 = 170.
    made.MoveTo(10 + column * (CardWidth() + 10), 10);
    table.AddItem(made);
    // Hands, wastes and discards start disabled, so the pile is enabled here whatever its kind.
    made.Enable();
    return made;
  }
  // The rules text the popup of pile shows.
  std::string PopupText(Pile& pile) {
    // Emptied first, so that the count below tells of this click alone and not of a popup opened
    // earlier in the test.
    modals.clear();
    RightClick(TopOf(pile));
    // No modal, or more than one, gives a text that no rules text equals, so the caller's
    // comparison fails and modals[0] is not read from an empty list.
    if (modals.size() != 1) return "<no popup>";
    return modals[0].Text(PileInfoRulesId);
  }

  std::vector<std::unique_ptr<Pile>> piles;
};

TEST_F(StandardPileTest, EachKindStartsWithItsNameTextAndFlags) {
  struct Case {
    std::unique_ptr<Pile> pile;
    const char* name;
    int capacity;
    bool enabled, outlined, marker, lit;
    const char* rules;
  };
  // A Case owns its pile and cannot be copied, so the cases stand in a plain array; a vector's
  // initializer list would have to copy them. The two hands show that the marker depends on the
  // redeals: dark with 0, lit with 2.
  Case cases[] = {
      {std::make_unique<HandPile>(52, 0), "Hand", 52, false, false, true, false,
       "This pile contains the cards remaining after the deal. The top card is available for "
       "play. "},
      {std::make_unique<HandPile>(30, 2), "Hand", 30, false, false, true, true,
       "This pile contains the cards remaining after the deal. The top card is available for "
       "play. "},
      {std::make_unique<StockPile>("Stock"), "Stock", 104, true, false, false, false,
       "The top card of this pile can be selected for play. "},
      {std::make_unique<WastePile>(), "Waste", 52, false, true, false, false,
       "The top card is always available for play."},
      {std::make_unique<StaticPile>("Reserve"), "Reserve", 52, true, false, false, false,
       "This is a static pile. Cards are placed into or drawn from this pile automatically. "},
      {std::make_unique<DiscardPile>(), "Discard", 52, false, true, true, false,
       "This is a static pile. Cards are placed into or drawn from this pile automatically. "
       "These cards are permanently removed from play. "},
      {std::make_unique<FoundationPile>(3), "Foundation", 52, true, true, false, false, ""},
      {std::make_unique<TableauPile>(5), "Tableau", 52, true, true, false, false,
       "The top card is always available for play to the layout."},
      {std::make_unique<DownTableauPile>(5), "Tableau", 52, true, true, false, false,
       "The top card is always available for play to the layout. Tableaus can be built down "},
      {std::make_unique<AlternatingTableauPile>(5), "Tableau", 52, true, true, false, false,
       "The top card is always available for play to the layout. Tableaus can be built down "
       "in rank and in alternating colors. "},
  };
  for (const Case& c : cases) {
    const Pile& pile = *c.pile;
    EXPECT_EQ(pile.Name(), c.name);
    EXPECT_EQ(pile.Stack()->Capacity(), c.capacity) << c.name;
    EXPECT_EQ(pile.IsEnabled(), c.enabled) << c.name;
    EXPECT_EQ(pile.IsOutlined(), c.outlined) << c.name;
    EXPECT_EQ(pile.HasEmptyMarker(), c.marker) << c.name;
    EXPECT_EQ(pile.IsMarkerLit(), c.lit) << c.name;
    // This is the pile's own text, without what its popup adds: a foundation's is empty here
    // although its popup opens with a sentence on how it is built.
    EXPECT_EQ(pile.RulesText(), c.rules) << c.name;
  }
  // The loop sees its piles as plain Pile objects, so what belongs to one kind is asked here of
  // temporaries: the number given to the constructor, and whether a foundation minds the suit.
  EXPECT_EQ(FoundationPile(3).Number(), 3);
  EXPECT_EQ(TableauPile(6).Number(), 6);
  EXPECT_EQ(InSuitFoundationPile(1).Rule().suitRule, InSuit);
  EXPECT_EQ(FoundationPile(1).Rule().suitRule, RegardlessOfSuit);
}

TEST_F(StandardPileTest, TheWasteTakesCardsFromTheHandOnly) {
  WastePile& waste = Put<WastePile>(0);
  SourcePile& hand = Put<SourcePile>(1, "Hand");
  SourcePile& other = Put<SourcePile>(2, "Tableau");
  SetCards(hand, {Up(4, Hearts)});
  SetCards(other, {Up(9, Clubs)});

  // The refused drag comes first, while the waste is empty, and its card must be back on the pile
  // it left.
  Drag(other, 1, waste);
  EXPECT_EQ(waste.Count(), 0);
  EXPECT_EQ(CardsOf(other), std::vector<Card>{Up(9, Clubs)});
  Drag(hand, 1, waste);
  EXPECT_EQ(CardsOf(waste), std::vector<Card>{Up(4, Hearts)});
  EXPECT_EQ(hand.Count(), 0);
  // Away from a drag nothing is being moved from the hand.
  EXPECT_FALSE(waste.TakesCard(MakeCard(5, Hearts)));
}

TEST_F(StandardPileTest, WasteAndDiscardTurnUpWhatArrivesFaceDown) {
  SourcePile& stock = Put<SourcePile>(0, "Stock");
  WastePile& waste = Put<WastePile>(1);
  DiscardPile& discard = Put<DiscardPile>(2);
  // The casts give both pointers one type, without which the braced list has no type to be
  // deduced.
  for (Pile* target : {static_cast<Pile*>(&waste), static_cast<Pile*>(&discard)}) {
    SetCards(stock, {Down(King, Spades), Down(2, Diamonds)});
    // The last card listed is the top one, so the Diamond moves and the King stays. The second
    // move is judged by the target's top card, as the first arrival still lies under it.
    stock.MoveTopCardTo(*target);
    EXPECT_EQ(CardsOf(*target), std::vector<Card>{Up(2, Diamonds)}) << target->Name();
    // A card that arrives face up stays so.
    SetCards(stock, {Up(3, Clubs)});
    stock.MoveTopCardTo(*target);
    EXPECT_EQ(target->TopCard(), Up(3, Clubs));
  }
}

TEST_F(StandardPileTest, AHandCountsDownItsRedeals) {
  HandPile& none = Put<HandPile>(0, 52, 0);
  Click(TopOf(none));
  EXPECT_EQ(none.RedealsLeft(), 0);
  EXPECT_FALSE(none.IsMarkerLit());
  // Kept to show that the popup adds its sentence on redeals only to what it displays. Were it
  // added to the pile's own text, the text would grow with each right click.
  const std::string base = none.RulesText();
  EXPECT_EQ(PopupText(none), base + "No redeals are remaining. ");
  EXPECT_EQ(none.RulesText(), base);

  // An empty hand spends a redeal on a click: 2, then 1, then 0, where the third click leaves it.
  // The marker goes dark with the click that reaches 0.
  HandPile& two = Put<HandPile>(1, 52, 2);
  EXPECT_EQ(PopupText(two), base + "2 redeals are remaining. ");
  Click(TopOf(two));
  EXPECT_EQ(two.RedealsLeft(), 1);
  EXPECT_TRUE(two.IsMarkerLit());
  EXPECT_EQ(PopupText(two), base + "1 redeal is remaining. ");
  Click(TopOf(two));
  EXPECT_EQ(two.RedealsLeft(), 0);
  EXPECT_FALSE(two.IsMarkerLit());
  Click(TopOf(two));
  EXPECT_EQ(two.RedealsLeft(), 0);
  EXPECT_EQ(PopupText(two), base + "No redeals are remaining. ");
  EXPECT_EQ(two.Count(), 0);

  // Without a limit the hand never runs out and its marker stays lit.
  HandPile& endless = Put<HandPile>(2, 52, NoRedealLimit);
  for (int k = 0; k < 3; ++k) Click(TopOf(endless));
  EXPECT_EQ(endless.RedealsLeft(), NoRedealLimit);
  EXPECT_TRUE(endless.IsMarkerLit());
  EXPECT_EQ(PopupText(endless), base + "No limit on the number of redeals. ");
}

TEST_F(StandardPileTest, ClickingAHandTurnsItsTopCardUp) {
  HandPile& hand = Put<HandPile>(0, 52, 0);
  SetCards(hand, {Down(3, Spades), Down(7, Hearts)});
  // With cards in the hand the same click turns the top one up instead, even with no redeals left.
  Click(TopOf(hand));
  EXPECT_EQ(CardsOf(hand), (std::vector<Card>{Down(3, Spades), Up(7, Hearts)}));
  EXPECT_FALSE(hand.TakesCard(MakeCard(Ace, Clubs)));
}

TEST_F(StandardPileTest, TableauRunFlagsFollowTurnsAndArrivals) {
  TableauPile& tableau = Put<TableauPile>(0, 1);
  tableau.SetStepY(20);
  SetCards(tableau, {Down(9, Clubs), Down(8, Hearts)});
  // Cards are counted from 1 at the bottom. The click turns card 2 up and starts a run there; the
  // card added next joins that run without starting its own. So cards 2 and 3 can be dragged
  // together, while card 1, still face down, cannot lead a drag.
  Click(TopOf(tableau));
  EXPECT_TRUE(tableau.TopCardFaceUp());
  EXPECT_TRUE(tableau.RunStart(2));
  tableau.AddCard(Up(7, Spades));
  EXPECT_FALSE(tableau.RunStart(3));
  EXPECT_TRUE(tableau.CanDragRun(2));
  EXPECT_FALSE(tableau.CanDragRun(1));
  // A plain tableau takes anything while it has room.
  EXPECT_TRUE(tableau.TakesCard(MakeCard(King, Hearts)));
}

TEST_F(StandardPileTest, AFoundationTakesOneCardAtATime) {
  TableauPile& tableau = Put<TableauPile>(0, 1);
  tableau.SetStepY(20);
  FoundationPile& foundation = Put<InSuitFoundationPile>(2, 1);
  SetCards(foundation, {Up(Ace, Hearts)});
  SetCards(tableau, {Up(1, Hearts), Up(Ace, Spades)});
  // Makes the two cards one run, so that they are dragged together and the refusal is the
  // foundation's: the Deuce at the bottom would fit on the Ace of Hearts by itself.
  tableau.SetRunStart(1, true);

  Drag(tableau, 1, foundation);
  EXPECT_EQ(CardsOf(tableau), (std::vector<Card>{Up(1, Hearts), Up(Ace, Spades)}));
  EXPECT_EQ(foundation.Count(), 1);

  // Once the Ace of Spades has gone elsewhere the Deuce goes home alone.
  SourcePile& spare = Put<SourcePile>(4, "Spare");
  tableau.MoveTopCardTo(spare);
  Drag(tableau, 1, foundation);
  EXPECT_EQ(CardsOf(foundation), (std::vector<Card>{Up(Ace, Hearts), Up(1, Hearts)}));
  EXPECT_TRUE(foundation.IsAutoMoveTarget());
}

TEST_F(StandardPileTest, AFoundationsPopupOpensWithHowItIsBuilt) {
  FoundationPile& foundation = Put<InSuitFoundationPile>(0, 1);
  foundation.SetRulesText("Extra.");
  EXPECT_EQ(PopupText(foundation), "This pile is to be built up in suit from Ace to King. Extra.");
  EXPECT_EQ(foundation.RulesText(), "Extra.");
  // With no text of its own the popup ends at the full stop, without the space that stood before
  // "Extra.".
  foundation.SetRulesText("");
  EXPECT_EQ(PopupText(foundation), "This pile is to be built up in suit from Ace to King.");
}

}  // namespace
}  // namespace kelto
