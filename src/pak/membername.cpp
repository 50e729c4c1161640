/*
 * Normalises the separators and leading "./" of a name before judging it, so the check sees the
 * text that would be stored; a name read back gets its separators turned but no check.
 */
#include "pak/membername.h"

#include <algorithm>

TCleanName CleanMemberName(std::string_view text) {
  TCleanName clean;
  clean.Name.assign(text);
  std::replace(clean.Name.begin(), clean.Name.end(), '\\', '/');
  std::size_t start = 0;
  while (clean.Name.compare(start, 2, "./") == 0) start += 2;
  clean.Name.erase(0, start);
  clean.Status = CheckMemberName(clean.Name);
  return clean;
}

TPakError CheckMemberName(std::string_view name) {
  if (!name.empty() && name.front() == '/') return pakNameAbsolute;
  for (std::size_t start = 0;;) {
    // The end of the text closes the last component, so "maps/" yields "maps" and then an empty
    // one, and is refused.
    const std::size_t end = std::min(name.find('/', start), name.size());
    const std::string_view component = name.substr(start, end - start);
    if (component.empty() || component == "." || component == "..") return pakNameBadComponent;
    if (end == name.size()) break;
    start = end + 1;
  }
  if (name.size() > pakNameSize) return pakNameTooLong;
  return pakOk;
}

std::string StoredNamePath(const TPakName& name) {
  std::string path(name.begin(), std::find(name.begin(), name.end(), '\0'));
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}
