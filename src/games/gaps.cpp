/*
 * Plays a patience whose cards fill the gaps of a four-by-thirteen board, once as rules on a
 * Position and once as piles on the table. Both sides reduce their state to a GapsBoard of face
 * keys and put the same questions to it, so what fits, what lies in place and when play is blocked
 * have one definition. A blocked board with a redeal left has the cards outside each row's run
 * gathered, reordered by RedealOrder and laid out again. The two redeals must gather and lay down
 * in the same order, or one deal number would lead to two different boards.
 */
#include "games/gaps.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "engine/catalogue.h"
#include "platform/dialogs.h"
#include "table/layout.h"
#include "table/table_window.h"

namespace kelto {

namespace {

constexpr int TwoKey = 2;
constexpr int KingKey = 13;

// A face key holds the suit times 16 plus the rank: key 37 gives rank 37 % 16 = 5 and suit 37 / 16
// = 2. The key 0 is left for a gap.
constexpr int RankKeyOf(int key) {
  return key % 16;
}
constexpr int SuitKeyOf(int key) {
  return key / 16;
}

// Whether the card of key belongs at position, whatever lies there now.
bool FitsAt(const GapsBoard& board, int position, int key) {
  // A row start has no left neighbour in its row, so it is settled first; otherwise position 14
  // would be compared with position 13, the end of the row above.
  if (IsRowStart(position)) return RankKeyOf(key) == TwoKey;
  const int left = board.At(position - 1);
  return left != 0 && RankKeyOf(key) == RankKeyOf(left) + 1 && SuitKeyOf(key) == SuitKeyOf(left);
}

}  // namespace

// With 13 columns the starts are 1, 14, 27 and 40: (14 - 1) % 13 is 0.
bool IsRowStart(int position) {
  return (position - 1) % GapsColumns == 0;
}

bool CanFillGap(const GapsBoard& board, int position, int key) {
  return board.At(position) == 0 && FitsAt(board, position, key);
}

int RunInPlace(const GapsBoard& board, int row) {
  int run = 0;
  for (int column = 1; column <= GapsColumns; ++column) {
    const int position = GapsPosition(row, column);
    const int key = board.At(position);
    // Stopping at the first misfit means that every left neighbour has already been found in
    // place. A row of 2, 3, 4, 6 in one suit gives 3; a finished row gives 12, Two to King, with
    // its last column a gap.
    if (key == 0 || !FitsAt(board, position, key)) break;
    ++run;
  }
  return run;
}

// Counts all gaps, then those in stretches that follow a King, and compares the two. One gap
// elsewhere makes the counts differ, even if no card happens to fit it.
bool IsBlockedBoard(const GapsBoard& board) {
  int gaps = 0;
  for (const std::uint8_t key : board.keys) gaps += key == 0 ? 1 : 0;
  int afterKings = 0;
  for (int row = 1; row <= GapsRows; ++row) {
    int column = 1;
    // The last column is not looked at as a King's place, since nothing lies to its right.
    while (column < GapsColumns) {
      const int key = board.At(GapsPosition(row, column));
      ++column;
      if (key == 0 || RankKeyOf(key) != KingKey) continue;
      // Consumes the whole stretch, so each gap counts once: a King in column 11 with columns 12
      // and 13 empty adds 2 and ends the row.
      while (column <= GapsColumns && board.At(GapsPosition(row, column)) == 0) {
        ++afterKings;
        ++column;
      }
    }
  }
  return gaps > 0 && afterKings == gaps;
}

std::vector<Card> RedealOrder(std::vector<Card> gathered, std::uint32_t deal) {
  // The deal's generator as it stands once the pack has been shuffled.
  RandomSource random(deal);
  // Passes over the draws that shuffling the full pack of 52 used up, so the redeal continues the
  // deal's random sequence instead of repeating its beginning.
  random.Skip(CardStack::ShuffleDraws(GapsPositions));
  CardStack stack(static_cast<std::uint16_t>(gathered.size()));
  for (const Card card : gathered) stack.Push(card);
  stack.Shuffle(random);
  const std::span<const Card> shuffled = stack.Cards();
  return std::vector<Card>(shuffled.begin(), shuffled.end());
}

GapsBoard GapsRules::BoardOf(const Position& p, int skip) {
  GapsBoard board;
  for (int position = 1; position <= GapsPositions; ++position) {
    const int pile = PositionIndex(position);
    // The default skip of -1 matches no pile, so the board is then read in full.
    board.Set(position, static_cast<std::uint8_t>(
                            pile == skip || p.IsEmpty(pile) ? 0 : FaceKeyOf(p.Top(pile))));
  }
  return board;
}

bool GapsRules::CanLift(const Position& p, int pile, int index) const {
  // Indexes count from 1, so only the top card can be lifted, and the test for index > 0 refuses
  // an empty place before its card is read.
  return IsBoard(pile) && index == p.Count(pile) && index > 0 && IsFaceUp(p.At(pile, index));
}

bool GapsRules::Takes(const Position& p, int to, int from, int index) const {
  // The place the card is lifted from is a gap while it is carried.
  return IsBoard(to) &&
         CanFillGap(BoardOf(p, from), to - PositionIndex(0), FaceKeyOf(p.At(from, index)));
}

// Works from the gaps to the cards that fit them, then lets IsLegal confirm each candidate, so the
// rules in Takes and CanLift keep the last word.
std::vector<Move> GapsRules::LegalMoves(const Position& p) const {
  const GapsBoard board = BoardOf(p);
  std::vector<Move> moves;
  for (int gap = 1; gap <= GapsPositions; ++gap) {
    if (board.At(gap) != 0) continue;
    // Any Two at a row's start, else the next card in suit of the one on the left.
    const int left = IsRowStart(gap) ? 0 : board.At(gap - 1);
    if (!IsRowStart(gap) && left == 0) continue;
    for (int from = 1; from <= GapsPositions; ++from) {
      const int key = board.At(from);
      // Adding 1 to a key keeps the suit and raises the rank. After a King it gives rank 14, which
      // no card has, so such a gap yields no move.
      const bool wanted = IsRowStart(gap) ? key % 16 == TwoKey : key == left + 1;
      const Move move = Move::Carry(PositionIndex(from), 1, PositionIndex(gap));
      if (key != 0 && wanted && IsLegal(p, move)) moves.push_back(move);
    }
  }
  // The search finds moves gap by gap; sorting puts them in order of the pile they leave, then of
  // their target.
  std::sort(moves.begin(), moves.end(), [](const Move& a, const Move& b) {
    return std::tie(a.pile, a.index, a.target) < std::tie(b.pile, b.index, b.target);
  });
  return moves;
}

bool GapsRules::IsDropTarget(const Position&, int pile) const {
  return IsBoard(pile);
}

bool GapsRules::CanClick(const Position& p, int pile, int index) const {
  return IsBoard(pile) && GameRules::CanClick(p, pile, index);
}

bool GapsRules::Click(Position&, int, int) const {
  // Gaps has no click actions.
  return false;
}

void GapsRules::AfterCarry(Position& p, int, int) const {
  // Judge answers Blocked only while a redeal is left, so the count cannot fall below 0 here.
  if (Judge(p) == Judgement::Blocked) Redeal(p);
}

void GapsRules::Redeal(Position& p) {
  p.SetValue(0, p.Value(0) - 1);
  // The board is copied before any card is taken up, so the runs are measured on the blocked
  // position.
  const GapsBoard board = BoardOf(p);
  std::vector<Card> gathered;
  for (int row = 1; row <= GapsRows; ++row) {
    for (int column = RunInPlace(board, row) + 1; column <= GapsColumns; ++column) {
      const int pile = PositionIndex(GapsPosition(row, column));
      if (!p.IsEmpty(pile)) gathered.push_back(FaceDown(p.Pop(pile)));
    }
  }
  std::vector<Card> order = RedealOrder(std::move(gathered), p.Deal());
  const auto layDown = [&p, &order](int pile) {
    p.Push(pile, FaceUp(order.back()));
    order.pop_back();
  };
  for (int row = 1; row <= GapsRows && !order.empty(); ++row) {
    // Only the run is left in the row, so the first empty column is the one right after it. After
    // a run of 3, column 4 stays a gap and columns 5 to 13 take nine cards.
    int gap = 1;
    while (gap <= GapsColumns && !p.IsEmpty(PositionIndex(GapsPosition(row, gap)))) ++gap;
    for (int column = gap + 1; column <= GapsColumns && !order.empty(); ++column) {
      layDown(PositionIndex(GapsPosition(row, column)));
    }
  }
  // With four gaps on the board nothing is left by now: runs of 3, 0, 12 and 1 leave 32 cards, and
  // the rows have taken 9 + 12 + 0 + 11 = 32.
  for (int position = 1; position <= GapsPositions && !order.empty(); ++position) {
    if (p.IsEmpty(PositionIndex(position))) layDown(PositionIndex(position));
  }
}

Position GapsRules::Dealt(std::uint32_t deal) const {
  std::vector<Card> pack = PackOfDeal(1, deal);
  Position p(Piles);
  for (int position = 1; position <= GapsPositions; ++position) {
    p.Push(PositionIndex(position), DealTop(pack, true));
  }
  // The Aces leave only after all 52 places are filled, so each gap lies where an Ace was dealt.
  for (int position = 1; position <= GapsPositions; ++position) {
    const int pile = PositionIndex(position);
    if (RankOf(p.Top(pile)) == Ace) p.Push(OutOfPlayIndex, p.Pop(pile));
  }
  // The redeal count and the deal number must both be set before judging: without the count a
  // blocked deal would be judged Over, and Redeal shuffles by the deal number.
  p.Values() = {{"RedealsLeft", 1}};
  p.SetDeal(deal);
  // A deal blocked from the start is redealt at once.
  if (Judge(p) == Judgement::Blocked) Redeal(p);
  return p;
}

Judgement GapsRules::Judge(const Position& p) const {
  // The win is tested first because a finished board, with every gap right after a King, also
  // counts as blocked.
  if (CardsLeft(p) == 0) return Judgement::Won;
  if (!IsBlockedBoard(BoardOf(p))) return Judgement::Playing;
  return p.Values().empty() || p.Value(0) <= 0 ? Judgement::Over : Judgement::Blocked;
}

int GapsRules::CardsLeft(const Position& p) const {
  const GapsBoard board = BoardOf(p);
  int inPlace = 0;
  for (int row = 1; row <= GapsRows; ++row) inPlace += RunInPlace(board, row);
  // 48 is the pack without its four Aces.
  return 48 - inPlace;
}

bool GapsRules::IsPossible(const Position& p) const {
  if (p.PileCount() != Piles || !HoldsPacksExactly(p, 1) || !p.IsEmpty(PackIndex)) return false;
  // The size is checked first, so that the value is read only when there is one.
  if (p.Values().size() != 1 || p.Value(0) < 0 || p.Value(0) > 1) return false;
  // The four Aces are out of play, face up; every place holds one face-up card or is one
  // of the four gaps.
  const std::span<const Card> out = p.Cards(OutOfPlayIndex);
  if (out.size() != 4 || !AllFaceUp(out)) return false;
  for (const Card card : out) {
    if (RankOf(card) != Ace) return false;
  }
  int gaps = 0;
  for (int pile = 0; pile < Piles; ++pile) {
    if (!p.OnTable(pile)) return false;
    for (int i = 1; i <= p.Count(pile); ++i) {
      if (p.RunStart(pile, i)) return false;
    }
    if (!IsBoard(pile)) continue;
    if (p.Count(pile) > 1 || !AllFaceUp(p.Cards(pile))) return false;
    gaps += p.IsEmpty(pile) ? 1 : 0;
  }
  return gaps == 4;
}

const GameRules& TheGapsRules(std::int32_t) {
  static const GapsRules rules;
  return rules;
}

GapPile::GapPile(GapsGame& game, std::int16_t position) : game_(game) {
  SetName("Gap");
  SetNumber(position);
  SetRulesText(
      "Into each space move the next higher in suit to the card at the left of the space.");
  AppendRulesText("A space at the extreme left of a row may be filled by any deuce.");
  AppendRulesText("No card may be moved into a space to the right of a king.");
}

std::int32_t GapPile::Relayout(std::int32_t tableWidth, std::int32_t tableHeight) {
  const CardGrid grid = CardGrid::Centred(game_, GapsColumns, GapsRows, tableWidth, tableHeight);
  // The number counts from 1 and the division needs 0: position 15 gives index 14, hence column 2
  // of row 2.
  const int index = Number() - 1;
  return PlacePileAt(*this, grid.ColumnX(index % GapsColumns + 1),
                     grid.RowY(index / GapsColumns + 1), tableWidth, tableHeight);
}

bool GapPile::Accepts(const Carried& carried) const {
  return HasRoomFor(1) && CanFillGap(game_.Board(), Number(), FaceKeyOf(carried.Bottom()));
}

void GapPile::AfterChange() {
  // Judging while cards are being dealt would act on a half-filled board.
  if (!game_.Redealing()) game_.CheckState();
}

GapsGame::GapsGame(TableWindow& table)
    : PatienceGame(table, GapsId), outOfPlay_(MakePile<DiscardPile>()) {
  // First on the table, so that it lies under every position and never counts as
  // covering one.
  outOfPlay_.Hide();
  Table().AddItem(outOfPlay_);
  for (int position = 1; position <= GapsPositions; ++position) {
    auto& pile = MakePile<GapPile>(*this, static_cast<std::int16_t>(position));
    // Position 1 is kept at index 0; Deal and the redeal rely on this row-by-row order.
    positions_[static_cast<std::size_t>(position - 1)] = &pile;
    AddPile(pile);
  }
}

GapsBoard GapsGame::Board() const {
  GapsBoard board;
  for (int position = 1; position <= GapsPositions; ++position) {
    const GapPile& pile = Position(position);
    // The place a card is being carried from holds a NoCard placeholder: a gap for now.
    board.Set(position, static_cast<std::uint8_t>(pile.IsEmpty() ? 0 : FaceKeyOf(pile.TopCard())));
  }
  return board;
}

void GapsGame::Deal() {
  PackPile* pack = PackPileOf();
  if (pack == nullptr) return;
  redealing_ = true;
  for (GapPile* position : positions_) {
    if (pack->IsEmpty()) break;
    pack->DealTopCardTo(*position, true);
  }
  for (GapPile* position : positions_) {
    if (!TopIsFaceUpAce(*position)) continue;
    // The Ace is copied to the hidden pile before its place is cleared.
    outOfPlay_.AddCard(position->TopCard());
    position->Clear();
  }
  redealing_ = false;
  // Restored before the state is checked, because ShowBlocked chooses between redeal and game over
  // by this count.
  redealsLeft_ = 1;
  // The first deal may already be blocked.
  CheckState();
}

void GapsGame::ShowBlocked() {
  if (redealsLeft_ == 0) {
    ShowGameOver();
    return;
  }
  // The judgement is answered here: the next blocked position is judged again.
  JudgementShown();
  ShowMessageBox(FrameWindowOf(Table()),
                 "All open spaces are to the right of Kings. One redeal is permitted.",
                 "Play is Blocked", MessageIcon::Warning);
  --redealsLeft_;
  redealing_ = true;

  // Every row keeps its run in place; the cards after it are gathered.
  FaceDownStack gathered(GapsPositions);
  const GapsBoard board = Board();
  for (int row = 1; row <= GapsRows; ++row) {
    // Gathers row by row from the left, as GapsRules::Redeal does; another order would shuffle
    // into a different board.
    for (int column = RunInPlace(board, row) + 1; column <= GapsColumns; ++column) {
      GapPile& position = Position(GapsPosition(row, column));
      if (!position.IsEmpty()) gathered.Push(position.RemoveTopCard());
    }
  }
  // They are dealt again after the gap that each row keeps right after its run, in the
  // order the deal's own generator shuffles them into.
  const std::span<const Card> taken = gathered.Cards();
  std::vector<Card> order =
      RedealOrder(std::vector<Card>(taken.begin(), taken.end()), DealNumber());
  // Takes cards from the end of the order, so callers must make sure that it is not empty.
  auto layDown = [&order](GapPile& position) {
    position.AddCard(order.back());
    order.pop_back();
    position.FlipTopCardSlowly();
  };
  for (int row = 1; row <= GapsRows && !order.empty(); ++row) {
    int gap = 1;
    while (gap <= GapsColumns && !Position(GapsPosition(row, gap)).IsEmpty()) ++gap;
    for (int column = gap + 1; column <= GapsColumns && !order.empty(); ++column) {
      layDown(Position(GapsPosition(row, column)));
    }
  }
  // Only a board that did not hold four gaps has cards over: they fill gaps from the top
  // left, so that none is lost.
  for (GapPile* position : positions_) {
    if (order.empty()) break;
    if (position->IsEmpty()) layDown(*position);
  }
  redealing_ = false;
}

std::vector<NamedValue> GapsGame::KeptValues() const {
  return {{"RedealsLeft", redealsLeft_}};
}

bool GapsGame::CanTakeValues(const std::vector<NamedValue>& values) const {
  // The same range that GapsRules::IsPossible allows.
  return PatienceGame::CanTakeValues(values) && values[0].value >= 0 && values[0].value <= 1;
}

void GapsGame::TakeValues(const std::vector<NamedValue>& values) {
  // Expects at least one value, as CanTakeValues does.
  redealsLeft_ = values[0].value;
}

std::unique_ptr<PatienceGame> MakeGaps(TableWindow& table, std::int32_t) {
  return std::make_unique<GapsGame>(table);
}

}  // namespace kelto
