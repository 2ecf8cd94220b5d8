// make_seeds FOLDER: writes the seed pictures of the bitmap fuzzer into FOLDER (the
// checked-in corpus is fuzz/seeds/; the graphics tests check it matches).
#include <fstream>
#include <iostream>

#include "fuzz/bmp_seeds.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_seeds FOLDER\n";
    return 2;
  }
  for (const kelto::seeds::Seed& seed : kelto::seeds::AllSeeds()) {
    std::ofstream file(std::string(argv[1]) + "/" + seed.name, std::ios::binary);
    file.write(reinterpret_cast<const char*>(seed.bytes.data()),
               static_cast<std::streamsize>(seed.bytes.size()));
    if (!file) {
      std::cerr << "make_seeds: cannot write " << seed.name << '\n';
      return 1;
    }
  }
  return 0;
}
