#include "game_rules.h"

#include <cctype>

#include "engine/catalogue.h"
#include "games/gaps.h"
#include "games/golf.h"
#include "games/klondike.h"
#include "games/pyramid.h"
#include "games/solitaire.h"
#include "games/spider.h"
#include "games/yukon.h"

namespace kelto::monkey {

namespace {

using enum FaceDownRule;

std::vector<GameRules> MakeRules() {
  return {
      // Seven columns of up to six face-down cards under a King-to-Ace run, four
      // foundations, the hand of 24 and its waste.
      {SolitaireId,
       {{"Tableau", 6 + 13, UnderUp},
        {"Foundation", 13, Never},
        {"Hand", 24, Always},
        {"Waste", 24, Never}}},
      // Klondike's table is Solitaire's, but its hand turns its top card up where it lies.
      {KlondikeId,
       {{"Tableau", 6 + 13, UnderUp},
        {"Foundation", 13, Never},
        {"Hand", 24, UnderUp},
        {"Waste", 24, Never}}},
      // Twenty-eight layout places of one card each (a pair is made on a place and put away
      // at once), the hand turned one card at a time, its waste and the discard pile below
      // the table.
      {PyramidId,
       {{"Tableau", 1, Never},
        {"Hand", 24, UnderUp},
        {"Waste", 24, Never},
        {"Discard", 52, Never}}},
      // Seven columns of five (named by nothing but their number) played off onto one
      // foundation, the rest of the pack its stock.
      {GolfId, {{"", 5, Never}, {"Stock", 16, Always}, {"Discard", 52, Never}}},
      // Fifty-two places of one card each, and the four Aces out of play on a pile never
      // shown.
      {GapsId, {{"Gap", 1, Never}, {"Discard", 4, Never}}},
      // Ten columns of up to five face-down cards; a row deal puts a card on every column
      // whatever lies there, so a column is bounded only by the two packs.
      {SpiderId, {{"Tableau", 104, UnderUp}, {"Hand", 50, Always}, {"Discard", 13, Never}}},
      // Any face-up card moves with every card on it, in order or not, so a column is
      // bounded only by the pack; the empty pack pile stays on the table.
      {YukonId, {{"Tableau", 52, UnderUp}, {"Foundation", 13, Never}}},
  };
}

}  // namespace

const PileRule* GameRules::Find(std::string_view pileName) const {
  for (const PileRule& rule : piles) {
    if (rule.name == pileName) return &rule;
  }
  return nullptr;
}

const GameRules* RulesOf(int gameId) {
  static const std::vector<GameRules> all = [] {
    std::vector<GameRules> rules = MakeRules();
    // A game the monkey knows no piles of is checked by what every game shares and by
    // its rules model's own test of a position.
    for (const GameRow& row : GameRegistry()) {
      bool known = false;
      for (const GameRules& game : rules) known = known || game.gameId == row.id;
      if (!known) rules.push_back(GameRules{row.id, {}});
    }
    for (GameRules& game : rules) {
      game.name = ReportName(game.gameId);
      game.packs = CataloguePacks(game.gameId);
    }
    return rules;
  }();
  for (const GameRules& rules : all) {
    if (rules.gameId == gameId) return &rules;
  }
  return nullptr;
}

std::string ReportName(int gameId) {
  std::string name(CatalogueName(gameId));
  for (char& ch : name) {
    const auto byte = static_cast<unsigned char>(ch);
    ch = std::isalnum(byte) ? static_cast<char>(std::tolower(byte)) : '-';
  }
  return name;
}

std::optional<int> GameNamed(std::string_view name) {
  for (const GameRow& row : GameRegistry()) {
    if (ReportName(row.id) == name) return row.id;
  }
  return std::nullopt;
}

}  // namespace kelto::monkey
