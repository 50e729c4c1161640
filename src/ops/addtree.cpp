#include "ops/addtree.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <memory>
#include <string_view>
#include <sys/stat.h>
#include <vector>

#include "ops/messages.h"
#include "ops/outcome.h"
#include "ops/treewalk.h"
#include "pak/membername.h"
#include "pak/pakerror.h"
#include "pak/pakfile.h"
#include "runtime/stream.h"
#include "runtime/termination.h"
#include "runtime/workpool.h"

namespace {

struct TTreeCounts {
  int Added = 0;
  int Replaced = 0;
  int Refused = 0;
  std::int64_t Bytes = 0;
  // Stopped at the user's request after this many of the walk's files.
  bool Stopped = false;
  int Reached = 0;
};

// Whether the open file is a regular one. What took a walked file's name since
// the walk (a pipe, a device, a folder, or a link to one) is no file to add:
// its reads would store an empty or endless member.
bool IsRegularFile(int fd) {
  struct stat info {};
  return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

void WarnOfAFullName(TReporter& reporter, const std::string& member) {
  if (FillsNameField(member))
    reporter.Report(TReportKind::Warning, FormatText(txNameFillsField, {member}));
}

// Adds one file of the walk through a stream, block by block; false when it
// was refused (its line written).
bool AddTreeFile(TArchive& archive, TReporter& reporter, const TTreeItem& item,
                 TTreeCounts& counts) {
  reporter.Report(TReportKind::Progress, FormatText(txAddingFile, {item.Path, item.Member}));
  const TSubjects subjects{archive.FileName(), item.Path, archive.FileName(), item.Member};
  TDosStream source(item.Path, stOpenRead);
  if (source.Status != stOk || !IsRegularFile(source.FileHandle())) {
    ReportOutcome(reporter, {TFault::NotOpened, source.ErrorInfo}, subjects);
    return false;
  }
  const TPakName name = DosToPakName(item.Member);
  int first = 0;
  const bool held = archive.Index().CountOf(name, first) > 0;
  if (ReportOutcome(reporter, archive.Outcome(archive.File().Add(name, &source)), subjects))
    return false;
  ++(held ? counts.Replaced : counts.Added);
  WarnOfAFullName(reporter, item.Member);
  // The bytes the archive took, which the file held when it was read.
  archive.Index().CountOf(name, first);
  counts.Bytes += archive.Index().At(first).Length;
  return true;
}

// A file of at most this many bytes (by the walk) is read whole before it is
// added, and goes into the archive with the small files around it in runs of
// writes; a larger one goes through a stream, block by block.
constexpr std::int64_t smallFile = pakCopyBlockSize;
// A batch of small files holds at most one run of the archive's writes (each
// file counted with one byte more), and at most so many files.
constexpr std::int64_t batchBytes = std::int64_t{pakCopyBlockSize} * copyRunBlocks;
constexpr std::size_t batchFiles = 4096;

// A small file read whole, or why it was not.
enum class TReadOutcome {
  Read,        // Length bytes at Offset of the batch's bytes
  Unopened,    // the file could not be opened (or is no longer one to read)
  ReadFailed,  // a read failed
  Grown,       // it holds more than the walk saw: added through a stream
};

struct TReadFile {
  std::size_t Item = 0;
  std::size_t Offset = 0;
  std::int64_t Length = 0;
  TReadOutcome Outcome = TReadOutcome::Read;
  int Cause = 0;  // the errno that refused opening an Unopened file
};

// Items of the walk from First to End, whose small files are read into Bytes.
struct TTreeBatch {
  std::size_t First = 0;
  std::size_t End = 0;
  std::vector<TReadFile> Files;
  std::vector<unsigned char> Bytes;
  std::uint64_t LastJob = 0;  // the pool's number of the last job reading them
};

// The folder a file of the walk lies in, opened once for the files of it
// that come one after another, so that each is opened by its own name alone.
class TFolderAtHand {
 public:
  TFolderAtHand() = default;
  TFolderAtHand(const TFolderAtHand&) = delete;
  TFolderAtHand& operator=(const TFolderAtHand&) = delete;
  ~TFolderAtHand() {
    if (fd_ >= 0) ::close(fd_);
  }
  // The descriptor to open the item's file from, and in name its name there;
  // AT_FDCWD and the whole path when the folder does not open.
  int For(const TTreeItem& item, const char*& name) {
    const std::size_t slash = item.Below.rfind('/');
    const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
    const std::string_view folder(item.Path.data(), item.Path.size() - (item.Below.size() - base));
    if (fd_ < 0 || folder != folder_) {
      if (fd_ >= 0) ::close(fd_);
      folder_ = folder;
      fd_ = ::open(folder_.empty() ? "." : folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    if (fd_ < 0) {
      name = item.Path.c_str();
      return AT_FDCWD;
    }
    name = item.Below.c_str() + base;
    return fd_;
  }

 private:
  std::string folder_;
  int fd_ = -1;
};

// Reads the file name opens from folder into room bytes of space; Grown when
// it fills them; Unopened with the system's reason in cause. Touches nothing
// but the file and space.
TReadOutcome ReadWhole(int folder, const char* name, unsigned char* space, std::int64_t room,
                       std::int64_t& length, int& cause) {
  length = 0;
  // Without O_NONBLOCK, a pipe that took the file's name would wait for its
  // writer.
  int fd;
  do {
    fd = ::openat(folder, name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    cause = errno;
    return TReadOutcome::Unopened;
  }
  if (!IsRegularFile(fd)) {
    ::close(fd);
    return TReadOutcome::Unopened;
  }
  TReadOutcome outcome = TReadOutcome::Read;
  // A read of a regular file that comes back short has met its end.
  while (length < room) {
    const ssize_t got =
        ::pread(fd, space + length, static_cast<std::size_t>(room - length), length);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      outcome = TReadOutcome::ReadFailed;
      break;
    }
    const std::int64_t wanted = room - length;
    length += got;
    if (got < wanted) break;
  }
  if (outcome == TReadOutcome::Read && length == room) outcome = TReadOutcome::Grown;
  ::close(fd);
  return outcome;
}

// The small files of one job of the pool: a few, so that the threads share a
// batch's files and are woken far less often than once a file.
constexpr std::size_t filesPerJob = 32;
// Batches read ahead of the one being added, at most: the bytes read ahead are
// bounded by that many batches whatever the tree holds.
constexpr std::size_t batchesAhead = 2;

// Reads the batch's files from first to end, each into the walk's size and one
// byte more, so that a file that grew since the walk is seen as such. Touches
// only those files' entries and bytes: jobs of one batch run side by side.
void ReadFiles(const TTreeWalk& walk, TTreeBatch& batch, std::size_t first, std::size_t end) {
  TFolderAtHand folder;
  for (std::size_t i = first; i < end; ++i) {
    TReadFile& file = batch.Files[i];
    const TTreeItem& item = walk.Items[file.Item];
    const char* name = nullptr;
    const int at = folder.For(item, name);
    file.Outcome = ReadWhole(at, name, batch.Bytes.data() + file.Offset, item.Size + 1, file.Length,
                             file.Cause);
  }
}

// Adds the files of the walk in its order, batch by batch, and reports each
// item in that order.
class TTreeAdd {
 public:
  TTreeAdd(TArchive& archive, TReporter& reporter, const TTreeWalk& walk)
      : archive_(archive), reporter_(reporter), walk_(walk) {
    // The archive may lie in the folder; added to itself it would hold a copy
    // of its own bytes as they stood.
    selfKnown_ = ::stat(archive.FileName().c_str(), &self_) == 0;
  }

  // Reads the batches on the pool's threads, a few ahead, and adds each in
  // turn on this one.
  TTreeCounts Run() {
    std::deque<std::unique_ptr<TTreeBatch>> batches;
    // Made after the batches, so that it finishes its jobs before they go,
    // however Run is left.
    TWorkPool pool;
    std::size_t next = 0;
    while (!stopped_) {
      while (batches.size() <= batchesAhead && next < walk_.Items.size()) {
        batches.push_back(std::make_unique<TTreeBatch>(NextBatch(next)));
        next = batches.back()->End;
        Read(pool, *batches.back());
      }
      if (batches.empty()) break;
      TTreeBatch& batch = *batches.front();
      if (!batch.Files.empty()) pool.WaitFor(batch.LastJob);
      AddBatch(batch);
      batches.pop_front();
    }
    counts_.Stopped = stopped_ && StopRequested() && fileNumber_ < walk_.Files;
    counts_.Reached = fileNumber_;
    return counts_;
  }

 private:
  bool IsArchive(const TTreeItem& item) const {
    return item.Kind == TTreeItemKind::File && selfKnown_ && item.Device == self_.st_dev &&
           item.Inode == self_.st_ino;
  }
  bool IsSmall(const TTreeItem& item) const {
    return item.Kind == TTreeItemKind::File && item.Size <= smallFile && !IsArchive(item);
  }
  bool IsLarge(const TTreeItem& item) const {
    return item.Kind == TTreeItemKind::File && item.Size > smallFile && !IsArchive(item);
  }

  // The items from first on, holding up to batchBytes of small files; a large
  // file stands alone.
  TTreeBatch NextBatch(std::size_t first) const {
    TTreeBatch batch;
    batch.First = first;
    std::int64_t bytes = 0;
    std::size_t end = first;
    for (; end < walk_.Items.size(); ++end) {
      const TTreeItem& item = walk_.Items[end];
      if (IsLarge(item)) {
        if (end == first) ++end;
        break;
      }
      if (!IsSmall(item)) continue;
      if ((bytes + item.Size + 1 > batchBytes || batch.Files.size() == batchFiles) && end > first)
        break;
      bytes += item.Size + 1;
      batch.Files.push_back({end, 0, 0, TReadOutcome::Read});
    }
    batch.End = end;
    return batch;
  }

  // Hands the batch's files to the pool, filesPerJob a job.
  void Read(TWorkPool& pool, TTreeBatch& batch) {
    std::size_t offset = 0;
    for (TReadFile& file : batch.Files) {
      file.Offset = offset;
      offset += static_cast<std::size_t>(walk_.Items[file.Item].Size) + 1;
    }
    batch.Bytes.resize(offset);
    for (std::size_t first = 0; first < batch.Files.size(); first += filesPerJob) {
      const std::size_t end = std::min(first + filesPerJob, batch.Files.size());
      batch.LastJob =
          pool.Submit([this, &batch, first, end] { ReadFiles(walk_, batch, first, end); });
    }
    pool.Start();
  }

  // Adds the batch's files read whole in one call, up to the first that goes
  // through a stream, then that one, and so on; the lines follow the walk.
  void AddBatch(TTreeBatch& batch) {
    std::size_t file = 0;  // the batch's file of the item at hand
    std::vector<TPakNewMember> members;
    for (std::size_t from = batch.First; from < batch.End;) {
      members.clear();
      std::size_t end = from;
      for (std::size_t next = file; end < batch.End; ++end) {
        // A program told to end stops between two files.
        if (WorkShouldStop()) {
          stopped_ = true;
          break;
        }
        const TTreeItem& item = walk_.Items[end];
        if (IsLarge(item)) break;
        if (!IsSmall(item)) continue;
        const TReadFile& read = batch.Files[next];
        if (read.Outcome == TReadOutcome::Grown) break;
        ++next;
        if (read.Outcome != TReadOutcome::Read) continue;
        TPakNewMember& member = members.emplace_back();
        member.Name = DosToPakName(item.Member);
        member.Bytes = batch.Bytes.data() + read.Offset;
        member.Length = read.Length;
      }
      archive_.File().AddMembers(members);
      std::size_t added = 0;
      for (; from < end; ++from) {
        const TTreeItem& item = walk_.Items[from];
        Report(item, IsSmall(item) ? &batch.Files[file++] : nullptr, members, added);
      }
      if (stopped_ || from == batch.End) return;
      // The file that goes through a stream.
      const TTreeItem& item = walk_.Items[from++];
      if (IsSmall(item)) ++file;
      AddThroughStream(item);
    }
  }

  // The lines of one item of the walk; a small file's outcome is its read's,
  // and then its member's.
  void Report(const TTreeItem& item, const TReadFile* read,
              const std::vector<TPakNewMember>& members, std::size_t& added) {
    switch (item.Kind) {
      case TTreeItemKind::File: {
        ++fileNumber_;
        if (IsArchive(item)) {
          reporter_.Report(TReportKind::Skip, FormatText(txArchiveItselfSkipped, {item.Path}));
          return;
        }
        reporter_.ProgressText(FormatText(txFileOfFiles, {fileNumber_, walk_.Files, item.Member}));
        reporter_.Report(TReportKind::Progress, FormatText(txAddingFile, {item.Path, item.Member}));
        const TPakNewMember* member = nullptr;
        TPakError outcome = pakReadError;
        if (read->Outcome == TReadOutcome::Read) {
          member = &members[added++];
          outcome = member->Outcome;
        }
        const TSubjects subjects{archive_.FileName(), item.Path, archive_.FileName(), item.Member};
        if (read->Outcome == TReadOutcome::Unopened) {
          ReportOutcome(reporter_, {TFault::NotOpened, read->Cause}, subjects);
          ++counts_.Refused;
        } else if (ReportOutcome(reporter_, archive_.Outcome(outcome), subjects)) {
          ++counts_.Refused;
        } else {
          ++(member->Replaced ? counts_.Replaced : counts_.Added);
          counts_.Bytes += member->Length;
          WarnOfAFullName(reporter_, item.Member);
        }
        bytesDone_ += item.Size;
        reporter_.ProgressValue(bytesDone_);
        return;
      }
      case TTreeItemKind::BadName:
        // A line for each, without a box: the walk goes on over the rest.
        ReportOutcome(reporter_, {TFault::NamePassedBy, item.NameStatus}, {.Name = item.Member});
        ++counts_.Refused;
        return;
      case TTreeItemKind::SameMember:
        reporter_.Report(TReportKind::Warning,
                         FormatText(txSameMemberRefused,
                                    {item.Path, walk_.Items[item.Earlier].Path, item.Member}));
        ++counts_.Refused;
        return;
      case TTreeItemKind::FolderLink:
        reporter_.Report(TReportKind::Skip, FormatText(txFolderLinkSkipped, {item.Path}));
        return;
      case TTreeItemKind::NotAFile:
        reporter_.Report(TReportKind::Skip, FormatText(txNotAFileSkipped, {item.Path}));
        return;
      case TTreeItemKind::Unreadable:
        ReportOutcome(reporter_, {TFault::NotOpened, item.Error}, {.Read = item.Path});
        return;
    }
  }

  void AddThroughStream(const TTreeItem& item) {
    ++fileNumber_;
    reporter_.ProgressText(FormatText(txFileOfFiles, {fileNumber_, walk_.Files, item.Member}));
    if (!AddTreeFile(archive_, reporter_, item, counts_)) ++counts_.Refused;
    bytesDone_ += item.Size;
    reporter_.ProgressValue(bytesDone_);
  }

  TArchive& archive_;
  TReporter& reporter_;
  const TTreeWalk& walk_;
  struct stat self_ {};
  bool selfKnown_ = false;
  bool stopped_ = false;
  TTreeCounts counts_;
  int fileNumber_ = 0;
  std::int64_t bytesDone_ = 0;
};

}  // namespace

void AddTree(TArchive& archive, TReporter& reporter, const std::string& folder,
             const std::string& prefix) {
  // A prefix is cleaned as a member name is; one that breaks the rules would
  // break them for every file, and is refused once.
  std::string cleanPrefix = prefix;
  while (!cleanPrefix.empty() && (cleanPrefix.back() == '/' || cleanPrefix.back() == '\\'))
    cleanPrefix.pop_back();
  // "." (as a journal writes an empty prefix) is the root too.
  if (cleanPrefix == ".") cleanPrefix.clear();
  if (!cleanPrefix.empty()) {
    const TCleanName checked = CleanMemberName(cleanPrefix);
    if (checked.Status != pakOk) {
      ReportOutcome(reporter, checked.Status, {.Name = checked.Name});
      return;
    }
    cleanPrefix = checked.Name;
  }
  const TTreeWalk walk = WalkTree(folder, cleanPrefix);
  reporter.BeginProgress(TextEntry(txAddingTitle));
  reporter.ProgressTotal(walk.Bytes);
  const TTreeCounts counts = TTreeAdd(archive, reporter, walk).Run();
  reporter.EndProgress();
  archive.DirectoryChanged();
  if (counts.Stopped)
    reporter.Report(TReportKind::Progress,
                    FormatText(txStoppedFiles, {counts.Reached, walk.Files}));
  reporter.Report(
      TReportKind::Progress,
      FormatText(txAddFolderSummary, {Counted(counts.Added, "file", "files"), counts.Replaced,
                                      Counted(counts.Bytes, "byte", "bytes"), counts.Refused}));
}
