// The costs of the engine and the operations on it, in process: opening and
// listing a large directory, extracting many small members (the extract
// operation), adding one large member to the engine and extracting it again,
// adding many small members in front of as many held.
// Fixture files go to $PAKBENCH_DIR (default: the system's temporary folder).
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "counting_reporter.h"
#include "ops/archive.h"
#include "ops/extract.h"
#include "ops/listing.h"
#include "pak/pakfile.h"
#include "runtime/formatstr.h"
#include "runtime/stream.h"

namespace {

namespace fs = std::filesystem;

// Each benchmark works on an archive under one work folder and times whole rounds of open, work
// and close, because the archive object is a local of the loop body. Archives built by the fixture
// helper stay in the folder and are reused by later runs, while extracted output and the archive
// of the add benchmark are deleted after the loop. Member data comes from a stream that makes
// zeros in memory, so supplying it costs no disk reads.
fs::path WorkDir() {
  const char* dir = std::getenv("PAKBENCH_DIR");
  fs::path root = dir ? fs::path(dir) : fs::temp_directory_path() / "pak_engine_bench";
  fs::create_directories(root);
  return root;
}

// A source of count zero bytes, without a file behind it.
class TZeroStream : public TStream {
 public:
  explicit TZeroStream(std::int64_t size) : size_(size) {}
  // Reads are not limited to size_: the reader has to stop at GetSize() itself, since a longer
  // count still yields zeros and moves pos_ past the end.
  void Read(void* buffer, std::uint32_t count) override {
    std::memset(buffer, 0, count);
    pos_ += count;
  }
  void Write(const void*, std::uint32_t) override {}
  std::int64_t GetPos() override { return pos_; }
  std::int64_t GetSize() override { return size_; }
  void Seek(std::int64_t pos) override { pos_ = pos; }
  void Truncate() override {}

 private:
  std::int64_t size_;
  std::int64_t pos_ = 0;
};

std::string MakeArchive(const std::string& name, int members, std::int64_t memberSize) {
  const std::string path = (WorkDir() / name).string();
  if (fs::exists(path)) return path;
  { TDosStream create(path, stCreate); }
  auto pak = TPakFile::Init(std::make_unique<TDosStream>(path, stOpen));
  for (int i = 0; i < members; ++i) {
    TZeroStream source(memberSize);
    if (pak->Add(DosToPakName(FormatStr("dir%d/member%d.dat", {i % 100, i})), &source) != pakOk) {
      std::fprintf(stderr, "could not build %s\n", path.c_str());
      std::exit(1);
    }
  }
  pak.reset();
  return path;
}

void BM_OpenListClose(benchmark::State& state) {
  const auto members = static_cast<int>(state.range(0));
  const std::string path = MakeArchive("list" + std::to_string(members) + ".pak", members, 0);
  for (auto _ : state) {
    TCountingReporter reporter;
    auto archive = TArchive::Open(path, reporter);
    std::size_t total = 0;
    archive->Index().ForEach([&total](const TPakEntry& e) { total += PakListLine(e).size(); });
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * members);
}
BENCHMARK(BM_OpenListClose)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExtractSmallMembers(benchmark::State& state) {
  const auto members = static_cast<int>(state.range(0));
  const std::string path = MakeArchive("small" + std::to_string(members) + ".pak", members, 1024);
  const fs::path out = WorkDir() / "small-out";
  fs::create_directories(out);
  for (auto _ : state) {
    TCountingReporter reporter;
    auto archive = TArchive::Open(path, reporter);
    ExtractFiles(*archive, reporter, "*.*", out.string());
    if (reporter.Failures != 0) state.SkipWithError("extract failed");
  }
  state.SetItemsProcessed(state.iterations() * members);
  fs::remove_all(out);
}
BENCHMARK(BM_ExtractSmallMembers)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// A folder's small files added in batches of 4,096, as ADD of a folder hands
// them over, to an archive of as many members whose names all sort after the
// new ones: each batch's entries go into the index by one merge. Inserted one
// by one, 100,000 in front of 100,000 took 14.5-15.0 s in pakrun.
void BM_AddMembersInFrontOfHeldOnes(benchmark::State& state) {
  const auto members = static_cast<int>(state.range(0));
  const std::string base = MakeArchive("front" + std::to_string(members) + ".pak", members, 1);
  const std::string path = (WorkDir() / "front-added.pak").string();
  const unsigned char byte = 'x';
  std::vector<TPakName> names;
  names.reserve(static_cast<std::size_t>(members));
  for (int i = 0; i < members; ++i) names.push_back(DosToPakName(FormatStr("a/%06d", {i})));
  for (auto _ : state) {
    state.PauseTiming();
    fs::copy_file(base, path, fs::copy_options::overwrite_existing);
    auto pak = TPakFile::Init(std::make_unique<TDosStream>(path, stOpen));
    state.ResumeTiming();
    std::vector<TPakNewMember> batch;
    for (int first = 0; first < members; first += 4096) {
      batch.clear();
      for (int i = first; i < std::min(members, first + 4096); ++i)
        batch.push_back({names[static_cast<std::size_t>(i)], &byte, 1});
      pak->AddMembers(batch);
    }
    if (pak->Index().Count() != 2 * members || pak->Flush() != pakOk)
      state.SkipWithError("add or write-back failed");
  }
  state.SetItemsProcessed(state.iterations() * members);
  fs::remove(path);
}
BENCHMARK(BM_AddMembersInFrontOfHeldOnes)
    ->Arg(100000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_AddLargeMember(benchmark::State& state) {
  const std::int64_t size = state.range(0);
  const std::string path = (WorkDir() / "add-large.pak").string();
  for (auto _ : state) {
    { TDosStream create(path, stCreate); }
    auto pak = TPakFile::Init(std::make_unique<TDosStream>(path, stOpen));
    TZeroStream source(size);
    if (pak->Add(DosToPakName("LARGE.BIN"), &source) != pakOk || pak->Flush() != pakOk)
      state.SkipWithError("add or write-back failed");
  }
  state.SetBytesProcessed(state.iterations() * size);
  fs::remove(path);
}
BENCHMARK(BM_AddLargeMember)
    ->Arg(std::int64_t{1} << 30)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_ExtractLargeMember(benchmark::State& state) {
  const std::int64_t size = state.range(0);
  const std::string path = MakeArchive("large.pak", 1, size);
  const std::string out = (WorkDir() / "large.out").string();
  for (auto _ : state) {
    TCountingReporter reporter;
    auto archive = TArchive::Open(path, reporter);
    const TPakEntry* entry = archive->Index().Find(DosToPakName("dir0/member0.dat"));
    ExtractMember(*archive, reporter, *entry, "dir0/member0.dat", out);
    if (reporter.Failures != 0) state.SkipWithError("extract failed");
  }
  state.SetBytesProcessed(state.iterations() * size);
  fs::remove(out);
}
BENCHMARK(BM_ExtractLargeMember)
    ->Arg(std::int64_t{1} << 30)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
