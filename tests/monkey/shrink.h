// Shrinking a failing input list, delta-debugging style: leave out ever smaller chunks for
// as long as what is left still fails, down to single inputs.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace kelto::monkey {

using Inputs = std::vector<std::string>;
// Whether a list of inputs still shows the failure.
using FailTest = std::function<bool(const Inputs&)>;

// A sublist of inputs (in their order) that still fails, from which no single input can be
// left out, unless the trials run out first (then the shortest failing list found).
// inputs itself must fail.
Inputs Shrink(Inputs inputs, const FailTest& fails, std::size_t maxTrials = 5000);

}  // namespace kelto::monkey
