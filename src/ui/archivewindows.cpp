#include "ui/archivewindows.h"

#include "framework/desktop.h"
#include "framework/menu.h"
#include "framework/program.h"
#include "ui/stackwindow.h"

namespace {

constexpr std::string_view checkMark = "√";
constexpr std::string_view noCheckMark = " ";

}  // namespace

TArchiveWindows::TArchiveWindows(TSession& session) : session_(session) {
  session_.SetObserver(this);
}

TArchiveWindows::~TArchiveWindows() { session_.SetObserver(nullptr); }

TPakWindow* TArchiveWindows::WindowOf(const TArchive* archive) {
  if (archive == nullptr || TProgram::DeskTop == nullptr) return nullptr;
  TPakWindow* found = nullptr;
  TProgram::DeskTop->ForEach([&](TView* view) {
    auto* window = dynamic_cast<TPakWindow*>(view);
    if (found == nullptr && window != nullptr && &window->Archive() == archive) found = window;
  });
  return found;
}

void TArchiveWindows::ArchiveOpened(TArchive& archive) {
  // Laid over the whole desktop, whatever its size.
  TProgram::Application->InsertWindow(
      new TPakWindow(TProgram::DeskTop->GetExtent(), archive, session_));
}

void TArchiveWindows::ArchiveMadeCurrent(TArchive& archive) {
  if (TPakWindow* window = WindowOf(&archive); window != nullptr && !window->GetState(sfSelected))
    window->Focus();
  TView::EnableCommands(ArchiveCommands);
  TView::DisableCommands(OpeningCommands);
}

void TArchiveWindows::ArchiveClosing(TArchive& archive) {
  TView::DisableCommands(ArchiveCommands);
  delete WindowOf(&archive);
}

void TArchiveWindows::ArchiveClosed() {
  // The groups follow the open archives: New and Open while none is open,
  // Add and Extract while any is (another archive takes over as current).
  if (session_.Archives().Items().empty()) {
    TView::EnableCommands(OpeningCommands);
  } else {
    TView::EnableCommands(ArchiveCommands);
    TView::DisableCommands(OpeningCommands);
  }
}

void TArchiveWindows::RecordingChanged(bool /*recording*/) { ToggleMenuCheck(cmRecordScript); }

void ToggleMenuCheck(std::uint16_t command) {
  if (TProgram::MenuBar == nullptr) return;
  TMenuItem* item = FindMenuItem(TProgram::MenuBar->Menu, command);
  if (item == nullptr) return;
  item->Param = item->Param == checkMark ? std::string(noCheckMark) : std::string(checkMark);
}

void TArchiveWindows::GameOpened(std::unique_ptr<TGameFolder> game) {
  OpenStackWindow(std::move(game), session_.Reporter());
}
