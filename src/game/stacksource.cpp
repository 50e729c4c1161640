/*
 * Gives the default size answer: the listed size, with error cleared.
 */
#include "game/stacksource.h"

std::int64_t TStackSource::Size(const TSourceFile& file, std::string& error) const {
  error.clear();
  return file.Size;
}
