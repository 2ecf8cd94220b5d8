// Input as the desktop would deliver it, for tests and the scripted driver: each call
// makes the desktop event and hands it to the window's widget, so it takes the same way
// into the message queue as the user's input (mouse capture, key state and all).
#pragma once

#include <cstdint>

#include "platform/messages.h"

namespace kelto {

enum class MouseAction { LeftDown, LeftUp, LeftDoubleClick, RightDown, RightUp, Move };

// At (x, y) in window's client area; keys are the MK_ flags held (for Move: the buttons
// held). Answers false for a window that takes no mouse input.
bool SimulateMouse(WindowHandle window, MouseAction action, std::int32_t x, std::int32_t y,
                   std::uint32_t keys = 0);
// A press and release of key (a WM_KEYDOWN key code) with the Accel modifiers held,
// delivered to window.
bool SimulateKey(WindowHandle window, std::uint32_t key, std::uint8_t modifiers = 0);
// The close box of a top-level window.
bool SimulateCloseBox(WindowHandle window);

}  // namespace kelto
