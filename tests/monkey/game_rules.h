// What random play knows of each game: how many packs lie on its table, and for every
// pile name how many cards such a pile may ever hold and where its face-down cards may lie
// (the game's pack pile aside, which every game deals from face down).
#pragma once

#include <cstdint>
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
  std::string_view name;  // for reports: "solitaire"
  int packs = 1;
  std::vector<PileRule> piles;

  // The rule for piles of this name; none for a name the game does not have.
  const PileRule* Find(std::string_view pileName) const;
  // The rule of the pack pile.
  PileRule Pack() const { return {"", packs * 52, FaceDownRule::Always}; }
};

// The rules of game id gameId (0..6); none for another id.
const GameRules* RulesOf(int gameId);
// The game whose report name is name ("spider"); none for another name.
const GameRules* RulesNamed(std::string_view name);
const std::vector<GameRules>& AllRules();

}  // namespace kelto::monkey
