// Zip archives (pk3 packs) for tests, written with libzip: each entry stored
// or deflated, in the order given. Header-only, as archive_files.h; a test
// program using it links libzip (every layer from game up does).
#pragma once

#include <unistd.h>
#include <zip.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

struct TZipMember {
  std::string Name;
  std::string Data;
  bool Deflated = true;
};

// The bytes of a zip holding the members; empty when libzip fails.
inline std::string ZipBytes(const std::vector<TZipMember>& members) {
  char path[] = "/tmp/pakdesk-zip-XXXXXX";
  const int fd = ::mkstemp(path);
  if (fd < 0) return {};
  ::close(fd);
  int code = 0;
  zip_t* archive = zip_open(path, ZIP_TRUNCATE, &code);
  bool ok = archive != nullptr;
  for (const TZipMember& member : members) {
    if (!ok) break;
    zip_source_t* source = zip_source_buffer(archive, member.Data.data(), member.Data.size(), 0);
    const zip_int64_t index = zip_file_add(archive, member.Name.c_str(), source, ZIP_FL_ENC_RAW);
    ok = index >= 0 &&
         zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                                  member.Deflated ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0) == 0;
    if (index < 0) zip_source_free(source);
  }
  if (archive != nullptr && zip_close(archive) != 0) {
    zip_discard(archive);
    ok = false;
  }
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ::unlink(path);
  return ok ? bytes : std::string();
}
