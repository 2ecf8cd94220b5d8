// What Select Deal takes for a deal number.
#include <gtest/gtest.h>

#include <optional>

#include "app/select_deal_dialog.h"

namespace kelto {
namespace {

// Runs a table of texts through ParseDealNumber and compares each result with the number expected,
// or with none where the text must be refused.
TEST(DealNumberText, IsAWholeNumberFrom0To4294967295) {
  struct Case {
    const char* text;
    // Empty means the text is refused; 0 cannot stand for that, since it is a deal itself.
    std::optional<std::uint32_t> number;
    const char* why;
  };
  // Size is judged by value, not by length: leading zeros pass, while 4294967296, which would wrap
  // to 0 in 32 bits, is refused.
  const Case cases[] = {
      {"0", 0u, "the first deal"},
      {"4294967295", 4294967295u, "the last deal"},
      {"1", 1u, "a number"},
      {"007", 7u, "leading zeros"},
      {"000000000000000000004294967295", 4294967295u, "many leading zeros"},
      {" 12 ", 12u, "blanks around it"},
      {"\t12", 12u, "a tab before it"},
      {"4294967296", std::nullopt, "one beyond the last"},
      {"99999999999999999999", std::nullopt, "far beyond"},
      {"-1", std::nullopt, "negative"},
      {"+1", std::nullopt, "a sign"},
      {"12.5", std::nullopt, "not whole"},
      {"1e3", std::nullopt, "an exponent"},
      {"0x10", std::nullopt, "hexadecimal"},
      {"1 2", std::nullopt, "two numbers"},
      {"abc", std::nullopt, "no number"},
      {"", std::nullopt, "nothing"},
      {"   ", std::nullopt, "blanks only"},
      {"12\n", std::nullopt, "a line break"},
      {"١٢", std::nullopt, "digits of another script"},
  };
  for (const Case& c : cases) {
    // EXPECT lets the remaining rows run after a mismatch; the quotes make blanks in the text
    // visible.
    EXPECT_EQ(ParseDealNumber(c.text), c.number) << c.why << ": \"" << c.text << '"';
  }
}

}  // namespace
}  // namespace kelto
