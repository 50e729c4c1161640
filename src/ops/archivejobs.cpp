#include "ops/archivejobs.h"

#include <cstring>
#include <memory>
#include <optional>

#include "ops/messages.h"
#include "pak/pakcompare.h"
#include "pak/pakerror.h"
#include "pak/pakfile.h"

namespace {

void FailureLine(std::ostream& err, const std::string& reason, const std::string& file) {
  err << EscapeForTerminal(FormatMsg(TextEntry(txErrorInFile), {reason, file})) << '\n';
}

// The archive opened for reading, or none after its error line.
std::unique_ptr<TPakFile> OpenForReading(const std::string& file, std::ostream& err) {
  auto stream = std::make_unique<TDosStream>(file, stOpenRead);
  if (stream->Status != stOk) {
    FailureLine(err, std::strerror(stream->ErrorInfo), file);
    return nullptr;
  }
  TPakError error = pakOk;
  std::unique_ptr<TPakFile> pak = TPakFile::Init(std::move(stream), &error);
  if (!pak) FailureLine(err, std::string(PakErrorText(error)), file);
  return pak;
}

// How often a listing is read again when another program rewrote the archive
// while it was read (each round of a compaction does).
constexpr int listingAttempts = 10;

// The listing of the archive as one state of the file holds it: a listing
// during which the header or directory on disk changed may hold bytes moved
// since (a wrong hash, a member past a cut end), and is read again.
std::optional<TPakListing> Listing(const std::string& file, bool hashes, std::ostream& err) {
  for (int attempt = 0; attempt < listingAttempts; ++attempt) {
    std::unique_ptr<TPakFile> pak = OpenForReading(file, err);
    if (!pak) return std::nullopt;
    TPakListing listing;
    const TPakError listed = ListPakFile(*pak, hashes, listing);
    if (!pak->DirectoryOnDiskUnchanged()) continue;
    if (listed != pakOk) {
      FailureLine(err, std::string(PakErrorText(listed)), file);
      return std::nullopt;
    }
    return listing;
  }
  FailureLine(err, std::string(TextEntry(txChangedWhileRead)), file);
  return std::nullopt;
}

void Line(std::ostream& out, const std::string& text) { out << EscapeForTerminal(text) << '\n'; }

}  // namespace

int ListArchives(const std::vector<std::string>& files, TListFormat format, std::ostream& out,
                 std::ostream& err) {
  int status = 0;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::optional<TPakListing> listing = Listing(files[i], ListFormatHashes(format), err);
    if (!listing) {
      status = 1;
      continue;
    }
    switch (format) {
      case TListFormat::Text:
        // Several archives are told apart as ls tells folders apart.
        if (files.size() > 1) out << (i > 0 ? "\n" : "") << EscapeForTerminal(files[i]) << ":\n";
        out << ListingText(*listing);
        break;
      case TListFormat::Tsv:
        if (files.size() > 1) out << "# " << EscapeForTerminal(files[i]) << '\n';
        out << ListingTsv(*listing);
        break;
      case TListFormat::Json: out << ListingJson(files[i], *listing); break;
    }
  }
  out.flush();
  return out.good() ? status : 1;
}

int VerifyArchives(const std::vector<std::string>& files, const TEngineProfile& profile,
                   bool strict, std::ostream& out, std::ostream& err) {
  int status = 0;
  for (const std::string& file : files) {
    TDosStream stream(file, stOpenRead);
    if (stream.Status != stOk) {
      FailureLine(err, std::strerror(stream.ErrorInfo), file);
      status = 1;
      continue;
    }
    TPakDirectory directory;
    if (const TPakError read = ReadPakDirectory(stream, directory); read != pakOk) {
      FailureLine(err, std::string(PakErrorText(read)), file);
      status = 1;
      continue;
    }
    const TVerifyReport report = VerifyDirectory(directory, profile);
    for (const TFinding& finding : report.Findings)
      Line(out, FindingText(finding, directory, profile));
    Line(out, VerifySummaryText(file, report, directory, profile));
    if (report.Errors > 0 || (strict && report.Warnings > 0)) status = 1;
  }
  out.flush();
  return out.good() ? status : 1;
}

int DiffArchives(const std::string& first, const std::string& second, std::ostream& out,
                 std::ostream& err) {
  const std::optional<TPakListing> a = Listing(first, true, err);
  const std::optional<TPakListing> b = Listing(second, true, err);
  if (!a || !b) return 2;
  const TListingDiff diff = DiffListings(*a, *b);
  for (const std::string& name : diff.OnlyInFirst) Line(out, "Only in " + first + ": " + name);
  for (const std::string& name : diff.OnlyInSecond) Line(out, "Only in " + second + ": " + name);
  for (const std::string& name : diff.Different) Line(out, "Differs: " + name);
  out.flush();
  if (!out.good()) return 2;
  return diff.Same() ? 0 : 1;
}

int WhichArchive(const std::string& name, const std::vector<std::string>& paks,
                 const TEngineProfile& profile, std::ostream& out, std::ostream& err) {
  std::vector<TPakListing> searchList;
  for (const std::string& pak : paks) {
    std::optional<TPakListing> listing = Listing(pak, false, err);
    if (!listing) return 1;
    searchList.push_back(std::move(*listing));
  }
  const TWhichResult result = WhichProvides(name, searchList, profile);
  if (result.Provider < 0) {
    Line(err, "Error : " + name + " is in none of the paks");
    return 1;
  }
  Line(out, name + ": provided by " + paks[static_cast<std::size_t>(result.Provider)]);
  for (const int i : result.Shadowed)
    Line(out, name + ": shadowed in " + paks[static_cast<std::size_t>(i)]);
  out.flush();
  return out.good() ? 0 : 1;
}
