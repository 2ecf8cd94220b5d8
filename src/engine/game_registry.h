// The game registry: one row per game, from which the catalogue, the factory, the Game
// menu and every test of all the games are made. The engine declares it; the rows live
// with the games (games/game_registry.cpp), the one place that knows every game.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "engine/game_factory.h"
#include "engine/game_rules.h"

namespace kelto {

// A game's rules in a variation (most games have only the standard one).
using RulesOfVariation = const GameRules& (*)(std::int32_t variation);

// One game: its id, its display name, the 52-card packs its pack is made of, the cards to
// be played home for a win, the maker of its game objects and its rules.
struct GameRow {
  int id = 0;
  std::string_view name;
  std::uint8_t packs = 1;
  std::uint16_t cards = 52;
  GameMaker maker = nullptr;
  RulesOfVariation rules = nullptr;
};

// Every game in id order: row n is game n.
std::span<const GameRow> GameRegistry();

}  // namespace kelto
