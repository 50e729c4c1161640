// Fuzz target: arbitrary bytes opened as an archive. The stored directory
// verifies against every engine profile with findings that add up, and where
// it is in name order, its listing read from disk is the index's. Opening
// either fails with a code or gives an archive whose every member extracts
// with a code and which, compared with itself, differs only where a member
// lies outside the file; after a new member is added and the first one
// replaced, the written-back file must read back with the directory as it was
// in memory; compacting it then keeps every member's bytes in 12 + their
// bytes + their directory, or refuses and leaves the file as it was.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <sys/mman.h>
#include <vector>

#include "pak/pakcompare.h"
#include "pak/pakfile.h"
#include "pak/paklisting.h"
#include "pak/pakverify.h"
#include "runtime/stream.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

// A file in memory, reached by path like any other.
class TMemoryFile {
 public:
  explicit TMemoryFile(const std::uint8_t* data, std::size_t size) {
    fd_ = memfd_create("pak_fuzz", 0);
    Require(fd_ >= 0);
    std::size_t done = 0;
    while (done < size) {
      const ssize_t put = write(fd_, data + done, size - done);
      Require(put > 0);
      done += static_cast<std::size_t>(put);
    }
    path_ = "/proc/self/fd/" + std::to_string(fd_);
  }
  ~TMemoryFile() { close(fd_); }
  const std::string& Path() const { return path_; }

 private:
  int fd_ = -1;
  std::string path_;
};

std::vector<TPakEntry> Entries(const TPakFile& pak) {
  std::vector<TPakEntry> entries;
  pak.Index().ForEach([&entries](const TPakEntry& e) { entries.push_back(e); });
  return entries;
}

std::string Bytes(TPakFile& pak, const TPakEntry& entry) {
  std::string bytes(static_cast<std::size_t>(entry.Length), '\0');
  const TPakResult<std::uint32_t> read =
      pak.ReadRange(entry, 0, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  // An empty entry may stand anywhere, past the end too: the engine reads its
  // nothing as a member outside the file, which the compaction below accepts.
  Require(read.Value == bytes.size() &&
          (read.Ok() || (entry.Length == 0 && read.Error == pakBadMember)));
  return bytes;
}

std::int64_t FileSize(const std::string& path) {
  TDosStream in(path, stOpenRead);
  return in.GetSize();
}

bool SameEntry(const TPakEntry& a, const TPakEntry& b) {
  return a.Name == b.Name && a.Position == b.Position && a.Length == b.Length;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TMemoryFile file(data, size);
  {
    TDosStream in(file.Path(), stOpenRead);
    TPakDirectory directory;
    const TPakError read = ReadPakDirectory(in, directory);
    if (read == pakOk) {
      const std::int64_t unused = UnusedBytes(directory);
      Require(unused >= 0 && unused <= directory.FileSize);
      for (const TEngineProfile& profile : EngineProfiles()) {
        std::int64_t handed = 0;
        const TPakResult<TVerifyTotals> totals =
            VerifyDirectory(directory, profile, [&](const TFinding& finding) {
              ++handed;
              Require(!FindingText(finding, directory, profile).empty());
            });
        Require(totals.Error == pakOk || totals.Error == pakNoMemory);
        Require(totals.Value.Errors + totals.Value.Warnings == handed);
      }
    } else {
      Require(read == pakInvalid || read == pakNoMemory || read == pakReadError);
    }
  }
  {
    TPakError storedError = pakOk;
    auto stored =
        TStoredListing::Open(std::make_unique<TDosStream>(file.Path(), stOpenRead), &storedError);
    if (stored) {
      Require(stored->Survey(nullptr) == pakOk);
    } else {
      TPakError indexError = pakOk;
      Require(!TPakFile::Init(std::make_unique<TDosStream>(file.Path(), stOpenRead), &indexError));
      Require(indexError == storedError);
    }
    if (stored && stored->InNameOrder()) {
      auto reader = TPakFile::Init(std::make_unique<TDosStream>(file.Path(), stOpenRead));
      Require(reader != nullptr);
      TPakListing fromIndex;
      Require(ListPakFile(*reader, true, fromIndex) == pakOk);
      std::vector<TListedMember> fromDisk;
      Require(stored->ForEachListedMember(true, [&fromDisk](const TListedMember& member) {
        fromDisk.push_back(member);
      }) == pakOk);
      const TPakTotals& totals = stored->Totals();
      Require(totals.Members == fromIndex.Totals.Members &&
              totals.MemberBytes == fromIndex.Totals.MemberBytes &&
              totals.UnusedBytes == fromIndex.Totals.UnusedBytes &&
              totals.FileSize == fromIndex.Totals.FileSize);
      Require(fromDisk.size() == fromIndex.Members.size());
      for (std::size_t i = 0; i < fromDisk.size(); ++i)
        Require(SameEntry(fromDisk[i].Entry, fromIndex.Members[i].Entry) &&
                fromDisk[i].Sha256 == fromIndex.Members[i].Sha256);
      Require(stored->DirectoryOnDiskUnchanged());
    }
  }
  TPakError error = pakOk;
  auto pak = TPakFile::Init(std::make_unique<TDosStream>(file.Path(), stOpen), &error);
  if (!pak) {
    Require(error == pakInvalid || error == pakNoMemory || error == pakReadError);
    return 0;
  }
  Require(error == pakOk);
  const std::vector<TPakEntry> before = Entries(*pak);
  for (const TPakEntry& entry : before) {
    TDosStream sink("/dev/null", stOpenWrite);
    const TPakError extracted = pak->Extract(entry.Name, sink);
    Require(extracted == pakOk || extracted == pakBadMember || extracted == pakReadError);
  }
  {
    // Compared with itself, the archive differs under the names that hold a
    // member outside the file, and nowhere else.
    auto again = TPakFile::Init(std::make_unique<TDosStream>(file.Path(), stOpenRead));
    Require(again != nullptr);
    std::vector<bool> differs;
    TComparedSide failedIn = TComparedSide::First;
    Require(FindDifferingNames(*pak, *again, differs, failedIn) == pakOk);
    const std::int64_t size = FileSize(file.Path());
    const auto outside = [size](const TPakEntry& entry) {
      return entry.Length < 0 ||
             (entry.Length > 0 &&
              (entry.Position < 0 || std::int64_t{entry.Position} + entry.Length > size));
    };
    std::size_t inBoth = 0;
    ForEachNamePair(pak->Index().Entries(), again->Index().Entries(), [&](const TNamePair& pair) {
      Require(pair.InBoth() && inBoth < differs.size());
      Require(differs[inBoth++] == std::any_of(pair.First.begin(), pair.First.end(), outside));
      return true;
    });
    Require(inBoth == differs.size());
  }

  // A new name, and the first held name (from the fuzzed directory), replaced.
  const TPakName added = DosToPakName("FUZZ/ADDED.BIN");
  std::vector<TPakName> addedNames{added};
  if (!before.empty()) addedNames.push_back(before.front().Name);
  for (const TPakName& name : addedNames) {
    TMemoryFile source(reinterpret_cast<const std::uint8_t*>("fuzzed member"), 13);
    TDosStream in(source.Path(), stOpenRead);
    const TPakError outcome = pak->Add(name, &in);
    if (outcome != pakOk) {
      Require(outcome == pakTooLarge);
      return 0;
    }
  }
  const std::vector<TPakEntry> expected = Entries(*pak);
  Require(pak->Flush() == pakOk);
  pak.reset();

  pak = TPakFile::Init(std::make_unique<TDosStream>(file.Path(), stOpen));
  Require(pak != nullptr);
  const std::vector<TPakEntry> after = Entries(*pak);
  Require(after.size() == expected.size());
  for (std::size_t i = 0; i < after.size(); ++i) Require(SameEntry(after[i], expected[i]));
  for (const TPakName& name : addedNames) {
    TMemoryFile outFile(nullptr, 0);
    TDosStream out(outFile.Path(), stOpen);
    Require(pak->Extract(name, out) == pakOk && out.GetSize() == 13);
  }

  const std::int64_t sizeBefore = FileSize(file.Path());
  std::vector<std::string> contents;
  std::int64_t memberBytes = 0;
  bool outside = false;
  for (const TPakEntry& entry : after) {
    if (entry.Length < 0 ||
        (entry.Length > 0 &&
         (entry.Position < 0 || std::int64_t{entry.Position} + entry.Length > sizeBefore))) {
      outside = true;
      break;
    }
    contents.push_back(Bytes(*pak, entry));
    memberBytes += entry.Length;
  }
  const TPakResult<std::int64_t> compact = pak->Compact();
  if (!compact.Ok()) {
    Require(compact.Error == (outside ? pakBadMember : pakOverlapping));
    Require(FileSize(file.Path()) == sizeBefore);
    return 0;
  }
  Require(!outside);
  pak.reset();
  pak = TPakFile::Init(std::make_unique<TDosStream>(file.Path(), stOpen));
  Require(pak != nullptr);
  const std::vector<TPakEntry> compacted = Entries(*pak);
  Require(compacted.size() == after.size());
  Require(FileSize(file.Path()) ==
          12 + memberBytes + 64 * static_cast<std::int64_t>(compacted.size()));
  Require(compact.Value == sizeBefore - FileSize(file.Path()));
  for (std::size_t i = 0; i < compacted.size(); ++i) {
    Require(compacted[i].Name == after[i].Name);
    Require(Bytes(*pak, compacted[i]) == contents[i]);
  }
  return 0;
}
