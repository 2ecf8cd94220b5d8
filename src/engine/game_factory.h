// The game factory: a new game object of a catalogue id, bound to a table window.
#pragma once

#include <cstdint>
#include <memory>

namespace kelto {

class PatienceGame;
class TableWindow;

// What each game exports: a new game of its own on table. Only Solitaire reads the
// variation; the other games start with their standard game.
using GameMaker = std::unique_ptr<PatienceGame> (*)(TableWindow& table, std::int32_t variation);

// Constructs the game of gameId on table; only Solitaire (id 0) takes the variation.
// Answers none for an id outside the catalogue. Starting and dealing are NewGame's.
std::unique_ptr<PatienceGame> CreateGame(TableWindow& table, int gameId, std::int32_t variation);

}  // namespace kelto
