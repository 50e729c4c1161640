// Member bytes that move file to file are copied by the kernel; where it
// takes no part, they pass through this process. Both ways give the same
// archive and the same files, byte for byte.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "pak/pak_fixtures.h"
#include "pak/pakfile.h"

namespace {

// A file stream that hides its file from the kernel's copy, as a file system
// that refuses it would: every byte passes through Read and Write.
class TUserSpaceStream : public TStream {
 public:
  TUserSpaceStream(const std::string& path, std::uint16_t mode) : file_(path, mode) {
    Status = file_.Status;
  }
  void Read(void* buffer, std::uint32_t count) override {
    file_.Read(buffer, count);
    TakeStatus();
  }
  void Write(const void* buffer, std::uint32_t count) override {
    file_.Write(buffer, count);
    TakeStatus();
  }
  std::int64_t GetPos() override { return Status == stOk ? file_.GetPos() : -1; }
  std::int64_t GetSize() override { return file_.GetSize(); }
  void Seek(std::int64_t pos) override { file_.Seek(pos); }
  void Truncate() override {
    file_.Truncate();
    TakeStatus();
  }
  void Flush() override {
    file_.Flush();
    TakeStatus();
  }
  void Reserve(std::int64_t length) override { file_.Reserve(length); }
  void WriteBehind() override { file_.WriteBehind(); }

 private:
  void TakeStatus() {
    if (file_.Status != stOk) Error(file_.Status, file_.ErrorInfo);
    file_.Reset();
  }
  TDosStream file_;
};

// A file stream that counts what the kernel copied into it.
class TKernelCountingStream : public TDosStream {
 public:
  TKernelCountingStream(const std::string& path, std::uint16_t mode, std::int64_t& copied)
      : TDosStream(path, mode), copied_(copied) {}
  std::int64_t CopyFrom(TStream& source, std::int64_t count) override {
    const std::int64_t moved = TDosStream::CopyFrom(source, count);
    copied_ += moved;
    return moved;
  }

 private:
  std::int64_t& copied_;
};

std::string Pattern(std::size_t length, int seed) {
  std::string bytes(length, '\0');
  for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>((i * 131 + seed) % 251);
  return bytes;
}

struct TOutcome {
  std::string Archive;               // after the adds and a write-back
  std::string Compacted;             // after a delete and compaction
  std::vector<std::string> Members;  // extracted from the compacted archive
  std::int64_t KernelBytes = 0;      // what the kernel copied
};

const std::vector<TMember> added = {
    {"big/unaligned.bin", Pattern((1 << 20) + 3, 1)},
    {"gone.bin", Pattern(300000, 2)},
    {"mid.bin", Pattern(200001, 3)},
    {"small.txt", "small"},
};

// Adds the members from files, writes back, deletes one, compacts and
// extracts the others, with the kernel's copy or without it.
TOutcome AddCompactExtract(const TempDir& dir, bool kernel) {
  TOutcome outcome;
  const std::string archive = dir.Path(kernel ? "kernel.pak" : "user.pak");
  WriteFileBytes(archive, BuildArchive({{"first.txt", "first"}}));
  const auto open = [&](const std::string& path, std::uint16_t mode) -> std::unique_ptr<TStream> {
    if (kernel) return std::make_unique<TKernelCountingStream>(path, mode, outcome.KernelBytes);
    return std::make_unique<TUserSpaceStream>(path, mode);
  };
  auto pak = TPakFile::Init(open(archive, stOpen));
  EXPECT_TRUE(pak);
  if (!pak) return outcome;
  for (const TMember& member : added) {
    const std::string source = dir.Path("source");
    WriteFileBytes(source, member.data);
    const std::unique_ptr<TStream> stream = open(source, stOpenRead);
    EXPECT_EQ(pak->Add(DosToPakName(member.name.c_str()), stream.get()), pakOk) << member.name;
  }
  EXPECT_EQ(pak->Flush(), pakOk);
  outcome.Archive = ReadFileBytes(archive);
  EXPECT_EQ(pak->Delete(DosToPakName("gone.bin")), pakOk);
  EXPECT_GT(pak->Compact().Value, 0);
  outcome.Compacted = ReadFileBytes(archive);
  for (const TMember& member : added) {
    if (member.name == "gone.bin") continue;
    const std::string out = dir.Path("out");
    {
      const std::unique_ptr<TStream> stream = open(out, stCreate);
      EXPECT_EQ(pak->Extract(DosToPakName(member.name.c_str()), *stream), pakOk) << member.name;
    }
    outcome.Members.push_back(ReadFileBytes(out));
  }
  return outcome;
}

TEST(KernelCopy, TheKernelAndThisProcessGiveTheSameArchiveAndFiles) {
  TempDir dir;
  const TOutcome kernel = AddCompactExtract(dir, true);
  if (kernel.KernelBytes == 0) GTEST_SKIP() << "this file system copies nothing in the kernel";
  const TOutcome user = AddCompactExtract(dir, false);
  EXPECT_EQ(user.KernelBytes, 0);
  EXPECT_TRUE(kernel.Archive == user.Archive);
  EXPECT_TRUE(kernel.Compacted == user.Compacted);
  EXPECT_EQ(ArchiveProblem(kernel.Compacted, {{"first.txt", "first"},
                                              {added[0].name, added[0].data},
                                              {added[2].name, added[2].data},
                                              {added[3].name, added[3].data}}),
            "");
  ASSERT_EQ(kernel.Members.size(), 3U);
  EXPECT_TRUE(kernel.Members == user.Members);
  EXPECT_TRUE(kernel.Members[0] == added[0].data);
  EXPECT_TRUE(kernel.Members[1] == added[2].data);
  EXPECT_EQ(kernel.Members[2], "small");
}

}  // namespace
