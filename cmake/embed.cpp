// Build-time helper: writes a C++ source holding each given file as a byte array,
// named by its path relative to the resource root (for example "bitmaps/8300.bmp").
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: embed OUT ROOT [FILES...]\n");
    return 2;
  }
  const std::string out = argv[1];
  std::string root = argv[2];
  if (!root.empty() && root.back() != '/') root += '/';
  std::string text =
      "// Generated at build time from resources/. Do not edit.\n"
      "#include <cstddef>\n#include <cstdint>\n\nnamespace kelto {\n"
      "struct EmbeddedResource { const char* name; const std::uint8_t* data; std::size_t size; };\n";
  std::string table;
  for (int i = 3; i < argc; ++i) {
    std::string path = argv[i];
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "embed: cannot read %s\n", path.c_str());
      return 1;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    std::string name = path.rfind(root, 0) == 0 ? path.substr(root.size()) : path;
    text += "static const std::uint8_t res" + std::to_string(i) + "[] = {";
    for (std::size_t k = 0; k < bytes.size(); ++k) {
      if (k % 24 == 0) text += "\n";
      text += std::to_string(bytes[k]) + ",";
    }
    text += "0};\n";
    table += "  {\"" + name + "\", res" + std::to_string(i) + ", " + std::to_string(bytes.size()) + "},\n";
  }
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
