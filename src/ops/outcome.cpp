#include "ops/outcome.h"

#include <array>
#include <cerrno>
#include <cstring>

#include "ops/messages.h"

namespace {

// Which of the subjects a line names.
enum class TBlamed : std::uint8_t { Nothing, Archive, Read, Written, Name };

// What a line puts before the thing it names.
enum class TLead : std::uint8_t {
  None,
  EngineText,  // the engine outcome's text: "Error : write error (OUT/A)"
  CauseText,   // the system's text of the errno: "Error : No such file or directory (x.pak)"
};

struct TRow {
  TReportKind Kind;
  TTextId Format;
  TLead Lead;
  TBlamed Blamed;
};

using enum TReportKind;

// One row for each TPakError, in its order. The engine's first codes name no
// file; the later ones do, since an error box shows that one line only.
constexpr std::array<TRow, static_cast<std::size_t>(pakOverlapping) + 1> engineRows{{
    {Progress, txErrorText, TLead::EngineText, TBlamed::Nothing},   // pakOk: no line
    {Failure, txErrorText, TLead::EngineText, TBlamed::Nothing},    // pakNoMemory
    {Refusal, txErrorText, TLead::EngineText, TBlamed::Nothing},    // pakInvalid
    {Refusal, txErrorText, TLead::EngineText, TBlamed::Nothing},    // pakNotFound
    {Failure, txErrorInFile, TLead::EngineText, TBlamed::Read},     // pakReadError
    {Failure, txErrorInFile, TLead::EngineText, TBlamed::Written},  // pakWriteError
    {Failure, txErrorInFile, TLead::EngineText, TBlamed::Read},     // pakBadMember
    {Refusal, txErrorInFile, TLead::EngineText, TBlamed::Archive},  // pakTooLarge
    {Refusal, txErrorInFile, TLead::EngineText, TBlamed::Archive},  // pakInUse
    {Refusal, txErrorInFile, TLead::EngineText, TBlamed::Name},     // pakNameTooLong
    {Refusal, txErrorInFile, TLead::EngineText, TBlamed::Name},     // pakNameAbsolute
    {Refusal, txErrorInFile, TLead::EngineText, TBlamed::Name},     // pakNameBadComponent
    {Refusal, txErrorInFile, TLead::EngineText, TBlamed::Name},     // pakNameTaken
    {Refusal, txErrorInFile, TLead::EngineText, TBlamed::Archive},  // pakOverlapping
}};

// One row for each TFault after Engine, in its order.
constexpr std::array<TRow, static_cast<std::size_t>(TFault::NamePassedBy)> faultRows{{
    {Failure, txCantCreateFile, TLead::None, TBlamed::Written},  // NotCreated
    {Warning, txCantOpenFile, TLead::None, TBlamed::Read},       // NotOpened
    {Failure, txErrorInFile, TLead::CauseText, TBlamed::Read},   // NoSuchFile
    {Refusal, txLinkInTheWay, TLead::None, TBlamed::Written},    // LinkInTheWay
    {Refusal, txAddingOpenArchive, TLead::None, TBlamed::Read},  // OpenArchive
    {Refusal, txNoMemberMatches, TLead::None, TBlamed::Name},    // NoMatch
    {Refusal, txTwoEntriesAnswer, TLead::None, TBlamed::Name},   // TwoAnswer
    {Refusal, txNothingToUndo, TLead::None, TBlamed::Archive},   // NothingToUndo
    {Refusal, txNothingToRedo, TLead::None, TBlamed::Archive},   // NothingToRedo
    {Warning, txErrorInFile, TLead::EngineText, TBlamed::Name},  // NamePassedBy
}};

const TRow& RowOf(const TOutcome& outcome) {
  if (outcome.Fault == TFault::Engine) return engineRows[static_cast<std::size_t>(outcome.Error)];
  return faultRows[static_cast<std::size_t>(outcome.Fault) - 1];
}

std::string_view Blamed(TBlamed blamed, const TSubjects& subjects) {
  switch (blamed) {
    case TBlamed::Nothing: return {};
    case TBlamed::Archive: return subjects.Archive;
    case TBlamed::Read: return subjects.Read;
    case TBlamed::Written: return subjects.Written;
    case TBlamed::Name: return subjects.Name;
  }
  return {};
}

// The system's text of the outcome's errno; a file that could not be made for
// want of its folder names the folder.
std::string CauseText(const TOutcome& outcome, std::string_view blamed) {
  if (outcome.Fault == TFault::NotCreated && outcome.Cause == ENOENT) {
    const std::size_t slash = blamed.find_last_of('/');
    if (slash != std::string_view::npos && slash > 0)
      return FormatText(txNoSuchFolder, {std::string(blamed.substr(0, slash))});
  }
  return std::strerror(outcome.Cause);
}

}  // namespace

TOutcomeLine OutcomeLine(const TOutcome& outcome, const TSubjects& subjects) {
  if (outcome.Ok()) return {};
  const TRow& row = RowOf(outcome);
  TMsgParams params;
  switch (row.Lead) {
    case TLead::None: break;
    case TLead::EngineText: params.emplace_back(std::string(PakErrorText(outcome.Error))); break;
    case TLead::CauseText: params.emplace_back(std::string(std::strerror(outcome.Cause))); break;
  }
  // The system's reason, where it gave one, follows the text it explains:
  // "Error : can't create file out/a.wav (no such folder: out)",
  // "Error : write error (x.pak: No space left on device)".
  std::string cause;
  if (outcome.Cause != 0 && row.Lead != TLead::CauseText)
    cause = CauseText(outcome, Blamed(row.Blamed, subjects));
  std::string blamed(Blamed(row.Blamed, subjects));
  const bool causeInside = !cause.empty() && row.Format == txErrorInFile;
  if (causeInside) blamed += ": " + cause;
  if (row.Blamed != TBlamed::Nothing) params.emplace_back(blamed);
  std::string text = FormatText(row.Format, params);
  if (!cause.empty() && !causeInside) text += " (" + cause + ")";
  return {row.Kind, text};
}

bool ReportOutcome(TReporter& reporter, const TOutcome& outcome, const TSubjects& subjects) {
  if (outcome.Ok()) return false;
  const TOutcomeLine line = OutcomeLine(outcome, subjects);
  reporter.Report(line.Kind, line.Text);
  return true;
}
