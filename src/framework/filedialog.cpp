#include "framework/filedialog.h"

#include <strings.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>

#include "framework/button.h"
#include "framework/filelist.h"
#include "framework/history.h"
#include "framework/inputline.h"
#include "framework/label.h"
#include "framework/msgbox.h"
#include "framework/scrollbar.h"

namespace fs = std::filesystem;

namespace {

constexpr int dialogWidth = 60;
constexpr int dialogHeight = 19;
constexpr int buttonLeft = 47;
constexpr int buttonWidth = 11;

struct TButtonChoice {
  std::uint16_t Option;
  const char* Title;
  std::uint16_t Command;
};

// The buttons the options may ask for, top to bottom; Cancel is always there.
constexpr std::array<TButtonChoice, 6> buttonChoices{{
    {fdOKButton, "O~K~", cmOK},
    {fdOpenButton, "~O~pen", cmFileOpen},
    {fdReplaceButton, "~R~eplace", cmFileReplace},
    {fdClearButton, "~C~lear", cmFileClear},
    {0, "Cancel", cmCancel},
    {fdHelpButton, "Help", cmHelp},
}};

std::string Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

// The absolute form of a directory, lexically normalised, ending in '/'.
std::string DirectoryText(const fs::path& directory) {
  std::string text = directory.lexically_normal().string();
  if (!text.ends_with('/')) text += '/';
  return text;
}

std::string StartDirectory() {
  std::error_code error;
  const fs::path current = fs::current_path(error);
  return error ? std::string("/") : DirectoryText(current);
}

void ShowError(std::string_view text) { MessageBox(text, mfError | mfOKButton); }

}  // namespace

void TFileNameRec::Set(std::string_view s) {
  Length = static_cast<std::uint8_t>(std::min<std::size_t>(s.size(), maxFileNameLength));
  std::memcpy(Text, s.data(), Length);
}

struct TFileDialog::Impl {
  enum class TOutcome { Stay, Accepted };

  std::string directory;
  std::string wildcard;
  std::uint8_t historyId = 0;
  bool chooseFolder = false;
  TInputLine* fileName = nullptr;
  TFileList* fileList = nullptr;
  TFileInfoPane* info = nullptr;
  bool accepted = false;
  std::string chosen;  // the accepted file name, as GetData hands it back

  void SetInput(std::string_view text) {
    fileName->Data = std::string(text.substr(0, static_cast<std::size_t>(fileName->MaxLen)));
    fileName->SelectAll(true);
    fileName->DrawView();
  }

  void ShowInfo(const TFileEntry* entry) { info->SetInfo(directory, wildcard, entry); }

  // Shows directory, listing what matches pattern; reports and keeps the old listing
  // when it cannot be read.
  bool ChangeDirectory(const fs::path& target, std::string_view pattern, bool quiet) {
    const std::string text = DirectoryText(target);
    std::error_code error;
    if (!fs::is_directory(text, error)) {
      if (!quiet) ShowError("Invalid directory");
      return false;
    }
    std::vector<TFileEntry> entries;
    if (!ReadDirectory(text, pattern, entries)) {
      if (!quiet) ShowError("Directory cannot be read");
      return false;
    }
    if (chooseFolder)
      std::erase_if(entries, [](const TFileEntry& entry) { return !entry.Directory; });
    directory = text;
    wildcard = std::string(pattern);
    fileList->NewList(std::move(entries));
    SetInput(wildcard);
    ShowInfo(fileList->Entry(fileList->Focused));
    return true;
  }

  // The extension a name typed without one receives: the wildcard's, unless that
  // is itself a wildcard.
  std::string DefaultExtension() const {
    const std::string extension = fs::path(wildcard).extension().string();
    return HasWildcard(extension) ? std::string() : extension;
  }

  // A name typed without an extension means the file of that name with the
  // default extension in any case (the list shows "c.cmd" under "*.CMD"): the
  // one spelled as the default first, else the first in name order. Only when
  // there is none does the name get the default extension as it is spelled.
  fs::path WithDefaultExtension(const fs::path& path) const {
    const std::string extension = DefaultExtension();
    fs::path spelled = path;
    spelled += extension;
    std::error_code error;
    if (extension.empty() || fs::exists(spelled, error)) return spelled;
    const std::string wanted = spelled.filename().string();
    std::string found;
    for (fs::directory_iterator it(path.parent_path(), error), end; !error && it != end;
         it.increment(error)) {
      const std::string name = it->path().filename().string();
      if (name.size() == wanted.size() && name.starts_with(path.filename().string()) &&
          strcasecmp(name.c_str() + name.size() - extension.size(), extension.c_str()) == 0 &&
          (found.empty() || name < found))
        found = name;
    }
    return found.empty() ? spelled : path.parent_path() / found;
  }

  // The text GetData hands back for path: the full path, or, when that is longer
  // than the record holds, the path from the working directory; empty when neither fits.
  static std::string RecordText(const fs::path& path) {
    std::string full = path.string();
    if (full.size() <= maxFileNameLength) return full;
    std::error_code error;
    const fs::path current = fs::current_path(error);
    if (error) return {};
    std::string relative = path.lexically_relative(current).string();
    return relative.size() <= maxFileNameLength ? relative : std::string();
  }

  // Acts on a name typed into the input line or chosen from the list: a wildcard
  // filters the list, a directory is entered, a file name is accepted.
  TOutcome Accept(std::string_view input, bool fromList) {
    const std::string typed = fromList ? std::string(input) : Trimmed(input);
    if (chooseFolder && !fromList) return AcceptFolder(typed);
    if (typed.empty()) return TOutcome::Stay;
    fs::path path(typed);
    if (path.is_relative()) path = fs::path(directory) / path;
    path = path.lexically_normal();

    if (!fromList && HasWildcard(fs::path(typed).filename().string())) {
      ChangeDirectory(path.parent_path(), path.filename().string(), false);
      return TOutcome::Stay;
    }
    std::error_code error;
    if (typed.ends_with('/') || fs::is_directory(path, error)) {
      ChangeDirectory(path, wildcard, false);
      return TOutcome::Stay;
    }
    if (!fromList && !path.has_extension()) path = WithDefaultExtension(path);
    if (!fs::is_directory(path.parent_path(), error)) {
      ShowError("Invalid directory");
      return TOutcome::Stay;
    }
    const std::string text = RecordText(path);
    if (text.empty()) {
      ShowError("File name is too long");
      return TOutcome::Stay;
    }
    return Chosen(text);
  }

  TOutcome AcceptFolder(const std::string& typed) {
    fs::path path(directory);
    if (!typed.empty() && typed != "." && !HasWildcard(typed)) {
      path = fs::path(typed);
      if (path.is_relative()) path = fs::path(directory) / path;
    }
    path = path.lexically_normal();
    std::error_code error;
    if (!fs::is_directory(path, error)) {
      ShowError("Invalid directory");
      return TOutcome::Stay;
    }
    // A name ending in '/' (as a highlighted folder shows) is gone into.
    if (typed.ends_with('/')) {
      ChangeDirectory(path, wildcard, false);
      return TOutcome::Stay;
    }
    std::string text = RecordText(path);
    if (text.empty()) {
      ShowError("File name is too long");
      return TOutcome::Stay;
    }
    if (text.size() > 1 && text.back() == '/') text.pop_back();
    return Chosen(text);
  }

  TOutcome Chosen(const std::string& text) {
    chosen = text;
    accepted = true;
    HistoryAdd(historyId, chosen);
    return TOutcome::Accepted;
  }
};

TFileDialog::TFileDialog(std::string_view wildcard, std::string_view title,
                         std::string_view inputName, std::uint16_t options, std::uint8_t historyId)
    : TDialog(CentredInDesktop(dialogWidth, dialogHeight), title), impl_(new Impl) {
  impl_->historyId = historyId;
  impl_->chooseFolder = (options & fdChooseFolder) != 0;

  auto* fileName = new TInputLine(TRect(3, 3, 42, 4), maxFileNameLength);
  Insert(fileName);
  Insert(new TLabel(TRect(2, 2, 3 + CStrLen(inputName), 3), inputName, fileName));
  Insert(new THistory(TRect(42, 3, 45, 4), fileName, historyId));
  impl_->fileName = fileName;

  auto* scrollBar = new TScrollBar(TRect(44, 6, 45, 15));
  Insert(scrollBar);
  auto* fileList = new TFileList(TRect(3, 6, 44, 15), scrollBar);
  Insert(fileList);
  Insert(new TLabel(TRect(2, 5, 9, 6), "~F~iles", fileList));
  impl_->fileList = fileList;

  int buttons = 0;
  for (const TButtonChoice& choice : buttonChoices) {
    if (choice.Option == 0 || (options & choice.Option) != 0) ++buttons;
  }
  const int step = buttons > 4 ? 2 : 3;
  int y = 3;
  bool first = true;
  for (const TButtonChoice& choice : buttonChoices) {
    if (choice.Option != 0 && (options & choice.Option) == 0) continue;
    const bool isDefault = first && choice.Command != cmCancel;
    Insert(new TButton(TRect(buttonLeft, y, buttonLeft + buttonWidth, y + 2), choice.Title,
                       choice.Command, isDefault ? bfDefault : bfNormal));
    first = false;
    y += step;
  }

  impl_->info = new TFileInfoPane(TRect(1, 16, dialogWidth - 1, 18));
  Insert(impl_->info);

  // A wildcard with a directory part ("data/*.PAK") starts in that directory.
  const fs::path pattern(wildcard);
  const fs::path start = fs::path(StartDirectory()) / pattern.parent_path();
  impl_->directory = DirectoryText(start);
  impl_->wildcard = pattern.filename().string();
  if ((options & fdNoLoadDir) == 0) impl_->ChangeDirectory(start, impl_->wildcard, true);
  impl_->SetInput(impl_->wildcard);
  impl_->ShowInfo(fileList->Entry(fileList->Focused));
  fileName->Select();
}

TFileDialog::~TFileDialog() { delete impl_; }

std::uint32_t TFileDialog::DataSize() { return sizeof(TFileNameRec); }

void TFileDialog::GetData(void* record) {
  auto* name = static_cast<TFileNameRec*>(record);
  name->Set(impl_->accepted ? impl_->chosen : impl_->fileName->Data);
}

void TFileDialog::SetData(const void* record) {
  const std::string text = static_cast<const TFileNameRec*>(record)->Get();
  impl_->accepted = false;
  if (text.empty()) {
    impl_->SetInput(impl_->wildcard);
  } else if (HasWildcard(text)) {
    impl_->Accept(text, false);
  } else {
    impl_->SetInput(text);
  }
}

bool TFileDialog::Valid(std::uint16_t command) {
  // Only the commands that end the dialog with a name need one; focus changes,
  // closing and cancelling do not.
  if (command != cmOK && command != cmFileOpen && command != cmFileReplace)
    return TDialog::Valid(command);
  if (impl_->accepted) return true;
  return impl_->Accept(impl_->fileName->Data, false) == Impl::TOutcome::Accepted;
}

std::string TFileDialog::Directory() const { return impl_->directory; }

void TFileDialog::HandleEvent(TEvent& event) {
  if (event.What == evCommand) {
    const std::uint16_t command = event.Message.Command;
    if (command == cmOK || command == cmFileOpen || command == cmFileReplace) {
      ClearEvent(event);
      if (impl_->Accept(impl_->fileName->Data, false) == Impl::TOutcome::Accepted)
        EndModal(command);
      return;
    }
    if (command == cmFileClear) {
      ClearEvent(event);
      impl_->SetInput("");
      impl_->fileName->Select();
      return;
    }
  }
  TDialog::HandleEvent(event);
  if (event.What != evBroadcast) return;
  const void* source = event.Message.InfoPtr;
  switch (event.Message.Command) {
    case cmFileFocused: {
      const auto* entry = static_cast<const TFileEntry*>(source);
      impl_->ShowInfo(entry);
      if (Current == impl_->fileList) impl_->SetInput(entry->DisplayName());
      break;
    }
    case cmReceivedFocus:
      if (source == impl_->fileList) {
        if (const TFileEntry* entry = impl_->fileList->Entry(impl_->fileList->Focused)) {
          impl_->SetInput(entry->DisplayName());
        }
      }
      break;
    case cmListItemSelected:
      if (source == impl_->fileList) {
        ClearEvent(event);
        if (const TFileEntry* entry = impl_->fileList->Entry(impl_->fileList->Focused)) {
          impl_->SetInput(entry->DisplayName());
          if (impl_->Accept(entry->DisplayName(), true) == Impl::TOutcome::Accepted) EndModal(cmOK);
        }
      }
      break;
    default: break;
  }
}
