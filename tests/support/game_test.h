// A table window inside a stand-in frame on the offscreen desktop, on the virtual clock,
// with every modal answered and recorded: shared by the game engine and game tests.
// Piles are named as the driver's scripts name them: "Tableau#3" is the third pile named
// "Tableau" in table order.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cards/card.h"
#include "cards/card_text.h"
#include "cards/random.h"
#include "engine/game.h"
#include "framework/window.h"
#include "platform/modal_responder.h"
#include "table/pile.h"
#include "table/pile_info_dialog.h"
#include "tests/support/headless.h"

namespace kelto::testing {

// The frame the table lies in. It records the end-of-game messages and commands it gets
// and, while answering is on, answers them as the application's frame does.
class FrameProbe : public Window {
 public:
  std::int32_t WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override {
    if (message >= GameOverMessage && message <= GameBlockedMessage) {
      judgements.push_back(message);
      if (answering && CurrentGame() != nullptr) {
        if (message == GameWonMessage) CurrentGame()->ShowWon();
        if (message == GameOverMessage) CurrentGame()->ShowGameOver();
        if (message == GameBlockedMessage) CurrentGame()->ShowBlocked();
      }
      return 0;
    }
    return Window::WindowProc(message, wParam, lParam);
  }
  std::int32_t OnCommand(std::uint16_t id) override {
    commands.push_back(id);
    if (answering && id == NewGameCommand && CurrentGame() != nullptr) {
      CurrentGame()->ClearPilesSlowly();
      CurrentGame()->Start();
      CurrentGame()->DealQuietly();
    }
    return 1;
  }

  bool answering = false;
  std::vector<std::uint32_t> judgements;
  std::vector<std::uint16_t> commands;
};

// What one modal showed.
struct ShownModal {
  ModalKind kind;
  std::int32_t templateId;
  std::string caption;
  std::vector<ModalControl> controls;

  // The text of control id; for a message box id -1 is its text.
  std::string Text(std::int32_t id) const {
    for (const ModalControl& control : controls) {
      if (control.id == id && control.kind != ControlKind::Icon) return control.text;
    }
    return "<none>";
  }
  // "warning", "error" or "" for a message box.
  std::string Icon() const {
    for (const ModalControl& control : controls) {
      if (control.kind == ControlKind::Icon) return control.text;
    }
    return "";
  }
};

class GameTest : public HeadlessTableTest {
 protected:
  void SetUp() override {
    StartHeadless();
    SeedRandom(1);
    DiscardMessages();
    CreateHandle(frame, "Frame", WS_OVERLAPPEDWINDOW, 0, 0, Width + 40, Height + 80, WindowHandle{},
                 MenuHandle{});
    table.Create(frame.Handle(), Width, Height);
    table.OnSize(SIZE_RESTORED, Width, Height);
    SetModalResponder([this](ModalView& modal) {
      modals.push_back(
          ShownModal{modal.Kind(), modal.TemplateId(), modal.Caption(), modal.Controls()});
    });
  }

  void TearDown() override {
    ReleaseCurrentGame();
    if (ownGame) {
      ownGame->RemovePiles();
      table.SetGame(nullptr);
      ownGame.reset();
    }
    SetModalResponder({});
    DiscardMessages();
    StopHeadless();
  }

  // Hands every queued message to its window.
  void Pump() {
    Message message;
    for (int guard = 0; guard < 10000 && PeekNextMessage(message); ++guard) {
      DispatchWindowMessage(message);
    }
  }

  // Presses on card i of from, moves in steps and lets go over to's top card.
  void Drag(Pile& from, int i, Pile& to) {
    const Point start = ShowingPartOf(from, i);
    const Point end = TopOf(to);
    Press(start);
    for (int k = 1; k <= 4; ++k) {
      MoveMouse(Point{start.x + (end.x - start.x) * k / 4, start.y + (end.y - start.y) * k / 4});
    }
    Release(end);
  }

  // The middle of the part of card i that the cards on it leave showing.
  static Point ShowingPartOf(const Pile& pile, int i) {
    const Rect r = pile.CardRect(i);
    std::int32_t bottom = r.bottom;
    if (i < pile.Count()) bottom = std::min(bottom, pile.CardRect(i + 1).top);
    if (bottom <= r.top) bottom = r.bottom;
    return Point{(r.left + r.right) / 2, (r.top + bottom) / 2};
  }
  static Point Centre(const Rect& r) {
    return Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  // The middle of a pile's top card, or of its place when it is empty; a little below the
  // top edge so that the point lies on the top card of a fanned pile.
  static Point TopOf(const Pile& pile) {
    const Rect r = pile.CardRect(pile.Count() > 0 ? pile.Count() : 1);
    return Point{(r.left + r.right) / 2, r.top + (r.bottom - r.top) * 2 / 3};
  }

  // Replaces a pile's cards, bottom first, without hooks. No card counts as turned up
  // where it lies: a run may only be dragged from where one is turned up later.
  static void SetCards(Pile& pile, const std::vector<Card>& cards) {
    pile.Stack()->Clear();
    for (Card card : cards) pile.Stack()->Push(card);
    if (auto* runs = dynamic_cast<RunPile*>(&pile)) runs->ClearRunStarts();
    pile.Refresh();
  }
  // Cards from their text, "5H+ KS-"; a word that names no card fails the test.
  static std::vector<Card> CardsFrom(std::string_view text) {
    std::optional<std::vector<Card>> cards = ParseCards(text);
    EXPECT_TRUE(cards.has_value()) << text;
    return cards.value_or(std::vector<Card>{});
  }
  // Ace to upTo of suit, face up, as a foundation holds them.
  static std::vector<Card> Suit(int suit, int upTo = King) {
    std::vector<Card> cards;
    for (int rank = Ace; rank <= upTo; ++rank) cards.push_back(Up(rank, suit));
    return cards;
  }
  static std::vector<Card> CardsOf(const Pile& pile) {
    std::vector<Card> cards;
    for (int i = 1; i <= pile.Count(); ++i) cards.push_back(pile.CardAt(i));
    return cards;
  }

  int ModalsWithCaption(const std::string& caption) const {
    int n = 0;
    for (const ShownModal& modal : modals) n += modal.caption == caption ? 1 : 0;
    return n;
  }

  // A right click on pile opens its popup, and only that: the title, the count line and
  // the rules text.
  void ExpectPopup(const Pile& pile, std::string_view title, std::string_view count,
                   std::string_view rules) {
    modals.clear();
    RightClick(TopOf(pile));
    ASSERT_EQ(modals.size(), 1u) << title;
    EXPECT_EQ(modals[0].templateId, PileInfoDialogId);
    EXPECT_EQ(modals[0].caption, title);
    EXPECT_EQ(modals[0].Text(PileInfoCountId), count);
    EXPECT_EQ(modals[0].Text(PileInfoRulesId), rules);
  }

  // The end of the game was judged once and shown in one box, followed by one new deal.
  void ExpectEndShownOnce(std::uint32_t judgement, std::string_view caption, std::string_view text,
                          std::string_view icon) const {
    EXPECT_EQ(frame.judgements, std::vector<std::uint32_t>{judgement});
    ASSERT_EQ(modals.size(), 1u);
    EXPECT_EQ(modals[0].caption, caption);
    EXPECT_EQ(modals[0].Text(-1), text);
    EXPECT_EQ(modals[0].Icon(), icon);
    EXPECT_EQ(frame.commands, std::vector<std::uint16_t>{NewGameCommand});
  }
  // The win was announced once, with sound on: one won message, one clap played to its
  // end, one box, then one new deal asked for.
  void ExpectWonOnce(const SoundLog& log) const {
    EXPECT_EQ(frame.judgements, std::vector<std::uint32_t>{GameWonMessage});
    ASSERT_EQ(modals.size(), 1u);
    EXPECT_EQ(modals[0].caption, "Congratulations!");
    EXPECT_EQ(modals[0].Text(-1), "You won this game!");
    int claps = 0;
    for (const SoundLog::Entry& play : log.Plays()) {
      if (play.name != "GOLF_CLAP") continue;
      ++claps;
      EXPECT_EQ(play.mode, SoundMode::Sync);
    }
    EXPECT_EQ(claps, 1);
    EXPECT_EQ(frame.commands, std::vector<std::uint16_t>{NewGameCommand});
  }

  // The number-th pile named name in table order, counting from 1; none when there is
  // no such pile.
  Pile* PileNamed(std::string_view name, int number) const {
    int seen = 0;
    const TableItemList& items = table.Items();
    for (int i = 0; i < items.Count(); ++i) {
      TableItem& item = items.At(i);
      if (item.Kind() == PileKind && item.Name() == name && ++seen == number) {
        return static_cast<Pile*>(&item);
      }
    }
    return nullptr;
  }
  // Every pile on the table in table order, one line each: "Tableau#3: 5D- KS+". A pile
  // without a name is "#k", the k-th of those. What a golden deal is compared with.
  std::string TableText() const {
    std::map<std::string, int> seen;
    std::string text;
    const TableItemList& items = table.Items();
    for (int i = 0; i < items.Count(); ++i) {
      TableItem& item = items.At(i);
      if (item.Kind() != PileKind) continue;
      text += item.Name() + '#' + std::to_string(++seen[item.Name()]) + ':';
      const std::vector<Card> cards = CardsOf(static_cast<const Pile&>(item));
      if (!cards.empty()) text += ' ' + CardsText(cards);
      text += '\n';
    }
    return text;
  }

  // Every pile on the table in table order.
  std::vector<Pile*> Piles() const {
    std::vector<Pile*> piles;
    const TableItemList& items = table.Items();
    for (int i = 0; i < items.Count(); ++i) {
      if (items.At(i).Kind() == PileKind) piles.push_back(&static_cast<Pile&>(items.At(i)));
    }
    return piles;
  }
  // Every card on the table, face down and sorted: what a pack check compares.
  std::vector<Card> CardsOnTable() const {
    std::vector<Card> cards;
    for (const Pile* pile : Piles()) {
      for (Card card : CardsOf(*pile)) cards.push_back(FaceDown(card));
    }
    std::sort(cards.begin(), cards.end());
    return cards;
  }
  // Whether the table holds exactly packs whole packs, and no pile more cards than it can.
  ::testing::AssertionResult HoldsWholePacks(int packs) const {
    std::vector<Card> expected;
    for (int pack = 0; pack < packs; ++pack) {
      for (int suit = Clubs; suit <= Spades; ++suit) {
        for (int rank = Ace; rank <= King; ++rank) expected.push_back(MakeCard(rank, suit));
      }
    }
    std::sort(expected.begin(), expected.end());
    const std::vector<Card> cards = CardsOnTable();
    if (cards != expected) {
      return ::testing::AssertionFailure() << "the table holds " << CardsText(cards);
    }
    for (const Pile* pile : Piles()) {
      if (pile->Count() > pile->Stack()->Capacity()) {
        return ::testing::AssertionFailure() << pile->Name() << " holds too many cards";
      }
    }
    return ::testing::AssertionSuccess();
  }
  // What the popup of a right click on pile showed; none unless exactly one opened.
  std::optional<ShownModal> PopupOf(const Pile& pile) {
    modals.clear();
    RightClick(TopOf(pile));
    if (modals.size() != 1) return std::nullopt;
    return modals[0];
  }
  // One input a player might give, at random: a click or a double click on a pile's top
  // card, or a drag of any of its cards onto another pile, mostly one that takes it.
  // Answers what it did.
  template <typename Random>
  std::string PlayAtRandom(Random& random) {
    const std::vector<Pile*> piles = Piles();
    auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    Pile& pile = *piles[static_cast<std::size_t>(pick(static_cast<int>(piles.size())))];
    const std::string name = pile.Name() + '#' + std::to_string(pile.Number());
    switch (pick(4)) {
      case 0:
        Click(TopOf(pile));
        return "click " + name;
      case 1:
        DoubleClick(TopOf(pile));
        return "double-click " + name;
      default: {
        if (pile.Count() == 0) return "nothing";
        const int i = 1 + pick(pile.Count());
        std::vector<Pile*> targets;
        for (Pile* other : piles) {
          const Carried carried{&pile, i, pile.Cards().subspan(static_cast<std::size_t>(i - 1))};
          if (other != &pile && other->Accepts(carried)) targets.push_back(other);
        }
        if (targets.empty() || pick(4) == 0) targets = piles;
        Pile& to = *targets[static_cast<std::size_t>(pick(static_cast<int>(targets.size())))];
        Drag(pile, i, to);
        return "drag " + name + ':' + std::to_string(i) + " to " + to.Name() + '#' +
               std::to_string(to.Number());
      }
    }
  }

  FrameProbe frame;
  std::vector<ShownModal> modals;
  // A game a test makes itself; taken off the table before the table goes.
  std::unique_ptr<PatienceGame> ownGame;
};

}  // namespace kelto::testing
