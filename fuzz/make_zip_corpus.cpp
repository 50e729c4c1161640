// Writes the pk3 fuzzer's seeds into the folder given: small zips made with
// libzip, stored and deflated entries, a folder entry, names with paths.
#include <cstdio>
#include <string>
#include <vector>

#include "support/zip_files.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  // A zip of no entries is its end record alone (libzip writes no file for it).
  const std::string empty = std::string("PK\x05\x06", 4) + std::string(18, '\0');
  const std::vector<std::vector<TZipMember>> seeds{
      {{"progs.dat", "stored bytes", false}},
      {{"maps/e1m1.bsp", std::string(300, 'm'), true},
       {"sound/", "", false},
       {"sound/a.wav", "RIFF....WAVE", true}},
  };
  std::vector<std::string> zips{empty};
  for (const auto& members : seeds) zips.push_back(ZipBytes(members));
  int number = 0;
  for (const std::string& bytes : zips) {
    const std::string path = std::string(argv[1]) + "/zip" + std::to_string(number++);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (bytes.empty() || !file ||
        std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
      std::fprintf(stderr, "could not write %s\n", path.c_str());
      if (file) std::fclose(file);
      return 1;
    }
    std::fclose(file);
  }
  return 0;
}
