// The game factory: a new game object of a catalogue id, bound to a table window.
#pragma once

#include <cstdint>
#include <memory>

namespace kelto {

class PatienceGame;
class TableWindow;

// Constructs the game of gameId on table; only Solitaire (id 0) takes the variation.
// Answers none for an id outside the catalogue. Starting and dealing are NewGame's.
std::unique_ptr<PatienceGame> CreateGame(TableWindow& table, int gameId, std::int32_t variation);

}  // namespace kelto
