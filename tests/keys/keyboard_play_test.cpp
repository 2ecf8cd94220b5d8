// Playing with the keys, through the scripted driver: for every game a whole win made of
// key presses alone (the moves found by a small search of this test's own over the rules,
// each played as the keys that make it), and moves the keys try that the rules refuse,
// which leave the table and the undo history as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

#include <unistd.h>

#include "app/how_to_play.h"
#include "driver.h"
#include "engine/game.h"
#include "engine/game_registry.h"
#include "engine/game_rules.h"
#include "framework/settings_store.h"
#include "script.h"
#include "solver/solver.h"
#include "table/pile.h"
#include "table/table_focus.h"
#include "table/table_window.h"
#include "table_view.h"

namespace kelto {
namespace {

// The moves the keys can make on the table as it stands: carries from a card the focus can
// choose onto a pile it stops on, and the clicks that Space or Enter makes (where nothing
// can be lifted, or nothing lifted could go anywhere).
bool KeysCanMake(const GameRules& rules, const Position& p, const Move& move,
                 const std::vector<int>& stops) {
  const auto isStop = [&stops](int pile) {
    return std::find(stops.begin(), stops.end(), pile) != stops.end();
  };
  if (!isStop(move.pile)) return false;
  if (move.IsCarry()) return isStop(move.target);
  const int top = p.Count(move.pile);
  if (move.index != top) return false;
  if (top == 0 || !rules.CanLift(p, move.pile, top)) return true;
  for (int to = 0; to < p.PileCount(); ++to) {
    if (rules.IsLegal(p, Move::Carry(move.pile, top, to))) return false;
  }
  return true;
}

// A depth-first search for a won position, the moves leading nearer a win tried first,
// every position visited once; nothing when none is found within budget positions.
class WinSearch {
 public:
  WinSearch(const GameRules& rules, std::vector<int> stops, int budget)
      : rules_(rules), stops_(std::move(stops)), budget_(budget) {}

  std::optional<std::vector<Move>> From(const Position& start) {
    std::vector<Move> path;
    if (Search(start, path)) return path;
    return std::nullopt;
  }

 private:
  bool Search(const Position& p, std::vector<Move>& path) {
    if (rules_.Judge(p) == Judgement::Won) return true;
    if (--budget_ < 0 || path.size() > 400 || !seen_.insert(p.Hash()).second) return false;
    struct Next {
      Move move;
      Position after;
      int left;
    };
    std::vector<Next> next;
    for (const Move& move : rules_.LegalMoves(p)) {
      if (!KeysCanMake(rules_, p, move, stops_)) continue;
      Position after = p;
      if (!rules_.Apply(after, move)) continue;
      const Judgement judged = rules_.Judge(after);
      if (judged == Judgement::Over) continue;
      const int left = rules_.CardsLeft(after);
      next.push_back(Next{move, std::move(after), left});
    }
    std::stable_sort(next.begin(), next.end(),
                     [](const Next& a, const Next& b) { return a.left < b.left; });
    for (const Next& n : next) {
      path.push_back(n.move);
      if (Search(n.after, path)) return true;
      path.pop_back();
      if (budget_ < 0) return false;
    }
    return false;
  }

  const GameRules& rules_;
  std::vector<int> stops_;
  int budget_;
  std::unordered_set<std::size_t> seen_;
};

class KeyboardPlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Settings of this test's own: tests run side by side, and each stores a variation.
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '-');
    config_ = std::filesystem::temp_directory_path() /
              ("kelto-keys-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(config_);
    drive::DriverOptions options;
    options.configDir = config_.string();
    driver_ = std::make_unique<drive::Driver>(options, out_);
    Run("answer modal 500 escape");
    Run("resize 800 600");
    Run("start");
  }
  void TearDown() override {
    driver_.reset();
    std::filesystem::remove_all(config_);
  }

  // Runs a script line; answers what the driver printed for it.
  std::string Run(const std::string& line) {
    out_.str("");
    driver_->RunLine(line);
    EXPECT_EQ(out_.str().find("error:"), std::string::npos) << line << "\n" << out_.str();
    return out_.str();
  }

  TableWindow& Table() const { return *driver_->Table(); }
  PatienceGame& Game() const { return *CurrentGame(); }
  // The indexes in the position of the piles the keys stop on.
  std::vector<int> Stops() const {
    std::vector<int> stops;
    for (const Pile* pile : Table().FocusStops()) stops.push_back(Game().PileIndex(*pile));
    return stops;
  }

  // Presses key until test holds, at most as often as there are stops and cards.
  void PressUntil(const std::string& key, const std::function<bool()>& test) {
    for (int i = 0; i < 200 && !test(); ++i) Run("key " + key);
    ASSERT_TRUE(test()) << "no press of " << key << " got there";
  }
  void FocusOn(const Pile* pile) {
    if (!Table().FocusShown()) Run("key RIGHT");
    PressUntil("RIGHT", [this, pile] { return Table().Focus().pile == pile; });
  }
  void ChooseCard(int index) {
    PressUntil(Table().Focus().index > index ? "UP" : "DOWN",
               [this, index] { return Table().Focus().index == index; });
  }

  // Plays move with the keys alone: the focus to the pile, the card chosen, Space; for a
  // carry then the focus to the target and Enter.
  void PlayWithKeys(const Move& move) {
    const Pile* from = Game().PileAt(move.pile);
    ASSERT_NE(from, nullptr);
    FocusOn(from);
    ChooseCard(move.IsCarry() ? move.index : from->Count());
    Run("key SPACE");
    if (!move.IsCarry()) return;
    ASSERT_TRUE(TheDragStateByKeys()) << "nothing was lifted";
    FocusOn(Game().PileAt(move.target));
    Run("key ENTER");
  }
  static bool TheDragStateByKeys();

  std::filesystem::path config_;
  std::ostringstream out_;
  std::unique_ptr<drive::Driver> driver_;
};

}  // namespace
}  // namespace kelto

#include "table/drag.h"

namespace kelto {
namespace {

bool KeyboardPlayTest::TheDragStateByKeys() {
  return TheDragState().byKeys;
}

// Every card of one pack but those given, face up, as a setpile line lists them.
std::string AllBut(const std::vector<std::string>& left) {
  std::string cards;
  for (const char suit : std::string("CDHS")) {
    for (const char rank : std::string("A23456789TJQK")) {
      const std::string card{rank, suit};
      if (std::find(left.begin(), left.end(), card) != left.end()) continue;
      cards += (cards.empty() ? "" : " ") + card + "+";
    }
  }
  return cards;
}

// A run of one suit from the King down to the Ace, face up.
std::string Run13(char suit) {
  std::string cards;
  for (const char rank : std::string("KQJT98765432A")) {
    cards += (cards.empty() ? "" : " ") + std::string{rank, suit} + "+";
  }
  return cards;
}

// A table a few moves from a win, for each game: the moves it still takes are of every
// kind the game has (carries of a card and of a run, a card turned up, the stock, a King
// or a pair discarded).
struct NearWin {
  int game;
  std::vector<std::string> lines;
};

std::vector<NearWin> NearWins() {
  const std::string clubs = "AC+ 2C+ 3C+ 4C+ 5C+ 6C+ 7C+ 8C+ 9C+ TC+ JC+ QC+";
  const std::string diamonds = "AD+ 2D+ 3D+ 4D+ 5D+ 6D+ 7D+ 8D+ 9D+ TD+ JD+ QD+";
  const std::string hearts = "AH+ 2H+ 3H+ 4H+ 5H+ 6H+ 7H+ 8H+ 9H+ TH+ JH+";
  const std::string spades = "AS+ 2S+ 3S+ 4S+ 5S+ 6S+ 7S+ 8S+ 9S+ TS+ JS+";
  // Solitaire and Klondike: the Queen of Hearts onto the King of Clubs, the King of
  // Diamonds turned up, the Queen of Spades from the hand, then every King home.
  const std::vector<std::string> sevenColumns = {
      "setpile Foundation#1 " + clubs,
      "setpile Foundation#2 " + diamonds,
      "setpile Foundation#3 " + hearts,
      "setpile Foundation#4 " + spades,
      "setpile Tableau#1 KC+",
      "setpile Tableau#2 KD- QH+",
      "setpile Tableau#3 KS+",
      "setpile Tableau#4 KH+",
      "setpile Tableau#5",
      "setpile Tableau#6",
      "setpile Tableau#7",
      "setpile Waste#1",
      "setpile Hand#1 QS-",
  };
  std::vector<std::string> gaps;
  for (int p = 1; p <= 52; ++p) {
    const int row = (p - 1) / 13;
    const int column = (p - 1) % 13;
    const char suit = "CDHS"[row];
    std::string card;
    if (row < 3) {
      if (column < 12) card = std::string{"23456789TJQK"[column], suit} + "+";
    } else {
      // The last row: Two to Ten, a gap, then the Queen, the Jack and the King.
      static const char* last[] = {"2S+", "3S+", "4S+", "5S+", "6S+", "7S+", "8S+",
                                   "9S+", "TS+", "",    "QS+", "JS+", "KS+"};
      card = last[column];
    }
    gaps.push_back("setpile Gap#" + std::to_string(p) + (card.empty() ? "" : " " + card));
  }
  std::vector<std::string> pyramid;
  for (int n = 1; n <= 28; ++n) {
    const char* card = n == 22 ? " KH+" : n == 23 ? " 6C+" : n == 24 ? " 7D+" : "";
    pyramid.push_back("setpile Tableau#" + std::to_string(n) + card);
  }
  pyramid.push_back("setpile Hand#1 QS-");
  pyramid.push_back("setpile Waste#1 AC+");
  pyramid.push_back("setpile Discard#1 " + AllBut({"KH", "6C", "7D", "QS", "AC"}));
  std::vector<std::string> spider;
  const std::string runs = "SSHHCCDD";
  for (int d = 1; d <= 7; ++d) {
    spider.push_back("setpile Discard#" + std::to_string(d) + " " + Run13(runs[d]));
  }
  spider.push_back("setpile Discard#8");
  spider.push_back("setpile Tableau#1 KS+ QS+ JS+ TS+ 9S+ 8S+ 7S+");
  spider.push_back("setpile Tableau#2 6S+ 5S+ 4S+ 3S+ 2S+ AS+");
  for (int t = 3; t <= 10; ++t) spider.push_back("setpile Tableau#" + std::to_string(t));
  spider.push_back("setpile Hand#1");
  return {
      {0, sevenColumns},
      {1, sevenColumns},
      {2, pyramid},
      // Golf: two column cards up the foundation, then the stock's last card.
      {3,
       {"setpile 1 5H+", "setpile 2 6D+", "setpile 3", "setpile 4", "setpile 5", "setpile 6",
        "setpile 7", "setpile Stock#1 4C-",
        "setpile Discard#1 " + AllBut({"5H", "6D", "4C", "4S"}) + " 4S+"}},
      {4, gaps},
      {5, spider},
      // Yukon: a Queen onto a King, a card turned up, a run of two kept together.
      {6,
       {"setpile Foundation#1 " + clubs, "setpile Foundation#2 " + diamonds,
        "setpile Foundation#3 " + hearts, "setpile Foundation#4 " + spades, "setpile Tableau#1 KC+",
        "setpile Tableau#2 KD- QH+", "setpile Tableau#3 KS+", "setpile Tableau#4 KH+ QS+",
        "setpile Tableau#5", "setpile Tableau#6", "setpile Tableau#7"}},
  };
}

class KeyboardWinTest : public KeyboardPlayTest, public ::testing::WithParamInterface<NearWin> {};

TEST_P(KeyboardWinTest, AGameIsWonFromTheKeyboardAlone) {
  const NearWin& setup = GetParam();
  Run("command " + std::to_string(FirstGameCommand + setup.game));
  for (const std::string& line : setup.lines) Run(line);
  const GameRules* rules = Game().Rules();
  ASSERT_NE(rules, nullptr);
  ASSERT_EQ(rules->Judge(Game().Capture()), Judgement::Playing);
  const auto win = WinSearch(*rules, Stops(), 100000).From(Game().Capture());
  ASSERT_TRUE(win.has_value()) << "the search found no win";
  std::string printed;
  for (const Move& move : *win) {
    out_.str("");
    PlayWithKeys(move);
    printed += out_.str();
  }
  EXPECT_NE(printed.find("messagebox \"Congratulations!\" \"You won this game!\""),
            std::string::npos)
      << printed;
  // The win is announced once, and the same game is dealt afresh.
  EXPECT_EQ(printed.find("You won this game!"), printed.rfind("You won this game!"));
  EXPECT_EQ(Game().GameIdOf(), setup.game);
  EXPECT_EQ(rules->Judge(Game().Capture()), Judgement::Playing);
}

INSTANTIATE_TEST_SUITE_P(EveryGame, KeyboardWinTest, ::testing::ValuesIn(NearWins()),
                         [](const ::testing::TestParamInfo<NearWin>& info) {
                           return std::string(GameRegistry()[info.param.game].name);
                         });

// A whole deal, from the first card dealt to the win, played with the keys.
TEST_F(KeyboardPlayTest, AWholeDealOfGapsIsWonFromTheKeyboard) {
  Run("command " + std::to_string(FirstGameCommand + 4));
  Run("deal 5");
  const auto win = WinSearch(*Game().Rules(), Stops(), 300000).From(Game().Capture());
  ASSERT_TRUE(win.has_value());
  std::string printed;
  for (const Move& move : *win) {
    out_.str("");
    PlayWithKeys(move);
    printed += out_.str();
  }
  EXPECT_NE(printed.find("You won this game!"), std::string::npos);
}

// A game in a variation, as the Game menu and New Variation choose it.
struct Variant {
  int game;
  std::int32_t variation;
};

std::vector<Variant> EveryVariant() {
  std::vector<Variant> variants;
  for (const GameRow& row : GameRegistry()) {
    for (std::int32_t v = 0; v <= (row.name == std::string_view("Solitaire") ? 1 : 0); ++v) {
      variants.push_back(Variant{row.id, v});
    }
  }
  return variants;
}

class KeyboardSolverWinTest : public KeyboardPlayTest,
                              public ::testing::WithParamInterface<Variant> {};

// The first numbered deal the solver wins, from its deal to the win, every move of the
// solver's win played as key presses. Where the solver clicks a card the keys would lift
// (Space lifts what can be lifted), the keys make the move that leads to the same table.
TEST_P(KeyboardSolverWinTest, TheSolversWinOfADealIsPlayedWithTheKeysAlone) {
  const Variant v = GetParam();
  ASSERT_TRUE(solver::Solves(v.game));
  Run("store " + GameSectionName(static_cast<std::int16_t>(v.game)) + "/Variation " +
      std::to_string(v.variation));
  // Into another game and back, so that the variation stored is the one dealt.
  Run("command " + std::to_string(FirstGameCommand + (v.game + 1) % GameCount()));
  Run("command " + std::to_string(FirstGameCommand + v.game));
  const GameRules& rules = *Game().Rules();
  solver::Limits limits;
  limits.milliseconds = 20000;
  // Spider's search finds a win in few of its deals; 107 is one it wins within seconds.
  const std::uint32_t first = GameRegistry()[v.game].name == std::string_view("Spider") ? 107 : 1;
  std::uint32_t deal = first;
  solver::Solution solution;
  for (; deal < first + 20; ++deal) {
    solution = solver::Solve(v.game, v.variation, rules.Dealt(deal), limits);
    if (solution.verdict == solver::Verdict::Winnable) break;
  }
  ASSERT_EQ(solution.verdict, solver::Verdict::Winnable) << "no deal of 20 tried was won";
  SCOPED_TRACE("deal " + std::to_string(deal));
  Run("deal " + std::to_string(deal));
  ASSERT_EQ(Game().Capture(), rules.Dealt(deal));
  const std::vector<int> stops = Stops();
  std::string printed;
  int step = 0;
  for (const Move& move : solution.moves) {
    SCOPED_TRACE("move " + std::to_string(step++));
    const Position before = Game().Capture();
    Position expected = before;
    ASSERT_TRUE(rules.Apply(expected, move));
    std::optional<Move> keys;
    if (KeysCanMake(rules, before, move, stops)) {
      keys = move;
    } else {
      for (const Move& other : rules.LegalMoves(before)) {
        Position after = before;
        if (KeysCanMake(rules, before, other, stops) && rules.Apply(after, other) &&
            after == expected) {
          keys = other;
          break;
        }
      }
    }
    ASSERT_TRUE(keys.has_value()) << "the keys cannot make the solver's move";
    out_.str("");
    PlayWithKeys(*keys);
    printed += out_.str();
    if (rules.Judge(expected) == Judgement::Won) break;
    ASSERT_EQ(Game().Capture(), expected);
  }
  EXPECT_NE(printed.find("messagebox \"Congratulations!\" \"You won this game!\""),
            std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(EveryGame, KeyboardSolverWinTest, ::testing::ValuesIn(EveryVariant()),
                         [](const ::testing::TestParamInfo<Variant>& info) {
                           return std::string(GameRegistry()[info.param.game].name) +
                                  (info.param.variation != 0 ? "Singles" : "");
                         });

// What the keys try that the rules refuse changes nothing: cards lifted and put on a pile
// that does not take them glide back, a click that changes nothing does nothing, and
// neither leaves a step to undo. The first key only shows the focus.
class KeyboardRefusalTest : public KeyboardPlayTest, public ::testing::WithParamInterface<int> {};

TEST_P(KeyboardRefusalTest, RefusedMovesLeaveTableAndHistoryAsTheyWere) {
  const int game = GetParam();
  Run("command " + std::to_string(FirstGameCommand + game));
  Run("deal 7");
  EXPECT_EQ(Run("focus"), "focus none\n");
  Run("key SPACE");
  const Pile& first = *Table().FocusStops().front();
  EXPECT_TRUE(Table().FocusShown());
  EXPECT_EQ(Table().Focus().pile, &first);
  EXPECT_FALSE(MoveUnderWay()) << "the first key lifts nothing";

  const GameRules& rules = *Game().Rules();
  const Position before = Game().Capture();
  const std::uint64_t stamp = Game().HistoryStamp();
  const bool couldUndo = Game().CanUndo();
  const std::vector<int> stops = Stops();
  int refused = 0;
  for (const int from : stops) {
    const int top = before.Count(from);
    for (const int to : stops) {
      const Move carry = Move::Carry(from, top, to);
      if (top == 0 || to == from || !rules.CanLift(before, from, top) ||
          rules.IsLegal(before, carry)) {
        continue;
      }
      FocusOn(Game().PileAt(from));
      ChooseCard(top);
      Run("key SPACE");
      ASSERT_TRUE(TheDragStateByKeys());
      FocusOn(Game().PileAt(to));
      Run("key ENTER");
      EXPECT_FALSE(MoveUnderWay());
      ++refused;
      break;
    }
    // A click the rules say changes nothing (a Golf card that does not fit).
    const Move click = Move::Click(from, top);
    if (top > 0 && !rules.CanLift(before, from, top) && rules.CanClick(before, from, top) &&
        !rules.IsLegal(before, click)) {
      FocusOn(Game().PileAt(from));
      Run("key ENTER");
      ++refused;
    }
    if (refused >= 3) break;
  }
  EXPECT_GT(refused, 0) << "no refused move was tried";
  EXPECT_EQ(Game().Capture(), before);
  Game().SettleHistory();
  EXPECT_EQ(Game().HistoryStamp(), stamp);
  EXPECT_EQ(Game().CanUndo(), couldUndo);
  // The focus is where the last refusal left it, and the driver says so.
  const std::string focus = Run("focus");
  EXPECT_EQ(focus.rfind("focus ", 0), 0u);
  EXPECT_NE(focus, "focus none\n");
  // A mouse press takes it away.
  Run("click 1 1");
  EXPECT_EQ(Run("focus"), "focus none\n");
}

INSTANTIATE_TEST_SUITE_P(EveryGame, KeyboardRefusalTest, ::testing::Range(0, 7),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(GameRegistry()[info.param].name);
                         });

// The outline shows only where the focus is: wherever the keys move it, whatever a move
// made by other means does to the pile under it (cards taken off it or put on it, and
// taken back), and once the mouse takes it away, the window shows what a fresh paint of
// the table shows.
TEST_F(KeyboardPlayTest, TheOutlineIsDrawnOnlyWhereTheFocusIs) {
  const auto clean = [this](const std::string& line) {
    Run(line);
    const std::optional<Point> at = drive::PaintDifference(Table());
    EXPECT_FALSE(at.has_value()) << Game().GameName() << ": after " << line
                                 << " the window differs from a fresh paint at " << at->x << ','
                                 << at->y;
  };
  for (const GameRow& row : GameRegistry()) {
    Run("command " + std::to_string(FirstGameCommand + row.id));
    Run("deal 7");
    // Over the piles and into them, then a run picked up, carried and put back.
    for (const char* key : {"RIGHT", "RIGHT", "TAB", "UP", "UP", "DOWN", "SHIFT+TAB", "LEFT",
                            "RIGHT", "UP", "UP", "SPACE", "RIGHT", "LEFT", "ESCAPE"}) {
      clean(std::string("key ") + key);
    }
    // A move between piles the keys stop on, played as a drop or a click would be (Golf
    // has clicks only).
    const std::vector<int> stops = Stops();
    const auto isStop = [&stops](int pile) {
      return std::find(stops.begin(), stops.end(), pile) != stops.end();
    };
    std::optional<Move> chosen;
    for (const Move& move : Game().Rules()->LegalMoves(Game().Capture())) {
      if (isStop(move.pile) && (move.IsClick() || isStop(move.target))) {
        chosen = move;
        if (move.IsCarry()) break;
      }
    }
    ASSERT_TRUE(chosen.has_value()) << row.name;
    const Move move = *chosen;
    const auto ref = [this](int pile) {
      return std::to_string(Table().Items().IndexOf(Game().PileAt(pile)));
    };
    const std::string play =
        move.IsCarry()
            ? "play " + ref(move.pile) + ' ' + std::to_string(move.index) + ' ' + ref(move.target)
            : "play click " + ref(move.pile);
    std::vector<int> focused = {move.pile};
    if (move.IsCarry()) focused.push_back(move.target);
    for (const int pile : focused) {
      FocusOn(Game().PileAt(pile));
      ChooseCard(pile == move.pile && move.IsCarry() ? move.index : Game().PileAt(pile)->Count());
      clean(play);
      clean("key CTRL+Z");
    }
    // The mouse takes the focus away, also by a press on no pile.
    clean("press 1 1");
    clean("release 1 1");
    EXPECT_FALSE(Table().FocusShown()) << row.name;
  }
}

// How to Play (F1) shows the rules of the game in play with its piles' popup texts, and
// docs/rules.md holds the same texts for every game. KELTO_RULES_REWRITE=1 writes the
// file anew from the program's texts instead of comparing.
TEST_F(KeyboardPlayTest, HowToPlayShowsEachGamesRulesAsTheDocumentHasThem) {
  std::string document =
      "# How to play\n\nWhat Product > How to Play... (F1) shows for each game: its rules, "
      "what each of its piles is for (the text its popup shows on a right click), and the "
      "keys.\n";
  for (const GameRow& row : GameRegistry()) {
    Run("command " + std::to_string(FirstGameCommand + row.id));
    const std::vector<RulesParagraph> rules = HowToPlay(Game());
    document += "\n" + MarkdownRulesText(row.name, rules);
    const std::string shown = Run("key F1");
    EXPECT_NE(shown.find("modal 9820 " + drive::Quoted("How to Play " + std::string(row.name))),
              std::string::npos)
        << shown;
    EXPECT_NE(shown.find("101 " + drive::Quoted(PlainRulesText(rules))), std::string::npos)
        << shown;
    // The goal, the deal, the end and every kind of pile on the table are in it.
    for (const char* heading : {"The goal", "The deal", "Playing", "The end", "The piles"}) {
      EXPECT_NE(PlainRulesText(rules).find(heading), std::string::npos) << row.name;
    }
  }
  const char* source = std::getenv("KELTO_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  const std::string path = std::string(source) + "/docs/rules.md";
  if (std::getenv("KELTO_RULES_REWRITE") != nullptr) {
    std::ofstream(path, std::ios::trunc) << document;
    return;
  }
  std::ifstream file(path);
  const std::string written((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
  EXPECT_EQ(written, document) << "docs/rules.md differs from what How to Play shows";
}

}  // namespace
}  // namespace kelto
