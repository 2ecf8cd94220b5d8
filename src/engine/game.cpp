#include "engine/game.h"

#include "engine/catalogue.h"
#include "engine/game_factory.h"
#include "framework/application.h"
#include "platform/dialogs.h"
#include "platform/sound.h"
#include "platform/window_system.h"
#include "table/drag.h"
#include "table/table_window.h"

namespace kelto {

namespace {

// The game NewGame made; the application unit is told of it as the current game.
std::unique_ptr<PatienceGame>& OwnedCurrentGame() {
  static std::unique_ptr<PatienceGame> game;
  return game;
}

void PostNewDeal(const TableWindow& table) {
  PostWindowMessage(FrameWindowOf(table), WM_COMMAND, NewGameCommand, 0);
}

}  // namespace

CardGame::CardGame(TableWindow& table, int gameId)
    : gameId_(gameId),
      table_(table),
      packs_(CataloguePacks(gameId)),
      sizer_(std::make_unique<CardSizer>()) {
  table_.SetGame(this);
  table_.HoldLayout(true);
  table_.AddItem(*sizer_);
  SetVariation(0);
}

CardGame::~CardGame() = default;

std::int32_t CardGame::MaxVariation() const {
  return 0;
}

std::string CardGame::VariationName(std::int32_t) const {
  return "Standard";
}

std::uint16_t CardGame::LayoutRows() const {
  return DefaultLayoutRows;
}
std::uint16_t CardGame::LayoutColumns() const {
  return DefaultLayoutColumns;
}
std::uint16_t CardGame::CardGap() const {
  return DefaultCardGap;
}

bool CardGame::IsGameOver() const {
  return IsBlocked();
}
bool CardGame::IsWon() const {
  return CardsLeft() == 0;
}
bool CardGame::IsBlocked() const {
  return false;
}
std::uint16_t CardGame::CardsLeft() const {
  return CatalogueCards();
}

void CardGame::SetVariation(std::int32_t index) {
  const bool inRange =
      static_cast<std::uint32_t>(index) <= static_cast<std::uint32_t>(MaxVariation());
  variation_ = inRange ? index : 0;
}

std::uint16_t CardGame::PackCount() const {
  return CataloguePacks(gameId_);
}
std::uint16_t CardGame::CatalogueCards() const {
  return CatalogueCardsOf(gameId_);
}
std::string_view CardGame::GameName() const {
  return CatalogueName(gameId_);
}

void CardGame::Start() {
  // A game that deals every card leaves its empty pack pile on the table; it goes before
  // the pile that replaces it, so the table never refers to a pile that is gone.
  if (packPile_) table_.RemoveItem(*packPile_);
  packPile_.reset();
  pack_.reset();

  const auto capacity = static_cast<std::uint16_t>(packs_ * 52);
  pack_ = std::make_unique<FaceDownStack>(capacity);
  pack_->Fill(false);
  pack_->Shuffle();

  packPile_ = std::make_unique<PackPile>(capacity);
  packPile_->SetStack(pack_.get());
  table_.AddItemWithLayout(*packPile_, LayoutBottomCentre);
  packPile_->Show();
  judgementPending_ = false;
}

void CardGame::AddPile(Pile& pile) {
  table_.AddItem(pile);
  pile.Enable();
}

void CardGame::LayOutTable() {
  table_.HoldLayout(false);
  // As after a resize, followed by a paint of the whole table.
  const std::int32_t width = table_.ClientWidthOf();
  const std::int32_t height = table_.ClientHeightOf();
  table_.OnSize(SIZE_RESTORED, static_cast<std::int16_t>(width), static_cast<std::int16_t>(height));
  table_.InvalidateArea(Rect{0, 0, width, height});
}

void CardGame::CheckState() {
  if (judgementPending_) return;
  std::uint32_t message = 0;
  if (IsWon()) {
    message = GameWonMessage;
  } else if (IsGameOver()) {
    message = GameOverMessage;
  } else if (IsBlocked()) {
    message = GameBlockedMessage;
  }
  if (message == 0) return;
  judgementPending_ = true;
  PostWindowMessage(FrameWindowOf(table_), message, 0, 0);
}

void CardGame::ShowWon() {
  JudgementShown();
  OnGameEnd();
  if (SoundOn()) PlaySoundResource("GOLF_CLAP", SoundMode::Sync);
  ShowMessageBox(FrameWindowOf(table_), WonText, WonCaption, MessageIcon::None);
  PostNewDeal(table_);
}

void CardGame::DealQuietly() {
  const bool was = SoundOn();
  SetSoundOn(false);
  Deal();
  SetSoundOn(was);
}

void CardGame::ClearPilesSlowly() {
  // A drag still under way (a key pressed while the mouse holds cards) ends first, so the
  // carried cards are back where they belong before their piles are emptied.
  if (IsDragging()) CancelDrag();
  const TableItemList& items = table_.Items();
  for (int k = items.Count() - 1; k >= 1; --k) {
    TableItem& item = items.At(k);
    if (item.Kind() != PileKind) continue;
    auto& pile = static_cast<Pile&>(item);
    if (!pile.IsEmpty()) pile.Clear();
  }
}

void PatienceGame::ShowBlocked() {
  JudgementShown();
  ShowMessageBox(FrameWindowOf(Table()), BlockedText, BlockedCaption, MessageIcon::Error);
  PostNewDeal(Table());
}

void PatienceGame::ShowGameOver() {
  JudgementShown();
  OnGameEnd();
  ShowMessageBox(FrameWindowOf(Table()), BlockedText, GameOverCaption, MessageIcon::Error);
  PostNewDeal(Table());
}

void PatienceGame::RemovePiles() {
  if (IsDragging()) CancelDrag();
  TableWindow& table = Table();
  const TableItemList& items = table.Items();
  for (int k = items.Count() - 1; k >= 0; --k) {
    TableItem& item = items.At(k);
    if (item.Kind() != PileKind) continue;
    auto& pile = static_cast<Pile&>(item);
    pile.Clear();
    pile.Hide();
  }
  table.RemoveAllItems();
}

WindowHandle FrameWindowOf(const TableWindow& table) {
  return ParentWindow(table.Handle());
}

namespace {

// Takes game off its table and forgets it as the current game; the caller destroys it.
void Retire(PatienceGame& game) {
  game.RemovePiles();
  if (game.Table().Game() == &game) game.Table().SetGame(nullptr);
}

}  // namespace

void NewGame(TableWindow& table, int gameId, std::int32_t variation) {
  ReleaseCurrentGame();
  std::unique_ptr<PatienceGame> game = CreateGame(table, gameId, variation);
  if (!game) return;
  PatienceGame& made = *game;
  OwnedCurrentGame() = std::move(game);
  SetCurrentGame(TheApplication, &made);
  made.LayOutTable();
  made.Start();
  made.DealQuietly();
}

PatienceGame* CurrentGame() {
  return OwnedCurrentGame().get();
}

void ReleaseCurrentGame() {
  std::unique_ptr<PatienceGame>& owned = OwnedCurrentGame();
  if (!owned) return;
  Retire(*owned);
  SetCurrentGame(TheApplication, nullptr);
  owned.reset();
}

}  // namespace kelto
