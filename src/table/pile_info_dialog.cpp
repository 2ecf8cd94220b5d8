/*
 * Builds the texts of the pile popup from the pile's name, rules and current count, and runs the
 * dialog over the table.
 */
#include "table/pile_info_dialog.h"

#include "framework/utilities.h"
#include "table/pile.h"
#include "table/table_window.h"

namespace kelto {

std::string PileInfoTitle(const Pile& pile) {
  return pile.Name() + " Pile";
}

std::string PileCountText(int count) {
  if (count == 0) return "Currently empty!";
  return "Currently has " + IntText(count) + " Card" + (count > 1 ? "s" : "") + ".";
}

// The pile is kept by reference and read in OnInitDialog, so it must outlive the dialog.
PileInfoDialog::PileInfoDialog(WindowHandle owner, const Pile& pile)
    : Dialog(owner, PileInfoDialogId), pile_(pile) {}

bool PileInfoDialog::OnInitDialog() {
  SetText(*this, PileInfoTitle(pile_));
  SetText(ItemOf(*this, PileInfoRulesId), pile_.RulesText());
  SetText(ItemOf(*this, PileInfoCountId), PileCountText(pile_.Count()));
  return Dialog::OnInitDialog();
}

void ShowPileInfo(const Pile& pile) {
  // A pile on no table falls back to the general table window as owner.
  const WindowHandle owner = pile.Table() != nullptr ? pile.Table()->Handle() : TableWindowHandle();
  PileInfoDialog dialog(owner, pile);
  Execute(dialog);
}

}  // namespace kelto
