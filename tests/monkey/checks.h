// The checks random play makes after every input: the cards on the table and in the
// hand of the mouse are exactly the game's packs, every pile within its bounds and with
// its face-down cards where the game allows them, and the window showing the table as a
// fresh paint would.
#pragma once

#include <string>
#include <vector>

#include "game_rules.h"
#include "table_view.h"

namespace kelto {
class TableWindow;
}

namespace kelto::monkey {

// One broken promise: which check found it, and what it found.
struct Violation {
  std::string check;  // "pack", "capacity", "placeholder", "face-down", "pile", "move", "pixels",
                      // "deal"
  std::string text;
};

// The checks over what lies on the table, after the input has been dealt with.
std::vector<Violation> CheckTable(const drive::TableView& view, const GameRules& rules);

// The window's pixels against a fresh paint of the table.
std::vector<Violation> CheckPixels(TableWindow& table);

}  // namespace kelto::monkey
