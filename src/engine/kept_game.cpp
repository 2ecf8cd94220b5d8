#include "engine/kept_game.h"

#include <algorithm>
#include <charconv>
#include <span>

#include "cards/card_text.h"
#include "engine/word_reader.h"

namespace kelto {

namespace {

// The first two lines of every kept game's file: what it is and the version of its form.
constexpr std::string_view Heading = "Kelto Solitaire kept game";
constexpr std::string_view VersionLine = "version 1";

void AppendCards(std::string& text, std::span<const Card> cards) {
  for (Card card : cards) {
    text += ' ';
    text += CardText(card);
  }
}

// "pile 3 table dark 0 5,6 : 7D- 8S+ 9H+": index, on the table or off, the marker lit or
// dark, the kind's number, the run flags set (or -), then the cards bottom first.
void AppendPile(std::string& text, std::size_t index, const PileState& state, bool onTable) {
  text += "pile " + std::to_string(index) + (onTable ? " table" : " off") +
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

// A block of the history: the piles its step changes, then all its values.
void AppendStep(std::string& text, std::string_view keyword, const PositionChange& step) {
  text += keyword;
  text += '\n';
  for (const PileChange& pile : step.piles) AppendPile(text, pile.index, pile.state, pile.onTable);
  AppendValues(text, step.values);
}

// The rest of a line's words as cards of the packs, at most limit of them: refused at the
// first word that is none, or at one card too many, before it is kept.
std::optional<std::vector<Card>> CardsOf(WordReader& words, std::size_t limit) {
  std::vector<Card> cards;
  while (const std::optional<std::string_view> word = words.Next()) {
    const std::optional<Card> card = ParseCard(*word);
    if (!card || IsNoCard(*card) || RankOf(*card) > King || cards.size() == limit) {
      return std::nullopt;
    }
    cards.push_back(*card);
  }
  return cards;
}

// A pile line, with its index; no more than cardLimit cards. Run flags beyond the cards
// (which an older form kept) are dropped: no play reads them.
std::optional<PileChange> PileOf(std::string_view line, std::size_t cardLimit) {
  WordReader words(line);
  if (words.Next() != "pile") return std::nullopt;
  const auto index = NumberOf<std::size_t>(words.Next());
  const std::optional<std::string_view> place = words.Next();
  const std::optional<std::string_view> marker = words.Next();
  const auto extra = NumberOf<std::int32_t>(words.Next());
  const std::optional<std::string_view> runs = words.Next();
  if (!index || *index >= MaxKeptPiles || !extra || !runs || words.Next() != ":") {
    return std::nullopt;
  }
  PileChange pile;
  pile.index = static_cast<std::uint16_t>(*index);
  if (place != "table" && place != "off") return std::nullopt;
  pile.onTable = place == "table";
  if (marker != "lit" && marker != "dark") return std::nullopt;
  pile.state.markerLit = marker == "lit";
  pile.state.extra = *extra;
  if (*runs != "-") {
    std::size_t last = 0;
    std::string_view rest = *runs;
    while (true) {
      const std::size_t comma = std::min(rest.find(','), rest.size());
      const auto position = NumberOf<std::size_t>(rest.substr(0, comma));
      // Ascending, each once, within the flags a pile keeps.
      if (!position || *position <= last || *position >= pile.state.runStarts.size()) {
        return std::nullopt;
      }
      pile.state.runStarts[*position] = true;
      last = *position;
      if (comma == rest.size()) break;
      rest.remove_prefix(comma + 1);
    }
  }
  auto cards = CardsOf(words, cardLimit);
  if (!cards) return std::nullopt;
  pile.state.cards = std::move(*cards);
  for (std::size_t i = pile.state.cards.size() + 1; i < pile.state.runStarts.size(); ++i) {
    pile.state.runStarts[i] = false;
  }
  return pile;
}

std::optional<NamedValue> ValueOf(std::string_view line) {
  WordReader words(line);
  if (words.Next() != "value") return std::nullopt;
  const std::optional<std::string_view> name = words.Next();
  const auto value = NumberOf<std::int32_t>(words.Next());
  if (!name || name->empty() || name->size() > MaxKeptValueName || !value || words.Next()) {
    return std::nullopt;
  }
  return NamedValue{std::string(*name), *value};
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

// Whether the state of pile in p is change's, as it lies.
bool Holds(const Position& p, const PileChange& change) {
  return p.OnTable(change.index) == change.onTable && p.StateOf(change.index) == change.state;
}

// Reads a kept game's text within the limits of the game it names.
class KeptGameReader {
 public:
  KeptGameReader(std::string_view text, PacksOfGame packsOf)
      : reader_(text), budget_(KeptGameMemoryMultiple * text.size()), packsOf_(packsOf) {}

  std::optional<KeptGame> Read() {
    if (reader_.Next() != Heading || reader_.Next() != VersionLine) return std::nullopt;
    if (!ReadGameLine() || !ReadPackLine() || reader_.Next() != "position") return std::nullopt;
    std::optional<std::string_view> next = ReadPosition();
    if (!next || !Account(KeptPositionBytes(kept_.current))) return std::nullopt;
    if (kept_.deal) kept_.current.SetDeal(*kept_.deal);
    // The steps come nearest first; the lists keep the nearest last.
    next = ReadSteps(next, "undo", kept_.past);
    next = ReadSteps(next, "redo", kept_.future);
    if (next != "end" || !reader_.AtEnd()) return std::nullopt;
    std::reverse(kept_.past.begin(), kept_.past.end());
    std::reverse(kept_.future.begin(), kept_.future.end());
    return std::move(kept_);
  }

 private:
  bool ReadGameLine() {
    const std::optional<std::string_view> line = reader_.Next();
    if (!line) return false;
    WordReader words(*line);
    if (words.Next() != "game") return false;
    const auto id = NumberOf<int>(words.Next());
    if (!id || packsOf_(*id) <= 0 || words.Next() != "variation") return false;
    const auto variation = NumberOf<std::int32_t>(words.Next());
    if (!variation || words.Next()) return false;
    kept_.gameId = *id;
    kept_.variation = *variation;
    cardLimit_ = static_cast<std::size_t>(packsOf_(*id)) * 52;
    return true;
  }

  // The deal's number, when the file has one (a game kept before deals had numbers has
  // no such line), the time and moves of play when it has them (one kept before play was
  // timed has not), then the pack.
  bool ReadPackLine() {
    std::optional<std::string_view> line = reader_.Next();
    if (!line) return false;
    if (line->starts_with("deal ")) {
      WordReader deal(*line);
      deal.Next();
      const auto number = NumberOf<std::uint32_t>(deal.Next());
      if (!number || deal.Next()) return false;
      kept_.deal = *number;
      line = reader_.Next();
      if (!line) return false;
    }
    if (line->starts_with("play ")) {
      WordReader play(*line);
      play.Next();
      const auto ms = NumberOf<std::uint32_t>(play.Next());
      if (!ms || play.Next() != "moves") return false;
      const auto moves = NumberOf<std::uint32_t>(play.Next());
      if (!moves || play.Next()) return false;
      kept_.playedMs = *ms;
      kept_.moves = *moves;
      line = reader_.Next();
      if (!line) return false;
    }
    WordReader words(*line);
    if (words.Next() != "pack") return false;
    auto pack = CardsOf(words, cardLimit_);
    if (!pack || pack->size() != cardLimit_) return false;
    kept_.pack = std::move(*pack);
    return true;
  }

  // Every pile in order, then the values; answers the line after them.
  std::optional<std::string_view> ReadPosition() {
    Position& position = kept_.current;
    std::size_t cards = 0;
    while (true) {
      const std::optional<std::string_view> line = reader_.Next();
      if (!line || !line->starts_with("pile ")) return ReadValues(line, position.Values());
      if (static_cast<std::size_t>(position.PileCount()) == MaxKeptPiles) return std::nullopt;
      const std::optional<PileChange> pile = PileOf(*line, cardLimit_ - cards);
      if (!pile || pile->index != position.PileCount()) return std::nullopt;
      cards += pile->state.cards.size();
      position.AddPile(pile->state.cards, pile->onTable);
      position.SetState(pile->index, pile->state);
    }
  }

  // The value lines from line on into values; answers the line after them.
  std::optional<std::string_view> ReadValues(std::optional<std::string_view> line,
                                             std::vector<NamedValue>& values) {
    values.clear();
    while (line && line->starts_with("value ")) {
      if (values.size() == MaxKeptValues) return std::nullopt;
      auto value = ValueOf(*line);
      if (!value) return std::nullopt;
      values.push_back(std::move(*value));
      line = reader_.Next();
    }
    return line;
  }

  // The blocks under keyword from next on, each against the one before it (the first
  // against the position in play), at most MaxKeptSteps; answers the line after them.
  std::optional<std::string_view> ReadSteps(std::optional<std::string_view> next,
                                            std::string_view keyword,
                                            std::vector<PositionChange>& steps) {
    // The position of the last step read, to check the next against.
    Position step = kept_.current;
    while (next == keyword) {
      if (steps.size() == MaxKeptSteps) return std::nullopt;
      PositionChange change;
      next = ReadStep(step, change);
      // Counted before it is kept.
      if (!next || !Account(KeptChangeBytes(change))) return std::nullopt;
      steps.push_back(std::move(change));
    }
    return next;
  }

  // Reads one block into change and makes it on step, which holds its neighbour: the
  // piles it lists, each differing from the neighbour's (only those are written), and it
  // must differ in something, as every action taken does.
  std::optional<std::string_view> ReadStep(Position& step, PositionChange& change) {
    std::optional<std::string_view> line = reader_.Next();
    for (; line && line->starts_with("pile "); line = reader_.Next()) {
      std::optional<PileChange> pile = PileOf(*line, cardLimit_);
      if (!pile || pile->index >= step.PileCount() ||
          (!change.piles.empty() && pile->index <= change.piles.back().index) ||
          Holds(step, *pile)) {
        return std::nullopt;
      }
      change.piles.push_back(std::move(*pile));
    }
    line = ReadValues(line, change.values);
    if (!line || (change.piles.empty() && change.values == step.Values())) return std::nullopt;
    ApplyChange(step, change);
    // Within the block a pile may take cards another gives up further on: the whole step
    // is held to the packs' cards at its end.
    if (step.AllCards().size() > cardLimit_) return std::nullopt;
    return line;
  }

  // Adds bytes to the memory the positions read so far take; false once they would take
  // more than the budget.
  bool Account(std::size_t bytes) {
    if (bytes > budget_ - used_) return false;
    used_ += bytes;
    return true;
  }

  LineReader reader_;
  KeptGame kept_;
  std::size_t cardLimit_ = 0;
  std::size_t budget_;
  PacksOfGame packsOf_;
  std::size_t used_ = 0;
};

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
  // "play 65432 moves 17": milliseconds played and moves made.
  if (kept.playedMs && kept.moves) {
    text +=
        "play " + std::to_string(*kept.playedMs) + " moves " + std::to_string(*kept.moves) + '\n';
  }
  text += "pack";
  AppendCards(text, kept.pack);
  text += '\n';
  text += "position\n";
  for (int i = 0; i < kept.current.PileCount(); ++i) {
    AppendPile(text, static_cast<std::size_t>(i), kept.current.StateOf(i), kept.current.OnTable(i));
  }
  AppendValues(text, kept.current.Values());
  // Nearest first.
  const auto appendSteps = [&text](std::string_view keyword,
                                   const std::vector<PositionChange>& steps) {
    const std::size_t count = std::min(steps.size(), MaxKeptSteps);
    for (auto it = steps.rbegin(); it != steps.rbegin() + static_cast<std::ptrdiff_t>(count);
         ++it) {
      AppendStep(text, keyword, *it);
    }
  };
  appendSteps("undo", kept.past);
  appendSteps("redo", kept.future);
  text += "end\n";
  return text;
}

namespace {

// As the allocator hands blocks out: a header beside each block, rounded up to 16 bytes,
// at least 32.
std::size_t Block(std::size_t bytes) {
  return bytes == 0 ? 0 : std::max<std::size_t>(32, (bytes + 8 + 15) / 16 * 16);
}

std::size_t ValuesBytes(const std::vector<NamedValue>& values) {
  std::size_t bytes = Block(values.size() * sizeof(NamedValue));
  // A name longer than the string keeps in itself has a block of its own.
  for (const NamedValue& value : values) {
    if (value.name.size() > std::string().capacity()) bytes += Block(value.name.size() + 1);
  }
  return bytes;
}

}  // namespace

std::size_t KeptPositionBytes(const Position& position) {
  // Its cards and their run flags, a record of a few bytes for each pile, and its values.
  const std::size_t cards = position.AllCards().size();
  return sizeof(Position) + 2 * Block(cards) +
         Block(static_cast<std::size_t>(position.PileCount()) * Position::PileRecordBytes()) +
         ValuesBytes(position.Values());
}

std::size_t KeptChangeBytes(const PositionChange& change) {
  std::size_t bytes = sizeof(PositionChange) + Block(change.piles.size() * sizeof(PileChange)) +
                      ValuesBytes(change.values);
  for (const PileChange& pile : change.piles) bytes += Block(pile.state.cards.size());
  return bytes;
}

std::optional<KeptGame> ParseKeptGame(std::string_view text, PacksOfGame packsOf) {
  return KeptGameReader(text, packsOf).Read();
}

}  // namespace kelto
