#include "ui/dialogprompter.h"

#include <filesystem>
#include <system_error>

#include "command/verbs.h"
#include "framework/filedialog.h"
#include "framework/msgbox.h"
#include "framework/program.h"
#include "ops/messages.h"
#include "ops/treewalk.h"
#include "ops/verify.h"
#include "pak/memberpattern.h"
#include "ui/adddialog.h"
#include "ui/addfolderdialog.h"
#include "ui/extractdialog.h"
#include "ui/listtexts.h"
#include "ui/unpackdialog.h"

namespace {

// Archives and scripts share one history list in their file dialogs; folders
// to add have one of their own.
constexpr std::uint8_t fileHistoryId = 0;
constexpr std::uint8_t gameHistoryId = 23;
// What the folder dialog's name line holds: the folder shown.
constexpr std::string_view shownFolder = ".";
constexpr std::string_view everyMember = "**";
constexpr std::string_view defaultWildcard = "*.*";
constexpr int profileLimit = 20;
// What the rename box takes: room for a name of 56 bytes and more, so that a
// name too long is refused with its reason rather than cut.
constexpr int maxNameLength = 255;

// In a message box, character 3 centres a line and character 13 starts the next.
constexpr char centreLine = '\x03';
constexpr char newLine = '\x0D';

// The file dialog hands back full paths; below the current folder, a path
// goes into a journal line relative to it, so that a recording plays back in
// another folder.
std::string BelowCurrentFolder(std::string path) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path current = fs::current_path(error);
  if (error || path.empty() || path.front() != '/') return path;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  const fs::path relative = fs::path(path).lexically_normal().lexically_relative(current);
  if (relative.empty() || *relative.begin() == "..") return path;
  return relative.string();
}

struct TFileQuestion {
  TTextId Wildcard;
  TTextId Title;
  TTextId Label;
};

// The file chosen goes into answer (args.Arg1 unless told).
TAnswer AskFile(const TFileQuestion& question, TCommandArgs& args,
                std::string TCommandArgs::*answer = &TCommandArgs::Arg1) {
  auto* dialog = new TFileDialog(TextEntry(question.Wildcard), TextEntry(question.Title),
                                 TextEntry(question.Label), fdOKButton, fileHistoryId);
  // A name offered (the one a recording started with) stands in the line.
  TFileNameRec name;
  name.Set(args.*answer);
  if (TProgram::Application->ExecuteDialog(dialog, &name) == cmCancel) return TAnswer::Cancelled;
  if (answer == &TCommandArgs::Arg1) {
    args.Arg1 = name.Get();
    args.JournalArg1 = BelowCurrentFolder(args.Arg1);
  } else {
    // A file to write, which the journal and the command both name alike.
    args.*answer = BelowCurrentFolder(name.Get());
  }
  return TAnswer::Given;
}

// The Add and Extract dialogs open on their own defaults, whatever the text held.
TAnswer AskTransfer(TTransferDialog* dialog, std::string_view first, TCommandArgs& args) {
  TTransferRecord record(first, {});
  if (TProgram::Application->ExecuteDialog(dialog, &record) == cmCancel) return TAnswer::Cancelled;
  args.Arg1 = record.First();
  args.Arg2 = record.Second();
  return TAnswer::Given;
}

// The input box offers the profile used last.
TAnswer AskProfile(TCommandArgs& args) {
  std::string profile(LastVerifyProfile().Name);
  if (InputBox(TextEntry(txVerifyTitle), FormatText(txProfileLabel, {EngineProfileNames()}),
               profile, profileLimit) != cmOK)
    return TAnswer::Cancelled;
  args.Arg1 = profile;
  return TAnswer::Given;
}

// A game folder (the folder dialog), then the mod in it and the profile (two
// input boxes), into Arg1 and Arg2 as GAME takes them: "PROFILE:MOD".
TAnswer AskGame(TCommandArgs& args) {
  auto* dialog =
      new TFileDialog(shownFolder, TextEntry(txOpenGameTitle), TextEntry(txGameFolderLabel),
                      fdOKButton | fdChooseFolder, gameHistoryId);
  TFileNameRec name;
  if (TProgram::Application->ExecuteDialog(dialog, &name) == cmCancel) return TAnswer::Cancelled;
  std::string mod;
  if (InputBox(TextEntry(txOpenGameTitle), TextEntry(txModLabel), mod, maxNameLength) != cmOK)
    return TAnswer::Cancelled;
  std::string profile = "quake";
  if (InputBox(TextEntry(txOpenGameTitle), FormatText(txProfileLabel, {EngineProfileNames()}),
               profile, profileLimit) != cmOK)
    return TAnswer::Cancelled;
  args.Arg1 = name.Get();
  args.Arg2 = profile + ":" + mod;
  return TAnswer::Given;
}

}  // namespace

TAnswer TDialogPrompter::Ask(const TVerb& verb, TCommandArgs& args) {
  switch (verb.Question) {
    case TQuestion::OpenArchive:
      return AskFile({txPakWildcard, txOpenPakTitle, txPakFileLabel}, args);
    case TQuestion::CreateArchive:
      return AskFile({txPakWildcard, txCreatePakTitle, txPakFileLabel}, args);
    case TQuestion::RunScript:
      return AskFile({txCmdWildcard, txOpenCmdTitle, txOpenCmdLabel}, args);
    case TQuestion::SaveRecording:
      return AskFile({txCmdWildcard, txSaveCmdTitle, txSaveCmdLabel}, args);
    case TQuestion::AddFile: return AskTransfer(new TAddDialog, {}, args);
    case TQuestion::ExtractFiles: return AskTransfer(new TExtractDialog, defaultWildcard, args);
    case TQuestion::VerifyProfile: return AskProfile(args);
    case TQuestion::PngFile:
      return AskFile({txPngWildcard, txPngTitle, txPngLabel}, args, &TCommandArgs::Arg2);
    case TQuestion::OpenGame: return AskGame(args);
    case TQuestion::DeleteMember: return ConfirmDelete(args);
    case TQuestion::RenameMember: return AskNewName(args);
    case TQuestion::None: break;
  }
  return TAnswer::Given;
}

TAnswer TDialogPrompter::AskFolderToAdd(TCommandArgs& args) {
  auto* browser =
      new TFileDialog(shownFolder, TextEntry(txAddFolderTitle), TextEntry(txAddFolderLabel),
                      fdOKButton | fdChooseFolder, addFolderHistoryId);
  TFileNameRec name;
  if (TProgram::Application->ExecuteDialog(browser, &name) == cmCancel) return TAnswer::Cancelled;
  // The folder chosen, then where its files go: at the root for a game
  // folder, else under the folder's own name.
  const std::string folder = BelowCurrentFolder(name.Get());
  TTransferRecord record(folder, OfferedTreePrefix(folder));
  if (TProgram::Application->ExecuteDialog(new TAddFolderDialog, &record) == cmCancel)
    return TAnswer::Cancelled;
  args.Arg1 = record.First();
  args.Arg2 = record.Second();
  return TAnswer::Given;
}

TAnswer TDialogPrompter::AskUnpack(TCommandArgs& args) {
  // On a folder row the dialog offers that folder.
  const std::string folder = Focused().Folder;
  return AskTransfer(new TUnpackDialog,
                     folder.empty() ? std::string(everyMember) : FolderPattern(folder), args);
}

TDialogPrompter::TFocusedRow TDialogPrompter::Focused() const {
  return FocusedRow ? FocusedRow() : TFocusedRow{};
}

TAnswer TDialogPrompter::ConfirmDelete(TCommandArgs& args) const {
  const TFocusedRow focused = Focused();
  // A folder row deletes every member under the folder.
  const std::string text =
      !focused.Member.empty() ? FormatText(txConfirmDelete, {focused.Member})
      : !focused.Folder.empty()
          ? FormatMsg(ListText(ltConfirmDeleteFolder), {focused.FolderMembers, focused.Folder})
          : std::string();
  if (text.empty()) return TAnswer::Cancelled;
  if (MessageBox(text, mfConfirmation | mfYesButton | mfNoButton) != cmYes)
    return TAnswer::Cancelled;
  args.Arg1 = !focused.Member.empty() ? focused.Member : FolderPattern(focused.Folder);
  return TAnswer::Given;
}

TAnswer TDialogPrompter::AskNewName(TCommandArgs& args) const {
  // A folder row renames the folder: RENAME maps/ levels/.
  if (args.Arg1.empty()) {
    const TFocusedRow focused = Focused();
    args.Arg1 = !focused.Member.empty() ? focused.Member : focused.Folder;
  }
  if (args.Arg1.empty()) return TAnswer::Cancelled;
  // The box opens holding the old name, to be edited into the new one.
  std::string name = args.Arg1;
  if (InputBox(TextEntry(txRenameTitle), TextEntry(txRenameLabel), name, maxNameLength) != cmOK)
    return TAnswer::Cancelled;
  args.Arg2 = name;
  return TAnswer::Given;
}

void TDialogPrompter::Inform(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    if (!text.empty()) text += newLine;
    (text += centreLine) += line;
  }
  MessageBox(text, mfInformation | mfOKButton);
}

bool TDialogPrompter::GoOn(const std::string& statement) {
  return MessageBox(FormatText(txGoOnQuestion, {statement}),
                    mfConfirmation | mfYesButton | mfNoButton) == cmYes;
}
