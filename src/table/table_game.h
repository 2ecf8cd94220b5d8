// The game played on a table, as the table sees it: the layout grid it asks for.
#pragma once

#include <cstdint>

#include "table/table_item.h"

namespace kelto {

class Pile;

// The grid a game asks for when it does not say otherwise.
inline constexpr std::uint16_t DefaultLayoutRows = 4;
inline constexpr std::uint16_t DefaultLayoutColumns = 6;
inline constexpr std::uint16_t DefaultCardGap = 5;

// The game bound to a table window. The game base implements it; the table reads the grid
// from it to choose the card size, and the games place their piles with the grid helpers.
class TableGame : public BaseObject {
 public:
  // How many card heights must fit down the table.
  virtual std::uint16_t LayoutRows() const = 0;
  // How many card widths must fit across the table.
  virtual std::uint16_t LayoutColumns() const = 0;
  // Pixels between neighbouring cards.
  virtual std::uint16_t CardGap() const = 0;
  // The gap on a table tableWidth pixels wide: CardGap at every width, unless the game's
  // gap follows the table's width (never narrower on a wider table).
  virtual std::uint16_t CardGapAt(std::int32_t tableWidth) const {
    static_cast<void>(tableWidth);
    return CardGap();
  }
  // Called by the table before it hands the game a press, release or click of the player.
  virtual void BeforeInput() {}
  // Told of the player's moves as the table makes them: the cards from index of one pile
  // let go over another (also when it refused them), a click on card index of a pile (0:
  // on the pile while it is empty).
  virtual void OnCarry(const Pile&, int, const Pile&) {}
  virtual void OnClick(const Pile&, int) {}
  // A key pressed on the table (a WM_KEYDOWN key code, with the MK_ flags held): answers
  // whether the game played with it.
  virtual bool OnKey(std::uint32_t, std::uint32_t) { return false; }

  // The span helpers applied to the current card size and this game's gap.
  std::int16_t GridWidth(std::int16_t n) const;
  std::int16_t GridX(std::int16_t i) const;
  std::int16_t GridHeight(std::int16_t n) const;
  std::int16_t GridY(std::int16_t i) const;
};

}  // namespace kelto
