// The pile information popup: a modal dialog that tells the player what a pile is for.
#pragma once

#include <string>

#include "framework/dialog.h"

namespace kelto {

class Pile;

// The dialog template of the popup and its controls.
inline constexpr std::int32_t PileInfoDialogId = 509;
inline constexpr std::int32_t PileInfoCountId = 101;
inline constexpr std::int32_t PileInfoRulesId = 102;

// The popup's title for a pile: its name followed by " Pile".
std::string PileInfoTitle(const Pile& pile);
// "Currently empty!", "Currently has 1 Card.", "Currently has 24 Cards.".
std::string PileCountText(int count);

// Shows the name, the number of cards and the rules text of one pile.
class PileInfoDialog : public Dialog {
 public:
  PileInfoDialog(WindowHandle owner, const Pile& pile);
  bool OnInitDialog() override;

 private:
  const Pile& pile_;
};

// Runs the popup for pile over its table window.
void ShowPileInfo(const Pile& pile);

}  // namespace kelto
