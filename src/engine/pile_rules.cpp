/*
 * Answers questions about piles and cards from the values passed in, keeping no state between
 * calls. ViewIn reduces one pile of a position to the few facts the acceptance rules read, and
 * those rules build on each other, from the plain down rule to the one that also fills spaces. The
 * span checks judge a whole run of cards from the bottom up, and the last functions assemble popup
 * text.
 */
#include "engine/pile_rules.h"

#include <array>

#include "framework/utilities.h"

namespace kelto {

PileView ViewIn(const Position& p, int pile, int capacity) {
  return PileView{p.Count(pile), capacity, p.IsEmpty(pile), p.Top(pile)};
}

bool HoldsPacksExactly(const Position& p, int packs) {
  // Counted by the face-down form, so a card counts the same whichever way it lies.
  std::array<int, 256> seen{};
  for (const Card card : p.AllCards()) {
    if (IsNoCard(card) || RankOf(card) > King || (card & 0x04) != 0) return false;
    ++seen[FaceDown(card)];
  }
  for (int rank = Ace; rank <= King; ++rank) {
    for (int suit = Clubs; suit <= Spades; ++suit) {
      if (seen[MakeCard(rank, suit)] != packs) return false;
    }
  }
  // The loops above look only at the 52 real cards; the total rules out anything counted
  // elsewhere. Two packs must give 104.
  return p.AllCards().size() == static_cast<std::size_t>(packs) * 52;
}

bool AllFaceUp(std::span<const Card> cards) {
  for (const Card card : cards) {
    if (!IsFaceUp(card)) return false;
  }
  return true;
}

bool AllFaceDown(std::span<const Card> cards) {
  for (const Card card : cards) {
    if (IsFaceUp(card)) return false;
  }
  return true;
}

bool FaceDownOnlyUnderFaceUp(std::span<const Card> cards) {
  // Latches at the first face-up card, after which one face-down card fails the run. Empty and
  // single-faced runs pass.
  bool up = false;
  for (const Card card : cards) {
    if (up && IsFaceDown(card)) return false;
    up = up || IsFaceUp(card);
  }
  return true;
}

bool DescendsInAlternatingColours(std::span<const Card> cards) {
  // Starts at the second card, so a run of none or one passes. Faces are not checked here.
  for (std::size_t k = 1; k < cards.size(); ++k) {
    if (RankOf(cards[k]) + 1 != RankOf(cards[k - 1]) || IsRed(cards[k]) == IsRed(cards[k - 1])) {
      return false;
    }
  }
  return true;
}

bool BuiltUpInSuitFromAce(std::span<const Card> cards) {
  for (std::size_t k = 0; k < cards.size(); ++k) {
    // The place doubles as the wanted rank, since ranks count from Ace as 0: the third card must
    // be a Three.
    if (!IsFaceUp(cards[k]) || RankOf(cards[k]) != static_cast<int>(k) ||
        SuitOf(cards[k]) != SuitOf(cards[0])) {
      return false;
    }
  }
  return true;
}

int LastFoundationTaking(const Position& p, int first, int last, Card card) {
  for (int pile = last; pile >= first; --pile) {
    if (FoundationAccepts(InSuitFromAce, ViewIn(p, pile, 52), false, card)) return pile;
  }
  return -1;
}

bool FoundationAccepts(const FoundationRule& rule, const PileView& pile, bool carryingRun,
                       Card card) {
  if (carryingRun) return false;
  // Tested before the empty case, so a pile with no capacity refuses even its base card.
  if (pile.count >= pile.capacity) return false;
  // With no card to match, the suit rule plays no part in the first card.
  if (pile.empty) return RankOf(card) == rule.baseRank;
  const int top = RankOf(pile.top);
  const int wanted = rule.buildUp ? NextRankBy(rule.step, top) : top - 1;
  if (RankOf(card) != wanted) return false;
  switch (rule.suitRule) {
    case RegardlessOfSuit:
      return true;
    case InSuit:
      return SuitOf(card) == SuitOf(pile.top);
    case AlternatingColour:
      return IsRed(card) != IsRed(pile.top);
    default:
      return false;
  }
}

bool DownRuleAccepts(const PileView& pile, Card card) {
  if (pile.count >= pile.capacity || pile.count <= 0) return false;
  if (pile.empty || IsNoCard(pile.top) || !IsFaceUp(pile.top)) return false;
  const int top = RankOf(pile.top);
  return top != Ace && RankOf(card) == top - 1;
}

bool AlternatingRuleAccepts(const PileView& pile, Card card) {
  return DownRuleAccepts(pile, card) && IsRed(card) != IsRed(pile.top);
}

bool AlternatingOrKingAccepts(const PileView& pile, Card card) {
  // Spaces are settled here because the down rule refuses every empty pile.
  if (pile.empty) return pile.count < pile.capacity && RankOf(card) == King;
  return AlternatingRuleAccepts(pile, card);
}

std::string AppendedText(std::string_view text, std::string_view addition) {
  std::string result(text);
  if (addition.empty()) return result;
  // Without a closing full stop the two are joined directly: "A." and "B" give "A. B", but "A" and
  // "B" give "AB".
  if (!result.empty() && result.back() == '.') result += ' ';
  result += addition;
  return result;
}

std::string RedealText(std::int16_t redealLimit, std::int16_t redealsLeft) {
  // Tested first, as the count left has no bearing when there is no limit.
  if (redealLimit == NoRedealLimit) return "No limit on the number of redeals. ";
  if (redealsLeft <= 0) return "No redeals are remaining. ";
  return IntText(redealsLeft) + " redeal" + (redealsLeft == 1 ? " is " : "s are ") + "remaining. ";
}

std::string FoundationSentence(const FoundationRule& rule) {
  std::string text = "This pile is to be built ";
  text += rule.buildUp ? "up " : "down ";
  if (rule.step > 1) text += "(by " + IntText(rule.step) + ") ";
  if (rule.suitRule == InSuit) text += "in suit ";
  if (rule.suitRule == AlternatingColour) text += "in alternating color ";
  text += "from ";
  text += RankName(rule.baseRank);
  text += ' ';
  if (rule.baseRank != Ace && rule.baseRank != King) text += "(around-the-corner) ";
  text += "to ";
  // Thirteen cards are twelve steps apart: from Ace by ones, 12 ranks up is King.
  const int span = 12 * rule.step;
  text +=
      RankName(rule.buildUp ? NextRankBy(span, rule.baseRank) : PrevRankBy(span, rule.baseRank));
  if (rule.suitRule == RegardlessOfSuit) text += " regardless of suit";
  text += '.';
  return text;
}

}  // namespace kelto
