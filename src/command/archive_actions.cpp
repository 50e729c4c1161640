/*
 * Carries out the archive commands on the session's current archive, mostly by handing their two
 * arguments to an operation together with the session's reporter. ExecuteCommand has by then
 * echoed the command, asked for what was left out and filled in defaults. ADD, DELETE and RENAME
 * pass through EditCurrent, which makes whatever they change a single undo step. VERIFY and
 * COMPACT write their own journal entry, since only here is it known whether and how they run.
 */
#include <cctype>
#include <filesystem>
#include <functional>
#include <string_view>
#include <system_error>

#include "command/actions.h"
#include "ops/addfile.h"
#include "ops/addtree.h"
#include "ops/edit.h"
#include "ops/extract.h"
#include "ops/messages.h"
#include "ops/partsout.h"
#include "ops/pictureout.h"
#include "ops/unpack.h"
#include "ops/verify.h"

namespace {

// Opens the archive after its "Opening PAK file" line; one that was not there
// (a typo makes an empty archive) is said to be created.
void OpenOrCreate(TSession& session, const std::string& name, bool mayCreate) {
  session.Reporter().Report(TReportKind::Progress, FormatText(txOpeningPak, {name}));
  std::error_code error;
  // Looked up before opening, because opening may itself create the file. symlink_status does not
  // follow links, so a dangling link counts as existing, and a name the session already holds
  // counts even when the disk has no such file.
  const bool existed = std::filesystem::exists(std::filesystem::symlink_status(name, error)) ||
                       session.Archives().Holding(name) != nullptr;
  if (session.Open(name, mayCreate) != nullptr && !existed)
    session.Reporter().Report(TReportKind::Progress, FormatText(txCreatingPak, {name}));
}

}  // namespace

void OpenArchive(TSession& session, const TCommandArgs& args) {
  OpenOrCreate(session, args.Arg1, !session.OpenExistingOnly);
}

void CreateArchive(TSession& session, const TCommandArgs& args) {
  OpenOrCreate(session, args.Arg1, true);
}

void CloseArchive(TSession& session, const TCommandArgs& /*args*/) {
  if (TArchive* archive = session.Current()) session.Close(*archive);
}

// ExecuteCommand calls a verb's action without a null test, so a verb with nothing to do still
// needs a function.
void DoNothing(TSession& /*session*/, const TCommandArgs& /*args*/) {}

namespace {

// The edit of the current archive, as one step of its undo history named
// after the command.
void EditCurrent(TSession& session, std::string_view verb, const TCommandArgs& args,
                 const std::function<void(TArchive&)>& edit) {
  // Dereferenced untested: a current archive must exist before this runs, which is what
  // ArchiveIsOpen checks.
  TArchive& archive = *session.Current();
  EditAsOneStep(archive, session.Reporter(), CommandText(verb, args.Arg1, args.Arg2),
                [&] { edit(archive); });
}

}  // namespace

void AddToArchive(TSession& session, const TCommandArgs& args) {
  EditCurrent(session, "ADD", args, [&](TArchive& archive) {
    std::error_code error;
    // With the error_code overload a missing or unreadable path gives false instead of throwing,
    // so it goes to AddFile like a plain file name.
    if (std::filesystem::is_directory(args.Arg1, error)) {
      AddTree(archive, session.Reporter(), args.Arg1, args.Arg2);
    } else {
      AddFile(archive, session.Reporter(), args.Arg1, args.Arg2);
    }
  });
}

void UnpackFromArchive(TSession& session, const TCommandArgs& args) {
  if (NamesContainerParts(*session.Current(), args.Arg1))
    ExtractContainerParts(*session.Current(), session.Reporter(), args.Arg1, args.Arg2, true);
  else
    UnpackMembers(*session.Current(), session.Reporter(), args.Arg1, args.Arg2);
}

void ExtractFromArchive(TSession& session, const TCommandArgs& args) {
  // Chosen as in UNPACK; for container parts the two commands differ only in the last argument.
  if (NamesContainerParts(*session.Current(), args.Arg1))
    ExtractContainerParts(*session.Current(), session.Reporter(), args.Arg1, args.Arg2, false);
  else
    ExtractFiles(*session.Current(), session.Reporter(), args.Arg1, args.Arg2);
}

void VerifyCurrentArchive(TSession& session, const TCommandArgs& args) {
  std::string name = args.Arg1;
  // Lowers a copy, so QUAKE is looked up as quake while the refusal below still quotes Arg1 as
  // typed. The cast matters because tolower is undefined for negative char values.
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const TEngineProfile* profile = name.empty() ? &LastVerifyProfile() : FindEngineProfile(name);
  if (profile == nullptr) {
    session.Reporter().Report(TReportKind::Refusal,
                              FormatText(txUnknownProfile, {args.Arg1, EngineProfileNames()}));
    return;
  }
  // The resolved name is journalled, not Arg1: a bare VERIFY plays back with the profile it used
  // here, whatever was used last by then. An unknown profile has returned already and leaves no
  // entry.
  session.JournalCommand("VERIFY", profile->Name, {});
  VerifyArchive(*session.Current(), session.Reporter(), *profile);
}

void WritePictureAsPng(TSession& session, const TCommandArgs& args) {
  TArchive& archive = *session.Current();
  WriteMemberPng(archive.File(), args.Arg1, args.Arg2, session.Reporter(),
                 [&] { return !archive.IsOpenArchiveFile(args.Arg2); });
}

void DeleteFromArchive(TSession& session, const TCommandArgs& args) {
  EditCurrent(session, "DELETE", args,
              [&](TArchive& archive) { DeleteMembers(archive, session.Reporter(), args.Arg1); });
}

void RenameInArchive(TSession& session, const TCommandArgs& args) {
  EditCurrent(session, "RENAME", args, [&](TArchive& archive) {
    RenameMembers(archive, session.Reporter(), args.Arg1, args.Arg2);
  });
}

void CompactCurrentArchive(TSession& session, const TCommandArgs& /*args*/) {
  TArchive& archive = *session.Current();
  const TPakFile& file = archive.File();
  // Redo steps count too: with 0 to undo and 1 to redo the sum is 1 and the notice appears; with 0
  // and 0 compacting starts at once.
  if (file.UndoDepth() + file.RedoDepth() > 0) {
    const std::string ending = FormatText(txCompactEndsUndo, {archive.FileName()});
    // A script says what it wants: played back, it runs as it ran.
    if (session.ScriptDepth > 0)
      session.Reporter().Report(TReportKind::Progress, ending);
    else if (!session.Prompter().GoOn(ending))
      return;
  }
  // Journalled once it goes ahead: a COMPACT the user called off is no command.
  session.JournalCommand("COMPACT", {}, {});
  CompactArchive(archive, session.Reporter());
}

// Not run through EditCurrent, as moving through the history must not add a step to it.
void UndoInArchive(TSession& session, const TCommandArgs& /*args*/) {
  UndoEdit(*session.Current(), session.Reporter());
}

void RedoInArchive(TSession& session, const TCommandArgs& /*args*/) {
  RedoEdit(*session.Current(), session.Reporter());
}

bool ArchiveIsOpen(TSession& session) {
  if (session.Current() != nullptr) return true;
  session.Reporter().Report(TReportKind::Refusal, TextEntry(txNoPakOpen));
  return false;
}
