// Files for tests that work in a temporary folder: the folder itself, whole-file
// reads and writes, and archives assembled byte by byte without the engine.
// Header-only, so that the tests of the operations, which link no support
// library, share it too.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

// A fresh folder of the given name in the system's temporary folder, made the
// working directory from Enter until Leave, which removes it.
class TWorkFolder {
 public:
  void Enter(const std::string& name) {
    folder_ = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
  }
  void Leave() {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(folder_);
  }
  const std::filesystem::path& Path() const { return folder_; }

 private:
  std::filesystem::path folder_;
  std::filesystem::path previous_;
};

struct TArchiveFiles {
  struct TMember {
    std::string Name;
    std::string Data;
  };

  static void WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
  }
  static std::string ReadFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Every regular file below the folder, by its path below it, with its bytes.
  static std::map<std::string, std::string> FilesBelow(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
      if (!entry.is_regular_file()) continue;
      files[std::filesystem::relative(entry.path(), folder).string()] =
          ReadFile(entry.path().string());
    }
    return files;
  }
  // The bytes of an archive holding the members in this order, directory last.
  static std::string PakBytes(const std::vector<TMember>& members) {
    std::string data;
    std::string directory;
    std::int32_t position = 12;
    for (const TMember& member : members) {
      std::string entry = member.Name;
      entry.resize(56, '\0');
      entry += Int32(position) + Int32(static_cast<std::int32_t>(member.Data.size()));
      directory += entry;
      data += member.Data;
      position += static_cast<std::int32_t>(member.Data.size());
    }
    return "PACK" + Int32(position) + Int32(static_cast<std::int32_t>(directory.size())) + data +
           directory;
  }
  static std::string Int32(std::int32_t value) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
      bytes[i] = static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF);
    return bytes;
  }
};
