// Fixtures for the stack's tests: game folders laid out on disk from paks
// (the engine's fixtures) and zips (support/zip_files.h).
#pragma once

#include <string>

#include "pak/pak_fixtures.h"
#include "support/zip_files.h"

// Writes bytes to dir/path, making its folders.
void PlaceFile(const TempDir& dir, const std::string& path, const std::string& bytes);
