// The search of the seven-column games: Solitaire (three cards a turn or one, the waste
// turned back as often as the player likes) and Klondike (the hand gone through once, a
// card at a time, Aces home by themselves, runs moved only whole from the card turned up
// at their head).
//
// The hand and the waste are one row of cards, the talon: the waste is its first cards,
// the hand the rest, and a card leaves the row when it is played. A position is the
// columns, the cards left of the talon and how many of them lie on the waste; the cards
// home follow from those. Its key sorts the columns without face-down cards (they play
// alike wherever they lie), and forgets what turning cannot tell apart: with one card a
// turn any waste can be turned into any other, with three every waste reached from an
// empty one (a multiple of three, or all) can be turned back into it.
//
// Done at once, as moves that can never hurt:
// - a face-down card on top of a column (or of Klondike's hand) is turned up: nothing can
//   be done with it until it is, and turning it takes nothing away.
// - a column's top card goes home when both foundations of the other colour hold its rank
//   less one and the other foundation of its colour its rank less two (any Ace, and a Two
//   on top of its Ace once both Aces of the other colour are home). Such a card never has
//   to hold another: the cards that could lie on it are home, and so is every card that
//   could lie on those, so no win ever needs one of them back out of its foundation, and
//   a card with nothing to hold only ever blocks what lies under it. With one card a turn,
//   or in Klondike, a card of the talon that could be played goes home as well: there
//   every other card of the talon stays within reach without it. With three a turn it is
//   only tried, because taking a card out of the talon changes which cards the turns show.
// - with the talon empty and every card face up the game is won: the lowest card left
//   always lies on top of a column and always goes home.
// Left out, because they lead where another move does or can only lose: a card that would
// go home at once is not taken back out of its foundation, nor is an Ace or a Two (nothing
// useful lies on one); a whole column with no face-down card is not moved into an empty
// one (the columns swap places); an Ace is not moved between foundations.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "engine/catalogue.h"
#include "engine/game_rules.h"
#include "solver/games.h"

namespace kelto::solver {

namespace {

constexpr int WastePile = 1;
constexpr int HandPile = 2;
constexpr int Columns = 7;
constexpr int Piles = 14;
constexpr int ColumnPile(int c) {
  return 2 + c;
}
constexpr int FirstFoundationPile = 10;
constexpr int LastFoundationPile = 13;
constexpr int MostInColumn = 20;
constexpr int MostInTalon = 24;

bool breakSafeMoves = false;

class Klondike {
 public:
  static constexpr std::size_t KeyWords = 3;

  struct Style {
    // Cards a click turns onto the waste; 0 for Klondike's hand, turned a card at a time.
    int draw = 3;
    bool redeals = true;
    bool partialRuns = true;
    bool acesHome = false;
  };

  struct Column {
    std::uint8_t count = 0;
    // The face-down cards at its bottom.
    std::uint8_t down = 0;
    // Klondike: the lowest face-up card was turned up there, so the run from it moves.
    bool flag = false;
    std::array<Code, MostInColumn> cards{};

    // The cards beyond the count are left over from earlier and count for nothing.
    friend bool operator==(const Column& a, const Column& b) {
      return a.count == b.count && a.down == b.down && a.flag == b.flag &&
             std::equal(a.cards.begin(), a.cards.begin() + a.count, b.cards.begin());
    }
  };

  struct State {
    std::array<Column, Columns> column{};
    // Cards home of each suit.
    std::array<std::uint8_t, 4> home{};
    // The foundation pile each suit is built on (0 for none yet).
    std::array<std::uint8_t, 4> foundation{};
    // Bit i: card i of the talon is still in play.
    std::uint32_t talon = 0;
    // How many of the talon's cards in play lie on the waste.
    std::uint8_t waste = 0;
    // Klondike: the hand's top card lies face up.
    bool handUp = false;
    // What the next move must use, after a move that only prepares one: a card (its
    // code), a King for an empty column (EmptyWanted), or nothing (Free).
    std::uint8_t owed = Free;

    friend bool operator==(const State&, const State&) = default;
  };
  static constexpr std::uint8_t Free = 0xFF;
  static constexpr std::uint8_t EmptyWanted = 52;

  enum class Kind : std::uint8_t {
    ColumnHome,
    // A run from card index (0-based) of column a onto column b.
    ColumnToColumn,
    // The talon's card in play number index (0-based), after clicks turns of the hand.
    TalonHome,
    TalonToColumn,
    // Klondike: the hand's top card onto the waste.
    HandToWaste,
    HomeToColumn,
  };
  struct Step {
    Kind kind;
    std::uint8_t a = 0;
    std::uint8_t index = 0;
    std::uint8_t b = 0;
    std::uint8_t clicks = 0;
  };

  explicit Klondike(Style style) : style_(style) {}

  bool Read(const Position& p, State& s) {
    if (p.PileCount() != Piles) return false;
    s = State{};
    for (int c = 0; c < Columns; ++c) {
      const int pile = ColumnPile(c + 1);
      Column& col = s.column[static_cast<std::size_t>(c)];
      if (p.Count(pile) > MostInColumn) return false;
      col.count = static_cast<std::uint8_t>(p.Count(pile));
      for (int i = 1; i <= p.Count(pile); ++i) {
        const Card card = p.At(pile, i);
        col.cards[static_cast<std::size_t>(i - 1)] = CodeOf(card);
        if (IsFaceDown(card)) {
          if (col.down != i - 1) return false;
          col.down = static_cast<std::uint8_t>(i);
        } else if (i > col.down + 1 && !Builds(col.cards[static_cast<std::size_t>(i - 2)],
                                               col.cards[static_cast<std::size_t>(i - 1)])) {
          return false;
        }
        // Klondike's flags lie only where a card was turned up as the top card.
        if (p.RunStart(pile, i)) {
          if (style_.partialRuns || i != col.down + 1) return false;
          col.flag = true;
        }
      }
      if (col.down > 7) return false;
    }
    for (int f = FirstFoundationPile; f <= LastFoundationPile; ++f) {
      if (p.IsEmpty(f)) continue;
      const int suit = SuitOf(p.At(f, 1));
      if (s.foundation[static_cast<std::size_t>(suit)] != 0) return false;
      s.foundation[static_cast<std::size_t>(suit)] = static_cast<std::uint8_t>(f);
      s.home[static_cast<std::size_t>(suit)] = static_cast<std::uint8_t>(p.Count(f));
    }
    if (p.Count(WastePile) + p.Count(HandPile) > MostInTalon) return false;
    talonSize_ = 0;
    for (int i = 1; i <= p.Count(WastePile); ++i) {
      if (IsFaceDown(p.At(WastePile, i))) return false;
      talon_[static_cast<std::size_t>(talonSize_++)] = CodeOf(p.At(WastePile, i));
    }
    s.waste = static_cast<std::uint8_t>(talonSize_);
    for (int i = p.Count(HandPile); i >= 1; --i) {
      const Card card = p.At(HandPile, i);
      const bool top = i == p.Count(HandPile);
      if (IsFaceUp(card) && !(top && style_.draw == 0)) return false;
      talon_[static_cast<std::size_t>(talonSize_++)] = CodeOf(card);
    }
    s.talon = (1u << talonSize_) - 1;
    s.handUp = !p.IsEmpty(HandPile) && IsFaceUp(p.Top(HandPile));
    return true;
  }

  // The talon's cards in play, in order.
  int InPlay(const State& s) const { return std::popcount(s.talon); }
  // The talon index of the card in play number k (0-based).
  int TalonIndex(const State& s, int k) const {
    std::uint32_t m = s.talon;
    for (int j = 0; j < k; ++j) m &= m - 1;
    return std::countr_zero(m);
  }
  Code TalonCard(const State& s, int k) const {
    return talon_[static_cast<std::size_t>(TalonIndex(s, k))];
  }
  static int HomeCount(const State& s) { return s.home[0] + s.home[1] + s.home[2] + s.home[3]; }

  bool GoesHome(const State& s, Code c) const { return s.home[SuitOfCode(c)] == RankOfCode(c); }
  // Whether card c, ready to go home, never has to hold another card.
  bool Safe(const State& s, Code c) const {
    if (breakSafeMoves) return true;
    const int rank = RankOfCode(c) + 1;
    const bool red = RedCode(c);
    for (int suit = 0; suit < 4; ++suit) {
      if (suit == SuitOfCode(c)) continue;
      const bool sameColour = (suit == Diamonds || suit == Hearts) == red;
      if (s.home[static_cast<std::size_t>(suit)] < rank - (sameColour ? 2 : 1)) return false;
    }
    return true;
  }
  // Whether column b takes a run whose bottom card is c.
  static bool Takes(const Column& col, Code c) {
    if (col.count == 0) return RankOfCode(c) == King;
    return col.count > col.down && Builds(col.cards[col.count - 1u], c);
  }
  // Whether a run may be lifted from card i (0-based) of the column.
  bool Lifts(const Column& col, int i) const {
    if (i < col.down || i >= col.count) return false;
    if (i == col.count - 1) return true;
    return style_.partialRuns || (col.flag && i == col.down);
  }

  // The talon's cards the waste shows after some turns of the hand, with the turns: the
  // first is the waste's top card as it lies (0 turns).
  template <typename Visit>
  void TalonReach(const State& s, Visit visit) const {
    const int n = InPlay(s);
    if (style_.draw == 0) {
      if (s.waste > 0) visit(s.waste - 1, 0);
      return;
    }
    int w = s.waste;
    int clicks = 0;
    // The waste counts seen, as bits, to stop where the turning comes round.
    std::uint32_t seen = 0;
    for (;;) {
      if ((seen >> w & 1) != 0) return;
      seen |= 1u << w;
      if (w > 0) visit(w - 1, clicks);
      if (w < n) {
        w = std::min(w + style_.draw, n);
      } else if (style_.redeals && n > 0) {
        w = 0;
      } else {
        return;
      }
      ++clicks;
    }
  }

  // Where card c lies face up in the columns: its column and place; -1 when it does not.
  static std::pair<int, int> Find(const State& s, Code c) {
    for (int col = 0; col < Columns; ++col) {
      const Column& column = s.column[static_cast<std::size_t>(col)];
      for (int i = column.down; i < column.count; ++i) {
        if (column.cards[static_cast<std::size_t>(i)] == c) return {col, i};
      }
    }
    return {-1, -1};
  }

  // Whether step uses what the position owes: lands on the owed card, carries it or sends
  // it home, or lays a King into an empty column.
  bool Uses(const State& s, const Step& step) const {
    if (s.owed == Free) return true;
    const auto landsIn = [&](int b) -> bool {
      const Column& to = s.column[b];
      if (s.owed == EmptyWanted) return to.count == 0;
      return to.count > 0 && to.cards[to.count - 1u] == s.owed;
    };
    const auto [col, at] = s.owed == EmptyWanted ? std::pair<int, int>{-1, -1} : Find(s, s.owed);
    switch (step.kind) {
      case Kind::ColumnHome:
        return col == step.a && at == s.column[step.a].count - 1;
      case Kind::ColumnToColumn:
        return landsIn(step.b) || (col == step.a && at >= step.index);
      case Kind::TalonToColumn:
      case Kind::HomeToColumn:
        return landsIn(step.b);
      case Kind::TalonHome:
      case Kind::HandToWaste:
        break;
    }
    return false;
  }

  void Steps(const State& s, std::vector<Step>& out) const {
    const std::size_t first = out.size();
    AllSteps(s, out);
    if (s.owed == Free) return;
    std::size_t kept = first;
    for (std::size_t k = first; k < out.size(); ++k) {
      if (Uses(s, out[k])) out[kept++] = out[k];
    }
    out.resize(kept);
  }

  void AllSteps(const State& s, std::vector<Step>& out) const {
    // Home first.
    for (int c = 0; c < Columns; ++c) {
      const Column& col = s.column[static_cast<std::size_t>(c)];
      if (col.count > col.down && GoesHome(s, col.cards[col.count - 1u])) {
        out.push_back(Step{Kind::ColumnHome, static_cast<std::uint8_t>(c), 0, 0, 0});
      }
    }
    TalonReach(s, [&](int k, int clicks) {
      if (GoesHome(s, TalonCard(s, k))) {
        out.push_back(Step{Kind::TalonHome, 0, static_cast<std::uint8_t>(k), 0,
                           static_cast<std::uint8_t>(clicks)});
      }
    });
    if (style_.draw == 0 && s.handUp && s.waste < InPlay(s) && GoesHome(s, TalonCard(s, s.waste))) {
      out.push_back(Step{Kind::TalonHome, 0, s.waste, 0, 0});
    }
    // Runs that uncover a face-down card or empty a column, then the talon's cards, then
    // the other runs; cards back from home last.
    for (int pass = 0; pass < 2; ++pass) {
      for (int a = 0; a < Columns; ++a) {
        const Column& from = s.column[static_cast<std::size_t>(a)];
        for (int i = from.down; i < from.count; ++i) {
          if (!Lifts(from, i)) continue;
          const bool uncovers = i == from.down;
          if (uncovers != (pass == 0)) continue;
          const Code c = from.cards[static_cast<std::size_t>(i)];
          for (int b = 0; b < Columns; ++b) {
            if (b == a) continue;
            const Column& to = s.column[static_cast<std::size_t>(b)];
            if (!Takes(to, c)) continue;
            // A whole column into an empty one only swaps them (and loses Klondike's flag).
            if (to.count == 0 && i == 0) continue;
            out.push_back(Step{Kind::ColumnToColumn, static_cast<std::uint8_t>(a),
                               static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(b), 0});
          }
        }
      }
      if (pass != 0) continue;
      const auto toColumns = [&](int k, int clicks) {
        const Code c = TalonCard(s, k);
        for (int b = 0; b < Columns; ++b) {
          if (Takes(s.column[static_cast<std::size_t>(b)], c)) {
            out.push_back(Step{Kind::TalonToColumn, 0, static_cast<std::uint8_t>(k),
                               static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(clicks)});
          }
        }
      };
      TalonReach(s, toColumns);
      if (style_.draw == 0 && s.handUp && s.waste < InPlay(s)) toColumns(s.waste, 0);
    }
    if (style_.draw == 0 && s.handUp && s.waste < InPlay(s)) {
      out.push_back(Step{Kind::HandToWaste, 0, 0, 0, 0});
    }
    for (int suit = 0; suit < 4; ++suit) {
      const int home = s.home[static_cast<std::size_t>(suit)];
      if (home < 3) continue;
      const auto c = static_cast<Code>((home - 1) * 4 + suit);
      if (Safe(s, c)) continue;
      for (int b = 0; b < Columns; ++b) {
        const Column& to = s.column[static_cast<std::size_t>(b)];
        if (Takes(to, c)) {
          out.push_back(Step{Kind::HomeToColumn, static_cast<std::uint8_t>(suit), 0,
                             static_cast<std::uint8_t>(b), 0});
        }
      }
    }
  }

  int WasteCount(const State& s) const { return s.waste; }
  int HandCount(const State& s) const { return InPlay(s) - s.waste; }

  // The pile a card going home lands on: its suit's, or for an Ace the last empty
  // foundation, as the rules send one.
  static int FoundationFor(State& s, Code c) {
    const int suit = SuitOfCode(c);
    if (s.foundation[static_cast<std::size_t>(suit)] == 0) {
      for (int f = LastFoundationPile; f >= FirstFoundationPile; --f) {
        if (std::find(s.foundation.begin(), s.foundation.end(), f) == s.foundation.end()) {
          s.foundation[static_cast<std::size_t>(suit)] = static_cast<std::uint8_t>(f);
          break;
        }
      }
    }
    return s.foundation[static_cast<std::size_t>(suit)];
  }

  // Turns the hand clicks times, with the clicks the rules make of it.
  void Turn(State& s, int clicks, std::vector<Move>* record) const {
    const int n = InPlay(s);
    for (int k = 0; k < clicks; ++k) {
      if (record) record->push_back(Move::Click(HandPile, HandCount(s)));
      s.waste = static_cast<std::uint8_t>(s.waste < n ? std::min(s.waste + style_.draw, n) : 0);
    }
  }
  // Takes the talon's card in play number k out of the talon.
  void TakeFromTalon(State& s, int k) const {
    s.talon &= ~(1u << TalonIndex(s, k));
    if (k < s.waste) --s.waste;
  }
  void Push(Column& col, Code c) const { col.cards[col.count++] = c; }

  void Play(State& s, const Step& step, std::vector<Move>* record = nullptr) const {
    s.owed = Free;
    Make(s, step, record);
    Settle(s, record);
  }

  // Makes one step, with what the rules then do by itself.
  void Make(State& s, const Step& step, std::vector<Move>* record) const {
    switch (step.kind) {
      case Kind::ColumnHome: {
        Column& col = s.column[step.a];
        const Code c = col.cards[col.count - 1u];
        const int f = FoundationFor(s, c);
        if (record) record->push_back(Move::Carry(ColumnPile(step.a + 1), col.count, f));
        --col.count;
        if (col.count <= col.down) col.flag = false;
        ++s.home[static_cast<std::size_t>(SuitOfCode(c))];
        break;
      }
      case Kind::ColumnToColumn: {
        Column& from = s.column[step.a];
        Column& to = s.column[step.b];
        if (record) {
          record->push_back(
              Move::Carry(ColumnPile(step.a + 1), step.index + 1, ColumnPile(step.b + 1)));
        }
        const bool onto = to.count > 0;
        for (int i = step.index; i < from.count; ++i)
          Push(to, from.cards[static_cast<std::size_t>(i)]);
        if (step.index == from.down) from.flag = false;
        from.count = step.index;
        // A run taken off a card it could lie on as well as on its twin only swaps the two
        // round: worth it only for what is then done with the card it uncovers. A whole
        // column moved away is worth it only for the King that then fills it.
        if (step.index > from.down) {
          s.owed = from.cards[step.index - 1u];
        } else if (step.index == 0 && onto) {
          s.owed = EmptyWanted;
        }
        break;
      }
      case Kind::TalonHome:
      case Kind::TalonToColumn: {
        const bool fromHand = style_.draw == 0 && step.index == s.waste;
        Turn(s, step.clicks, record);
        const Code c = TalonCard(s, step.index);
        const int source = fromHand ? HandPile : WastePile;
        const int count = fromHand ? HandCount(s) : WasteCount(s);
        if (step.kind == Kind::TalonHome) {
          const int f = FoundationFor(s, c);
          if (record) record->push_back(Move::Carry(source, count, f));
          ++s.home[static_cast<std::size_t>(SuitOfCode(c))];
        } else {
          if (record) record->push_back(Move::Carry(source, count, ColumnPile(step.b + 1)));
          Push(s.column[step.b], c);
          // With one card a turn and redeals, a card of the talon is always within reach:
          // laid out, it is worth it only for the card that then goes onto it.
          if (style_.draw == 1 && style_.redeals) s.owed = c;
        }
        TakeFromTalon(s, step.index);
        if (fromHand) s.handUp = false;
        break;
      }
      case Kind::HandToWaste:
        if (record) record->push_back(Move::Click(HandPile, HandCount(s)));
        ++s.waste;
        s.handUp = false;
        break;
      case Kind::HomeToColumn: {
        const auto suit = static_cast<std::size_t>(step.a);
        const auto c = static_cast<Code>((s.home[suit] - 1) * 4 + step.a);
        if (record) {
          record->push_back(Move::Carry(s.foundation[suit], s.home[suit], ColumnPile(step.b + 1)));
        }
        --s.home[suit];
        Push(s.column[step.b], c);
        // Worth it only for the card that then goes onto it.
        s.owed = c;
        break;
      }
    }
  }

  // What follows by itself, and what is done at once; an owed card sent home is used.
  void Settle(State& s, std::vector<Move>* record) const {
    SettleMoves(s, record);
    if (s.owed < EmptyWanted &&
        RankOfCode(s.owed) < s.home[static_cast<std::size_t>(SuitOfCode(s.owed))]) {
      s.owed = Free;
    }
  }
  void SettleMoves(State& s, std::vector<Move>* record) const {
    for (bool again = true; again;) {
      again = false;
      for (int c = 0; c < Columns; ++c) {
        Column& col = s.column[static_cast<std::size_t>(c)];
        if (col.count == 0) continue;
        if (col.down == col.count) {
          if (record) record->push_back(Move::Click(ColumnPile(c + 1), col.count));
          --col.down;
          if (!style_.partialRuns) col.flag = true;
          const Code top = col.cards[col.count - 1u];
          if (style_.acesHome && RankOfCode(top) == Ace) {
            FoundationFor(s, top);
            --col.count;
            col.flag = false;
            ++s.home[static_cast<std::size_t>(SuitOfCode(top))];
          }
          again = true;
        }
        if (col.count > col.down) {
          const Code top = col.cards[col.count - 1u];
          if (GoesHome(s, top) && Safe(s, top)) {
            Make(s, Step{Kind::ColumnHome, static_cast<std::uint8_t>(c), 0, 0, 0}, record);
            again = true;
            continue;
          }
        }
      }
      if (style_.draw == 0 && !s.handUp && s.waste < InPlay(s)) {
        if (record) record->push_back(Move::Click(HandPile, HandCount(s)));
        const Code top = TalonCard(s, s.waste);
        if (style_.acesHome && RankOfCode(top) == Ace) {
          FoundationFor(s, top);
          ++s.home[static_cast<std::size_t>(SuitOfCode(top))];
          TakeFromTalon(s, s.waste);
        } else {
          s.handUp = true;
        }
        again = true;
      }
      // A card of the talon that can go home, where taking it out leaves every other card
      // within reach as before.
      if (style_.draw != 3) {
        bool sent = false;
        TalonReach(s, [&](int k, int clicks) {
          if (!sent && GoesHome(s, TalonCard(s, k)) && Safe(s, TalonCard(s, k))) {
            sent = true;
            Make(s,
                 Step{Kind::TalonHome, 0, static_cast<std::uint8_t>(k), 0,
                      static_cast<std::uint8_t>(clicks)},
                 record);
          }
        });
        if (sent) {
          again = true;
          continue;
        }
        if (style_.draw == 0 && s.handUp && s.waste < InPlay(s)) {
          const Code top = TalonCard(s, s.waste);
          if (GoesHome(s, top) && Safe(s, top)) {
            Make(s, Step{Kind::TalonHome, 0, s.waste, 0, 0}, record);
            again = true;
          }
        }
      }
    }
  }

  // Won, or as good as won: nothing face down and nothing left in the talon.
  bool Won(const State& s) const {
    if (s.talon != 0) return false;
    for (const Column& col : s.column) {
      if (col.down != 0) return false;
    }
    return true;
  }
  // Plays out a position Won answers: the lowest card left always goes home.
  void Finish(State& s, std::vector<Move>& record) const {
    while (HomeCount(s) < 52) {
      int best = -1;
      for (int c = 0; c < Columns; ++c) {
        const Column& col = s.column[static_cast<std::size_t>(c)];
        if (col.count > 0 && GoesHome(s, col.cards[col.count - 1u])) best = c;
      }
      if (best < 0) return;
      Play(s, Step{Kind::ColumnHome, static_cast<std::uint8_t>(best), 0, 0, 0}, &record);
    }
  }

  // The key packs the columns bit by bit: a column with face-down cards in its own place,
  // the others sorted into the places that are left. Each column is its face-down count
  // (3 bits) and its lowest face-up card (6 bits, 0 for none); then, with a card, the
  // length of its run (4 bits), a bit for the suit of each card above the lowest (which of
  // the two of its colour), and Klondike's flag. Then the talon (24 bits), the waste
  // (5 bits), Klondike's face-up hand card and what is owed (6 bits): at most 179 bits.
  Key<3> KeyOf(const State& s) const {
    Key<3> key;
    int bit = 0;
    const auto put = [&key, &bit](std::uint64_t value, int bits) {
      const int word = bit >> 6;
      const int at = bit & 63;
      key.w[static_cast<std::size_t>(word)] |= value << at;
      if (at + bits > 64) key.w[static_cast<std::size_t>(word + 1)] |= value >> (64 - at);
      bit += bits;
    };
    // Each column as a code of up to 26 bits plus its run's suits.
    struct Packed {
      std::uint32_t head;
      std::uint32_t suits;
      int suitBits;
    };
    std::array<Packed, Columns> packed{};
    std::array<int, Columns> loose{};
    int looseCount = 0;
    for (int c = 0; c < Columns; ++c) {
      const Column& col = s.column[static_cast<std::size_t>(c)];
      Packed p{};
      if (col.count > col.down) {
        for (int i = col.down + 1; i < col.count; ++i) {
          // Clubs and Diamonds 0, Hearts and Spades 1.
          p.suits = p.suits << 1 | static_cast<std::uint32_t>(
                                       SuitOfCode(col.cards[static_cast<std::size_t>(i)]) >> 1);
        }
        p.suitBits = col.count - col.down - 1;
        p.head = static_cast<std::uint32_t>(col.down) << 11 | (col.cards[col.down] + 1u) << 5 |
                 static_cast<std::uint32_t>(col.count - col.down) << 1 | (col.flag ? 1u : 0u);
      } else {
        p.head = static_cast<std::uint32_t>(col.down) << 11;
      }
      packed[static_cast<std::size_t>(c)] = p;
      if (col.down == 0) loose[static_cast<std::size_t>(looseCount++)] = c;
    }
    // The columns with nothing face down play alike wherever they lie.
    std::array<Packed, Columns> sorted{};
    for (int k = 0; k < looseCount; ++k)
      sorted[static_cast<std::size_t>(k)] =
          packed[static_cast<std::size_t>(loose[static_cast<std::size_t>(k)])];
    SortFew(sorted.begin(), sorted.begin() + looseCount, [](const Packed& a, const Packed& b) {
      return a.head != b.head ? a.head < b.head : a.suits < b.suits;
    });
    int next = 0;
    for (int c = 0; c < Columns; ++c) {
      const Packed& p = s.column[static_cast<std::size_t>(c)].down == 0
                            ? sorted[static_cast<std::size_t>(next++)]
                            : packed[static_cast<std::size_t>(c)];
      const bool cards = (p.head >> 5 & 63) != 0;
      put(p.head >> 5, 9);
      if (cards) {
        put(p.head & 31, 5);
        put(p.suits, p.suitBits);
      }
    }
    int waste = s.waste;
    const int n = InPlay(s);
    if (style_.redeals && (style_.draw == 1 || waste % style_.draw == 0 || waste == n)) waste = 0;
    put(s.talon, MostInTalon);
    put(static_cast<std::uint64_t>(waste), 5);
    put(s.handUp ? 1 : 0, 1);
    put(s.owed == Free ? 0 : s.owed + 1u, 6);
    // Never all zero.
    put(1, 1);
    return key;
  }

 private:
  Style style_;
  std::array<Code, MostInTalon> talon_{};
  int talonSize_ = 0;
};

Klondike::Style StyleOf(int gameId, std::int32_t variation) {
  if (gameId == KlondikeGameId) return Klondike::Style{0, false, false, true};
  return Klondike::Style{variation == 1 ? 1 : 3, true, true, false};
}

}  // namespace

void BreakSafeMovesForTesting(bool on) {
  breakSafeMoves = on;
}

Outcome SearchKlondike(int gameId, std::int32_t variation, const Position& position,
                       Budget& budget) {
  return SearchByDepth(Klondike(StyleOf(gameId, variation)), position, budget);
}

std::vector<ModelStep> KlondikeModelSteps(int gameId, std::int32_t variation,
                                          const Position& position, bool) {
  Klondike game(StyleOf(gameId, variation));
  Klondike::State s;
  if (!game.Read(position, s)) return {};
  const GameRules& rules = GameRowOf(gameId).rules(variation);
  const auto agrees = [&](const Klondike::State& mine, const std::vector<Move>& moves) {
    Position after = position;
    if (!AppliesAll(rules, after, moves)) return false;
    Klondike reread(StyleOf(gameId, variation));
    Klondike::State theirs;
    if (!reread.Read(after, theirs)) return false;
    // The talon as the cards it holds, in order, and the waste's part of it.
    const auto talon = [](const Klondike& k, const Klondike::State& st) {
      std::vector<int> cards;
      for (int i = 0; i < k.InPlay(st); ++i) cards.push_back(k.TalonCard(st, i));
      return cards;
    };
    return theirs.column == mine.column && theirs.home == mine.home &&
           theirs.foundation == mine.foundation && talon(reread, theirs) == talon(game, mine) &&
           theirs.waste == mine.waste && theirs.handUp == mine.handUp;
  };
  return ModelStepsOf(game, s, agrees, [] {});
}

}  // namespace kelto::solver
