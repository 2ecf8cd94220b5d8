// Reading the stored files' lines word by word.
#pragma once

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <optional>
#include <string_view>
#include <system_error>

namespace kelto {

// The words of a line one after another, split at single blanks; nothing is copied, so a
// line of any length costs nothing to go through.
class WordReader {
 public:
  explicit WordReader(std::string_view line) : line_(line) {}

  // The next word; nothing after the last.
  std::optional<std::string_view> Next() {
    if (done_) return std::nullopt;
    const std::size_t end = std::min(line_.find(' ', at_), line_.size());
    const std::string_view word = line_.substr(at_, end - at_);
    done_ = end == line_.size();
    at_ = end + 1;
    return word;
  }

 private:
  std::string_view line_;
  std::size_t at_ = 0;
  bool done_ = false;
};

// A word as a whole number: digits only (a sign only where the number may be negative,
// never "+"), nothing for anything else.
template <typename Number>
std::optional<Number> NumberOf(std::optional<std::string_view> word) {
  if (!word || word->empty()) return std::nullopt;
  Number value{};
  const char* last = word->data() + word->size();
  const auto [end, error] = std::from_chars(word->data(), last, value);
  if (error != std::errc() || end != last) return std::nullopt;
  return value;
}

}  // namespace kelto
