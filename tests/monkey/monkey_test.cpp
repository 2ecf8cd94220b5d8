// The monkey's own checks and shrinking: each check finds the fault it is there for and
// stays quiet on a sound table, and a failing list shrinks to the inputs that matter.
#include <gtest/gtest.h>

#include <algorithm>

#include "cards/card_text.h"
#include "checks.h"
#include "driver.h"
#include "engine/catalogue.h"
#include "game_rules.h"
#include "games/spider.h"
#include "inputs.h"
#include "monkey.h"
#include "script.h"
#include "shrink.h"
#include "table/pile.h"
#include "table/table_window.h"

namespace kelto::monkey {
namespace {

std::vector<Card> Cards(const std::string& text) {
  return ParseCards(text).value();
}

// A sound Solitaire table in the middle of play: every card once, face-down cards only
// under face-up ones, in the hand and nowhere else.
drive::TableView SoundSolitaire() {
  drive::TableView view;
  const std::vector<std::pair<std::string, std::string>> piles = {
      {"Tableau", "KS+ QH+ JS+"},
      {"Tableau", "2C- 3C- TH+ 9C+"},
      {"Tableau", ""},
      {"Tableau", "4C- 5C- 6C- 7C- 8C- KH+"},
      {"Tableau", "9S- TS- QS+ JH+"},
      {"Tableau", "AH- 2H- 3H- 4H- 5H- 6H- 7H+"},
      {"Tableau", "8H+"},
      {"Foundation", "AS+ 2S+ 3S+ 4S+ 5S+ 6S+ 7S+ 8S+"},
      {"Foundation", "AD+ 2D+"},
      {"Foundation", "AC+"},
      {"Foundation", ""},
      {"Hand", "3D- 4D- 5D- 6D- 7D- 8D- 9D- TD- JD- QD-"},
      {"Waste", "KD+ TC+ JC+ QC+ KC+ 9H+"},
  };
  int index = 1;
  std::map<std::string, int> seen;
  for (const auto& [name, cards] : piles) {
    drive::PileView& pile = view.piles.emplace_back();
    pile.index = index++;
    pile.name = name;
    pile.ref = name + "#" + std::to_string(++seen[name]);
    pile.capacity = 52;
    pile.shown = true;
    pile.cards = Cards(cards);
  }
  return view;
}

drive::PileView& PileOf(drive::TableView& view, const std::string& ref) {
  return *std::find_if(view.piles.begin(), view.piles.end(),
                       [&](const drive::PileView& pile) { return pile.ref == ref; });
}

std::vector<std::string> ChecksFound(const drive::TableView& view) {
  std::vector<std::string> checks;
  for (const Violation& v : CheckTable(view, *RulesOf(0))) checks.push_back(v.check);
  return checks;
}

TEST(MonkeyChecks, SoundTableAndMoveInProgressPass) {
  drive::TableView view = SoundSolitaire();
  EXPECT_TRUE(ChecksFound(view).empty());
  // A single card carried: its hole stays in the source.
  PileOf(view, "Waste#1").cards.back() = NoCard;
  view.moving = view.dragging = true;
  view.source = PileOf(view, "Waste#1").index;
  view.carried = Cards("9H+");
  EXPECT_TRUE(ChecksFound(view).empty());
}

TEST(MonkeyChecks, EachFaultIsFoundByItsCheck) {
  struct Case {
    const char* fault;
    void (*spoil)(drive::TableView&);
    const char* check;
  };
  const Case cases[] = {
      {"a card gone", [](drive::TableView& v) { PileOf(v, "Waste#1").cards.pop_back(); }, "pack"},
      {"a card twice", [](drive::TableView& v) { PileOf(v, "Tableau#3").cards = Cards("KH+"); },
       "pack"},
      {"a placeholder with no move under way",
       [](drive::TableView& v) { PileOf(v, "Tableau#7").cards = Cards("8H+ .."); }, "placeholder"},
      {"a face-down card on a foundation",
       [](drive::TableView& v) { PileOf(v, "Foundation#3").cards = Cards("AC-"); }, "face-down"},
      {"a face-down card over a face-up one",
       [](drive::TableView& v) { PileOf(v, "Tableau#1").cards = Cards("KS+ QH- JS+"); },
       "face-down"},
      {"a face-up card in the hand",
       [](drive::TableView& v) { PileOf(v, "Hand#1").cards.back() = FaceUp(MakeCard(11, 1)); },
       "face-down"},
      {"more than the stack holds", [](drive::TableView& v) { PileOf(v, "Waste#1").capacity = 5; },
       "capacity"},
      {"more than the game ever puts there",
       [](drive::TableView& v) {
         // Twenty cards in a column, which Solitaire never builds (the pack check sees
         // the copies too).
         PileOf(v, "Tableau#3").cards = PileOf(v, "Hand#1").cards;
         for (const Card card : PileOf(v, "Waste#1").cards)
           PileOf(v, "Tableau#3").cards.push_back(card);
         for (const char* from : {"Tableau#1", "Tableau#7"}) {
           for (const Card card : PileOf(v, from).cards)
             PileOf(v, "Tableau#3").cards.push_back(card);
         }
         for (Card& card : PileOf(v, "Tableau#3").cards) card = FaceUp(card);
       },
       "capacity"},
      {"a pile the game does not have",
       [](drive::TableView& v) { PileOf(v, "Waste#1").name = "Reserve"; }, "pile"},
      {"carried cards with no drag under way",
       [](drive::TableView& v) {
         PileOf(v, "Waste#1").cards.pop_back();
         v.moving = true;
         v.run = true;
         v.source = PileOf(v, "Waste#1").index;
         v.carried = Cards("9H+");
       },
       "move"},
  };
  for (const Case& c : cases) {
    drive::TableView view = SoundSolitaire();
    c.spoil(view);
    const std::vector<std::string> found = ChecksFound(view);
    EXPECT_NE(std::find(found.begin(), found.end(), c.check), found.end())
        << c.fault << ": no " << c.check << " violation";
  }
}

// Every game the program offers is played and checked: the monkey knows its packs, and
// its name in reports (what --game and the passes' test names take) leads back to it.
TEST(MonkeyRules, EveryGameOfTheRegistryHasItsRulesAndAName) {
  for (const GameRow& row : GameRegistry()) {
    const GameRules* rules = RulesOf(row.id);
    ASSERT_NE(rules, nullptr) << row.name;
    EXPECT_EQ(rules->packs, row.packs) << row.name;
    EXPECT_EQ(GameNamed(rules->name), row.id) << rules->name;
  }
  EXPECT_EQ(ReportName(SpiderId), "spider");
  EXPECT_FALSE(GameNamed("none").has_value());
  EXPECT_FALSE(GameNamed("").has_value());
}

TEST(MonkeyShrink, LeavesOnlyTheInputsTheFailureNeeds) {
  Inputs inputs;
  for (int k = 0; k < 200; ++k) inputs.push_back("line " + std::to_string(k));
  // Fails when "line 17" comes before "line 150", whatever else is there.
  const FailTest fails = [](const Inputs& list) {
    const auto a = std::find(list.begin(), list.end(), "line 17");
    return a != list.end() && std::find(a, list.end(), "line 150") != list.end();
  };
  EXPECT_EQ(Shrink(inputs, fails), (Inputs{"line 17", "line 150"}));
}

// A pass is played again from its seed alone, and every input it makes is a line the
// driver reads (a line it could not read would do nothing and test nothing).
TEST(MonkeyPass, TheSeedMakesThePassAndEveryInputIsADriverLine) {
  PassOptions options;
  options.game = SpiderId;
  options.seed = 7;
  options.inputs = 200;
  options.checkPixels = false;
  const PassResult first = RunPass(options);
  ASSERT_FALSE(first.failure) << first.failure->violation.text;
  EXPECT_EQ(RunPass(options).inputs, first.inputs);
  for (const std::string& line : first.inputs) {
    const drive::ParseResult parsed = drive::ParseLine(line);
    EXPECT_TRUE(!parsed.error && parsed.command) << line;
  }
  EXPECT_GT(first.inputsByGame.at(SpiderId), 130u);
}

// Whole-program checks: the pixel check sees a pixel the table did not paint, and keeps
// quiet about the image of a drag under way.
TEST(MonkeySession, PixelCheckSeesWhatTheTableDidNotPaint) {
  Session session(5, true);
  for (const char* line : {"resize 800 600", "start", "command 1400"}) {
    ASSERT_TRUE(session.Run(line).empty()) << line;
  }
  TableWindow* table = session.Driver().Table();
  ASSERT_NE(table, nullptr);
  // A face-up card taken up and dragged half way.
  ASSERT_TRUE(session.Run("press 62 200").empty());
  ASSERT_TRUE(session.Run("move 200 300").empty());
  ASSERT_TRUE(drive::ReadTable(*table).dragging);
  ASSERT_TRUE(session.Run("release 700 580").empty());

  {
    auto dc = table->WindowDc();
    ASSERT_NE(dc, nullptr);
    dc->FillRect(Rect{400, 500, 402, 501}, WhiteBrush());
  }
  const std::vector<Violation> found = CheckPixels(*table);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].check, "pixels");
  EXPECT_NE(found[0].text.find("400,500"), std::string::npos) << found[0].text;
}

}  // namespace
}  // namespace kelto::monkey
