// Window timers: while one runs, its window is posted WM_TIMER once every period, as
// input is, so that it is handled in turn by the message loop. Nothing of a timer runs
// during a busy wait (the ticks come once the loop fetches again). While the clock is
// virtual no timer ticks at all: time passes only as the program's waits or its caller
// move it, and whatever a timer would keep up to date is read from the clock instead.
#pragma once

#include <cstdint>

#include "platform/messages.h"

namespace kelto {

// wParam: the timer's id.
inline constexpr std::uint32_t WM_TIMER = 275;

// Starts (or restarts with the new period) timer id of window; answers false for a
// window that does not exist or a period of 0.
bool StartWindowTimer(WindowHandle window, std::uintptr_t id, std::uint32_t periodMs);
// Stops it; nothing when it does not run.
void StopWindowTimer(WindowHandle window, std::uintptr_t id);
// Whether it runs.
bool WindowTimerRuns(WindowHandle window, std::uintptr_t id);

}  // namespace kelto
