#include "framework/runtime_error.h"

#include <cstdio>
#include <cstdlib>

namespace kelto {

void RuntimeError(std::int32_t code) {
  std::fprintf(stderr, "Runtime error %d\n", static_cast<int>(code));
  std::fflush(stderr);
  // No cleanup: the fault may have left the program's objects in any state.
  std::_Exit(code);
}

}  // namespace kelto
