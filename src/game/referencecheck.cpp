/*
 * Reads the winning copy of each file that can hold references, looks its references up in the
 * same stack and groups the unsatisfied ones by missing file. A file that fails to read or parse
 * is listed as unread and the check goes on. Lookups go through the stack's Find, so the profile's
 * rules for case and loose files decide what counts as present.
 */
#include "game/referencecheck.h"

#include <algorithm>
#include <span>
#include <unordered_map>

#include "media/references.h"

namespace {

// A referring file larger than this (no map comes near) is not read.
constexpr std::size_t kLargestReferrer = std::size_t{1} << 30;

// The names of a reference are alternatives: one that the stack finds is enough.
bool Satisfied(const TGameStack& stack, const TMediaReference& reference) {
  return std::any_of(reference.Names.begin(), reference.Names.end(),
                     [&](const std::string& name) { return stack.Find(name).has_value(); });
}

}  // namespace

TReferenceCheck CheckReferences(const TGameStack& stack) {
  TReferenceCheck check;
  // A missing file's StackKey -> its place in check.Missing.
  std::unordered_map<std::string, std::size_t> missing;
  for (const TStackFile& file : stack.Files()) {
    if (!HoldsReferences(file.Name)) continue;
    const TStackCopy& winner = file.Copies.front();
    const std::string source = stack.CopyText(winner);
    std::string error;
    const std::optional<std::string> bytes = stack.ReadAll(winner, kLargestReferrer, error);
    if (!bytes) {
      check.Unread.push_back({std::string(file.Name), source, error});
      continue;
    }
    ++check.FilesRead;
    const TMediaReferences found = FindReferences(
        file.Name, std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
    // No continue here: a damaged file is listed as unread and also counted as read, and the
    // references found before the damage are still checked.
    if (found.Status != TMediaStatus::Ok)
      check.Unread.push_back(
          {std::string(file.Name), source, std::string(MediaStatusText(found.Status))});
    check.References += found.References.size();
    for (const TMediaReference& reference : found.References) {
      if (Satisfied(stack, reference)) continue;
      const std::string& name = reference.Names.front();
      // Keyed by StackKey, so where case is ignored "sound/A.wav" and "sound/a.wav" are one
      // missing file, shown as first spelled. Each further reference adds a referrer, even from
      // the same file.
      const auto [place, added] =
          missing.try_emplace(StackKey(name, stack.Profile()), check.Missing.size());
      if (added) check.Missing.push_back({name, {}});
      check.Missing[place->second].Referrers.push_back(
          {std::string(file.Name), source, reference.Where});
    }
  }
  // Sorting makes the places in the map stale, so it comes after the last lookup.
  std::sort(check.Missing.begin(), check.Missing.end(),
            [](const TMissingFile& a, const TMissingFile& b) { return a.Name < b.Name; });
  return check;
}
