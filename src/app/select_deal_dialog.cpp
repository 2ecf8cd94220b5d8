/*
 * Takes a deal number typed by the player and lets OK close the dialog only once it can be read.
 * CanClose parses the field and keeps the result in chosen_, so Chosen means something only after
 * Execute has answered IDOK.
 */
#include "app/select_deal_dialog.h"

#include <charconv>
#include <string>

#include "framework/window.h"
#include "platform/dialogs.h"
#include "platform/window_system.h"

namespace kelto {

std::optional<std::uint32_t> ParseDealNumber(std::string_view text) {
  const auto blank = [](char ch) { return ch == ' ' || ch == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  // from_chars would take no sign for an unsigned number anyway; digits alone are asked.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  std::uint32_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // Digits alone can still be too many: "4294967296" sets the out-of-range error and gives
  // nothing, while "007" gives 7.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return number;
}

SelectDealDialog::SelectDealDialog(WindowHandle parent, std::uint32_t current)
    : Dialog(parent, SelectDealDialogId), current_(current) {}

bool SelectDealDialog::OnInitDialog() {
  const bool result = Dialog::OnInitDialog();
  SetText(ItemOf(*this, DealNumberField), std::to_string(current_));
  return result;
}

bool SelectDealDialog::CanClose(std::int32_t id) {
  if (id != IDOK) return Dialog::CanClose(id);
  const WindowHandle field = ItemOf(*this, DealNumberField);
  const std::optional<std::uint32_t> number = ParseDealNumber(TextOf(field));
  if (!number) {
    ShowMessageBox(Handle(), NotADealNumberText, SelectDealCaption, MessageIcon::Warning);
    SetKeyboardFocus(field);
    // From 0 to -1 selects the whole text, so the next key typed replaces the wrong entry.
    SendTo(field, EM_SETSEL, 0, -1);
    return false;
  }
  chosen_ = *number;
  return Dialog::CanClose(id);
}

}  // namespace kelto
