// What a thread of the program's own (the solver's) may ask of the desktop: to run only
// when nothing else wants the processor, and to hand a message to the main thread's queue.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/messages.h"

namespace kelto {

// The calling thread runs at the lowest ordinary priority (nice 10): beside the windows'
// thread on one core it gets about a tenth of the time, and on a busy machine it still
// gets some. Answers whether it could be done.
bool RunThisThreadInBackground();

// From any thread: message is posted to window on the main thread, as PostWindowMessage
// does there, as soon as the main thread next asks the desktop for what it has (its loop,
// or a wait serving the windows). Answers false, posting nothing, before the platform has
// started. A thread that posts must have ended before the platform does.
bool PostFromAnyThread(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam);

// Set while the program is busy with what its user watches: from a wait of an animation
// until its loop next waits for input, and while the mouse carries cards. A thread of the
// program's own that works beside it holds back meanwhile, so that it never takes a frame's
// time from it.
const std::atomic<bool>& ForegroundBusy();
// The mouse carries cards, or no longer.
void SetCarrying(bool carrying);
// A wait of an animation has begun; the loop waits for input again.
void SetAnimating(bool animating);

}  // namespace kelto
