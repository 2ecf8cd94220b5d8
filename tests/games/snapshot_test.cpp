// Every game's position is data: after random play a snapshot put back gives the same
// piles and the same pixels, Undo and Redo step exactly through the positions the player
// went through, Restart Deal deals the same cards again, and a kept game comes back as it
// was left. Each game of the registry on its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/catalogue.h"
#include "engine/kept_game.h"
#include "engine/pile_rules.h"
#include "games/gaps.h"
#include "games/golf.h"
#include "games/klondike_base.h"
#include "games/pyramid.h"
#include "games/spider.h"
#include "games/yukon.h"
#include "tests/support/game_test.h"

namespace kelto {

// A position as the kept game's file writes it, for failures worth reading.
void PrintTo(const Position& position, std::ostream* out) {
  KeptGame kept;
  kept.current = position;
  *out << '\n' << KeptGameText(kept);
}

namespace {

using testing::DifferentPixels;
using testing::GameTest;

// A kept game's history as its positions, the nearest first each way, and back.
struct Unfolded {
  std::vector<Position> past;
  Position current;
  std::vector<Position> future;
};

Unfolded Unfold(const KeptGame& kept) {
  return Unfolded{PositionsOf(kept.current, kept.past), kept.current,
                  PositionsOf(kept.current, kept.future)};
}

std::vector<PositionChange> Steps(const Position& current,
                                  const std::vector<Position>& nearestFirst) {
  std::vector<PositionChange> steps;
  const Position* neighbour = &current;
  for (const Position& position : nearestFirst) {
    steps.insert(steps.begin(), ChangeBetween(*neighbour, position));
    neighbour = &position;
  }
  return steps;
}

KeptGame Fold(KeptGame kept, const Unfolded& positions) {
  kept.current = positions.current;
  kept.past = Steps(positions.current, positions.past);
  kept.future = Steps(positions.current, positions.future);
  return kept;
}

// The ids of every game of the registry.
std::vector<int> EveryGame() {
  std::vector<int> ids;
  for (const GameRow& row : GameRegistry()) ids.push_back(row.id);
  return ids;
}

class SnapshotTest : public GameTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Ends of games are answered as the program does: a redeal, or a new deal.
    frame.answering = true;
    NewGame(table, GetParam(), 0);
    game = CurrentGame();
    ASSERT_NE(game, nullptr);
    Pump();
  }

  // The piles a player can reach: enabled, shown, and on the visible table.
  std::vector<Pile*> Reachable() const {
    std::vector<Pile*> piles;
    const TableItemList& items = table.Items();
    for (int i = 0; i < items.Count(); ++i) {
      TableItem& item = items.At(i);
      if (item.Kind() != PileKind || !item.IsEnabled() || !item.IsShown()) continue;
      const Point anchor = item.Anchor();
      if (anchor.x < 0 || anchor.y < 0 || anchor.x >= Width || anchor.y >= Height) continue;
      piles.push_back(static_cast<Pile*>(&item));
    }
    return piles;
  }

  // One thing a player might do: click or double-click a pile, or drag its top card or a
  // run from it onto another. A double click is two inputs, each of which may act: the
  // first click is followed by betweenClicks.
  void PlayStep(const std::function<void()>& betweenClicks = {}) {
    const std::vector<Pile*> piles = Reachable();
    auto below = [this](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    Pile& from = *piles[below(piles.size())];
    const std::size_t action = below(10);
    if (action < 3) {
      Click(TopOf(from));
    } else if (action == 3) {
      const Point at = TopOf(from);
      Click(at);
      Pump();
      if (betweenClicks) betweenClicks();
      DoubleClickPress(at.x, at.y);
      Release(at);
    } else if (!from.IsEmpty()) {
      int i = from.Count();
      while (i > 1 && from.CanDragRun(i - 1) && below(3) != 0) --i;
      // Mostly onto a pile that takes the card, so that play goes on.
      std::vector<Pile*> takers;
      for (Pile* pile : piles) {
        const Carried carried{&from, i, from.Cards().subspan(static_cast<std::size_t>(i - 1))};
        if (pile != &from && pile->Accepts(carried)) takers.push_back(pile);
      }
      const std::vector<Pile*>& to = takers.empty() || below(4) == 0 ? piles : takers;
      Drag(from, i, *to[below(to.size())]);
    }
    Pump();
    modals.clear();
  }
  // Plays until the position has changed by n actions, or the random play finds nothing
  // more to do; answers how many actions it made.
  int Play(int n) {
    int done = 0;
    for (int tries = 0; done < n && tries < 200 * n; ++tries) {
      const Position before = game->Capture();
      PlayStep();
      if (!(game->Capture() == before)) ++done;
    }
    return done;
  }

  std::unique_ptr<Bitmap> Pixels() { return Screen(); }
  void ExpectPixels(const Bitmap& expected, const char* what) {
    const std::unique_ptr<Bitmap> now = Screen();
    EXPECT_EQ(DifferentPixels(*now, expected, Rect{0, 0, Width, Height}, false), 0) << what;
  }
  // A new deal followed (a game won or over): what a test recorded no longer holds.
  bool DealtAfresh() const {
    return std::count(frame.commands.begin(), frame.commands.end(), NewGameCommand) > 0;
  }

  PatienceGame* game = nullptr;
  std::mt19937 random{static_cast<std::uint32_t>(7 + GetParam())};
};

TEST_P(SnapshotTest, TheGameNamesItsValues) {
  // Each by a name of its own, which is how the kept game's file tells them apart.
  std::set<std::string> names;
  for (const NamedValue& value : game->KeptValues()) {
    EXPECT_FALSE(value.name.empty());
    EXPECT_TRUE(names.insert(value.name).second) << value.name << " twice";
  }
  // Every pile on the table is part of the position.
  const Position position = game->Capture();
  int onTable = 0;
  for (int pile = 0; pile < position.PileCount(); ++pile) onTable += position.OnTable(pile) ? 1 : 0;
  int piles = 0;
  table.Items().ForEach([&piles](TableItem& item) { piles += item.Kind() == PileKind ? 1 : 0; });
  EXPECT_EQ(onTable, piles);
  EXPECT_TRUE(game->IsPossiblePosition(position));
}

TEST_P(SnapshotTest, ASnapshotPutBackGivesTheSamePilesAndPixels) {
  ASSERT_GT(Play(10), 0);
  const Position kept = game->Capture();
  const std::string text = TableText();
  const std::unique_ptr<Bitmap> pixels = Pixels();
  for (const bool glide : {false, true}) {
    SCOPED_TRACE(glide ? "gliding" : "at once");
    // A deal that offers nothing more is dealt anew: a snapshot fits every deal.
    if (Play(5) == 0) {
      game->Start();
      game->DealQuietly();
    }
    ASSERT_FALSE(game->Capture() == kept) << "play went on";
    ASSERT_TRUE(game->Restore(kept, glide));
    EXPECT_EQ(game->Capture(), kept);
    EXPECT_EQ(TableText(), text);
    ExpectPixels(*pixels, "the table as it was");
    EXPECT_TRUE(game->IsPossiblePosition(game->Capture()));
  }
}

TEST_P(SnapshotTest, UndoAndRedoStepThroughEveryPositionOfTheDeal) {
  const std::unique_ptr<Bitmap> dealt = Pixels();
  std::vector<Position> positions{game->Capture()};
  const auto record = [&] {
    if (!(game->Capture() == positions.back())) positions.push_back(game->Capture());
  };
  for (int step = 0; step < 1000 && positions.size() < 16; ++step) {
    PlayStep(record);
    if (DealtAfresh()) GTEST_SKIP() << "the random play ended the game";
    record();
  }
  ASSERT_GE(positions.size(), 8u) << "the play went somewhere";
  const std::unique_ptr<Bitmap> last = Pixels();
  game->SettleHistory();
  EXPECT_EQ(game->History().Past().size() + 1, positions.size());

  for (std::size_t k = positions.size() - 1; k > 0; --k) {
    ASSERT_TRUE(game->Undo());
    ASSERT_EQ(game->Capture(), positions[k - 1]) << "undo to position " << k - 1;
  }
  EXPECT_FALSE(game->Undo());
  ExpectPixels(*dealt, "the table as dealt");
  for (std::size_t k = 1; k < positions.size(); ++k) {
    ASSERT_TRUE(game->Redo());
    ASSERT_EQ(game->Capture(), positions[k]) << "redo to position " << k;
  }
  EXPECT_FALSE(game->Redo());
  ExpectPixels(*last, "the table as last played");

  // An action after an undo leaves nothing to redo.
  ASSERT_TRUE(game->Undo());
  ASSERT_EQ(Play(1), 1);
  game->SettleHistory();
  EXPECT_FALSE(game->CanRedo());
  EXPECT_TRUE(game->CanUndo());
}

TEST_P(SnapshotTest, RestartDealsTheSameCardsAndForgetsTheHistory) {
  const Position dealt = game->Capture();
  const std::vector<Card> pack = game->DealtPack();
  const std::uint32_t number = game->DealNumber();
  const std::unique_ptr<Bitmap> pixels = Pixels();
  ASSERT_GT(Play(10), 0);
  game->RestartDeal();
  Pump();
  game->SettleHistory();
  EXPECT_EQ(game->Capture(), dealt);
  EXPECT_EQ(game->DealtPack(), pack);
  EXPECT_EQ(game->DealNumber(), number);
  EXPECT_FALSE(game->CanUndo());
  EXPECT_FALSE(game->CanRedo());
  ExpectPixels(*pixels, "the table as dealt");
}

TEST_P(SnapshotTest, AKeptGameComesBackAsItWasLeft) {
  ASSERT_GE(Play(10), 3);
  ASSERT_TRUE(game->Undo());
  ASSERT_TRUE(game->Undo());
  const std::optional<KeptGame> kept = game->Keep();
  ASSERT_TRUE(kept.has_value());
  EXPECT_EQ(kept->future.size(), 2u);
  const std::optional<KeptGame> read = ParseKeptGame(KeptGameText(*kept));
  ASSERT_TRUE(read.has_value());
  ASSERT_EQ(*read, *kept);
  const std::string text = TableText();
  const std::unique_ptr<Bitmap> pixels = Pixels();

  // The next run: a new game object on the same table, under the same deal number.
  ASSERT_EQ(kept->deal, game->DealNumber());
  ASSERT_TRUE(ResumeGame(table, *read));
  game = CurrentGame();
  EXPECT_EQ(game->DealNumber(), kept->deal);
  EXPECT_EQ(game->Capture(), kept->current);
  EXPECT_EQ(game->History().Past(), kept->past);
  EXPECT_EQ(game->History().Future(), kept->future);
  EXPECT_EQ(TableText(), text);
  ExpectPixels(*pixels, "the table as it was left");
  ASSERT_TRUE(game->Redo());
  EXPECT_EQ(game->Capture(), Unfold(*kept).future.front());

  // One that does not fit the game is refused: other piles, or a card too many.
  Unfolded damaged = Unfold(*kept);
  Position fewer;
  for (int pile = 0; pile + 1 < damaged.current.PileCount(); ++pile) {
    fewer.AddPile(damaged.current.Cards(pile), damaged.current.OnTable(pile));
  }
  damaged.current = fewer;
  EXPECT_FALSE(ResumeGame(table, Fold(*kept, damaged)));
  damaged = Unfold(*kept);
  Position& oldest = damaged.past.back();
  oldest.Push(oldest.PileCount() - 1, kept->pack.front());
  oldest.Push(oldest.PileCount() - 1, kept->pack.front());
  KeptGame other = Fold(*kept, damaged);
  EXPECT_FALSE(ResumeGame(table, other));
  other = *kept;
  std::swap(other.pack.front(), other.pack.back());
  other.pack.back() = other.pack.front();
  EXPECT_FALSE(ResumeGame(table, other)) << "a pack with a card twice";
  other = *kept;
  other.deal = *kept->deal + 1;
  EXPECT_FALSE(ResumeGame(table, other)) << "a deal number that gives another pack";

  // Kept before deals had numbers: the game comes back under a new number from the
  // program's generator, and Restart Deal deals the kept cards again.
  other = *kept;
  other.deal.reset();
  SeedRandom(31);
  ASSERT_TRUE(ResumeGame(table, other));
  game = CurrentGame();
  EXPECT_EQ(game->DealNumber(), RandomSource(31).Next());
  Position renumbered = kept->current;
  renumbered.SetDeal(game->DealNumber());
  EXPECT_EQ(game->Capture(), renumbered);
  game->RestartDeal();
  EXPECT_EQ(game->DealtPack(), kept->pack);
  EXPECT_EQ(game->DealNumber(), RandomSource(31).Next());
}

// A kept game's file read back with damage done to one of its positions: each position,
// in play, to undo or to redo, holds exactly the packs' cards, none of them on a pile off
// the table, or the kept game is not taken up.
TEST_P(SnapshotTest, AKeptGameWithoutExactlyThePacksCardsIsRefused) {
  ASSERT_GE(Play(10), 3);
  ASSERT_TRUE(game->Undo());
  const std::optional<KeptGame> kept = game->Keep();
  ASSERT_TRUE(kept.has_value());
  ASSERT_FALSE(kept->past.empty());
  ASSERT_FALSE(kept->future.empty());

  // The top card of the first pile that has one, taken off it.
  const auto takeTop = [](Position& position) {
    for (int pile = 0; pile < position.PileCount(); ++pile) {
      if (!position.IsEmpty(pile)) return position.Pop(pile);
    }
    ADD_FAILURE() << "no card in the position";
    return NoCard;
  };
  const auto missing = [&takeTop](Position& position) { takeTop(position); };
  const auto twice = [&takeTop](Position& position) {
    const Card taken = takeTop(position);
    for (int pile = 0; pile < position.PileCount(); ++pile) {
      for (const Card card : position.Cards(pile)) {
        if (FaceDown(card) != FaceDown(taken)) {
          position.Push(pile, card);
          return;
        }
      }
    }
  };
  const auto offTable = [&takeTop](bool faceUp) {
    return [&takeTop, faceUp](Position& position) {
      const Card card = takeTop(position);
      // The pack pile, first in every position, left the table.
      position.SetOnTable(0, false);
      position.Push(0, faceUp ? FaceUp(card) : FaceDown(card));
    };
  };
  struct Damage {
    const char* why;
    std::function<void(Unfolded&)> apply;
  };
  const Damage damages[] = {
      {"as kept", [](Unfolded&) {}},
      {"a card missing in play", [&](Unfolded& u) { missing(u.current); }},
      {"a card missing from the first position to undo",
       [&](Unfolded& u) { missing(u.past.back()); }},
      {"a card missing from the next to redo", [&](Unfolded& u) { missing(u.future.front()); }},
      {"a card twice, another missing, in play", [&](Unfolded& u) { twice(u.current); }},
      {"a card twice in a position to undo", [&](Unfolded& u) { twice(u.past.front()); }},
      {"a card face up off the table", [&](Unfolded& u) { offTable(true)(u.current); }},
      {"a card face down off the table, to redo",
       [&](Unfolded& u) { offTable(false)(u.future.front()); }},
  };
  for (const Damage& damage : damages) {
    Unfolded positions = Unfold(*kept);
    damage.apply(positions);
    const KeptGame damaged = Fold(*kept, positions);
    // As the next run reads it: through the file's text.
    const std::optional<KeptGame> read = ParseKeptGame(KeptGameText(damaged));
    ASSERT_TRUE(read.has_value()) << damage.why << ": the form is whole";
    const bool asKept = damaged == *kept;
    EXPECT_EQ(ResumeGame(table, *read), asKept) << damage.why;
    game = CurrentGame();
    if (asKept) {
      EXPECT_EQ(game->Capture(), kept->current);
    }
  }
}

// The cards where a position of the game cannot hold them, one damage of each game's own
// in play, to undo and to redo: the packs' cards are all there, each once, but the game's
// rules say no play leaves them so, and the kept game is not taken up.
TEST_P(SnapshotTest, AKeptGameWithACardWhereItsPileCannotHoldItIsRefused) {
  ASSERT_GE(Play(10), 3);
  ASSERT_TRUE(game->Undo());
  const std::optional<KeptGame> kept = game->Keep();
  ASSERT_TRUE(kept.has_value());
  const GameRules* rules = game->Rules();
  ASSERT_NE(rules, nullptr);

  // The pile of index to that holds card, wherever it lies; moves it onto pile to.
  const auto moveCard = [](Position& p, Card card, int to, bool faceUp) {
    for (int pile = 0; pile < p.PileCount(); ++pile) {
      std::vector<Card> cards(p.Cards(pile).begin(), p.Cards(pile).end());
      const auto it = std::find_if(cards.begin(), cards.end(),
                                   [card](Card c) { return FaceDown(c) == FaceDown(card); });
      if (it == cards.end()) continue;
      cards.erase(it);
      p.SetCards(pile, cards);
      p.Push(to, faceUp ? FaceUp(card) : FaceDown(card));
      return;
    }
  };
  const auto topTo = [](Position& p, int from, int to, bool faceUp) {
    const Card card = p.Pop(from);
    p.Push(to, faceUp ? FaceUp(card) : FaceDown(card));
  };
  const Card five = MakeCard(4, Hearts);
  struct Damage {
    const char* why;
    std::function<void(Position&)> apply;
  };
  std::vector<Damage> damages;
  switch (GetParam()) {
    case 0:  // Solitaire
    case 1:  // Klondike
      damages = {
          {"a face-down card alone on a foundation",
           [&](Position& p) {
             topTo(p, KlondikeFamilyRules::HandIndex, KlondikeFamilyRules::FoundationIndex(1),
                   false);
           }},
          {"a Five alone on a foundation",
           [&](Position& p) { moveCard(p, five, KlondikeFamilyRules::FoundationIndex(2), true); }},
          {"a face-up card inside the hand",
           [&](Position& p) {
             p.Set(KlondikeFamilyRules::HandIndex, 1,
                   FaceUp(p.At(KlondikeFamilyRules::HandIndex, 1)));
           }},
          {"a face-down card on the waste",
           [&](Position& p) {
             topTo(p, KlondikeFamilyRules::HandIndex, KlondikeFamilyRules::WasteIndex, false);
           }},
      };
      break;
    case 2:  // Pyramid
      damages = {
          {"two cards on one place of the pyramid",
           [&](Position& p) {
             topTo(p, PyramidRules::HandIndex, PyramidRules::LayoutIndex(28), true);
           }},
          {"the apex emptied under the rows that cover it",
           [&](Position& p) {
             topTo(p, PyramidRules::LayoutIndex(1), PyramidRules::DiscardIndex, true);
           }},
      };
      break;
    case 3:  // Golf
      damages = {
          {"a face-up card in the stock",
           [&](Position& p) {
             p.Set(GolfRules::StockIndex, 1, FaceUp(p.At(GolfRules::StockIndex, 1)));
           }},
          {"a sixth card on a column",
           [&](Position& p) { topTo(p, GolfRules::StockIndex, GolfRules::ColumnIndex(1), true); }},
      };
      break;
    case 4:  // Gaps
      damages = {
          {"an Ace back among the places",
           [&](Position& p) {
             for (int place = 1; place <= GapsPositions; ++place) {
               if (p.IsEmpty(GapsRules::PositionIndex(place))) {
                 topTo(p, GapsRules::OutOfPlayIndex, GapsRules::PositionIndex(place), true);
                 return;
               }
             }
           }},
      };
      break;
    case 5:  // Spider
      damages = {
          {"a mixed run on the discard row",
           [&](Position& p) {
             // Thirteen cards from wherever they lie first: the hand, then the columns.
             for (int k = 0, from = SpiderRules::HandIndex; k < 13; ++k) {
               while (p.IsEmpty(from)) ++from;
               topTo(p, from, SpiderRules::DiscardIndex(1), true);
             }
           }},
      };
      break;
    case 6:  // Yukon
      damages = {
          {"a Five alone on a foundation",
           [&](Position& p) { moveCard(p, five, YukonRules::FoundationIndex(1), true); }},
          {"a face-down card over a face-up one",
           [&](Position& p) {
             topTo(p, YukonRules::TableauIndex(7), YukonRules::TableauIndex(2), false);
           }},
      };
      break;
    default:
      GTEST_SKIP() << "no damages for this game";
  }
  for (const Damage& damage : damages) {
    for (const char* where : {"in play", "to undo", "to redo"}) {
      SCOPED_TRACE(std::string(damage.why) + ", " + where);
      Unfolded positions = Unfold(*kept);
      Position& damaged = where[0] == 'i'   ? positions.current
                          : where[3] == 'u' ? positions.past.front()
                                            : positions.future.front();
      damage.apply(damaged);
      // Every card is still there once: it is the rules that refuse the position.
      ASSERT_TRUE(HoldsPacksExactly(damaged, game->PackCount()));
      EXPECT_FALSE(rules->IsPossible(damaged));
      const std::optional<KeptGame> read = ParseKeptGame(KeptGameText(Fold(*kept, positions)));
      ASSERT_TRUE(read.has_value()) << "the form is whole";
      EXPECT_FALSE(ResumeGame(table, *read));
      game = CurrentGame();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryGame, SnapshotTest, ::testing::ValuesIn(EveryGame()),
                         [](const ::testing::TestParamInfo<int>& info) {
                           std::string name(CatalogueName(info.param));
                           // Test names are made of letters, digits and underscores.
                           for (char& ch : name) {
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace kelto
