/*
 * Plays Yukon in two forms that have to agree: piles on a table window that the player drags, and
 * rules that answer questions about a bare Position. The two forms deal in the same order and put
 * the same AlternatingOrKingAccepts test to a column, so a change to one belongs in the other too.
 * On the table, the game object builds the piles once, and Start and Deal reuse them for each new
 * hand. The rules object holds no state of its own: each answer is worked out from the Position
 * passed in, whose cards count from 1 at the bottom to Count at the top.
 */
#include "games/yukon.h"

#include "engine/catalogue.h"
#include "faces/card_renderer.h"
#include "table/layout.h"
#include "table/table_window.h"

namespace kelto {

namespace {

// The foundations' column; the tableaus fill the columns before it.
constexpr int FoundationColumn = 8;
// Face-up cards dealt to each column after its first.
constexpr int ExtraFaceUp = 4;

}  // namespace

YukonTableau::YukonTableau(YukonGame& game, std::int16_t column)
    : AlternatingTableauPile(column), game_(game) {
  AppendRulesText("Partial piles may be moved as a unit.");
  AppendRulesText("A space by removal of an entire pile can only filled by a King.");
}

std::int32_t YukonTableau::Relayout(std::int32_t tableWidth, std::int32_t tableHeight) {
  SetStepY(IndexDepth());
  // Each column starts one index depth lower than the column to its right. Column 7 starts at the
  // margin and is dealt 11 cards, so its last card lies 10 steps down; column 2 starts 5 steps
  // down and is dealt 6, which also ends at step 10.
  const std::int32_t y = TableMargin + IndexDepth() * (YukonGame::TableauCount - Number());
  return PlacePileAt(*this, game_.Grid(tableWidth).ColumnX(Number()), y, tableWidth, tableHeight);
}

bool YukonTableau::Accepts(const Carried& carried) const {
  return AlternatingOrKingAccepts(ViewOf(*this), carried.Bottom());
}

bool YukonTableau::CanDragRun(int i) const {
  // Only the card taken hold of is tested, not the ones lying on it. The count is checked first so
  // that IsCardFaceUp is not asked about an index at or past the end.
  return i < Count() && IsCardFaceUp(i);
}

std::int32_t YukonFoundation::Relayout(std::int32_t tableWidth, std::int32_t tableHeight) {
  // This grid has as many rows as there are foundations, so the foundation's number serves
  // directly as its row.
  const CardGrid block = CardGrid::Centred(game_, game_.LayoutColumns(), YukonGame::FoundationCount,
                                           tableWidth, tableHeight);
  return PlacePileAt(*this, block.ColumnX(FoundationColumn), block.RowY(FoundationNumber()),
                     tableWidth, tableHeight);
}

void YukonFoundation::AfterChange() {
  game_.CheckState();
}

YukonGame::YukonGame(TableWindow& table) : PatienceGame(table, YukonId) {
  // The order of making does not settle the order on the table: Start takes all these piles off
  // and adds them again, tableaus first.
  for (int number = 1; number <= FoundationCount; ++number) {
    foundations_[Index(number)] =
        &MakePile<YukonFoundation>(*this, static_cast<std::uint16_t>(number));
  }
  for (int column = 1; column <= TableauCount; ++column) {
    tableaus_[Index(column)] = &MakePile<YukonTableau>(*this, static_cast<std::int16_t>(column));
  }
}

CardGrid YukonGame::Grid(std::int32_t tableWidth) const {
  return CardGrid::CentredAcross(*this, LayoutColumns(), tableWidth);
}

void YukonGame::Start() {
  // The new pack pile takes the old one's place at the end of the table; the piles
  // follow it again, as at the first deal.
  TableWindow& table = Table();
  for (YukonTableau* tableau : tableaus_) table.RemoveItem(*tableau);
  for (YukonFoundation* foundation : foundations_) table.RemoveItem(*foundation);
  PatienceGame::Start();
  // The table order, tableaus before foundations, differs from the rules' pile numbers, where
  // foundations are 1 to 4 and tableaus 5 to 11. A table position cannot stand in for a pile
  // index.
  for (YukonTableau* tableau : tableaus_) table.AddItem(*tableau);
  for (YukonFoundation* foundation : foundations_) table.AddItem(*foundation);
}

void YukonGame::Deal() {
  PackPile* pack = PackPileOf();
  if (pack == nullptr) return;
  // Each column is filled completely before the next one starts, with only its last card face up.
  // This uses 1 + 2 + ... + 7 = 28 cards, 21 of them face down.
  for (int column = 1; column <= TableauCount; ++column) {
    for (int card = 1; card <= column && !pack->IsEmpty(); ++card) {
      pack->DealTopCardTo(Tableau(column), card == column);
    }
  }
  // Column 1 gets no extra cards. The other six take four each, 24 in all, which with the 28 above
  // uses up the pack of 52.
  for (int column = 2; column <= TableauCount; ++column) {
    for (int card = 1; card <= ExtraFaceUp && !pack->IsEmpty(); ++card) {
      pack->DealTopCardTo(Tableau(column), true);
    }
  }
}

bool YukonRules::CanLift(const Position& p, int pile, int index) const {
  if (index < 1 || index > p.Count(pile)) return false;
  const bool faceUp = IsFaceUp(p.At(pile, index));
  // Any face-up card of a column moves with whatever lies on it.
  if (IsTableau(pile)) return faceUp;
  // A foundation gives up only its top card. The pack is neither kind of pile, so nothing can be
  // lifted from it.
  return IsFoundation(pile) && index == p.Count(pile) && faceUp;
}

bool YukonRules::Takes(const Position& p, int to, int from, int index) const {
  const Card card = p.At(from, index);
  if (IsTableau(to)) return AlternatingOrKingAccepts(ViewIn(p, to, 52), card);
  if (IsFoundation(to)) {
    // The third argument says whether other cards lie on the moved one. With 6 cards in the source
    // pile, index 6 is a single card and gives false, while index 4 brings two more along and
    // gives true.
    return FoundationAccepts(InSuitFromAce, ViewIn(p, to, 52), index < p.Count(from), card);
  }
  return false;
}

bool YukonRules::IsDropTarget(const Position&, int pile) const {
  return pile != PackIndex;
}

bool YukonRules::CanClick(const Position& p, int pile, int index) const {
  return pile != PackIndex && GameRules::CanClick(p, pile, index);
}

// The index is ignored, so a click anywhere in a column acts on its top card: it is turned up if
// face down, otherwise sent to a foundation that takes it. Turning a card up uses the whole click.
// False means the position was left as it was.
bool YukonRules::Click(Position& p, int pile, int) const {
  if (!IsTableau(pile) || p.IsEmpty(pile)) return false;
  if (IsFaceDown(p.Top(pile))) {
    p.FlipTop(pile);
    return true;
  }
  const int home = LastFoundationTaking(p, FoundationIndex(1), FoundationIndex(4), p.Top(pile));
  if (home < 0) return false;
  // Moving from index Count takes just the top card; in a column of 5 that is card 5.
  p.MoveCards(pile, p.Count(pile), home);
  return true;
}

Position YukonRules::Dealt(std::uint32_t deal) const {
  std::vector<Card> pack = PackOfDeal(1, deal);
  Position p(Piles);
  // Follows the same order as YukonGame::Deal, column by column and then the extra cards. The pack
  // needs no emptiness test here because 28 + 24 takes exactly its 52 cards.
  for (int column = 1; column <= YukonGame::TableauCount; ++column) {
    for (int card = 1; card <= column; ++card) {
      p.Push(TableauIndex(column), DealTop(pack, card == column));
    }
  }
  for (int column = 2; column <= YukonGame::TableauCount; ++column) {
    for (int card = 1; card <= ExtraFaceUp; ++card)
      p.Push(TableauIndex(column), DealTop(pack, true));
  }
  // Every card is dealt; the empty pack pile stays on the table.
  p.SetDeal(deal);
  return p;
}

Judgement YukonRules::Judge(const Position& p) const {
  // A position without a useful move still counts as Playing; only a full set of foundations ends
  // the game.
  return CardsLeft(p) == 0 ? Judgement::Won : Judgement::Playing;
}

int YukonRules::CardsLeft(const Position& p) const {
  int home = 0;
  for (int n = 1; n <= 4; ++n) home += p.Count(FoundationIndex(n));
  return 52 - home;
}

bool YukonRules::IsPossible(const Position& p) const {
  // The pile count is checked first because the tests after it read piles by fixed index. The pack
  // must be empty, as Dealt leaves it.
  if (p.PileCount() != Piles || !HoldsPacksExactly(p, 1) || !p.IsEmpty(PackIndex)) return false;
  for (int pile = 0; pile < Piles; ++pile) {
    if (!p.OnTable(pile)) return false;
    for (int i = 1; i <= p.Count(pile); ++i) {
      if (p.RunStart(pile, i)) return false;
    }
    const std::span<const Card> cards = p.Cards(pile);
    if (IsFoundation(pile) && !BuiltUpInSuitFromAce(cards)) return false;
    // The order of ranks and colours in a column is not tested, since the deal itself leaves cards
    // in any order.
    if (IsTableau(pile) && !FaceDownOnlyUnderFaceUp(cards)) return false;
  }
  return true;
}

const GameRules& TheYukonRules(std::int32_t) {
  // One object, made on the first call, serves all callers, and the variation is ignored.
  static const YukonRules rules;
  return rules;
}

std::unique_ptr<PatienceGame> MakeYukon(TableWindow& table, std::int32_t) {
  return std::make_unique<YukonGame>(table);
}

}  // namespace kelto
