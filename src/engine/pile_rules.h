// The rules of the standard piles as pure functions: what a foundation and a tableau
// accept, and the descriptions the pile popup shows for a hand and a foundation.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "cards/card.h"

namespace kelto {

// How a foundation's cards must match in suit.
inline constexpr std::int32_t RegardlessOfSuit = 0;
inline constexpr std::int32_t InSuit = 1;
inline constexpr std::int32_t AlternatingColour = 2;

// How a foundation is built: from which rank, in which direction, by how many ranks a
// card, and how the suits follow each other.
struct FoundationRule {
  int baseRank = Ace;
  bool buildUp = true;
  std::int16_t step = 1;
  std::int32_t suitRule = RegardlessOfSuit;
};

// What a pile looks like to a rule: its count, capacity, whether it holds real cards,
// and its top card.
struct PileView {
  int count = 0;
  int capacity = 0;
  bool empty = true;
  Card top = NoCard;
};

// Whether a foundation built by rule, looking like pile, takes card. Nothing is taken
// while a run of several cards is carried.
bool FoundationAccepts(const FoundationRule& rule, const PileView& pile, bool carryingRun,
                       Card card);

// The down rule: onto a face-up top card that is no Ace, the next lower rank. An empty
// pile takes nothing.
bool DownRuleAccepts(const PileView& pile, Card card);
// The down rule in alternating colours.
bool AlternatingRuleAccepts(const PileView& pile, Card card);
// The alternating down rule, and a space takes a King (alone or heading a run).
bool AlternatingOrKingAccepts(const PileView& pile, Card card);

// Redeal limit meaning "as many as the player likes".
inline constexpr std::int16_t NoRedealLimit = -1;

// What a hand's popup adds to its rules text about the redeals it has left.
std::string RedealText(std::int16_t redealLimit, std::int16_t redealsLeft);
// The sentence that opens a foundation's popup: "This pile is to be built up in suit
// from Ace to King."
std::string FoundationSentence(const FoundationRule& rule);
// A rules text with more appended: one space after a full stop, nothing for an empty
// addition.
std::string AppendedText(std::string_view text, std::string_view addition);

}  // namespace kelto
