/*
 * Shows an open archive as a window with a heading row over a list of its members, and turns keys,
 * clicks and menu commands into changes of that list or commands for the interpreter. Two kinds of
 * number run through the code: a row is a line on show, a place is an entry's position in the
 * archive's index, and the member list maps one to the other. Sorting, filtering and folder view
 * change only the rows, and Reshow carries the focus across by place. When the directory itself
 * changes, places lose their meaning, so DirectoryChanged leads to NewList, which finds the focus
 * again by name.
 */
#include "ui/pakwindow.h"

#include "command/interpreter.h"
#include "command/pakcommands.h"
#include "command/session.h"
#include "framework/msgbox.h"
#include "framework/scrollbar.h"
#include "framework/statictext.h"
#include "ops/listing.h"
#include "ops/messages.h"
#include "pak/membername.h"
#include "pak/memberpattern.h"
#include "runtime/displaytext.h"
#include "ui/archivewindows.h"
#include "ui/listtexts.h"
#include "ui/memberblocks.h"
#include "ui/memberviewer.h"

namespace {

// Dialog colours for the controls inside: the blue dialog entries of the
// application palette.
const TPalette pakWindowPalette = [] {
  TPalette palette;
  // Entries 64 to 92 fill the first 29 indexes. Index 30 then repeats 92, and 94 and 95 follow, so
  // 93 is left out and the palette has 32 entries.
  for (int i = 64; i <= 92; ++i) palette += static_cast<char>(i);
  palette += static_cast<char>(92);
  palette += static_cast<char>(94);
  palette += static_cast<char>(95);
  return palette;
}();

// The keys of the list beyond the framework's.
constexpr std::uint16_t kbCtrlF = 0x0006, kbCtrlT = 0x0014;
constexpr std::uint16_t kbCtrlF3 = 0x6000, kbCtrlF4 = 0x6100, kbCtrlF6 = 0x6300, kbCtrlF7 = 0x6400;

// Columns count from 0 at the header's left edge, which stands at x = 1 in the window. In a window
// 80 wide the header spans x = 1 to 77, exactly these 77 cells.
constexpr int headerWidth = 77;
constexpr int filenameColumn = 1;
constexpr int startposColumn = 58;
constexpr int sizeColumn = 70;

}  // namespace

// Overlaying "abc" at column 4 of a six-character field writes "ab" and stops at the field's end.
// A negative column returns the field as it was, which also keeps the cast to an unsigned index
// valid.
std::string OverlayText(std::string field, std::string_view text, int column) {
  if (column < 0) return field;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::size_t at = static_cast<std::size_t>(column) + i;
    if (at >= field.size()) break;
    field[at] = text[i];
  }
  return field;
}

std::string PakColumnHeader() {
  std::string header(headerWidth, ' ');
  header = OverlayText(header, TextEntry(txFilenameHeading), filenameColumn);
  header = OverlayText(header, TextEntry(txStartposHeading), startposColumn);
  return OverlayText(header, TextEntry(txSizeHeading), sizeColumn);
}

TPakListBox::TPakListBox(const TRect& bounds, int numCols, TScrollBar* vScrollBar)
    : TListBox(bounds, numCols, vScrollBar) {}

// Rows are formatted on demand from the member list and the index, so nothing here has to be
// refreshed when the order changes. An item out of range or a missing index gives an empty line.
std::string TPakListBox::GetText(int item, int maxLen) {
  if (index_ == nullptr || item < 0 || item >= members_.Count() || maxLen <= 0) return {};
  const TMemberList::TRow& row = members_.Row(item);
  std::string line;
  if (row.IsFolder) {
    // A folder: its member count in angle brackets where a member's position
    // stands, and the bytes of its members.
    const std::string count = row.Name == ".." ? "" : "<" + std::to_string(row.Members) + ">";
    // Folder sums are kept in 64 bits but shown as at most 2147483647, so a larger sum appears as
    // that figure. The ".." row shows neither count nor bytes.
    const auto bytes = static_cast<std::int32_t>(std::min<std::int64_t>(row.Bytes, INT32_MAX));
    line = NameColumnInCells(FormatMsg(
        "%-56s %8s %8s", {row.Name, count, row.Name == ".." ? "" : std::to_string(bytes)}));
  } else if (members_.FolderView()) {
    const TPakEntry& entry = index_->At(row.Place);
    line =
        NameColumnInCells(FormatMsg(TextEntry(txListLine), {std::string(members_.ShownName(item)),
                                                            entry.Position, entry.Length}));
  } else {
    line = PakListLine(index_->At(row.Place));
  }
  return line.substr(0, FittingPrefix(line, maxLen));
}

bool TPakListBox::IsSelected(int item) { return members_.Marked(item); }

// Every change of order, filter or view goes through here. The place is noted before change runs,
// because the row number means something else afterwards. A folder row has no entry, so its place
// is -1 and the focus goes to row 0, as it does when the filter hides the member. The range must
// be set before the focus, which is chosen among the new rows.
void TPakListBox::Reshow(const std::function<void()>& change) {
  const TPakEntry* focused = members_.EntryAt(Focused);
  const int place = focused != nullptr ? members_.Row(Focused).Place : -1;
  change();
  SetRange(members_.Count());
  const int row = place >= 0 ? members_.RowOfPlace(place) : -1;
  FocusItemNum(std::max(row, 0));
  DrawView();
  if (Owner != nullptr) Owner->DrawView();  // the frame shows filter, folder and order
}

void TPakListBox::MarksChanged() {
  DrawView();
  if (Owner != nullptr) Owner->DrawView();
}

namespace {

// The key is every byte of the entry, so two entries match only if they are identical throughout.
// An entry renamed or moved since the directory was read no longer finds its old rank.
std::string EntryKey(const TPakEntry& entry) {
  return std::string(reinterpret_cast<const char*>(&entry), sizeof entry);
}

}  // namespace

// Ranks are built in two steps: the directory on disk is read once into a map from entry to rank,
// then each place of the present index is looked up in it. The second step runs on each call,
// since places shift when members come or go. If the archive is already modified before the first
// read, the map stays empty and every rank is -1.
void TPakListBox::UpdateDiskRanks() {
  auto* window = dynamic_cast<TPakWindow*>(Owner);
  if (index_ == nullptr || window == nullptr) return;
  TPakFile& pak = window->Archive().File();
  // The directory the file holds is the one the header names until the
  // archive changes; read after that it might not be written yet.
  if (!diskRanksRead_ && !pak.Modified()) {
    diskRanksRead_ = true;
    TPakEntry directory;
    // The directory is described as if it were a member, so that the block reader for members can
    // read it too. Its length is rounded down to whole entries: with 64-byte entries, 200 bytes
    // become 192, which is three entries.
    directory.Position = pak.Header().DirOffset;
    directory.Length =
        pak.Header().DirLength - pak.Header().DirLength % static_cast<std::int32_t>(pakEntrySize);
    TMemberBlocks blocks(pak, directory);
    int rank = 0;
    for (std::int64_t offset = 0; offset < blocks.Size(); offset += TMemberBlocks::BlockSize) {
      const std::vector<std::uint8_t> bytes = blocks.Read(offset, TMemberBlocks::BlockSize);
      // For identical entries the map keeps the first rank, yet the counter still advances, so the
      // ranks of later entries stay equal to their positions on disk.
      for (std::size_t at = 0; at + pakEntrySize <= bytes.size(); at += pakEntrySize)
        diskRanks_.emplace(EntryKey(DecodeEntry(bytes.data() + at)), rank++);
    }
  }
  // An entry not found on disk, such as one just added, keeps the rank -1.
  std::vector<int> ranks(static_cast<std::size_t>(index_->Count()), -1);
  for (int place = 0; place < index_->Count(); ++place) {
    const auto found = diskRanks_.find(EntryKey(index_->At(place)));
    if (found != diskRanks_.end()) ranks[static_cast<std::size_t>(place)] = found->second;
  }
  members_.SetDiskRanks(std::move(ranks));
}

void TPakListBox::SetSort(TSortKey key) {
  Reshow([&] {
    // The ranks go in before the order is switched, so that the member list has them when it
    // sorts.
    if (key == TSortKey::disk) UpdateDiskRanks();
    members_.SetSort(key);
  });
}

void TPakListBox::SetFilter(std::string pattern) {
  Reshow([&] { members_.SetFilter(std::move(pattern)); });
}

void TPakListBox::SetFolderView(bool on) {
  Reshow([&] { members_.SetFolderView(on); });
}

std::string TPakListBox::FocusedMemberName() const {
  if (Focused < 0 || Focused >= members_.Count()) return {};
  const TPakEntry* entry = members_.EntryAt(Focused);
  return entry != nullptr ? StoredNamePath(entry->Name) : std::string();
}

std::string TPakListBox::FocusedFolderName() const {
  if (Focused < 0 || Focused >= members_.Count()) return {};
  const TMemberList::TRow& row = members_.Row(Focused);
  if (!row.IsFolder || row.Name == "..") return {};
  return members_.Folder() + row.Name;
}

int TPakListBox::FocusedFolderMembers() const {
  return FocusedFolderName().empty() ? 0 : members_.Row(Focused).Members;
}

void TPakListBox::MarkFocused() {
  members_.ToggleMark(Focused);
  // The focus moves down after the toggle, so pressing the key repeatedly marks a run of members.
  FocusItemNum(Focused + 1);
  MarksChanged();
}

void TPakListBox::MarkMatching(std::string_view pattern) {
  members_.MarkMatching(pattern);
  MarksChanged();
}

void TPakListBox::ClearMarks() {
  members_.ClearMarks();
  MarksChanged();
}

// True means the command was one of the list's, even if the input box was cancelled or nothing
// changed. Callers clear the event on true, so a new command must break out of the switch and not
// return false.
bool TPakListBox::RunListCommand(std::uint16_t command) {
  std::string pattern;
  switch (command) {
    case cmViewMember: SelectItem(Focused); break;
    case cmMarkMember: MarkFocused(); break;
    case cmMarkPattern:
      if (InputBox(ListText(ltMarkPatternTitle), ListText(ltPatternLabel), pattern, 255) == cmOK &&
          !pattern.empty()) {
        const int before = members_.MarkedCount();
        MarkMatching(pattern);
        if (members_.Count() > 0 && members_.MarkedCount() == before) SayNothingMatches(pattern);
      }
      break;
    case cmClearMarks: ClearMarks(); break;
    case cmFilterList:
      // The box opens with the present filter. An empty answer is applied as well, which is how a
      // filter is taken off, whereas an empty pattern for marking is ignored.
      pattern = members_.Filter();
      if (InputBox(ListText(ltFilterTitle), ListText(ltFilterLabel), pattern, 255) == cmOK) {
        SetFilter(pattern);
        if (!pattern.empty() && members_.Count() == 0 && index_ != nullptr && index_->Count() > 0)
          SayNothingMatches(pattern);
      }
      break;
    case cmSortByName: SetSort(TSortKey::name); break;
    case cmSortBySize: SetSort(TSortKey::size); break;
    case cmSortByPosition: SetSort(TSortKey::position); break;
    case cmSortByDisk: SetSort(TSortKey::disk); break;
    case cmFolderView: SetFolderView(!members_.FolderView()); break;
    default: return false;
  }
  return true;
}

void TPakListBox::SayNothingMatches(const std::string& pattern) {
  // A console line, no box: the list simply shows what it shows.
  if (auto* window = dynamic_cast<TPakWindow*>(Owner))
    window->Session().Reporter().Report(TReportKind::Progress,
                                        FormatMsg(ListText(ltNothingMatches), {pattern}));
}

// A letter that leads to no match is taken back, and the focus stays: with "ma" typed, a failing
// "x" leaves "ma". The cut is by the length of text in bytes, so a character of several UTF-8
// bytes goes as a whole.
bool TPakListBox::FindTyped(std::string_view text) {
  typed_ += text;
  // The focused row first: each letter narrows the name it already matched.
  const int row = members_.FindPrefix(typed_, Focused);
  if (row < 0) {
    typed_.resize(typed_.size() - text.size());
    return false;
  }
  FocusItemNum(row);
  return true;
}

void TPakListBox::HandleEvent(TEvent& event) {
  if (event.What == evKeyDown) {
    const std::uint16_t key = event.KeyDown.KeyCode;
    const char c = event.KeyDown.CharCode();
    std::uint16_t command = 0;
    switch (key) {
      case kbEnter: command = cmViewMember; break;
      case kbIns: command = cmMarkMember; break;
      case kbCtrlF3: command = cmSortByName; break;
      case kbCtrlF4: command = cmSortBySize; break;
      case kbCtrlF6: command = cmSortByPosition; break;
      case kbCtrlF7: command = cmSortByDisk; break;
      case kbCtrlF: command = cmFilterList; break;
      case kbCtrlT: command = cmFolderView; break;
      default:
        // These characters become commands before the name search sees them, so a space, '+' or
        // '-' cannot be typed to find a name.
        if (c == ' ') command = cmMarkMember;
        if (c == '+') command = cmMarkPattern;
        if (c == '-') command = cmClearMarks;
        break;
    }
    if (key == kbDel) {
      // DELETE of the focused member, as the Pak menu's Delete runs it: asked
      // to confirm, echoed, journalled.
      typed_.clear();
      ClearEvent(event);
      // The delete is posted as a command event and not run here, so it takes the same path as the
      // menu item. The key is used up even when the command is disabled.
      if (CommandEnabled(cmDeleteMember)) {
        TEvent deleting;
        deleting.What = evCommand;
        deleting.Message.Command = cmDeleteMember;
        PutEvent(deleting);
      }
      return;
    }
    if (key == kbBack && members_.FolderView()) {
      typed_.clear();
      // The folder is copied before FolderUp changes it. Leaving "maps/dm/" for "maps/" cuts the
      // first 5 characters and gives "dm/", the name of the row to focus. At the top nothing
      // remains after the cut, and the search is skipped.
      const std::string left = members_.Folder();
      Reshow([&] { members_.FolderUp(); });
      // The focus goes back to the folder just left, as it was when it was opened.
      const std::string leftName = left.substr(std::min(left.size(), members_.Folder().size()));
      for (int row = 0; row < members_.Count() && !leftName.empty(); ++row)
        if (members_.ShownName(row) == leftName) {
          FocusItemNum(row);
          DrawView();
          break;
        }
      ClearEvent(event);
      return;
    }
    if (command != 0) {
      typed_.clear();
      // A key whose command is disabled does nothing but is still cleared, so it is not passed on
      // to the framework's list.
      if (CommandEnabled(command)) RunListCommand(command);
      ClearEvent(event);
      return;
    }
    if ((c > ' ' && c < 0x7F) || event.KeyDown.Char != 0) {
      FindTyped(event.KeyDown.Char != 0 ? EncodeUtf8(event.KeyDown.Char) : std::string(1, c));
      ClearEvent(event);
      return;
    }
    // Any other key, such as an arrow, ends the name being typed, so the next letter starts a new
    // search.
    typed_.clear();
  }
  // A right click marks or unmarks the member under the mouse.
  if (event.What == evMouseDown && (event.Mouse.Buttons & mbRightButton) != 0) {
    const TPoint where = MakeLocal(event.Mouse.Where);
    // With TopItem 10, a click on the fourth line (Y = 3) means row 13. A click below the last row
    // marks nothing, though the event is still cleared.
    const int row = TopItem + where.Y;
    if (where.Y >= 0 && where.Y < Size.Y && row < members_.Count()) {
      members_.ToggleMark(row);
      FocusItemNum(row);
      MarksChanged();
    }
    ClearEvent(event);
    return;
  }
  if (event.What == evCommand && RunListCommand(event.Message.Command)) {
    ClearEvent(event);
    return;
  }
  TListBox::HandleEvent(event);
}

void TPakListBox::SelectItem(int item) {
  auto* window = dynamic_cast<TPakWindow*>(Owner);
  if (index_ == nullptr || window == nullptr || item < 0 || item >= members_.Count()) return;
  const TMemberList::TRow& row = members_.Row(item);
  if (row.IsFolder) {
    // row refers into the member list, which OpenFolder is about to change, so the name is copied
    // first.
    const std::string name = row.Name;
    members_.OpenFolder(name);
    SetRange(members_.Count());
    FocusItemNum(0);
    DrawView();
    window->DrawView();
    return;
  }
  OpenMemberViewer(*window, index_->At(row.Place));
}

// Only a call with the index already on show keeps the focus; another index, or null, starts at
// row 0. The focused name must be copied before Reset replaces the rows. If row 5 of 6 was the
// last and its member is deleted, the focus is held to the new last row, 4.
void TPakListBox::NewList(const TPakIndex* list) {
  // The same archive's directory after a change (an ADD, DELETE, RENAME): the
  // focused row stays on its name, or, when that is gone, at its place.
  const bool changed =
      list != nullptr && list == index_ && Focused >= 0 && Focused < members_.Count();
  const std::string focusedName =
      changed ? std::string(members_.ShownName(Focused)) : std::string();
  const int focusedRow = changed ? Focused : 0;
  index_ = list;
  members_.Reset(list);
  // The places were renumbered, so ranks handed over earlier would belong to the wrong entries.
  if (members_.Sort() == TSortKey::disk) UpdateDiskRanks();
  SetRange(members_.Count());
  int row = focusedRow;
  for (int i = 0; changed && i < members_.Count(); ++i)
    if (members_.ShownName(i) == focusedName) {
      row = i;
      break;
    }
  if (Range > 0) FocusItem(std::min(row, Range - 1));
  DrawView();
}

TPakWindow::TPakWindow(const TRect& bounds, TArchive& archive, TSession& session)
    : TWindow(bounds, archive.FileName(), wnNoNumber), archive_(archive), session_(session) {
  TScrollBar* scrollBar = StandardScrollBar(sbVertical | sbHandleKeyboard);
  // Header and list keep to the interior beside the scroll bar whenever the
  // window or the terminal is resized: their right (and the list's bottom)
  // edges follow the window's exactly, so that no rounding or drift lets them
  // cover the frame, and a window grown back shows them whole again.
  auto* header = new TStaticText(TRect(1, 1, Size.X - 2, 2), PakColumnHeader());
  header->GrowMode = gfGrowHiX;
  Insert(header);
  TRect listBounds = GetExtent();
  listBounds.Grow(-1, -1);
  listBounds.A.Y = 2;
  ListBox = new TPakListBox(listBounds, 1, scrollBar);
  Insert(ListBox);
  ListBox->GrowMode = gfGrowHiX | gfGrowHiY;
  SetState(sfShadow, false);
  SelectNext(false);
  ListBox->NewList(&archive_.Index());
  // The window registers last, when ListBox exists and is filled, because DirectoryChanged uses
  // ListBox without checking it.
  archive_.AddObserver(this);
}

TPakWindow::~TPakWindow() {
  // Its viewers read the archive, which goes once the window has gone.
  CloseMemberViewers(*this);
  // Without this the archive would go on notifying a window that has been destroyed.
  archive_.RemoveObserver(this);
}

const TPalette* TPakWindow::GetPalette() const { return &pakWindowPalette; }

int TPakWindow::MarkedCount() const {
  return ListBox != nullptr ? ListBox->Members().MarkedCount() : 0;
}

// Patterns are gathered until the next one would make the command too long; then the batch runs
// and that pattern starts the next. If A and B fit but A, B and C do not, {A,B} runs first and {C}
// after the loop. A single pattern is never split or dropped, even if its command alone exceeds
// the limit.
void TPakWindow::RunOnMarked(std::string_view verb, const std::string& second) {
  if (ListBox == nullptr) return;
  // The names first: the command changes the index the places point into.
  const TPakIndex& index = archive_.Index();
  std::vector<std::string> exact;
  for (const int place : ListBox->Members().MarkedPlaces())
    exact.push_back(ExactNamePattern(StoredNamePath(index.At(place).Name)));
  // The marks may go only now, since the loop above reads them.
  ListBox->ClearMarks();
  const auto command = [&](const std::vector<std::string>& patterns) {
    return CommandText(verb, ListPattern(patterns), second);
  };
  std::vector<std::string> patterns;
  for (std::string& pattern : exact) {
    patterns.push_back(std::move(pattern));
    if (patterns.size() > 1 && command(patterns).size() > maxCommandLength) {
      // The pattern that did not fit is moved back into its slot in exact, and from there it
      // starts the new batch once the command has run.
      pattern = std::move(patterns.back());
      patterns.pop_back();
      ExecuteCommand(session_, command(patterns));
      patterns.assign(1, pattern);
    }
  }
  if (!patterns.empty()) ExecuteCommand(session_, command(patterns));
}

void TPakWindow::RunCommand(const std::string& command) {
  // Commands act on the session's current archive, which may be another window's, so this one is
  // made current first.
  if (session_.Current() != &archive_) session_.TurnTo(archive_);
  ExecuteCommand(session_, command);
}

std::string TPakWindow::GetTitle(int maxSize) const {
  std::string title = Title;
  if (ListBox != nullptr) {
    const TMemberList& members = ListBox->Members();
    std::vector<std::string> notes;
    if (members.MarkedCount() > 0)
      notes.push_back(FormatMsg(
          ListText(ltMarkedStatus),
          {members.MarkedCount(),
           static_cast<std::int32_t>(std::min<std::int64_t>(members.MarkedBytes(), INT32_MAX))}));
    if (!members.Filter().empty())
      notes.push_back(FormatMsg(ListText(ltFilterStatus), {members.Filter()}));
    if (members.FolderView())
      notes.push_back(
          FormatMsg(ListText(ltFolderStatus), {members.Folder().empty() ? "/" : members.Folder()}));
    if (members.Sort() == TSortKey::size) notes.emplace_back(ListText(ltSortedBySize));
    if (members.Sort() == TSortKey::position) notes.emplace_back(ListText(ltSortedByPosition));
    if (members.Sort() == TSortKey::disk) notes.emplace_back(ListText(ltSortedByDisk));
    // The first note follows a colon and later ones a semicolon, as in "name: first; second".
    // Sorting by name adds no note.
    for (std::size_t i = 0; i < notes.size(); ++i) title += (i == 0 ? ": " : "; ") + notes[i];
  }
  if (maxSize < 0) return {};
  return title.substr(0, FittingPrefix(title, maxSize));
}

std::string TPakWindow::GetStatus(int maxSize) const {
  TPakFile& file = archive_.File();
  // Unused bytes that the undo history needs are said apart.
  const std::int64_t held = file.HeldBytes();
  const std::string status =
      FormatText(held > 0 ? txArchiveTotalsHeld : txArchiveTotals,
                 {std::to_string(file.Index().Count()), std::to_string(file.MemberBytes()),
                  std::to_string(file.UnusedBytes()), std::to_string(held)});
  return status.substr(0, FittingPrefix(status, maxSize));
}

void TPakWindow::HandleEvent(TEvent& event) {
  if (event.What == evMouseDown && ListBox != nullptr) {
    const TPoint where = MakeLocal(event.Mouse.Where);
    // The heading row: Filename, Startpos and Size each sort by what they head.
    if (where.Y == 1 && where.X >= 1 && where.X < Size.X - 1) {
      // The bounds lie one cell left of each heading, so a click just before a heading still
      // counts for it: column 56 sorts by name, 57 by position and 69 by size.
      const int column = where.X - 1;
      ListBox->SetSort(column < startposColumn - 1 ? TSortKey::name
                       : column < sizeColumn - 1   ? TSortKey::position
                                                   : TSortKey::size);
      ClearEvent(event);
      return;
    }
  }
  // The base class goes first and offers the event to the focused list. A command handled there
  // comes back cleared, so it does not run again below; a second run of a toggle such as
  // cmFolderView would undo the first.
  TWindow::HandleEvent(event);
  // The List menu's commands reach the selected archive window's list even
  // when the list is not the focused view.
  if (event.What == evCommand && ListBox != nullptr &&
      ListBox->RunListCommand(event.Message.Command))
    ClearEvent(event);
}

void TPakWindow::SetState(std::uint16_t state, bool enable) {
  TWindow::SetState(state, enable);
  // state is a set of flags, so the selected bit is tested by itself. Losing the selection leaves
  // the current archive alone.
  if ((state & sfSelected) != 0 && enable) session_.TurnTo(archive_);
}

void TPakWindow::Close() {
  if (!Valid(cmClose)) return;
  // The session destroys this window when the close succeeds, so nothing may touch its members
  // after this call.
  session_.Close(archive_);
}

void TPakWindow::DirectoryChanged(const TArchive& archive) {
  // Viewers are checked against the new index before the list is rebuilt from it.
  CloseStaleMemberViewers(*this, archive.Index());
  ListBox->NewList(&archive.Index());
  DrawView();  // the frame counts the marks, which a change may have dropped
}
