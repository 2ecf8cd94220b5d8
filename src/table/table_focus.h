// The keyboard's focus on the table: which pile, and how deep into its cards, the keys are
// on; the outline that shows it; and the table said in words for a screen reader (piles by
// name, what lies on them).
#pragma once

#include <string>
#include <utility>

#include "platform/geometry.h"

namespace kelto {

class DeviceContext;
class Pile;
class TableWindow;

// Where the keys are: a pile, and its card that a pick-up takes (with the cards on it),
// 0 on an empty pile.
struct TableFocus {
  Pile* pile = nullptr;
  int index = 0;
};

// The cards the keys can choose on pile, lowest and highest: from the lowest of the
// face-up cards lying on one another at the top, to the top card. Only the top card when
// it is face down; 0, 0 when the pile is empty.
std::pair<int, int> ChoosableCards(const Pile& pile);
// index where the keys may choose it on pile, else the top card (0 on an empty pile).
int ChoosableIndex(const Pile& pile, int index);

// The table area the focus outline takes on pile at index: a ring round the cards from
// index to the top (the place of card index when that is past the top), or round the
// place of the empty pile. It lies outside them, so that the cards' corners, where their
// ranks and suits are, stay readable.
Rect FocusOutlineArea(const Pile& pile, int index);
// Draws the outline on area's edge, inside it (area in dc's coordinates): a dark line, a
// bright band and a dark line again, so that it shows on any table colour or picture and
// on a card's face and back alike. Its width follows the card size.
void DrawFocusOutline(DeviceContext& dc, const Rect& area);

// What a player calls the pile aloud: "Tableau 3" (its number among the piles of that
// name in table order, where there are several), "Hand".
std::string SpokenPileName(const TableWindow& table, const Pile& pile);
// What lies on the pile: "Empty", "24 cards, face down", "7 cards, 3 face down, the top
// card the Seven of Hearts, under it the Eight of Clubs and the Nine of Hearts" (the
// face-up cards that show, top first).
std::string SpokenPileContents(const Pile& pile);
// The cards from index up: "the Seven of Hearts", "the Nine of Clubs and 2 cards on it",
// "a face-down card"; "nothing" on an empty pile.
std::string SpokenCardsFrom(const Pile& pile, int index);

}  // namespace kelto
