/*
 * Compares a snapshot of the table with the rules of its game and returns what does not fit as a
 * list of violations, empty when all is well. CheckTable first counts the cards of the whole
 * table, then takes each pile by itself, then looks at the carried cards; the helpers append to
 * one shared list, so one fault does not hide the next. CheckPixels stands apart and works on the
 * live window instead of the snapshot.
 */
#include "checks.h"

#include <array>
#include <sstream>

#include "cards/card_text.h"

namespace kelto::monkey {

namespace {

constexpr int PackSize = 52;

// Numbers the cards 0 to 51, four suits to a rank; CheckPack undoes it with k / 4 and k % 4, so 7
// is rank 1, suit 3.
int PackIndex(Card card) {
  return RankOf(card) * 4 + SuitOf(card);
}

// Must hold before PackIndex is used as a subscript, since the array access is not bounds-checked.
bool IsPackCard(Card card) {
  return !IsNoCard(card) && RankOf(card) <= King && (card & 0x04) == 0;
}

std::string CardName(Card card) {
  return CardText(FaceUp(card)).substr(0, 2);
}

void CheckPack(const drive::TableView& view, const GameRules& rules, std::vector<Violation>& out) {
  std::array<int, PackSize> seen{};
  auto count = [&](Card card, const std::string& where) {
    // Placeholders are no cards here; CheckPile judges them.
    if (IsNoCard(card)) return;
    if (!IsPackCard(card)) {
      std::ostringstream text;
      text << where << " holds the code " << int{card} << ", which is no card of a pack";
      out.push_back({"pack", text.str()});
      return;
    }
    ++seen[static_cast<std::size_t>(PackIndex(card))];
  };
  for (const drive::PileView& pile : view.piles) {
    for (const Card card : pile.cards) count(card, pile.ref);
  }
  // Carried cards have left their pile, so without this count each would be reported lost.
  for (const Card card : view.carried) count(card, "the hand of the mouse");
  for (int k = 0; k < PackSize; ++k) {
    const int n = seen[static_cast<std::size_t>(k)];
    // With two packs every card must turn up twice: 1 is reported as lost, 3 as doubled.
    if (n == rules.packs) continue;
    const Card card = MakeCard(k / 4, k % 4);
    std::ostringstream text;
    text << CardName(card) << (n < rules.packs ? " lost: " : " doubled: ") << n << " on the table, "
         << rules.packs << " in the game";
    out.push_back({"pack", text.str()});
  }
}

void CheckPile(const drive::PileView& pile, const drive::TableView& view, const GameRules& rules,
               std::vector<Violation>& out) {
  const int count = static_cast<int>(pile.cards.size());
  const PileRule pack = rules.Pack();
  // The pack pile goes by its flag, not its name; its rule is a local that must outlive this
  // pointer.
  const PileRule* rule = pile.pack ? &pack : rules.Find(pile.name);
  // A game without pile rows has no names to check against, so an unknown pile is a violation only
  // where rows exist.
  if (rule == nullptr && !rules.piles.empty()) {
    out.push_back({"pile", pile.ref + " is no pile of " + std::string(rules.name)});
  }
  if (count > pile.capacity) {
    out.push_back({"capacity", pile.ref + " holds " + std::to_string(count) +
                                   " cards in a stack for " + std::to_string(pile.capacity)});
  } else if (rule != nullptr && count > rule->most) {
    out.push_back({"capacity", pile.ref + " holds " + std::to_string(count) + " cards; " +
                                   std::string(rules.name) + " puts at most " +
                                   std::to_string(rule->most) + " there"});
  }

  // A single card carried leaves one placeholder in its source; nothing else does.
  int holes = 0;
  for (const Card card : pile.cards) holes += IsNoCard(card) ? 1 : 0;
  const int allowed = view.moving && pile.index == view.source && !view.run ? 1 : 0;
  if (holes > allowed) {
    out.push_back({"placeholder", pile.ref + " holds " + std::to_string(holes) +
                                      " placeholder(s): " + CardsText(pile.cards)});
  }

  // Without a rule nothing says which way the cards should face.
  if (rule == nullptr) return;
  bool faceUpSeen = false;
  for (int i = 0; i < count; ++i) {
    const Card card = pile.cards[static_cast<std::size_t>(i)];
    if (IsNoCard(card)) continue;
    const bool down = IsFaceDown(card);
    bool wrong = false;
    switch (rule->faceDown) {
      case FaceDownRule::Never:
        wrong = down;
        break;
      case FaceDownRule::Always:
        wrong = !down;
        break;
      case FaceDownRule::UnderUp:
        // Cards run from the bottom up: down, down, up passes, while down, up, down fails at card
        // 3.
        wrong = down && faceUpSeen;
        break;
      case FaceDownRule::Anywhere:
        break;
    }
    faceUpSeen = faceUpSeen || !down;
    if (wrong) {
      out.push_back({"face-down", pile.ref + " card " + std::to_string(i + 1) + " is face " +
                                      (down ? "down" : "up") + ": " + CardsText(pile.cards)});
      // Leaves the loop over the cards, so a pile gives one face-down report at most.
      break;
    }
  }
}

}  // namespace

std::vector<Violation> CheckTable(const drive::TableView& view, const GameRules& rules) {
  std::vector<Violation> out;
  CheckPack(view, rules, out);
  for (const drive::PileView& pile : view.piles) CheckPile(pile, view, rules, out);
  // Once an input has been dealt with, carried cards are always under the mouse.
  if (view.moving && !view.dragging) {
    out.push_back({"move", "cards are carried with no drag under way: " + CardsText(view.carried)});
  }
  if (view.moving && view.source < 0) {
    out.push_back({"move", "the carried cards come from a pile that is not on the table"});
  }
  return out;
}

std::vector<Violation> CheckPixels(TableWindow& table) {
  const auto at = drive::PaintDifference(table);
  if (!at) return {};
  return {{"pixels", "the window differs from a fresh paint of the table at " +
                         std::to_string(at->x) + "," + std::to_string(at->y)}};
}

}  // namespace kelto::monkey
