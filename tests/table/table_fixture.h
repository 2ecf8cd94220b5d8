// A card table of hand-made piles on the offscreen desktop, with a fake game and the
// virtual clock, shared by the table tests.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cards/card.h"
#include "framework/window.h"
#include "table/pile.h"
#include "table/table_game.h"
#include "tests/support/headless.h"

namespace kelto::testing {

// A game that asks for whatever grid a test gives it.
class FakeGame : public TableGame {
 public:
  std::uint16_t LayoutRows() const override { return rows; }
  std::uint16_t LayoutColumns() const override { return columns; }
  std::uint16_t CardGap() const override { return gap; }

  std::uint16_t rows = DefaultLayoutRows;
  std::uint16_t columns = DefaultLayoutColumns;
  std::uint16_t gap = DefaultCardGap;
};

// A pile whose rules a test sets, counting the hooks the table calls.
class ProbePile : public CardPile {
 public:
  explicit ProbePile(std::uint16_t capacity = 52) : CardPile(capacity) { Enable(); }

  bool Accepts(const Carried& carried) const override {
    return accepts && CardPile::Accepts(carried);
  }
  // With runs on, a run may start at any face-up card below the top.
  bool CanDragRun(int i) const override { return runs && i < Count() && IsCardFaceUp(i); }
  void AfterChange() override { ++afterChange; }
  void BeforePickUp() override { ++beforePickUp; }
  void AfterCardsLeft() override { ++cardsLeft; }
  void OnEmptyClick() override { ++emptyClicks; }
  bool OnTopCardClick() override {
    ++topClicks;
    return CardPile::OnTopCardClick();
  }
  bool OnCardClick(int i) override {
    clickedCards.push_back(i);
    return false;
  }
  bool IsAutoMoveTarget() const override { return autoTarget; }

  // Puts cards on without hooks or repainting.
  void Load(std::initializer_list<Card> cards) {
    for (Card card : cards) Stack()->Push(card);
    Rect bounds;
    GetBounds(bounds);
    SetBounds(bounds);
  }
  std::vector<Card> Cards() const {
    std::vector<Card> cards;
    for (int i = 1; i <= Count(); ++i) cards.push_back(CardAt(i));
    return cards;
  }

  bool accepts = true;
  bool runs = false;
  bool autoTarget = false;
  int afterChange = 0;
  int beforePickUp = 0;
  int cardsLeft = 0;
  int emptyClicks = 0;
  int topClicks = 0;
  std::vector<int> clickedCards;

  using TableItem::SetBounds;
};

// A top-level window that only holds the table.
class HostWindow : public Window {};

// A table window of the given client size with a fake game and its card sizer, on the
// virtual clock with sound off and animation on.
class TableTest : public HeadlessTableTest {
 protected:
  void SetUp() override {
    StartHeadless();
    const Point outer = Point{Width + 40, Height + 80};
    CreateHandle(host, "Host", WS_OVERLAPPEDWINDOW, 0, 0, static_cast<std::int16_t>(outer.x),
                 static_cast<std::int16_t>(outer.y), WindowHandle{}, MenuHandle{});
    ShowNativeWindow(host.Handle(), SW_SHOWNORMAL);
    // Width x Height of the table's own pixels, also on a screen that scales.
    const double ratio = DevicePixelRatioOf(host.Handle());
    table.Create(host.Handle(), static_cast<std::int16_t>(Width / ratio),
                 static_cast<std::int16_t>(Height / ratio));
    table.SetTableColour(Rgb(0, 128, 0));
    table.SetGame(&game);
    table.AddItem(sizer);
    table.OnSize(SIZE_RESTORED, Width, Height);
  }

  void TearDown() override {
    CancelDrag();
    table.RemoveAllItems();
    SetVirtualClock(false);
  }

  // Places pile with its anchor at (x, y) and puts it on the table.
  void Put(Pile& pile, std::int32_t x, std::int32_t y) {
    pile.MoveTo(x, y);
    table.AddItem(pile);
  }
  // A new probe pile of the fixture's, anchored at (x, y), on the table.
  ProbePile& AddPile(std::int32_t x, std::int32_t y, std::initializer_list<Card> cards = {},
                     std::int16_t stepY = 0) {
    piles.push_back(std::make_unique<ProbePile>());
    ProbePile& pile = *piles.back();
    pile.SetStepY(stepY);
    pile.Load(cards);
    Put(pile, x, y);
    return pile;
  }

  HostWindow host;
  FakeGame game;
  CardSizer sizer;
  std::vector<std::unique_ptr<ProbePile>> piles;
};

}  // namespace kelto::testing
