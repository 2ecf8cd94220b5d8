/*
 * Gives suits 1 and 2 card red, the rest black.
 */
#include "palette.h"

namespace kelto::art {

QColor SuitInk(int suit) {
  return (suit == 1 || suit == 2) ? Palette::CardRed() : QColor(0, 0, 0);
}

}  // namespace kelto::art
