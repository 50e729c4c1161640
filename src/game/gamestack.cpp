#include "game/gamestack.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <set>
#include <sys/stat.h>

#include "game/foldersource.h"
#include "game/paksource.h"
#include "game/zipsource.h"
#include "pak/digeststream.h"

namespace {

// The names of a folder's entries that are files or links to files; false
// with error set when the folder cannot be read.
bool FileNames(const std::string& folder, std::vector<std::string>& names, std::string& error) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) {
    error = std::strerror(errno);
    return false;
  }
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (entry->d_type == DT_REG) {
      names.push_back(name);
    } else if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
      struct stat status;
      if (::fstatat(::dirfd(dir), name.c_str(), &status, 0) == 0 && S_ISREG(status.st_mode))
        names.push_back(name);
    }
  }
  ::closedir(dir);
  return true;
}

bool IsZipName(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return false;
  return AsciiLower(name.substr(dot + 1)) != "pak";
}

// A mod is named as one folder of the base directory.
bool IsFolderName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

}  // namespace

std::unique_ptr<TGameStack> TGameStack::Open(const std::string& baseDir, const std::string& mod,
                                             const TGameProfile& profile,
                                             std::vector<TStackProblem>& problems,
                                             std::string& error) {
  if (!mod.empty() && !IsFolderName(mod)) {
    error = "a mod is the name of one folder in the base directory: " + mod;
    return nullptr;
  }
  std::vector<std::string> folders{std::string(profile.BaseFolder)};
  if (!mod.empty() && mod != profile.BaseFolder) folders.push_back(mod);
  std::unique_ptr<TGameStack> stack(new TGameStack(profile));
  // The mod's sources come first; each folder's are gathered in search order.
  for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) {
    const std::string full = baseDir + "/" + *folder;
    std::vector<std::string> names;
    std::string why;
    if (!FileNames(full, names, why)) {
      error = why + " (" + full + ")";
      return nullptr;
    }
    std::vector<std::unique_ptr<TStackSource>> packs;
    std::set<std::string> packNames;
    for (const std::string& name : PackLoadOrder(names, profile)) {
      const std::string path = *folder + "/" + name;
      std::unique_ptr<TStackSource> pack =
          IsZipName(name) ? OpenZipSource(full + "/" + name, path, why)
                          : OpenPakSource(full + "/" + name, path, profile, why);
      const bool numberedRunEnds = profile.Packs == TPackRule::NumberedUntilGap &&
                                   (!pack || pack->Files().empty());
      if (!pack) problems.push_back({path, why});
      if (numberedRunEnds) break;
      if (!pack) continue;
      packNames.insert(name);
      packs.push_back(std::move(pack));
    }
    std::unique_ptr<TStackSource> loose = OpenFolderSource(full, *folder + "/", packNames, why);
    if (!loose) {
      error = why + " (" + full + ")";
      return nullptr;
    }
    if (profile.LooseFirst) stack->sources_.push_back(std::move(loose));
    for (auto pack = packs.rbegin(); pack != packs.rend(); ++pack)
      stack->sources_.push_back(std::move(*pack));
    if (!profile.LooseFirst) stack->sources_.push_back(std::move(loose));
  }
  stack->Merge();
  return stack;
}

std::unique_ptr<TGameStack> TGameStack::OfPacks(const std::vector<std::string>& packs,
                                                const TGameProfile& profile, std::string& error) {
  std::unique_ptr<TGameStack> stack(new TGameStack(profile));
  for (auto pack = packs.rbegin(); pack != packs.rend(); ++pack) {
    std::string why;
    std::unique_ptr<TStackSource> source = IsZipName(*pack)
                                               ? OpenZipSource(*pack, *pack, why)
                                               : OpenPakSource(*pack, *pack, profile, why);
    if (!source) {
      error = why + " (" + *pack + ")";
      return nullptr;
    }
    stack->sources_.push_back(std::move(source));
  }
  stack->Merge();
  return stack;
}

void TGameStack::Merge() {
  std::size_t total = 0;
  for (const auto& source : sources_) total += source->Files().size();
  byKey_.reserve(total);
  for (int s = 0; s < static_cast<int>(sources_.size()); ++s) {
    const auto& files = sources_[static_cast<std::size_t>(s)]->Files();
    for (int f = 0; f < static_cast<int>(files.size()); ++f) {
      const std::string& name = files[static_cast<std::size_t>(f)].Name;
      const auto [place, added] = byKey_.try_emplace(StackKey(name, profile_), files_.size());
      if (added) files_.push_back({name, {}});
      files_[place->second].Copies.push_back({s, f});
    }
  }
  std::sort(files_.begin(), files_.end(),
            [](const TStackFile& a, const TStackFile& b) { return a.Name < b.Name; });
  for (std::size_t i = 0; i < files_.size(); ++i) byKey_[StackKey(files_[i].Name, profile_)] = i;
}

std::optional<TStackFile> TGameStack::Find(std::string_view name) const {
  const auto place = byKey_.find(StackKey(name, profile_));
  if (place == byKey_.end()) return std::nullopt;
  TStackFile found = files_[place->second];
  if (profile_.LooseNames == TLooseNames::ExactThenLower) {
    // A loose file is opened by the name asked for, or by that name in lower
    // case; packs match it without case.
    const std::string lower = AsciiLower(name);
    std::erase_if(found.Copies, [&](const TStackCopy& copy) {
      const std::string& stored = FileOf(copy).Name;
      return SourceOf(copy).Kind() == TSourceKind::Folder && stored != name && stored != lower;
    });
    if (found.Copies.empty()) return std::nullopt;
    found.Name = FileOf(found.Copies.front()).Name;
  }
  return found;
}

const TStackSource& TGameStack::SourceOf(const TStackCopy& copy) const {
  return *sources_[static_cast<std::size_t>(copy.Source)];
}

const TSourceFile& TGameStack::FileOf(const TStackCopy& copy) const {
  return SourceOf(copy).Files()[static_cast<std::size_t>(copy.File)];
}

std::string TGameStack::CopyText(const TStackCopy& copy) const {
  const TStackSource& source = SourceOf(copy);
  if (source.Kind() == TSourceKind::Folder) return source.Path() + FileOf(copy).Name;
  return source.Path();
}

std::int64_t TGameStack::Size(const TStackCopy& copy, std::string& error) const {
  const TSourceFile& file = FileOf(copy);
  if (file.Size >= 0) {
    error.clear();
    return file.Size;
  }
  return SourceOf(copy).Size(file, error);
}

bool TGameStack::Read(const TStackCopy& copy, const TByteSink& sink, std::string& error) const {
  return SourceOf(copy).Read(FileOf(copy), sink, error);
}

std::optional<std::string> TGameStack::ReadAll(const TStackCopy& copy, std::size_t limit,
                                               std::string& error) const {
  const std::int64_t size = Size(copy, error);
  if (size < 0) return std::nullopt;
  if (static_cast<std::uint64_t>(size) > limit) {
    error = "file too large";
    return std::nullopt;
  }
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(size));
  const bool read = Read(
      copy,
      [&](std::span<const char> block) {
        if (bytes.size() + block.size() > limit) return false;
        bytes.append(block.data(), block.size());
        return true;
      },
      error);
  if (!read) {
    if (error.empty()) error = "file too large";
    return std::nullopt;
  }
  return bytes;
}

std::optional<std::string> CopySha256(const TGameStack& stack, const TStackCopy& copy,
                                      std::string& error) {
  TDigestStream digest;
  const bool read = stack.Read(
      copy,
      [&](std::span<const char> block) {
        digest.Write(block.data(), static_cast<std::uint32_t>(block.size()));
        return digest.Status == stOk;
      },
      error);
  std::optional<std::string> hex = read ? digest.Hex() : std::nullopt;
  if (!hex && error.empty()) error = "out of memory";
  return hex;
}
