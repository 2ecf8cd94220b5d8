/*
 * Translates between card codes and three-character words, and names cards in speech. Both
 * directions share the letter tables, and the list functions split or join the words that
 * ParseCard and CardText handle one at a time.
 */
#include "cards/card_text.h"

#include <algorithm>
#include <cctype>

namespace kelto {
namespace {

// A letter's index is its rank number: A is 0, K is 12 and X is 13. Reordering the letters would
// change the cards that texts stand for.
constexpr std::string_view RankLetters = "A23456789TJQKX";
constexpr std::string_view SuitLetters = "CDHS";

}  // namespace

std::optional<Card> ParseCard(std::string_view word) {
  if (word == "..") return NoCard;
  if (word.size() != 3) return std::nullopt;
  // The cast to unsigned char is needed because toupper is undefined for negative values other
  // than EOF.
  const auto rank =
      RankLetters.find(static_cast<char>(std::toupper(static_cast<unsigned char>(word[0]))));
  const auto suit =
      SuitLetters.find(static_cast<char>(std::toupper(static_cast<unsigned char>(word[1]))));
  if (rank == std::string_view::npos || suit == std::string_view::npos) return std::nullopt;
  if (word[2] != '+' && word[2] != '-') return std::nullopt;
  const Card card = MakeCard(static_cast<int>(rank), static_cast<int>(suit));
  return word[2] == '+' ? FaceUp(card) : card;
}

std::string CardText(Card card) {
  if (IsNoCard(card)) return "..";
  const auto rank = static_cast<std::size_t>(RankOf(card));
  std::string text;
  // A rank beyond the table is written as '?', which ParseCard refuses.
  text += rank < RankLetters.size() ? RankLetters[rank] : '?';
  text += SuitLetters[static_cast<std::size_t>(SuitOf(card))];
  text += IsFaceUp(card) ? '+' : '-';
  return text;
}

std::string CardsText(const std::vector<Card>& cards) {
  std::string text;
  for (const Card card : cards) {
    if (!text.empty()) text += ' ';
    text += CardText(card);
  }
  return text;
}

// Runs of blanks are skipped and an empty text gives an empty list, while one bad word rejects the
// whole text.
std::optional<std::vector<Card>> ParseCards(std::string_view text) {
  std::vector<Card> cards;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    if (end > at) {
      const std::optional<Card> card = ParseCard(text.substr(at, end - at));
      if (!card) return std::nullopt;
      cards.push_back(*card);
    }
    at = end + 1;
  }
  return cards;
}

std::string SpokenCardName(Card card) {
  static constexpr std::string_view ranks[] = {"Ace",  "Two",   "Three", "Four", "Five",
                                               "Six",  "Seven", "Eight", "Nine", "Ten",
                                               "Jack", "Queen", "King"};
  static constexpr std::string_view suits[] = {"Clubs", "Diamonds", "Hearts", "Spades"};
  if (IsNoCard(card)) return "";
  const int rank = RankOf(card);
  // Tested before the tables are indexed, as ranks ends at King.
  if (rank < Ace || rank > King) return "Joker";
  return std::string(ranks[rank]) + " of " + std::string(suits[SuitOf(card)]);
}

}  // namespace kelto
