// The keys held with the input message being handled, for window procedures, which get a
// key's code but not its modifiers.
#pragma once

#include <cstdint>

namespace kelto {

// The MK_ flags (MK_SHIFT, MK_CONTROL, MK_ALT and the buttons) held when the message the
// loop is dispatching was made; 0 outside a dispatch.
std::uint32_t DispatchedKeyState();

}  // namespace kelto
