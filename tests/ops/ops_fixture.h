// The operations on their own, without the application: an archive opened in a
// fresh temporary folder (the working directory for the test), and a reporter
// that keeps every report with its kind and every progress step.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "ops/archive.h"
#include "ops/listing.h"
#include "ops/messages.h"
#include "ops/report.h"
#include "support/archive_files.h"

// Keeps each report as pakdesk's console would show it, and a log of reports
// and progress steps in the order they came.
class TRecordingReporter : public TReporter {
 public:
  struct TLine {
    TReportKind Kind;
    std::string Text;
  };
  void Report(TReportKind kind, std::string_view text) override {
    Lines.push_back({kind, ConsoleLine(text)});
    Log.push_back("line: " + ConsoleLine(text));
  }
  void BeginProgress(std::string_view title) override {
    Log.push_back("begin: " + std::string(title));
  }
  void EndProgress() override { Log.push_back("end"); }
  void ProgressText(std::string_view text) override {
    Log.push_back("status: " + std::string(text));
    if (OnProgressText) OnProgressText();
  }
  void ProgressTotal(std::int64_t bytes) override {
    Log.push_back("total: " + std::to_string(bytes));
    if (OnProgressTotal) OnProgressTotal();
  }
  void ProgressValue(std::int64_t bytes) override {
    Log.push_back("value: " + std::to_string(bytes));
  }

  std::vector<TLine> Lines;
  std::vector<std::string> Log;
  std::function<void()> OnProgressText;
  std::function<void()> OnProgressTotal;
};

// Counts how often the archive said its directory changed.
class TChangeCounter : public TArchiveObserver {
 public:
  void DirectoryChanged(const TArchive&) override { ++Count; }
  int Count = 0;
};

class OpsTest : public ::testing::Test, protected TArchiveFiles {
 protected:
  void SetUp() override {
    static int counter = 0;
    folder_.Enter("po" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
  }
  void TearDown() override {
    CloseArchive();
    folder_.Leave();
  }

  // Opens TEST.PAK holding members; the reports so far are marked.
  TArchive& OpenArchive(const std::vector<TMember>& members) {
    WriteFile("TEST.PAK", PakBytes(members));
    return ReopenArchive();
  }
  // Opens TEST.PAK as it is on disk.
  TArchive& ReopenArchive() {
    CloseArchive();
    archive_ = TArchive::Open("TEST.PAK", reporter_);
    EXPECT_NE(archive_, nullptr);
    archive_->AddObserver(&changes_);
    Mark();
    return *archive_;
  }
  // Writes the archive back and closes it.
  void CloseArchive() {
    if (archive_) archive_->RemoveObserver(&changes_);
    archive_.reset();
  }

  TRecordingReporter& Reporter() { return reporter_; }
  int Changes() const { return changes_.Count; }
  void Mark() {
    mark_ = reporter_.Lines.size();
    reporter_.Log.clear();
  }
  // The lines reported since the mark.
  std::vector<std::string> NewLines() const {
    std::vector<std::string> lines;
    for (std::size_t i = mark_; i < reporter_.Lines.size(); ++i)
      lines.push_back(reporter_.Lines[i].Text);
    return lines;
  }
  // The errors reported since the mark: what pakdesk shows in error boxes.
  std::vector<std::string> NewBoxes() const {
    std::vector<std::string> lines;
    for (std::size_t i = mark_; i < reporter_.Lines.size(); ++i)
      if (ShowsBox(reporter_.Lines[i].Kind)) lines.push_back(reporter_.Lines[i].Text);
    return lines;
  }
  std::vector<std::string> NewOfKind(TReportKind kind) const {
    std::vector<std::string> lines;
    for (std::size_t i = mark_; i < reporter_.Lines.size(); ++i)
      if (reporter_.Lines[i].Kind == kind) lines.push_back(reporter_.Lines[i].Text);
    return lines;
  }
  // The archive's directory as its window lists it, without trailing blanks.
  static std::vector<std::string> Listed(const TArchive& archive) {
    std::vector<std::string> lines;
    for (int i = 0; i < archive.Index().Count(); ++i) {
      const std::string line = PakListLine(archive.Index().At(i));
      lines.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
    }
    return lines;
  }

 private:
  TRecordingReporter reporter_;
  TChangeCounter changes_;
  std::unique_ptr<TArchive> archive_;
  std::size_t mark_ = 0;
  TWorkFolder folder_;
};
