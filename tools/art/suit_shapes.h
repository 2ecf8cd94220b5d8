// The four suit symbols as smooth vector outlines, shared by pips, pictures and the icon.
#pragma once

#include <QPainterPath>
#include <QRectF>
#include <QSize>

namespace kelto::art {

// Outline of suit 0 clubs, 1 diamonds, 2 hearts, 3 spades, in its natural proportions
// (about 100 units high, top-left at the origin).
QPainterPath SuitPath(int suit);

// The suit outline scaled uniformly and centred in `box`, touching its nearer sides.
QPainterPath SuitInBox(int suit, const QRectF& box);

// The suit outline laid out for a bitmap of `size` that the renderer stretches to a box
// `displayAspect` wide per unit of height: drawn so that it shows in its natural
// proportions once stretched, with `margin` (fraction of the box) left free at the sides.
QPainterPath SuitForStretchedBitmap(int suit, QSize size, double displayAspect, double margin);

}  // namespace kelto::art
