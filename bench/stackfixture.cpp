// The game folder bench/run's stack group lists (pakbench stack-game): id1 with pak0.pak to
// pak9.pak (3,000 members each, every pack overriding 500 of the one before) and 5,000 loose files
// in 50 folders; a mod "mod" with pak0.pak to pak4.pak and zzz0.pk3 to zzz4.pk3 (1,000 files each,
// stored) and 5,000 loose files: 20 packs, 50,000 copies. Paks are laid out byte by byte, pk3s
// written with libzip.
#include "stackfixture.h"

#include <zip.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Lowest byte first: 12 becomes 0C 00 00 00. The shift is done on the unsigned value, so a
// negative number brings no sign bits along.
void Put32(std::string& out, std::int32_t value) {
  for (int i = 0; i < 4; ++i)
    out += static_cast<char>(static_cast<std::uint32_t>(value) >> (8 * i));
}

bool WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

std::string Content(const std::string& name) { return "data of " + name + "\n"; }

// Data and directory grow side by side; the header comes last because it holds the directory's
// place and size. A directory entry takes 64 bytes: the name padded with zeros to 56, then
// position and length.
bool WritePak(const std::filesystem::path& path, const std::vector<std::string>& names) {
  std::string data, directory;
  // The data starts behind the 12-byte header, four letters and two 32-bit numbers. After the loop
  // position is 12 plus the size of the data, which is where the directory begins.
  std::int32_t position = 12;
  for (const std::string& name : names) {
    const std::string bytes = Content(name);
    data += bytes;
    std::string field = name;
    field.resize(56, '\0');
    directory += field;
    Put32(directory, position);
    Put32(directory, static_cast<std::int32_t>(bytes.size()));
    position += static_cast<std::int32_t>(bytes.size());
  }
  std::string header = "PACK";
  Put32(header, position);
  Put32(header, static_cast<std::int32_t>(directory.size()));
  return WriteFile(path, header + data + directory);
}

bool WriteZip(const std::filesystem::path& path, const std::vector<std::string>& names) {
  int code = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (archive == nullptr) return false;
  // libzip keeps pointers to these buffers and reads them in zip_close, so the strings must live
  // until then. The reserve stops push_back from moving the earlier ones.
  std::vector<std::string> contents;
  contents.reserve(names.size());
  for (const std::string& name : names) {
    contents.push_back(Content(name));
    zip_source_t* source =
        zip_source_buffer(archive, contents.back().data(), contents.back().size(), 0);
    const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_RAW);
    if (index < 0) return false;
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
  }
  return zip_close(archive) == 0;
}

std::vector<std::string> Names(const std::string& folder, int first, int count) {
  std::vector<std::string> names;
  for (int i = first; i < first + count; ++i)
    names.push_back(folder + "/" + std::to_string(i / 100) + "/file" + std::to_string(i) + ".lmp");
  return names;
}

}  // namespace

int WriteStackGame(const std::string& dir) {
  const std::filesystem::path base = dir;
  bool ok = true;
  // 3,000 names in steps of 2,500 make neighbours overlap: pak0 holds 0 to 2999 and pak1 2500 to
  // 5499, with 500 in both. After a failure the && skips the remaining writes.
  for (int i = 0; i < 10; ++i)
    ok = ok && WritePak(base / "id1" / ("pak" + std::to_string(i) + ".pak"),
                        Names("gfx", i * 2500, 3000));
  for (int i = 0; i < 5; ++i) {
    ok = ok && WritePak(base / "mod" / ("pak" + std::to_string(i) + ".pak"),
                        Names("maps", i * 1000, 1000));
    ok = ok && WriteZip(base / "mod" / ("zzz" + std::to_string(i) + ".pk3"),
                        Names("sound", i * 1000, 1000));
  }
  // Both folders get the same 5,000 names, so each loose file of the mod has a namesake in id1.
  for (const char* folder : {"id1", "mod"})
    for (const std::string& name : Names("progs", 0, 5000))
      ok = ok && WriteFile(base / folder / name, Content(name));
  if (!ok) std::fprintf(stderr, "pakbench: could not write the game folder %s\n", dir.c_str());
  return ok ? 0 : 1;
}
