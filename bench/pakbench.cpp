// pakbench: whole-process archive operations for bench/run to time against cp
// and tar. Each command does what pakdesk's engine does for the same job.
//   pakbench pack ARCHIVE DIR LIST     new archive of the files named in LIST (paths under DIR)
//   pakbench add ARCHIVE FILE NAME     open or start ARCHIVE, add FILE as NAME, write back
//   pakbench extract ARCHIVE NAME DEST extract one member into DEST
//   pakbench list ARCHIVE              open, print the directory lines, close
//   pakbench extract-all ARCHIVE DIR   extract every member into DIR by its base name
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "runtime/formatstr.h"
#include "runtime/stream.h"
#include "ops/wildcard.h"
#include "pak/pakfile.h"

namespace {

int Fail(const std::string& what) {
  std::fprintf(stderr, "pakbench: %s: %s\n", what.c_str(), PakErrorText(PakError).data());
  return 1;
}

std::unique_ptr<TPakFile> OpenOrStart(const std::string& path) {
  auto stream = std::make_unique<TDosStream>(path, stOpen);
  if (stream->Status != stOk) stream = std::make_unique<TDosStream>(path, stCreateNew);
  return TPakFile::Init(std::move(stream));
}

bool AddFile(TPakFile& pak, const std::string& file, const std::string& name) {
  TDosStream source(file, stOpenRead);
  if (source.Status != stOk) {
    std::fprintf(stderr, "pakbench: can't open %s\n", file.c_str());
    return false;
  }
  pak.Add(DosToPakName(name), &source);
  return PakError == pakOk;
}

int Pack(const std::string& archive, const std::string& dir, const std::string& list) {
  { TDosStream create(archive, stCreate); }
  auto pak = OpenOrStart(archive);
  if (!pak) return Fail(archive);
  std::ifstream names(list);
  for (std::string name; std::getline(names, name);)
    if (!AddFile(*pak, dir + "/" + name, name)) return Fail(name);
  return pak->Flush() ? 0 : Fail(archive);
}

int Add(const std::string& archive, const std::string& file, const std::string& name) {
  auto pak = OpenOrStart(archive);
  if (!pak) return Fail(archive);
  if (!AddFile(*pak, file, name)) return Fail(file);
  return pak->Flush() ? 0 : Fail(archive);
}

int Extract(const std::string& archive, const std::string& name, const std::string& dest) {
  auto pak = TPakFile::Init(std::make_unique<TDosStream>(archive, stOpenRead));
  if (!pak) return Fail(archive);
  TDosStream out(dest, stCreate);
  pak->Extract(DosToPakName(name), out);
  return PakError == pakOk ? 0 : Fail(name);
}

int List(const std::string& archive) {
  auto pak = TPakFile::Init(std::make_unique<TDosStream>(archive, stOpenRead));
  if (!pak) return Fail(archive);
  std::ios::sync_with_stdio(false);
  pak->Index().ForEach([](const TPakEntry& e) {
    std::cout << FormatStr("%-56s %8d %8d", {PakToDosName(e.Name, false), e.Position, e.Length})
              << '\n';
  });
  return 0;
}

int ExtractAll(const std::string& archive, const std::string& dir) {
  auto pak = TPakFile::Init(std::make_unique<TDosStream>(archive, stOpenRead));
  if (!pak) return Fail(archive);
  int failures = 0;
  pak->Index().ForEach([&](const TPakEntry& e) {
    const std::string name = PakToDosName(e.Name, true);
    const std::string base = StripPath(name);
    if (!MatchWildcard(base, "*.*")) return;
    TDosStream out(dir + "/" + base, stCreate);
    pak->Extract(DosToPakName(name), out);
    if (out.Status != stOk || PakError != pakOk) ++failures;
  });
  return failures == 0 ? 0 : Fail("extract-all");
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 4 && args[0] == "pack") return Pack(args[1], args[2], args[3]);
  if (args.size() == 4 && args[0] == "add") return Add(args[1], args[2], args[3]);
  if (args.size() == 4 && args[0] == "extract") return Extract(args[1], args[2], args[3]);
  if (args.size() == 2 && args[0] == "list") return List(args[1]);
  if (args.size() == 3 && args[0] == "extract-all") return ExtractAll(args[1], args[2]);
  std::fprintf(stderr, "usage: pakbench pack|add|extract|list|extract-all ...\n");
  return 2;
}
