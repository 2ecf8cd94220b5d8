// Playing with the keys. The focus moves over the piles the table lets the keys stop on;
// Space or Enter then does what the rules say a player can do there: pick the chosen
// cards up (shown lifted, over the pile the focus is on), put cards picked up on the
// focused pile, or click it. What can be lifted and what a click changes are the rules'
// answers; the cards are lifted, landed and clicked through the same table path as the
// mouse's, so a move made with the keys has the same hooks, sound, animation, judgement
// and undo step.
#include <algorithm>
#include <string>
#include <vector>

#include "cards/card_text.h"
#include "engine/game.h"
#include "engine/game_rules.h"
#include "table/drag.h"
#include "table/layout.h"
#include "table/pile.h"
#include "table/table_focus.h"
#include "table/table_window.h"

namespace kelto {
namespace {

enum class KeyAction { None, Next, Previous, Deeper, Shallower, Act, Back };

KeyAction ActionOf(std::uint32_t key, std::uint32_t keys) {
  // Keys with Ctrl or Alt belong to the menus and their shortcuts.
  if ((keys & (MK_CONTROL | MK_ALT)) != 0) return KeyAction::None;
  switch (key) {
    case KeyRight:
      return KeyAction::Next;
    case KeyLeft:
      return KeyAction::Previous;
    case KeyTab:
      return (keys & MK_SHIFT) != 0 ? KeyAction::Previous : KeyAction::Next;
    case KeyUp:
      return KeyAction::Deeper;
    case KeyDown:
      return KeyAction::Shallower;
    case KeySpace:
    case KeyReturn:
      return KeyAction::Act;
    case KeyEscape:
      return KeyAction::Back;
    default:
      return KeyAction::None;
  }
}

// What the keys lifted: the position before the lift, which the rules judge the put-down
// by, and the move's source, by its index in the position.
struct KeyLift {
  const CardGame* game = nullptr;
  Position before;
  int from = -1;
  int index = 0;
};

KeyLift& TheKeyLift() {
  static KeyLift lift;
  return lift;
}

// The cards the keys lifted from game's table are still lifted (the mouse, a new deal or
// an undo may have sent them back meanwhile).
bool Lifted(const CardGame& game) {
  const DragState& drag = TheDragState();
  const KeyLift& lift = TheKeyLift();
  return drag.byKeys && drag.source != nullptr && lift.game == &game &&
         drag.table == &game.Table() && drag.source == game.PileAt(lift.from);
}

// Where the lifted cards show while the focus is on pile: over the place they would land
// on it (or came from, on their source), set off down and to the right as if held above.
Point LiftedAt(const Pile& pile) {
  const DragState& drag = TheDragState();
  const Point rest = drag.source == &pile ? drag.position : [&pile] {
    const Rect landing = pile.CardRect(pile.FirstHole());
    return Point{landing.left, landing.top};
  }();
  return Point{rest.x + TheCardMetrics().CardWidth() / 6,
               rest.y + TheCardMetrics().CardHeight() / 12};
}

class KeyPlayer {
 public:
  explicit KeyPlayer(CardGame& game) : game_(game), table_(game.Table()) {}

  bool Play(KeyAction action) {
    const bool lifted = Lifted(game_);
    // A mouse drag, or a move of the game's own, has the table.
    if (MoveUnderWay() && !lifted) return true;
    if (!table_.FocusShown() || table_.Focus().pile == nullptr ||
        table_.Focus().pile->Table() != &table_) {
      if (action == KeyAction::Back) return false;
      // The first key only shows where the keys are.
      ShowFirst();
      return true;
    }
    if (game_.JudgementPending()) return true;
    Pile& focused = *table_.Focus().pile;
    switch (action) {
      case KeyAction::Next:
      case KeyAction::Previous:
        Step(action == KeyAction::Next ? 1 : -1);
        return true;
      case KeyAction::Deeper:
      case KeyAction::Shallower:
        if (!lifted) Choose(focused, action == KeyAction::Deeper ? -1 : 1);
        return true;
      case KeyAction::Act:
        if (lifted) {
          PutDown(focused);
        } else {
          Act(focused, ChoosableIndex(focused, table_.Focus().index));
        }
        return true;
      case KeyAction::Back:
        if (!lifted) return false;
        PutBack();
        return true;
      case KeyAction::None:
        break;
    }
    return false;
  }

 private:
  std::string Name(const Pile& pile) const { return SpokenPileName(table_, pile); }

  void ShowFirst() {
    const std::vector<Pile*> stops = table_.FocusStops();
    if (stops.empty()) return;
    Pile* under = table_.PileUnderPointer();
    Pile* pile = under != nullptr && std::find(stops.begin(), stops.end(), under) != stops.end()
                     ? under
                     : stops.front();
    Focus(*pile, pile->Count());
  }

  // The focus on pile, at index (while cards are lifted: over the pile, or where they
  // came from on their source).
  void Focus(Pile& pile, int index) {
    const bool lifted = Lifted(game_);
    const DragState& drag = TheDragState();
    if (lifted) {
      index = drag.source == &pile ? TheKeyLift().index : pile.Count();
    } else {
      index = ChoosableIndex(pile, index);
    }
    table_.ShowFocus(pile, index);
    if (lifted) {
      const Point at = LiftedAt(pile);
      MoveDragImage(at.x, at.y);
    }
  }

  void Step(int direction) {
    const std::vector<Pile*> stops = table_.FocusStops();
    if (stops.empty()) return;
    const auto at = std::find(stops.begin(), stops.end(), table_.Focus().pile);
    const int count = static_cast<int>(stops.size());
    int next = 0;
    if (at == stops.end()) {
      next = direction > 0 ? 0 : count - 1;
    } else {
      next = (static_cast<int>(at - stops.begin()) + direction + count) % count;
    }
    Pile& pile = *stops[static_cast<std::size_t>(next)];
    Focus(pile, pile.Count());
    if (Lifted(game_)) {
      const Carried carried = CarriedCards();
      const bool takes = &pile != carried.source && TakesLifted(pile);
      Announce(Name(pile) + (&pile == carried.source ? ", where they came from"
                             : takes                 ? ", takes them"
                                                     : ", does not take them"));
    }
  }

  void Choose(Pile& pile, int by) {
    const auto [lowest, highest] = ChoosableCards(pile);
    const int now = ChoosableIndex(pile, table_.Focus().index);
    const int next = std::clamp(now + by, lowest, highest);
    table_.ShowFocus(pile, next);
    Announce(SpokenCardsFrom(pile, next));
  }

  // Whether the rules let the lifted cards go onto pile.
  bool TakesLifted(const Pile& pile) const {
    const GameRules* rules = game_.Rules();
    const KeyLift& lift = TheKeyLift();
    const int to = game_.PileIndex(pile);
    return rules != nullptr && to >= 0 &&
           rules->IsLegal(lift.before, Move::Carry(lift.from, lift.index, to));
  }

  void Act(Pile& pile, int index) {
    const GameRules* rules = game_.Rules();
    const int from = game_.PileIndex(pile);
    if (rules == nullptr || from < 0) return;
    // As before any input of the player: what happened before is one action of its own.
    game_.BeforeInput();
    const Position p = game_.Capture();
    const int clickAt = pile.IsEmpty() ? 0 : index;
    const bool canLift = clickAt > 0 && rules->CanLift(p, from, clickAt);
    bool carries = false;
    for (int to = 0; canLift && !carries && to < p.PileCount(); ++to) {
      carries = rules->IsLegal(p, Move::Carry(from, clickAt, to));
    }
    const Move click = Move::Click(from, clickAt);
    if (rules->IsLegal(p, click) && !carries) {
      // A stock turned, a card turned up, Golf's card played, Pyramid's King discarded.
      game_.Play(click);
      AfterClick(pile);
    } else if (canLift) {
      Lift(pile, clickAt, p);
    } else if (rules->CanClick(p, from, clickAt)) {
      // A click that changes nothing still does what it does with the mouse (Spider's
      // hand tells why it deals no row).
      pile.ClickAt(clickAt);
      AfterClick(pile);
    } else {
      Announce(Name(pile) + ": nothing to pick up here");
    }
  }

  void AfterClick(Pile& pile) {
    if (pile.Table() != &table_) {
      table_.HideFocus();
      ShowFirst();
      return;
    }
    Focus(pile, pile.Count());
    Announce(Name(pile) + ": " + SpokenPileContents(pile));
  }

  void Lift(Pile& pile, int index, const Position& before) {
    const std::string what = SpokenCardsFrom(pile, index);
    KeyLift& lift = TheKeyLift();
    lift = KeyLift{&game_, before, game_.PileIndex(pile), index};
    DragState& drag = TheDragState();
    // Marked first, so that the table painted under a lifted run keeps the outline where
    // the run lay.
    drag.byKeys = true;
    pile.BeginDrag(0, 0, index);
    if (drag.source != &pile || !drag.dragging) {
      drag.byKeys = false;
      return;
    }
    Focus(pile, index);
    Announce("Picked up " + what + " from " + Name(pile));
  }

  void PutDown(Pile& pile) {
    DragState& drag = TheDragState();
    Pile* source = drag.source;
    if (&pile == source) {
      PutBack();
      return;
    }
    const Carried carried = CarriedCards();
    const std::string what = carried.Count() == 1
                                 ? "the " + SpokenCardName(carried.Bottom())
                                 : "the " + SpokenCardName(carried.Bottom()) + " and " +
                                       std::to_string(carried.Count() - 1) +
                                       (carried.Count() == 2 ? " card" : " cards");
    const bool takes = TakesLifted(pile);
    const std::string from = Name(*source);
    pile.LetGoOver(drag.shownAt.left, drag.shownAt.top, true);
    if (pile.Table() != &table_) {
      table_.HideFocus();
      ShowFirst();
    } else {
      Focus(pile, pile.Count());
    }
    Announce(takes ? "Put " + what + " on " + Name(pile)
                   : Name(pile) + " does not take " + what + "; back on " + from);
  }

  void PutBack() {
    const std::string from = Name(*TheDragState().source);
    CancelDrag();
    if (Pile* pile = table_.Focus().pile; pile != nullptr && pile->Table() == &table_) {
      Focus(*pile, pile->Count());
    }
    Announce("Put back on " + from);
  }

  void Announce(std::string text) { table_.Announce(std::move(text)); }

  CardGame& game_;
  TableWindow& table_;
};

}  // namespace

bool CardGame::OnKey(std::uint32_t key, std::uint32_t keys) {
  const KeyAction action = ActionOf(key, keys);
  if (action == KeyAction::None) return false;
  return KeyPlayer(*this).Play(action);
}

}  // namespace kelto
