#include "ui/archivewindows.h"

#include "framework/desktop.h"
#include "framework/menu.h"
#include "framework/program.h"
#include "ops/messages.h"
#include "runtime/displaytext.h"
#include "ui/stackwindow.h"

namespace {

constexpr std::string_view checkMark = "√";
constexpr std::string_view noCheckMark = " ";
// How much of an edit's command the Undo and Redo items show, in cells.
constexpr int shownCommandWidth = 40;

// The item's text: the verb, and the command it would take, if any.
void NameItem(std::uint16_t command, TTextId verb, const std::string* edit) {
  TMenuItem* item = FindMenuItem(TProgram::MenuBar->Menu, command);
  if (item == nullptr) return;
  std::string name(TextEntry(verb));
  if (edit != nullptr) {
    // A '~' in a name would mark a hot key.
    std::string shown = *edit;
    std::erase(shown, '~');
    name += ' ';
    name += shown.substr(0, FittingPrefix(shown, shownCommandWidth));
  }
  if (item->Name != name) item->Name = std::move(name);
  if (edit != nullptr)
    TView::EnableCommand(command);
  else
    TView::DisableCommand(command);
}

}  // namespace

TArchiveWindows::TArchiveWindows(TSession& session) : session_(session) {
  session_.SetObserver(this);
}

TArchiveWindows::~TArchiveWindows() { session_.SetObserver(nullptr); }

TPakWindow* TArchiveWindows::WindowOf(const TArchive* archive) {
  if (archive == nullptr || TProgram::DeskTop == nullptr) return nullptr;
  TPakWindow* found = nullptr;
  // ForEach goes on after a match, so the test of found keeps the first one.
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
  ShowUndoState();
}

void TArchiveWindows::ArchiveClosing(TArchive& archive) {
  TView::DisableCommands(ArchiveCommands);
  // WindowOf gives null when the archive has no window, and deleting null does nothing.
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
  ShowUndoState();
}

void TArchiveWindows::ShowUndoState() const {
  if (TProgram::MenuBar == nullptr) return;
  const TArchive* archive = session_.Current();
  NameItem(cmUndo, txUndoItem, archive ? archive->File().UndoLabel() : nullptr);
  NameItem(cmRedo, txRedoItem, archive ? archive->File().RedoLabel() : nullptr);
}

// The argument is ignored and the mark flipped, so the mark stays right only while each call is a
// real change of state.
void TArchiveWindows::RecordingChanged(bool /*recording*/) { ToggleMenuCheck(cmRecordScript); }

void ToggleMenuCheck(std::uint16_t command) {
  if (TProgram::MenuBar == nullptr) return;
  TMenuItem* item = FindMenuItem(TProgram::MenuBar->Menu, command);
  if (item == nullptr) return;
  // Any text but the check mark, an empty one included, turns into the check mark.
  item->Param = item->Param == checkMark ? std::string(noCheckMark) : std::string(checkMark);
}

void TArchiveWindows::GameOpened(std::unique_ptr<TGameFolder> game) {
  OpenStackWindow(std::move(game), session_.Reporter());
}
