// A pk3 (a zip archive) as a stack source, read with libzip: its central
// directory checked against the local headers when opened, stored and
// deflated entries (and whatever else libzip decodes) read with their CRC
// checked. Folder entries are no files.
#pragma once

#include <memory>
#include <string>

#include "game/gameprofile.h"
#include "game/stacksource.h"

// The zip at file, shown as path; none, with error set, when it cannot be
// opened or its directory is damaged.
std::unique_ptr<TStackSource> OpenZipSource(const std::string& file, const std::string& path,
                                            std::string& error);
// The same for a zip held in memory (bytes must outlive the source): what
// the fuzz target and the tests open.
std::unique_ptr<TStackSource> OpenZipBytes(std::span<const char> bytes, const std::string& path,
                                           std::string& error);
