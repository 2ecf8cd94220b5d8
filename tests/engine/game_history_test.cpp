// Positions as data: the history of a deal, the cards that move between two positions,
// and the kept game's file, all without a window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cards/card_text.h"
#include "engine/game_history.h"
#include "engine/kept_game.h"

namespace kelto {
namespace {

std::vector<Card> Cards(std::string_view text) {
  // value() throws on text that does not parse, so a mistyped card ends the test there instead of
  // comparing wrong piles. Empty text has to parse as well, since it stands for an empty pile.
  return ParseCards(text).value();
}

// A position of piles given as card texts.
Position Make(std::initializer_list<std::string_view> piles) {
  Position position;
  // The order of the texts gives the piles their numbers, counted from 0: in Make({"AS+", ""}) the
  // ace lies on pile 0 and pile 1 is empty.
  for (std::string_view pile : piles) position.AddPile(Cards(pile));
  return position;
}

// The cards of one pack, face down, as a kept game's pack holds them.
std::vector<Card> WholePack() {
  std::vector<Card> pack;
  // Both loops rely on the suits and the ranks being consecutive numbers. The cards come suit by
  // suit from the ace of clubs, so the pack's text starts AC- 2C- 3C- 4C-, which the tests below
  // search for and replace.
  for (int suit = Clubs; suit <= Spades; ++suit) {
    for (int rank = Ace; rank <= King; ++rank) pack.push_back(MakeCard(rank, suit));
  }
  return pack;
}

// text with "@PACK@" standing for the whole pack's cards.
std::string WithWholePack(std::string text) {
  // Only the first mark is replaced, and 6 is the length of "@PACK@". A text without the mark
  // makes replace throw, because find then gives npos.
  text.replace(text.find("@PACK@"), 6, CardsText(WholePack()));
  return text;
}

// Settle compares the position it is given with the current one and returns whether it recorded a
// step. The test walks a, b, c, goes back to a, forward to b, and branches from there.
TEST(GameHistory, RecordsEachChangeBetweenInputsAndStepsBackAndForth) {
  const Position a = Make({"AS+", ""});
  const Position b = Make({"", "AS+"});
  const Position c = Make({"", "AS+ 2S+"});
  GameHistory history;
  EXPECT_FALSE(history.Settle(b)) << "nothing is recorded before a deal begins";
  history.Begin(a);
  EXPECT_FALSE(history.CanUndo());
  EXPECT_FALSE(history.Settle(a)) << "an input that changed nothing is no action";
  EXPECT_TRUE(history.Settle(b));
  EXPECT_TRUE(history.Settle(c));
  // The past is listed oldest first and leaves out the current position, which is c here.
  EXPECT_EQ(history.PastPositions(), (std::vector<Position>{a, b}));
  // Each step is kept by what it changes: b to c changed the second pile only.
  ASSERT_EQ(history.Past().back().piles.size(), 1u);
  // Pile indices count from 0, so the second pile is 1.
  EXPECT_EQ(history.Past().back().piles[0].index, 1);

  // Undo and Redo return null when there is no step to take. Two undos lead from c through b to a,
  // and the third must leave a in place.
  ASSERT_NE(history.Undo(), nullptr);
  EXPECT_EQ(history.Current(), b);
  ASSERT_NE(history.Undo(), nullptr);
  EXPECT_EQ(history.Current(), a);
  EXPECT_EQ(history.Undo(), nullptr) << "nothing before the deal";
  EXPECT_EQ(history.Current(), a);
  ASSERT_NE(history.Redo(), nullptr);
  EXPECT_EQ(history.Current(), b);
  EXPECT_TRUE(history.CanRedo());
  // One redo has made b current, so c alone is still ahead.
  EXPECT_EQ(history.FuturePositions(), (std::vector<Position>{c}));

  // A new action after an undo drops what was left to redo.
  EXPECT_TRUE(history.Settle(a));
  EXPECT_FALSE(history.CanRedo());
  EXPECT_EQ(history.Redo(), nullptr);
  // The redo put a back into the past and the new action added b. The current position is a again,
  // yet it is not merged with the equal one in the past.
  EXPECT_EQ(history.PastPositions(), (std::vector<Position>{a, b}));

  // Begin starts over from c and drops the steps in both directions. Clear goes further and leaves
  // no deal at all, so Settle refuses again as it did before the first Begin.
  history.Begin(c);
  EXPECT_FALSE(history.CanUndo());
  EXPECT_FALSE(history.CanRedo());
  history.Clear();
  EXPECT_FALSE(history.Active());
  EXPECT_FALSE(history.Settle(a));
}

// A move pairs a card that is new in one pile with the same card gone from another. The face is
// ignored in the pairing, and a card that stays in its pile makes no move even when it is turned
// over.
TEST(MovesBetween, MatchesEachArrivingCardWithTheSameCardLeaving) {
  struct Case {
    const char* why;
    Position from;
    Position to;
    // The four numbers are the pile left, the card's place there, the pile reached and its place
    // there. Piles count from 0 and cards from 1: {0, 2, 1, 2} takes the 8S from second on pile 0
    // to second on pile 1.
    std::vector<CardMove> moves;
  };
  // The moves follow the order in which the cards lie on the pile they reach. For the waste, 7D
  // goes from place 3 to 2, 6D from 2 to 3 and 5D from 1 to 4. With the equal aces, pile 1 keeps
  // its own, so the ace new on pile 2 can only come from pile 0.
  const Case cases[] = {
      {"one card back", Make({"9H+ 8S+", "KD+"}), Make({"9H+", "KD+ 8S+"}), {{0, 2, 1, 2}}},
      {"a run back, in its order",
       Make({"9H+", "KD+ 8S+ 7H+"}),
       Make({"9H+ 8S+ 7H+", "KD+"}),
       {{1, 2, 0, 2}, {1, 3, 0, 3}}},
      {"three cards back from the waste, face down again",
       Make({"2C-", "5D+ 6D+ 7D+"}),
       Make({"2C- 7D- 6D- 5D-", ""}),
       {{1, 3, 0, 2}, {1, 2, 0, 3}, {1, 1, 0, 4}}},
      {"a card turned over only turns", Make({"3C- 4D+"}), Make({"3C- 4D-"}), {}},
      {"a card turned up under a card taken back stays",
       Make({"3C+", "KS+ QH+"}),
       Make({"3C- QH+", "KS+"}),
       {{1, 2, 0, 2}}},
      {"of two equal cards the first leaving is taken",
       Make({"AS+", "AS+", ""}),
       Make({"", "AS+", "AS+"}),
       {{0, 1, 2, 1}}},
      {"a card that leaves no pile does not fly", Make({"", ""}), Make({"AS+", ""}), {}},
  };
  // Whole lists are compared, so a missing, extra or reordered move fails the case.
  for (const Case& c : cases) {
    EXPECT_EQ(MovesBetween(c.from, c.to), c.moves) << c.why;
  }
}

// A kept game with a history in both directions, run flags, a pile off the table, a
// kind's number and the game's values.
KeptGame SampleKeptGame() {
  KeptGame kept;
  kept.gameId = 4;
  kept.variation = 1;
  kept.pack = WholePack();
  // This is the position in play. The earlier and later ones are copies of it with a few piles
  // changed, so what is set here on the other piles carries over to them.
  Position current = Make({"", "AC+ 2C+", "3C- 4C+"});
  current.SetOnTable(0, false);
  current.SetRunStart(1, 1, true);
  current.SetRunStart(1, 2, true);
  current.SetMarkerLit(2, true);
  current.SetExtra(2, -1);
  current.Values() = {{"RedealsLeft", 0}};
  // One action earlier the 2C still lay on pile 2 and one more redeal was left.
  Position before = current;
  before.SetCards(1, Cards("AC+"));
  // The run flag at card 2, copied from the position in play, does not outlast the shorter pile:
  // the expected file shows flag 1 alone. Flags are therefore set after SetCards.
  before.SetRunStart(1, 1, true);
  before.SetCards(2, Cards("3C- 4C+ 2C+"));
  before.Values() = {{"RedealsLeft", 1}};
  // The oldest position differs from the one after it only in the 4C, which is still face down.
  // Its value stays at 1.
  Position first = before;
  first.SetCards(2, Cards("3C- 4C- 2C+"));
  // The redo step moves the 3C from pile 2 to pile 1 and turns it up.
  Position next = current;
  next.SetCards(1, Cards("AC+ 2C+ 3C+"));
  next.SetRunStart(1, 1, true);
  next.SetRunStart(1, 2, true);
  next.SetCards(2, Cards("4C+"));
  kept.current = current;
  // ChangeBetween(from, to) holds what turns the first position into the second, so past steps
  // lead backwards. The oldest comes first and the step next to the position in play comes last.
  kept.past = {ChangeBetween(before, first), ChangeBetween(current, before)};
  kept.future = {ChangeBetween(current, next)};
  return kept;
}

TEST(KeptGameFile, GivesBackExactlyWhatWasKept) {
  const KeptGame kept = SampleKeptGame();
  const std::string text = KeptGameText(kept);
  // A pile line gives its number, whether it is on the table, its marker, its extra number, its
  // run flags or a dash, and its cards. The undo blocks run from the nearest step backwards, the
  // reverse of kept.past. A step names only the piles it changes but repeats its values: the
  // second undo has no pile 1, yet still says RedealsLeft 1.
  EXPECT_EQ(text, WithWholePack("Kelto Solitaire kept game\n"
                                "version 1\n"
                                "game 4 variation 1\n"
                                "pack @PACK@\n"
                                "position\n"
                                "pile 0 off dark 0 - :\n"
                                "pile 1 table dark 0 1,2 : AC+ 2C+\n"
                                "pile 2 table lit -1 - : 3C- 4C+\n"
                                "value RedealsLeft 0\n"
                                "undo\n"
                                "pile 1 table dark 0 1 : AC+\n"
                                "pile 2 table lit -1 - : 3C- 4C+ 2C+\n"
                                "value RedealsLeft 1\n"
                                "undo\n"
                                "pile 2 table lit -1 - : 3C- 4C- 2C+\n"
                                "value RedealsLeft 1\n"
                                "redo\n"
                                "pile 1 table dark 0 1,2 : AC+ 2C+ 3C+\n"
                                "pile 2 table lit -1 - : 4C+\n"
                                "value RedealsLeft 0\n"
                                "end\n"));
  const std::optional<KeptGame> read = ParseKeptGame(text);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(*read, kept);

  // The smallest case has one pile, no steps, no values and no deal number.
  KeptGame fresh;
  fresh.pack = WholePack();
  fresh.current = Make({"KS+"});
  EXPECT_EQ(ParseKeptGame(KeptGameText(fresh)), fresh) << "no history at all";
}

// However long the game, the file holds the steps nearest the position in play, and a
// file that holds more than that is not one the program wrote.
TEST(KeptGameFile, HoldsTheNearestStepsOnly) {
  KeptGame kept;
  kept.pack = WholePack();
  kept.current = Make({"AS+"});
  // Each step carries its own number as a value and changes no pile, which lets the checks below
  // tell which steps survived.
  for (std::size_t i = 0; i < MaxKeptSteps + 3; ++i) {
    PositionChange step;
    step.values = {{"Step", static_cast<std::int32_t>(i)}};
    kept.past.push_back(step);
  }
  const std::optional<KeptGame> read = ParseKeptGame(KeptGameText(kept));
  ASSERT_TRUE(read.has_value());
  ASSERT_EQ(read->past.size(), MaxKeptSteps);
  // Steps 0, 1 and 2 are the farthest from the position in play and are dropped, so step 3 becomes
  // the oldest.
  EXPECT_EQ(read->past.front(), kept.past[3]);
  EXPECT_EQ(read->past.back(), kept.past.back());

  std::string text = KeptGameText(kept);
  // The text already holds MaxKeptSteps undo steps, so one more goes past the limit. It stands
  // just before the end line, where another undo is still in order because there are no redo
  // steps.
  text.insert(text.find("end\n"), "undo\n");
  EXPECT_FALSE(ParseKeptGame(text).has_value());
}

// The deal's number has a line of its own after the game's; a file kept before deals had
// numbers has none, and still reads.
TEST(KeptGameFile, KeepsTheDealsNumberAndReadsAFileWithoutOne) {
  KeptGame kept = SampleKeptGame();
  // This is the greatest number 32 unsigned bits can hold. One more, 4294967296, is among the
  // refused texts below.
  kept.deal = 4294967295u;
  // A kept position is of its deal.
  kept.current.SetDeal(*kept.deal);
  const std::string text = KeptGameText(kept);
  EXPECT_NE(text.find("game 4 variation 1\ndeal 4294967295\npack AC- 2C- 3C- 4C- "),
            std::string::npos)
      << text;
  EXPECT_EQ(ParseKeptGame(text), kept);
  // The sample has no deal number, so the writer leaves the line out and reading gives back a game
  // without one.
  const KeptGame older = SampleKeptGame();
  EXPECT_EQ(KeptGameText(older).find("\ndeal "), std::string::npos);
  EXPECT_EQ(ParseKeptGame(KeptGameText(older)), older);

  // Each bad text is the good one with a single edit at the first match. A phrase that no longer
  // occurs makes replace throw, so a change of the format cannot turn a case into an unedited
  // copy.
  const auto replaced = [&text](std::string_view from, std::string_view to) {
    std::string changed = text;
    changed.replace(changed.find(from), from.size(), to);
    return changed;
  };
  const std::pair<const char*, std::string> bad[] = {
      {"beyond 32 bits", replaced("deal 4294967295", "deal 4294967296")},
      {"negative", replaced("deal 4294967295", "deal -1")},
      {"no number", replaced("deal 4294967295", "deal")},
      {"two numbers", replaced("deal 4294967295", "deal 1 2")},
      {"twice", replaced("deal 4294967295\n", "deal 4294967295\ndeal 4294967295\n")},
      {"after the pack",
       [&text] {
         std::string changed = text;
         // The line is 16 characters long with its newline. It is put back right after the newline
         // that ends the pack line, so only its place is wrong.
         changed.erase(changed.find("deal 4294967295\n"), 16);
         changed.insert(changed.find('\n', changed.find("pack ")) + 1, "deal 4294967295\n");
         return changed;
       }()},
  };
  for (const auto& [why, changed] : bad) {
    EXPECT_FALSE(ParseKeptGame(changed).has_value()) << "a deal number " << why;
  }
}

TEST(KeptGameFile, AnythingElseIsNotAKeptGame) {
  const std::string good = KeptGameText(SampleKeptGame());
  // Only the first match is edited, so a phrase that occurs more than once needs enough text
  // around it to pick its place.
  const auto replaced = [&good](std::string_view from, std::string_view to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  // The longer phrases choose the block. "value RedealsLeft 0\nundo" is the value of the position
  // in play, not the equal line of the redo step. The position has piles 0 to 2, so a step naming
  // pile 3 is refused, and removing the line of pile 1 leaves a gap between 0 and 2.
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"not ours", "[General]\nGameId=4\n"},
      {"another version", replaced("version 1", "version 2")},
      {"cut short", good.substr(0, good.size() / 2)},
      {"without its last newline", good.substr(0, good.size() - 1)},
      {"something after the end", good + "pile 0 off dark 0 - :\n"},
      {"Windows line ends", replaced("position\n", "position\r\n")},
      {"a game id that is no number", replaced("game 4", "game four")},
      {"a variation out of 32 bits", replaced("variation 1", "variation 99999999999")},
      {"a card that is none", replaced("pack AC-", "pack ..")},
      {"a card that is no card", replaced("pack AC-", "pack ZZ-")},
      {"two blanks between cards", replaced("AC- 2C-", "AC-  2C-")},
      {"the position's piles out of order", replaced("pile 1 table dark 0 1,2 : AC+ 2C+\n", "")},
      {"a step's pile beyond the position's", replaced("undo\npile 1", "undo\npile 3")},
      {"a step's piles out of order",
       replaced("pile 1 table dark 0 1 : AC+\npile 2 table lit -1 - : 3C- 4C+ 2C+\n",
                "pile 2 table lit -1 - : 3C- 4C+ 2C+\npile 1 table dark 0 1 : AC+\n")},
      {"neither on the table nor off", replaced("pile 0 off", "pile 0 gone")},
      {"a marker neither lit nor dark", replaced("0 off dark", "0 off dim")},
      {"run flags out of order", replaced("1,2 : AC+ 2C+", "2,1 : AC+ 2C+")},
      {"a run flag beyond the flags kept", replaced("1,2 : AC+ 2C+", "1,105 : AC+ 2C+")},
      {"a run flag at 0", replaced("1,2 : AC+ 2C+", "0,2 : AC+ 2C+")},
      {"no colon before the cards", replaced("- :\npile 1", "- ;\npile 1")},
      {"a value without its number",
       replaced("value RedealsLeft 0\nundo", "value RedealsLeft\nundo")},
      {"a pile after the values", replaced("value RedealsLeft 0\nundo\n",
                                           "value RedealsLeft 0\npile 2 table lit -1 - :\nundo\n")},
      {"an undo after a redo", replaced("redo\n", "redo\nundo\n")},
      {"a word unknown", replaced("undo\n", "unknown\n")},
  };
  for (const auto& [why, text] : cases) {
    EXPECT_FALSE(ParseKeptGame(text).has_value()) << why;
  }
}

}  // namespace
}  // namespace kelto
