// Writes the fuzzers' seed corpora: into the first folder given, small valid
// archives made by the engine (empty, one member, several with paths, a
// replaced member, members added over two sessions); into the second, if
// given, members that refer to others for the media fuzzer (its first byte
// picks the reader: 11 a map, 12 a program, 13 a Quake II model, 21 a Quake
// II sprite).
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "pak/pakfile.h"
#include "runtime/stream.h"
#include "support/reference_files.h"

namespace {

class TTextStream : public TStream {
 public:
  explicit TTextStream(std::string text) : text_(std::move(text)) {}
  void Read(void* buffer, std::uint32_t count) override {
    // The engine reads exactly the bytes between position and size.
    const auto at = static_cast<std::size_t>(pos_);
    pos_ += static_cast<std::int64_t>(
        at < text_.size() ? text_.copy(static_cast<char*>(buffer), count, at) : 0);
  }
  void Write(const void*, std::uint32_t) override {}
  std::int64_t GetPos() override { return pos_; }
  std::int64_t GetSize() override { return static_cast<std::int64_t>(text_.size()); }
  void Seek(std::int64_t pos) override { pos_ = pos; }
  void Truncate() override {}

 private:
  std::string text_;
  std::int64_t pos_ = 0;
};

bool WriteMediaSeeds(const std::string& folder) {
  using Map = TReferenceFiles::TMap;
  const std::string entities =
      "{ \"classname\" \"worldspawn\" \"sky\" \"storm\" }\n"
      "{ \"classname\" \"trigger_changelevel\" \"map\" \"e1m2\" \"model\" \"*1\" }\n"
      "{ \"classname\" \"target_speaker\" \"noise\" \"world/amb10\" }\n";
  const std::vector<std::string> seeds = {
      '\x0b' + TReferenceFiles::Map(Map::Quake, entities),
      '\x0b' + TReferenceFiles::Map(Map::Bsp2, entities),
      '\x0b' + TReferenceFiles::Map(Map::Quake2, entities, {"e1u1/floor", "e1u1/wall"}),
      '\x0c' + TReferenceFiles::Progs({"progs/player.mdl", "weapons/ax1.wav", "start"}),
      '\x0d' + TReferenceFiles::Md2({"models/a/skin.pcx", "models/a/pain.pcx"}),
      '\x15' + TReferenceFiles::Sp2({"sprites/a_0.pcx", "sprites/a_1.pcx"})};
  int number = 0;
  for (const std::string& seed : seeds) {
    const std::string path = folder + "/media" + std::to_string(number++);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file || std::fwrite(seed.data(), 1, seed.size(), file) != seed.size()) {
      std::fprintf(stderr, "could not write %s\n", path.c_str());
      if (file) std::fclose(file);
      return false;
    }
    std::fclose(file);
  }
  return true;
}

// pakOk, or the code of the open, add or write-back that failed.
TPakError AddSession(const std::string& path,
                     const std::vector<std::pair<std::string, std::string>>& members) {
  TPakError error = pakOk;
  auto pak = TPakFile::Init(std::make_unique<TDosStream>(path, stOpen), &error);
  if (!pak) return error;
  for (const auto& [name, data] : members) {
    TTextStream source(data);
    if (const TPakError added = pak->Add(DosToPakName(name), &source); added != pakOk) return added;
  }
  return pak->Flush();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: %s CORPUS-FOLDER [MEDIA-CORPUS-FOLDER]\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  const std::vector<std::vector<std::vector<std::pair<std::string, std::string>>>> archives = {
      {{}},
      {{{"A/B.TXT", "hello"}}},
      {{{"maps/e1m1.bsp", std::string(300, 'm')}, {"sound/x.wav", "RIFF"}, {"EMPTY", ""}}},
      {{{"B", "first"}, {"A", "second"}, {"B", "replaced"}}},
      {{{"one", "1"}}, {{"two", "22"}, {"three", "333"}}},
  };
  int number = 0;
  for (const auto& sessions : archives) {
    const std::string path = folder + "/seed" + std::to_string(number++) + ".pak";
    { TDosStream create(path, stCreate); }
    for (const auto& members : sessions) {
      if (const TPakError error = AddSession(path, members); error != pakOk) {
        std::fprintf(stderr, "could not write %s: %s\n", path.c_str(), PakErrorText(error).data());
        return 1;
      }
    }
  }
  return argc == 3 && !WriteMediaSeeds(argv[2]) ? 1 : 0;
}
