// The Statistics dialog (dialog 9810): the player picks a game or variation and reads its
// figures, and may reset them (after dialog 9811 asks).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/statistics_store.h"
#include "engine/statistics.h"
#include "framework/dialog.h"

namespace kelto {

inline constexpr std::int32_t StatisticsDialogId = 9810;
inline constexpr std::int32_t ResetStatisticsDialogId = 9811;
// Radio button FirstStatisticsGameButton + n stands for the n-th of StatisticsGames.
inline constexpr std::int32_t FirstStatisticsGameButton = 201;
inline constexpr std::int32_t StatisticsGameSlots = 8;
// The group box of the figures, named after the game chosen.
inline constexpr std::int32_t FiguresBox = 1010;
// The i-th figure's label and value.
inline constexpr std::int32_t FirstFigureLabel = 401;
inline constexpr std::int32_t FirstFigureValue = 301;
inline constexpr std::int32_t ResetStatisticsButton = 1002;
inline constexpr std::int32_t ResetQuestion = 101;

// "Reset the statistics of Klondike? ..."
std::string ResetQuestionText(const std::string& gameName);

class StatisticsDialog : public Dialog {
 public:
  // shown: the game whose figures show as it opens.
  StatisticsDialog(WindowHandle parent, StatisticsStore& store, StatsKey shown);

  bool OnInitDialog() override;
  // A game chosen shows its figures; Reset asks, then resets that game's.
  std::int32_t OnCommand(std::uint16_t id) override;

  const StatsKey& Shown() const { return shown_; }

 private:
  // Fills in the figures of the game shown, as the store has them now.
  void ShowFigures();
  void ResetShown();

  StatisticsStore& store_;
  std::vector<StatisticsGame> games_;
  StatsKey shown_;
};

}  // namespace kelto
