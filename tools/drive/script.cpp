/*
 * Turns one line of a driver script into a Command value, and writes texts in quotes for printing.
 * ParseLine splits the line into words and looks the upper-cased first word up in a table of
 * commands that take plain numbers; other verbs go to a chain of branches that call the item,
 * number, key, card and answer parsers. A parser that fails returns an empty optional, which
 * ParseLine turns into its error flag. The only state kept between calls is a few constant lookup
 * tables, filled on first use, so lines can be parsed in any order.
 */
#include "script.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <map>

#include "platform/messages.h"

namespace kelto::drive {
namespace {

std::string Upper(std::string_view text) {
  std::string out(text);
  // toupper is defined only for unsigned char values and EOF, so a byte above 0x7F in a signed
  // char has to be converted first.
  for (char& ch : out) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return out;
}

// "I:P": an item and a card position in it.
std::optional<std::pair<ItemRef, std::int32_t>> ParseItemPosition(std::string_view word) {
  // Splits at the last colon: "Tableau#3:5" gives item Tableau#3 and position 5. Only the form is
  // checked here, not whether the item or the card exists.
  const auto colon = word.rfind(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const auto item = ParseItemRef(word.substr(0, colon));
  const auto position = ParseNumber(word.substr(colon + 1));
  if (!item || !position) return std::nullopt;
  return std::make_pair(*item, *position);
}

// The scroll requests a scroll action names; a number is where the thumb is let go.
const std::map<std::string, std::uint16_t>& ScrollSteps() {
  // Keys are upper case because callers look them up through Upper. There is one static map, so an
  // iterator from one call may be compared with end() from another.
  static const std::map<std::string, std::uint16_t> steps = {
      {"LINELEFT", SB_LINELEFT},
      {"LINERIGHT", SB_LINERIGHT},
      {"PAGELEFT", SB_PAGELEFT},
      {"PAGERIGHT", SB_PAGERIGHT},
  };
  return steps;
}

// A modal answer's actions: click/check/uncheck <id>, scroll <id> <position or step>,
// track <id> <position> (the thumb dragged there, not yet let go), type <id> <text> (the
// edit field then holds text; "" for none), enter, escape,
// closebox, show (prints the controls the program addresses, as they are now), pixel <x>
// <y> (the table's) and window (the frame's placement and the table's size).
bool ParseModalActions(const std::vector<std::string>& words, std::size_t from,
                       std::vector<ModalAction>& actions) {
  // i is the read position: it sits on a verb at the top of the loop, and each branch moves it
  // past the verb and its operands. On a false return, actions keeps what was parsed so far, and
  // ParseAnswer then drops the whole answer.
  std::size_t i = from;
  // A missing word and a malformed number both come back empty, so the callers need no bounds
  // check of their own.
  const auto number = [&words](std::size_t at) -> std::optional<std::int32_t> {
    if (at >= words.size()) return std::nullopt;
    return ParseNumber(words[at]);
  };
  while (i < words.size()) {
    const std::string verb = Upper(words[i]);
    ModalAction action;
    static const std::map<std::string, ModalAction::Kind> bare = {
        {"ENTER", ModalAction::Kind::Enter},       {"ESCAPE", ModalAction::Kind::Escape},
        {"CLOSEBOX", ModalAction::Kind::CloseBox}, {"SHOW", ModalAction::Kind::Show},
        {"WINDOW", ModalAction::Kind::Window},
    };
    // These verbs take no operand, so the word after one is read as the next verb.
    if (const auto it = bare.find(verb); it != bare.end()) {
      action.kind = it->second;
      actions.push_back(action);
      ++i;
      continue;
    }
    if (verb == "PIXEL") {
      const auto x = number(i + 1);
      const auto y = number(i + 2);
      if (!x || !y) return false;
      action.kind = ModalAction::Kind::Pixel;
      action.x = *x;
      action.y = *y;
      actions.push_back(action);
      i += 3;
      continue;
    }
    if (verb == "WAIT") {
      const auto ms = number(i + 1);
      // The delay travels in position, the field a scroll uses for the thumb. Zero is accepted, a
      // negative delay is not.
      if (!ms || *ms < 0) return false;
      action.kind = ModalAction::Kind::Wait;
      action.position = *ms;
      actions.push_back(action);
      i += 2;
      continue;
    }
    if (verb == "TYPE") {
      const auto control = number(i + 1);
      // The text is checked by word count and not by content, since a quoted empty word is a valid
      // text that leaves the field empty.
      if (!control || i + 2 >= words.size()) return false;
      action.kind = ModalAction::Kind::Type;
      action.control = *control;
      action.text = words[i + 2];
      actions.push_back(action);
      i += 3;
      continue;
    }
    if (verb == "CLICK") {
      action.kind = ModalAction::Kind::Click;
    } else if (verb == "CHECK") {
      action.kind = ModalAction::Kind::Check;
    } else if (verb == "UNCHECK") {
      action.kind = ModalAction::Kind::Uncheck;
    } else if (verb == "SCROLL" || verb == "TRACK") {
      action.kind = ModalAction::Kind::Scroll;
      // This is the code for a plain number; a named step replaces it below.
      action.code = verb == "SCROLL" ? SB_THUMBPOSITION : SB_THUMBTRACK;
    } else {
      return false;
    }
    const auto control = number(i + 1);
    if (!control) return false;
    action.control = *control;
    // i now stands on the word after the control ID, which is the scroll operand or, for the other
    // verbs, already the next action.
    i += 2;
    if (action.kind == ModalAction::Kind::Scroll) {
      if (i >= words.size()) return false;
      const auto step = ScrollSteps().find(Upper(words[i]));
      // "scroll 5 pageright" gives SB_PAGERIGHT with position left at 0, while "scroll 5 40" gives
      // SB_THUMBPOSITION with position 40. Step names count for SCROLL only: after TRACK such a
      // word goes to ParseNumber and fails.
      if (verb == "SCROLL" && step != ScrollSteps().end()) {
        action.code = step->second;
      } else {
        const auto position = ParseNumber(words[i]);
        if (!position) return false;
        action.position = *position;
      }
      ++i;
    }
    actions.push_back(action);
  }
  return true;
}

// words is the whole split line, so words[0] is the verb ANSWER and words[1] the kind of answer.
// Each kind fills only its own fields and leaves the rest at their defaults.
std::optional<Answer> ParseAnswer(const std::vector<std::string>& words) {
  if (words.size() < 2) return std::nullopt;
  Answer answer;
  const std::string what = Upper(words[1]);
  if (what == "MODAL") {
    if (words.size() < 3) return std::nullopt;
    const auto id = ParseNumber(words[2]);
    if (!id) return std::nullopt;
    answer.kind = AnswerKind::Modal;
    answer.templateId = *id;
    // Actions start at word 3, after the verb, the kind and the template ID. With no further words
    // the list stays empty and the answer is still valid.
    if (!ParseModalActions(words, 3, answer.actions)) return std::nullopt;
    return answer;
  }
  if (what == "MESSAGEBOX") {
    // answer messagebox BUTTON [wait MS]
    if (words.size() != 3 && !(words.size() == 5 && Upper(words[3]) == "WAIT")) {
      return std::nullopt;
    }
    const auto button = ParseNumber(words[2]);
    if (!button) return std::nullopt;
    answer.kind = AnswerKind::MessageBox;
    answer.button = *button;
    if (words.size() == 5) {
      const auto ms = ParseNumber(words[4]);
      if (!ms || *ms < 0) return std::nullopt;
      answer.waitMs = *ms;
    }
    return answer;
  }
  if (what == "FILECHOOSER") {
    if (words.size() != 3) return std::nullopt;
    answer.kind = AnswerKind::FileChooser;
    // An unset path means cancel. The word is matched in any case and its quotes are already gone,
    // so a file really called cancel has to be written another way, such as ./cancel.
    if (Upper(words[2]) != "CANCEL") answer.path = words[2];
    return answer;
  }
  return std::nullopt;
}

// The commands that take a fixed number of whole numbers.
struct NumericCommand {
  CommandKind kind;
  // At most 2, because ParseLine has two fields, a and b, to store the numbers in.
  std::size_t numbers;
};

const std::map<std::string, NumericCommand>& NumericCommands() {
  // Keys must be upper case, since ParseLine searches with the upper-cased verb; a key with a
  // small letter would never match.
  static const std::map<std::string, NumericCommand> commands = {
      {"START", {CommandKind::Start, 0}},
      {"RESIZE", {CommandKind::Resize, 2}},
      {"MAXIMIZE", {CommandKind::Maximize, 0}},
      {"RESTORE", {CommandKind::Restore, 0}},
      {"MINIMIZE", {CommandKind::Minimize, 0}},
      {"COMMAND", {CommandKind::MenuCommand, 1}},
      {"MENU", {CommandKind::Menu, 1}},
      {"PRESS", {CommandKind::Press, 2}},
      {"MOVE", {CommandKind::Move, 2}},
      {"RELEASE", {CommandKind::Release, 2}},
      {"CLICK", {CommandKind::Click, 2}},
      {"DCLICK", {CommandKind::DoubleClick, 2}},
      {"RCLICK", {CommandKind::RightClick, 2}},
      {"STATE", {CommandKind::State, 0}},
      {"WINDOW", {CommandKind::Window, 0}},
      {"SETTINGS", {CommandKind::Settings, 0}},
      {"QUIT", {CommandKind::Quit, 0}},
      {"CLOSE", {CommandKind::Close, 0}},
      {"MOVES", {CommandKind::Moves, 0}},
      {"PIXEL", {CommandKind::Pixel, 2}},
      {"ENDSESSION", {CommandKind::EndSession, 0}},
      {"WAIT", {CommandKind::Wait, 1}},
      {"STATUSBAR", {CommandKind::StatusBar, 0}},
      {"WINNABLE", {CommandKind::Winnable, 0}},
      {"WAIT-SOLVER", {CommandKind::WaitSolver, 0}},
      {"ELAPSED", {CommandKind::Elapsed, 0}},
      // Where the keys are.
      {"FOCUS", {CommandKind::Focus, 0}},
  };
  return commands;
}

}  // namespace

// Quotes are recognised only at the start of a word, and a closing quote ends the word at once. So
// a"b c" splits into a"b and c", while "a"b gives the two words a and b. A line of blanks gives an
// empty list, which differs from the empty optional of an unclosed quote.
std::optional<std::vector<std::string>> SplitWords(std::string_view line) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    if (std::isspace(static_cast<unsigned char>(line[i]))) {
      ++i;
      continue;
    }
    std::string word;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        const char ch = line[i++];
        if (ch == '"') {
          closed = true;
          break;
        }
        // ch has already been passed, so line[i] is the character after the backslash. A backslash
        // before anything else stays as it is: "C:\new" keeps its backslash and n. A word ending
        // in \" has its quote escaped and so remains unclosed.
        if (ch == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
          word += line[i++];
        } else {
          word += ch;
        }
      }
      if (!closed) return std::nullopt;
    } else {
      while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) {
        word += line[i++];
      }
    }
    // Reached for "" as well, so an empty quoted word counts as an operand.
    words.push_back(std::move(word));
  }
  return words;
}

// Fills one of two forms: "3" sets index and leaves name empty and number 0, while "Tableau#3"
// sets name and number and leaves index at -1. The name keeps its case, and whether the table has
// such an item is not checked.
std::optional<ItemRef> ParseItemRef(std::string_view word) {
  ItemRef ref;
  const auto hash = word.find('#');
  if (hash == std::string_view::npos) {
    const auto index = ParseNumber(word);
    if (!index || *index < 0) return std::nullopt;
    ref.index = *index;
    return ref;
  }
  const auto number = ParseNumber(word.substr(hash + 1));
  // Refuses "#3", which has no name, and "Tableau#0", since items of a name are counted from 1.
  if (hash == 0 || !number || *number < 1) return std::nullopt;
  ref.name = std::string(word.substr(0, hash));
  ref.number = *number;
  return ref;
}

std::optional<std::int32_t> ParseNumber(std::string_view word) {
  if (word.empty()) return std::nullopt;
  // from_chars takes a minus sign but no plus, so the plus is removed here. A lone "+" leaves
  // nothing to read and fails below.
  if (word.front() == '+') word.remove_prefix(1);
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  // error covers text without digits and values outside 32 bits, such as 2147483648. The
  // comparison of end refuses trailing characters, as in "12a".
  if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return value;
}

std::optional<KeyChord> ParseKeyChord(std::string_view word) {
  KeyChord chord;
  std::string rest = Upper(word);
  // Modifiers first, each followed by '+'; the key is what is left.
  for (;;) {
    const auto plus = rest.find('+');
    // A plus at the very end is not a separator, so the loop stops there. "CTRL++" takes off CTRL
    // and leaves "+", which matches no key below and fails. Every other pass erases at least the
    // plus, so the loop ends.
    if (plus == std::string::npos || plus + 1 == rest.size()) break;
    const std::string modifier = rest.substr(0, plus);
    if (modifier == "CTRL" || modifier == "CONTROL") {
      chord.control = true;
    } else if (modifier == "SHIFT") {
      chord.shift = true;
    } else if (modifier == "ALT") {
      chord.alt = true;
    } else {
      return std::nullopt;
    }
    rest.erase(0, plus + 1);
  }
  if (rest.size() == 1 && std::isalnum(static_cast<unsigned char>(rest[0]))) {
    // The virtual-key codes of letters and digits equal their upper-case ASCII codes, so the
    // character serves as the key; Upper has already raised "n" to "N".
    chord.key = static_cast<std::uint32_t>(rest[0]);
    return chord;
  }
  static const std::map<std::string, std::uint32_t> named = {
      {"BACKSPACE", KeyBackspace}, {"TAB", KeyTab},    {"ENTER", KeyReturn},
      {"RETURN", KeyReturn},       {"ESC", KeyEscape}, {"ESCAPE", KeyEscape},
      {"SPACE", KeySpace},         {"LEFT", KeyLeft},  {"UP", KeyUp},
      {"RIGHT", KeyRight},         {"DOWN", KeyDown},  {"DELETE", KeyDelete},
  };
  if (const auto it = named.find(rest); it != named.end()) {
    chord.key = it->second;
    return chord;
  }
  // A plain F has been taken as a letter above. "F5" gives KeyF1 + 4, which relies on the function
  // key codes being consecutive; "F13" is refused.
  if (rest.size() >= 2 && rest[0] == 'F') {
    const auto n = ParseNumber(std::string_view(rest).substr(1));
    if (n && *n >= 1 && *n <= 12) {
      chord.key = KeyF1 + static_cast<std::uint32_t>(*n - 1);
      return chord;
    }
  }
  return std::nullopt;
}

// Line breaks are escaped too, so the result stays on one line. SplitWords undoes only \" and \\,
// so a text with other escapes does not read back as it was.
std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (const char ch : text) {
    // Where char is signed, the bytes of UTF-8 text beyond ASCII are negative and would pass for
    // control characters in the test below 0x20.
    const auto byte = static_cast<unsigned char>(ch);
    if (ch == '"' || ch == '\\') {
      out += '\\';
      out += ch;
    } else if (ch == '\n') {
      out += "\\n";
    } else if (ch == '\t') {
      out += "\\t";
    } else if (byte < 0x20 || byte == 0x7F) {
      // The longest result is four characters, such as \x1F, plus the terminating zero.
      std::array<char, 8> hex{};
      std::snprintf(hex.data(), hex.size(), "\\x%02X", byte);
      out += hex.data();
    } else {
      out += ch;
    }
  }
  out += '"';
  return out;
}

// A branch returns a command only once all its operands have parsed. If one fails, control drops
// out of the chain to the error at the end, and the partly filled local command is discarded.
ParseResult ParseLine(std::string_view line) {
  ParseResult result;
  const auto first = line.find_first_not_of(" \t\r");
  // A # starts a comment only as the first character that is not blank; later in the line it
  // belongs to words such as Tableau#3.
  if (first == std::string_view::npos || line[first] == '#') return result;
  const auto words = SplitWords(line);
  if (!words || words->empty()) {
    // An unclosed quote is an error. A line without words, possible when it holds only blanks the
    // test above does not list, such as a form feed, counts as blank.
    result.error = !words.has_value();
    return result;
  }

  const std::string verb = Upper((*words)[0]);
  const std::size_t given = words->size() - 1;
  Command command;

  if (const auto it = NumericCommands().find(verb); it != NumericCommands().end()) {
    // The count must match exactly, so extra words are an error and not ignored. This also keeps
    // the loop below within the two slots.
    if (given != it->second.numbers) {
      result.error = true;
      return result;
    }
    command.kind = it->second.kind;
    // The first number goes to a and the second to b; a field without a number stays 0. Values are
    // stored without a range check.
    std::int32_t* slots[] = {&command.a, &command.b};
    for (std::size_t i = 0; i < given; ++i) {
      const auto n = ParseNumber((*words)[i + 1]);
      if (!n) {
        result.error = true;
        return result;
      }
      *slots[i] = *n;
    }
    result.command = command;
    return result;
  }

  if ((verb == "TAP" || verb == "DTAP" || verb == "RTAP") && given == 1) {
    const auto item = ParseItemRef((*words)[1]);
    if (item) {
      command.kind = verb == "TAP"    ? CommandKind::Tap
                     : verb == "DTAP" ? CommandKind::DoubleTap
                                      : CommandKind::RightTap;
      command.item = *item;
      result.command = std::move(command);
      return result;
    }
  } else if (verb == "KEY" && given == 1) {
    const auto chord = ParseKeyChord((*words)[1]);
    if (chord) {
      command.kind = CommandKind::Key;
      command.chord = *chord;
      result.command = command;
      return result;
    }
  } else if (verb == "DRAG" && given == 2) {
    // "drag Tableau#3:5 Foundation#1" gives item Tableau#3, b = 5 and target Foundation#1.
    const auto from = ParseItemPosition((*words)[1]);
    const auto to = ParseItemRef((*words)[2]);
    if (from && to) {
      command.kind = CommandKind::Drag;
      command.item = from->first;
      command.b = from->second;
      command.target = *to;
      result.command = std::move(command);
      return result;
    }
  } else if (verb == "PLAY" && given >= 2 && Upper((*words)[1]) == "CLICK" && given <= 3) {
    const auto item = ParseItemRef((*words)[2]);
    // Without a card position b becomes -1, which stands for the top card. A position that is
    // given but malformed is an error and does not fall back to -1.
    const auto index = given == 3 ? ParseNumber((*words)[3]) : std::optional<std::int32_t>(-1);
    if (item && index) {
      command.kind = CommandKind::PlayClick;
      command.item = *item;
      command.b = *index;
      result.command = std::move(command);
      return result;
    }
  } else if (verb == "PLAY" && given == 3) {
    // The word CLICK cannot hide an item here: an item is either a number or a name with #.
    const auto from = ParseItemRef((*words)[1]);
    const auto index = ParseNumber((*words)[2]);
    const auto to = ParseItemRef((*words)[3]);
    if (from && index && to) {
      command.kind = CommandKind::Play;
      command.item = *from;
      command.b = *index;
      command.target = *to;
      result.command = std::move(command);
      return result;
    }
  } else if (verb == "ANSWER") {
    auto answer = ParseAnswer(*words);
    if (answer) {
      // Copied because line is only a view of the caller's text, while the answer may wait for its
      // modal long after.
      answer->line = std::string(line);
      command.kind = CommandKind::Answer;
      command.answer = std::move(*answer);
      result.command = std::move(command);
      return result;
    }
  } else if (verb == "SETPILE" && given >= 1) {
    const auto item = ParseItemRef((*words)[1]);
    bool ok = item.has_value();
    // Cards are kept in the order written, and the first one that does not parse ends the loop.
    // With no cards named, the list stays empty and the command is still valid.
    for (std::size_t i = 2; ok && i < words->size(); ++i) {
      const auto card = ParseCard((*words)[i]);
      ok = card.has_value();
      if (ok) command.cards.push_back(*card);
    }
    if (ok) {
      command.kind = CommandKind::SetPile;
      command.item = *item;
      result.command = std::move(command);
      return result;
    }
  } else if (verb == "DUMP" || verb == "CARDS") {
    // Every item, or the items named.
    command.kind = verb == "DUMP" ? CommandKind::Dump : CommandKind::Cards;
    bool ok = true;
    for (std::size_t i = 1; ok && i < words->size(); ++i) {
      const auto item = ParseItemRef((*words)[i]);
      ok = item.has_value();
      if (ok) command.items.push_back(*item);
    }
    if (ok) {
      result.command = std::move(command);
      return result;
    }
  } else if (verb == "MENUITEM" && given >= 1) {
    command.kind = CommandKind::MenuItem;
    bool ok = true;
    for (std::size_t i = 1; ok && i < words->size(); ++i) {
      const auto id = ParseNumber((*words)[i]);
      // The range is checked before the cast to 16 bits, which would otherwise turn 70000 into
      // 4464.
      ok = id && *id >= 0 && *id <= 0xFFFF;
      if (ok) command.commandIds.push_back(static_cast<std::uint16_t>(*id));
    }
    if (ok) {
      result.command = std::move(command);
      return result;
    }
  } else if (verb == "STORE" && given == 2) {
    const std::string& key = (*words)[1];
    // Only the first slash separates: "A/B/C" gives section A and name B/C. Without a slash the
    // section is empty, and "A/" is refused below because its name is.
    const auto slash = key.find('/');
    command.kind = CommandKind::Store;
    if (slash != std::string::npos) {
      command.section = key.substr(0, slash);
      command.name = key.substr(slash + 1);
    } else {
      command.name = key;
    }
    command.value = (*words)[2];
    if (!command.name.empty()) {
      result.command = std::move(command);
      return result;
    }
  } else if (verb == "SIGNAL" && given == 1) {
    const std::string name = Upper((*words)[1]);
    // The short names only, in any case; "SIGTERM" is refused.
    if (name == "TERM" || name == "HUP" || name == "INT") {
      command.kind = CommandKind::Signal;
      command.name = name;
      result.command = std::move(command);
      return result;
    }
  } else if (verb == "USERFILE" && (given == 1 || given == 3)) {
    command.kind = CommandKind::UserFile;
    command.name = (*words)[1];
    if (given == 1) {
      result.command = std::move(command);
      return result;
    }
    // For this command section holds the operation and value its operand. An empty section, left
    // by the form with one word, means the file is only shown.
    command.section = Upper((*words)[2]);
    command.value = (*words)[3];
    // Only CUT needs a number. WRITE and MOVE take any text, and for them a is 0 unless the text
    // happens to read as a number.
    const auto n = ParseNumber(command.value);
    if (command.section == "WRITE" || command.section == "MOVE" ||
        (command.section == "CUT" && n && *n >= 0)) {
      command.a = n.value_or(0);
      result.command = std::move(command);
      return result;
    }
  } else if (verb == "DEAL" && given == 1) {
    // The number is read as Select Deal reads it, when the command runs.
    command.kind = CommandKind::Deal;
    command.value = (*words)[1];
    result.command = std::move(command);
    return result;
  } else if (verb == "STATS" && given <= 2) {
    // The game in play, or the game (and variation) named.
    command.kind = CommandKind::Stats;
    command.a = -1;
    const auto game = given >= 1 ? ParseNumber((*words)[1]) : std::optional<std::int32_t>(-1);
    const auto variation = given == 2 ? ParseNumber((*words)[2]) : std::optional<std::int32_t>(0);
    // -1 is kept for the game in play, so a negative game typed in the script is refused. "stats
    // 5" gives a = 5 and b = 0.
    if (game && variation && (given == 0 || *game >= 0)) {
      command.a = *game;
      command.b = *variation;
      result.command = std::move(command);
      return result;
    }
  } else if (verb == "VERDICT" && given == 1) {
    command.kind = CommandKind::Verdict;
    command.value = Upper((*words)[1]);
    if (command.value == "WINNABLE" || command.value == "UNWINNABLE" ||
        command.value == "UNKNOWN") {
      result.command = std::move(command);
      return result;
    }
  } else if (verb == "SOLVER" && given == 1) {
    command.kind = CommandKind::Solver;
    const std::string word = Upper((*words)[1]);
    if (word == "ON" || word == "OFF" || word == "PAUSE") {
      // The solver's mode is passed as a number: 0 off, 1 on, 2 pause.
      command.a = word == "ON" ? 1 : word == "PAUSE" ? 2 : 0;
      result.command = std::move(command);
      return result;
    }
  } else if (verb == "HINT" && given <= 1) {
    command.kind = CommandKind::Hint;
    command.a = 0;
    if (given == 0 || Upper((*words)[1]) == "APPLY") {
      // given is 0 or 1 here, so a = 1 means that the move is to be played as well as shown.
      command.a = given;
      result.command = std::move(command);
      return result;
    }
  } else if (verb == "SHOT" && given == 1) {
    command.kind = CommandKind::Shot;
    command.file = (*words)[1];
    result.command = std::move(command);
    return result;
  } else if (verb == "PICTURE" && given == 3) {
    const auto width = ParseNumber((*words)[2]);
    const auto height = ParseNumber((*words)[3]);
    if (width && height && *width > 0 && *height > 0) {
      command.kind = CommandKind::Picture;
      command.file = (*words)[1];
      command.a = *width;
      command.b = *height;
      result.command = std::move(command);
      return result;
    }
  } else if (verb == "BADPICTURE" && given == 2) {
    command.kind = CommandKind::BadPicture;
    command.file = (*words)[1];
    // The kind is stored as written and not checked against a list here.
    command.value = (*words)[2];
    result.command = std::move(command);
    return result;
  }
  // Unknown verbs, wrong word counts and operands that do not parse all end here, with no command
  // set.
  result.error = true;
  return result;
}

}  // namespace kelto::drive
