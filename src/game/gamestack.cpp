/*
 * Builds a search path from a game's folders or from a plain list of packs, and merges what its
 * sources hold into one sorted table of names. Open and OfPacks both fill sources_ in search order
 * and end in Merge, which derives files_ and byKey_ from it. A TStackCopy is a pair of places, a
 * source and a file in it, so the sources and their file lists must keep their order once Merge
 * has run. Find hands out such copies; sizes, bytes and digests are then fetched through them from
 * the source.
 */
#include "game/gamestack.h"

#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>
#include <sys/stat.h>

#include "game/foldersource.h"
#include "game/paksource.h"
#include "game/zipsource.h"
#include "pak/digeststream.h"
#include "runtime/workpool.h"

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
    // Some file systems give no type in the entry, so an unknown one is looked up like a link.
    // With flags 0 fstatat follows links: a link to a file counts by the link's own name, one to a
    // folder or to nothing is left out.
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

// Picks the reader by extension, in any case: "PAK0.PAK" and a name without a dot go to the PAK
// reader, "a.pk3" to the zip reader.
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

// A folder that cannot be read makes the whole call fail, while a pack that cannot be opened is
// only noted in problems. Folders and packs are first listed in full, then opened in two rounds,
// and at the end moved into sources_ in search order, so the order in which jobs finish has no
// effect.
std::unique_ptr<TGameStack> TGameStack::Open(const std::string& baseDir, const std::string& mod,
                                             const TGameProfile& profile,
                                             std::vector<TStackProblem>& problems,
                                             std::string& error) {
  if (!mod.empty() && !IsFolderName(mod)) {
    error = "a mod is the name of one folder in the base directory: " + mod;
    return nullptr;
  }
  // "game/" and "game" are one folder; its paths are written with one '/'.
  std::string base = baseDir;
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  std::vector<std::string> folders{std::string(profile.BaseFolder)};
  // Naming the base folder itself as the mod adds nothing, else its sources would be in the stack
  // twice.
  if (!mod.empty() && mod != profile.BaseFolder) folders.push_back(mod);
  // The constructor is private, so std::make_unique could not call it.
  std::unique_ptr<TGameStack> stack(new TGameStack(profile));
  // Each folder's packs, then its loose files, are opened on the work pool,
  // each a job of its own; what they found is taken in the engine's order.
  struct TPack {
    std::string Name, Path, Why;
    std::unique_ptr<TStackSource> Source;
  };
  struct TFolder {
    std::string Name, Full, Why;
    std::vector<TPack> Packs;
    std::set<std::string> Loaded;
    std::unique_ptr<TStackSource> Loose;
  };
  std::vector<TFolder> opened;
  // The mod's sources come first.
  for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) {
    TFolder& one = opened.emplace_back();
    one.Name = *folder;
    // A base of "/" is dropped here, which gives "/id1" and not "//id1".
    one.Full = (base == "/" ? "" : base) + "/" + *folder;
    std::vector<std::string> names;
    if (!FileNames(one.Full, names, one.Why)) {
      error = one.Why + " (" + one.Full + ")";
      return nullptr;
    }
    for (std::string& name : PackLoadOrder(names, profile))
      one.Packs.push_back({name, one.Name + "/" + name, "", nullptr});
  }
  // The jobs hold references to elements of opened and of each Packs, so neither vector may grow
  // from here on. The pool is declared after opened and is therefore destroyed before it.
  TWorkPool pool;
  for (TFolder& folder : opened)
    for (TPack& pack : folder.Packs)
      pool.Submit([&pack, &folder, &profile] {
        const std::string file = folder.Full + "/" + pack.Name;
        pack.Source = IsZipName(pack.Name) ? OpenZipSource(file, pack.Path, pack.Why)
                                           : OpenPakSource(file, pack.Path, profile, pack.Why);
      });
  // Source and Why are written by the jobs and may be read only after this wait.
  pool.WaitAll();
  for (TFolder& folder : opened) {
    for (TPack& pack : folder.Packs) {
      // A pack that failed is reported even where it also ends the run below; an empty one ends
      // the run without a report.
      if (!pack.Source) problems.push_back({pack.Path, pack.Why});
      // QuakeSpasm's run of numbers ends at a pak it cannot load or that holds nothing.
      if (profile.Packs == TPackRule::NumberedUntilGap &&
          (!pack.Source || pack.Source->Files().empty())) {
        // The packs after the gap were opened ahead of knowing about it and are closed again. With
        // pak0 good, pak1 empty and pak2 good, only pak0 stays, and pak2 does not enter Loaded
        // either.
        pack.Source.reset();
        for (TPack* later = &pack + 1; later != folder.Packs.data() + folder.Packs.size(); ++later)
          later->Source.reset();
        break;
      }
      if (pack.Source) folder.Loaded.insert(pack.Name);
    }
    // The loose files wait for a second round because their job takes Loaded, which is complete
    // only once this folder's packs have been gone through.
    pool.Submit([&folder] {
      folder.Loose = OpenFolderSource(folder.Full, folder.Name + "/", folder.Loaded, folder.Why);
    });
  }
  pool.WaitAll();
  for (TFolder& folder : opened) {
    if (!folder.Loose) {
      error = folder.Why + " (" + folder.Full + ")";
      return nullptr;
    }
    // With mod and id1 holding pak0 and pak1 each, loose files last gives mod's pak1, pak0 and
    // loose files, then id1's in the same order; LooseFirst moves each folder's loose files ahead
    // of its own packs, not ahead of the other folder's.
    if (profile.LooseFirst) stack->sources_.push_back(std::move(folder.Loose));
    // The last loaded is searched first.
    for (auto pack = folder.Packs.rbegin(); pack != folder.Packs.rend(); ++pack)
      if (pack->Source) stack->sources_.push_back(std::move(pack->Source));
    if (!profile.LooseFirst) stack->sources_.push_back(std::move(folder.Loose));
  }
  stack->Merge();
  return stack;
}

// Unlike Open, this gives up at the first pack it cannot read. The list is walked backwards, so
// for a.pak, b.pak the first source is b.pak.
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

// Walks the sources in search order, so the first copy met under a key is the winner and gives the
// file its name; later ones are appended behind it. A name at place 3 of source 0 and place 0 of
// source 1 gets the copies {0, 3} and {1, 0}. Runs once, after sources_ is complete.
void TGameStack::Merge() {
  std::size_t total = 0;
  for (const auto& source : sources_) total += source->Files().size();
  // The total counts shadowed copies too, so it is an upper bound and the table does not rehash
  // while it fills.
  byKey_.reserve(total);
  for (int s = 0; s < static_cast<int>(sources_.size()); ++s) {
    const auto& files = sources_[static_cast<std::size_t>(s)]->Files();
    for (int f = 0; f < static_cast<int>(files.size()); ++f) {
      const std::string& name = files[static_cast<std::size_t>(f)].Name;
      // The new file's place is the size before the push below; for a known key nothing is
      // inserted and place leads to the existing file.
      const auto [place, added] = byKey_.try_emplace(name, files_.size());
      if (added) files_.push_back({name, {}});
      files_[place->second].Copies.push_back({s, f});
    }
  }
  // Sorted through a permutation, so that the keys keep their hashes and
  // only their places change.
  std::vector<std::size_t> order(files_.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return files_[a].Name < files_[b].Name; });
  std::vector<TStackFile> sorted;
  sorted.reserve(files_.size());
  std::vector<std::size_t> place(files_.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    // order maps new place to old, place maps old to new. For files found as "b", "a", order is
    // {1, 0}, so "a" moves from 1 to 0, and byKey_ is corrected through place below.
    place[order[i]] = i;
    sorted.push_back(std::move(files_[order[i]]));
  }
  files_ = std::move(sorted);
  for (auto& [key, at] : byKey_) at = place[at];
}

std::optional<TStackFile> TGameStack::Find(std::string_view name) const {
  const auto place = byKey_.find(name);
  if (place == byKey_.end()) return std::nullopt;
  // A copy is taken because the filter below may remove entries, and files_ has to stay as merged.
  TStackFile found = files_[place->second];
  if (profile_.LooseNames == TLooseNames::ExactThenLower) {
    // A loose file is opened by the name asked for, or by that name in lower
    // case; packs match it without case.
    const std::string lower = AsciiLower(name);
    // Asked for "Maps/A.bsp", a loose "maps/a.bsp" stays but a loose "MAPS/a.bsp" goes, although
    // all three share one key. Copies in packs are kept whatever their case.
    std::erase_if(found.Copies, [&](const TStackCopy& copy) {
      const std::string& stored = FileOf(copy).Name;
      return SourceOf(copy).Kind() == TSourceKind::Folder && stored != name && stored != lower;
    });
    if (found.Copies.empty()) return std::nullopt;
    // The name may have come from a loose copy just removed, so it is taken again from the copy
    // that now wins.
    found.Name = FileOf(found.Copies.front()).Name;
  }
  return found;
}

// Places are not checked against the range: a copy must come from this same stack.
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

// A size known from the file list is answered at once; a negative one is passed to the source,
// which may have to look it up.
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

// The size is checked before any memory is reserved, so an oversized file costs no allocation. A
// file of exactly limit bytes is accepted.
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
        // Checked again per block, since a loose file may have grown after its size was told.
        if (bytes.size() + block.size() > limit) return false;
        bytes.append(block.data(), block.size());
        return true;
      },
      error);
  if (!read) {
    // A source leaves error empty when the sink stopped it, which here happens only at the limit;
    // a failed read brings its own text.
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
        // A digest that has failed stops the reading early. Error is then still empty, which is
        // how the end of this function tells it from a read failure.
        return digest.Status == stOk;
      },
      error);
  std::optional<std::string> hex = read ? digest.Hex() : std::nullopt;
  if (!hex && error.empty()) error = "out of memory";
  return hex;
}
