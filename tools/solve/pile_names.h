// The names the scripted driver gives a game's piles ("Tableau#3", or an item's number in
// the table for a pile without a name), in the order of the game's position: what a
// driver script of a solved deal names its moves with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/move.h"

namespace kelto::solve {

// Made once on a table without a window system: the game is dealt there and its piles
// read.
std::vector<std::string> DriverPileNames(int gameId, std::int32_t variation);

// A move as the driver's play line.
std::string PlayLine(const std::vector<std::string>& names, const Move& move);

}  // namespace kelto::solve
