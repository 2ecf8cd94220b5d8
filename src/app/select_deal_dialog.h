// The Select Deal dialog (dialog 9801): the player names the number of the deal to play
// in the current game.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "framework/dialog.h"

namespace kelto {

inline constexpr std::int32_t SelectDealDialogId = 9801;
inline constexpr std::int32_t DealNumberField = 101;
inline constexpr std::string_view SelectDealCaption = "Select Deal";
inline constexpr std::string_view NotADealNumberText =
    "Please enter a whole number from 0 to 4294967295.";

// A deal number as a player writes it: decimal digits only, with blanks around them if
// need be; nothing for anything else (a sign, a point, a number above 4294967295).
std::optional<std::uint32_t> ParseDealNumber(std::string_view text);

// The dialog, its field filled in with the number of the deal in play.
class SelectDealDialog : public Dialog {
 public:
  SelectDealDialog(WindowHandle parent, std::uint32_t current);

  bool OnInitDialog() override;
  // OK closes only on a deal number: anything else is answered with a message, and the
  // field keeps what was typed, selected, for the player to put right.
  bool CanClose(std::int32_t id) override;

  // The number OK closed with.
  std::uint32_t Chosen() const { return chosen_; }

 private:
  std::uint32_t current_;
  std::uint32_t chosen_ = 0;
};

}  // namespace kelto
