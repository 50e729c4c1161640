/*
 * Writes the parts of one container member to disk as raw bytes. The path is split at the slash
 * that ends the container's name: the front is read whole from the archive, and the rest is a
 * pattern tried on the name of each part. A part that cannot be written gets its own error line
 * and the loop goes on to the next.
 */
#include "ops/partsout.h"

#include <cctype>
#include <filesystem>
#include <system_error>

#include "media/contents.h"
#include "ops/memberpicture.h"
#include "ops/messages.h"
#include "ops/outcome.h"
#include "ops/wildcard.h"
#include "pak/memberpattern.h"

namespace {

std::string Folded(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Where partPath's member ends, or npos when partPath names a member itself.
std::size_t ContainerEnd(const TArchive& archive, const std::string& partPath) {
  // A member stored under the full path wins over a split, so it is not taken for a part.
  if (archive.Index().Find(DosToPakName(partPath)) != nullptr) return std::string::npos;
  return PartsContainerEnd(archive.Index(), partPath);
}

// A part's name as a file name: one component, neither "." nor "..".
bool FileNameAllowed(const std::string& name) {
  // The name comes from inside the container; one such as "../x" would otherwise lead out of the
  // destination folder.
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("/\\") == std::string::npos;
}

}  // namespace

bool NamesContainerParts(const TArchive& archive, const std::string& partPath) {
  return ContainerEnd(archive, partPath) != std::string::npos;
}

void ExtractContainerParts(TArchive& archive, TReporter& reporter, const std::string& partPath,
                           const std::string& folder, bool makeFolder) {
  const std::size_t end = ContainerEnd(archive, partPath);
  if (end == std::string::npos) return;
  const std::string member = partPath.substr(0, end);
  const std::string pattern = Folded(partPath.substr(end + 1));
  const std::string directory = DestinationFolder(folder);
  reporter.Report(TReportKind::Progress, FormatText(txExtractingFile, {partPath, directory}));

  TPakFile& file = archive.File();
  // Dereferenced unchecked because ContainerEnd gave this slash only after finding the same name
  // in the index.
  const TPakEntry entry = *file.Index().Find(DosToPakName(member));
  const TMemberContents contents = ReadMemberContents(file, entry);
  if (!contents.Problem.empty()) {
    reporter.Report(TReportKind::Refusal, FormatText(txNoPictureAt, {member, contents.Problem}));
    return;
  }
  if (makeFolder) {
    // The error is not looked at here; a folder still missing fails each part's opening below.
    std::error_code error;
    std::filesystem::create_directories(directory, error);
  }
  int matched = 0;
  for (const TContentItem& item : contents.Parts.Items) {
    if (item.Coding == TItemCoding::Reference || !MatchesPathGlob(Folded(item.Name), pattern))
      continue;
    // Counted before the name check and the write, so a part that matched but failed is not also
    // reported as no match.
    ++matched;
    const std::string destination = directory + item.Name;
    if (!FileNameAllowed(item.Name)) {
      ReportOutcome(reporter, TFault::NotCreated, {.Written = destination});
      continue;
    }
    const std::span<const std::uint8_t> part = ContentItemBytes(item, contents.Bytes);
    TDosStream out(destination, stReplace);
    if (out.Status == stOk) out.Write(part.data(), static_cast<std::uint32_t>(part.size()));
    // The callback refuses a destination that is the file of an open archive.
    if (!out.Commit([&] { return !archive.IsOpenArchiveFile(destination); })) {
      ReportOutcome(reporter, TOutcome(TFault::NotCreated, out.ErrorInfo),
                    {.Written = destination});
      continue;
    }
    reporter.Report(TReportKind::Progress,
                    FormatText(txExtractingFile, {member + "/" + item.Name, destination}));
  }
  if (matched == 0) ReportOutcome(reporter, TFault::NoMatch, {.Name = partPath});
}
