// The one move in progress (DragState), the drag image that follows the mouse without
// repainting the table, the landing animation, its timing, and the card sound.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "cards/card.h"
#include "cards/card_stack.h"
#include "platform/geometry.h"
#include "platform/graphics.h"
#include "table/pile.h"

namespace kelto {

class Pile;
class TableWindow;

// The unit of the pauses after program-driven moves and flips, in milliseconds.
inline constexpr std::int16_t PauseUnit = 12;
// The pause after every frame of the landing animation, in milliseconds.
inline constexpr std::int16_t FramePause = 6;
// The pause before a dealt card is turned face up, in milliseconds.
inline constexpr std::int16_t FlipDelay = 25;
// The most frames a move may take: with animation on, off, and while dealing.
inline constexpr std::int16_t AnimationOnSteps = 16;
inline constexpr std::int16_t AnimationOffSteps = 1;
inline constexpr std::int16_t DealAnimationSteps = 5;

// The most frames one landing animation may take (16 with animation on, 1 with it off).
std::int16_t AnimationSteps();
void SetAnimationSteps(std::int16_t steps);
// Whether card sounds are played.
bool SoundOn();
void SetSoundOn(bool on);
// Plays "CARD_FLICK" when sound is on, stopping whatever plays.
void PlayCardSound();

// The one move in progress: the carried cards, their picture and the table under it.
struct DragState {
  // The mouse is dragging the image: from the start of the drag to the button's release.
  bool dragging = false;
  // A drag was ended for the player while the button was still down (a new deal, say):
  // the release that follows belongs to that drag and is no click on what now lies there.
  bool swallowRelease = false;
  // The cards were lifted with the keys: they follow the keyboard's focus, not the mouse,
  // and no button is held for them.
  bool byKeys = false;
  Pile* source = nullptr;
  // The place on the source the carried card (a run's bottom card) was taken from.
  int index = 0;
  // The table the cards are carried on: where the image is drawn and the mouse captured.
  TableWindow* table = nullptr;
  // The carried card; for a run, its bottom card.
  Card card = NoCard;
  // The carried run, bottom card first; none while a single card is carried.
  std::unique_ptr<CardStack> run;
  bool carryingRun = false;
  // The carried cards, their silhouette (black on white) and the table they cover.
  std::unique_ptr<Bitmap> image;
  std::unique_ptr<Bitmap> mask;
  std::unique_ptr<Bitmap> under;
  // Top-left of the image on the table: where it was picked up, later where it was let go.
  Point position;
  // Where inside the pressed card the mouse holds it.
  Point grab;
  // Where the image is while it follows the mouse.
  Rect shownAt;
  // Composition buffer for one step: room for two overlapping image rectangles.
  std::unique_ptr<Bitmap> work;
  std::unique_ptr<DeviceContext> workDc;
  std::unique_ptr<DeviceContext> maskDc;
  std::unique_ptr<DeviceContext> underDc;
  std::unique_ptr<DeviceContext> imageDc;
};

DragState& TheDragState();
// The cards the move in progress carries, as the piles judge them; none when no move is
// in progress.
Carried CarriedCards();
// A move is under way: cards are carried by the mouse or by the game.
inline bool MoveUnderWay() {
  return TheDragState().source != nullptr;
}
inline bool IsDragging() {
  return TheDragState().dragging;
}
// A run is being carried.
inline bool IsCarryingRun() {
  return TheDragState().carryingRun;
}

// Starts the image following the mouse at (x, y) of the table.
void BeginDragImage(std::int32_t x, std::int32_t y);
// Moves the image to (x, y) in one flicker-free step.
void MoveDragImage(std::int32_t x, std::int32_t y);
// Stops following the mouse; the image stays drawn and its bitmaps stay for the landing.
void EndDragImage();
// Moves the image from old to new on the table window, composing in the work buffer
// when the two overlap so that the image is never seen erased.
void ImageStep(const Rect& from, const Rect& to);
// The number of frames a landing from one point to another takes.
std::int16_t LandingFrames(Point from, Point to);
// Glides the image from one point to another, one step and one frame pause a frame.
void AnimateImage(Point from, Point to);
// A card carried across the table by GlideCards: drawn as card, from one top-left corner
// to another.
struct CardFlight {
  Card card = NoCard;
  Point from;
  Point to;
};
// Glides every card at once from where it is to where it goes, as a landing does: as
// many frames as the longest way takes (at most AnimationSteps), each composed off
// screen from what the table paints there and the cards over it, shown in one transfer
// and followed by a frame pause. The table must already paint itself without the carried
// cards; where they come to rest is the caller's to paint.
void GlideCards(TableWindow& table, const std::vector<CardFlight>& flights);
// Ends a drag the mouse is still doing: the cards go back to their source, and the
// release that follows is swallowed. Call it before the piles of a game are cleared or
// taken off the table.
void CancelDrag();
// Forgets the move in progress without landing it: for a source that is going away.
void AbandonDrag();
// Part of table has just been painted into dc (whose origin stands for area's top-left)
// while the image follows the mouse over it: what the image covers is saved anew from dc,
// and the image is drawn into dc again. So a repaint during a drag (a resize, say) leaves
// the image showing and what it will uncover true to the table as it now is.
void KeepDragImageOver(const TableWindow& table, DeviceContext& dc, const Rect& area);

}  // namespace kelto
