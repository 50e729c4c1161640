// TArchive: one open archive, as the session holds it. It opens or creates the
// archive's file with its lock, owns the archive object, writes it back when
// asked (a write-back that fails keeps everything, so that it can be tried
// again), and tells its observers when its directory has changed. Views only
// show it; operations take it with a reporter.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ops/outcome.h"
#include "ops/report.h"
#include "pak/pakfile.h"

class TArchive;

class TArchiveObserver {
 public:
  virtual ~TArchiveObserver() = default;
  // The directory may have changed: a member was added, or an add was tried.
  virtual void DirectoryChanged(const TArchive& archive) = 0;
};

// The archives open side by side (the session's), so that an operation on one
// can refuse to write over another's file.
class TArchiveList {
 public:
  // The open archive whose file is fileName (under any path or link to it), or
  // null. Only a file that exists is compared with the archives' files.
  TArchive* Holding(const std::string& fileName) const;
  void Insert(TArchive* archive);
  void Remove(TArchive* archive);
  const std::vector<TArchive*>& Items() const { return items_; }

 private:
  std::vector<TArchive*> items_;
};

class TArchive {
 public:
  // The archive in fileName, opened for reading and writing and locked, or
  // created when it does not exist, or opened for reading only when it may
  // only be read. Null, after an error line on reporter, when the file can be
  // neither, holds no valid archive or is locked by another program, or does
  // not exist and may not be created.
  static std::unique_ptr<TArchive> Open(const std::string& fileName, TReporter& reporter,
                                        bool mayCreate = true);
  // Writes back what it can without reporting, and closes the file.
  ~TArchive();
  TArchive(const TArchive&) = delete;
  TArchive& operator=(const TArchive&) = delete;

  // Writes directory and header back. False after "Error : <text> (<file>)"
  // on reporter; the archive keeps its members, and a later call tries again.
  bool WriteBack(TReporter& reporter);

  // The path as given when it was opened.
  const std::string& FileName() const { return fileName_; }
  // Opened for reading only (the file may not be written): nothing may change.
  bool ReadOnly() const { return readOnly_; }
  // An engine outcome of this archive's file with its cause: a write error
  // carries the errno that refused opening the file for writing (a read-only
  // archive) or that its stream met last (a full disk).
  TOutcome Outcome(TPakError error) const;
  TPakFile& File() { return *file_; }
  const TPakFile& File() const { return *file_; }
  const TPakIndex& Index() const { return file_->Index(); }

  // Whether path names this archive's file or that of another archive in the
  // list this one belongs to: writing over it would cost the archive its
  // members. Only a file that exists is compared.
  bool IsOpenArchiveFile(const std::string& path) const;
  // Whether path names this archive's file (under any path or link to it).
  bool IsFile(const std::string& path) const;
  // The list the archive is in, for IsOpenArchiveFile; none by default.
  void JoinList(const TArchiveList* list) { list_ = list; }

  void AddObserver(TArchiveObserver* observer);
  void RemoveObserver(TArchiveObserver* observer);
  // Tells every observer that the directory may have changed.
  void DirectoryChanged();

 private:
  TArchive(std::string fileName, std::unique_ptr<TPakFile> file, int readOnlyCause);

  std::string fileName_;
  std::unique_ptr<TPakFile> file_;
  const TArchiveList* list_ = nullptr;
  bool readOnly_ = false;
  int readOnlyCause_ = 0;  // the errno that refused opening the file for writing
  std::vector<TArchiveObserver*> observers_;
};
