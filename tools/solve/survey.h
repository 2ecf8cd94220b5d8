// The figures of a survey of deals: how many were won, lost and left undecided, with 95%
// confidence intervals, and how long they took.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "solver/solver.h"

namespace kelto::solve {

// One deal's answer, as the survey keeps it.
struct DealResult {
  std::uint32_t deal = 0;
  solver::Verdict verdict = solver::Verdict::Undecided;
  solver::Cutoff cutoff = solver::Cutoff::None;
  std::size_t moves = 0;
  solver::Figures figures;
};

// A share with its 95% confidence interval (Wilson's score interval).
struct Share {
  double percent = 0;
  double low = 0;
  double high = 0;
};
Share ShareOf(std::size_t part, std::size_t whole);

// The p-th quantile (0..1) of values, by the nearest rank; 0 for none.
double Quantile(std::vector<double> values, double p);

// The summary lines, each beginning with "# ".
std::string SummaryText(const std::vector<DealResult>& results);
// The same as one JSON object.
std::string SummaryJson(const std::vector<DealResult>& results);

// One deal's line, and as JSON.
std::string ResultLine(const DealResult& result);
std::string ResultJson(const DealResult& result);

}  // namespace kelto::solve
