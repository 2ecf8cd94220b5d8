/*
 * Shows the figures of one game at a time and lets the player start them again from nothing. The
 * constructor settles which game is shown, a radio button changes it, and both the showing and the
 * resetting work from that one key. Figures are fetched from the store at each showing and not
 * kept here, so a reset needs only another showing to appear.
 */
#include "app/statistics_dialog.h"

#include <algorithm>

#include "app/statistics_store.h"
#include "platform/window_system.h"

namespace kelto {

namespace {

std::string NameOf(const std::vector<StatisticsGame>& games, const StatsKey& key) {
  for (const StatisticsGame& game : games) {
    if (game.key == key) return game.name;
  }
  return {};
}

// The question before Reset, with Cancel the answer that Enter and Escape give.
class ResetDialog : public Dialog {
 public:
  ResetDialog(WindowHandle parent, std::string question)
      : Dialog(parent, ResetStatisticsDialogId), question_(std::move(question)) {}

  bool OnInitDialog() override {
    Dialog::OnInitDialog();
    SetText(ItemOf(*this, ResetQuestion), question_);
    // Not the first button, Reset, as it otherwise would: Enter must not reset.
    SetKeyboardFocus(ItemOf(*this, IDCANCEL));
    // False leaves the focus where it was just put; true would let the system give it to the first
    // control.
    return false;
  }

 private:
  std::string question_;
};

}  // namespace

std::string ResetQuestionText(const std::string& gameName) {
  return "Reset the statistics of " + gameName +
         "? Every figure of it starts again from nothing, and cannot be brought back.";
}

StatisticsDialog::StatisticsDialog(WindowHandle parent, StatisticsStore& store, StatsKey shown)
    : Dialog(parent, StatisticsDialogId), store_(store), games_(StatisticsGames()), shown_(shown) {
  // A key with no row of its own, such as an unlisted variation, would leave every button
  // unchecked and the box without a name, so the first game stands in for it.
  const bool known =
      std::any_of(games_.begin(), games_.end(),
                  [&shown](const StatisticsGame& game) { return game.key == shown; });
  if (!known && !games_.empty()) shown_ = games_.front().key;
}

bool StatisticsDialog::OnInitDialog() {
  const bool result = Dialog::OnInitDialog();
  for (std::int32_t n = 0; n < StatisticsGameSlots; ++n) {
    // Buttons past the end of the list are hidden: with five games, n from 5 to 7.
    const WindowHandle button = ItemOf(*this, FirstStatisticsGameButton + n);
    if (n < static_cast<std::int32_t>(games_.size())) {
      SetText(button, games_[static_cast<std::size_t>(n)].name);
      SetChecked(button, games_[static_cast<std::size_t>(n)].key == shown_);
    } else {
      ShowControl(button, SW_HIDE);
    }
  }
  ShowFigures();
  return result;
}

void StatisticsDialog::ShowFigures() {
  SetText(ItemOf(*this, FiguresBox), NameOf(games_, shown_));
  const std::vector<Figure> figures = FiguresOf(store_.Of(shown_));
  for (std::size_t i = 0; i < figures.size(); ++i) {
    // Labels and values run in parallel from their first ids: figure 2 goes to controls 403 and
    // 303.
    const auto at = static_cast<std::int32_t>(i);
    SetText(ItemOf(*this, FirstFigureLabel + at), figures[i].label);
    SetText(ItemOf(*this, FirstFigureValue + at), figures[i].value);
  }
}

void StatisticsDialog::ResetShown() {
  ResetDialog question(Handle(), ResetQuestionText(NameOf(games_, shown_)));
  if (Execute(question) != IDOK) return;
  store_.Reset(shown_);
  ShowFigures();
}

std::int32_t StatisticsDialog::OnCommand(std::uint16_t id) {
  // Signed, so that an id below the first button gives a negative slot and fails the test: 203
  // gives slot 2, 200 gives -1.
  const std::int32_t slot = id - FirstStatisticsGameButton;
  if (slot >= 0 && slot < StatisticsGameSlots && slot < static_cast<std::int32_t>(games_.size())) {
    shown_ = games_[static_cast<std::size_t>(slot)].key;
    ShowFigures();
    return 0;
  }
  if (id == ResetStatisticsButton) {
    ResetShown();
    return 0;
  }
  return Dialog::OnCommand(id);
}

}  // namespace kelto
