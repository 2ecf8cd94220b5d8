/*
 * Shows a game's variations as radio buttons and reads the choice back when the dialog closes, for
 * ChooseAndStoreVariation to apply and store.
 */
#include "app/variation_dialog.h"

#include "engine/game.h"
#include "framework/application.h"

namespace kelto {

VariationDialog::VariationDialog(WindowHandle parent, bool showAgain, const CardGame& game)
    : Dialog(parent, VariationDialogId),
      showAgain_(showAgain),
      game_(game),
      caption_("Variations of " + std::string(game.GameName())) {
  if (caption_.size() > 255) caption_.resize(255);
}

bool VariationDialog::OnInitDialog() {
  const bool result = Dialog::OnInitDialog();
  SetText(*this, caption_);
  SetChecked(ItemOf(*this, ShowAgainCheckBox), showAgain_);
  // Button numbers follow the variation index, so variation 2 checks button 203.
  SetChecked(ItemOf(*this, FirstVariationButton + game_.CurrentVariation()), true);
  return result;
}

bool VariationDialog::CanClose(std::int32_t id) {
  showAgain_ = IsChecked(ItemOf(*this, ShowAgainCheckBox));
  const std::int32_t last = game_.MaxVariation();
  // One past the last index marks that no button was checked; the loop replaces it by the first
  // checked one.
  chosen_ = last + 1;
  for (std::int32_t i = 0; i <= last; ++i) {
    if (IsChecked(ItemOf(*this, FirstVariationButton + i))) {
      chosen_ = i;
      break;
    }
  }
  return Dialog::CanClose(id);
}

bool ChooseAndStoreVariation(ApplicationBase& app) {
  const std::int32_t chosen = app.ChooseVariation();
  PatienceGame* game = CurrentGame();
  // With no game or an unchanged choice nothing is set or stored.
  if (game == nullptr || chosen == game->CurrentVariation()) return false;
  game->SetVariation(chosen);
  StoreVariation(app, static_cast<std::int16_t>(game->GameIdOf()), chosen);
  return true;
}

}  // namespace kelto
