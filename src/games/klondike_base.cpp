/*
 * Holds what Solitaire and Klondike share, once as piles on a table and once as
 * KlondikeFamilyRules on a Position. The piles place themselves on a common grid, and the base
 * game deals to them and counts the cards home. The rules take a Style, and its values steer
 * lifting, clicking, dealing and checking, so one set of functions serves both games. Run flags
 * tie the halves together: where runs move only whole, a flag marks the card from which a run may
 * be lifted, and both halves ask CanDragRunFrom.
 */
#include "games/klondike_base.h"

#include "faces/card_renderer.h"
#include "framework/utilities.h"
#include "table/layout.h"

namespace kelto {

CardGrid KlondikeGrid(const TableGame& game, std::int32_t tableWidth) {
  return CardGrid::CentredAcross(game, KlondikeBase::TableauCount, tableWidth);
}

std::int32_t PlaceOnKlondikeGrid(Pile& pile, const TableGame& game, int column, int row,
                                 std::int32_t tableWidth, std::int32_t tableHeight) {
  const CardGrid grid = KlondikeGrid(game, tableWidth);
  return PlacePileAt(pile, grid.ColumnX(column), grid.RowY(row), tableWidth, tableHeight);
}

std::int32_t KlondikeWaste::Relayout(std::int32_t tableWidth, std::int32_t tableHeight) {
  return PlaceOnKlondikeGrid(*this, game_, 2, KlondikeTopRow, tableWidth, tableHeight);
}

std::int32_t KlondikeWaste::CardOffsetX(int i) const {
  // The first division is meant to drop its remainder: cards 1 to 3 get 0, cards 4 to 6 one step,
  // cards 7 to 9 two. With a PictureLeft of 18 a step is 15, so card 7 lies 30 to the right.
  return ((i - 1) / 3) * ((5 * PictureLeft()) / 6);
}

KlondikeTableau::KlondikeTableau(KlondikeBase& game, std::int16_t column, bool partialRuns)
    : AlternatingTableauPile(column), game_(game), partialRuns_(partialRuns) {
  AppendRulesText("All faceup cards ");
  if (partialRuns) AppendRulesText("(in whole or in part) ");
  AppendRulesText("can be moved as a unit. ");
  AppendRulesText("Spaces can only be filled with Kings. ");
}

std::int32_t KlondikeTableau::Relayout(std::int32_t tableWidth, std::int32_t tableHeight) {
  SetStepY(IndexDepth());
  return PlaceOnKlondikeGrid(*this, game_, Number(), KlondikeTableauRow, tableWidth, tableHeight);
}

bool KlondikeTableau::Accepts(const Carried& carried) const {
  return AlternatingOrKingAccepts(ViewOf(*this), carried.Bottom());
}

bool KlondikeTableau::CanDragRun(int i) const {
  // The same test serves CanLift, so a drag on the table and a lift on a position agree.
  return KlondikeFamilyRules::CanDragRunFrom(partialRuns_, Cards(), RunStart(i), i);
}

void KlondikeTableau::AfterTopCardFlipped() {
  AlternatingTableauPile::AfterTopCardFlipped();
  if (!TopCardFaceUp()) return;
  // Depends on the game: the base answers false to SendsAcesHome and Klondike true. An Ace that
  // leaves needs no new fan step, so the step is set only when the card stays.
  if (game_.SendsAcesHome() && TopIsFaceUpAce(*this)) {
    AutoMoveTopCard();
  } else {
    SetStepY(IndexDepth());
  }
}

void KlondikeTableau::AfterCardsLeft() {
  // Count is already the number of cards remaining. If cards 5 to 7 left a column of seven, flags
  // from 5 upwards are cleared and those at 1 to 4 stand.
  for (int i = Count() + 1; i <= RunFlagCount; ++i) SetRunStart(i, false);
}

std::int32_t KlondikeFoundation::Relayout(std::int32_t tableWidth, std::int32_t tableHeight) {
  // Foundations 1 to 4 land in columns 4 to 7, leaving column 3 of the top row free.
  return PlaceOnKlondikeGrid(*this, game_, 3 + FoundationNumber(), KlondikeTopRow, tableWidth,
                             tableHeight);
}

void KlondikeFoundation::AfterChange() {
  game_.CheckState();
}

KlondikeBase::KlondikeBase(TableWindow& table, int gameId)
    : PatienceGame(table, gameId), waste_(MakePile<KlondikeWaste>(*this)) {}

int KlondikeBase::CardsHome() const {
  int home = 0;
  for (const KlondikeFoundation* foundation : foundations_) {
    // The slots are null until LayTable fills them, so a count taken before that is 0.
    if (foundation != nullptr) home += foundation->Count();
  }
  return home;
}

std::uint16_t KlondikeBase::CardsLeft() const {
  return CardsLeftAfter(CardsHome());
}

void KlondikeBase::DealOnto(Pile& stock) {
  PackPile* pack = PackPileOf();
  if (pack == nullptr) return;
  for (int row = 1; row <= TableauCount; ++row) {
    // Row 1 reaches all seven columns, row 2 starts at column 2, and so on, so column 5 gets five
    // cards. The last card of a column is dealt when column equals row, and it alone is face up.
    // That uses 28 cards and leaves 24 for the stock.
    for (int column = row; column <= TableauCount; ++column) {
      if (pack->IsEmpty()) return;
      pack->DealTopCardTo(Tableau(column), column == row);
    }
  }
  pack->MovePileTo(stock);
}

}  // namespace kelto

namespace kelto {

int KlondikeFamilyRules::Capacity(int pile) const {
  return pile == HandIndex ? style_.handCapacity : 52;
}

bool KlondikeFamilyRules::CanDragRunFrom(bool partialRuns, std::span<const Card> cards,
                                         bool runStart, int i) {
  // The top card is excluded, since CanLift handles it apart: in a column of five, only 1 to 4 can
  // pass.
  if (i < 1 || i >= static_cast<int>(cards.size())) return false;
  return partialRuns ? IsFaceUp(cards[static_cast<std::size_t>(i - 1)]) : runStart;
}

bool KlondikeFamilyRules::CanLift(const Position& p, int pile, int index) const {
  const int count = p.Count(pile);
  if (index < 1 || index > count) return false;
  // Cards count from 1, so the index equal to the count is the top one.
  const bool top = index == count && IsFaceUp(p.At(pile, index));
  if (pile == WasteIndex || IsFoundation(pile)) return top;
  // Solitaire's hand is a stock whose cards never leave by hand.
  if (pile == HandIndex) return style_.cardsPerTurn == 0 && top;
  if (IsTableau(pile)) {
    // A face-up top card may move alone even without a flag. With whole runs, a flagged 8 carrying
    // a 7 and a 6 can be lifted at the 8 or at the 6, but not at the 7.
    return index == count
               ? top
               : CanDragRunFrom(style_.partialRuns, p.Cards(pile), p.RunStart(pile, index), index);
  }
  return false;
}

bool KlondikeFamilyRules::Takes(const Position& p, int to, int from, int index) const {
  const Card card = p.At(from, index);
  // The waste is fed from the hand alone; a card from a tableau or foundation is refused.
  if (to == WasteIndex) return from == HandIndex && p.Count(to) < Capacity(to);
  if (IsTableau(to)) return AlternatingOrKingAccepts(ViewIn(p, to, Capacity(to)), card);
  if (IsFoundation(to)) {
    // An index below the count means other cards lie on this one and would come along, which the
    // foundation test needs to know.
    return FoundationAccepts(InSuitFromAce, ViewIn(p, to, Capacity(to)), index < p.Count(from),
                             card);
  }
  return false;
}

bool KlondikeFamilyRules::IsDropTarget(const Position&, int pile) const {
  return pile != PackIndex;
}

bool KlondikeFamilyRules::CanClick(const Position& p, int pile, int index) const {
  return pile != PackIndex && GameRules::CanClick(p, pile, index);
}

bool KlondikeFamilyRules::SendHome(Position& p, int pile) {
  // The caller must have made sure that the pile has a face-up top card. A negative answer means
  // no foundation takes it, and the position is left alone.
  const int home = LastFoundationTaking(p, FoundationIndex(1), FoundationIndex(4), p.Top(pile));
  if (home < 0) return false;
  p.MoveCards(pile, p.Count(pile), home);
  return true;
}

void KlondikeFamilyRules::AfterCarry(Position& p, int, int to) const {
  // Cards arriving on the waste face down are turned up.
  if (to == WasteIndex && IsFaceDown(p.Top(to))) p.FlipTop(to);
}

bool KlondikeFamilyRules::Click(Position& p, int pile, int) const {
  if (pile == HandIndex) {
    if (p.IsEmpty(pile)) {
      if (!style_.redeals || p.IsEmpty(WasteIndex)) return false;
      // Index 1 picks up the whole waste, not just its top card.
      p.MoveCards(WasteIndex, 1, HandIndex);
      // Waste cards lie face up, while IsPossible expects the hand of a game that turns several at
      // once to be wholly face down.
      p.TurnOver(HandIndex);
      return true;
    }
    if (style_.cardsPerTurn > 0) {
      // Cards go over one by one, so the last one turned lies on top. A short hand gives what it
      // has: with two left and three per turn, two move.
      for (int n = 0; n < style_.cardsPerTurn && !p.IsEmpty(HandIndex); ++n) {
        p.MoveCards(HandIndex, p.Count(HandIndex), WasteIndex);
        if (IsFaceDown(p.Top(WasteIndex))) p.FlipTop(WasteIndex);
      }
      return true;
    }
    if (IsFaceUp(p.Top(pile))) {
      p.MoveCards(HandIndex, p.Count(HandIndex), WasteIndex);
      return true;
    }
    p.FlipTop(pile);
    // The result is ignored because turning the card has already changed the position.
    if (style_.acesHome && RankOf(p.Top(pile)) == Ace) SendHome(p, pile);
    return true;
  }
  if (p.IsEmpty(pile)) return false;
  if (pile == WasteIndex) return IsFaceUp(p.Top(pile)) && SendHome(p, pile);
  if (IsTableau(pile)) {
    if (IsFaceUp(p.Top(pile))) return SendHome(p, pile);
    p.FlipTop(pile);
    // This has to come before the Ace is sent home. Afterwards the count would be one lower and
    // the flag would fall on the card beneath.
    if (!style_.partialRuns) p.SetRunStart(pile, p.Count(pile), true);
    if (style_.acesHome && RankOf(p.Top(pile)) == Ace) SendHome(p, pile);
    return true;
  }
  // A foundation's top card tells what the foundation is for; nothing moves.
  return false;
}

Position KlondikeFamilyRules::Dealt(std::uint32_t deal) const {
  std::vector<Card> pack = PackOfDeal(1, deal);
  Position p(Piles);
  for (int row = 1; row <= KlondikeBase::TableauCount; ++row) {
    for (int column = row; column <= KlondikeBase::TableauCount; ++column) {
      const int tableau = TableauIndex(column);
      p.Push(tableau, DealTop(pack, column == row));
      if (column != row) continue;
      // The card dealt face up is turned up as the column's top card.
      if (!style_.partialRuns) p.SetRunStart(tableau, p.Count(tableau), true);
      // An Ace can go home in the middle of the deal, so a column may end one card short; column 1
      // is then empty. Later rows do not touch that column again.
      if (style_.acesHome && RankOf(p.Top(tableau)) == Ace) SendHome(p, tableau);
    }
  }
  // The rest of the pack becomes the hand, and the pack pile leaves the table.
  p.SetCards(HandIndex, pack);
  p.SetOnTable(PackIndex, false);
  // The empty hand's marker is lit only where the waste can be dealt again.
  p.SetMarkerLit(HandIndex, style_.redeals);
  p.SetDeal(deal);
  return p;
}

Judgement KlondikeFamilyRules::Judge(const Position& p) const {
  // Over is not among the answers: a game with no useful move left still counts as playing.
  return CardsLeft(p) == 0 ? Judgement::Won : Judgement::Playing;
}

int KlondikeFamilyRules::CardsLeft(const Position& p) const {
  int home = 0;
  for (int n = 1; n <= 4; ++n) home += p.Count(FoundationIndex(n));
  return 52 - home;
}

bool KlondikeFamilyRules::IsPossible(const Position& p) const {
  if (p.PileCount() != Piles || !HoldsPacksExactly(p, 1)) return false;
  if (!p.IsEmpty(PackIndex) || p.OnTable(PackIndex)) return false;
  for (int pile = WasteIndex; pile < Piles; ++pile) {
    if (!p.OnTable(pile)) return false;
    const std::span<const Card> cards = p.Cards(pile);
    for (int i = 1; i <= p.Count(pile); ++i) {
      // Run flags mark where a card was turned up on a Klondike tableau.
      const bool flagged = p.RunStart(pile, i);
      // A flag is legal only on a face-up tableau card, and only in a game whose runs move whole.
      if (flagged && (!IsTableau(pile) || style_.partialRuns || IsFaceDown(p.At(pile, i)))) {
        return false;
      }
    }
    if (pile == WasteIndex && !AllFaceUp(cards)) return false;
    if (pile == HandIndex) {
      // Klondike turns its hand's top card up before it is played; an Ace goes on home.
      const bool turnedTop = style_.cardsPerTurn == 0 && !cards.empty() && IsFaceUp(cards.back()) &&
                             !(style_.acesHome && RankOf(cards.back()) == Ace);
      if (!AllFaceDown(turnedTop ? cards.first(cards.size() - 1) : cards)) return false;
    }
    if (IsTableau(pile)) {
      if (!FaceDownOnlyUnderFaceUp(cards)) return false;
      std::size_t up = 0;
      while (up < cards.size() && IsFaceDown(cards[up])) ++up;
      // Only the face-up part has to be in sequence. With two cards down and three up, the check
      // starts at the third card.
      if (!DescendsInAlternatingColours(cards.subspan(up))) return false;
    }
    if (IsFoundation(pile) && !BuiltUpInSuitFromAce(cards)) return false;
  }
  return true;
}

}  // namespace kelto
