#include "games/spider.h"

#include "engine/catalogue.h"
#include "faces/card_renderer.h"
#include "table/layout.h"

namespace kelto {

namespace {

// The cards of a complete run, King down to Ace.
constexpr int SuitLength = 13;

// Whether upper lies on lower within one run: both face up, of one suit, upper one rank
// lower.
bool ContinuesSuitRun(Card lower, Card upper) {
  if (IsNoCard(lower) || IsNoCard(upper) || !IsFaceUp(lower) || !IsFaceUp(upper)) return false;
  return SuitOf(lower) == SuitOf(upper) && RankOf(lower) == RankOf(upper) + 1;
}

}  // namespace

bool IsSuitRunFrom(std::span<const Card> cards, int i) {
  const int count = static_cast<int>(cards.size());
  if (i < 1 || i > count) return false;
  if (i == count) return IsFaceUp(cards.back());
  for (int k = count - 1; k >= i; --k) {
    if (!ContinuesSuitRun(cards[static_cast<std::size_t>(k - 1)],
                          cards[static_cast<std::size_t>(k)])) {
      return false;
    }
  }
  return true;
}

bool IsWholeSuit(std::span<const Card> cards) {
  return cards.size() == SuitLength && RankOf(cards.front()) == King && RankOf(cards.back()) == Ace;
}

int SpiderRules::Capacity(int pile) const {
  return IsDiscard(pile) ? 52 : 104;
}

bool SpiderRules::CanLift(const Position& p, int pile, int index) const {
  return IsTableau(pile) && IsSuitRunFrom(p.Cards(pile), index);
}

bool SpiderRules::Takes(const Position& p, int to, int from, int index) const {
  const Card card = p.At(from, index);
  if (IsTableau(to)) return p.IsEmpty(to) || DownRuleAccepts(ViewIn(p, to, Capacity(to)), card);
  // Only runs in one suit lift, so thirteen cards from a King up to an Ace are a whole
  // suit.
  if (IsDiscard(to)) return IsWholeSuit(p.Cards(from).subspan(static_cast<std::size_t>(index - 1)));
  return false;
}

bool SpiderRules::IsDropTarget(const Position&, int pile) const {
  return pile != PackIndex;
}

bool SpiderRules::CanClick(const Position& p, int pile, int index) const {
  return pile != PackIndex && GameRules::CanClick(p, pile, index);
}

bool SpiderRules::CanDealRow(const Position& p) {
  for (int column = 1; column <= SpiderGame::TableauCount; ++column) {
    if (p.IsEmpty(TableauIndex(column))) return false;
  }
  return true;
}

bool SpiderRules::Click(Position& p, int pile, int) const {
  if (p.IsEmpty(pile)) return false;
  if (pile == HandIndex) {
    // With a column empty, the hand only says that every space must be filled first.
    if (!CanDealRow(p)) return false;
    for (int column = 1; column <= SpiderGame::TableauCount && !p.IsEmpty(HandIndex); ++column) {
      const int tableau = TableauIndex(column);
      if (p.Count(tableau) >= Capacity(tableau)) continue;
      p.MoveCards(HandIndex, p.Count(HandIndex), tableau);
      if (IsFaceDown(p.Top(tableau))) p.FlipTop(tableau);
    }
    return true;
  }
  if (IsTableau(pile) && IsFaceDown(p.Top(pile))) {
    p.FlipTop(pile);
    return true;
  }
  return false;
}

Position SpiderRules::Dealt(std::uint32_t deal) const {
  std::vector<Card> pack = PackOfDeal(2, deal);
  Position p(Piles);
  const int columns = SpiderGame::TableauCount;
  for (int pass = 1; pass <= 4; ++pass) {
    for (int column = 1; column <= columns; ++column) {
      p.Push(TableauIndex(column), DealTop(pack, false));
    }
  }
  for (int column = 1; column <= 4; ++column) p.Push(TableauIndex(column), DealTop(pack, false));
  for (int column = 1; column <= columns; ++column) {
    p.Push(TableauIndex(column), DealTop(pack, true));
  }
  p.SetCards(HandIndex, pack);
  p.SetOnTable(PackIndex, false);
  p.SetDeal(deal);
  return p;
}

Judgement SpiderRules::Judge(const Position& p) const {
  return CardsLeft(p) == 0 ? Judgement::Won : Judgement::Playing;
}

int SpiderRules::CardsLeft(const Position& p) const {
  int home = 0;
  for (int number = 1; number <= SpiderGame::DiscardCount; ++number)
    home += p.Count(DiscardIndex(number));
  return 104 - home;
}

bool SpiderRules::IsPossible(const Position& p) const {
  if (p.PileCount() != Piles || !HoldsPacksExactly(p, 2)) return false;
  if (!p.IsEmpty(PackIndex) || p.OnTable(PackIndex)) return false;
  for (int pile = HandIndex; pile < Piles; ++pile) {
    if (!p.OnTable(pile)) return false;
    for (int i = 1; i <= p.Count(pile); ++i) {
      if (p.RunStart(pile, i)) return false;
    }
  }
  // The hand deals ten cards a row.
  const std::span<const Card> hand = p.Cards(HandIndex);
  if (!AllFaceDown(hand) || hand.size() % SpiderGame::TableauCount != 0) return false;
  for (int column = 1; column <= SpiderGame::TableauCount; ++column) {
    if (!FaceDownOnlyUnderFaceUp(p.Cards(TableauIndex(column)))) return false;
  }
  // A discard pile holds whole suits, each King down to Ace.
  for (int number = 1; number <= SpiderGame::DiscardCount; ++number) {
    const std::span<const Card> cards = p.Cards(DiscardIndex(number));
    if (cards.size() % SuitLength != 0) return false;
    for (std::size_t run = 0; run < cards.size(); run += SuitLength) {
      const std::span<const Card> suit = cards.subspan(run, SuitLength);
      if (!AllFaceUp(suit) || RankOf(suit.front()) != King) return false;
      for (std::size_t k = 1; k < suit.size(); ++k) {
        if (!ContinuesSuitRun(suit[k - 1], suit[k])) return false;
      }
    }
  }
  return true;
}

const GameRules& TheSpiderRules(std::int32_t) {
  static const SpiderRules rules;
  return rules;
}

SpiderTableauPile::SpiderTableauPile(SpiderGame& game, std::int16_t column)
    : DownTableauPile(column, Capacity), game_(game) {
  AppendRulesText("in rank regardless of suit.");
  AppendRulesText("A descending sequence in suit can be moved in whole or in part.");
  AppendRulesText(
      "A space made by removal of an entire pile may be filled with any available card or "
      "group.");
}

std::int32_t SpiderTableauPile::Relayout(std::int32_t tableWidth, std::int32_t tableHeight) {
  SetStepY(IndexDepth());
  const CardGrid grid = game_.Grid(tableWidth);
  // A long column closes up above the discard row rather than slide under it, where it
  // would be painted over and could not be pressed.
  const std::int32_t fanBottom = game_.DiscardRowY(tableHeight) - game_.CardGap();
  return PlacePileAt(*this, grid.ColumnX(Number() + 1), grid.RowY(1), tableWidth, tableHeight,
                     fanBottom);
}

bool SpiderTableauPile::Accepts(const Carried& carried) const {
  if (IsEmpty()) return HasRoomFor(1);
  return DownTableauPile::Accepts(carried);
}

bool SpiderTableauPile::CanDragRun(int i) const {
  return i < Count() && IsSuitRunFrom(Cards(), i);
}

SpiderHandPile::SpiderHandPile(SpiderGame& game) : StockPile("Hand"), game_(game) {
  SetHasEmptyMarker(true);
  SetMarkerLit(false);
  AppendRulesText(
      "After play is blocked you can select this pile to deal another 10 cards to the "
      "tableau. ");
  AppendRulesText("Every space in the Tableau must be filled before a new row can be dealt. ");
}

std::int32_t SpiderHandPile::Relayout(std::int32_t tableWidth, std::int32_t tableHeight) {
  const CardGrid grid = game_.Grid(tableWidth);
  return PlacePileAt(*this, grid.ColumnX(1), grid.RowY(1), tableWidth, tableHeight);
}

bool SpiderHandPile::OnTopCardClick() {
  if (!SpiderRules::CanDealRow(game_.Capture())) {
    // The popup says that every space must be filled first.
    ShowInfo();
    return false;
  }
  for (int column = 1; column <= SpiderGame::TableauCount && !IsEmpty(); ++column) {
    DealTopCardTo(game_.Tableau(column), true);
  }
  return false;
}

SpiderDiscardPile::SpiderDiscardPile(SpiderGame& game, std::int16_t number) : game_(game) {
  SetNumber(number);
  AppendRulesText(
      "Completed tableau piles in suit from Kings down to Aces can be discarded to this pile.");
  AppendRulesText("Game is won if all the cards are discarded in this way.");
}

std::int32_t SpiderDiscardPile::Relayout(std::int32_t tableWidth, std::int32_t tableHeight) {
  return PlacePileAt(*this, game_.DiscardX(Number(), tableWidth), game_.DiscardRowY(tableHeight),
                     tableWidth, tableHeight);
}

bool SpiderDiscardPile::Accepts(const Carried& carried) const {
  // Only runs in one suit can be carried, so thirteen cards from a King up to an Ace are a
  // complete suit.
  return IsWholeSuit(carried.cards) && HasRoomFor(SuitLength);
}

bool SpiderDiscardPile::CanDragCard(int) const {
  return false;
}

void SpiderDiscardPile::AfterChange() {
  game_.CheckState();
}

SpiderGame::SpiderGame(TableWindow& table)
    : PatienceGame(table, SpiderId), hand_(MakePile<SpiderHandPile>(*this)) {
  for (int column = 1; column <= TableauCount; ++column) {
    auto& tableau = MakePile<SpiderTableauPile>(*this, static_cast<std::int16_t>(column));
    tableaus_[Index(column)] = &tableau;
    AddPile(tableau);
  }
  AddPile(hand_);
  for (int number = 1; number <= DiscardCount; ++number) {
    auto& discard = MakePile<SpiderDiscardPile>(*this, static_cast<std::int16_t>(number));
    discards_[Index(number)] = &discard;
    AddPile(discard);
  }
}

void SpiderGame::Deal() {
  PackPile* pack = PackPileOf();
  if (pack == nullptr) return;
  // Four rounds face down, a fifth face-down card on the first four columns, then one
  // face up on each: 6, 6, 6, 6, 5, 5, 5, 5, 5, 5.
  for (int pass = 1; pass <= 4; ++pass) {
    for (int column = 1; column <= TableauCount; ++column) pack->DealTopCardTo(Tableau(column));
  }
  for (int column = 1; column <= 4; ++column) pack->DealTopCardTo(Tableau(column));
  for (int column = 1; column <= TableauCount; ++column) pack->DealTopCardTo(Tableau(column), true);
  pack->MovePileTo(hand_);
}

void SpiderGame::Start() {
  PatienceGame::Start();
  for (SpiderDiscardPile* discard : discards_) discard->Refresh();
}

CardGrid SpiderGame::Grid(std::int32_t tableWidth) const {
  return CardGrid::CentredAcross(*this, GridColumns, tableWidth);
}

std::int32_t SpiderGame::DiscardRowY(std::int32_t tableHeight) const {
  return tableHeight - TableMargin - CardHeight();
}

std::int32_t SpiderGame::DiscardX(int number, std::int32_t tableWidth) const {
  // Spread evenly along the bottom edge: the first at the left margin, the last as near
  // the right edge as whole even steps allow.
  const std::int32_t spread = (tableWidth - TableMargin - CardWidth()) / (DiscardCount - 1);
  return TableMargin + (number - 1) * spread;
}

std::unique_ptr<PatienceGame> MakeSpider(TableWindow& table, std::int32_t) {
  return std::make_unique<SpiderGame>(table);
}

}  // namespace kelto
