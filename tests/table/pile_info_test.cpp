// The pile information popup: its texts, and when a right click opens it.
#include <gtest/gtest.h>

#include <optional>

#include "platform/modal_responder.h"
#include "table/pile_info_dialog.h"
#include "table_fixture.h"

namespace kelto::testing {
namespace {

// What the one popup shown showed.
struct Shown {
  std::int32_t templateId = 0;
  std::string caption;
  std::string countLine;
  std::string rules;
};

// Replaces the modal responder with one that notes what each popup shows and closes it at once, so
// that a right click returns to the test.
class PileInfoTest : public TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    // Installed after the base set-up, so this responder is the one in force during the test.
    SetModalResponder([this](ModalView& modal) {
      Shown seen;
      seen.templateId = modal.TemplateId();
      seen.caption = modal.Caption();
      for (const ModalControl& control : modal.Controls()) {
        // Controls are matched by id, so a text the popup lacks stays empty in the record.
        if (control.id == PileInfoCountId) seen.countLine = control.text;
        if (control.id == PileInfoRulesId) seen.rules = control.text;
      }
      shown.push_back(seen);
      modal.PressEscape();
    });
  }
  void TearDown() override {
    // The responder holds this fixture's pointer, so it goes before the fixture does.
    SetModalResponder({});
    TableTest::TearDown();
  }

  std::vector<Shown> shown;
};

// Zero has its own sentence, and only one card takes the singular.
TEST(PileInfoTextTest, CountLine) {
  EXPECT_EQ(PileCountText(0), "Currently empty!");
  EXPECT_EQ(PileCountText(1), "Currently has 1 Card.");
  EXPECT_EQ(PileCountText(2), "Currently has 2 Cards.");
  EXPECT_EQ(PileCountText(24), "Currently has 24 Cards.");
}

TEST_F(PileInfoTest, ARightClickShowsNameCountAndRules) {
  ProbePile& tableau = AddPile(40, 40);
  tableau.SetName("Tableau");
  tableau.SetRulesText("Build down in alternating colours.");
  tableau.AppendRulesText("Only a King may fill a space.");
  // 13 and 4 share no factor, so the 24 rank and suit pairs all differ.
  for (int i = 0; i < 24; ++i) tableau.Load({Down(i % 13, i % 4)});
  RightClick(50, 50);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].templateId, PileInfoDialogId);
  EXPECT_EQ(shown[0].caption, "Tableau Pile");
  EXPECT_EQ(shown[0].countLine, "Currently has 24 Cards.");
  // The space between the sentences comes from AppendRulesText, as neither text brings one.
  EXPECT_EQ(shown[0].rules, "Build down in alternating colours. Only a King may fill a space.");
}

TEST_F(PileInfoTest, AnUnnamedPileWithOneCardAndNoRules) {
  AddPile(40, 40, {Up(3, 3)});
  ProbePile& empty = AddPile(300, 40);
  RightClick(50, 50);
  RightClick(310, 50);
  ASSERT_EQ(shown.size(), 2u);
  // The caption is the name followed by " Pile", so without a name the leading space remains.
  EXPECT_EQ(shown[0].caption, " Pile");
  EXPECT_EQ(shown[0].countLine, "Currently has 1 Card.");
  EXPECT_EQ(shown[0].rules, "");
  EXPECT_EQ(shown[1].countLine, "Currently empty!");
  // A right click on an empty pile opens the popup but must not count as a click on the empty
  // pile.
  EXPECT_EQ(empty.emptyClicks, 0);
}

// A pile that is not a card pile: it has nothing to tell.
class BarePile : public Pile {
 public:
  // Enabled here, so that a popup that stays shut is not put down to a disabled pile.
  explicit BarePile(CardStack& stack) : Pile(&stack, true, 0, 0) { Enable(); }
};

TEST_F(PileInfoTest, NothingOpensForADisabledPileDuringADragOrForABarePile) {
  ProbePile& disabled = AddPile(40, 40, {Up(3, 3)});
  disabled.Disable();
  RightClick(50, 50);
  EXPECT_TRUE(shown.empty());

  // While a card is held, neither the pile it came from nor another pile may open a popup. Letting
  // go where the drag began leaves the card on its pile.
  ProbePile& source = AddPile(300, 40, {Up(5, 0)});
  AddPile(500, 40);
  Press(310, 50);
  ASSERT_TRUE(IsDragging());
  RightClick(310, 50);
  RightClick(510, 50);
  EXPECT_TRUE(shown.empty());
  Release(310, 50);
  EXPECT_EQ(source.Count(), 1);

  // Declared before the pile that points at it, so the stack outlives the pile.
  CardStack cards(52);
  BarePile bare(cards);
  Put(bare, 40, 300);
  RightClick(50, 310);
  EXPECT_TRUE(shown.empty());
  // The table is a fixture member and outlives this local pile, so the pile must be taken off
  // before it is destroyed.
  table.RemoveItem(bare);
}

}  // namespace
}  // namespace kelto::testing
