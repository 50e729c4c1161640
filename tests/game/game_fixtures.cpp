/*
 * Writes one fixture file, first creating the parent folders that its path needs.
 */
#include "game/game_fixtures.h"

#include <filesystem>

void PlaceFile(const TempDir& dir, const std::string& path, const std::string& bytes) {
  const std::filesystem::path full = dir.Path(path);
  std::filesystem::create_directories(full.parent_path());
  WriteFileBytes(full.string(), bytes);
}
