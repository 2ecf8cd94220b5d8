/*
 * Builds the rules a player reads as a list of marked paragraphs, and turns such a list into text.
 * RulesOfGame picks fixed paragraphs by game id; HowToPlay puts after them what the piles on the
 * live table say of themselves, and then the keyboard section. The list keeps its reading order
 * from start to end, since the two text functions walk it front to back and differ just in how
 * they mark up a heading, a pile or plain text. Nothing is stored between calls, so the dialog
 * reads the game afresh when it is initialised.
 */
#include "app/how_to_play.h"

#include <utility>

#include "engine/game.h"
#include "framework/window.h"
#include "table/pile.h"
#include "table/table_window.h"

namespace kelto {
namespace {

using Kind = RulesParagraph::Kind;

// The title stays empty here and in Text: the text functions read it for pile paragraphs alone.
RulesParagraph Heading(std::string text) {
  return RulesParagraph{Kind::Heading, "", std::move(text)};
}
RulesParagraph Text(std::string text) {
  return RulesParagraph{Kind::Text, "", std::move(text)};
}

// The seven-column patience with a stock, the first two games.
std::vector<RulesParagraph> SevenColumns(bool solitaire) {
  // The paragraphs common to both games come first, and the branch below appends to them, so the
  // order of the push_back calls is the order on the screen. The numbers must add up to a pack: 1
  // + 2 + ... + 7 = 28 cards in the columns, and 28 + 24 = 52.
  std::vector<RulesParagraph> rules = {
      Heading("The goal"),
      Text("Build all 52 cards onto the four foundations, one suit on each, from the Ace up "
           "to the King."),
      Heading("The deal"),
      Text("The seven columns of the tableau get one to seven cards, only the top card of each "
           "face up. The other 24 cards are the Hand."),
      Heading("Playing"),
  };
  // The two games share their goal, deal and ending. They differ in what may be lifted from a
  // column, in how the Hand is turned and how often it is gone through, and in what goes to a
  // foundation without being asked.
  if (solitaire) {
    rules.push_back(
        Text("A column is built down in alternating colours: a red Six goes on a black Seven. "
             "Any face-up card can be moved with all the cards that lie on it. An empty column "
             "takes only a King, alone or with the cards on it. A face-down card left on top "
             "of a column is turned up with a click."));
    rules.push_back(
        Text("A click on the Hand turns three cards onto the Waste, or one card in the Deal "
             "Singles variation (Game > New Variation...). Once the Hand is empty, a click on "
             "it turns the Waste over into the Hand again, as often as you like. The Waste's "
             "top card can be played to a column or a foundation."));
    rules.push_back(
        Text("A foundation takes the next card of its suit, and its top card can be played "
             "back to a column. A double click on a card sends it to a foundation that takes "
             "it."));
  } else {
    rules.push_back(
        Text("A column is built down in alternating colours: a red Six goes on a black Seven. "
             "Cards move as a whole run, from the card that was turned up at its head; the top "
             "card can always move alone. An empty column takes only a King, alone or at the "
             "head of a run. A face-down card left on top of a column is turned up with a "
             "click."));
    rules.push_back(
        Text("A click on the Hand turns its top card face up. Play that card to a column or a "
             "foundation, or drag it (or double-click it) onto the Waste, whose top card stays "
             "in play. The Hand is gone through once only: the Waste never goes back."));
    rules.push_back(
        Text("An Ace turned up, in the Hand or on a column, goes to a foundation by itself. A "
             "foundation takes the next card of its suit; a double click on a card sends it to "
             "a foundation that takes it."));
  }
  // Appended after the branch, so that the ending stays last whichever game was described.
  rules.push_back(Heading("The end"));
  rules.push_back(Text("The game is won when all 52 cards are on the foundations."));
  return rules;
}

// The deal's numbers agree: seven rows hold 1 + 2 + ... + 7 = 28 cards, and the 24 of the Hand
// make 52. With an Ace as 1 and a Queen as 12 the two make 13, while a King is 13 by itself and so
// needs no partner.
std::vector<RulesParagraph> Pyramid() {
  return {
      Heading("The goal"),
      Text("Discard all 52 cards, in pairs whose values add up to 13 and Kings alone. An Ace "
           "counts 1, a Jack 11, a Queen 12 and a King 13."),
      Heading("The deal"),
      Text("28 cards lie face up in a pyramid of seven rows, each row overlapping the one "
           "above. The other 24 cards are the Hand."),
      Heading("Playing"),
      Text("A card of the pyramid is free when no card of the row below lies on it any more. "
           "Drag a free card onto another free card that makes 13 with it, and both are "
           "discarded. A click on a free King discards it."),
      Text("A click on the Hand turns its top card up; the next click lays that card on the "
           "Waste. The Hand's turned-up card and the Waste's top card can be paired with a "
           "free card of the pyramid, and the Hand's card with the Waste's top card. A King "
           "turned up from the Hand is discarded by itself. There is no second pass through "
           "the Hand."),
      Heading("The end"),
      Text("The game is won when all 52 cards are discarded."),
  };
}

// Seven columns of five make 35 cards, and the Stock's 17 bring them to 52. The Stock's top card
// goes to the foundation at the start, which leaves 16 to turn.
std::vector<RulesParagraph> Golf() {
  return {
      Heading("The goal"),
      Text("Play all 52 cards onto the one foundation."),
      Heading("The deal"),
      Text("Seven columns of five face-up cards. The other 17 cards are the Stock, whose top "
           "card starts the foundation."),
      Heading("Playing"),
      Text("A click on the top card of a column plays it to the foundation when it is one rank "
           "above or below the foundation's top card, whatever its suit. Nothing can be "
           "played on a King, and an Ace and a King do not follow each other."),
      Text("A click on the Stock turns its next card onto the foundation, whenever you like. "
           "No card is dragged in this game."),
      Heading("The end"),
      Text("The game is won when every card is on the foundation, and lost when the Stock is "
           "empty and no column card can be played."),
  };
}

// Four rows of thirteen take the whole pack. Without the Aces 48 cards are left for 52 places, so
// a finished row is twelve cards, Two to King, with its one gap at the right end.
std::vector<RulesParagraph> Gaps() {
  return {
      Heading("The goal"),
      Text("Put the cards in order: each of the four rows holds one suit from the Two at its "
           "left end up to the King."),
      Heading("The deal"),
      Text("All 52 cards are dealt face up in four rows of thirteen. Then the four Aces are "
           "taken out, leaving four gaps."),
      Heading("Playing"),
      Text("Drag a card into a gap. A gap takes the card of the same suit one rank higher than "
           "the card on its left: the Seven of Hearts goes right of the Six of Hearts. A gap "
           "at the left end of a row takes any Two. Nothing goes into a gap right of a King "
           "or right of another gap."),
      Text("When every gap lies right of a King, play is blocked. The first time, the cards "
           "not yet in place are gathered, shuffled and dealt again, with one gap right after "
           "each row's cards in place."),
      Heading("The end"),
      Text("The game is won when all four rows read Two to King in one suit. Blocked a second "
           "time, the game is over."),
  };
}

// Four columns of six and six of five make 54 cards, and with the Hand's 50 that is the 104 of two
// packs. The Hand is enough for five deals of ten cards, and the eight runs of thirteen account
// for the 104 again.
std::vector<RulesParagraph> Spider() {
  return {
      Heading("The goal"),
      Text("Discard all 104 cards of the two packs, as eight runs from the King down to the "
           "Ace in one suit."),
      Heading("The deal"),
      Text("Ten columns: the first four get six cards and the others five, only the top card "
           "of each face up. The other 50 cards are the Hand."),
      Heading("Playing"),
      Text("A column is built down in rank, whatever the suit: any Six goes on any Seven, and "
           "nothing goes on an Ace. Cards of one suit lying in order move together, from any "
           "of them to the top. An empty column takes any card or run. A face-down card left "
           "on top of a column is turned up with a click."),
      Text("A click on the Hand deals one card face up onto each of the ten columns, but only "
           "while no column is empty. A run from King down to Ace in one suit is dragged onto "
           "a Discard pile at the bottom of the table."),
      Heading("The end"),
      Text("The game is won when all eight runs are discarded."),
  };
}

// The first column has one card; the other six have 1 + 2 + ... + 6 = 21 face-down cards and 6 x 5
// = 30 face-up ones. That makes 1 + 21 + 30 = 52, which is why no Hand is left.
std::vector<RulesParagraph> Yukon() {
  return {
      Heading("The goal"),
      Text("Build all 52 cards onto the four foundations, one suit on each, from the Ace up "
           "to the King."),
      Heading("The deal"),
      Text("The whole pack goes onto seven columns: the first gets one card, each other column "
           "one to six face-down cards under five face-up ones. There is no Hand."),
      Heading("Playing"),
      Text("A column is built down in alternating colours: a red Six goes on a black Seven. "
           "Any face-up card moves together with all the cards on it, in order or not. An "
           "empty column takes only a King, with whatever lies on it. A face-down card left "
           "on top of a column is turned up with a click."),
      Text("A foundation takes the next card of its suit, one card at a time; a double click "
           "on a card sends it to a foundation that takes it."),
      Heading("The end"),
      Text("The game is won when all 52 cards are on the foundations."),
  };
}

// The same for each game, so it is kept out of RulesOfGame and added by HowToPlay. A caller that
// wants the rules of a game alone does not get it. A key whose action changes must be changed in
// this text too, as nothing here is read from the key handling.
std::vector<RulesParagraph> Keys() {
  return {
      Heading("With the keyboard"),
      Text("Left and Right (or Tab and Shift+Tab) move the outline from pile to pile; Up and "
           "Down choose how many of a column's face-up cards to take. Space or Enter picks "
           "the chosen cards up, and then puts them down on the pile the outline has moved "
           "to; where a click does something (a stock, a face-down card, a card Golf plays "
           "or a King Pyramid discards) it does that. Escape puts the cards back. The mouse "
           "takes over at its next press."),
      Text("Ctrl+Z takes a move back, Ctrl+Y puts it back, Ctrl+N deals again, F1 shows these "
           "rules and Ctrl+Q quits. A right click on a pile tells what it is for."),
      Text("H shows a move worth making (press it again for another), and F sends every card "
           "home once no choice is left to make."),
  };
}

// A count of 1 gives the bare name, and a count of 4 for "Foundation" gives "Foundation (4
// piles)". HowToPlay starts each entry at 1, so 0 does not reach this from there.
std::string PilesTitle(const std::string& name, int count) {
  return count == 1 ? name : name + " (" + std::to_string(count) + " piles)";
}

}  // namespace

// Ids 0 and 1 share one builder. An id without a case gives an empty list, not an error: HowToPlay
// then opens straight with the piles. A new game therefore needs its own case here.
std::vector<RulesParagraph> RulesOfGame(int gameId) {
  switch (gameId) {
    case 0:
      return SevenColumns(true);
    case 1:
      return SevenColumns(false);
    case 2:
      return Pyramid();
    case 3:
      return Golf();
    case 4:
      return Gaps();
    case 5:
      return Spider();
    case 6:
      return Yukon();
    default:
      return {};
  }
}

std::vector<RulesParagraph> HowToPlay(const CardGame& game) {
  std::vector<RulesParagraph> paragraphs = RulesOfGame(game.GameIdOf());
  paragraphs.push_back(Heading("The piles"));
  // Each kind of pile once, in table order, with what its popup says: piles of one name
  // that say the same are one entry.
  struct Kind {
    // Inside this function Kind now means this struct and hides the alias above, so the paragraph
    // kinds are written out in full as RulesParagraph::Kind further down.
    std::string name;
    std::string text;
    int count = 0;
  };
  // A vector searched from the front, not a map, because the entries must stay in the order in
  // which their first pile was met.
  std::vector<Kind> kinds;
  game.Table().Items().ForEach([&kinds](TableItem& item) {
    // Items of the table that are not piles give a null pointer here and are passed over.
    const auto* pile = dynamic_cast<const Pile*>(&item);
    // The null test has to come first, as the other two go through the pointer. Hidden piles and
    // piles with nothing to say get no entry. The return ends the work on this item and not the
    // walk over the table.
    if (pile == nullptr || !pile->IsShown() || pile->InfoText().empty()) return;
    // A pile without a spoken name still needs a title, so it is listed as "Pile". Unnamed piles
    // with the same text are counted together under it.
    const std::string name = pile->SpokenName().empty() ? "Pile" : pile->SpokenName();
    // A copy, because it is trimmed next. The blanks at its end go before the comparison, so that
    // two texts differing only in them still count as one kind.
    std::string text = pile->InfoText();
    while (!text.empty() && text.back() == ' ') text.pop_back();
    for (Kind& kind : kinds) {
      // Name and text must both agree. Seven piles of one name and one text become one entry with
      // a count of 7, while a pile of that name with another text gets its own entry.
      if (kind.name == name && kind.text == text) {
        ++kind.count;
        return;
      }
    }
    kinds.push_back(Kind{name, text, 1});
  });
  // Written out only after the walk, since a count is not final until the last item has been seen.
  for (const Kind& kind : kinds) {
    paragraphs.push_back(
        RulesParagraph{RulesParagraph::Kind::Pile, PilesTitle(kind.name, kind.count), kind.text});
  }
  // The list returned by Keys lives until the loop ends, and the loop variable is not const, so
  // the strings can be moved out of it instead of copied.
  for (RulesParagraph& paragraph : Keys()) paragraphs.push_back(std::move(paragraph));
  return paragraphs;
}

std::string PlainRulesText(const std::vector<RulesParagraph>& paragraphs) {
  std::string text;
  for (const RulesParagraph& paragraph : paragraphs) {
    // The gap goes in front of each paragraph but the first, so the text neither begins nor ends
    // with blank lines, and an empty list gives an empty string.
    if (!text.empty()) text += "\n\n";
    // A heading and plain text come out alike, as this form has no markup: just the blank lines
    // set a heading apart. A pile gets its title and a colon before its text.
    if (paragraph.kind == RulesParagraph::Kind::Heading) {
      text += paragraph.text;
    } else if (paragraph.kind == RulesParagraph::Kind::Pile) {
      text += paragraph.title + ": " + paragraph.text;
    } else {
      text += paragraph.text;
    }
  }
  return text;
}

std::string MarkdownRulesText(std::string_view gameName,
                              const std::vector<RulesParagraph>& paragraphs) {
  // The game's name is the second-level heading, and the headings of the rules go one level below
  // it.
  std::string text = "## " + std::string(gameName) + "\n";
  for (const RulesParagraph& paragraph : paragraphs) {
    // Each paragraph brings the blank line before it and ends its own line, so headings, pile
    // entries and text are kept apart whatever their order. For Golf the text begins "## Golf", a
    // blank line, "### The goal", a blank line and then the goal.
    text += '\n';
    if (paragraph.kind == RulesParagraph::Kind::Heading) {
      text += "### " + paragraph.text + "\n";
    } else if (paragraph.kind == RulesParagraph::Kind::Pile) {
      text += "- **" + paragraph.title + "**: " + paragraph.text + "\n";
    } else {
      text += paragraph.text + "\n";
    }
  }
  return text;
}

// The game is held by reference and read later, in OnInitDialog, so it must outlive the dialog.
HowToPlayDialog::HowToPlayDialog(WindowHandle owner, const CardGame& game)
    : Dialog(owner, HowToPlayDialogId), game_(game) {}

// Title and text are filled in before the base class does its own part, whose result is handed
// back unchanged.
bool HowToPlayDialog::OnInitDialog() {
  SetText(*this, "How to Play " + std::string(game_.GameName()));
  SetText(ItemOf(*this, HowToPlayTextId), PlainRulesText(HowToPlay(game_)));
  return Dialog::OnInitDialog();
}

}  // namespace kelto
