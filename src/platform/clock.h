// The millisecond tick source. In virtual mode (for tests and the scripted driver)
// time stands still until something advances it, and busy waits complete at once.
#pragma once

#include <cstdint>

namespace kelto {

// Milliseconds since an arbitrary start; wraps at 2^32.
std::uint32_t TickCount();

// Switches the virtual clock on or off. While on, TickCount answers the virtual time.
void SetVirtualClock(bool on, std::uint32_t start = 0);
bool IsVirtualClock();
// Moves the virtual time on by ms (wrapping); nothing happens on the real clock.
void AdvanceVirtualClock(std::uint32_t ms);
// Sleeps until the tick count reads tick (taken modulo 2^32, so a tick already passed
// returns at once). Returns at once on the virtual clock. Meanwhile the windows are kept
// painted, within a frame of being asked to (a window uncovered, resized, or with an area
// waiting to be painted), and nothing else of the program runs: the user's input (mouse,
// keys, menus, the close box) stays where it is until the loop next fetches, no posted
// message is handled and no timer fires. (Defined with the message queue.)
// The program counts as busy with what its user watches (ForegroundBusy) from then until
// its loop next waits for input.
void SleepUntilTick(std::uint32_t tick);
// The same sleep for a program that waits on work of its own beside it (the user waits
// for it too), which so is not counted as busy, and ends that count.
void WaitUntilTick(std::uint32_t tick);
// Called by busy waits on every reading: on the virtual clock a wait of ms is served
// at once by advancing the time.
void ServeBusyWait(std::int32_t ms);

}  // namespace kelto
