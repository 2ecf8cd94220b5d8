// The table's card pictures: backs, masks and faces cached per card size, and drawing
// one card over whatever a device context already shows.
#pragma once

#include <cstdint>
#include <memory>

#include "cards/card.h"
#include "platform/graphics.h"

namespace kelto {

// The cached pictures of the current card size, made on first use and kept while the size
// stays current.
const Bitmap& CachedBack();
const Bitmap& CachedMask();
const Bitmap& CachedFace(Card card);
// How many pictures the caches hold for the current size (back, mask and faces).
int CachedPictureCount();

// A new mask of the current card size, owned by the caller (the drag deletes its own).
std::unique_ptr<Bitmap> NewCardMask();

// Draws card with its top-left at (x, y) of dc: outside its rounded silhouette the pixels
// of dc stay as they were. Nothing for NoCard.
void DrawCardImage(DeviceContext& dc, Card card, std::int32_t x, std::int32_t y);
// The same for the top rows of the card only (the rest lies under a card drawn next).
void DrawCardTop(DeviceContext& dc, Card card, std::int32_t x, std::int32_t y, std::int32_t rows);
// How many rows at the top, and at the bottom, of a card of the current size its rounded
// corners leave partly uncovered: between them a card covers every pixel of its width.
std::int32_t CardCornerRows();

}  // namespace kelto
