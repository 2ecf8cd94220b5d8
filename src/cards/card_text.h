// Cards as short texts: "KS+" is the King of Spades face up, "7D-" the Seven of Diamonds
// face down, ".." a place without a card. Used by the driver's scripts and the tests.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cards/card.h"

namespace kelto {

// Ranks A 2..9 T J Q K (X for a Joker), suits C D H S, either letter case.
std::optional<Card> ParseCard(std::string_view word);
std::string CardText(Card card);
// The cards separated by single blanks.
std::string CardsText(const std::vector<Card>& cards);
// The cards of a text like CardsText writes; none if a word names no card.
std::optional<std::vector<Card>> ParseCards(std::string_view text);

// A card as a player says it: "Seven of Hearts", "Two of Clubs", "Joker"; its face is not
// said.
std::string SpokenCardName(Card card);

}  // namespace kelto
