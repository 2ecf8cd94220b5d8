// What lies on the table between two inputs, read for the checks of random play: the
// cards of every pile, the cards a move in progress carries, and whether the window shows
// what a fresh paint of the table would.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cards/card.h"
#include "platform/geometry.h"

namespace kelto {
class TableWindow;
}

namespace kelto::drive {

// One pile of the table.
struct PileView {
  int index = 0;     // in the table's item list
  std::string ref;   // as a script names it: "Tableau#3"
  std::string name;  // "Tableau"
  int capacity = 0;  // of its stack; 0 when it has none
  bool shown = false;
  // The game's face-down pack pile, which lies on the table while a game is dealt (and,
  // emptied, after it in some games).
  bool pack = false;
  std::vector<Card> cards;  // bottom card first
};

struct TableView {
  std::vector<PileView> piles;
  // A move is in progress: cards have been picked up and have not landed yet.
  bool moving = false;
  // The mouse is dragging the carried cards' image.
  bool dragging = false;
  // The index of the pile the cards come from; -1 when nothing is carried.
  int source = -1;
  // The carried cards, bottom card first, and whether they were taken up as a run (a
  // single card leaves a placeholder in its source, a run does not).
  std::vector<Card> carried;
  bool run = false;
};

TableView ReadTable(const TableWindow& table);

// The first pixel (scanning by rows) at which the window differs from a fresh paint of the
// whole table, with the image of the cards being dragged drawn over it; none when every
// pixel agrees, or when the window shows none.
std::optional<Point> PaintDifference(TableWindow& table);

}  // namespace kelto::drive
