#include "game_rules.h"

#include "engine/catalogue.h"

namespace kelto::monkey {

namespace {

using enum FaceDownRule;

std::vector<GameRules> MakeRules() {
  return {
      // Seven columns of up to six face-down cards under a King-to-Ace run, four
      // foundations, the hand of 24 and its waste.
      {SolitaireId,
       "solitaire",
       1,
       {{"Tableau", 6 + 13, UnderUp},
        {"Foundation", 13, Never},
        {"Hand", 24, Always},
        {"Waste", 24, Never}}},
      // Klondike's table is Solitaire's, but its hand turns its top card up where it lies.
      {KlondikeId,
       "klondike",
       1,
       {{"Tableau", 6 + 13, UnderUp},
        {"Foundation", 13, Never},
        {"Hand", 24, UnderUp},
        {"Waste", 24, Never}}},
      // Twenty-eight layout places of one card each (a pair is made on a place and put away
      // at once), the hand turned one card at a time, its waste and the discard pile below
      // the table.
      {PyramidId,
       "pyramid",
       1,
       {{"Tableau", 1, Never},
        {"Hand", 24, UnderUp},
        {"Waste", 24, Never},
        {"Discard", 52, Never}}},
      // Seven columns of five (named by nothing but their number) played off onto one
      // foundation, the rest of the pack its stock.
      {GolfId, "golf", 1, {{"", 5, Never}, {"Stock", 16, Always}, {"Discard", 52, Never}}},
      // Fifty-two places of one card each, and the four Aces out of play on a pile never
      // shown.
      {GapsId, "gaps", 1, {{"Gap", 1, Never}, {"Discard", 4, Never}}},
      // Ten columns of up to five face-down cards; a row deal puts a card on every column
      // whatever lies there, so a column is bounded only by the two packs.
      {SpiderId,
       "spider",
       2,
       {{"Tableau", 104, UnderUp}, {"Hand", 50, Always}, {"Discard", 13, Never}}},
      // Any face-up card moves with every card on it, in order or not, so a column is
      // bounded only by the pack; the empty pack pile stays on the table.
      {YukonId, "yukon", 1, {{"Tableau", 52, UnderUp}, {"Foundation", 13, Never}}},
  };
}

}  // namespace

const PileRule* GameRules::Find(std::string_view pileName) const {
  for (const PileRule& rule : piles) {
    if (rule.name == pileName) return &rule;
  }
  return nullptr;
}

const std::vector<GameRules>& AllRules() {
  static const std::vector<GameRules> rules = MakeRules();
  return rules;
}

const GameRules* RulesOf(int gameId) {
  for (const GameRules& rules : AllRules()) {
    if (rules.gameId == gameId) return &rules;
  }
  return nullptr;
}

const GameRules* RulesNamed(std::string_view name) {
  for (const GameRules& rules : AllRules()) {
    if (rules.name == name) return &rules;
  }
  return nullptr;
}

}  // namespace kelto::monkey
