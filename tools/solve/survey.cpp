/*
 * Turns the results of a survey into text lines and JSON objects. Both summaries tally the deals
 * through CountsOf, then pass the counts to ShareOf and the times to Quantile, so they differ only
 * in layout, rounding and units. Shares are taken of all deals, undecided ones included. Nothing
 * is kept between calls.
 */
#include "survey.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kelto::solve {

namespace {

// The format must take exactly one double; text beyond 63 characters is cut off.
std::string Format(const char* format, double a) {
  char text[64];
  std::snprintf(text, sizeof text, format, a);
  return text;
}

std::string ShareText(const Share& s) {
  char text[96];
  std::snprintf(text, sizeof text, "%.2f%% (95%% CI %.2f%%-%.2f%%)", s.percent, s.low, s.high);
  return text;
}

std::string ShareJson(const Share& s) {
  char text[96];
  std::snprintf(text, sizeof text, "{\"percent\":%.4f,\"low\":%.4f,\"high\":%.4f}", s.percent,
                s.low, s.high);
  return text;
}

// The times are kept one by one because quantiles need the whole list, while peak is the largest
// figure of a single deal, not a sum.
struct Counts {
  std::size_t won = 0;
  std::size_t lost = 0;
  std::size_t undecided = 0;
  std::vector<double> ms;
  std::uint64_t peak = 0;
};

Counts CountsOf(const std::vector<DealResult>& results) {
  Counts c;
  for (const DealResult& r : results) {
    if (r.verdict == solver::Verdict::Winnable) ++c.won;
    if (r.verdict == solver::Verdict::NotWinnable) ++c.lost;
    if (r.verdict == solver::Verdict::Undecided) ++c.undecided;
    c.ms.push_back(r.figures.milliseconds);
    c.peak = std::max(c.peak, r.figures.peakBytes);
  }
  return c;
}

}  // namespace

Share ShareOf(std::size_t part, std::size_t whole) {
  // Without deals there is nothing to divide by, so the share and both its bounds are 0.
  if (whole == 0) return {};
  const double n = static_cast<double>(whole);
  const double p = static_cast<double>(part) / n;
  // The two-sided 95% point of the normal distribution.
  const double z = 1.959963984540054;
  // The centre is pulled from p towards one half, more strongly for small n. For 8 of 10, p is
  // 0.8, the centre about 0.717 and the half width about 0.227, giving 49.0% to 94.3%. Even 0 of
  // 10 keeps an upper bound near 27.8%.
  const double centre = (p + z * z / (2 * n)) / (1 + z * z / n);
  const double half = z * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / (1 + z * z / n);
  // Clamping keeps rounding errors from pushing a bound outside 0 to 100.
  return Share{100 * p, 100 * std::max(0.0, centre - half), 100 * std::min(1.0, centre + half)};
}

// Takes a copy, so sorting leaves the caller's order alone.
double Quantile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  // Ranks count from 1: for ten values, p 0.95 gives ceil(9.5) = 10, the largest, and p 0.5 gives
  // 5, the lower of the two middle ones. The clamp lifts p 0 to rank 1.
  auto rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(values.size())));
  rank = std::clamp<std::size_t>(rank, 1, values.size());
  return values[rank - 1];
}

std::string SummaryText(const std::vector<DealResult>& results) {
  const Counts c = CountsOf(results);
  const std::size_t n = results.size();
  std::string text = "# deals " + std::to_string(n) + "\n";
  text += "# winnable " + std::to_string(c.won) + " " + ShareText(ShareOf(c.won, n)) + "\n";
  text += "# not winnable " + std::to_string(c.lost) + " " + ShareText(ShareOf(c.lost, n)) + "\n";
  text += "# undecided " + std::to_string(c.undecided) + " " + ShareText(ShareOf(c.undecided, n)) +
          "\n";
  text += "# ms per deal: median " + Format("%.2f", Quantile(c.ms, 0.5)) + ", 95th percentile " +
          Format("%.2f", Quantile(c.ms, 0.95)) + ", max " + Format("%.2f", Quantile(c.ms, 1.0)) +
          "\n";
  // Bytes are divided by 2^20, so 1572864 prints as 1.5; the JSON summary keeps raw bytes.
  text += "# peak memory " + Format("%.1f", static_cast<double>(c.peak) / (1 << 20)) + " MiB\n";
  return text;
}

std::string SummaryJson(const std::vector<DealResult>& results) {
  const Counts c = CountsOf(results);
  const std::size_t n = results.size();
  return "{\"summary\":{\"deals\":" + std::to_string(n) +
         ",\"winnable\":" + ShareJson(ShareOf(c.won, n)) +
         ",\"not_winnable\":" + ShareJson(ShareOf(c.lost, n)) +
         ",\"undecided\":" + ShareJson(ShareOf(c.undecided, n)) +
         ",\"ms_median\":" + Format("%.3f", Quantile(c.ms, 0.5)) +
         ",\"ms_p95\":" + Format("%.3f", Quantile(c.ms, 0.95)) +
         ",\"ms_max\":" + Format("%.3f", Quantile(c.ms, 1.0)) +
         ",\"peak_bytes\":" + std::to_string(c.peak) + "}}";
}

std::string ResultLine(const DealResult& r) {
  std::string verdict(solver::VerdictName(r.verdict));
  // Only an undecided deal shows its cutoff here, whereas ResultJson writes the field for every
  // verdict.
  if (r.verdict == solver::Verdict::Undecided) {
    verdict += " (" + std::string(solver::CutoffName(r.cutoff)) + ")";
  }
  return std::to_string(r.deal) + ' ' + verdict + " moves " + std::to_string(r.moves) +
         " positions " + std::to_string(r.figures.positions) + " ms " +
         Format("%.2f", r.figures.milliseconds);
}

std::string ResultJson(const DealResult& r) {
  return "{\"deal\":" + std::to_string(r.deal) + ",\"verdict\":\"" +
         std::string(solver::VerdictName(r.verdict)) + "\",\"cutoff\":\"" +
         std::string(solver::CutoffName(r.cutoff)) + "\",\"moves\":" + std::to_string(r.moves) +
         ",\"positions\":" + std::to_string(r.figures.positions) +
         ",\"ms\":" + Format("%.3f", r.figures.milliseconds) +
         ",\"peak_bytes\":" + std::to_string(r.figures.peakBytes) + "}";
}

}  // namespace kelto::solve
