// The tiers of the program's source: every #include "tier/..." of src/ and resources/
// points at the file's own tier or one the tier builds on, and Qt's headers stay inside
// platform/. One static library holds every tier, so nothing else would notice an include
// that points the wrong way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace kelto {
namespace {

// What each tier may include besides itself: app -> games -> engine -> table -> faces ->
// cards, with framework and platform under all of them. cards/ compiles without any
// window, so it includes nothing else; the solver searches positions off the main thread,
// without a window, so it builds on the rules alone; the resource script is data of the
// platform's kinds, with the frame's command ids.
const std::map<std::string, std::set<std::string>>& MayInclude() {
  static const std::map<std::string, std::set<std::string>> tiers = {
      {"platform", {}},
      {"framework", {"platform"}},
      {"cards", {}},
      {"faces", {"cards", "framework", "platform"}},
      {"table", {"faces", "cards", "framework", "platform"}},
      {"engine", {"table", "faces", "cards", "framework", "platform"}},
      {"games", {"engine", "table", "faces", "cards", "framework", "platform"}},
      {"solver", {"engine", "cards"}},
      {"app", {"games", "solver", "engine", "table", "faces", "cards", "framework", "platform"}},
      {"resources", {"framework", "platform"}},
  };
  return tiers;
}

struct Include {
  int line = 0;
  bool angled = false;  // <...>, else "..."
  std::string path;
};

std::vector<Include> IncludesOf(const std::string& text) {
  static const std::regex directive(R"(^\s*#\s*include\s*([<"])([^>"]*)[>"])");
  std::vector<Include> includes;
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    std::smatch match;
    if (std::regex_search(line, match, directive)) {
      includes.push_back({number, match[1] == "<", match[2]});
    }
  }
  return includes;
}

// The tier of a file named by its path in the repository: "src/engine/game.cpp" is in
// engine, "resources/resource_script.cpp" in resources; "" for any other file.
std::string TierOfFile(const std::string& path) {
  if (path.starts_with("resources/")) return "resources";
  if (!path.starts_with("src/")) return "";
  const std::string rest = path.substr(4);
  const auto slash = rest.find('/');
  return slash == std::string::npos ? "" : rest.substr(0, slash);
}

// The platform headers that bring Qt's with them: those that include one of Qt's, or
// another header of this set.
std::set<std::string> QtExposingHeaders(const std::map<std::string, std::string>& files) {
  std::set<std::string> exposing;
  for (bool grew = true; grew;) {
    grew = false;
    for (const auto& [path, text] : files) {
      if (!path.starts_with("src/platform/") || !path.ends_with(".h")) continue;
      const std::string name = path.substr(4);
      if (exposing.contains(name)) continue;
      for (const Include& include : IncludesOf(text)) {
        if ((include.angled && include.path.starts_with("Q")) ||
            (!include.angled && exposing.contains(include.path))) {
          exposing.insert(name);
          grew = true;
          break;
        }
      }
    }
  }
  return exposing;
}

// Every include of one file that its tier may not make, as "path:line: #include ...:
// why".
std::vector<std::string> Offences(const std::string& path, const std::string& text,
                                  const std::set<std::string>& qtHeaders) {
  std::vector<std::string> found;
  const std::string tier = TierOfFile(path);
  const auto own = MayInclude().find(tier);
  for (const Include& include : IncludesOf(text)) {
    const char open = include.angled ? '<' : '"';
    const char close = include.angled ? '>' : '"';
    const std::string where = path + ':' + std::to_string(include.line) + ": #include " + open +
                              include.path + close + ": ";
    if (own == MayInclude().end()) {
      found.push_back(where + "the file lies in no tier");
      continue;
    }
    if (include.angled) {
      if (include.path.starts_with("Q") && tier != "platform") {
        found.push_back(where + "Qt's headers belong to platform/ alone");
      }
      continue;
    }
    // A name without a folder is a generated header or one of the file's own folder.
    const auto slash = include.path.find('/');
    if (slash == std::string::npos) continue;
    const std::string target = include.path.substr(0, slash);
    if (!MayInclude().contains(target)) {
      found.push_back(where + "names no tier");
    } else if (target != tier && !own->second.contains(target)) {
      found.push_back(where + tier + " may not include " + target);
    } else if (tier != "platform" && qtHeaders.contains(include.path)) {
      found.push_back(where + "it brings Qt's headers outside platform/");
    }
  }
  return found;
}

TEST(Layering, EachIncludeIsCheckedAgainstTheTiers) {
  const std::set<std::string> qt = {"platform/window_qt.h"};
  struct Case {
    const char* file;
    const char* line;
    const char* offence;  // "" when the include is allowed
  };
  const Case cases[] = {
      {"src/engine/game.cpp", "#include \"engine/game.h\"", ""},
      {"src/engine/game.cpp", "#include \"table/pile.h\"", ""},
      {"src/engine/game.cpp", "#include \"platform/menus.h\"", ""},
      {"src/engine/game.cpp", "#include \"games/yukon.h\"", "engine may not include games"},
      {"src/engine/game.cpp", "  #  include \"app/program.h\"", "engine may not include app"},
      {"src/table/pile.h", "#include \"engine/game.h\"", "table may not include engine"},
      {"src/faces/card_renderer.cpp", "#include \"table/layout.h\"", "faces may not include table"},
      {"src/cards/card.cpp", "#include \"framework/utilities.h\"",
       "cards may not include framework"},
      {"src/cards/card.cpp", "#include \"platform/clock.h\"", "cards may not include platform"},
      {"src/framework/window.cpp", "#include \"platform/window_system.h\"", ""},
      {"src/framework/window.cpp", "#include \"cards/card.h\"", "framework may not include cards"},
      {"src/platform/menus.cpp", "#include \"framework/command_ids.h\"",
       "platform may not include framework"},
      {"src/games/yukon.cpp", "#include \"engine/standard_piles.h\"", ""},
      {"src/games/yukon.cpp", "#include \"app/frame_window.h\"", "games may not include app"},
      {"src/app/program.cpp", "#include \"games/yukon.h\"", ""},
      {"src/app/program.cpp", "#include \"solver/search.h\"", ""},
      {"src/solver/search.cpp", "#include \"engine/game_rules.h\"", ""},
      {"src/solver/search.cpp", "#include \"cards/card.h\"", ""},
      {"src/solver/search.cpp", "#include \"table/pile.h\"", "solver may not include table"},
      {"src/solver/search.cpp", "#include \"platform/clock.h\"", "solver may not include platform"},
      {"resources/resource_script.cpp", "#include \"framework/command_ids.h\"", ""},
      {"resources/resource_script.cpp", "#include \"resources/dialog_500.h\"", ""},
      {"resources/resource_script.cpp", "#include \"app/frame_window.h\"",
       "resources may not include app"},
      {"src/engine/game.cpp", "#include \"tests/support/game_test.h\"", "names no tier"},
      {"src/engine/game.cpp", "#include \"../games/yukon.h\"", "names no tier"},
      {"src/app/solitaire_application.cpp", "#include \"product_settings.h\"", ""},
      {"src/table/table_window.cpp", "#include <QWidget>", "Qt's headers belong to platform/"},
      {"src/platform/window_system.cpp", "#include <QWidget>", ""},
      {"src/table/table_window.cpp", "#include <vector>", ""},
      {"src/app/frame_window.cpp", "#include \"platform/window_qt.h\"",
       "brings Qt's headers outside platform/"},
      {"src/platform/window_system.cpp", "#include \"platform/window_qt.h\"", ""},
      {"src/other/thing.cpp", "#include \"cards/card.h\"", "the file lies in no tier"},
  };
  for (const Case& c : cases) {
    // Two lines before it, so that the line number is the include's own.
    const std::vector<std::string> found =
        Offences(c.file, std::string("// a comment\n\n") + c.line + '\n', qt);
    if (*c.offence == '\0') {
      EXPECT_TRUE(found.empty()) << c.file << ": " << c.line << ": " << found.front();
      continue;
    }
    ASSERT_EQ(found.size(), 1u) << c.file << ": " << c.line;
    EXPECT_NE(found[0].find(std::string(c.file) + ":3: "), std::string::npos) << found[0];
    EXPECT_NE(found[0].find(c.offence), std::string::npos) << found[0];
  }
  // Commented out, an include is no include.
  EXPECT_TRUE(Offences("src/engine/game.cpp", "// #include \"games/yukon.h\"\n", qt).empty());
}

TEST(Layering, PlatformHeadersThatIncludeQtAreFoundThroughEachOther) {
  const std::map<std::string, std::string> files = {
      {"src/platform/a.h", "#include <QImage>\n"},
      {"src/platform/b.h", "#include \"platform/a.h\"\n"},
      {"src/platform/c.h", "#include \"platform/b.h\"\n"},
      {"src/platform/d.h", "#include <vector>\n#include \"platform/geometry.h\"\n"},
      {"src/platform/e.cpp", "#include <QWidget>\n"},
      {"src/table/f.h", "#include \"platform/a.h\"\n"},
  };
  EXPECT_EQ(QtExposingHeaders(files),
            (std::set<std::string>{"platform/a.h", "platform/b.h", "platform/c.h"}));
}

// The program's own source, every file of src/ and resources/.
std::map<std::string, std::string> SourceFiles() {
  const char* root = std::getenv("KELTO_SOURCE_DIR");
  std::map<std::string, std::string> files;
  if (root == nullptr) return files;
  const std::filesystem::path top(root);
  for (const char* folder : {"src", "resources"}) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(top / folder)) {
      const std::filesystem::path& file = entry.path();
      if (!entry.is_regular_file() || (file.extension() != ".h" && file.extension() != ".cpp")) {
        continue;
      }
      std::ifstream in(file);
      std::ostringstream text;
      text << in.rdbuf();
      files[std::filesystem::relative(file, top).generic_string()] = text.str();
    }
  }
  return files;
}

TEST(Layering, EveryIncludeOfTheProgramPointsDownTheTiers) {
  const std::map<std::string, std::string> files = SourceFiles();
  ASSERT_FALSE(files.empty()) << "no source found: KELTO_SOURCE_DIR names the source tree";
  ASSERT_TRUE(files.contains("src/engine/game.h"));
  const std::set<std::string> qt = QtExposingHeaders(files);
  EXPECT_TRUE(qt.contains("platform/window_qt.h"));
  std::vector<std::string> offences;
  for (const auto& [path, text] : files) {
    for (std::string& offence : Offences(path, text, qt)) offences.push_back(std::move(offence));
  }
  std::string report;
  for (const std::string& offence : offences) report += offence + '\n';
  EXPECT_TRUE(offences.empty()) << offences.size() << " include(s) against the tiers:\n" << report;
}

}  // namespace
}  // namespace kelto
