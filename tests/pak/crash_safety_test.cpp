// A session killed at any moment leaves the archive as it was before the
// session: a child process adds a large member and is killed with SIGKILL while
// copying, before write-back, or between directory and header.
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/wait.h>

#include "pak/pak_fixtures.h"
#include "pak/pakfile.h"

namespace {

enum class KillPoint { DuringCopy, BeforeWriteBack, DuringWriteBack };

// Tells the parent that the child reached the kill point, then waits for the kill.
[[noreturn]] void SignalAndWait(int notifyFd) {
  const char ready = 'k';
  if (write(notifyFd, &ready, 1) != 1) _exit(3);
  for (;;) pause();
}

// The archive's stream: its first sync is the one after the directory is
// written. The member's bytes reach it in runs the kernel copies, or in
// writes; it stops after the second when asked to.
class TArchiveStream : public TDosStream {
 public:
  TArchiveStream(const std::string& path, int notifyFd, KillPoint point)
      : TDosStream(path, stOpen), notifyFd_(notifyFd), point_(point) {}
  void Flush() override {
    TDosStream::Flush();
    if (point_ == KillPoint::DuringWriteBack) SignalAndWait(notifyFd_);
  }
  void Write(const void* buffer, std::uint32_t count) override {
    TDosStream::Write(buffer, count);
    Moved();
  }
  std::int64_t CopyFrom(TStream& source, std::int64_t count) override {
    const std::int64_t moved = TDosStream::CopyFrom(source, count);
    if (moved > 0) Moved();
    return moved;
  }

 private:
  void Moved() {
    if (point_ == KillPoint::DuringCopy && ++pieces_ == 2) SignalAndWait(notifyFd_);
  }

  int notifyFd_;
  KillPoint point_;
  int pieces_ = 0;
};

[[noreturn]] void RunChild(const std::string& archive, const std::string& member, KillPoint point,
                           int notifyFd) {
  auto pak = TPakFile::Init(std::make_unique<TArchiveStream>(archive, notifyFd, point));
  if (!pak) _exit(1);
  TDosStream source(member, stOpenRead);
  if (pak->Add(DosToPakName("BIG.BIN"), &source) != pakOk) _exit(2);
  if (point == KillPoint::BeforeWriteBack) SignalAndWait(notifyFd);
  pak.reset();
  _exit(0);
}

class CrashSafetyTest : public ::testing::TestWithParam<KillPoint> {};

TEST_P(CrashSafetyTest, KilledSessionLeavesTheEarlierArchive) {
  TempDir dir;
  const std::string archive = dir.Path("game.pak");
  const std::string member = dir.Path("big.bin");
  const std::vector<TMember> members = {
      {"maps/e1m1.bsp", std::string(70000, 'm')}, {"sound/a.wav", "riff"}, {"z", ""}};
  const std::string original = BuildArchive(members);
  WriteFileBytes(archive, original);
  std::string big(3 * kernelCopyRun, '\0');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i % 253);
  WriteFileBytes(member, big);

  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    RunChild(archive, member, GetParam(), fds[1]);
  }
  close(fds[1]);
  char ready = 0;
  const ssize_t got = read(fds[0], &ready, 1);
  close(fds[0]);
  kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_EQ(got, 1) << "the child ended before its kill point, status " << status;
  ASSERT_TRUE(WIFSIGNALED(status));

  const std::string after = ReadFileBytes(archive);
  EXPECT_GT(after.size(), original.size());
  EXPECT_EQ(after.substr(0, original.size()), original);
  auto pak = TPakFile::Init(std::make_unique<TDosStream>(archive, stOpen));
  ASSERT_TRUE(pak);
  ASSERT_EQ(pak->Index().Count(), 3);
  EXPECT_FALSE(pak->Index().Find(DosToPakName("BIG.BIN")));
  for (const TMember& m : members) {
    TMemoryStream out;
    EXPECT_EQ(pak->Extract(DosToPakName(m.name), out), pakOk) << m.name;
    EXPECT_TRUE(out.data == m.data) << m.name;
  }
}

INSTANTIATE_TEST_SUITE_P(KillPoints, CrashSafetyTest,
                         ::testing::Values(KillPoint::DuringCopy, KillPoint::BeforeWriteBack,
                                           KillPoint::DuringWriteBack));

TEST(CrashSafety, NewArchiveIsAValidEmptyArchiveWhileItsFirstMemberIsCopied) {
  TempDir dir;
  const std::string archive = dir.Path("new.pak");
  WriteFileBytes(archive, "");
  auto pak = TPakFile::Init(std::make_unique<TDosStream>(archive, stOpen));
  ASSERT_TRUE(pak);
  TMemoryStream source(std::string(1000, 'x'));
  ASSERT_EQ(pak->Add(DosToPakName("X"), &source), pakOk);
  // Before write-back the file already starts with the empty archive's header.
  EXPECT_EQ(ReadFileBytes(archive).substr(0, 12), HeaderBytes("PACK", 12, 0));
}

}  // namespace
