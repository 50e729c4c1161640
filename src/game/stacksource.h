// TStackSource: one place of an engine's search path, a pack (PAK or pk3)
// or a folder of loose files, opened for reading: the files it holds, as the
// engine reads their names, and their bytes on request.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

enum class TSourceKind : std::uint8_t { Pak, Pk3, Folder };

struct TSourceFile {
  std::string Name;  // as the engine reads it: a member's name, a path below the folder
  // Bytes; -1 for a loose file until Size() asks the file system.
  std::int64_t Size = -1;
  // Where the bytes are: a PAK member's position, a pk3 entry's index.
  std::uint64_t Locator = 0;
};

// Takes the bytes of a file a block at a time; false stops the reading.
using TByteSink = std::function<bool(std::span<const char>)>;

class TStackSource {
 public:
  TStackSource(TSourceKind kind, std::string path) : kind_(kind), path_(std::move(path)) {}
  virtual ~TStackSource() = default;
  TStackSource(const TStackSource&) = delete;
  TStackSource& operator=(const TStackSource&) = delete;

  TSourceKind Kind() const { return kind_; }
  // The pack's path relative to the base directory ("mod/pak0.pak"), or the
  // folder's with a trailing '/' ("mod/").
  const std::string& Path() const { return path_; }
  // In the order the engine finds them: of files it takes for one name, the
  // one it reads comes first.
  const std::vector<TSourceFile>& Files() const { return files_; }

  // The file's size in bytes, -1 when it cannot be told (error says why).
  virtual std::int64_t Size(const TSourceFile& file, std::string& error) const;
  // Hands the file's bytes to sink; false with error set when they cannot be
  // read whole (or sink said stop, error then empty).
  virtual bool Read(const TSourceFile& file, const TByteSink& sink, std::string& error) const = 0;

 protected:
  std::vector<TSourceFile> files_;

 private:
  TSourceKind kind_;
  std::string path_;
};
