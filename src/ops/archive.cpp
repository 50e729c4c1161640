#include "ops/archive.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

#include "ops/outcome.h"
#include "runtime/stream.h"

namespace {

bool SameFile(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace

TArchive* TArchiveList::Holding(const std::string& fileName) const {
  struct stat file {};
  if (::stat(fileName.c_str(), &file) != 0) return nullptr;
  for (TArchive* archive : items_)
    if (archive->IsFile(fileName)) return archive;
  return nullptr;
}

void TArchiveList::Insert(TArchive* archive) { items_.push_back(archive); }

void TArchiveList::Remove(TArchive* archive) { std::erase(items_, archive); }

std::unique_ptr<TArchive> TArchive::Open(const std::string& fileName, TReporter& reporter,
                                         bool mayCreate) {
  auto stream = std::make_unique<TDosStream>(fileName, stOpen);
  int readOnlyCause = 0;
  // Whatever opening the archive meets, its file is what each line names.
  const TSubjects subjects{fileName, fileName, fileName, fileName};
  if (stream->Status != stOk && !mayCreate && stream->ErrorInfo == ENOENT) {
    ReportOutcome(reporter, {TFault::NoSuchFile, ENOENT}, subjects);
    return nullptr;
  }
  if (stream->Status != stOk) {
    const int writeRefusal = stream->ErrorInfo;
    // The fallback must never empty an existing file (it may be read-only).
    stream = std::make_unique<TDosStream>(fileName, stCreateNew);
    // An existing archive that may only be read still lists and extracts; an
    // add to it fails with a write error that names it, and nothing changes.
    if (stream->Status != stOk && stream->ErrorInfo == EEXIST) {
      stream = std::make_unique<TDosStream>(fileName, stOpenRead);
      readOnlyCause = writeRefusal != 0 ? writeRefusal : EACCES;
    }
    if (stream->Status != stOk) {
      ReportOutcome(reporter, {TFault::NotCreated, stream->ErrorInfo}, subjects);
      return nullptr;
    }
  }
  // Two programs writing one archive would each leave the other's new members
  // out of the directory they write back: the second one is refused. Readers
  // need no lock, as the header is written only once the directory is whole.
  if (readOnlyCause == 0 && !stream->Lock()) {
    ReportOutcome(reporter, pakInUse, subjects);
    return nullptr;
  }
  TPakError error = pakOk;
  std::unique_ptr<TPakFile> file = TPakFile::Init(std::move(stream), &error);
  if (!file) {
    ReportOutcome(reporter, error, subjects);
    return nullptr;
  }
  return std::unique_ptr<TArchive>(new TArchive(fileName, std::move(file), readOnlyCause));
}

TArchive::TArchive(std::string fileName, std::unique_ptr<TPakFile> file, int readOnlyCause)
    : fileName_(std::move(fileName)),
      file_(std::move(file)),
      readOnly_(readOnlyCause != 0),
      readOnlyCause_(readOnlyCause) {}

TOutcome TArchive::Outcome(TPakError error) const {
  if (error != pakWriteError) return error;
  return {error, readOnly_ ? readOnlyCause_ : file_->LastStreamCause()};
}

TArchive::~TArchive() = default;

bool TArchive::WriteBack(TReporter& reporter) {
  return !ReportOutcome(reporter, Outcome(file_->Flush()),
                        {fileName_, fileName_, fileName_, fileName_});
}

bool TArchive::IsFile(const std::string& path) const { return SameFile(path, fileName_); }

bool TArchive::IsOpenArchiveFile(const std::string& path) const {
  return IsFile(path) || (list_ != nullptr && list_->Holding(path) != nullptr);
}

void TArchive::AddObserver(TArchiveObserver* observer) { observers_.push_back(observer); }

void TArchive::RemoveObserver(TArchiveObserver* observer) { std::erase(observers_, observer); }

void TArchive::DirectoryChanged() {
  // A copy: an observer may stop observing while it is told.
  const std::vector<TArchiveObserver*> observers = observers_;
  for (TArchiveObserver* observer : observers) observer->DirectoryChanged(*this);
}
