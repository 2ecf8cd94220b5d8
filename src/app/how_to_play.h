// How to Play: the rules of each game in this program's own words, with what the popup of
// each of its piles says, shown in a dialog (Product > How to Play..., F1) and written out
// in docs/rules.md.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "framework/dialog.h"

namespace kelto {

class CardGame;

// The How to Play dialog and its text control.
inline constexpr std::int32_t HowToPlayDialogId = 9820;
inline constexpr std::int32_t HowToPlayTextId = 101;

// One paragraph of the rules: a heading, a pile's popup text, or plain text.
struct RulesParagraph {
  enum class Kind { Heading, Pile, Text };
  Kind kind = Kind::Text;
  // A pile's name, with how many of it there are ("Tableau (7 piles)").
  std::string title;
  std::string text;
};

// The rules of the game with this id in this program's own words: the goal, the deal, what
// each pile takes, what a click does and how the game ends.
std::vector<RulesParagraph> RulesOfGame(int gameId);
// The whole of what How to Play says of game: its rules, then each kind of pile on its
// table with its popup text (once for piles that say the same), then the keys.
std::vector<RulesParagraph> HowToPlay(const CardGame& game);
// The paragraphs as the dialog shows them (blank lines between paragraphs), and as
// docs/rules.md has them (Markdown, under a heading of the game's name).
std::string PlainRulesText(const std::vector<RulesParagraph>& paragraphs);
std::string MarkdownRulesText(std::string_view gameName,
                              const std::vector<RulesParagraph>& paragraphs);

// The dialog, for the game in play.
class HowToPlayDialog : public Dialog {
 public:
  HowToPlayDialog(WindowHandle owner, const CardGame& game);
  bool OnInitDialog() override;

 private:
  const CardGame& game_;
};

}  // namespace kelto
