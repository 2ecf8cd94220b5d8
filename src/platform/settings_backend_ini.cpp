/*
 * Turns the bytes of an INI settings file into positions and entries, and builds changed file
 * texts from them. ParseIni records where each value it can place lies and where a section can
 * take another line; IniWithEntry splices one value into a copy of the bytes at those places, so
 * comments, odd lines and line breaks elsewhere survive. The positions are offsets into the parsed
 * bytes, so a changed text must be parsed again before the next change. IniText writes a whole
 * text from entries. These three handle values in encoded form; EncodeIniValue and DecodeIniValue
 * convert between that and plain text.
 */
#include "platform/settings_backend_ini.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <cctype>
#include <iterator>
#include <utility>
#include <vector>

namespace kelto {

namespace {

// Whether a line can be read: UTF-8 text without control characters other than tab. DEL
// is not among them: it is written unescaped when a stored text (a file name) holds one.
bool IsReadableLine(std::string_view line) {
  for (std::size_t i = 0; i < line.size();) {
    const auto lead = static_cast<unsigned char>(line[i]);
    if (lead < 0x80) {
      if (lead < 0x20 && lead != '\t') return false;
      ++i;
      continue;
    }
    std::size_t length = 0;
    char32_t code = 0;
    // C0 and C1 could begin only overlong two-byte forms, and F5 and above only codes beyond
    // U+10FFFF, so none of them is accepted as a lead byte; nor is a stray continuation byte.
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      code = lead & 0x07;
    } else {
      return false;
    }
    // A character cut short by the end of the line is refused here, before the loop below would
    // read past it.
    if (line.size() - i < length) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(line[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      // Each continuation byte adds six bits: E2 82 AC goes from 2 to 0x82 to 0x20AC.
      code = code << 6 | (next & 0x3F);
    }
    // Overlong forms, UTF-16 surrogates and codes beyond U+10FFFF are no text.
    if ((length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
        (length == 4 && (code < 0x10000 || code > 0x10FFFF))) {
      return false;
    }
    i += length;
  }
  return true;
}

// ParseIni steps over this mark and sets file.start behind it, so that a section inserted at the
// top does not land before it.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Bytes that are not valid UTF-8 become U+FFFD here, so a text sent through QString and back may
// differ from its source.
QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string ToUtf8(const QString& text) {
  return text.toUtf8().toStdString();
}

// The result points into the argument, except for blank text, where it is a null view; ParseIni
// must not compute an offset from that one.
std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

int HexValue(QChar c) {
  const char16_t u = c.unicode();
  if (u >= '0' && u <= '9') return u - '0';
  if (u >= 'a' && u <= 'f') return u - 'a' + 10;
  if (u >= 'A' && u <= 'F') return u - 'A' + 10;
  return -1;
}

// The number written in up to `most` digits of the base from `at` on, advancing `at` past
// them; nothing when no digit stands there.
std::optional<char16_t> Digits(const QString& text, qsizetype& at, int base, int most) {
  // The callers ask for at most four hex or three octal digits, so the value is at most 0xFFFF and
  // the cast loses nothing.
  int value = 0;
  int count = 0;
  while (count < most && at < text.size()) {
    const int digit = HexValue(text[at]);
    if (digit < 0 || digit >= base) break;
    value = value * base + digit;
    ++at;
    ++count;
  }
  if (count == 0) return std::nullopt;
  return static_cast<char16_t>(value);
}

// A section name or a name: a backslash stands for '/', "%XX" and "%UXXXX" for the
// character of that code.
std::string UnescapeKey(std::string_view escaped) {
  // Without an escape the bytes are returned untouched, not even passing through QString.
  if (escaped.find_first_of("%\\") == std::string_view::npos) return std::string(escaped);
  const QString in = FromUtf8(escaped);
  QString out;
  for (qsizetype i = 0; i < in.size();) {
    const QChar c = in[i];
    if (c == u'\\') {
      out += u'/';
      ++i;
      continue;
    }
    if (c == u'%') {
      qsizetype at = i + 1;
      const bool wide = at < in.size() && in[at] == u'U';
      if (wide) ++at;
      const qsizetype start = at;
      const auto code = Digits(in, at, 16, wide ? 4 : 2);
      // The digit count must be exact, otherwise the '%' stands for itself: "%41" gives "A", while
      // "%4" stays "%4".
      if (code && at - start == (wide ? 4 : 2)) {
        out += QChar(*code);
        i = at;
        continue;
      }
    }
    out += c;
    ++i;
  }
  return ToUtf8(out);
}

// The inverse of UnescapeKey: "my key/x" becomes "my%20key\x". It works on UTF-16 units, so a
// character beyond U+FFFF is written as two %U escapes, which UnescapeKey joins again.
std::string EscapeKey(std::string_view key) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const QChar c : FromUtf8(key)) {
    const char16_t u = c.unicode();
    if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' ||
        u == '_' || u == '.') {
      out += static_cast<char>(u);
    } else if (u == '/') {
      out += '\\';
    } else if (u <= 0xFF) {
      out += {'%', kHex[u >> 4], kHex[u & 0xF]};
    } else {
      out += {'%', 'U', kHex[u >> 12], kHex[u >> 8 & 0xF], kHex[u >> 4 & 0xF], kHex[u & 0xF]};
    }
  }
  return out;
}

// Ignores letter case, so "[general]" is read as the top level too, and a real section "GENERAL"
// needs the '%' mark.
bool IsGeneral(std::string_view name) {
  return name.size() == 7 && FromUtf8(name).compare(u"general", Qt::CaseInsensitive) == 0;
}

// The escapes of control characters that have a letter of their own.
constexpr std::pair<char, char> kLetterEscapes[] = {
    {'\a', 'a'}, {'\b', 'b'}, {'\f', 'f'}, {'\n', 'n'}, {'\r', 'r'}, {'\t', 't'}, {'\v', 'v'}};

}  // namespace

IniFile ParseIni(std::string bytes) {
  IniFile file;
  file.bytes = std::move(bytes);
  const std::string_view all = file.bytes;
  std::size_t at = all.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
  file.start = at;
  std::size_t goodLines = 0;
  // Starts as the top level, so entries above the first header belong there.
  std::string section;
  // Entries after a header that cannot be read belong to a section we cannot name: they
  // are not read, and not taken for the section before it either.
  bool sectionKnown = true;
  bool newlineSeen = false;
  while (at < all.size()) {
    const std::size_t begin = at;
    std::size_t end = all.find_first_of("\r\n", at);
    if (end == std::string_view::npos) end = all.size();
    std::size_t next = end;
    if (end < all.size()) {
      // "\r\n" counts as one break, a lone '\r' or '\n' as one too. The first break found becomes
      // the style for added lines.
      next = end + (all.substr(end).starts_with("\r\n") ? 2 : 1);
      if (!newlineSeen) file.newline = std::string(all.substr(end, next - end));
      newlineSeen = true;
    }
    at = next;
    file.endsOpen = next == end;
    // The place just behind this line. In "[a]\nx=1" the entry ends at offset 7 with no break,
    // giving {7, true}: a line added there must first end the old one.
    const IniFile::Insertion after{next, next == end};
    const std::string_view raw = all.substr(begin, end - begin);
    const bool readable = IsReadableLine(raw);
    if (!readable) ++file.badLines;
    const std::string_view line = Trimmed(raw);
    file.endsWithBlankLine = line.empty();
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      sectionKnown = readable && line.size() >= 2 && line.back() == ']';
      if (!sectionKnown) {
        // An unreadable line was counted above already; this counts the readable header that lacks
        // its ']'.
        if (readable) ++file.badLines;
        continue;
      }
      ++goodLines;
      std::string_view name = line.substr(1, line.size() - 2);
      if (IsGeneral(name)) {
        section.clear();
      } else {
        // A real section called General is written "%General".
        if (name.starts_with('%') && IsGeneral(name.substr(1))) name.remove_prefix(1);
        section = UnescapeKey(name);
      }
      // The header itself is a valid place, so a section without entries can take its first line
      // right below it. Where a section occurs twice, the later place wins.
      file.sectionEnds[section] = after;
      continue;
    }
    const auto equals = line.find('=');
    const std::string name = equals == std::string_view::npos
                                 ? std::string()
                                 : UnescapeKey(Trimmed(line.substr(0, equals)));
    if (name.empty()) {
      // Not an entry: QSettings skips it too.
      if (readable) ++file.badLines;
      continue;
    }
    if (readable) ++goodLines;
    if (!sectionKnown) continue;
    std::string key = section.empty() ? name : section + "/" + name;
    const std::string_view value = Trimmed(line.substr(equals + 1));
    // An empty value has no data pointer to measure from, so its span is the empty place right
    // behind the '='.
    const std::size_t valueBegin =
        value.empty() ? static_cast<std::size_t>(line.data() + equals + 1 - all.data())
                      : static_cast<std::size_t>(value.data() - all.data());
    // Recorded even for an unreadable line, so that a write replaces the bad value in place
    // instead of adding a second line. For a repeated key the last line counts.
    file.values[key] = IniFile::Span{valueBegin, valueBegin + value.size()};
    if (!readable) continue;
    file.entries[std::move(key)] = value;
    file.sectionEnds[section] = after;
  }
  // Readable comments and blank lines count for neither side. Two good and three bad lines are
  // damaged; a tie or an empty file is not.
  file.damaged = file.badLines > goodLines;
  return file;
}

namespace {

std::string SectionHeader(std::string_view section) {
  if (section.empty()) return "[General]";
  std::string header = "[";
  if (IsGeneral(section)) header += '%';
  header += EscapeKey(section);
  header += ']';
  return header;
}

// Splits at the first slash only: "a/b/c" is the name "b/c" in section "a", which EscapeKey writes
// as "b\c". Both views point into key.
std::pair<std::string_view, std::string_view> SplitKey(std::string_view key) {
  const auto slash = key.find('/');
  if (slash == std::string_view::npos) return {{}, key};
  return {key.substr(0, slash), key.substr(slash + 1)};
}

}  // namespace

// Expects a value already encoded, since it is inserted as it stands. The whole key is looked up
// first, so a value found in the file is changed where it lies, whatever its section is called.
std::string IniWithEntry(const IniFile& file, std::string_view key, std::string_view encoded) {
  std::string out = file.bytes;
  if (const auto it = file.values.find(key); it != file.values.end()) {
    out.replace(it->second.begin, it->second.end - it->second.begin, encoded);
    return out;
  }
  const auto [section, name] = SplitKey(key);
  const std::string& nl = file.newline;
  const std::string line = EscapeKey(name) + "=" + std::string(encoded) + nl;
  if (const auto it = file.sectionEnds.find(section); it != file.sectionEnds.end()) {
    // Adding "a/y" with value 2 to "[a]\nx=1" gives "[a]\nx=1\ny=2\n". Blank lines before the next
    // section stay behind the new line.
    out.insert(it->second.at, it->second.terminate ? nl + line : line);
    return out;
  }
  std::string block = SectionHeader(section) + nl + line;
  if (section.empty()) {
    // The top level comes first, as QSettings writes it.
    if (out.size() > file.start) block += nl;
    out.insert(file.start, block);
    return out;
  }
  if (out.size() > file.start) {
    // The first break ends an open last line, the second makes the blank line between sections:
    // "x=1" is followed by two breaks, "x=1\n" by one.
    if (file.endsOpen) out += nl;
    if (!file.endsWithBlankLine) out += nl;
  }
  out += block;
  return out;
}

std::string IniText(const IniEntries& entries) {
  // The top level comes first (the empty section sorts first), as QSettings writes it.
  std::map<std::string, std::vector<std::pair<std::string_view, std::string_view>>> sections;
  // Grouped before writing, so that each section gets a single header even when its entries do not
  // stand together. The values are written as they are, already encoded.
  for (const auto& [key, value] : entries) {
    const auto [section, name] = SplitKey(key);
    sections[std::string(section)].emplace_back(name, value);
  }
  std::string text;
  for (const auto& [section, lines] : sections) {
    if (!text.empty()) text += '\n';
    text += SectionHeader(section);
    text += '\n';
    for (const auto& [name, value] : lines) {
      text += EscapeKey(name);
      text += '=';
      text += value;
      text += '\n';
    }
  }
  return text;
}

std::string EncodeIniValue(std::string_view text) {
  // The round trip replaces invalid UTF-8, and control characters are escaped below, so the result
  // fits on one line that IsReadableLine accepts.
  const QByteArray utf8 = FromUtf8(text).toUtf8();
  std::string out;
  // A leading '@' would mark a typed value: it is doubled.
  if (utf8.startsWith('@')) out += '@';
  bool quote = false;
  // After a numeric escape a hex digit would be read as part of it, so it is escaped too.
  bool digitsFollow = false;
  for (const char c : utf8) {
    const auto u = static_cast<unsigned char>(c);
    // The character of code 1 followed by "fg" becomes \x1\x66g. The flag stays set after \x66,
    // since that escape too would swallow a hex digit behind it.
    if (digitsFollow && std::isxdigit(u)) {
      out += "\\x";
      out += QByteArray::number(u, 16).toStdString();
      continue;
    }
    digitsFollow = false;
    if (c == '\\' || c == '"') {
      out += {'\\', c};
      continue;
    }
    // Unquoted, DecodeIniValue would end the value at ';' and split it into a list at ','.
    if (c == ';' || c == ',' || c == '=') quote = true;
    if (u >= 0x20) {
      out += c;
      continue;
    }
    const auto* letter = std::find_if(std::begin(kLetterEscapes), std::end(kLetterEscapes),
                                      [c](const auto& e) { return e.first == c; });
    if (letter != std::end(kLetterEscapes)) {
      out += {'\\', letter->second};
    } else {
      out += "\\x";
      out += QByteArray::number(u, 16).toStdString();
      digitsFollow = true;
    }
  }
  // Spaces at either end would be trimmed when read, so they need quotes. Tabs are already written
  // as \t, and quotes within the text are already escaped.
  if (quote || (!out.empty() && (out.front() == ' ' || out.back() == ' '))) {
    out = '"' + out + '"';
  }
  return out;
}

std::optional<std::string> DecodeIniValue(std::string_view encoded) {
  const QString in = FromUtf8(encoded);
  QStringList items;
  QString item;
  qsizetype kept = 0;  // the length of item without unquoted white space at its end
  bool quoted = false;
  const auto skipSpace = [&in](qsizetype& at) {
    while (at < in.size() && (in[at] == u' ' || in[at] == u'\t')) ++at;
  };
  qsizetype i = 0;
  skipSpace(i);
  while (i < in.size()) {
    const QChar c = in[i++];
    if (c == u'"') {
      quoted = !quoted;
      // Blanks before an opening quote thereby stay part of the item: x "y" reads as "x y".
      kept = item.size();
    } else if (c == u'\\') {
      // A lone backslash at the end is dropped.
      if (i == in.size()) break;
      const QChar e = in[i++];
      const auto letter = std::find_if(std::begin(kLetterEscapes), std::end(kLetterEscapes),
                                       [e](const auto& l) { return QChar(l.second) == e; });
      if (letter != std::end(kLetterEscapes)) {
        item += QChar(letter->first);
      } else if (e == u'x') {
        // Takes up to four digits, which is why the encoder escapes a hex digit that follows.
        // Without digits the escape adds nothing.
        if (const auto code = Digits(in, i, 16, 4)) item += QChar(*code);
      } else if (e >= u'0' && e <= u'7') {
        // Steps back so that Digits reads this digit too; it therefore finds at least one, and the
        // result can be dereferenced. "\101" gives 65, "A".
        --i;
        item += QChar(*Digits(in, i, 8, 3));
      } else if (e == u'"' || e == u'\\' || e == u'\'' || e == u'?') {
        item += e;
      }
      // Escaped white space counts as text, so a final \t survives the truncation.
      kept = item.size();
    } else if (!quoted && c == u';') {
      break;  // the rest of the line is a comment
    } else if (!quoted && c == u',') {
      // For "a b , c", kept is 3 at the comma, so the item is "a b" and the list reads as "a b,
      // c".
      item.truncate(kept);
      items << item;
      item.clear();
      kept = 0;
      skipSpace(i);
    } else {
      item += c;
      if (quoted || (c != u' ' && c != u'\t')) kept = item.size();
    }
  }
  item.truncate(kept);
  items << item;
  if (items.size() > 1) return ToUtf8(items.join(u", "));

  QString value = items.front();
  const auto wrapped = [&value](QStringView prefix) {
    return value.startsWith(prefix) && value.endsWith(u')');
  };
  // Tested before the typed forms: the text "@String(x)" is stored as "@@String(x)" and must come
  // back whole, not as "x".
  if (value.startsWith(u"@@")) {
    value.remove(0, 1);
  } else if (wrapped(u"@String(")) {
    // The prefix has 8 characters and the bracket one more: "@String(abc)" has 12, so 3 are taken
    // from position 8.
    value = value.mid(8, value.size() - 9);
  } else if (wrapped(u"@ByteArray(")) {
    // Each character stands for one byte, so Latin-1 restores the bytes, which are then read as
    // UTF-8: \xC3\xA9 becomes the single character U+00E9.
    value = QString::fromUtf8(value.mid(11, value.size() - 12).toLatin1());
  } else if (value.startsWith(u'@') && value.contains(u'(') && value.endsWith(u')')) {
    return std::nullopt;  // a typed value: @Variant(...), @Rect(...), @Invalid() and so on
  }
  return ToUtf8(value);
}

}  // namespace kelto
