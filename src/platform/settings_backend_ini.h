// The text of the per-user settings file: the INI dialect of Qt's QSettings, so that a
// file written by either reads the same in the other. Sections are written "[Name]", the
// top level as "[General]"; names and section names are percent-escaped, values are
// escaped and quoted where they must be.
//
// A file is read line by line, and a line that cannot be read (a control character, bytes
// that are not UTF-8, a section header cut short, text that is no entry) is skipped on its
// own. A change is made where the value stands, and every other byte of the file stays as
// it was: what other programs keep in the file, and lines we cannot read, are theirs.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace kelto {

// Each entry's full key ("Section/name", or "name" at the top level) with its value still
// encoded as it stands in the file: a value this program cannot use (a typed value another
// program stored) is written back as it was.
using IniEntries = std::map<std::string, std::string>;

// A settings file as read: its bytes, the entries its readable lines hold, and where in
// the bytes a change to each key goes.
struct IniFile {
  std::string bytes;
  IniEntries entries;
  // More of its lines cannot be read than can: not a settings text, but something else
  // under its name (noise, a zero-filled block, a stray document). Rather than carrying
  // it on, the next write sets it aside and starts the file afresh with its entries.
  bool damaged = false;
  std::size_t badLines = 0;

  // Byte ranges of the value on the line that last sets each key, readable or not: a
  // write changes that line, so the file never holds two lines for one key because of us.
  struct Span {
    std::size_t begin = 0;
    std::size_t end = 0;
  };
  std::map<std::string, Span, std::less<>> values;
  // Where a new entry of each section goes: after the last readable entry of the section's
  // last block (or after its header); terminate when that line is the file's last and
  // has no line break yet.
  struct Insertion {
    std::size_t at = 0;
    bool terminate = false;
  };
  std::map<std::string, Insertion, std::less<>> sectionEnds;
  std::size_t start = 0;       // past a byte order mark
  std::string newline = "\n";  // the file's own line break, for the lines we add
  bool endsOpen = false;       // the last line has no line break
  bool endsWithBlankLine = false;
};

// Reads a settings file. Never fails: at worst it holds no entries.
IniFile ParseIni(std::string bytes);
// The bytes of the file with key set to the encoded value: the line that sets it changed
// in place, or a line added to its section, or the section added (the top level first,
// any other at the end).
std::string IniWithEntry(const IniFile& file, std::string_view key, std::string_view encoded);
// A whole new file text for the entries, as QSettings writes one.
std::string IniText(const IniEntries& entries);

// A text (UTF-8; invalid sequences become U+FFFD) encoded as a value.
std::string EncodeIniValue(std::string_view text);
// The text an encoded value holds (a list reads as its items joined by ", "), or nothing
// when it holds a typed value instead of a text.
std::optional<std::string> DecodeIniValue(std::string_view encoded);

}  // namespace kelto
