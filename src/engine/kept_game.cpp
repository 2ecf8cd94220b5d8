#include "engine/kept_game.h"

#include <algorithm>
#include <charconv>

#include "cards/card_text.h"

namespace kelto {

namespace {

// The first two lines of every kept game's file: what it is and the version of its form.
constexpr std::string_view Heading = "Kelto Solitaire kept game";
constexpr std::string_view VersionLine = "version 1";

void AppendCards(std::string& text, const std::vector<Card>& cards) {
  for (Card card : cards) {
    text += ' ';
    text += CardText(card);
  }
}

// "pile 3 table dark 0 5,6 : 7D- 8S+ 9H+": index, on the table or off, the marker lit or
// dark, the kind's number, the run flags set (or -), then the cards bottom first.
void AppendPile(std::string& text, std::size_t index, const PileSnapshot& pile) {
  const PileState& state = pile.state;
  text += "pile " + std::to_string(index) + (pile.onTable ? " table" : " off") +
          (state.markerLit ? " lit " : " dark ") + std::to_string(state.extra) + ' ';
  bool any = false;
  for (std::size_t i = 1; i < state.runStarts.size(); ++i) {
    if (!state.runStarts[i]) continue;
    if (any) text += ',';
    text += std::to_string(i);
    any = true;
  }
  if (!any) text += '-';
  text += " :";
  AppendCards(text, state.cards);
  text += '\n';
}

void AppendValues(std::string& text, const std::vector<NamedValue>& values) {
  for (const NamedValue& value : values) {
    text += "value " + value.name + ' ' + std::to_string(value.value) + '\n';
  }
}

// A block of the history: the piles that differ from its neighbour, then all its values.
void AppendStep(std::string& text, std::string_view keyword, const GameSnapshot& step,
                const GameSnapshot& neighbour) {
  text += keyword;
  text += '\n';
  for (std::size_t i = 0; i < step.piles.size(); ++i) {
    if (i >= neighbour.piles.size() || !(step.piles[i] == neighbour.piles[i])) {
      AppendPile(text, i, step.piles[i]);
    }
  }
  AppendValues(text, step.values);
}

// The words of a line, split at single blanks.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at <= line.size()) {
    const std::size_t end = std::min(line.find(' ', at), line.size());
    words.push_back(line.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

template <typename Number>
std::optional<Number> NumberOf(std::string_view word) {
  Number value{};
  const char* last = word.data() + word.size();
  const auto [end, error] = std::from_chars(word.data(), last, value);
  if (word.empty() || error != std::errc() || end != last) return std::nullopt;
  return value;
}

std::optional<Card> RealCard(std::string_view word) {
  const std::optional<Card> card = ParseCard(word);
  if (!card || IsNoCard(*card)) return std::nullopt;
  return card;
}

std::optional<std::vector<Card>> CardsOf(const std::vector<std::string_view>& words,
                                         std::size_t first) {
  std::vector<Card> cards;
  for (std::size_t i = first; i < words.size(); ++i) {
    const std::optional<Card> card = RealCard(words[i]);
    if (!card) return std::nullopt;
    cards.push_back(*card);
  }
  return cards;
}

// A pile line, with its index.
std::optional<std::pair<std::size_t, PileSnapshot>> PileOf(std::string_view line) {
  const std::vector<std::string_view> words = Words(line);
  if (words.size() < 7 || words[0] != "pile" || words[6] != ":") return std::nullopt;
  const auto index = NumberOf<std::size_t>(words[1]);
  const auto extra = NumberOf<std::int32_t>(words[4]);
  if (!index || !extra) return std::nullopt;
  PileSnapshot pile;
  if (words[2] != "table" && words[2] != "off") return std::nullopt;
  pile.onTable = words[2] == "table";
  if (words[3] != "lit" && words[3] != "dark") return std::nullopt;
  pile.state.markerLit = words[3] == "lit";
  pile.state.extra = *extra;
  if (words[5] != "-") {
    std::size_t last = 0;
    std::string_view runs = words[5];
    while (true) {
      const std::size_t comma = std::min(runs.find(','), runs.size());
      const auto position = NumberOf<std::size_t>(runs.substr(0, comma));
      // Ascending, each once, within the flags a pile keeps.
      if (!position || *position <= last || *position >= pile.state.runStarts.size()) {
        return std::nullopt;
      }
      pile.state.runStarts[*position] = true;
      last = *position;
      if (comma == runs.size()) break;
      runs.remove_prefix(comma + 1);
    }
  }
  auto cards = CardsOf(words, 7);
  if (!cards) return std::nullopt;
  pile.state.cards = std::move(*cards);
  return std::make_pair(*index, std::move(pile));
}

std::optional<NamedValue> ValueOf(std::string_view line) {
  const std::vector<std::string_view> words = Words(line);
  if (words.size() != 3 || words[0] != "value" || words[1].empty()) return std::nullopt;
  const auto value = NumberOf<std::int32_t>(words[2]);
  if (!value) return std::nullopt;
  return NamedValue{std::string(words[1]), *value};
}

// Reads the lines of the text one after another.
class LineReader {
 public:
  explicit LineReader(std::string_view text) : text_(text) {}

  // The next whole line; nothing at the end or for a last line without its newline.
  std::optional<std::string_view> Next() {
    const std::size_t end = text_.find('\n', at_);
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view line = text_.substr(at_, end - at_);
    at_ = end + 1;
    return line;
  }
  bool AtEnd() const { return at_ == text_.size(); }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

// Reads the pile and value lines of a block into snapshot, which holds the block's
// neighbour: a whole block (the position) must give every pile in order, a step any
// piles in order. Answers the line that ends the block.
std::optional<std::string_view> ReadBlock(LineReader& reader, GameSnapshot& snapshot, bool whole) {
  snapshot.values.clear();
  std::optional<std::size_t> lastIndex;
  while (true) {
    const std::optional<std::string_view> line = reader.Next();
    if (!line) return std::nullopt;
    if (line->starts_with("pile ")) {
      if (!snapshot.values.empty()) return std::nullopt;
      auto pile = PileOf(*line);
      if (!pile || (lastIndex && pile->first <= *lastIndex)) return std::nullopt;
      if (whole) {
        if (pile->first != snapshot.piles.size()) return std::nullopt;
        snapshot.piles.push_back(std::move(pile->second));
      } else {
        if (pile->first >= snapshot.piles.size()) return std::nullopt;
        snapshot.piles[pile->first] = std::move(pile->second);
      }
      lastIndex = pile->first;
    } else if (line->starts_with("value ")) {
      auto value = ValueOf(*line);
      if (!value) return std::nullopt;
      snapshot.values.push_back(std::move(*value));
    } else {
      return line;
    }
  }
}

}  // namespace

std::string KeptGameText(const KeptGame& kept) {
  std::string text;
  text += Heading;
  text += '\n';
  text += VersionLine;
  text += '\n';
  text +=
      "game " + std::to_string(kept.gameId) + " variation " + std::to_string(kept.variation) + '\n';
  if (kept.deal) text += "deal " + std::to_string(*kept.deal) + '\n';
  text += "pack";
  AppendCards(text, kept.pack);
  text += '\n';
  text += "position\n";
  for (std::size_t i = 0; i < kept.current.piles.size(); ++i) {
    AppendPile(text, i, kept.current.piles[i]);
  }
  AppendValues(text, kept.current.values);
  // Nearest first: each step against the one written before it.
  const auto appendSteps = [&text, &kept](std::string_view keyword,
                                          const std::vector<GameSnapshot>& steps) {
    const GameSnapshot* neighbour = &kept.current;
    const std::size_t count = std::min(steps.size(), MaxKeptSteps);
    for (auto it = steps.rbegin(); it != steps.rbegin() + static_cast<std::ptrdiff_t>(count);
         ++it) {
      AppendStep(text, keyword, *it, *neighbour);
      neighbour = &*it;
    }
  };
  appendSteps("undo", kept.past);
  appendSteps("redo", kept.future);
  text += "end\n";
  return text;
}

std::optional<KeptGame> ParseKeptGame(std::string_view text) {
  LineReader reader(text);
  if (reader.Next() != Heading || reader.Next() != VersionLine) return std::nullopt;
  KeptGame kept;
  {
    const std::optional<std::string_view> line = reader.Next();
    if (!line) return std::nullopt;
    const std::vector<std::string_view> words = Words(*line);
    if (words.size() != 4 || words[0] != "game" || words[2] != "variation") return std::nullopt;
    const auto id = NumberOf<int>(words[1]);
    const auto variation = NumberOf<std::int32_t>(words[3]);
    if (!id || !variation) return std::nullopt;
    kept.gameId = *id;
    kept.variation = *variation;
  }
  {
    std::optional<std::string_view> line = reader.Next();
    if (!line) return std::nullopt;
    std::vector<std::string_view> words = Words(*line);
    // The deal's number; a game kept before deals had numbers has no such line.
    if (words[0] == "deal") {
      const auto deal = words.size() == 2 ? NumberOf<std::uint32_t>(words[1]) : std::nullopt;
      if (!deal) return std::nullopt;
      kept.deal = *deal;
      line = reader.Next();
      if (!line) return std::nullopt;
      words = Words(*line);
    }
    if (words[0] != "pack") return std::nullopt;
    auto pack = CardsOf(words, 1);
    if (!pack) return std::nullopt;
    kept.pack = std::move(*pack);
  }
  if (reader.Next() != "position") return std::nullopt;
  std::optional<std::string_view> next = ReadBlock(reader, kept.current, true);
  // The steps come nearest first; the lists keep the nearest last.
  GameSnapshot step = kept.current;
  while (next == "undo" && kept.past.size() < MaxKeptSteps) {
    next = ReadBlock(reader, step, false);
    kept.past.push_back(step);
  }
  step = kept.current;
  while (next == "redo" && kept.future.size() < MaxKeptSteps) {
    next = ReadBlock(reader, step, false);
    kept.future.push_back(step);
  }
  if (next != "end" || !reader.AtEnd()) return std::nullopt;
  std::reverse(kept.past.begin(), kept.past.end());
  std::reverse(kept.future.begin(), kept.future.end());
  return kept;
}

}  // namespace kelto
