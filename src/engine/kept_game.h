// The game kept from one run to the next, and its file: a small versioned text holding
// which game it is, its pack as dealt, the position in play and the history of the deal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cards/card.h"
#include "engine/game_history.h"

namespace kelto {

// The name of the kept game's file among the program's per-user files.
inline constexpr std::string_view KeptGameFile = "kept-game";
// The most steps of its history a kept game holds each way: far more than a game is
// played in, and few enough that no file, however made, takes much memory to read.
inline constexpr std::size_t MaxKeptSteps = 2000;

// A game left in play: its id and variation, the pack of the deal (for Restart Deal), the
// positions of its history and the deal's number (none in a file kept before deals had
// numbers).
struct KeptGame {
  int gameId = 0;
  std::int32_t variation = 0;
  std::vector<Card> pack;
  std::vector<GameSnapshot> past;
  GameSnapshot current;
  std::vector<GameSnapshot> future;
  std::optional<std::uint32_t> deal;

  friend bool operator==(const KeptGame&, const KeptGame&) = default;
};

// The kept game as the text of its file. The position in play is written whole; each
// position of the history only with the piles that differ from its neighbour nearer the
// position in play, and only the MaxKeptSteps nearest it each way.
std::string KeptGameText(const KeptGame& kept);

// The kept game a file's text holds; nothing for any text that is not a whole kept game
// of this version (damaged, cut short, another version, more steps than are kept, or not
// ours at all). Only the form is checked here; whether the positions fit the game is the
// game's to say.
std::optional<KeptGame> ParseKeptGame(std::string_view text);

}  // namespace kelto
