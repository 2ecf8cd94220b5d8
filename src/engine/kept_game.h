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
// The most memory what a kept game reads may take, as a multiple of its file's size. A
// step of the history is held as the file gives it, by the piles it changes: the shortest
// step a file can hold (a values line alone, or one empty pile) takes some six times its
// text, a real one less; the position in play, held whole, takes less than its text. A
// file that would take more is not one the program wrote.
inline constexpr std::size_t KeptGameMemoryMultiple = 8;

// A game left in play: its id and variation, the pack of the deal (for Restart Deal), its
// history as the game's history keeps it (the position in play whole, the steps to undo
// and to redo as what each changes), the deal's number (none in a file kept before deals
// had numbers), and how long the deal has been played and in how many moves (none in a
// file kept before play was timed).
struct KeptGame {
  int gameId = 0;
  std::int32_t variation = 0;
  std::vector<Card> pack;
  std::vector<PositionChange> past;
  Position current;
  std::vector<PositionChange> future;
  std::optional<std::uint32_t> deal;
  std::optional<std::uint32_t> playedMs;
  std::optional<std::uint32_t> moves;

  friend bool operator==(const KeptGame&, const KeptGame&) = default;
};

// The kept game as the text of its file. The position in play is written whole; each
// position of the history with the piles that differ from its neighbour nearer the
// position in play (what its step changes), and only the MaxKeptSteps nearest it each way.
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
// what is read, counted by KeptPositionBytes and KeptChangeBytes, never takes more than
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

// The memory a position, or a step of the history, takes as the reader counts it: its
// records and the heap blocks they hold.
std::size_t KeptPositionBytes(const Position& position);
std::size_t KeptChangeBytes(const PositionChange& change);

}  // namespace kelto
