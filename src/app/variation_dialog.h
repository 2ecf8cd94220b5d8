// The variation dialog (dialog 9800): the player picks the current game's variation and
// whether the dialog opens whenever a game with variations is chosen.
#pragma once

#include <cstdint>
#include <string>

#include "framework/dialog.h"

namespace kelto {

class ApplicationBase;
class CardGame;

inline constexpr std::int32_t VariationDialogId = 9800;
// Radio button FirstVariationButton + i stands for variation i.
inline constexpr std::int32_t FirstVariationButton = 201;
inline constexpr std::int32_t ShowAgainCheckBox = 1001;

// The variation dialog for one game.
class VariationDialog : public Dialog {
 public:
  VariationDialog(WindowHandle parent, bool showAgain, const CardGame& game);

  // The caption "Variations of <game>", the show-again box and the current variation.
  bool OnInitDialog() override;
  // Reads the show-again box and the chosen variation (MaxVariation + 1 when no button is
  // checked), then lets the dialog close.
  bool CanClose(std::int32_t id) override;

  std::int32_t Chosen() const { return chosen_; }
  bool ShowAgain() const { return showAgain_; }

 private:
  std::int32_t chosen_ = 0;
  bool showAgain_;
  const CardGame& game_;
  std::string caption_;
};

// Asks app for a variation of the current game; when it differs from the game's own,
// gives it to the game and stores it for the game's id. Answers whether it changed.
bool ChooseAndStoreVariation(ApplicationBase& app);

}  // namespace kelto
