// Writes seeds of the media fuzz target into the folder given: one valid
// member of each format the viewer reads, and hostile wads, maps, models and
// sprites, each behind the byte that picks its reader.
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "support/media_fixtures.h"

namespace {

// Members that each break one of a reader's rules, for the fuzzer to start from.
std::vector<std::pair<int, Bytes>> HostileSeeds() {
  Bytes overlapping = WadFile({{"A", 'B', LmpPicture(2, 2)}, {"B", 'B', LmpPicture(2, 2)}});
  overlapping[overlapping.size() - 32] = 12;  // B's offset: A's bytes
  Bytes pastTheEnd = WadFile({{"A", 'B', LmpPicture(2, 2)}});
  pastTheEnd[8] = 0xF0;  // the directory's offset
  Bytes textureOffset = QuakeBspWithTextures("", {Miptex("a", 8, 8)});
  textureOffset[textureOffset.size() - 125 - 4 + 1] = 0x7F;  // its offset in the lump
  Bytes skinCount = MdlWithSkins(8, 4, 2);
  skinCount[48] = 0xFF, skinCount[49] = 0xFF;  // 65,535 skins
  Bytes cutSprite = SprWithFrames();
  cutSprite.resize(cutSprite.size() - 5);
  Bytes frameSize = SprWithFrames();
  frameSize[36 + 4 + 8] = 0xFF, frameSize[36 + 4 + 9] = 0xFF;  // a frame 65,535 wide
  return {{14, overlapping}, {14, pastTheEnd}, {15, textureOffset},
          {16, skinCount},   {18, cutSprite},  {18, frameSize}};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: media_fuzz_corpus FOLDER\n";
    return 2;
  }
  std::vector<std::pair<int, Bytes>> seeds{
      {0, LmpPicture(7, 5)},
      {1, WalTexture(16, 8)},
      {2, PcxPicture(6, 4, false)},
      {3, TgaPicture(5, 3, true)},
      {4, WavSound(2, 22050, 16, 64)},
      {5, MdlModel()},
      {6, Md2Model()},
      {7, Quake1Bsp()},
      {8, SprSprite()},
      {14, WadFile({{"PALETTE", '@', Bytes(768, 7)},
                    {"BAR", 'B', LmpPicture(8, 2)},
                    {"CONCHARS", 'D', IndexPattern(128, 128)},
                    {"WALL", 'D', Miptex("wall", 16, 16)}})},
      {15, QuakeBspWithTextures("{\n\"classname\" \"worldspawn\"\n}\n",
                                {Miptex("+0lava", 16, 16), Miptex("{grate", 8, 8)})},
      {15, Quake2BspWithTextures({"e1u1/floor", "e1u1/wall", "e1u1/floor"})},
      {16, MdlWithSkins(8, 4, 2)},
      {17, Md2WithSkins({"models/a/skin.pcx", "models/a/pain.pcx"})},
      {18, SprWithFrames()},
      {19, WavOfSamples(2, 16, {0, 100, -100, 32767, -32768, 5})},
      {20, Miptex("{fence", 8, 8)},
  };
  const std::vector<std::pair<int, Bytes>> hostile = HostileSeeds();
  seeds.insert(seeds.end(), hostile.begin(), hostile.end());
  for (std::size_t i = 0; i < seeds.size(); ++i) {
    std::ofstream out(std::string(argv[1]) + "/format" + std::to_string(i), std::ios::binary);
    out.put(static_cast<char>(seeds[i].first));
    out.write(reinterpret_cast<const char*>(seeds[i].second.data()),
              static_cast<std::streamsize>(seeds[i].second.size()));
  }
  return 0;
}
