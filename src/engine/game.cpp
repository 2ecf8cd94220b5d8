#include "engine/game.h"

#include <algorithm>
#include <array>

#include "engine/catalogue.h"
#include "engine/game_factory.h"
#include "engine/kept_game.h"
#include "framework/application.h"
#include "framework/utilities.h"
#include "platform/graphics.h"
#include "platform/dialogs.h"
#include "platform/sound.h"
#include "platform/window_system.h"
#include "table/drag.h"
#include "table/table_window.h"

namespace kelto {

namespace {

std::vector<MoveWatcher*>& Watchers() {
  static std::vector<MoveWatcher*> watchers;
  return watchers;
}

// The watcher SetMoveWatcher set.
MoveWatcher*& SingleWatcher() {
  static MoveWatcher* single = nullptr;
  return single;
}

// Tells every watcher, in the order they were added; a watcher may add or remove watchers
// as it is told, which the others told after it then see.
template <typename Tell>
void TellWatchers(Tell tell) {
  const std::vector<MoveWatcher*> watchers = Watchers();
  for (MoveWatcher* watcher : watchers) {
    const std::vector<MoveWatcher*>& now = Watchers();
    if (std::find(now.begin(), now.end(), watcher) != now.end()) tell(*watcher);
  }
}

bool AnyWatcherWantsPositions() {
  const std::vector<MoveWatcher*>& watchers = Watchers();
  return std::any_of(watchers.begin(), watchers.end(),
                     [](const MoveWatcher* watcher) { return watcher->WatchesPositions(); });
}

// The game NewGame made; the application unit is told of it as the current game.
std::unique_ptr<PatienceGame>& OwnedCurrentGame() {
  static std::unique_ptr<PatienceGame> game;
  return game;
}

// Posted rather than sent, so the calling Show method can return before the frame handles the
// command.
void PostNewDeal(const TableWindow& table) {
  PostWindowMessage(FrameWindowOf(table), WM_COMMAND, NewGameCommand, 0);
}

// Fills pack whole and shuffles it with the generator of deal number.
void FillAndShuffle(CardStack& pack, std::uint32_t number) {
  pack.Fill(false);
  RandomSource random(number);
  pack.Shuffle(random);
}

}  // namespace

void MoveWatcher::OnSettled(const CardGame&, const Position&, const std::vector<Move>&,
                            const Position&) {}

void AddMoveWatcher(MoveWatcher* watcher) {
  std::vector<MoveWatcher*>& watchers = Watchers();
  if (watcher != nullptr &&
      std::find(watchers.begin(), watchers.end(), watcher) == watchers.end()) {
    watchers.push_back(watcher);
  }
}

void RemoveMoveWatcher(MoveWatcher* watcher) {
  std::vector<MoveWatcher*>& watchers = Watchers();
  watchers.erase(std::remove(watchers.begin(), watchers.end(), watcher), watchers.end());
  if (SingleWatcher() == watcher) SingleWatcher() = nullptr;
}

void SetMoveWatcher(MoveWatcher* watcher) {
  if (SingleWatcher() != nullptr) RemoveMoveWatcher(SingleWatcher());
  SingleWatcher() = watcher;
  AddMoveWatcher(watcher);
}

CardGame::CardGame(TableWindow& table, int gameId)
    : gameId_(gameId),
      table_(table),
      packs_(CataloguePacks(gameId)),
      sizer_(std::make_unique<CardSizer>()) {
  table_.SetGame(this);
  // Layout stays held while the game adds its piles, until LayOutTable releases it.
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

const GameRules* CardGame::Rules() const {
  if (!IsValidGameId(gameId_) || GameRowOf(gameId_).rules == nullptr) return nullptr;
  const GameRules& rules = GameRowOf(gameId_).rules(variation_);
  const int piles = static_cast<int>(piles_.size()) + (packPile_ ? 1 : 0);
  return rules.PileCount() == piles ? &rules : nullptr;
}

bool CardGame::IsGameOver() const {
  if (const GameRules* rules = Rules()) return rules->Judge(Capture()) == Judgement::Over;
  return IsBlocked();
}
bool CardGame::IsWon() const {
  if (const GameRules* rules = Rules()) return rules->Judge(Capture()) == Judgement::Won;
  return CardsLeft() == 0;
}
bool CardGame::IsBlocked() const {
  if (const GameRules* rules = Rules()) {
    const Judgement judgement = rules->Judge(Capture());
    return judgement == Judgement::Blocked || judgement == Judgement::Over;
  }
  return false;
}
std::uint16_t CardGame::CardsLeft() const {
  if (const GameRules* rules = Rules()) {
    return static_cast<std::uint16_t>(rules->CardsLeft(Capture()));
  }
  return CatalogueCards();
}

void CardGame::SetVariation(std::int32_t index) {
  // As an unsigned number -1 becomes 4294967295, so one comparison refuses negative indexes too.
  const bool inRange =
      static_cast<std::uint32_t>(index) <= static_cast<std::uint32_t>(MaxVariation());
  variation_ = inRange ? index : 0;
}

std::uint16_t CardGame::CardsLeftAfter(int home) const {
  // The signed difference is cut at 0: with 48 cards and home at 50 it would otherwise wrap to
  // 65534.
  const int left = CatalogueCards() - home;
  return static_cast<std::uint16_t>(left > 0 ? left : 0);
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

namespace {

DealChooser& TheDealChooser() {
  static DealChooser chooser;
  return chooser;
}

}  // namespace

void SetDealChooser(DealChooser chooser) {
  TheDealChooser() = std::move(chooser);
}

void CardGame::Start() {
  // A game that deals every card leaves its empty pack pile on the table; it goes before
  // the pile that replaces it, so the table never refers to a pile that is gone.
  if (packPile_) table_.RemoveItem(*packPile_);
  packPile_.reset();
  pack_.reset();
  history_.Clear();
  NoteHistoryChange();
  historyDue_ = false;
  moves_.clear();
  if (nextDeal_) {
    dealNumber_ = *nextDeal_;
  } else {
    const std::optional<std::uint32_t> chosen =
        TheDealChooser() && !IsWholePack(nextPack_) ? TheDealChooser()(*this) : std::nullopt;
    dealNumber_ = chosen ? *chosen : NextRandom();
  }
  nextDeal_.reset();

  const auto capacity = static_cast<std::uint16_t>(packs_ * 52);
  pack_ = std::make_unique<FaceDownStack>(capacity);
  if (IsWholePack(nextPack_)) {
    for (Card card : nextPack_) pack_->Push(card);
  } else {
    FillAndShuffle(*pack_, dealNumber_);
  }
  dealtPack_.clear();
  for (int i = 1; i <= pack_->Count(); ++i) dealtPack_.push_back(pack_->CardAt(i));

  packPile_ = std::make_unique<PackPile>(capacity);
  packPile_->SetStack(pack_.get());
  table_.AddItemWithLayout(*packPile_, LayoutBottomCentre);
  packPile_->Show();
  judgementPending_ = false;
  TellWatchers([this](MoveWatcher& watcher) { watcher.OnDealStarted(*this); });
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

// A win outranks the other verdicts, and the pending flag keeps repeated calls from posting a
// second message before the first is shown.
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
  // The winning action is the last of the deal.
  SettleHistory();
  TellWatchers([this](MoveWatcher& watcher) { watcher.OnWon(*this); });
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
  // Play begins where the deal (and whatever the game did at once in answer, such as a
  // redeal of a deal that is blocked from the start) leaves the table.
  historyDue_ = true;
}

void CardGame::ClearPilesSlowly() {
  // A drag still under way (a key pressed while the mouse holds cards) ends first, so the
  // carried cards are back where they belong before their piles are emptied.
  if (IsDragging()) CancelDrag();
  const TableItemList& items = table_.Items();
  for (int k = items.Count() - 1; k >= 1; --k) {
    TableItem& item = items.At(k);
    // The table also holds the card sizer, so the kind is checked before the cast to Pile.
    if (item.Kind() != PileKind) continue;
    auto& pile = static_cast<Pile&>(item);
    if (!pile.IsEmpty()) pile.Clear();
  }
}

// Names must agree in number and order; the values themselves are not compared.
bool CardGame::CanTakeValues(const std::vector<NamedValue>& values) const {
  const std::vector<NamedValue> own = KeptValues();
  return std::equal(values.begin(), values.end(), own.begin(), own.end(),
                    [](const NamedValue& a, const NamedValue& b) { return a.name == b.name; });
}

void CardGame::TakeValues(const std::vector<NamedValue>&) {}

// The pack pile comes first when there is one, then piles_ in order. This order must stay stable
// during a game, because snapshots and card moves name piles by index.
std::vector<Pile*> CardGame::OwnedPiles() const {
  std::vector<Pile*> piles;
  piles.reserve(piles_.size() + 1);
  if (packPile_) piles.push_back(packPile_.get());
  for (const std::unique_ptr<Pile>& pile : piles_) piles.push_back(pile.get());
  return piles;
}

Position CardGame::Capture() const {
  Position position;
  PileState state;
  for (const Pile* pile : OwnedPiles()) {
    pile->SaveState(state);
    position.AddPile(state.cards, pile->Table() == &table_);
    const int index = position.PileCount() - 1;
    for (int i = 1; i <= static_cast<int>(state.cards.size()) && i <= PileRunFlags; ++i) {
      if (state.runStarts[static_cast<std::size_t>(i)]) position.SetRunStart(index, i, true);
    }
    position.SetMarkerLit(index, state.markerLit);
    position.SetExtra(index, state.extra);
  }
  position.Values() = KeptValues();
  position.SetDeal(dealNumber_);
  return position;
}

int CardGame::PileIndex(const Pile& pile) const {
  const std::vector<Pile*> piles = OwnedPiles();
  for (std::size_t i = 0; i < piles.size(); ++i) {
    if (piles[i] == &pile) return static_cast<int>(i);
  }
  return -1;
}

Pile* CardGame::PileAt(int index) const {
  const std::vector<Pile*> piles = OwnedPiles();
  return index >= 0 && index < static_cast<int>(piles.size())
             ? piles[static_cast<std::size_t>(index)]
             : nullptr;
}

bool CardGame::Play(const Move& move) {
  const GameRules* rules = Rules();
  if (rules == nullptr || IsDragging() || MoveUnderWay() || judgementPending_) return false;
  // As before any input of the player: what happened before is one action of its own.
  BeforeInput();
  if (!rules->IsLegal(Capture(), move)) return false;
  Pile* pile = PileAt(move.pile);
  if (pile == nullptr) return false;
  if (move.IsCarry()) {
    Pile* target = PileAt(move.target);
    if (target == nullptr) return false;
    pile->CarryTo(move.index, *target);
  } else {
    pile->ClickAt(move.index);
  }
  return true;
}

namespace {

// How long a hinted move's cards rest where they would land, and a flash's beats.
constexpr std::int16_t HintRestMs = 350;
constexpr std::int16_t FlashBeatMs = 140;
constexpr int FlashBeats = 2;

// Draws a bright frame around area straight onto the table's window, over whatever is
// there: three pixels of yellow inside a dark line, to show on any table.
void DrawFlash(const TableWindow& table, const Rect& area) {
  std::unique_ptr<DeviceContext> dc = table.WindowDc();
  if (!dc) return;
  const Brush oldBrush = dc->SelectBrush(HollowBrush());
  const Pen oldPen = dc->SelectPen(SolidPen(Rgb(32, 32, 32), 1));
  dc->Rectangle(area);
  dc->SelectPen(SolidPen(Rgb(255, 230, 0), 3));
  dc->Rectangle(Rect{area.left + 1, area.top + 1, area.right - 1, area.bottom - 1});
  dc->SelectPen(oldPen);
  dc->SelectBrush(oldBrush);
}

}  // namespace

bool CardGame::ShowMove(const Move& move) {
  const GameRules* rules = Rules();
  if (rules == nullptr || IsDragging() || MoveUnderWay() || judgementPending_) return false;
  SettleHistory();
  if (!rules->IsLegal(Capture(), move)) return false;
  Pile* pile = PileAt(move.pile);
  if (pile == nullptr || pile->Table() != &table_) return false;
  if (move.IsClick()) {
    const Rect area = pile->IsEmpty() ? pile->CardRect(1) : pile->CardRect(pile->Count());
    for (int beat = 0; beat < FlashBeats; ++beat) {
      DrawFlash(table_, area);
      Delay(FlashBeatMs);
      table_.InvalidateArea(area);
      UpdateWindowNow(table_.Handle());
      Delay(FlashBeatMs);
    }
    return true;
  }
  Pile* target = PileAt(move.target);
  if (target == nullptr || target->Table() != &table_) return false;
  // Each card from where it lies to where it would land: above the target's top card as
  // the target lays its cards out (onto the card itself where a pile holds one card).
  std::vector<CardFlight> there;
  const int count = pile->Count();
  for (int i = move.index; i <= count; ++i) {
    const Rect from = pile->CardRect(i);
    const Rect to = target->CardRect(target->Count() + 1 + (i - move.index));
    there.push_back(CardFlight{pile->CardAt(i), Point{from.left, from.top}, Point{to.left, to.top}});
  }
  PileState whole;
  pile->SaveState(whole);
  PileState lifted = whole;
  lifted.cards.resize(static_cast<std::size_t>(move.index - 1));
  pile->RestoreState(lifted);
  GlideCards(table_, there);
  Delay(HintRestMs);
  std::vector<CardFlight> back;
  for (const CardFlight& flight : there) back.push_back(CardFlight{flight.card, flight.to, flight.from});
  GlideCards(table_, back);
  pile->RestoreState(whole);
  table_.InvalidateArea(Rect{0, 0, table_.ClientWidthOf(), table_.ClientHeightOf()});
  return true;
}

void CardGame::OnCarry(const Pile& from, int index, const Pile& to) {
  const int source = PileIndex(from);
  const int target = PileIndex(to);
  if (source >= 0 && target >= 0) moves_.push_back(Move::Carry(source, index, target));
}

void CardGame::OnClick(const Pile& pile, int index) {
  const int clicked = PileIndex(pile);
  if (clicked >= 0) moves_.push_back(Move::Click(clicked, index));
}

void CardGame::TellWatcher(const Position& before) {
  if (!AnyWatcherWantsPositions()) return;
  Position after = Capture();
  if (moves_.empty() && after == before) return;
  TellWatchers([&](MoveWatcher& watcher) {
    if (watcher.WatchesPositions()) watcher.OnSettled(*this, before, moves_, after);
  });
}

bool CardGame::Fits(const Position& position) const {
  const std::vector<Pile*> piles = OwnedPiles();
  if (position.PileCount() != static_cast<int>(piles.size()) || !CanTakeValues(position.Values())) {
    return false;
  }
  for (std::size_t i = 0; i < piles.size(); ++i) {
    if (!piles[i]->CanTake(position.StateOf(static_cast<int>(i)))) return false;
  }
  return true;
}

bool CardGame::IsPossiblePosition(const Position& position) const {
  if (!Fits(position)) return false;
  // Play moves cards and turns them over, and never makes or loses one: a card missing
  // would leave a game that can never be won (and kept again at every exit).
  std::array<int, 256> seen{};
  for (int pile = 0; pile < position.PileCount(); ++pile) {
    if (!position.OnTable(pile) && !position.IsEmpty(pile)) return false;
  }
  for (Card card : position.AllCards()) {
    if (RankOf(card) > King || ++seen[FaceDown(card)] > packs_) return false;
  }
  if (position.AllCards().size() != std::size_t{packs_} * 52) return false;
  const GameRules* rules = Rules();
  return rules == nullptr || rules->IsPossible(position);
}

bool CardGame::Restore(const Position& position, bool glide) {
  if (!Fits(position)) return false;
  if (IsDragging()) CancelDrag();
  // A program-driven move is landing: nothing may change under it.
  if (MoveUnderWay()) return false;
  const std::vector<Pile*> piles = OwnedPiles();
  if (glide && AnimationSteps() > AnimationOffSteps && table_.Handle()) {
    const std::vector<CardMove> moves = MovesBetween(Capture(), position);
    if (!moves.empty()) {
      std::vector<CardFlight> flights;
      for (const CardMove& move : moves) {
        const Rect from = piles[move.fromPile]->CardRect(move.fromPosition);
        flights.push_back(CardFlight{piles[move.fromPile]->CardAt(move.fromPosition),
                                     Point{from.left, from.top}, Point{}});
      }
      // The table as it will be, with holes where the cards in flight will land.
      std::vector<PileState> landing(piles.size());
      for (std::size_t i = 0; i < piles.size(); ++i) {
        landing[i] = position.StateOf(static_cast<int>(i));
      }
      for (const CardMove& move : moves) {
        landing[move.toPile].cards[static_cast<std::size_t>(move.toPosition - 1)] = NoCard;
      }
      for (std::size_t i = 0; i < piles.size(); ++i) piles[i]->RestoreState(landing[i]);
      for (std::size_t k = 0; k < moves.size(); ++k) {
        const Rect to = piles[moves[k].toPile]->CardRect(moves[k].toPosition);
        flights[k].to = Point{to.left, to.top};
      }
      GlideCards(table_, flights);
    }
  }
  for (std::size_t i = 0; i < piles.size(); ++i) {
    Pile& pile = *piles[i];
    const int index = static_cast<int>(i);
    pile.RestoreState(position.StateOf(index));
    const bool onTable = pile.Table() == &table_;
    if (onTable && !position.OnTable(index)) table_.RemoveItem(pile);
    if (!onTable && position.OnTable(index)) table_.AddItem(pile);
  }
  TakeValues(position.Values());
  table_.InvalidateArea(Rect{0, 0, table_.ClientWidthOf(), table_.ClientHeightOf()});
  return true;
}

void CardGame::SettleHistory() {
  if (IsDragging() || MoveUnderWay() || judgementPending_) return;
  if (history_.Active()) {
    if (history_.Settle(Capture())) {
      NoteHistoryChange();
      TellWatchers([this](MoveWatcher& watcher) { watcher.OnActionRecorded(*this); });
    }
    TellWatcher(settled_);
  } else if (historyDue_) {
    history_.Begin(Capture());
    NoteHistoryChange();
    historyDue_ = false;
  }
  Resettle();
}

void CardGame::Resettle() {
  moves_.clear();
  if (AnyWatcherWantsPositions()) settled_ = Capture();
}

void CardGame::NoteHistoryChange() {
  // One count for every game of the run, so that a new game never repeats an old stamp.
  static std::uint64_t changes = 0;
  historyStamp_ = ++changes;
}

bool CardGame::Undo() {
  return StepHistory(true);
}

bool CardGame::Undo(int steps) {
  if (steps == 1) return Undo();
  if (IsDragging()) CancelDrag();
  SettleHistory();
  if (steps < 1 || !CanUndo() || static_cast<int>(history_.Past().size()) < steps) return false;
  const Position* target = nullptr;
  for (int i = 0; i < steps; ++i) target = history_.Undo();
  if (target != nullptr && Restore(*target, true)) {
    NoteHistoryChange();
    Resettle();
    return true;
  }
  for (int i = 0; i < steps; ++i) history_.Redo();
  return false;
}

bool CardGame::Redo() {
  return StepHistory(false);
}

bool CardGame::StepHistory(bool back) {
  if (IsDragging()) CancelDrag();
  SettleHistory();
  if (back ? !CanUndo() : !CanRedo()) return false;
  if (Restore(*(back ? history_.Undo() : history_.Redo()), true)) {
    NoteHistoryChange();
    Resettle();
    return true;
  }
  // The history stays where the table is, also should the position not go back.
  back ? history_.Redo() : history_.Undo();
  return false;
}

void CardGame::RestartDeal() {
  if (dealtPack_.empty()) return;
  const std::vector<Card> pack = dealtPack_;
  ClearPilesSlowly();
  SetNextDealNumber(dealNumber_);
  StartWithPack(pack);
  DealQuietly();
}

void CardGame::DealByNumber(std::uint32_t number) {
  ClearPilesSlowly();
  SetNextDealNumber(number);
  Start();
  DealQuietly();
}

std::vector<Card> CardGame::PackOfDeal(std::uint32_t number) const {
  FaceDownStack pack(static_cast<std::uint16_t>(packs_ * 52));
  FillAndShuffle(pack, number);
  std::vector<Card> cards;
  for (int i = 1; i <= pack.Count(); ++i) cards.push_back(pack.CardAt(i));
  return cards;
}

void CardGame::RestartHistory() {
  if (!history_.Active() && !historyDue_) return;
  history_.Begin(Capture());
  NoteHistoryChange();
  historyDue_ = false;
  Resettle();
}

void CardGame::StartWithPack(const std::vector<Card>& pack) {
  nextPack_ = pack;
  Start();
  // The given pack serves one start; the next one shuffles again.
  nextPack_.clear();
}

bool CardGame::IsWholePack(const std::vector<Card>& pack) const {
  if (pack.size() != static_cast<std::size_t>(packs_) * 52) return false;
  std::array<int, 256> seen{};
  for (Card card : pack) {
    // Face-up cards, Jokers and surplus copies are refused; one pack allows each card once, two
    // packs twice.
    if (IsFaceUp(card) || RankOf(card) > King || ++seen[card] > packs_) return false;
  }
  return true;
}

std::optional<KeptGame> CardGame::Keep() {
  SettleHistory();
  if (!history_.Active() || judgementPending_) return std::nullopt;
  KeptGame kept;
  kept.gameId = gameId_;
  kept.variation = variation_;
  kept.pack = dealtPack_;
  kept.past = history_.Past();
  kept.current = history_.Current();
  kept.future = history_.Future();
  kept.deal = dealNumber_;
  return kept;
}

bool CardGame::Resume(const KeptGame& kept) {
  if (kept.gameId != gameId_ || kept.variation != variation_ || kept.pack != dealtPack_) {
    return false;
  }
  // A deal number must be the deal in play and give its pack, or the cards to come (a
  // redeal) would not follow from it.
  if (kept.deal && (*kept.deal != dealNumber_ || PackOfDeal(*kept.deal) != kept.pack)) {
    return false;
  }
  // Every position of the history, walked one from the next without holding them all.
  const auto possible = [this, &kept](const std::vector<PositionChange>& steps) {
    Position position = kept.current;
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
      ApplyChange(position, *it);
      if (!IsPossiblePosition(position)) return false;
    }
    return true;
  };
  if (!IsPossiblePosition(kept.current) || !possible(kept.past) || !possible(kept.future)) {
    return false;
  }
  if (!Restore(kept.current, false)) return false;
  // The position of a game kept before deals had numbers is of the number it has now.
  Position current = kept.current;
  current.SetDeal(dealNumber_);
  history_.Resume(kept.past, std::move(current), kept.future);
  NoteHistoryChange();
  historyDue_ = false;
  Resettle();
  return true;
}

void PatienceGame::ShowBlocked() {
  JudgementShown();
  ShowMessageBox(FrameWindowOf(Table()), BlockedText, BlockedCaption, MessageIcon::Error);
  PostNewDeal(Table());
}

void PatienceGame::ShowGameOver() {
  JudgementShown();
  SettleHistory();
  OnGameEnd();
  ShowMessageBox(FrameWindowOf(Table()), BlockedText, GameOverCaption, MessageIcon::Error);
  PostNewDeal(Table());
}

// Piles are emptied and hidden while still on the table, and only then taken off it.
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

// Replaces the current game by a new one of gameId, laid out on table; none for an id
// outside the catalogue.
PatienceGame* MakeCurrentGame(TableWindow& table, int gameId, std::int32_t variation) {
  // The old game must go before the new one is made: the constructor registers the game and its
  // sizer with the table, and a later release would remove the new items too.
  ReleaseCurrentGame();
  std::unique_ptr<PatienceGame> game = CreateGame(table, gameId, variation);
  if (!game) return nullptr;
  PatienceGame& made = *game;
  OwnedCurrentGame() = std::move(game);
  SetCurrentGame(TheApplication, &made);
  made.LayOutTable();
  return &made;
}

}  // namespace

void NewGame(TableWindow& table, int gameId, std::int32_t variation) {
  PatienceGame* game = MakeCurrentGame(table, gameId, variation);
  if (game == nullptr) return;
  game->Start();
  game->DealQuietly();
}

bool ResumeGame(TableWindow& table, const KeptGame& kept) {
  PatienceGame* game = MakeCurrentGame(table, kept.gameId, kept.variation);
  if (game == nullptr || !game->IsWholePack(kept.pack)) return false;
  if (kept.deal) game->SetNextDealNumber(*kept.deal);
  game->StartWithPack(kept.pack);
  return game->Resume(kept);
}

PatienceGame* CurrentGame() {
  return OwnedCurrentGame().get();
}

void ReleaseCurrentGame() {
  std::unique_ptr<PatienceGame>& owned = OwnedCurrentGame();
  if (!owned) return;
  const PatienceGame& closing = *owned;
  TellWatchers([&closing](MoveWatcher& watcher) { watcher.OnGameClosing(closing); });
  Retire(*owned);
  SetCurrentGame(TheApplication, nullptr);
  owned.reset();
}

// Takes the game off without emptying or hiding its piles or ending a drag, unlike
// ReleaseCurrentGame.
void DropCurrentGame() {
  std::unique_ptr<PatienceGame>& owned = OwnedCurrentGame();
  if (!owned) return;
  TableWindow& table = owned->Table();
  table.RemoveAllItems();
  if (table.Game() == owned.get()) table.SetGame(nullptr);
  SetCurrentGame(TheApplication, nullptr);
  owned.reset();
}

}  // namespace kelto
