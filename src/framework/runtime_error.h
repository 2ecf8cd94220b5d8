// The numbered run-time errors that stop the process on a programming fault.
#pragma once

#include <cstdint>

namespace kelto {

// An abstract operation was reached: a level that should provide it does not.
inline constexpr std::int32_t AbstractOperationError = 211;
// The dialog stack overflowed or was read empty.
inline constexpr std::int32_t DialogStackError = 999;

// Prints "Runtime error <code>" on standard error and ends the process with exit code code.
[[noreturn]] void RuntimeError(std::int32_t code);

}  // namespace kelto
