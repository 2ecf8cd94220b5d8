// The frame of the program: the smallest size it keeps so that every pile of the game
// stays in reach.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/program.h"
#include "app/solitaire_application.h"
#include "engine/game.h"
#include "framework/utilities.h"
#include "platform/clock.h"
#include "platform/modal_responder.h"
#include "platform/settings_backend.h"
#include "platform/window_system.h"
#include "table/layout.h"
#include "table/pile.h"
#include "table/table_window.h"

namespace kelto {
namespace {

// The whole program on the offscreen desktop, started on settings the test gives it, the
// Information box closed at once.
class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartProgramModules();
    SetVirtualClock(true, 1000);
  }
  void TearDown() override {
    app.reset();
    SetModalResponder({});
    DiscardMessages();
    SetVirtualClock(false);
  }

  void Start(std::unique_ptr<SettingsBackend> settings) {
    PlacementSection.clear();
    StartupShowState = SW_SHOWNORMAL;
    SetModalResponder([](ModalView& modal) { modal.PressEscape(); });
    app = std::make_unique<SolitaireApplication>(std::move(settings));
    app->Start();
    Pump();
  }
  void Pump() {
    ProcessDesktopEvents();
    Message message;
    for (int guard = 0; guard < 10000 && PeekNextMessage(message); ++guard) {
      DispatchWindowMessage(message);
    }
  }
  WindowHandle Frame() const { return FrameHandleOf(*app); }
  TableWindow& Table() const { return *TableWindowOf(MainHost()); }

  // Every pile on the table lies wholly inside it.
  void ExpectEveryPileInside(const char* when) {
    const Rect table{0, 0, Table().ClientWidthOf(), Table().ClientHeightOf()};
    Table().Items().ForEach([&](TableItem& item) {
      if (item.Kind() != PileKind) return;
      const Rect& bounds = item.Bounds();
      Rect inside;
      EXPECT_TRUE(Intersect(bounds, table, inside) && inside == bounds)
          << when << ": " << item.Name() << " at " << RectText(bounds) << " on " << RectText(table);
    });
  }

  std::unique_ptr<SolitaireApplication> app;
};

TEST_F(ProgramTest, TheSmallestFrameStillShowsEveryPileOfTheGame) {
  // A frame stored smaller than the game needs grows once the game is dealt.
  auto settings = std::make_unique<MemorySettings>();
  settings->Set("Frame", "W", "320");
  settings->Set("Frame", "H", "250");
  Start(std::move(settings));
  ASSERT_NE(CurrentGame(), nullptr);
  const Point smallest = SmallestTableFor(*CurrentGame());
  EXPECT_EQ(Table().ClientWidthOf(), smallest.x);
  EXPECT_EQ(Table().ClientHeightOf(), smallest.y);
  ExpectEveryPileInside("stored too small");

  // And the player cannot make it smaller.
  SetWindowSize(Frame(), 320, 250);
  Pump();
  EXPECT_EQ(Table().ClientWidthOf(), smallest.x);
  EXPECT_EQ(Table().ClientHeightOf(), smallest.y);
  ExpectEveryPileInside("resized to 320 x 250");
  EXPECT_EQ(app->ReadInteger("Frame", "W", 0), RectWidth(WindowRect(Frame())));
}

}  // namespace
}  // namespace kelto
