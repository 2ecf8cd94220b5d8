#include "shrink.h"

#include <algorithm>

namespace kelto::monkey {

Inputs Shrink(Inputs inputs, const FailTest& fails, std::size_t maxTrials) {
  std::size_t trials = 0;
  std::size_t chunks = 2;
  while (inputs.size() >= 2 && trials < maxTrials) {
    const std::size_t size = inputs.size();
    chunks = std::min(chunks, size);
    bool reduced = false;
    // Leaving out the later chunks first keeps the start of a session, which almost every
    // failure needs, for the cheaper trials.
    for (std::size_t k = chunks; k-- > 0 && trials < maxTrials;) {
      const std::size_t from = size * k / chunks;
      const std::size_t to = size * (k + 1) / chunks;
      Inputs rest;
      rest.reserve(size - (to - from));
      rest.insert(rest.end(), inputs.begin(), inputs.begin() + static_cast<std::ptrdiff_t>(from));
      rest.insert(rest.end(), inputs.begin() + static_cast<std::ptrdiff_t>(to), inputs.end());
      ++trials;
      if (fails(rest)) {
        inputs = std::move(rest);
        chunks = std::max<std::size_t>(chunks - 1, 2);
        reduced = true;
        break;
      }
    }
    if (reduced) continue;
    if (chunks >= size) break;
    chunks = std::min(size, chunks * 2);
  }
  return inputs;
}

}  // namespace kelto::monkey
