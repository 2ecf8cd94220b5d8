// Build-time helper: writes a C++ source holding each given file as a byte array,
// named by its path relative to the resource root (for example "bitmaps/8300.bmp").
// "--root DIR" among the files makes DIR the root of the files after it (those made at
// build time lie under the build folder).
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: embed OUT ROOT [FILES...] [--root ROOT FILES...]\n");
    return 2;
  }
  const std::string out = argv[1];
  std::string root;
  const auto setRoot = [&root](std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    root = std::move(dir);
  };
  setRoot(argv[2]);
  // All files lie in one array, so that the pages holding them are known as one span:
  // the program gives them back to the system once it has decoded what it needs.
  std::string text =
      "// Generated at build time from resources/. Do not edit.\n"
      "#include <cstddef>\n#include <cstdint>\n\nnamespace kelto {\n"
      "struct EmbeddedResource { const char* name; const std::uint8_t* data; std::size_t size; };\n"
      "alignas(64) extern const std::uint8_t kEmbeddedBytes[] = {";
  std::string table;
  std::size_t offset = 0;
  for (int i = 3; i < argc; ++i) {
    std::string path = argv[i];
    if (path == "--root" && i + 1 < argc) {
      setRoot(argv[++i]);
      continue;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "embed: cannot read %s\n", path.c_str());
      return 1;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    std::string name = path.rfind(root, 0) == 0 ? path.substr(root.size()) : path;
    // Each file is followed by a zero byte.
    bytes.push_back(0);
    for (std::size_t k = 0; k < bytes.size(); ++k) {
      if ((offset + k) % 24 == 0) text += "\n";
      text += std::to_string(bytes[k]) + ",";
    }
    table += "  {\"" + name + "\", kEmbeddedBytes + " + std::to_string(offset) + ", " +
             std::to_string(bytes.size() - 1) + "},\n";
    offset += bytes.size();
  }
  text += "0};\nextern const std::size_t kEmbeddedSize = " + std::to_string(offset + 1) + ";\n";
  text += "extern const EmbeddedResource kEmbeddedResources[] = {\n" + table +
          "  {nullptr, nullptr, 0}};\n}  // namespace kelto\n";
  std::ifstream old(out, std::ios::binary);
  std::string previous((std::istreambuf_iterator<char>(old)), {});
  if (previous != text) {
    std::ofstream o(out, std::ios::binary | std::ios::trunc);
    o << text;
  }
  return 0;
}
