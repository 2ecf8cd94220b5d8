// The text of the per-user settings file: the INI dialect of Qt's QSettings, so that a
// file written by either reads the same in the other. Sections are written "[Name]", the
// top level as "[General]"; names and section names are percent-escaped, values are
// escaped and quoted where they must be.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace kelto {

// Each entry's full key ("Section/name", or "name" at the top level) with its value still
// encoded as it stands in the file: a value this program cannot use (a typed value another
// program stored) is written back as it was.
using IniEntries = std::map<std::string, std::string>;

// The entries of a settings file, or nothing when its bytes are not whole lines of UTF-8
// text or a section header is cut short.
std::optional<IniEntries> ParseIni(std::string_view bytes);
// The whole file text for the entries.
std::string IniText(const IniEntries& entries);

// A text (UTF-8; invalid sequences become U+FFFD) encoded as a value.
std::string EncodeIniValue(std::string_view text);
// The text an encoded value holds (a list reads as its items joined by ", "), or nothing
// when it holds a typed value instead of a text.
std::optional<std::string> DecodeIniValue(std::string_view encoded);

}  // namespace kelto
