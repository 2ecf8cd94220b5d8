// A table window inside a stand-in frame on the offscreen desktop, on the virtual clock,
// with every modal answered and recorded: shared by the game engine and game tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cards/card.h"
#include "cards/random.h"
#include "engine/game.h"
#include "faces/card_renderer.h"
#include "framework/window.h"
#include "platform/clock.h"
#include "platform/modal_responder.h"
#include "platform/sound.h"
#include "platform/window_system.h"
#include "table/drag.h"
#include "table/layout.h"
#include "table/pile.h"
#include "table/table_window.h"

namespace kelto::testing {

inline Card Up(int rank, int suit) {
  return FaceUp(MakeCard(rank, suit));
}
inline Card Down(int rank, int suit) {
  return MakeCard(rank, suit);
}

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

class GameTest : public ::testing::Test {
 protected:
  static constexpr std::int16_t Width = 800;
  static constexpr std::int16_t Height = 600;

  void SetUp() override {
    EnsurePlatform();
    SetVirtualClock(true, 1000);
    SetSoundOn(false);
    SetAnimationSteps(AnimationOnSteps);
    StartTableModule();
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
    SetVirtualClock(false);
    SetSoundOn(false);
  }

  // Hands every queued message to its window.
  void Pump() {
    Message message;
    for (int guard = 0; guard < 10000 && PeekNextMessage(message); ++guard) {
      DispatchWindowMessage(message);
    }
  }

  // Mouse input at table point p.
  void Press(Point p) { Send(WM_LBUTTONDOWN, MK_LBUTTON, p); }
  void MoveMouse(Point p) { Send(WM_MOUSEMOVE, MK_LBUTTON, p); }
  void Release(Point p) { Send(WM_LBUTTONUP, 0, p); }
  void Click(Point p) {
    Press(p);
    Release(p);
  }
  void DoubleClick(Point p) {
    Click(p);
    Send(WM_LBUTTONDBLCLK, MK_LBUTTON, p);
    Release(p);
  }
  void RightClick(Point p) { Send(WM_RBUTTONDOWN, MK_RBUTTON, p); }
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

  // Replaces a pile's cards, bottom first, without hooks.
  static void SetCards(Pile& pile, const std::vector<Card>& cards) {
    pile.Stack()->Clear();
    for (Card card : cards) pile.Stack()->Push(card);
    pile.Refresh();
  }
  static std::vector<Card> CardsOf(const Pile& pile) {
    std::vector<Card> cards;
    for (int i = 1; i <= pile.Count(); ++i) cards.push_back(pile.CardAt(i));
    return cards;
  }

  // Milliseconds of busy waiting an action took on the virtual clock.
  template <typename Action>
  std::uint32_t TimeOf(Action action) {
    const std::uint32_t start = TickCount();
    action();
    return TickCount() - start;
  }

  int ModalsWithCaption(const std::string& caption) const {
    int n = 0;
    for (const ShownModal& modal : modals) n += modal.caption == caption ? 1 : 0;
    return n;
  }

  FrameProbe frame;
  TableWindow table;
  std::vector<ShownModal> modals;
  // A game a test makes itself; taken off the table before the table goes.
  std::unique_ptr<PatienceGame> ownGame;

 private:
  void Send(std::uint32_t message, WParam keys, Point p) {
    SendWindowMessage(table.Handle(), message, keys, PointParam(p.x, p.y));
  }
};

}  // namespace kelto::testing
