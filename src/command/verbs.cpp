#include "command/verbs.h"

#include <array>
#include <filesystem>
#include <system_error>

#include "command/actions.h"
#include "command/interpreter.h"
#include "command/pakcommands.h"
#include "command/session.h"
#include "ops/treewalk.h"
#include "pak/membername.h"

namespace {

constexpr std::string_view defaultDirectory = "./";

constexpr std::string_view everyMember = "**";
constexpr std::string_view rootPrefix = ".";

// By default a member is named after the DOS file, path included; the add
// cleans it and refuses it as it would a typed name. A folder's files get the
// folder as typed for their prefix; an empty prefix written out ("") puts them
// at the root, journalled as "." so that the journal reads back the same.
void NameMembersAfterFiles(TCommandArgs& args) {
  if (!args.Arg2.empty()) return;
  std::error_code error;
  if (std::filesystem::is_directory(args.Arg1, error)) {
    args.Arg2 = args.Arg2Given ? std::string(rootPrefix) : DefaultTreePrefix(args.Arg1);
  } else {
    args.Arg2 = CleanMemberName(args.Arg1).Name;
  }
}

void UnpackAllHereByDefault(TCommandArgs& args) {
  if (args.Arg1.empty()) args.Arg1 = everyMember;
  if (args.Arg2.empty()) args.Arg2 = defaultDirectory;
}

void ExtractHereByDefault(TCommandArgs& args) {
  if (args.Arg2.empty()) args.Arg2 = defaultDirectory;
}

// The verbs, each one row. Matching is by beginning, so the order is free as
// long as no verb begins with another; it is the order --help lists them in.
const std::array verbs{
    TVerb{.Name = "OPEN",
          .Action = OpenArchive,
          .Usage = "OPEN name",
          .MenuCommand = cmOpenPak,
          .AskWhen = TAskWhen::NoFirstArgument,
          .Question = TQuestion::OpenArchive,
          .Missing = txArchiveNameNeeded,
          .Cancelled = txOpeningCanceled,
          .JournalAs = "OPEN",
          .JournalArgs = 1},
    // A new archive is opened the same way; played back, OPEN creates it too.
    TVerb{.Name = "CREATE",
          .Action = CreateArchive,
          .Usage = "CREATE name",
          .MenuCommand = cmNewPak,
          .AskWhen = TAskWhen::NoFirstArgument,
          .Question = TQuestion::CreateArchive,
          .Missing = txArchiveNameNeeded,
          .Cancelled = txCreatingCanceled,
          .JournalAs = "OPEN",
          .JournalArgs = 1},
    // A game folder: its stack in a window of its own (pakdesk), its totals.
    TVerb{.Name = "GAME",
          .Action = OpenGameFolder,
          .Usage = "GAME folder [[profile:]mod]",
          .MenuCommand = cmOpenGame,
          .AskWhen = TAskWhen::NoFirstArgument,
          .Question = TQuestion::OpenGame,
          .Missing = txGameFolderNeeded,
          .Cancelled = txOpeningCanceled,
          .JournalAs = "GAME",
          .JournalArgs = 2},
    // Played back, it closes the archive as the session did.
    TVerb{.Name = "CLOSE", .Action = CloseArchive, .Usage = "CLOSE", .JournalAs = "CLOSE"},
    TVerb{.Name = "INFO", .Action = DoNothing, .Usage = "INFO", .EchoIsMessage = true},
    TVerb{.Name = "ADD",
          .Action = AddToArchive,
          .Usage = "ADD file|folder [member|prefix]",
          .MenuCommand = cmAddFile,
          .Ready = ArchiveIsOpen,
          .AskWhen = TAskWhen::NoFirstArgument,
          .Question = TQuestion::AddFile,
          .Missing = txDosFileNeeded,
          .Complete = NameMembersAfterFiles,
          .JournalAs = "ADD",
          .JournalArgs = 2},
    TVerb{.Name = "EXTRACT",
          .Action = ExtractFromArchive,
          .Usage = "EXTRACT wildcard [directory]",
          .MenuCommand = cmExtractFiles,
          .Ready = ArchiveIsOpen,
          .AskWhen = TAskWhen::NoFirstArgument,
          .Question = TQuestion::ExtractFiles,
          .Missing = txWildcardNeeded,
          .Complete = ExtractHereByDefault,
          .JournalAs = "EXTRACT",
          .JournalArgs = 2},
    // Run without a pattern it takes every member, typed or in a script; the
    // Pak menu's Unpack item asks first (the application composes the command).
    TVerb{.Name = "UNPACK",
          .Action = UnpackFromArchive,
          .Usage = "UNPACK [pattern [folder]]",
          .Ready = ArchiveIsOpen,
          .Complete = UnpackAllHereByDefault,
          .JournalAs = "UNPACK",
          .JournalArgs = 2},
    // Without a profile, pakdesk asks (offering the last one used) and pakrun
    // takes the last one used; the action journals the profile it took.
    TVerb{.Name = "VERIFY",
          .Action = VerifyCurrentArchive,
          .Usage = "VERIFY [profile]",
          .MenuCommand = cmVerifyPak,
          .Ready = ArchiveIsOpen,
          .AskWhen = TAskWhen::NoFirstArgument,
          .Question = TQuestion::VerifyProfile,
          .ShowsConsole = true},
    // Asked in pakdesk for the focused member: DELETE after a confirmation,
    // RENAME with its name to change. Pakrun needs them written out.
    TVerb{.Name = "DELETE",
          .Action = DeleteFromArchive,
          .Usage = "DELETE pattern",
          .MenuCommand = cmDeleteMember,
          .Ready = ArchiveIsOpen,
          .AskWhen = TAskWhen::NoFirstArgument,
          .Question = TQuestion::DeleteMember,
          .Missing = txPatternNeeded,
          .JournalAs = "DELETE",
          .JournalArgs = 1},
    TVerb{.Name = "RENAME",
          .Action = RenameInArchive,
          .Usage = "RENAME old new",
          .MenuCommand = cmRenameMember,
          .Ready = ArchiveIsOpen,
          .AskWhen = TAskWhen::NoSecondArgument,
          .Question = TQuestion::RenameMember,
          .Missing = txNewNameNeeded,
          .JournalAs = "RENAME",
          .JournalArgs = 2},
    // pakdesk's viewer runs it for the picture it shows and asks for the file.
    TVerb{.Name = "PNG",
          .Action = WritePictureAsPng,
          .Usage = "PNG picture file.png",
          .Ready = ArchiveIsOpen,
          .AskWhen = TAskWhen::NoSecondArgument,
          .Question = TQuestion::PngFile,
          .Missing = txPictureNeeded,
          .JournalAs = "PNG",
          .JournalArgs = 2},
    // Journalled by the action, once the user lets it end the undo history.
    TVerb{.Name = "COMPACT",
          .Action = CompactCurrentArchive,
          .Usage = "COMPACT",
          .MenuCommand = cmCompactPak,
          .Ready = ArchiveIsOpen},
    // Each commits at once: the archive is written back.
    TVerb{.Name = "UNDO",
          .Action = UndoInArchive,
          .Usage = "UNDO",
          .MenuCommand = cmUndo,
          .Ready = ArchiveIsOpen,
          .JournalAs = "UNDO"},
    TVerb{.Name = "REDO",
          .Action = RedoInArchive,
          .Usage = "REDO",
          .MenuCommand = cmRedo,
          .Ready = ArchiveIsOpen,
          .JournalAs = "REDO"},
    // The commands a script runs journal themselves; the RUNSCRIPT line as
    // well would run each of them twice when played back.
    TVerb{.Name = "RUNSCRIPT",
          .Action = RunScript,
          .Usage = "RUNSCRIPT name",
          .MenuCommand = cmRunScript,
          .Ready = ScriptDepthLeft,
          .AskWhen = TAskWhen::NoFirstArgument,
          .Question = TQuestion::RunScript,
          .Missing = txScriptNameNeeded},
    TVerb{.Name = "ABOUT",
          .Action = ShowAbout,
          .Usage = "ABOUT",
          .MenuCommand = cmAbout,
          .JournalAs = "ABOUT"},
    // Stopping without a name (its dialog cancelled) ends the recording unsaved.
    TVerb{.Name = "REC",
          .Action = ToggleRecording,
          .Usage = "REC [name]",
          .MenuCommand = cmRecordScript,
          .AskWhen = TAskWhen::RecordingWithoutArgument,
          .Question = TQuestion::SaveRecording,
          .Missing = txRecordingNameNeeded,
          .RunsWhenCancelled = true},
    // QUIT saves a running recording first and takes no name: in pakdesk it
    // asks for one, pakrun needs REC and a name before it.
    TVerb{.Name = "QUIT",
          .Action = Quit,
          .Usage = "QUIT",
          .MenuCommand = cmExitApp,
          .AskWhen = TAskWhen::Recording,
          .Question = TQuestion::SaveRecording,
          .Missing = txQuitRecordingNeeded,
          .RunsWhenCancelled = true,
          .JournalAs = "QUIT"},
};

}  // namespace

std::span<const TVerb> Verbs() { return verbs; }

const TVerb* MatchVerb(std::string_view text) {
  for (const TVerb& verb : verbs) {
    if (UpcaseText(text.substr(0, verb.Name.size())) == verb.Name) return &verb;
  }
  return nullptr;
}

const TVerb* VerbForMenuCommand(std::uint16_t command) {
  if (command == 0) return nullptr;
  for (const TVerb& verb : verbs)
    if (verb.MenuCommand == command) return &verb;
  return nullptr;
}

const TVerb* FindVerb(std::string_view name) {
  for (const TVerb& verb : verbs)
    if (verb.Name == name) return &verb;
  return nullptr;
}

std::string VerbUsageText(std::size_t width) {
  std::string text = "Commands:";
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < verbs.size(); ++i) {
    std::string item(verbs[i].Usage);
    item += i + 1 == verbs.size() ? '.' : ',';
    if (text.size() - lineStart + 1 + item.size() > width) {
      text += '\n';
      lineStart = text.size();
    } else {
      text += ' ';
    }
    text += item;
  }
  return text + '\n';
}
