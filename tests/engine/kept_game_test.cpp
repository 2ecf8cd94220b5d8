// Reading a kept game's file costs what its size allows: files made to take far more than
// that (many piles, long piles, steps that copy a position and change nothing) are refused
// before they are copied, one game's limits at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cards/card_text.h"
#include "engine/catalogue.h"
#include "engine/kept_game.h"
#include "games/solitaire.h"
#include "games/spider.h"

namespace kelto {
namespace {

std::vector<Card> Packs(int gameId) {
  std::vector<Card> pack;
  for (int copy = 0; copy < CataloguePacks(gameId); ++copy) {
    for (int suit = Clubs; suit <= Spades; ++suit) {
      for (int rank = Ace; rank <= King; ++rank) pack.push_back(MakeCard(rank, suit));
    }
  }
  return pack;
}

// A kept game of gameId whose position lays the packs' cards out on piles piles, the
// first cards cards of them on the first pile, with one step each way.
KeptGame Kept(int gameId, std::size_t piles = 4, std::size_t cards = 0) {
  KeptGame kept;
  kept.gameId = gameId;
  kept.pack = Packs(gameId);
  std::vector<Card> rest = kept.pack;
  Position current;
  current.AddPile(
      std::vector<Card>(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(cards)));
  rest.erase(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(cards));
  current.AddPile(rest);
  while (static_cast<std::size_t>(current.PileCount()) < piles) current.AddPile({});
  Position before = current;
  before.SetMarkerLit(1, true);
  Position after = current;
  after.SetExtra(after.PileCount() - 1, 1);
  kept.current = current;
  kept.past = {ChangeBetween(current, before)};
  kept.future = {ChangeBetween(current, after)};
  return kept;
}

// Adds card to pile as step leaves it (base being the position the step applies to).
void AddToStep(PositionChange& step, const Position& base, int pile, Card card) {
  auto it = std::find_if(step.piles.begin(), step.piles.end(),
                         [pile](const PileChange& change) { return change.index == pile; });
  if (it == step.piles.end()) {
    it = step.piles.insert(
        std::find_if(step.piles.begin(), step.piles.end(),
                     [pile](const PileChange& change) { return change.index > pile; }),
        PileChange{static_cast<std::uint16_t>(pile), base.StateOf(pile), base.OnTable(pile)});
  }
  it->state.cards.push_back(card);
}

std::string Replaced(std::string text, std::string_view from, std::string_view to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The text of a kept game whose history is steps steps back, each lighting or darkening
// the marker of its first pile: the least a step can change.
std::string Alternating(const KeptGame& base, std::size_t steps) {
  KeptGame kept = base;
  GameHistory history;
  Position step = base.current;
  step.SetMarkerLit(0, steps % 2 == 0);
  history.Begin(step);
  for (std::size_t i = steps - 1; i > 0; --i) {
    step.SetMarkerLit(0, i % 2 == 0);
    history.Settle(step);
  }
  history.Settle(base.current);
  kept.past = history.Past();
  kept.future.clear();
  return KeptGameText(kept);
}

// The two kinds of file that once took gigabytes to read: a position of many piles, or of
// one very long pile, followed by steps that each copy the position whole and change
// nothing.
std::string WithoutHistory(int gameId) {
  KeptGame kept = Kept(gameId, 2);
  kept.past.clear();
  kept.future.clear();
  return KeptGameText(kept);
}

std::string ManyPilesCopied() {
  std::string text = WithoutHistory(SolitaireId);
  std::string piles;
  for (int i = 2; i < 39000; ++i) piles += "pile " + std::to_string(i) + " table dark 0 - :\n";
  text.insert(text.find('\n', text.find("pile 1 ")) + 1, piles);
  std::string steps;
  for (int i = 0; i < 2000; ++i) steps += "undo\n";
  for (int i = 0; i < 2000; ++i) steps += "redo\n";
  return Replaced(text, "end\n", steps + "end\n");
}

std::string LongPileCopied() {
  std::string text = WithoutHistory(SolitaireId);
  std::string cards;
  for (int i = 0; i < 990000; ++i) cards += " AC-";
  text.insert(text.find("\npile 1 "), cards);
  std::string steps;
  for (int i = 0; i < 1000; ++i) steps += "undo\n";
  return Replaced(text, "end\n", steps + "end\n");
}

struct Crafted {
  std::string why;
  std::string text;
  bool read;
};

TEST(KeptGameLimits, EachIsTheGamesOwnOrAFixedBoundAndRefusedBeyond) {
  std::vector<Crafted> cases;
  for (const int id : {SolitaireId, SpiderId}) {
    const std::string game = " (" + std::string(CatalogueName(id)) + ")";
    const std::size_t packCards = Packs(id).size();
    const auto add = [&](const std::string& why, std::string text, bool read) {
      cases.push_back(Crafted{why + game, std::move(text), read});
    };
    const std::string good = KeptGameText(Kept(id));
    add("as written", good, true);

    // Piles: as many as any game has, and no more.
    add("the most piles a position may hold", KeptGameText(Kept(id, MaxKeptPiles)), true);
    add("a pile more", KeptGameText(Kept(id, MaxKeptPiles + 1)), false);

    // Cards: the packs' cards of the game named, in the pack and in every position.
    KeptGame kept = Kept(id);
    kept.current.Push(2, MakeCard(Ace, Spades));
    add("a card more than the packs hold in the position", KeptGameText(kept), false);
    kept = Kept(id);
    AddToStep(kept.past[0], kept.current, 2, MakeCard(Ace, Spades));
    add("a card more in a step", KeptGameText(kept), false);
    kept = Kept(id);
    kept.pack.push_back(MakeCard(Ace, Spades));
    add("a card more in the pack", KeptGameText(kept), false);
    kept.pack.resize(packCards - 1);
    add("a card fewer in the pack", KeptGameText(kept), false);
    add("all of the packs on one pile", KeptGameText(Kept(id, 4, packCards)), true);
    std::string cards;
    for (std::size_t i = 0; i <= packCards; ++i) cards += " AS-";
    add("one pile with more cards than the packs",
        Replaced(good, "pile 2 table dark 0 - :\n", "pile 2 table dark 0 - :" + cards + "\n"),
        false);
    // A step gives its piles in order: one may take cards before the next gives them up.
    kept = Kept(id, 4, 1);
    Position moved = kept.current;
    moved.SetMarkerLit(1, true);
    std::vector<Card> second(moved.Cards(1).begin(), moved.Cards(1).end());
    moved.Push(0, second.front());
    second.erase(second.begin());
    moved.SetCards(1, second);
    kept.past[0] = ChangeBetween(kept.current, moved);
    add("a step that moves a card to an earlier pile", KeptGameText(kept), true);

    // Steps: each changes something, as every action recorded does.
    kept = Kept(id);
    kept.past[0] = ChangeBetween(kept.current, kept.current);
    add("a step that changes nothing", KeptGameText(kept), false);
    add("a step with a pile as it was", Replaced(good, "undo\n", "undo\npile 0 table dark 0 - :\n"),
        false);
    kept = Kept(id);
    kept.past[0] = PositionChange{{}, {{"Left", 1}}};
    kept.current.Values() = {{"Left", 2}};
    kept.future[0].values = {{"Left", 2}};
    add("a step that changes a value only", KeptGameText(kept), true);
    add("the most steps kept", Alternating(Kept(id, 2), MaxKeptSteps), true);
    add("a step more",
        Replaced(Alternating(Kept(id, 2), MaxKeptSteps), "end\n",
                 "undo\npile 0 table lit 0 - :\nend\n"),
        false);

    // Values: a few, with short names.
    kept = Kept(id);
    for (std::size_t i = 0; i <= MaxKeptValues; ++i) {
      kept.current.Values().push_back({"V" + std::to_string(i), 0});
    }
    add("a value more than a game keeps", KeptGameText(kept), false);
    kept.current.Values() = {{std::string(MaxKeptValueName + 1, 'V'), 0}};
    add("a value's name too long", KeptGameText(kept), false);

    // Memory: a step is held by what it changes, so a large position a small step at a
    // time costs what its steps change, however many piles it has.
    add("many large positions each a small step apart", Alternating(Kept(id, 64), 1000), true);
    add("as many small positions", Alternating(Kept(id, 8), 1000), true);
  }
  cases.push_back(
      {"a game the catalogue does not have",
       Replaced(KeptGameText(Kept(SolitaireId)), "game 0", "game " + std::to_string(GameCount())),
       false});
  cases.push_back({"a position of 39000 piles copied by 4000 steps", ManyPilesCopied(), false});
  cases.push_back({"a pile of 990000 cards copied by 1000 steps", LongPileCopied(), false});

  for (const Crafted& crafted : cases) {
    const std::optional<KeptGame> kept = ParseKeptGame(crafted.text);
    EXPECT_EQ(kept.has_value(), crafted.read) << crafted.why;
    if (!kept) continue;
    // Whatever is read takes no more than its stated share of the file's size.
    std::size_t bytes = KeptPositionBytes(kept->current);
    for (const PositionChange& step : kept->past) bytes += KeptChangeBytes(step);
    for (const PositionChange& step : kept->future) bytes += KeptChangeBytes(step);
    EXPECT_LE(bytes, KeptGameMemoryMultiple * crafted.text.size()) << crafted.why;
  }
}

// The deal's time of play and moves come back as they were kept; a file kept before play
// was timed (the fuzzer's seeds are such files) has neither and is read all the same.
TEST(KeptGamePlay, TheTimeAndMovesOfTheDealComeBack) {
  KeptGame kept = Kept(SolitaireId);
  kept.deal = 17;
  kept.current.SetDeal(17);
  const std::string untimed = KeptGameText(kept);
  EXPECT_EQ(untimed.find("\nplay "), std::string::npos);
  kept.playedMs = 65'432;
  kept.moves = 17;
  const std::string timed = KeptGameText(kept);
  EXPECT_NE(timed.find("\ndeal 17\nplay 65432 moves 17\npack "), std::string::npos) << timed;
  EXPECT_EQ(ParseKeptGame(timed), kept);
  const std::optional<KeptGame> old = ParseKeptGame(untimed);
  ASSERT_TRUE(old.has_value());
  EXPECT_FALSE(old->playedMs.has_value() || old->moves.has_value());
  for (const char* bad : {"play 65432 moves\n", "play 65432\n", "play -1 moves 17\n",
                          "play 65432 moves 17 more\n", "play 65432 turns 17\n"}) {
    EXPECT_FALSE(ParseKeptGame(Replaced(timed, "play 65432 moves 17\n", bad)).has_value()) << bad;
  }
}

// The fuzzer starts from kept games the program wrote in play, one of each game: each is
// still one that it reads.
TEST(KeptGameLimits, TheFuzzersSeedsAreKeptGamesOfEveryGame) {
  const char* source = std::getenv("KELTO_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  std::vector<int> games;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(source) + "/fuzz/kept_game_seeds")) {
    std::ifstream file(entry.path(), std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(file), {}};
    const std::optional<KeptGame> kept = ParseKeptGame(text);
    ASSERT_TRUE(kept.has_value()) << entry.path();
    EXPECT_FALSE(kept->past.empty() || kept->future.empty()) << entry.path();
    games.push_back(kept->gameId);
  }
  std::sort(games.begin(), games.end());
  EXPECT_EQ(games, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
}

}  // namespace
}  // namespace kelto
