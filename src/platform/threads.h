// What a thread of the program's own (the solver's) may ask of the desktop: to run only
// when nothing else wants the processor, and to hand a message to the main thread's queue.
#pragma once

#include <cstdint>

#include "platform/messages.h"

namespace kelto {

// The calling thread runs only on processor time nothing else of the system wants: on a
// machine with one core the windows never wait for it. Answers whether it could be done.
bool RunThisThreadInBackground();

// From any thread: message is posted to window on the main thread, as PostWindowMessage
// does there, as soon as the main thread next asks the desktop for what it has (its loop,
// or a wait serving the windows). Answers false, posting nothing, before the platform has
// started. A thread that posts must have ended before the platform does.
bool PostFromAnyThread(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam);

}  // namespace kelto
