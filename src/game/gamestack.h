// TGameStack: what an engine finds in a game folder. It builds the search
// path a profile's engine builds from BASEDIR (the base game's folder, then
// the mod's, each with its packs and loose files in the engine's order) and
// merges what the sources hold: every file the engine can open, the source
// whose copy it reads and the copies that one shadows.
//
// The packs stay open, read-only, for the stack's life; one thread at a time
// reads through a stack.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/gameprofile.h"
#include "game/stacksource.h"

// A source left out of the stack, and why: a pack that cannot be read or a
// damaged zip. The engine skips it or stops; the stack goes on without it.
struct TStackProblem {
  std::string Path;    // as the source would be shown ("mod/zzz.pk3")
  std::string Reason;  // "bad central directory", "no valid pak file", ...
};

// One copy of a file: a file of one source.
struct TStackCopy {
  int Source = 0;  // place in TGameStack::Sources()
  int File = 0;    // place in that source's Files()
};

struct TStackFile {
  // The name of the copy that wins, as its source holds it (a view of the
  // source's name, valid while the stack lives).
  std::string_view Name;
  // Search order: Copies[0] is what the engine reads, the rest it shadows.
  std::vector<TStackCopy> Copies;
};

class TGameStack {
 public:
  // The stack of baseDir for the profile, with mod (empty: none) above the
  // base game. None, with error set, when the base game's or the mod's
  // folder cannot be read or mod is not one folder's name; sources left out
  // are added to problems.
  static std::unique_ptr<TGameStack> Open(const std::string& baseDir, const std::string& mod,
                                          const TGameProfile& profile,
                                          std::vector<TStackProblem>& problems, std::string& error);

  // The stack of packs alone (PAK, or pk3 where the profile reads them), in
  // the order an engine loads them, the last searched first, as --which takes
  // a search list; each shown by its path as given. None, with error set,
  // when one cannot be read.
  static std::unique_ptr<TGameStack> OfPacks(const std::vector<std::string>& packs,
                                             const TGameProfile& profile, std::string& error);

  const TGameProfile& Profile() const { return profile_; }
  // In search order: the first that holds a file provides it.
  const std::vector<std::unique_ptr<TStackSource>>& Sources() const { return sources_; }
  // Every file, in byte order of the names.
  const std::vector<TStackFile>& Files() const { return files_; }
  // The file the engine opens when asked for name, with the copies it finds
  // in search order; none when no source holds it.
  std::optional<TStackFile> Find(std::string_view name) const;

  const TStackSource& SourceOf(const TStackCopy& copy) const;
  const TSourceFile& FileOf(const TStackCopy& copy) const;
  // What provides the copy, as --stack shows it: the pack's path relative to
  // the base directory, or the loose file's ("mod/maps/e1m1.bsp").
  std::string CopyText(const TStackCopy& copy) const;
  // The copy's size, -1 with error set when it cannot be told.
  std::int64_t Size(const TStackCopy& copy, std::string& error) const;
  // Hands the copy's bytes to sink a block at a time (see TStackSource::Read).
  bool Read(const TStackCopy& copy, const TByteSink& sink, std::string& error) const;
  // The copy's bytes whole; none, with error set, when they cannot be read
  // or are more than limit.
  std::optional<std::string> ReadAll(const TStackCopy& copy, std::size_t limit,
                                     std::string& error) const;

 private:
  explicit TGameStack(const TGameProfile& profile)
      : profile_(profile),
        byKey_(0, TNameHash{profile.PackNamesIgnoreCase}, TNameEqual{profile.PackNamesIgnoreCase}) {
  }
  void Merge();

  const TGameProfile& profile_;
  std::vector<std::unique_ptr<TStackSource>> sources_;
  std::vector<TStackFile> files_;
  // A name -> its place in files_; the keys are views of the sources'
  // names, which live as long as the stack.
  std::unordered_map<std::string_view, std::size_t, TNameHash, TNameEqual> byKey_;
};

// The SHA-256 of a copy's bytes as 64 lower-case hex digits; none, with
// error set, when they cannot be read.
std::optional<std::string> CopySha256(const TGameStack& stack, const TStackCopy& copy,
                                      std::string& error);
