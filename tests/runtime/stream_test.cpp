#include "runtime/stream.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

class StreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "pakstream-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    root = pattern;
    path = (root / "file.bin").string();
  }
  void TearDown() override { std::filesystem::remove_all(root); }
  void Put(const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
  std::string Get() {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // What the file system holds for the file, space reserved behind its end included.
  std::int64_t Allocated() {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? std::int64_t{info.st_blocks} * 512 : -1;
  }

  std::filesystem::path root;
  std::string path;
};

constexpr std::int64_t mib = 1 << 20;

TEST_F(StreamTest, OpenModes) {
  {
    TDosStream missing(path, stOpen);
    EXPECT_EQ(missing.Status, stInitError);
    EXPECT_EQ(missing.ErrorInfo, ENOENT);
    TDosStream missingRead(path, stOpenRead);
    EXPECT_EQ(missingRead.Status, stInitError);
  }
  Put("existing");
  {
    TDosStream createNew(path, stCreateNew);
    EXPECT_EQ(createNew.Status, stInitError);
    EXPECT_EQ(createNew.ErrorInfo, EEXIST);
  }
  EXPECT_EQ(Get(), "existing");
  {
    TDosStream readOnly(path, stOpenRead);
    ASSERT_EQ(readOnly.Status, stOk);
    readOnly.Write("x", 1);
    EXPECT_EQ(readOnly.Status, stWriteError);
  }
  EXPECT_EQ(Get(), "existing");
  {
    TDosStream create(path, stCreate);
    ASSERT_EQ(create.Status, stOk);
    EXPECT_EQ(create.GetSize(), 0);
  }
  std::filesystem::remove(path);
  {
    TDosStream createNew(path, stCreateNew);
    EXPECT_EQ(createNew.Status, stOk);
  }
  EXPECT_TRUE(std::filesystem::exists(path));
  TDosStream unknownMode(path, 0x1234);
  EXPECT_EQ(unknownMode.Status, stInitError);
  TDosStream folder(root.string(), stOpenRead);
  EXPECT_EQ(folder.Status, stInitError);
}

TEST_F(StreamTest, ReadWriteSeekAndSize) {
  TDosStream s(path, stCreate);
  ASSERT_EQ(s.Status, stOk);
  s.Write("hello world", 11);
  EXPECT_EQ(s.GetPos(), 11);
  EXPECT_EQ(s.GetSize(), 11);
  s.Seek(6);
  char buffer[5] = {};
  s.Read(buffer, 5);
  EXPECT_EQ(std::string(buffer, 5), "world");
  s.Seek(20);
  s.Write("!", 1);
  EXPECT_EQ(s.GetSize(), 21);
  s.Seek(5);
  s.Truncate();
  s.Flush();
  EXPECT_EQ(s.Status, stOk);
  EXPECT_EQ(Get(), "hello");
}

TEST_F(StreamTest, ReadPastTheEndZeroFillsAndTheErrorSticksUntilReset) {
  Put("abc");
  TDosStream s(path, stOpen);
  char buffer[6];
  std::fill(std::begin(buffer), std::end(buffer), 'Q');
  s.Read(buffer, 6);
  EXPECT_EQ(s.Status, stReadError);
  EXPECT_EQ(s.ErrorInfo, 0);
  EXPECT_EQ(std::string(buffer, 6), std::string("abc\0\0\0", 6));

  s.Seek(0);
  s.Write("zzz", 3);
  std::fill(std::begin(buffer), std::end(buffer), 'Q');
  s.Read(buffer, 2);
  EXPECT_EQ(std::string(buffer, 2), std::string("\0\0", 2));
  EXPECT_EQ(s.GetPos(), -1);
  EXPECT_EQ(Get(), "abc");

  s.Reset();
  EXPECT_EQ(s.Status, stOk);
  s.Seek(1);
  s.Read(buffer, 2);
  EXPECT_EQ(std::string(buffer, 2), "bc");
}

// Small reads in order are served from a window read ahead: they see the same
// bytes as one read of the whole, across the window's end, up to the file's
// end (which is the error it always was), and what the stream writes
// meanwhile.
TEST_F(StreamTest, SmallReadsInOrderSeeEveryByteAndEveryWrite) {
  std::string bytes(1536 * 1024 + 100, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 31 + i / 4099);
  Put(bytes);
  TDosStream s(path, stOpen);
  std::string read;
  std::string piece(1000, '\0');
  while (s.Status == stOk) {
    s.Read(piece.data(), 1000);
    read += piece;
  }
  EXPECT_EQ(s.ErrorInfo, 0) << "the end of the file";
  EXPECT_TRUE(read.substr(0, bytes.size()) == bytes);
  EXPECT_EQ(read.substr(bytes.size()), std::string(read.size() - bytes.size(), '\0'));

  s.Reset();
  s.Seek(0);
  s.Read(piece.data(), 10);
  s.Read(piece.data(), 10);  // in order: the window now holds what follows
  s.Seek(30);
  s.Write("written", 7);
  s.Seek(20);
  s.Read(piece.data(), 20);
  EXPECT_EQ(piece.substr(0, 20), bytes.substr(20, 10) + "written" + bytes.substr(37, 3));
  s.Seek(25);
  s.Truncate();
  s.Seek(40);
  s.Read(piece.data(), 1);
  EXPECT_EQ(s.Status, stReadError) << "nothing is left behind a cut";
}

// The bytes this process has read from files so far (rchar), or -1.
std::int64_t BytesReadByThisProcess() {
  std::ifstream io("/proc/self/io");
  for (std::string key; io >> key;) {
    std::int64_t value = 0;
    io >> value;
    if (key == "rchar:") return value;
  }
  return -1;
}

TEST_F(StreamTest, ASmallReadAfterALargeOneReadsNothingAhead) {
  Put(std::string(2 << 20, 'x'));
  TDosStream s(path, stOpenRead);
  std::string large(600000, '\0');
  std::string small(4000, '\0');
  const std::int64_t before = BytesReadByThisProcess();
  if (before < 0) GTEST_SKIP() << "no /proc/self/io";
  s.Read(large.data(), static_cast<std::uint32_t>(large.size()));
  s.Read(small.data(), static_cast<std::uint32_t>(small.size()));
  const std::int64_t read = BytesReadByThisProcess() - before;
  EXPECT_EQ(s.Status, stOk);
  // Reading /proc/self/io itself counts a little.
  EXPECT_LT(read, 604000 + 4096) << "a window of 512 KiB was read behind the large read";
}

TEST_F(StreamTest, NegativeSeekIsAnError) {
  Put("abc");
  TDosStream s(path, stOpen);
  s.Seek(-1);
  EXPECT_EQ(s.Status, stError);
  EXPECT_EQ(s.ErrorInfo, EINVAL);
}

TEST_F(StreamTest, FullDiskIsAWriteError) {
  TDosStream full("/dev/full", stOpenWrite);
  ASSERT_EQ(full.Status, stOk);
  full.Write("x", 1);
  EXPECT_EQ(full.Status, stWriteError);
  EXPECT_EQ(full.ErrorInfo, ENOSPC);
}

// Whether a write beyond a file-size limit of 1000 bytes fails with EFBIG.
bool WriteBeyondTheSizeLimitFails(const std::string& path) {
  const rlimit limit{1000, RLIM_INFINITY};
  if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
  TDosStream s(path, stCreate);
  const std::string bytes(2000, 'x');
  s.Write(bytes.data(), 2000);
  return s.Status == stWriteError && s.ErrorInfo == EFBIG;
}

// Run in a child, which the limit's signal would end at the write.
TEST_F(StreamTest, FileSizeLimitIsAWriteErrorAndTheProgramGoesOn) {
  EXPECT_EXIT(std::exit(WriteBeyondTheSizeLimitFails(path) ? 0 : 1), ::testing::ExitedWithCode(0),
              "");
}

// A stream with no file behind it, for the side of a copy the kernel cannot see.
class TStringStream : public TStream {
 public:
  void Read(void*, std::uint32_t) override {}
  void Write(const void* buffer, std::uint32_t count) override {
    bytes.append(static_cast<const char*>(buffer), count);
  }
  std::int64_t GetPos() override { return static_cast<std::int64_t>(bytes.size()); }
  std::int64_t GetSize() override { return static_cast<std::int64_t>(bytes.size()); }
  void Seek(std::int64_t) override {}
  void Truncate() override {}
  std::string bytes;
};

TEST_F(StreamTest, TheKernelCopiesBetweenFilesFromEachPositionAndStopsAtTheSourcesEnd) {
  std::string bytes(3 * mib + 5, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 % 251);
  Put(bytes);
  const std::string copy = (root / "copy.bin").string();
  {
    TDosStream source(path, stOpenRead);
    TDosStream destination(copy, stCreate);
    destination.Write("head", 4);
    source.Seek(1000);
    const std::int64_t moved = destination.CopyFrom(source, 2 * mib);
    if (moved == 0) GTEST_SKIP() << "this file system copies nothing in the kernel";
    EXPECT_EQ(moved, 2 * mib);
    EXPECT_EQ(source.GetPos(), 1000 + 2 * mib);
    EXPECT_EQ(destination.GetPos(), 4 + 2 * mib);
    // Asked for more than the source holds: what it holds, and no error.
    EXPECT_EQ(destination.CopyFrom(source, 2 * mib),
              static_cast<std::int64_t>(bytes.size()) - 1000 - 2 * mib);
    EXPECT_EQ(destination.Status, stOk);
    EXPECT_EQ(destination.CopyFrom(source, 10), 0);
    EXPECT_EQ(destination.Status, stOk);
    // Neither side without a file takes part.
    TStringStream memory;
    EXPECT_EQ(memory.CopyFrom(source, 10), 0);
    source.Seek(0);
    EXPECT_EQ(TDosStream(copy, stOpen).CopyFrom(memory, 10), 0);
  }
  std::ifstream in(copy, std::ios::binary);
  const std::string got{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_TRUE(got == "head" + bytes.substr(1000)) << got.size();
}

// Whether a kernel copy that crosses a file-size limit of 100,000 bytes moves
// the bytes below it and then fails as a write does.
bool KernelCopyBeyondTheSizeLimitFails(const std::string& from, const std::string& to) {
  TDosStream source(from, stOpenRead);
  TDosStream destination(to, stCreate);
  const rlimit limit{100000, RLIM_INFINITY};
  if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
  const std::int64_t moved = destination.CopyFrom(source, 300000);
  return moved == 100000 && destination.Status == stWriteError && destination.ErrorInfo == EFBIG;
}

TEST_F(StreamTest, AKernelCopyThatFailsPartWayIsAWriteError) {
  Put(std::string(300000, 'k'));
  const std::string copy = (root / "copy.bin").string();
  {
    TDosStream source(path, stOpenRead);
    TDosStream probe(copy, stCreate);
    if (probe.CopyFrom(source, 1) == 0)
      GTEST_SKIP() << "this file system copies nothing in the kernel";
  }
  EXPECT_EXIT(std::exit(KernelCopyBeyondTheSizeLimitFails(path, copy) ? 0 : 1),
              ::testing::ExitedWithCode(0), "");
}

// Whether opening a named pipe that nobody writes to is refused at once; the
// alarm ends a child that waits instead.
bool NamedPipeIsRefusedAtOnce(const std::string& path) {
  alarm(5);
  if (mkfifo(path.c_str(), 0600) != 0) return false;
  for (std::uint16_t mode : {stOpenRead, stOpen, stCreate}) {
    TDosStream s(path, mode);
    if (s.Status != stInitError || s.ErrorInfo != ESPIPE) return false;
  }
  return true;
}

TEST_F(StreamTest, NamedPipeIsRefusedWithoutWaitingForAWriter) {
  EXPECT_EXIT(std::exit(NamedPipeIsRefusedAtOnce(path) ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

TEST_F(StreamTest, CreatingNeverWritesThroughASymbolicLink) {
  const std::string target = (root / "target.txt").string();
  std::ofstream(target) << "kept";
  std::filesystem::create_symlink(target, path);
  TDosStream s(path, stCreate);
  EXPECT_EQ(s.Status, stInitError);
  EXPECT_EQ(s.ErrorInfo, ELOOP);
  std::ifstream in(target);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
            "kept");
}

TEST_F(StreamTest, AReplacementTakesThePathsPlaceOnlyAtCommit) {
  const std::string linked = (root / "linked.bin").string();
  Put("the old bytes");
  std::filesystem::create_hard_link(path, linked);
  {
    TDosStream s(path, stReplace);
    s.Write("new", 3);
    EXPECT_EQ(Get(), "the old bytes") << "nothing is written into the file at the path";
  }
  EXPECT_EQ(Get(), "the old bytes") << "without Commit the path keeps its file";
  {
    TDosStream s(path, stReplace);
    s.Write("new", 3);
    EXPECT_FALSE(s.Commit([] { return false; }));
    EXPECT_EQ(s.Status, stInitError);
    EXPECT_EQ(s.ErrorInfo, EBUSY);
    EXPECT_EQ(Get(), "the old bytes") << "a file the caller keeps is not replaced";
  }
  {
    TDosStream s(path, stReplace);
    s.Write("new", 3);
    bool asked = false;
    EXPECT_TRUE(s.Commit([&] { return asked = true; }));
    EXPECT_TRUE(asked);
    EXPECT_EQ(Get(), "new");
  }
  std::ifstream in(linked);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
            "the old bytes")
      << "a file linked to the old one keeps its bytes";
  const std::string fresh = (root / "fresh.bin").string();
  {
    TDosStream s(fresh, stReplace);
    s.Write("x", 1);
    EXPECT_TRUE(s.Commit([] { return false; })) << "a new name asks nobody";
  }
  EXPECT_EQ(std::filesystem::file_size(fresh), 1U);
  std::filesystem::remove(linked);
  std::filesystem::remove(fresh);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root), {}), 1)
      << "no file left on the way";
}

// What stands at the path is refused at the latest at Commit, before anything
// is put there: the new file is written beside it and dropped.
TEST_F(StreamTest, AReplacementNeedsAFileOrNothingAtThePath) {
  Put("kept");
  const std::string link = (root / "link").string();
  std::filesystem::create_symlink(path, link);
  const std::string pipe = (root / "pipe").string();
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const struct {
    std::string path;
    int error;
  } cases[] = {{link, ELOOP},
               {root.string(), EISDIR},
               {pipe, ESPIPE},
               {(root / "missing/x").string(), ENOENT}};
  for (const auto& c : cases) {
    TDosStream s(c.path, stReplace);
    s.Write("x", 1);
    EXPECT_FALSE(s.Commit()) << c.path;
    EXPECT_EQ(s.Status, stInitError) << c.path;
    EXPECT_EQ(s.ErrorInfo, c.error) << c.path;
  }
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_TRUE(std::filesystem::is_fifo(pipe));
  EXPECT_EQ(Get(), "kept");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root), {}), 3)
      << "no file left on the way";
}

// A reservation that nobody gave back (its writer was killed) is given back
// by the next writer to take the lock.
TEST_F(StreamTest, TakingTheLockGivesBackSpaceBehindTheEnd) {
  Put("data");
  {
    TDosStream s(path, stOpen);
    s.Seek(4);
    s.Reserve(8 * mib);
    if (Allocated() < 8 * mib) GTEST_SKIP() << "this file system reserves no space";
    // As if killed: the space stays when the stream forgets its reservation.
    TDosStream writer(path, stOpen);
    ASSERT_TRUE(writer.Lock());
    EXPECT_LT(Allocated(), mib);
  }
  EXPECT_EQ(Get(), "data");
}

TEST_F(StreamTest, OneStreamAtATimeHoldsTheLockUntilItCloses) {
  Put("data");
  {
    TDosStream first(path, stOpen);
    ASSERT_TRUE(first.Lock());
    TDosStream second(path, stOpen);
    EXPECT_FALSE(second.Lock());
    EXPECT_EQ(second.Status, stOk) << "being refused the lock is no stream error";
  }
  TDosStream later(path, stOpen);
  EXPECT_TRUE(later.Lock());
}

TEST_F(StreamTest, ReservedSpaceThatStaysUnwrittenIsGivenBackAtClose) {
  {
    TDosStream s(path, stCreate);
    s.Reserve(8 * mib);
    if (Allocated() < 8 * mib) GTEST_SKIP() << "this file system reserves no space";
    EXPECT_EQ(s.GetSize(), 0);
    s.Write("abc", 3);
    EXPECT_EQ(s.Status, stOk);
  }
  EXPECT_EQ(Get(), "abc");
  EXPECT_LT(Allocated(), mib);
}

TEST_F(StreamTest, OnlyAnAppendToARegularFileIsReserved) {
  Put(std::string(100, 'x'));
  {
    TDosStream s(path, stOpen);
    s.Reserve(8 * mib);  // at the start, over the file's bytes
    s.Seek(200);
    s.Reserve(8 * mib);  // behind a gap
    EXPECT_LT(Allocated(), mib);
    EXPECT_EQ(s.Status, stOk);
  }
  EXPECT_EQ(Get(), std::string(100, 'x'));
  TDosStream device("/dev/null", stOpenWrite);
  device.Reserve(8 * mib);
  EXPECT_EQ(device.Status, stOk);
}

TEST_F(StreamTest, WritingBehindAndReadingSequentiallyKeepEveryByte) {
  std::string expected(9 * mib + 12345, '\0');
  for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = static_cast<char>(i % 251);
  {
    TDosStream s(path, stCreate);
    s.WriteBehind();
    for (std::size_t done = 0; done < expected.size(); done += 65024) {
      const auto n =
          static_cast<std::uint32_t>(std::min<std::size_t>(65024, expected.size() - done));
      s.Write(expected.data() + done, n);
    }
    // A write away from the end of the last one starts a new run to send.
    s.Seek(100);
    s.Write("hello", 5);
    s.Flush();
    EXPECT_EQ(s.Status, stOk);
  }
  expected.replace(100, 5, "hello");
  TDosStream in(path, stOpenRead);
  in.AdviseSequential();
  std::string got(expected.size(), '\0');
  in.Read(got.data(), static_cast<std::uint32_t>(got.size()));
  EXPECT_EQ(in.Status, stOk);
  EXPECT_TRUE(got == expected);
}

// The signals a thread of this process holds, from /proc: SigBlk's mask.
std::uint64_t BlockedSignalsOf(const std::filesystem::path& task) {
  std::ifstream status(task / "status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("SigBlk:", 0) == 0) return std::stoull(line.substr(7), nullptr, 16);
  return 0;
}

// The thread that feeds the disk takes no signal: one sent to the program
// goes to the thread that writes, and wakes what that thread waits on (a
// script read from a terminal).
TEST_F(StreamTest, TheWriteBehindThreadTakesNoSignal) {
  const std::string run(1 << 20, 'w');
  TDosStream s(path, stCreate);
  s.WriteBehind();
  for (int i = 0; i < 9; ++i) s.Write(run.data(), static_cast<std::uint32_t>(run.size()));
  s.Flush();
  EXPECT_EQ(s.Status, stOk);
  // Every thread but this one is the stream's. Looked at after the flush: a
  // thread just made holds every signal until it is under way, whatever it
  // holds later.
  int others = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    if (task.path().filename() == std::to_string(::gettid())) continue;
    ++others;
    const std::uint64_t blocked = BlockedSignalsOf(task.path());
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGWINCH, SIGUSR1})
      EXPECT_TRUE(blocked & (std::uint64_t{1} << (sig - 1))) << "signal " << sig;
  }
#if defined(__SANITIZE_THREAD__)
  constexpr int toolThreads = 1;  // ThreadSanitizer's own
#else
  constexpr int toolThreads = 0;
#endif
  EXPECT_EQ(others, 1 + toolThreads);  // the sender, started by the first 8 MiB
  EXPECT_EQ(Get(), std::string(9 * run.size(), 'w'));
}

}  // namespace
