#include "command/session.h"

#include <algorithm>

#include "ops/messages.h"

namespace {

constexpr char quote = '"';
constexpr int initialJournalRoom = 5;
// The closing line names the archive as its window's title does: by at most
// this many characters of its path.
constexpr std::size_t closedNameLength = 80;
constexpr std::string_view openVerb = "OPEN";

}  // namespace

TSession::TSession(TReporter& reporter, TPrompter& prompter)
    : reporter_(reporter), prompter_(prompter) {}

TSession::~TSession() { CloseAll(); }

TArchive* TSession::Open(const std::string& fileName, bool mayCreate) {
  if (TArchive* open = archives_.Holding(fileName)) {
    MakeCurrent(*open);
    return open;
  }
  std::unique_ptr<TArchive> archive = TArchive::Open(fileName, reporter_, mayCreate);
  if (!archive) return nullptr;
  TArchive* opened = archive.get();
  opened->JoinList(&archives_);
  archives_.Insert(opened);
  open_.push_back(std::move(archive));
  // Current before it is shown, so that showing it (a window that becomes the
  // selected one) is no turn of the user's.
  current_ = opened;
  if (observer_ != nullptr) observer_->ArchiveOpened(*opened);
  MakeCurrent(*opened);
  return opened;
}

void TSession::MakeCurrent(TArchive& archive) {
  const auto at = std::find_if(open_.begin(), open_.end(), [&](const std::unique_ptr<TArchive>& a) {
    return a.get() == &archive;
  });
  if (at != open_.end()) std::rotate(at, at + 1, open_.end());
  current_ = &archive;
  if (observer_ != nullptr) observer_->ArchiveMadeCurrent(archive);
}

void TSession::TurnTo(TArchive& archive) {
  if (closingAll_ || current_ == &archive || closing_ == &archive) return;
  JournalCommand(openVerb, archive.FileName(), {});
  MakeCurrent(archive);
}

bool TSession::Close(TArchive& archive) { return CloseArchive(archive, false); }

void TSession::CloseAll() {
  closingAll_ = true;
  while (!open_.empty()) CloseArchive(*open_.back(), true);
  closingAll_ = false;
}

bool TSession::WriteBackAll() {
  bool written = true;
  for (const std::unique_ptr<TArchive>& archive : open_)
    written = archive->WriteBack(reporter_) && written;
  return written;
}

bool TSession::CloseArchive(TArchive& archive, bool forced) {
  // A write-back that fails keeps the archive, unless the program is ending.
  // Either way its line comes before the one that says the archive was closed.
  if (!archive.WriteBack(reporter_) && !forced) return false;
  const bool wasCurrent = current_ == &archive;
  if (wasCurrent) current_ = nullptr;
  // Its window goes now, and the viewers it closes as it goes may hand it the
  // focus once more: that turns to nothing.
  closing_ = &archive;
  if (observer_ != nullptr) observer_->ArchiveClosing(archive);
  closing_ = nullptr;
  reporter_.Report(TReportKind::Progress,
                   FormatText(txWasClosed, {archive.FileName().substr(0, closedNameLength)}));
  archives_.Remove(&archive);
  const auto at = std::find_if(open_.begin(), open_.end(), [&](const std::unique_ptr<TArchive>& a) {
    return a.get() == &archive;
  });
  std::unique_ptr<TArchive> closing = std::move(*at);
  open_.erase(at);
  closing.reset();
  // The archive current before this one takes over, as the window behind a
  // closing one comes to the front (pakdesk's windows may have done so already).
  if (wasCurrent && current_ == nullptr && !open_.empty()) TurnTo(*open_.back());
  if (observer_ != nullptr && !closingAll_) observer_->ArchiveClosed();
  return true;
}

void TSession::JournalCommand(std::string_view verb, std::string_view arg1, std::string_view arg2) {
  if (!Journal) return;
  std::string line = CommandText(verb, arg1, arg2);
  if (line.size() > maxCommandLength) line.resize(maxCommandLength);
  Journal->Insert(std::move(line));
}

void TSession::StartRecording(const std::string& name) {
  RecordingName = name;
  Journal = std::make_unique<TJournal>();
  Journal->Reserve(initialJournalRoom);
  if (observer_ != nullptr) observer_->RecordingChanged(true);
}

void TSession::StopRecording() {
  Journal.reset();
  RecordingName.clear();
  if (observer_ != nullptr) observer_->RecordingChanged(false);
}

std::string CommandText(std::string_view verb, std::string_view arg1, std::string_view arg2) {
  std::string line(verb);
  // An empty first argument before a second one (a dialog's first field left
  // empty) is written as "", or the second would be read back as the first.
  if (!arg1.empty() || !arg2.empty()) (line += ' ') += QuoteArgument(arg1);
  if (!arg2.empty()) (line += ' ') += QuoteArgument(arg2);
  return line;
}

std::string QuoteArgument(std::string_view argument) {
  // Bare, a name reads back as itself unless it is empty, holds a blank or
  // begins with a quote.
  if (!argument.empty() && argument.find(' ') == std::string_view::npos &&
      argument.front() != quote)
    return std::string(argument);
  std::string quoted(1, quote);
  for (const char c : argument) {
    quoted += c;
    if (c == quote) quoted += quote;
  }
  quoted += quote;
  return quoted;
}
