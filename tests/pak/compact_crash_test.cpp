// A compaction killed with SIGKILL at any point (before any write of a copy,
// before the sync that follows the copies, between directory and header,
// before the last cut) leaves an archive holding every member byte for byte,
// and compacting again finishes the job. On a file system with less free space
// than the archive's size, compaction succeeds.
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/mount.h>
#include <sys/wait.h>

#include "pak/pak_fixtures.h"
#include "pak/pakfile.h"

namespace {

// The archive's stream: counts its writes, syncs and cuts, and kills its own
// process with SIGKILL just before the one numbered killAt.
class TKillingStream : public TDosStream {
 public:
  TKillingStream(const std::string& path, int killAt) : TDosStream(path, stOpen), killAt_(killAt) {}
  void Write(const void* buffer, std::uint32_t count) override {
    Count();
    TDosStream::Write(buffer, count);
  }
  void Flush() override {
    Count();
    TDosStream::Flush();
  }
  void Truncate() override {
    Count();
    TDosStream::Truncate();
  }
  int events = 0;

 private:
  void Count() {
    if (++events == killAt_) kill(getpid(), SIGKILL);
  }
  int killAt_;
};

// Gaps and members of several blocks alternating, one member larger than the
// gap in front of it, data behind the directory.
std::vector<TPiece> Pieces() {
  auto bytes = [](std::size_t length, int seed) {
    std::string data(length, '\0');
    for (std::size_t i = 0; i < length; ++i) data[i] = static_cast<char>((i * 7 + seed) % 251);
    return data;
  };
  return {Gap(5),
          {"big", bytes(150000, 1)},
          Gap(70000),
          {"mid", bytes(70000, 2)},
          Gap(100),
          {"small", "x"},
          {"empty", ""},
          Gap(140000),
          {"last", bytes(140000, 3)}};
}

void ExpectCompact(const std::string& path, const TMembers& members) {
  const std::string bytes = ReadFileBytes(path);
  EXPECT_EQ(ArchiveProblem(bytes, members), "");
  EXPECT_EQ(static_cast<std::int64_t>(bytes.size()),
            CompactedEnd(bytes) + 64 * static_cast<std::int64_t>(members.size()));
}

TEST(CompactCrashTest, KilledAtEveryWriteSyncAndCutItLeavesEveryMemberAndFinishesNextTime) {
  TempDir dir;
  const std::string path = dir.Path("game.pak");
  const std::vector<TPiece> pieces = Pieces();
  const TMembers members = MembersOf(pieces);
  for (const bool directoryFirst : {false, true}) {
    const std::string original = LayOut(pieces, directoryFirst) + "left behind by another program";
    // A run to the end counts the points to kill at.
    WriteFileBytes(path, original);
    int total = 0;
    {
      auto stream = std::make_unique<TKillingStream>(path, 0);
      TKillingStream* counted = stream.get();
      auto pak = TPakFile::Init(std::move(stream));
      ASSERT_TRUE(pak);
      ASSERT_GT(pak->Compact().Value, 0);
      total = counted->events;
    }
    ExpectCompact(path, members);
    ASSERT_GT(total, 10);
    for (int killAt = 1; killAt <= total; ++killAt) {
      SCOPED_TRACE("killed before event " + std::to_string(killAt) + " of " +
                   std::to_string(total) + (directoryFirst ? ", directory first" : ""));
      WriteFileBytes(path, original);
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        auto pak = TPakFile::Init(std::make_unique<TKillingStream>(path, killAt));
        if (!pak) _exit(1);
        static_cast<void>(pak->Compact());  // the kill comes first
        _exit(2);
      }
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
      ASSERT_EQ(ArchiveProblem(ReadFileBytes(path), members), "");
      auto pak = TPakFile::Init(std::make_unique<TDosStream>(path, stOpen));
      ASSERT_TRUE(pak);
      EXPECT_EQ(pak->Compact().Error, pakOk);
      pak.reset();
      ExpectCompact(path, members);
    }
  }
}

// A tmpfs of 4 MiB holding an archive of 3 MiB, half of it unused.
TEST(CompactCrashTest, SucceedsWithLessFreeSpaceThanTheArchive) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
  TempDir dir;
  const std::string mountPoint = dir.Path("small");
  std::filesystem::create_directory(mountPoint);
  if (mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=4m") != 0)
    GTEST_SKIP() << "cannot mount a tmpfs here";
  struct Unmount {
    std::string at;
    ~Unmount() { umount(at.c_str()); }
  } unmount{mountPoint};

  std::vector<TPiece> pieces;
  for (int i = 0; i < 12; ++i) {
    pieces.push_back(Gap(128 << 10));
    pieces.push_back({"m" + std::to_string(i), std::string(128 << 10, static_cast<char>('a' + i))});
  }
  const std::string path = mountPoint + "/game.pak";
  WriteFileBytes(path, LayOut(pieces));
  ASSERT_EQ(ReadFileBytes(path).size(), 12 + 24 * (128u << 10) + 12 * 64);
  const auto space = std::filesystem::space(mountPoint);
  ASSERT_LT(space.available, std::filesystem::file_size(path));

  auto pak = TPakFile::Init(std::make_unique<TDosStream>(path, stOpen));
  ASSERT_TRUE(pak);
  const TPakResult<std::int64_t> compacted = pak->Compact();
  EXPECT_EQ(compacted.Error, pakOk);
  // Every gap goes but the zeros that put the first member on 4,096; the
  // others follow it on whole blocks.
  EXPECT_EQ(compacted.Value, 12 * (128 << 10) - (4096 - 12));
  pak.reset();
  ExpectCompact(path, MembersOf(pieces));
}

}  // namespace
