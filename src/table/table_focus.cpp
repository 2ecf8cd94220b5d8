#include "table/table_focus.h"

#include <vector>

#include "cards/card_text.h"
#include "faces/card_renderer.h"
#include "framework/utilities.h"
#include "platform/graphics.h"
#include "table/layout.h"
#include "table/pile.h"
#include "table/table_window.h"

namespace kelto {
namespace {

// The outline's colours: a warm yellow between two near-black lines. Yellow stands out
// on green and on the red and black of a card, the dark lines on a white face or a light
// picture.
constexpr Colour OutlineBright = Rgb(255, 200, 0);
constexpr Colour OutlineDark = Rgb(16, 16, 16);

std::string Counted(int n, const char* one, const char* many) {
  return std::to_string(n) + ' ' + (n == 1 ? one : many);
}

}  // namespace

std::pair<int, int> ChoosableCards(const Pile& pile) {
  const int count = pile.Count();
  if (count == 0 || pile.IsEmpty()) return {0, 0};
  const Card top = pile.CardAt(count);
  if (IsNoCard(top) || !IsFaceUp(top)) return {count, count};
  int lowest = count;
  while (lowest > 1) {
    const Card below = pile.CardAt(lowest - 1);
    if (IsNoCard(below) || !IsFaceUp(below)) break;
    --lowest;
  }
  return {lowest, count};
}

int ChoosableIndex(const Pile& pile, int index) {
  const auto [lowest, highest] = ChoosableCards(pile);
  return index >= lowest && index <= highest ? index : highest;
}

namespace {

// The outline's lines, by the card size: thin dark edges round a bright band about a
// twenty-eighth of a card wide, so that it is plain at every size and still leaves the
// narrow gaps between piles mostly to the table.
struct OutlineLines {
  std::int32_t dark;
  std::int32_t band;
  std::int32_t Width() const { return 2 * dark + band; }
};

OutlineLines Lines() {
  const std::int32_t w = TheCardMetrics().CardWidth();
  return OutlineLines{MaxInt(1, w / 80), MaxInt(2, w / 28)};
}

Rect Inflated(const Rect& r, std::int32_t by) {
  return Rect{r.left - by, r.top - by, r.right + by, r.bottom + by};
}

}  // namespace

Rect FocusOutlineArea(const Pile& pile, int index) {
  const int count = pile.Count();
  const std::int32_t around = Lines().Width();
  if (count == 0 || index < 1) {
    const Point at = pile.Anchor();
    return Inflated(
        RectFromExtent(at.x, at.y, TheCardMetrics().CardWidth(), TheCardMetrics().CardHeight()),
        around);
  }
  // Past the top: where cards lifted from there lay.
  Rect area = pile.CardRect(index);
  for (int i = index + 1; i <= count; ++i) {
    const Rect r = pile.CardRect(i);
    area = Rect{MinInt(area.left, r.left), MinInt(area.top, r.top), MaxInt(area.right, r.right),
                MaxInt(area.bottom, r.bottom)};
  }
  return Inflated(area, around);
}

void DrawFocusOutline(DeviceContext& dc, const Rect& area) {
  const OutlineLines lines = Lines();
  // Round at the corners as the cards are, the innermost line on the cards' own edge.
  const std::int32_t corner = 2 * (CornerRadius() + lines.Width());
  const Pen pen = dc.SelectPen(SolidPen(OutlineDark, lines.dark));
  const Brush brush = dc.SelectBrush(HollowBrush());
  dc.RoundRect(area, corner, corner);
  const Rect bright = Inflated(area, -lines.dark);
  dc.SelectPen(SolidPen(OutlineBright, lines.band));
  dc.RoundRect(bright, corner - 2 * lines.dark, corner - 2 * lines.dark);
  const Rect inner = Inflated(bright, -lines.band);
  const std::int32_t innerCorner = MaxInt(0, corner - 2 * (lines.dark + lines.band));
  dc.SelectPen(SolidPen(OutlineDark, lines.dark));
  if (!inner.IsEmpty()) dc.RoundRect(inner, innerCorner, innerCorner);
  dc.SelectPen(pen);
  dc.SelectBrush(brush);
}

std::string SpokenPileName(const TableWindow& table, const Pile& pile) {
  std::string name = pile.SpokenName();
  if (name.empty()) name = "Pile";
  const TableItemList& items = table.Items();
  int same = 0;
  int number = 0;
  for (int i = 0; i < items.Count(); ++i) {
    const auto* other = dynamic_cast<const Pile*>(&items.At(i));
    if (other == nullptr || other->SpokenName() != pile.SpokenName()) continue;
    ++same;
    if (other == &pile) number = same;
  }
  return same > 1 && number > 0 ? name + ' ' + std::to_string(number) : name;
}

std::string SpokenPileContents(const Pile& pile) {
  std::vector<Card> cards;
  for (const Card card : pile.Cards()) {
    if (!IsNoCard(card)) cards.push_back(card);
  }
  if (cards.empty()) return "Empty";
  int down = 0;
  for (const Card card : cards) down += IsFaceDown(card) ? 1 : 0;
  const int count = static_cast<int>(cards.size());
  std::string text = Counted(count, "card", "cards");
  if (down == count) return text + ", face down";
  if (down > 0) text += ", " + std::to_string(down) + " face down";
  if (IsFaceDown(cards.back())) return text + ", the top card face down";
  text += ", the top card the " + SpokenCardName(cards.back());
  // The face-up cards under it that show (not hidden exactly under another), top first.
  std::vector<std::string> under;
  const int positions = pile.Count();
  for (int i = positions - 1; i >= 1; --i) {
    const Card card = pile.CardAt(i);
    if (IsNoCard(card)) continue;
    if (!IsFaceUp(card)) break;
    const Rect r = pile.CardRect(i);
    bool hidden = false;
    for (int j = i + 1; j <= positions && !hidden; ++j) {
      hidden = !IsNoCard(pile.CardAt(j)) && pile.CardRect(j) == r;
    }
    if (!hidden) under.push_back("the " + SpokenCardName(card));
  }
  for (std::size_t k = 0; k < under.size(); ++k) {
    text += k == 0 ? ", under it " : k + 1 == under.size() ? " and " : ", ";
    text += under[k];
  }
  return text;
}

std::string SpokenCardsFrom(const Pile& pile, int index) {
  const int count = pile.Count();
  if (count == 0 || index < 1 || index > count) return "nothing";
  const Card card = pile.CardAt(index);
  if (IsNoCard(card)) return "nothing";
  const std::string first =
      IsFaceUp(card) ? "the " + SpokenCardName(card) : std::string("a face-down card");
  const int on = count - index;
  return on == 0 ? first : first + " and " + Counted(on, "card", "cards") + " on it";
}

}  // namespace kelto
