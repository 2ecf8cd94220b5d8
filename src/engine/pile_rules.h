// The rules of the standard piles as pure functions: what a foundation and a tableau
// accept, and the descriptions the pile popup shows for a hand and a foundation.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "cards/card.h"
#include "engine/position.h"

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

// How a pile of a position looks to a rule, given the most cards it may hold.
PileView ViewIn(const Position& p, int pile, int capacity);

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

// The foundation every game builds: up in suit from Ace.
inline constexpr FoundationRule InSuitFromAce{Ace, true, 1, InSuit};

// What the positions of a game must hold: every card of packs packs exactly packs times,
// each a real card of a pack.
bool HoldsPacksExactly(const Position& p, int packs);
// Faces a pile's kind allows.
bool AllFaceUp(std::span<const Card> cards);
bool AllFaceDown(std::span<const Card> cards);
// Face-down cards only under the face-up ones, as on a column turned up from its top.
bool FaceDownOnlyUnderFaceUp(std::span<const Card> cards);
// Each card one rank below the one under it and of the other colour.
bool DescendsInAlternatingColours(std::span<const Card> cards);
// Face up from an Ace upwards in one suit, as a foundation is built.
bool BuiltUpInSuitFromAce(std::span<const Card> cards);
// The last of the foundations (the one added last to the table, which an automatic move
// tries first) that takes card, among piles first..last of p; -1 when none does.
int LastFoundationTaking(const Position& p, int first, int last, Card card);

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
