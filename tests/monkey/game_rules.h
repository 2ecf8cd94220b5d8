// What random play knows of each game: how many packs lie on its table, and for every
// pile name how many cards such a pile may ever hold and where its face-down cards may lie
// (the game's pack pile aside, which every game deals from face down).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelto::monkey {

// Where a pile may hold face-down cards.
enum class FaceDownRule {
  Never,    // every card face up
  Always,   // every card face down
  UnderUp,  // face-down cards only beneath all the face-up ones
  Anywhere,
};

struct PileRule {
  std::string_view name;
  int most = 0;  // the most cards a pile of this name can hold in this game
  FaceDownRule faceDown = FaceDownRule::Never;
};

struct GameRules {
  int gameId = 0;
  std::vector<PileRule> piles;
  // From the game registry: the game's name in reports ("solitaire") and its packs.
  std::string name{};
  int packs = 1;

  // The rule for piles of this name; none for a name the game does not have.
  const PileRule* Find(std::string_view pileName) const;
  // The rule of the pack pile.
  PileRule Pack() const { return {"", packs * 52, FaceDownRule::Always}; }
};

// The rules of game id gameId; none for an id no game of the registry has. For a game the
// monkey has no rows of, no pile rows: its piles are checked by its rules model instead.
const GameRules* RulesOf(int gameId);

// A game's name in reports, made from its name in the registry: "spider"; a blank or
// another sign that is no letter or digit becomes '-'.
std::string ReportName(int gameId);
// The game of a report name; none for a name no game of the registry has.
std::optional<int> GameNamed(std::string_view name);

}  // namespace kelto::monkey
