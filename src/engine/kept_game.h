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
#include "engine/catalogue.h"
#include "engine/game_history.h"

namespace kelto {

// The name of the kept game's file among the program's per-user files.
inline constexpr std::string_view KeptGameFile = "kept-game";
// The most steps of its history a kept game holds each way: far more than a game is
// played in, and few enough that no file, however made, takes much memory to read.
inline constexpr std::size_t MaxKeptSteps = 2000;
// The most piles a position of any game has (Gaps has 56), the most values a game keeps
// beside its piles, and the longest name of one.
inline constexpr std::size_t MaxKeptPiles = 64;
inline constexpr std::size_t MaxKeptValues = 16;
inline constexpr std::size_t MaxKeptValueName = 32;
// The most memory the positions of a kept game may take, as a multiple of its file's
// size. Each position is held whole, while the file gives a step of the history only by
// the piles it changes: a history of Gaps, whose 56 piles take some 5 KiB, of moves that
// each write two short pile lines and the value line takes the most for its size, about
// 67 times (random play gave, per step, 51 in Gaps, 24 in Pyramid, 16 in Solitaire and
// Klondike, 13 in Yukon, 7 in Golf, 6 in Spider). A file that would take more is not one
// the program wrote.
inline constexpr std::size_t KeptGameMemoryMultiple = 80;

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
//
// Reading takes time and memory bounded by the text's size: the game line names a game of
// the catalogue, whose packs bound the cards of the pack and of every position; a position
// holds at most MaxKeptPiles piles and MaxKeptValues values; every step of the history
// differs from its neighbour (the history records no action that changed nothing); and
// the positions read, counted by KeptPositionBytes, never take more than
// KeptGameMemoryMultiple times the text's size. What breaks a limit is refused before it
// is copied.
//
// packsOf answers the packs a game id is played with, 0 for an id no game has.
using PacksOfGame = int (*)(int gameId);
std::optional<KeptGame> ParseKeptGame(std::string_view text, PacksOfGame packsOf);
// The same for the games of the catalogue.
inline std::optional<KeptGame> ParseKeptGame(std::string_view text) {
  return ParseKeptGame(text,
                       [](int id) { return IsValidGameId(id) ? int{CataloguePacks(id)} : 0; });
}

// The memory a copy of position takes, as the reader counts it: its records, its piles'
// and values' records, and the heap blocks of its piles' cards and of long value names.
std::size_t KeptPositionBytes(const GameSnapshot& position);

}  // namespace kelto
