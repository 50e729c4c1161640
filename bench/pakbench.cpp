// pakbench: whole-process archive operations for bench/run to time against cp
// and tar. Each command runs pakdesk's own operation for the same job (the
// archive model, AddFile, ExtractMember, ExtractFiles, the list line), with a
// reporter that shows nothing.
//   pakbench pack ARCHIVE DIR LIST     new archive of the files named in LIST (paths under DIR)
//   pakbench add ARCHIVE FILE NAME     open or start ARCHIVE, add FILE as NAME, write back
//   pakbench extract ARCHIVE NAME DEST extract one member into DEST
//   pakbench list ARCHIVE              open, print the directory lines, close
//   pakbench extract-all ARCHIVE DIR   extract every member into DIR by its base name
//   pakbench holed ARCHIVE LIVE COUNT  new archive of LIVE cut into COUNT members, each behind
//                                      an unused gap of its own size and on a 4 KiB block when
//                                      as large as the engine puts there (written without it)
//   pakbench compact ARCHIVE           open, compact, close
//   pakbench delete ARCHIVE NAME       open, delete NAME, write back
//   pakbench rename ARCHIVE OLD NEW    open, rename OLD to NEW, write back
//   pakbench game DIR MAPS             a game folder for --deps: DIR/id1/pak0.pak with the
//                                      sounds, models and sky the maps ask for, and the mod
//                                      DIR/mod/ of MAPS loose maps of 1 MiB and a progs.dat;
//                                      each map asks for one sound that nothing provides
//   pakbench stack-game DIR            the game folder --stack lists: 20 packs and 50,000
//                                      copies (stackfixture.cpp)
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "counting_reporter.h"
#include "ops/addfile.h"
#include "ops/archive.h"
#include "ops/extract.h"
#include "ops/listing.h"
#include "stackfixture.h"
#include "support/reference_files.h"

namespace {

int Fail(const std::string& what) {
  std::fprintf(stderr, "pakbench: %s failed\n", what.c_str());
  return 1;
}

// Opens the archive as pakdesk does (created when missing, locked).
std::unique_ptr<TArchive> Open(const std::string& path, TCountingReporter& reporter) {
  return TArchive::Open(path, reporter);
}

int Pack(const std::string& archive, const std::string& dir, const std::string& list) {
  std::remove(archive.c_str());
  TCountingReporter reporter;
  auto pak = Open(archive, reporter);
  if (!pak) return Fail(archive);
  std::ifstream names(list);
  for (std::string name; std::getline(names, name);) {
    AddFile(*pak, reporter, dir + "/" + name, name);
    if (reporter.Failures != 0) return Fail(name);
  }
  return pak->WriteBack(reporter) ? 0 : Fail(archive);
}

int Add(const std::string& archive, const std::string& file, const std::string& name) {
  TCountingReporter reporter;
  auto pak = Open(archive, reporter);
  if (!pak) return Fail(archive);
  AddFile(*pak, reporter, file, name);
  if (reporter.Failures != 0) return Fail(file);
  return pak->WriteBack(reporter) ? 0 : Fail(archive);
}

int Extract(const std::string& archive, const std::string& name, const std::string& dest) {
  TCountingReporter reporter;
  auto pak = Open(archive, reporter);
  if (!pak) return Fail(archive);
  const TPakEntry* entry = pak->Index().Find(DosToPakName(name));
  if (entry == nullptr) return Fail(name);
  ExtractMember(*pak, reporter, *entry, name, dest);
  return reporter.Failures == 0 ? 0 : Fail(name);
}

int List(const std::string& archive) {
  TCountingReporter reporter;
  auto pak = Open(archive, reporter);
  if (!pak) return Fail(archive);
  std::ios::sync_with_stdio(false);
  WriteListing(pak->Index(), std::cout);
  return 0;
}

int ExtractAll(const std::string& archive, const std::string& dir) {
  TCountingReporter reporter;
  auto pak = Open(archive, reporter);
  if (!pak) return Fail(archive);
  ExtractFiles(*pak, reporter, "*.*", dir);
  return reporter.Failures == 0 ? 0 : Fail("extract-all");
}

// Gap, member, gap, member ...: half of the archive's body unused, as many
// replaced members leave it.
int Holed(const std::string& archive, const std::string& live, int count) {
  TDosStream source(live, stOpenRead);
  TDosStream out(archive, stCreate);
  const std::int64_t total = source.GetSize();
  if (source.Status != stOk || out.Status != stOk || count <= 0 || total % count != 0)
    return Fail(live);
  const std::int64_t length = total / count;
  const std::vector<unsigned char> gap(static_cast<std::size_t>(length), 0xEE);
  std::vector<TPakEntry> entries;
  out.Seek(static_cast<std::int64_t>(pakHeaderSize));
  const std::vector<unsigned char> padding(static_cast<std::size_t>(memberBlock), 0xEE);
  for (int i = 0; i < count; ++i) {
    out.Write(gap.data(), static_cast<std::uint32_t>(length));
    const std::int64_t at = MemberPlaceFrom(out.GetPos(), length);
    out.Write(padding.data(), static_cast<std::uint32_t>(at - out.GetPos()));
    TPakEntry entry;
    entry.Name = DosToPakName("member" + std::to_string(i) + ".bin");
    entry.Position = static_cast<std::int32_t>(out.GetPos());
    entry.Length = static_cast<std::int32_t>(length);
    entries.push_back(entry);
    if (TPakFile::CopyBlocks(source, out, pakCopyBlockSize, length) != pakOk) return Fail(live);
  }
  TPakHeader header;
  header.DirOffset = static_cast<std::int32_t>(out.GetPos());
  header.DirLength = static_cast<std::int32_t>(entries.size() * pakEntrySize);
  for (const TPakEntry& entry : entries) {
    std::array<unsigned char, pakEntrySize> bytes{};
    EncodeEntry(entry, bytes.data());
    out.Write(bytes.data(), bytes.size());
  }
  std::array<unsigned char, pakHeaderSize> bytes{};
  EncodeHeader(header, bytes.data());
  out.Seek(0);
  out.Write(bytes.data(), bytes.size());
  return out.Status == stOk ? 0 : Fail(archive);
}

int Compact(const std::string& archive) {
  auto pak = TPakFile::Init(std::make_unique<TDosStream>(archive, stOpen));
  if (!pak) return Fail(archive);
  return pak->Compact().Ok() ? 0 : Fail(archive);
}

int Delete(const std::string& archive, const std::string& name) {
  auto pak = TPakFile::Init(std::make_unique<TDosStream>(archive, stOpen));
  if (!pak) return Fail(archive);
  if (pak->Delete(DosToPakName(name)) != pakOk) return Fail(name);
  return pak->Flush() == pakOk ? 0 : Fail(archive);
}

int Rename(const std::string& archive, const std::string& from, const std::string& to) {
  auto pak = TPakFile::Init(std::make_unique<TDosStream>(archive, stOpen));
  if (!pak) return Fail(archive);
  if (pak->Rename({{DosToPakName(from), DosToPakName(to)}}) != pakOk) return Fail(from);
  return pak->Flush() == pakOk ? 0 : Fail(archive);
}

bool WriteWhole(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  return static_cast<bool>(out);
}

// A map's entities as a mapper's would be: lights and monsters that name
// nothing, doors of its own brush models with their sounds, ambient sounds,
// models, the sky, a changelevel to the next map.
std::string MapEntities(int map, int maps) {
  std::string text =
      "{\n\"classname\" \"worldspawn\"\n\"sky\" \"sky1\"\n\"wad\" \"gfx/base.wad\"\n}\n";
  const auto entity = [&](const std::string& pairs) { text += "{\n" + pairs + "}\n"; };
  for (int i = 0; i < 300; ++i)
    entity("\"classname\" \"light\"\n\"origin\" \"" + std::to_string(i * 16) +
           " 128 64\"\n\"light\" \"300\"\n");
  for (int i = 0; i < 100; ++i)
    entity("\"classname\" \"monster_army\"\n\"origin\" \"0 " + std::to_string(i * 32) +
           " 24\"\n\"angle\" \"90\"\n");
  for (int i = 0; i < 30; ++i)
    entity("\"classname\" \"func_door\"\n\"model\" \"*" + std::to_string(i + 1) +
           "\"\n\"noise1\" \"doors/d" + std::to_string(i % 10) + ".wav\"\n");
  for (int i = 0; i < 40; ++i)
    entity("\"classname\" \"ambient_generic\"\n\"noise\" \"ambience/a" + std::to_string(i) +
           ".wav\"\n");
  for (int i = 0; i < 20; ++i)
    entity("\"classname\" \"misc_model\"\n\"model\" \"progs/m" + std::to_string(i) + ".mdl\"\n");
  entity("\"classname\" \"ambient_generic\"\n\"noise\" \"ambience/gone" + std::to_string(map) +
         ".wav\"\n");
  entity("\"classname\" \"trigger_changelevel\"\n\"model\" \"*40\"\n\"map\" \"m" +
         std::to_string((map + 1) % maps) + "\"\n");
  return text;
}

int Game(const std::string& dir, int maps) {
  const std::string base = dir + "/base-files";
  std::vector<std::string> provided;
  for (int i = 0; i < 10; ++i) provided.push_back("sound/doors/d" + std::to_string(i) + ".wav");
  for (int i = 0; i < 40; ++i) provided.push_back("sound/ambience/a" + std::to_string(i) + ".wav");
  for (int i = 0; i < 20; ++i) provided.push_back("progs/m" + std::to_string(i) + ".mdl");
  for (const char* side : {"rt", "bk", "lf", "ft", "up", "dn"})
    provided.push_back(std::string("gfx/env/sky1") + side + ".tga");
  std::string list;
  for (const std::string& name : provided) {
    if (!WriteWhole(base + "/" + name, std::string(4096, 'x'))) return Fail(name);
    list += name + '\n';
  }
  std::filesystem::create_directories(dir + "/id1");
  if (!WriteWhole(base + ".list", list)) return Fail("the list");
  if (Pack(dir + "/id1/pak0.pak", base, base + ".list") != 0) return 1;
  std::filesystem::remove_all(base);
  std::filesystem::remove(base + ".list");
  // The rest of a map (its geometry, lighting, embedded textures), 1 MiB.
  const std::string geometry(1 << 20, '\x55');
  for (int map = 0; map < maps; ++map) {
    const std::string name = dir + "/mod/maps/m" + std::to_string(map) + ".bsp";
    const std::string bsp =
        TReferenceFiles::Map(TReferenceFiles::TMap::Quake, MapEntities(map, maps)) + geometry;
    if (!WriteWhole(name, bsp)) return Fail(name);
  }
  std::vector<std::string> strings;
  for (int i = 0; i < 2000; ++i)
    strings.push_back(
        i % 2 ? "a message of the program " + std::to_string(i)
              : provided[static_cast<std::size_t>(i / 2) % 70].substr(
                    provided[static_cast<std::size_t>(i / 2) % 70].starts_with("sound/") ? 6 : 0));
  return WriteWhole(dir + "/mod/progs.dat", TReferenceFiles::Progs(strings)) ? 0
                                                                             : Fail("progs.dat");
}

}  // namespace
int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 4 && args[0] == "pack") return Pack(args[1], args[2], args[3]);
  if (args.size() == 4 && args[0] == "add") return Add(args[1], args[2], args[3]);
  if (args.size() == 4 && args[0] == "extract") return Extract(args[1], args[2], args[3]);
  if (args.size() == 2 && args[0] == "list") return List(args[1]);
  if (args.size() == 3 && args[0] == "extract-all") return ExtractAll(args[1], args[2]);
  if (args.size() == 4 && args[0] == "holed") return Holed(args[1], args[2], std::stoi(args[3]));
  if (args.size() == 2 && args[0] == "compact") return Compact(args[1]);
  if (args.size() == 3 && args[0] == "delete") return Delete(args[1], args[2]);
  if (args.size() == 4 && args[0] == "rename") return Rename(args[1], args[2], args[3]);
  if (args.size() == 3 && args[0] == "game") return Game(args[1], std::stoi(args[2]));
  if (args.size() == 2 && args[0] == "stack-game") return WriteStackGame(args[1]);
  std::fprintf(
      stderr,
      "usage: pakbench pack|add|extract|list|extract-all|holed|compact|delete|rename|game|\n"
      "stack-game ...\n");
  return 2;
}
