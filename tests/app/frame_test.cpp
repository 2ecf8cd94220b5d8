// The frame of the program: where it is made from a stored placement, and the smallest
// size it keeps so that every pile of the game stays in reach.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QObject>
#include <QUrl>
#include <QWindow>
#include <QtGlobal>
#include <functional>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/frame_application.h"
#include "app/frame_window.h"
#include "app/program.h"
#include "app/solitaire_application.h"
#include "engine/catalogue.h"
#include "engine/game.h"
#include "engine/kept_game.h"
#include "framework/utilities.h"
#include "games/gaps.h"
#include "games/pyramid.h"
#include "platform/clock.h"
#include "platform/input_simulation.h"
#include "platform/menus.h"
#include "platform/modal_responder.h"
#include "platform/settings_backend.h"
#include "platform/window_qt.h"
#include "platform/window_system.h"
#include "table/drag.h"
#include "table/layout.h"
#include "table/pile.h"
#include "table/table_window.h"

namespace kelto {

// Stands in for the desktop's browser: takes the addresses the program opens.
class BrowserStandIn : public QObject {
  Q_OBJECT

 public:
  std::vector<std::string> opened;

 public slots:
  void Open(const QUrl& url) { opened.push_back(url.toString().toStdString()); }
};

namespace {

TEST(UsablePlacement, ComesFromTheStoredOneWhereThePlayerCanUseIt) {
  // A 1024 x 768 screen with a panel along its top, and a second one at its right.
  const Point screen{1024, 768};
  const std::vector<Rect> oneScreen{Rect{0, 30, 1024, 768}};
  const std::vector<Rect> twoScreens{Rect{0, 30, 1024, 768}, Rect{1024, 0, 2304, 1024}};
  constexpr std::int32_t None = NotStored;
  struct Case {
    const char* what;
    WindowPlacement stored;
    const std::vector<Rect>& areas;
    WindowPlacement expected;
  };
  const Case cases[] = {
      {"nothing stored", {None, None, None, None}, oneScreen, {112, 84, 800, 600}},
      {"on the screen: as stored", {100, 50, 640, 480}, oneScreen, {100, 50, 640, 480}},
      {"partly off, mostly on: as stored", {-200, 400, 640, 480}, oneScreen, {-200, 400, 640, 480}},
      {"mostly off the left", {-400, 50, 640, 480}, oneScreen, {192, 144, 640, 480}},
      {"wholly off", {3000, 2000, 640, 480}, oneScreen, {192, 144, 640, 480}},
      {"a size alone", {None, None, 640, 480}, oneScreen, {192, 144, 640, 480}},
      {"larger than the work area", {0, 30, 32767, 32767}, oneScreen, {0, 30, 1024, 738}},
      {"a side beyond 16 bits", {None, None, 40000, 600}, oneScreen, {112, 84, 800, 600}},
      {"both beyond", {10, 40, 100000, 100000}, oneScreen, {10, 40, 800, 600}},
      {"a negative side", {10, 40, -32769, 600}, oneScreen, {10, 40, 800, 600}},
      {"no side", {10, 40, 640, 0}, oneScreen, {10, 40, 800, 600}},
      {"a position beyond 16 bits", {40000, 40, 640, 480}, oneScreen, {192, 144, 640, 480}},
      {"on the second screen", {1200, 100, 1100, 900}, twoScreens, {1200, 100, 1100, 900}},
      {"cut to the second screen", {1100, 0, 1500, 1500}, twoScreens, {1100, 0, 1280, 1024}},
      {"off both", {-2000, 100, 640, 480}, twoScreens, {192, 144, 640, 480}},
  };
  for (const Case& c : cases) {
    const WindowPlacement got = UsablePlacement(c.stored, screen, c.areas);
    EXPECT_EQ(got.x, c.expected.x) << c.what;
    EXPECT_EQ(got.y, c.expected.y) << c.what;
    EXPECT_EQ(got.w, c.expected.w) << c.what;
    EXPECT_EQ(got.h, c.expected.h) << c.what;
  }
}

// Settings the test keeps when the program it lends them to has ended.
class LentSettings : public SettingsBackend {
 public:
  explicit LentSettings(MemorySettings& owner) : owner_(owner) {}
  std::optional<std::string> Get(std::string_view section, std::string_view name) override {
    return owner_.Get(section, name);
  }
  void Set(std::string_view section, std::string_view name, std::string_view value) override {
    owner_.Set(section, name, value);
  }
  std::vector<std::pair<std::string, std::string>> All() override { return owner_.All(); }
  std::optional<std::string> ReadUserFile(std::string_view name) override {
    return owner_.ReadUserFile(name);
  }
  bool WriteUserFile(std::string_view name, std::string_view text) override {
    return owner_.WriteUserFile(name, text);
  }
  void RemoveUserFile(std::string_view name) override { owner_.RemoveUserFile(name); }

 private:
  MemorySettings& owner_;
};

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
    SetModalResponder([this](ModalView& modal) {
      shownBox = WindowRect(modal.Handle());
      modal.PressEscape();
    });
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

  // Every pile on the table lies wholly inside it, but one laid below it on purpose
  // (Pyramid's discards leave the view).
  void ExpectEveryPileInside(const char* when) {
    const Rect table{0, 0, Table().ClientWidthOf(), Table().ClientHeightOf()};
    Table().Items().ForEach([&](TableItem& item) {
      if (item.Kind() != PileKind || item.Bounds().top >= table.bottom) return;
      const Rect& bounds = item.Bounds();
      Rect inside;
      EXPECT_TRUE(Intersect(bounds, table, inside) && inside == bounds)
          << when << ": " << item.Name() << " at " << RectText(bounds) << " on " << RectText(table);
    });
  }

  // Hands the program what is queued as its message loop does, keyboard accelerators first.
  void Run() {
    ProcessDesktopEvents();
    Message message;
    for (int guard = 0; guard < 10000 && PeekNextMessage(message); ++guard) {
      if (!TranslateAccelerator(Frame(), app->Accelerators(), message)) {
        DispatchWindowMessage(message);
      }
    }
  }
  // The nth pile of that name on the table, in table order.
  Pile& PileNamed(const std::string& name, int nth = 1) const {
    Pile* found = nullptr;
    Table().Items().ForEach([&](TableItem& item) {
      if (item.Kind() == PileKind && item.Name() == name && --nth == 0) {
        found = static_cast<Pile*>(&item);
      }
    });
    EXPECT_NE(found, nullptr) << name;
    return *found;
  }
  // The pixels the table window shows apart from what the table paints (the cards in
  // flight, or what a move left behind).
  int PixelsApartFromTheTable() const {
    const WindowHandle table = Table().Handle();
    const Rect client = ClientRect(table);
    Bitmap painted(RectWidth(client), RectHeight(client));
    {
      DeviceContext dc(painted);
      Table().PaintItems(dc, client);
    }
    const std::unique_ptr<Bitmap> shown = WindowPixels(table);
    int apart = 0;
    for (std::int32_t y = 0; y < client.bottom; ++y) {
      for (std::int32_t x = 0; x < client.right; ++x) {
        if (shown->PixelAt(x, y) != painted.PixelAt(x, y)) ++apart;
      }
    }
    return apart;
  }
  static Point Middle(const Rect& r) {
    return Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }

  std::unique_ptr<SolitaireApplication> app;
  // Where the Information box of the start was.
  Rect shownBox;
};

TEST_F(ProgramTest, AFrameStoredOffTheScreenStartsOnItWithItsInformationBox) {
  auto settings = std::make_unique<MemorySettings>();
  settings->Set("Frame", "X", "3000");
  settings->Set("Frame", "Y", "2000");
  settings->Set("Frame", "W", "640");
  settings->Set("Frame", "H", "480");
  Start(std::move(settings));
  const Rect screen = ScreenWorkAreas().front();
  Rect inside;
  for (const Rect& shown : {WindowRect(Frame()), shownBox}) {
    ASSERT_FALSE(shown.IsEmpty());
    EXPECT_TRUE(Intersect(shown, screen, inside) && inside == shown)
        << RectText(shown) << " on " << RectText(screen);
  }
  EXPECT_EQ(RectWidth(WindowRect(Frame())), 640) << "the stored size kept";
}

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

  // Every game, each on a grid of its own.
  for (int id = 0; id < GameCount(); ++id) {
    app->Frame()->StartGame(id);
    SetWindowSize(Frame(), 320, 250);
    Pump();
    const Point needed = SmallestTableFor(*CurrentGame());
    EXPECT_EQ(Table().ClientWidthOf(), needed.x) << CatalogueName(id);
    EXPECT_EQ(Table().ClientHeightOf(), needed.y) << CatalogueName(id);
    ExpectEveryPileInside(std::string(CatalogueName(id)).c_str());
  }
}

// The Game menu offers every game of the registry in id order, between two separators;
// each item starts its game, and the menu then checks that game alone.
TEST_F(ProgramTest, TheGameMenuOffersEveryGameOfTheRegistry) {
  Start(std::make_unique<MemorySettings>());
  const MenuHandle gameMenu = GameMenuOf(Frame());
  const std::vector<MenuItemInfo> items = MenuItems(gameMenu);
  const auto first = std::find_if(items.begin(), items.end(), [](const MenuItemInfo& item) {
    return item.id == FirstGameCommand;
  });
  ASSERT_NE(first, items.end());
  ASSERT_GT(first - items.begin(), 0);
  ASSERT_GT(items.end() - first, GameCount());
  EXPECT_TRUE(first[-1].separator);
  for (const GameRow& row : GameRegistry()) {
    EXPECT_EQ(first[row.id].id, FirstGameCommand + row.id);
    EXPECT_EQ(first[row.id].text, row.name);
  }
  EXPECT_TRUE(first[GameCount()].separator);

  for (const GameRow& row : GameRegistry()) {
    ASSERT_TRUE(ChooseMenuCommand(Frame(), static_cast<std::uint16_t>(FirstGameCommand + row.id)));
    Run();
    ASSERT_NE(CurrentGame(), nullptr);
    EXPECT_EQ(CurrentGame()->GameIdOf(), row.id);
    PrepareBarPopup(Frame(), 2);
    for (const GameRow& other : GameRegistry()) {
      const auto item = FindMenuCommand(gameMenu, FirstGameCommand + other.id);
      ASSERT_TRUE(item.has_value());
      EXPECT_EQ(item->checked, other.id == row.id) << other.name << " while " << row.name;
    }
  }
}

TEST_F(ProgramTest, EscapeSendsTheCarriedCardsBackAtOnce) {
  Start(std::make_unique<MemorySettings>());
  Pile& source = PileNamed("Tableau", 7);
  const Pile& hand = PileNamed("Hand");
  const Pile& waste = PileNamed("Waste");
  const WindowHandle table = Table().Handle();
  const Point card = Middle(source.CardRect(source.Count()));
  const Point over = Middle(hand.CardRect(hand.Count()));
  const Card carried = source.CardAt(source.Count());

  // Escape with no drag on changes nothing.
  ASSERT_TRUE(SimulateKey(table, KeyEscape));
  Run();
  EXPECT_EQ(hand.Count(), 24);
  EXPECT_EQ(source.Count(), 7);

  // The cards go back while the button is still held; moving on carries nothing, and the
  // release that follows is no click on the hand it comes over.
  SimulateMouse(table, MouseAction::LeftDown, card.x, card.y);
  SimulateMouse(table, MouseAction::Move, over.x, over.y + 5, MK_LBUTTON);
  Run();
  ASSERT_TRUE(IsDragging());
  ASSERT_TRUE(SimulateKey(table, KeyEscape));
  Run();
  EXPECT_FALSE(IsDragging());
  EXPECT_FALSE(MouseCapture());
  EXPECT_EQ(source.Count(), 7);
  EXPECT_EQ(source.CardAt(7), carried);
  SimulateMouse(table, MouseAction::Move, over.x, over.y, MK_LBUTTON);
  SimulateMouse(table, MouseAction::LeftUp, over.x, over.y);
  Run();
  EXPECT_EQ(source.Count(), 7);
  EXPECT_EQ(hand.Count(), 24);
  EXPECT_EQ(waste.Count(), 0);

  // The next click is a click again.
  SimulateMouse(table, MouseAction::LeftDown, over.x, over.y);
  SimulateMouse(table, MouseAction::LeftUp, over.x, over.y);
  Run();
  EXPECT_EQ(waste.Count(), 3);
}

// F11 and Table > Full Screen toggle full screen, with the table over the whole screen
// below the menu bar; Escape leaves it, but not while it sends carried cards back.
TEST_F(ProgramTest, F11TogglesFullScreenAndEscapeLeavesItWhenNoCardsAreCarried) {
  Start(std::make_unique<MemorySettings>());
  const WindowHandle frame = Frame();
  const WindowHandle table = Table().Handle();
  const Rect before = WindowRect(frame);
  const auto checked = [frame] {
    const auto item = FindMenuCommand(WindowMenu(frame), CmdFullScreen);
    return item && item->checked;
  };
  ASSERT_TRUE(SimulateKey(table, KeyF1 + 10));
  Run();
  ASSERT_TRUE(IsFullScreen(frame));
  EXPECT_TRUE(checked());
  EXPECT_EQ(RectWidth(ClientRect(table)), DesktopSize().x) << "the table fills the screen";
  ExpectEveryPileInside("full screen");

  Pile& source = PileNamed("Tableau", 7);
  const Point card = Middle(source.CardRect(source.Count()));
  SimulateMouse(table, MouseAction::LeftDown, card.x, card.y);
  SimulateMouse(table, MouseAction::Move, card.x + 40, card.y + 40, MK_LBUTTON);
  Run();
  ASSERT_TRUE(IsDragging());
  ASSERT_TRUE(SimulateKey(table, KeyEscape));
  Run();
  EXPECT_FALSE(IsDragging());
  EXPECT_TRUE(IsFullScreen(frame)) << "that Escape sent the cards back";
  SimulateMouse(table, MouseAction::LeftUp, card.x + 40, card.y + 40);
  Run();

  ASSERT_TRUE(SimulateKey(table, KeyEscape));
  Run();
  EXPECT_FALSE(IsFullScreen(frame));
  EXPECT_FALSE(checked());
  EXPECT_EQ(WindowRect(frame), before);
  ASSERT_TRUE(ChooseMenuCommand(frame, CmdFullScreen));
  Run();
  EXPECT_TRUE(IsFullScreen(frame));
  ASSERT_TRUE(ChooseMenuCommand(frame, CmdFullScreen));
  Run();
  EXPECT_FALSE(IsFullScreen(frame));
}

TEST_F(ProgramTest, AWindowResizedWhileCardsGlideShowsTheTableAsItNowIs) {
  // The desktop gives the frame a new size just as cards start to glide (the size reaches
  // the program during the first pause of the move): the table is laid out and painted
  // anew at once, the cards glide on to where their pile now lies, and once they have
  // landed the window shows exactly what the table paints, no card left behind anywhere.
  Start(std::make_unique<MemorySettings>());
  SetVirtualClock(false);
  const Pile& hand = PileNamed("Hand");
  const Pile& waste = PileNamed("Waste");
  QWindow* frame = FindNative(Frame())->outer->windowHandle();
  ASSERT_NE(frame, nullptr);
  for (const QSize size : {QSize(1000, 760), QSize(700, 520), QSize(900, 640)}) {
    const int wasteBefore = waste.Count();
    const Point click = Middle(hand.CardRect(hand.Count()));
    // The new size waits at the desktop until the program lets it deliver; the click is
    // handed to the table straight away.
    frame->resize(size);
    const WindowHandle table = Table().Handle();
    DispatchWindowMessage(Message{table, WM_LBUTTONDOWN, MK_LBUTTON, PointParam(click.x, click.y)});
    DispatchWindowMessage(Message{table, WM_LBUTTONUP, 0, PointParam(click.x, click.y)});
    ASSERT_EQ(waste.Count(), wasteBefore + 3) << "three cards turned";
    ASSERT_EQ(RectWidth(ClientRect(table)), size.width()) << "resized during the move";
    Run();
    EXPECT_EQ(PixelsApartFromTheTable(), 0) << size.width() << " x " << size.height();
  }
}

// Runs look each time the program lets the desktop deliver what it has (a posted call is
// delivered once each time), until it goes.
class EachDelivery {
 public:
  explicit EachDelivery(std::function<void()> look)
      : state_(std::make_shared<State>(State{std::move(look), false})) {
    Post(state_);
  }
  ~EachDelivery() { state_->stopped = true; }
  EachDelivery(const EachDelivery&) = delete;
  EachDelivery& operator=(const EachDelivery&) = delete;

 private:
  struct State {
    std::function<void()> look;
    bool stopped;
  };
  static void Post(const std::shared_ptr<State>& state) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [state] {
          if (state->stopped) return;
          state->look();
          Post(state);
        },
        Qt::QueuedConnection);
  }
  std::shared_ptr<State> state_;
};

TEST_F(ProgramTest, CardsGlidingBackOnUndoStayInSightWhenTheWindowIsResized) {
  Start(std::make_unique<MemorySettings>());
  const Pile& hand = PileNamed("Hand");
  const Pile& waste = PileNamed("Waste");
  const Point click = Middle(hand.CardRect(hand.Count()));
  SimulateMouse(Table().Handle(), MouseAction::LeftDown, click.x, click.y);
  SimulateMouse(Table().Handle(), MouseAction::LeftUp, click.x, click.y);
  Run();
  ASSERT_EQ(waste.Count(), 3);

  // The new size reaches the program during the first pause of the glide back. From the
  // pause after that on, the window shows the cards in flight over the table.
  SetVirtualClock(false);
  const QSize size(1000, 760);
  FindNative(Frame())->outer->windowHandle()->resize(size);
  int pausesResized = 0;
  bool inFlight = false;
  {
    const EachDelivery look([&] {
      if (RectWidth(ClientRect(Table().Handle())) != size.width()) return;
      if (++pausesResized > 1 && PixelsApartFromTheTable() > 0) inFlight = true;
    });
    SendWindowMessage(Frame(), WM_COMMAND, MakeWParam(CmdUndo, 0), 0);
  }
  EXPECT_GT(pausesResized, 1) << "resized during the glide";
  EXPECT_TRUE(inFlight) << "the cards went on gliding in the resized window";
  EXPECT_EQ(waste.Count(), 0);
  EXPECT_EQ(PixelsApartFromTheTable(), 0) << "and came to rest as the table paints them";
}

TEST_F(ProgramTest, TheProgramEndsAtOnceAndKeepsWhatItStoresAtExit) {
  // Quit, or the close box, while Gaps (54 piles) is played: nothing is left to watch, so
  // the end clears no pile one after another (a pause each), and the game played is still
  // stored and kept.
  for (const bool closeBox : {false, true}) {
    MemorySettings stored;
    Start(std::make_unique<LentSettings>(stored));
    app->Frame()->StartGame(GapsId);
    Run();
    if (closeBox) {
      ASSERT_TRUE(SimulateCloseBox(Frame()));
    } else {
      SendWindowMessage(Frame(), WM_COMMAND, MakeWParam(CmdQuit, 0), 0);
    }
    Run();
    Message quit;
    EXPECT_FALSE(GetNextMessage(quit)) << "the loop ends";
    const std::uint32_t before = TickCount();
    app.reset();
    EXPECT_EQ(TickCount() - before, 0u) << "milliseconds waited at the end";
    EXPECT_EQ(stored.Get("", "GameId"), std::to_string(GapsId));
    EXPECT_TRUE(stored.ReadUserFile(KeptGameFile).has_value()) << closeBox;
    DiscardMessages();
  }
}

TEST_F(ProgramTest, HomePageAndDonationSayCalmlyWhenNoBrowserCouldBeOpened) {
  Start(std::make_unique<MemorySettings>());
  struct Box {
    std::string caption, text, icon;
  };
  std::vector<Box> boxes;
  SetModalResponder([&](ModalView& modal) {
    Box box{modal.Caption(), "", "none"};
    for (const ModalControl& control : modal.Controls()) {
      if (control.kind == ControlKind::Icon) box.icon = control.text;
      if (control.kind == ControlKind::LeftText) box.text = control.text;
    }
    boxes.push_back(box);
    modal.Press(IDOK);
  });
  const std::string home = app->HomePageAddress();
  const std::string donation = app->DonationPageAddress();

  // A browser there: the page opens, and nothing is said.
  BrowserStandIn browser;
  for (const char* scheme : {"http", "https"})
    QDesktopServices::setUrlHandler(scheme, &browser, "Open");
  SendWindowMessage(Frame(), WM_COMMAND, MakeWParam(CmdHomePage, 0), 0);
  SendWindowMessage(Frame(), WM_COMMAND, MakeWParam(CmdDonation, 0), 0);
  for (const char* scheme : {"http", "https"}) QDesktopServices::unsetUrlHandler(scheme);
  EXPECT_EQ(browser.opened, (std::vector<std::string>{home, donation}));
  EXPECT_TRUE(boxes.empty());

  // No browser: none named, and no program on the path to hand an address to.
  const QByteArray path = qgetenv("PATH");
  const QByteArray named = qgetenv("BROWSER");
  const std::filesystem::path empty =
      std::filesystem::temp_directory_path() / ("kelto-no-browser-" + std::to_string(::getpid()));
  std::filesystem::create_directories(empty);
  qputenv("PATH", QByteArray::fromStdString(empty.string()));
  qunsetenv("BROWSER");
  qunsetenv("DEFAULT_BROWSER");
  SendWindowMessage(Frame(), WM_COMMAND, MakeWParam(CmdHomePage, 0), 0);
  SendWindowMessage(Frame(), WM_COMMAND, MakeWParam(CmdDonation, 0), 0);
  qputenv("PATH", path);
  if (!named.isEmpty()) qputenv("BROWSER", named);
  std::filesystem::remove_all(empty);
  ASSERT_EQ(boxes.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(boxes[i].caption, "Kelto Solitaire");
    EXPECT_EQ(boxes[i].text,
              "No web browser could be opened for " + (i == 0 ? home : donation) + ".");
    EXPECT_EQ(boxes[i].icon, "information");
  }
  EXPECT_EQ(browser.opened.size(), 2u) << "nothing else opened";
}

TEST_F(ProgramTest, PyramidsSmallestFrameIsTheSameWhateverItWasShrunkFrom) {
  // Pyramid's gap follows the table's width: the smallest frame is still the game's own,
  // reached from a small frame, a large one or one larger than the screen.
  Start(std::make_unique<MemorySettings>());
  app->Frame()->StartGame(PyramidId);
  Run();
  std::optional<Point> smallest;
  for (const Point from :
       {Point{800, 600}, Point{4000, 3000}, Point{700, 500}, Point{1280, 1024}, Point{600, 420}}) {
    SetWindowSize(Frame(), from.x, from.y);
    Run();
    SetWindowSize(Frame(), 320, 250);
    Run();
    const Point table{Table().ClientWidthOf(), Table().ClientHeightOf()};
    if (!smallest) smallest = table;
    EXPECT_EQ(table.x, smallest->x) << "shrunk from " << from.x << " x " << from.y;
    EXPECT_EQ(table.y, smallest->y) << "shrunk from " << from.x << " x " << from.y;
    EXPECT_EQ(SmallestTableFor(*CurrentGame()).x, table.x);
    EXPECT_EQ(SmallestTableFor(*CurrentGame()).y, table.y);
    ExpectEveryPileInside("at its smallest");
  }
  // Eight of the smallest cards with the gap of that width, 13, and the margins: a table
  // one pixel narrower has a gap of 13 still, and the eight no longer fit. Down, the four
  // rows fit with the gap of any width, 20 at most, so that a wider table fits as well.
  EXPECT_EQ(smallest->x, 8 * 55 + 7 * 13 + 10);
  EXPECT_EQ(smallest->y, 4 * 77 + 3 * 20 + 10);
  SetWindowSize(Frame(), 1000, 250);
  Run();
  EXPECT_EQ(Table().ClientHeightOf(), smallest->y) << "as low at a wider frame";
  ExpectEveryPileInside("wide and low");
}

}  // namespace
}  // namespace kelto

#include "frame_test.moc"
