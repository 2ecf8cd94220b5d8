/*
 * Checks what patience games share: building, laying out, dealing, judging, recording and
 * clearing, first on small probe games and then on real ones. A probe is laid out on the fixture's
 * table, started so that it has a pack, and dealt quietly; its public fields then decide what
 * CheckState finds. Judgements and commands are posted, so they reach the fixture's frame only
 * when the test pumps messages. Later tests go through NewGame and CreateGame, and the last ones
 * log what move watchers are told. The sound switch, the clock, the current game and the watchers
 * outlive a single game, so tests set them or put them back themselves.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/catalogue.h"
#include "engine/game_factory.h"
#include "games/klondike.h"
#include "games/solitaire.h"
#include "games/spider.h"
#include "tests/support/game_test.h"

namespace kelto {
namespace {

using testing::FrameProbe;
using testing::GameTest;

// A game whose judgement a test sets, with one pile that is dealt a few cards.
class ProbeGame : public PatienceGame {
 public:
  // With its column added, the probe has two items on the table, the sizer and this pile.
  ProbeGame(TableWindow& table, int gameId) : PatienceGame(table, gameId) {
    column = &MakePile<RunPile>();
    AddPile(*column);
  }

  // The judgements read plain fields, so a test can change the outcome in the middle of a game.
  std::int32_t MaxVariation() const override { return maxVariation; }
  bool IsWon() const override { return won; }
  bool IsBlocked() const override { return blocked; }
  bool IsGameOver() const override { return over; }
  void OnGameEnd() override { ++gameEnds; }
  void Deal() override {
    // The switch is noted while the deal runs, since DealQuietly has put it back by the time it
    // returns.
    soundDuringDeal = SoundOn();
    // The cards come from the pack pile, so Start has to fill it before a deal.
    for (int k = 0; k < 3; ++k) PackPileOf()->DealTopCardTo(*column, true);
  }

  RunPile* column = nullptr;
  std::int32_t maxVariation = 0;
  bool won = false;
  bool blocked = false;
  bool over = false;
  int gameEnds = 0;
  // It starts as true so that a deal that never ran cannot pass for a muted one.
  bool soundDuringDeal = true;
};

class GameBaseTest : public GameTest {
 protected:
  ProbeGame& MakeProbe(int gameId = SolitaireId) {
    // The new game is built before the pointer lets go of the old one. Loops that make several
    // probes therefore call RemovePiles and reset the pointer first, so that two games never share
    // the table.
    ownGame = std::make_unique<ProbeGame>(table, gameId);
    // The layout is asked of the finished object. In the base constructor a virtual call such as
    // LayoutColumns would not yet reach the derived game's override.
    ownGame->LayOutTable();
    return static_cast<ProbeGame&>(*ownGame);
  }
  int PackPilesOnTable() const {
    int n = 0;
    // The cast gives null for items of other types, so only pack piles are counted.
    table.Items().ForEach([&n](TableItem& item) { n += dynamic_cast<PackPile*>(&item) ? 1 : 0; });
    return n;
  }
};

// Before Start there are only the sizer, at index 0, and the probe's column. The pack does not
// exist yet, and the variation is the standard one.
TEST_F(GameBaseTest, ConstructionPutsTheSizerFirstAndBindsTheTable) {
  ProbeGame& game = MakeProbe();
  EXPECT_EQ(table.Game(), &game);
  ASSERT_EQ(table.Items().Count(), 2);
  EXPECT_EQ(&table.Items().At(0), &game.Sizer());
  EXPECT_TRUE(game.column->IsEnabled());
  EXPECT_EQ(game.Pack(), nullptr);
  EXPECT_EQ(game.CurrentVariation(), 0);
}

// A game on a grid of its own (ten columns ask for smaller cards than the default six)
// with two outlined places whose piles note the card width whenever they are placed or
// painted: one put on the table as a pile, one as a plain item.
class WideGame : public PatienceGame {
 public:
  class NotingPile : public RunPile {
   public:
    // The width is noted before the base class acts, so the list holds the card size in force when
    // each placing or painting began.
    std::int32_t Relayout(std::int32_t tableWidth, std::int32_t tableHeight) override {
      widths.push_back(CardWidth());
      return RunPile::Relayout(tableWidth, tableHeight);
    }
    void Draw(DeviceContext& dc, std::int32_t x, std::int32_t y) override {
      widths.push_back(CardWidth());
      RunPile::Draw(dc, x, y);
    }
    std::vector<std::int32_t> widths;
  };

  explicit WideGame(TableWindow& table) : PatienceGame(table, SolitaireId) {
    // The loop variable is a reference to the array's pointer, so the assignment fills places
    // itself. In the first round place is places[0] and gets x 100; in the second it differs and
    // gets 300.
    for (NotingPile*& place : places) {
      place = &MakePile<NotingPile>();
      place->SetOutlined(true);
      place->MoveTo(place == places[0] ? 100 : 300, 200);
    }
    AddPile(*places[0]);
    Table().AddItem(*places[1]);
  }
  std::uint16_t LayoutColumns() const override { return 10; }

  NotingPile* places[2] = {};
};

TEST_F(GameBaseTest, APileIsPlacedAndPaintedOnlyAtItsGamesOwnCardSize) {
  // The expected width comes from the same fitting call the default grid uses below, with ten
  // columns instead of the default number.
  const std::uint16_t own = TheCardMetrics().FitCardWidth(10, DefaultLayoutRows, DefaultCardGap,
                                                          Width, Height, TableMargin);
  // If both grids gave the same width, a pile placed at the wrong size could not be told from a
  // right one, so the test stops here.
  ASSERT_NE(own, TheCardMetrics().FitCardWidth(DefaultLayoutColumns, DefaultLayoutRows,
                                               DefaultCardGap, Width, Height, TableMargin));
  ownGame = std::make_unique<WideGame>(table);
  auto& game = static_cast<WideGame&>(*ownGame);
  game.LayOutTable();
  EXPECT_EQ(CardWidth(), own);
  for (const WideGame::NotingPile* place : game.places) {
    // A pile that was never placed or painted would have no widths, and the loop below would pass
    // without checking anything.
    ASSERT_FALSE(place->widths.empty());
    for (const std::int32_t width : place->widths) EXPECT_EQ(width, own);
  }
}

TEST_F(GameBaseTest, StartTwiceLeavesOneFullFaceDownPack) {
  // Spider's catalogue row asks for two packs.
  ProbeGame& game = MakeProbe(SpiderId);
  // The second Start has to replace the first pack, not add to it: two packs make 2 x 52 = 104
  // cards, not 208.
  game.Start();
  game.Start();
  const CardStack* pack = game.Pack();
  ASSERT_NE(pack, nullptr);
  EXPECT_EQ(pack->Count(), 104);
  EXPECT_EQ(pack->Capacity(), 104);
  std::map<Card, int> seen;
  // Cards in a stack are counted from 1, so the loop includes Count().
  for (int i = 1; i <= pack->Count(); ++i) {
    EXPECT_TRUE(IsFaceDown(pack->CardAt(i)));
    ++seen[pack->CardAt(i)];
  }
  // Every card lies face down, so equal cards share one key: 52 keys with two cards each.
  EXPECT_EQ(seen.size(), 52u);
  for (const auto& [card, n] : seen) EXPECT_EQ(n, 2) << int(card);
  EXPECT_EQ(PackPilesOnTable(), 1);
  EXPECT_EQ(game.PackPileOf()->Stack(), pack);
}

TEST_F(GameBaseTest, PackPileLiesBottomCentreAndStaysAloneAfterADealOfEveryCard) {
  ProbeGame& game = MakeProbe();
  game.Start();
  const Rect bounds = game.PackPileOf()->Bounds();
  // The added 1 rounds a half pixel up. On a table 800 wide, a card of 71 gives 730 / 2 = 365,
  // where 729 / 2 would give 364; a card of 70 gives 365 either way.
  EXPECT_EQ(bounds.left, (Width + 1 - CardWidth()) / 2);
  EXPECT_EQ(bounds.bottom, Height - TableMargin);
  EXPECT_TRUE(game.PackPileOf()->IsShown());
  EXPECT_FALSE(game.PackPileOf()->IsEnabled());
  game.DealQuietly();
  // Starting again after a deal must bring back one pack pile, not set a second beside the first.
  game.Start();
  EXPECT_EQ(PackPilesOnTable(), 1);
}

TEST_F(GameBaseTest, SetVariationKeepsWithinTheGamesVariations) {
  ProbeGame& game = MakeProbe();
  game.maxVariation = 1;
  // A number out of range becomes 0 and is not cut to the nearest one. The 2 comes right after a
  // stored 1, so the 0 also shows that the call is not simply ignored.
  const std::pair<std::int32_t, std::int32_t> cases[] = {{0, 0}, {1, 1}, {2, 0}, {-1, 0}};
  for (const auto& [given, stored] : cases) {
    game.SetVariation(given);
    EXPECT_EQ(game.CurrentVariation(), stored) << given;
  }
  game.maxVariation = 0;
  game.SetVariation(1);
  EXPECT_EQ(game.CurrentVariation(), 0);
}

TEST_F(GameBaseTest, CheckStatePostsOneJudgementUntilItIsShown) {
  struct Case {
    bool won, over, blocked;
    std::vector<std::uint32_t> posted;
  };
  // The cases give the order of judgement: a win hides the other two, and a finished game hides a
  // blocked one.
  const Case cases[] = {
      {true, true, true, {GameWonMessage}},
      {false, true, true, {GameOverMessage}},
      {false, false, true, {GameBlockedMessage}},
      {false, false, false, {}},
  };
  for (const Case& c : cases) {
    ProbeGame& game = MakeProbe();
    game.won = c.won;
    game.over = c.over;
    game.blocked = c.blocked;
    frame.judgements.clear();
    // The second call finds the first judgement still waiting and posts nothing more.
    game.CheckState();
    game.CheckState();
    Pump();
    EXPECT_EQ(frame.judgements, c.posted) << c.won << c.over << c.blocked;
    // The table outlives each probe, so its piles are taken off before the game is destroyed and
    // the next one is built.
    ownGame->RemovePiles();
    ownGame.reset();
  }
}

TEST_F(GameBaseTest, AJudgementShownOrANewDealLetsTheNextOneBePosted) {
  ProbeGame& game = MakeProbe();
  game.won = true;
  game.CheckState();
  EXPECT_TRUE(game.JudgementPending());
  // Showing the result clears the waiting mark. The probe still counts as won, so the next
  // CheckState posts again.
  game.ShowWon();
  EXPECT_FALSE(game.JudgementPending());
  game.CheckState();
  EXPECT_TRUE(game.JudgementPending());
  game.Start();
  EXPECT_FALSE(game.JudgementPending());
  game.CheckState();
  game.CheckState();
  Pump();
  // Three of the four calls post: the first, the one after ShowWon and the one after Start. The
  // last finds a judgement waiting. Start clears the mark but does not take back the message
  // already posted.
  EXPECT_EQ(frame.judgements, std::vector<std::uint32_t>(3, GameWonMessage));
}

TEST_F(GameBaseTest, EndOfGameBoxes) {
  struct Case {
    // The lambdas capture nothing, so they convert to plain function pointers and one table can
    // name the three calls.
    void (*show)(ProbeGame&);
    const char* caption;
    const char* text;
    const char* icon;
    int gameEnds;
  };
  // Winning and losing both end the game and call OnGameEnd once. A blocked game only shows its
  // box, so its count stays 0, yet it too asks for a new game.
  const Case cases[] = {
      {[](ProbeGame& g) { g.ShowWon(); }, "Congratulations!", "You won this game!", "", 1},
      {[](ProbeGame& g) { g.ShowGameOver(); }, "Game Over", "Play is blocked.", "error", 1},
      {[](ProbeGame& g) { g.ShowBlocked(); }, "Blocked!", "Play is blocked.", "error", 0},
  };
  for (const Case& c : cases) {
    ProbeGame& game = MakeProbe();
    modals.clear();
    frame.commands.clear();
    c.show(game);
    // The test has to stop here if there is no box, because the lines below read modals[0].
    ASSERT_EQ(modals.size(), 1u) << c.caption;
    EXPECT_EQ(modals[0].kind, ModalKind::MessageBox);
    EXPECT_EQ(modals[0].caption, c.caption);
    EXPECT_EQ(modals[0].Text(-1), c.text);
    EXPECT_EQ(modals[0].Icon(), c.icon);
    EXPECT_EQ(game.gameEnds, c.gameEnds) << c.caption;
    // The box comes first; the new deal is asked for only when it is closed.
    EXPECT_TRUE(frame.commands.empty());
    Pump();
    EXPECT_EQ(frame.commands, std::vector<std::uint16_t>{NewGameCommand}) << c.caption;
    ownGame->RemovePiles();
    ownGame.reset();
  }
}

TEST_F(GameBaseTest, TheWinClapsToTheEndOnlyWithSoundOn) {
  for (bool sound : {true, false}) {
    ProbeGame& game = MakeProbe();
    SoundLog log;
    SetSoundOn(sound);
    game.ShowWon();
    // With sound on, exactly one clap is expected, in the mode that plays to its end before
    // returning. With sound off, nothing may be played at all.
    const std::vector<SoundLog::Entry> expected =
        sound ? std::vector<SoundLog::Entry>{{"GOLF_CLAP", SoundMode::Sync}}
              : std::vector<SoundLog::Entry>{};
    EXPECT_EQ(log.Plays(), expected) << sound;
    ownGame->RemovePiles();
    ownGame.reset();
  }
}

// One action is all that changed between two inputs of the player. Nothing is recorded
// while a card is carried, nor while an end of the game waits to be shown: that belongs
// to the action before it, and nothing can be taken back under it.
TEST_F(GameBaseTest, TheHistoryRecordsBetweenInputsOnlyAtRest) {
  ProbeGame& game = MakeProbe();
  game.LayOutTable();
  game.Start();
  game.DealQuietly();
  // This is the position that the undo at the end has to give back.
  const Position dealt = game.Capture();
  const Point top = TopOf(*game.column);
  // Pressing on the top card picks it up, and SettleHistory then has to leave the half-made move
  // alone.
  Press(top);
  ASSERT_TRUE(IsDragging());
  game.SettleHistory();
  EXPECT_FALSE(game.CanUndo()) << "a card in the air is no position";
  // The card is let go 200 pixels to the right and 150 down, where nothing takes it, so it returns
  // to its column and the position equals the dealt one.
  MoveMouse(Point{top.x + 200, top.y + 150});
  Release(Point{top.x + 200, top.y + 150});
  ASSERT_FALSE(IsDragging());
  game.SettleHistory();
  EXPECT_FALSE(game.CanUndo()) << "a card that went back changed nothing";

  // Turning the top card is a real change, but the win noted by CheckState is still waiting to be
  // shown. Until then the change is not recorded, Undo refuses and Keep gives nothing.
  game.column->FlipTopCard(0);
  game.won = true;
  game.CheckState();
  game.SettleHistory();
  EXPECT_FALSE(game.CanUndo());
  EXPECT_FALSE(game.Undo());
  EXPECT_FALSE(game.Keep().has_value()) << "a game about to end is not kept";
  // Showing a result ends the wait, here even with another box than the one for the win that was
  // posted. The turned card is then recorded as one action and can be taken back.
  game.ShowBlocked();
  game.SettleHistory();
  EXPECT_TRUE(game.CanUndo());
  ASSERT_TRUE(game.Undo());
  EXPECT_TRUE(game.Capture() == dealt);
}

TEST_F(GameBaseTest, DealQuietlyMutesTheDealAndRestoresTheSwitch) {
  // Both settings are tried, because a deal that simply turned the sound on afterwards would pass
  // with the first alone.
  for (bool sound : {true, false}) {
    ProbeGame& game = MakeProbe();
    SoundLog log;
    SetSoundOn(sound);
    game.Start();
    game.DealQuietly();
    EXPECT_FALSE(game.soundDuringDeal);
    EXPECT_EQ(SoundOn(), sound);
    EXPECT_TRUE(log.Plays().empty());
    EXPECT_EQ(game.column->Count(), 3);
    ownGame->RemovePiles();
    ownGame.reset();
  }
}

TEST_F(GameBaseTest, RemovePilesEmptiesAndHidesEveryPileAndTheTable) {
  ProbeGame& game = MakeProbe();
  game.Start();
  game.DealQuietly();
  game.RemovePiles();
  // The sizer goes too, so the table is left with no items. The game keeps its pile objects, which
  // is why the column and the pack pile can still be asked for their counts.
  EXPECT_EQ(table.Items().Count(), 0);
  EXPECT_EQ(game.column->Count(), 0);
  EXPECT_FALSE(game.column->IsShown());
  EXPECT_EQ(game.PackPileOf()->Count(), 0);
}

class NewGameTest : public GameTest {};

TEST_F(NewGameTest, ReplacesTheGameAndDealsIt) {
  NewGame(table, SolitaireId, 1);
  PatienceGame* first = CurrentGame();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->CurrentVariation(), 1);
  EXPECT_EQ(table.Game(), first);
  // The first game is replaced by this call, so the pointer first must not be used after it.
  NewGame(table, SolitaireId, 0);
  PatienceGame* second = CurrentGame();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(table.Game(), second);
  EXPECT_EQ(second->CurrentVariation(), 0);
  // Only the new game's items are on the table: its sizer, 7 tableaus, 4 foundations, the
  // hand and the waste (the pack pile went when its cards moved onto the hand).
  ASSERT_EQ(table.Items().Count(), 14);
  EXPECT_EQ(&table.Items().At(0), &second->Sizer());
  int cards = 0;
  // Only items of PileKind may be cast to Pile; the sizer is on the same list and has no cards to
  // count.
  table.Items().ForEach([&cards](TableItem& item) {
    if (item.Kind() == PileKind) cards += static_cast<Pile&>(item).Count();
  });
  EXPECT_EQ(cards, 52);
}

TEST_F(NewGameTest, LaysTheTableOutForTheNewGamesGrid) {
  NewGame(table, SolitaireId, 0);
  // Eight columns and four rows of cards must fit 800 x 600 with 5-pixel gaps and margins.
  const std::uint16_t w = CardWidth();
  const std::uint16_t h = CardHeight();
  // Eight columns have seven gaps of 5 between them, which makes 35, and the two margins take 10.
  // At 800 wide this allows cards up to 94 pixels, since 8 x 94 + 35 = 787 fits in 790. Four rows
  // have three gaps, which makes 15.
  EXPECT_LE(8 * w + 35, Width - 10);
  EXPECT_LE(4 * h + 15, Height - 10);
  EXPECT_EQ(w, TheCardMetrics().FitCardWidth(8, 4, 5, Width, Height, 5));
}

TEST_F(NewGameTest, TheTableShowsTheNewGameAsAFreshPaintWould) {
  // The piles are first put on the table at the card size of the default grid, then laid
  // out anew for Solitaire's; nothing of the first placement may stay on the screen.
  NewGame(table, SolitaireId, 0);
  // The window's pixels are what the steps of NewGame left on the screen. The same items are then
  // painted once into an empty bitmap and compared with them.
  const std::unique_ptr<Bitmap> screen = WindowPixels(table.Handle());
  Bitmap fresh(Width, Height);
  DeviceContext dc(fresh);
  table.PaintItems(dc, Rect{0, 0, Width, Height});
  int different = 0;
  // Differing pixels are counted, so a failure gives one number instead of a message for each
  // pixel.
  for (std::int32_t y = 0; y < Height; ++y) {
    for (std::int32_t x = 0; x < Width; ++x)
      different += screen->PixelAt(x, y) != fresh.PixelAt(x, y);
  }
  EXPECT_EQ(different, 0);
}

TEST_F(NewGameTest, AnUnknownIdLeavesNoGame) {
  NewGame(table, SolitaireId, 0);
  // GameCount() lies just past the last id. The game in play goes even though none takes its
  // place, and the table is left without items and without a game.
  NewGame(table, GameCount(), 0);
  EXPECT_EQ(CurrentGame(), nullptr);
  EXPECT_EQ(table.Items().Count(), 0);
  EXPECT_EQ(table.Game(), nullptr);
}

TEST_F(NewGameTest, ClearPilesSlowlyEmptiesOnePileAfterAnotherAndKeepsTheItems) {
  NewGame(table, SolitaireId, 0);
  PatienceGame& game = *CurrentGame();
  const int items = table.Items().Count();
  // After the deal the seven tableaus and the hand hold cards; the rest are empty.
  const std::uint32_t took = TimeOf([&game] { game.ClearPilesSlowly(); });
  // One pause belongs to each pile that held cards: seven tableaus and the hand make 8. The empty
  // foundations and the waste add no time.
  EXPECT_EQ(took, 8u * PauseUnit);
  // Unlike RemovePiles, this keeps the items on the table and the piles shown; only the cards go.
  EXPECT_EQ(table.Items().Count(), items);
  EXPECT_EQ(&table.Items().At(0), &game.Sizer());
  table.Items().ForEach([](TableItem& item) {
    if (item.Kind() == PileKind) {
      EXPECT_TRUE(static_cast<Pile&>(item).IsEmpty());
      EXPECT_TRUE(item.IsShown());
    }
  });
}

TEST(GameFactory, MakesEachGameOfTheRegistry) {
  // This test has no fixture, so it prepares the platform, the clock and the table module itself
  // before it makes a table.
  EnsurePlatform();
  SetVirtualClock(true, 0);
  StartTableModule();
  TableWindow table;
  // A game plays the variation it is made with when it has it, else its standard game.
  for (const GameRow& row : GameRegistry()) {
    // 5 is beyond what Solitaire has, so it falls back to 0 there: asked for 0, 1 and 5, it plays
    // 0, 1 and 0.
    for (const std::int32_t variation : {0, 1, 5}) {
      std::unique_ptr<PatienceGame> game = CreateGame(table, row.id, variation);
      ASSERT_NE(game, nullptr) << row.name;
      EXPECT_EQ(game->GameIdOf(), row.id) << row.name;
      EXPECT_EQ(game->GameName(), row.name);
      EXPECT_EQ(game->PackCount(), row.packs) << row.name;
      EXPECT_EQ(game->CardsLeft(), row.cards) << row.name;
      const std::int32_t expected = variation <= game->MaxVariation() ? variation : 0;
      EXPECT_EQ(game->CurrentVariation(), expected) << row.name << " made in " << variation;
      // The same table serves the next game, so this one's piles are taken off before the game is
      // destroyed at the end of the round.
      game->RemovePiles();
    }
  }
  // Solitaire alone has a variation, and takes it from the factory; Klondike, which shares
  // its rules, has none.
  struct Case {
    int id;
    std::int32_t maxVariation;
  };
  // Both are made in variation 1, so the highest variation is also the expected one: Solitaire
  // keeps the 1 and Klondike falls back to 0.
  for (const Case c : {Case{SolitaireId, 1}, Case{KlondikeId, 0}}) {
    std::unique_ptr<PatienceGame> game = CreateGame(table, c.id, 1);
    EXPECT_EQ(game->MaxVariation(), c.maxVariation) << c.id;
    EXPECT_EQ(game->CurrentVariation(), c.maxVariation) << c.id;
    game->RemovePiles();
  }
  // An id just past the end and a negative one both give null, not a default game.
  EXPECT_EQ(CreateGame(table, GameCount(), 0), nullptr);
  EXPECT_EQ(CreateGame(table, -1, 0), nullptr);
  // The clock is shared by the whole test program, so the real one is put back for the tests that
  // follow.
  SetVirtualClock(false);
}

// Writes down what it is told, each event as a word.
class LogWatcher : public MoveWatcher {
 public:
  explicit LogWatcher(std::string name, bool positions = true)
      : name_(std::move(name)), positions_(positions) {}

  // A step that changed nothing gets a word of its own, so a needless call shows up in the log
  // instead of passing for a real action.
  void OnSettled(const CardGame&, const Position& before, const std::vector<Move>&,
                 const Position& after) override {
    log.push_back(name_ + (before == after ? " settled-same" : " settled"));
  }
  // A watcher that answers false here is not sent OnSettled, but it still hears of actions, deals,
  // wins and closings.
  bool WatchesPositions() const override { return positions_; }
  void OnActionRecorded(const CardGame&) override { log.push_back(name_ + " action"); }
  void OnDealStarted(const CardGame& game) override {
    log.push_back(name_ + " deal " + std::to_string(game.DealNumber()));
  }
  void OnWon(const CardGame&) override { log.push_back(name_ + " won"); }
  void OnGameClosing(const CardGame&) override { log.push_back(name_ + " closing"); }

  std::vector<std::string> log;

 private:
  std::string name_;
  bool positions_;
};

TEST_F(GameBaseTest, EveryWatcherIsToldOfTheActionsAndTheDealsEndsInTurn) {
  LogWatcher first("first", false);
  LogWatcher second("second");
  LogWatcher single("single");
  // Two watchers are added to a list and one is set in the single place beside it. The fourth,
  // next, is made now but not told anything until it takes that place.
  AddMoveWatcher(&first);
  AddMoveWatcher(&second);
  SetMoveWatcher(&single);
  LogWatcher next("next");
  // What they were told, watcher after watcher.
  const auto take = [&] {
    std::vector<std::string> log;
    // The logs are joined watcher by watcher, so the checks show the order of events within each
    // watcher, not which watcher was told first. Clearing them makes each call give only what is
    // new.
    for (LogWatcher* watcher : {&first, &second, &single, &next}) {
      log.insert(log.end(), watcher->log.begin(), watcher->log.end());
      watcher->log.clear();
    }
    return log;
  };

  ProbeGame& game = MakeProbe();
  // The given number is used by the next Start, so the expected words are known in advance. The
  // SettleHistory after the deal finds no change and adds no word.
  game.SetNextDealNumber(7);
  game.Start();
  game.DealQuietly();
  game.SettleHistory();
  EXPECT_EQ(take(), (std::vector<std::string>{"first deal 7", "second deal 7", "single deal 7"}));

  game.column->FlipTopCard(0);
  game.SettleHistory();
  EXPECT_EQ(take(), (std::vector<std::string>{"first action", "second action", "second settled",
                                              "single action", "single settled"}))
      << "the watcher that wants no positions is told of the action alone";
  // Undo changes the position, but the history already counts the result as current, so the
  // SettleHistory after it finds nothing to report.
  ASSERT_TRUE(game.Undo());
  game.SettleHistory();
  EXPECT_EQ(take(), std::vector<std::string>{}) << "Undo is no action of the player's";

  // The one set by SetMoveWatcher is replaced; the others stay.
  SetMoveWatcher(&next);
  // No SettleHistory is called here, yet the turned card must be reported before the win, so the
  // action that won is in the history when the watchers hear of it.
  game.column->FlipTopCard(0);
  game.won = true;
  game.CheckState();
  game.ShowWon();
  EXPECT_EQ(take(), (std::vector<std::string>{"first action", "first won", "second action",
                                              "second settled", "second won", "next action",
                                              "next settled", "next won"}));
  // The watchers are local objects known by their addresses, so all of them are taken out before
  // they are destroyed. The Start that follows shows that nothing is told any more.
  RemoveMoveWatcher(&first);
  RemoveMoveWatcher(&second);
  SetMoveWatcher(nullptr);
  game.Start();
  EXPECT_EQ(take(), std::vector<std::string>{}) << "none watches any more";
}

TEST_F(NewGameTest, WatchersAreToldOfTheGameThatGoesForAnother) {
  LogWatcher watcher("w", false);
  AddMoveWatcher(&watcher);
  NewGame(table, SolitaireId, 0);
  // The number is read while the first game still exists, because the next NewGame replaces it.
  const std::uint32_t first = CurrentGame()->DealNumber();
  NewGame(table, KlondikeId, 0);
  const std::uint32_t second = CurrentGame()->DealNumber();
  // Letting the last game go counts as closing, just as replacing one does, so the watcher stays
  // registered until after this call.
  ReleaseCurrentGame();
  RemoveMoveWatcher(&watcher);
  // The old game's closing must come before the new game's deal, so each deal in the log is
  // followed by its own closing.
  EXPECT_EQ(watcher.log,
            (std::vector<std::string>{"w deal " + std::to_string(first), "w closing",
                                      "w deal " + std::to_string(second), "w closing"}));
}

}  // namespace
}  // namespace kelto
